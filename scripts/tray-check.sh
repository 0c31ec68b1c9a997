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
source "$(dirname "$0")/x-desktop.sh"

start_area
"$@" -min &
pid=$!
trap 'kill "$pid" "$tray" 2>/dev/null || true; wait 2>/dev/null || true' EXIT

wait_for_start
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
