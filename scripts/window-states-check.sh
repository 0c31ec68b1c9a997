#!/usr/bin/env bash
# Checks on a virtual X display with a window manager (openbox) and a
# notification area (trayer) what the desktop decides, on the program that
# scripts/try-local.sh opens (as root: the test peers need it):
# - the main window comes back where the desktop moved it after hiding
#   behind its icon (close box and icon, "Réduire" and "Agrandir", a
#   dialog open), near the screen's bottom edge too;
# - "Paramètres" and "A propos de..." from the icon's menu bring their
#   dialog back, normal and active, with the main window, after the desktop
#   minimised them together;
# - the waiting window of a connection test is modal, on top
#   (_NET_WM_STATE) and above the main window (WM_TRANSIENT_FOR) at the
#   test after one during which it was minimised.
# The test server is held stopped (SIGSTOP) while a test must wait, and let
# go to end it. Prints one line per check, and exits with 1 when a check
# failed, with 2 when a step could not be done at all.
#   window-states-check.sh        (starts its own display when none is set)
#   TALVO_BUILD_DIR               the build to take the program from (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  source scripts/packages.sh
  scripts/ensure-packages.sh "${DESKTOP_CHECK_PACKAGES[@]}"
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source scripts/x-desktop.sh

log=$(mktemp)
openbox &
wm=$!
start_area
scripts/try-local.sh >"$log" 2>&1 &
trylocal=$!
sshd=
other_program=
# Never leaves the test server stopped; the program, if a check failed
# before "Quitter", is ended so that try-local stops the peers.
finish() {
  if [ -n "$sshd" ]; then kill -CONT "$sshd" 2>/dev/null || true; fi
  local program
  program=$(pgrep -P "$trylocal" -x talvo-explorer || true)
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  wait "$trylocal" 2>/dev/null || true
  kill "$tray" "$wm" $other_program 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$log"
}
trap finish EXIT

# A step that does not go as a user's would: the run stops.
fail() {
  echo "window-states-check: cannot go on: $*" >&2
  exit 2
}
# A check: one that fails is reported, and the next ones still run.
failures=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "window-states-check: ok: $what"
  else
    echo "window-states-check: FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}

wait_for_start || fail "no notification icon; the program's output: $(cat "$log")"
wait_for window_shown || fail "the main window did not show"
main=$(window_shown | head -n 1)
port=$(sed -n 's/^TALVO_SFTP_PORT=//p' "$log")
sshd=$(ss -Hltnp "sport = :$port" | sed -n 's/.*pid=\([0-9]*\).*/\1/p' | head -n 1)
[ -n "$sshd" ] || fail "no test server listens on port '$port'"

at_place() { [ "$(client_place "$1")" = "$2" ]; }
named() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
is_active() { [ "$(xdotool getactivewindow)" = "$1" ]; }

# Has the desktop move the main window until its client area's top left
# corner is at $1,$2, as a drag by its title bar does.
move_main() {
  wmctrl -i -r "$main" -e "0,$1,$2,-1,-1"
  wait_for at_place "$main" "$1,$2" || fail "the main window is at $(client_place "$main"), not $1,$2"
}

# Hides the main window one way ("close" or "menu") and shows it again the
# same way.
hide_and_show() {
  if [ "$1" = close ]; then wmctrl -i -c "$main"; else menu_item 3; fi
  wait_for unmapped "$main" || fail "the main window did not hide ($1)"
  if [ "$1" = close ]; then click_icon; else menu_item 3; fi
  wait_for viewable "$main" || fail "the main window did not come back ($1)"
}
main_at() {
  at_place "$main" "$1" && return 0
  echo "window-states-check: the main window is at $(client_place "$main"), not $1" >&2
  return 1
}

move_main 567 372
hide_and_show close
check "close box and icon: the main window came back at 567,372" main_at 567,372
move_main 217 422
hide_and_show menu
check "Réduire and Agrandir, near the bottom edge: the main window came back at 217,422" main_at 217,422
menu_item 4
wait_for named 'A propos de...' || fail "A propos de... did not open"
about=$(named 'A propos de...')
move_main 567 372
hide_and_show close
check "with A propos de... open: the main window came back at 567,372" main_at 567,372
wmctrl -i -c "$about"
wait_for withdrawn "$about" || fail "A propos de... did not close"

