#!/usr/bin/env bash
# Run inside a virtual X display: puts up a notification area (trayer),
# starts the program hidden behind its icon (COMMAND with "-min" added),
# checks that a click on the icon shows the window, that a right click opens
# the notification menu (pictured into PICTURE), and that the icon comes
# back when the notification area restarts. The menu's items are the
# window's commands, which the window tests check.
#   tray-check.sh PICTURE COMMAND [ARGUMENT...]
set -euo pipefail
picture=$1
shift
title='talvo Explorer'

# Polls a condition for up to ten seconds.
wait_for() {
  for _ in $(seq 1 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "tray-check: timed out waiting for: $*" >&2
  return 1
}
panel() { xdotool search --classname '^panel$' | head -n 1; }
panel_width() { xdotool getwindowgeometry --shell "$(panel)" | sed -n 's/^WIDTH=//p'; }
icon_docked() { [ "$(panel_width)" -ge 16 ]; }
window_exists() { xdotool search --name "$title"; }
window_shown() { xdotool search --onlyvisible --name "$title"; }
window_hidden() { window_exists && ! window_shown; }
shown_windows() { xdotool search --onlyvisible --class talvo-explorer | sort; }
# The first shown window of the program that is not in the list $1.
new_window() { comm -13 <(echo "$1") <(shown_windows) | grep -m 1 .; }

# Bottom right, away from the window, which shows at the top left without a
# window manager.
start_area() {
  trayer --SetDockType true --edge bottom --align right --widthtype request --height 32 \
    --transparent false --tint 0xd8d8d8 &
  tray=$!
}
start_area
"$@" -min &
pid=$!
trap 'kill "$pid" "$tray" 2>/dev/null || true; wait 2>/dev/null || true' EXIT

# The command may build and start servers first: up to five minutes for the icon.
for _ in $(seq 1 300); do icon_docked >/dev/null 2>&1 && break; sleep 1; done
wait_for icon_docked
wait_for window_hidden
eval "$(xdotool getwindowgeometry --shell "$(panel)")"
x=$((X + WIDTH / 2)) y=$((Y + HEIGHT / 2))

xdotool mousemove "$x" "$y" click 1
wait_for window_shown
echo "tray-check: a click on the icon showed the window"

before=$(shown_windows)
# At the icon's top edge, so the menu opens above the icon and leaves it in sight.
xdotool mousemove "$x" "$((Y + 2))" click 3
wait_for new_window "$before"
menu=$(new_window "$before")
sleep 0.5 # let the menu finish painting
eval "$(xdotool getwindowgeometry --shell "$menu")"
echo "tray-check: a right click opened the menu (${WIDTH}x${HEIGHT} at $X,$Y)"
# From the menu's top left corner to the screen's bottom right, icon included.
left=$((X > 8 ? X - 8 : 0)) top=$((Y > 8 ? Y - 8 : 0))
xwd -root -silent | convert xwd:- -crop "+${left}+${top}" +repage "$picture"

# The notification area restarts (as after a crash of the desktop's panel):
# the icon comes back by itself.
xdotool key Escape
kill "$tray"
wait "$tray" 2>/dev/null || true
start_area
wait_for icon_docked
echo "tray-check: the icon came back in a restarted notification area"
