# Helpers for the scripts that drive the program on a virtual X display with
# a notification area (trayer), sourced by them. Every wait polls its
# condition and gives up after ten seconds.

# The program's window title.
title='talvo Explorer'

wait_for() {
  for _ in $(seq 1 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "${0##*/}: timed out waiting for: $*" >&2
  return 1
}

# The notification area, bottom right, away from the window, which shows at
# the top left without a window manager; its process id in $tray.
start_area() {
  trayer --SetDockType true --edge bottom --align right --widthtype request --height 32 \
    --transparent false --tint 0xd8d8d8 &
  tray=$!
}
panel() { xdotool search --classname '^panel$' | head -n 1; }
panel_width() { xdotool getwindowgeometry --shell "$(panel)" | sed -n 's/^WIDTH=//p'; }
icon_docked() { [ "$(panel_width)" -ge 16 ]; }
# The program may be built and its servers started first: up to five
# minutes for its icon.
wait_for_start() {
  for _ in $(seq 1 300); do icon_docked >/dev/null 2>&1 && return 0; sleep 1; done
  wait_for icon_docked
}

window_exists() { xdotool search --name "$title"; }
window_shown() { xdotool search --onlyvisible --name "$title"; }
window_hidden() { window_exists && ! window_shown; }
shown_windows() { xdotool search --onlyvisible --class talvo-explorer | sort; }
# The first shown window of the program that is not in the list $1.
new_window() { comm -13 <(echo "$1") <(shown_windows) | grep -m 1 .; }

# Sets $icon_x from the icon's place ($X, $WIDTH): successive clicks land
# 12 pixels apart, left and right of its middle, as two at one spot would
# make a double click.
icon_side=1
next_icon_x() {
  icon_side=$((-icon_side))
  icon_x=$((X + WIDTH / 2 + 6 * icon_side))
}

# A click on the notification icon.
click_icon() {
  eval "$(xdotool getwindowgeometry --shell "$(panel)")"
  next_icon_x
  xdotool mousemove "$icon_x" $((Y + HEIGHT / 2)) click 1
}

# Runs the notification menu's item number $1 (1: Connecter, 2: Paramètres,
# 3: Réduire or Agrandir, 4: A propos de..., 5: Quitter) with the keyboard,
# which the menu holds once it is shown. Returns once the menu is gone, and
# with it the menu's hold on the mouse, which would take the next click.
menu_item() {
  local before menu
  before=$(shown_windows)
  eval "$(xdotool getwindowgeometry --shell "$(panel)")"
  # At the icon's top edge, so the menu opens above the icon.
  next_icon_x
  xdotool mousemove "$icon_x" $((Y + 2)) click 3
  wait_for new_window "$before"
  menu=$(new_window "$before")
  xdotool key --repeat "$1" Down key Return
  wait_for unmapped "$menu"
}

# What the desktop knows of a window.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
net_wm_state() { xprop -id "$1" _NET_WM_STATE | sed -n 's/.*= //p'; }
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
unmapped() { ! viewable "$1"; }
iconic() { [ "$(wm_state "$1")" = Iconic ]; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*# //p'; }
# Neither shown nor minimised: hidden by the program, or gone.
withdrawn() { ! iconic "$1" && [ "$(wm_state "$1")" != Normal ]; }
# The client area's top left corner on the screen, "X,Y".
client_place() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x "," y}'; }