# Opens a dialog from the icon's menu, has the desktop minimise it (and the
# main window with it), and runs the same item again.
dialog_comes_back() {
  menu_item "$1"
  wait_for named "$2" || fail "$2 did not open"
  local dialog
  dialog=$(named "$2")
  xdotool windowminimize "$dialog"
  wait_for iconic "$dialog" || fail "$2 was not minimised"
  wait_for iconic "$main" || fail "the main window was not minimised with $2"
  menu_item "$1"
  check "$2 from the menu after a minimising: it is back" wait_for viewable "$dialog"
  check "$2 from the menu after a minimising: the main window is back" wait_for viewable "$main"
  check "$2 from the menu after a minimising: it is the active window" wait_for is_active "$dialog"
  wmctrl -i -c "$dialog"
  wait_for withdrawn "$dialog" || fail "$2 did not close"
  if ! viewable "$main"; then # left minimised by a failed check
    click_icon
    wait_for viewable "$main" || fail "the main window did not come back from the icon"
  fi
}
dialog_comes_back 2 'Paramètres'
dialog_comes_back 4 'A propos de...'

# A connection test that waits on the stopped server: the waiting window
# shows and must carry its states. After "Déconnecter" the window takes a
# new "Connecter" only once its connection has ended, which nothing shows:
# an item run before is only a second "Déconnecter", and is run again.
sessions() { ss -Htn state established "dport = :$port" | grep -c .; }
# Window $1 is higher than window $2 in the desktop's stacking order.
stacked_above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g')
  [ "$(grep -nx "$(printf '0x%x' "$1")" <<<"$order" | cut -d: -f1)" -gt \
    "$(grep -nx "$(printf '0x%x' "$2")" <<<"$order" | cut -d: -f1)" ]
}
modal_on_top() {
  local states
  states=$(net_wm_state "$1")
  [[ $states == *_NET_WM_STATE_MODAL* && $states == *_NET_WM_STATE_ABOVE* ]]
}
no_session() { [ "$(sessions)" -eq 0 ]; }
waiting_shows() {
  kill -STOP "$sshd"
  for _ in 1 2 3 4 5; do
    menu_item 1
    for _ in $(seq 1 30); do named Attente >/dev/null && break; sleep 0.1; done
    named Attente >/dev/null && break
  done
  waiting=$(named Attente) || fail "the waiting window did not show"
  echo "window-states-check: the $1 waiting window: _NET_WM_STATE $(net_wm_state "$waiting")," \
    "WM_TRANSIENT_FOR $(transient_for "$waiting") (the main window: $(printf '0x%x' "$main"))"
  check "the $1 waiting window is modal and on top" modal_on_top "$waiting"
  xdotool windowactivate "$other"
  check "the $1 waiting window stays above another program's window brought to the front" \
    wait_for stacked_above "$waiting" "$other"
  check "the $1 waiting window stands above the main window" \
    [ "$(transient_for "$waiting")" = "$(printf '0x%x' "$main")" ]
}

# Another program's window, which the desktop brings to the front over
# every window that is not kept on top.
xlogo -name other-program &
other_program=$!
wait_for xdotool search --onlyvisible --classname '^other-program$' || fail "xlogo did not show"
other=$(xdotool search --onlyvisible --classname '^other-program$' | head -n 1)
waiting_shows first
xdotool windowminimize "$waiting"
wait_for iconic "$waiting" || fail "the waiting window was not minimised"
kill -CONT "$sshd"
wait_for withdrawn "$waiting" || fail "the test did not end"
menu_item 1 # Déconnecter
wait_for no_session || fail "the connection did not end"
waiting_shows next
kill -CONT "$sshd"
wait_for withdrawn "$waiting" || fail "the second test did not end"
menu_item 5 # Quitter
wait "$trylocal" || true
[ "$failures" -eq 0 ]
