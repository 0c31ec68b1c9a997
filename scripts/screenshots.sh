#!/usr/bin/env bash
# Saves pictures of the program's windows under a virtual X display into
# docs/screenshots/: the main window connected to the local test peers (run
# as root: the test sshd needs it) and the dialogs, in French and in English.
#   TALVO_BUILD_DIR   the build to take the programs from (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${SCREENSHOT_PACKAGES[@]}"

build=${TALVO_BUILD_DIR:-build}
out=docs/screenshots
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The main window connected to the test peers serving the sample account,
# browsing a folder with dated versions, the settings dialog opened from it,
# and the progress window of an upload into the online disk; the launcher
# writes a throwaway configuration in each language. A window manager draws
# the progress window's caption.
main_window_pictures() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "screenshots: the connected main window needs the test peers, which need root: skipped" >&2
    return 0
  fi
  cmake --build "$build" --target talvo-main-window-pictures talvo-test-peers talvo-fake-service-web
  local code suffix locale try line
  for code in FRA ENG; do
    suffix=$([ "$code" = FRA ] && echo fr || echo en)
    locale=$([ "$code" = FRA ] && echo fr_FR.UTF-8 || echo en_US.UTF-8)
    try=$scratch/try-$code
    coproc PEERS { TALVO_BUILD_DIR=$(realpath "$build") exec "$build/remote/tests/accounts/talvo-test-peers" \
      testdata/accounts/sample "$try" "$code"; }
    local peers_pid=$PEERS_PID
    while read -r line <&"${PEERS[0]}"; do [ "$line" = READY ] && break; done
    LC_ALL=$locale LANG=$locale XDG_CONFIG_HOME="$try/config" XDG_DATA_HOME="$try/data" xvfb-run -a -s "-screen 0 1024x768x24" \
      sh -c 'openbox & exec "$@"' sh "$build/app/talvo-main-window-pictures" "$try/program" "$out" "$suffix"
    exec {PEERS[1]}>&-
    wait "$peers_pid" || true
  done
}
main_window_pictures

# The settings dialog (each panel) and the add-account dialog, drawn by a
# small program over a sample accounts document. A window manager frames the
# add-account dialog, minimises and restores it: its picture shows what was
# typed kept, under its caption.
cmake --build "$build" --target talvo-dialog-pictures
for code in FRA ENG; do
  xvfb-run -a -s "-screen 0 1024x768x24" \
    sh -c 'openbox & exec "$@"' sh "$build/app/options/talvo-dialog-pictures" "$out" "$code"
  lower=${code,,}
  ls "$out"/*-"${lower:0:2}".png
done

# The job dialogs, each drawn on its own (a virtual display has no window
# manager, so their captions are not in the pictures).
cmake --build "$build" --target dialog_pictures
xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/dialogs/dialog_pictures" "$out"

# The restore's folder picker over sample folders, in each language under
# that language's locale, as the program shows it: a window manager draws
# its caption.
cmake --build "$build" --target talvo-folder-picker-pictures
for code in FRA ENG; do
  locale=$([ "$code" = FRA ] && echo fr_FR.UTF-8 || echo en_US.UTF-8)
  LC_ALL=$locale LANG=$locale xvfb-run -a -s "-screen 0 1024x768x24" \
    sh -c 'openbox & exec "$@"' sh "$build/app/talvo-folder-picker-pictures" "$out" "$code"
done

# The first-run wizard and the sign-up form, drawn by a small program; the
# wizard's texts stay French in both pictures.
cmake --build "$build" --target talvo-firstrun-pictures
for code in FRA ENG; do
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/firstrun/talvo-firstrun-pictures" "$out" "$code"
done
ls "$out"/wizard-*.png "$out"/sign-up-*.png

# The progress window during a real restore of the sample account: the test
# server needs root.
if [[ $(id -u) -eq 0 ]]; then
  cmake --build "$build" --target restore_pictures
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/restore_pictures" "$out"
else
  echo "progress-window pictures left as they are: they need root" >&2
fi

# The main window's account panel with the sample account's values, and the
# two account-state windows that nothing in the program shows.
cmake --build "$build" --target account_pictures
xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/account/account_pictures" "$out"

# The notification icon under a notification area (trayer), on the program
# that scripts/try-local.sh opens (an account with a PIN, so nothing asks for
# one first): a click on the icon shows the hidden window and a right click
# opens its menu; scripts/tray-check.sh checks both and pictures the menu.
tray_pictures() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "screenshots: the tray pictures need the test peers, which need root: skipped" >&2
    return 0
  fi
  local code suffix
  for code in FRA ENG; do
    suffix=$([ "$code" = FRA ] && echo fr || echo en)
    TALVO_BUILD_DIR=$build TALVO_LANGUAGE=$code xvfb-run -a -s "-screen 0 1024x768x24" \
      scripts/tray-check.sh "$out/tray-menu-$suffix.png" scripts/try-local.sh
    echo "$out/tray-menu-$suffix.png"
  done
}
tray_pictures
