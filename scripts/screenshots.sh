#!/usr/bin/env bash
# Runs the program under a virtual X display with a throwaway configuration
# and saves pictures of its main window, in French and in English (the
# system's language chooses it), and of the job dialogs in docs/screenshots/.
#   TALVO_BUILD_DIR   the build to take the program from (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${SCREENSHOT_PACKAGES[@]}"

build=${TALVO_BUILD_DIR:-build}
cmake --build "$build" --target talvo-explorer dialog_pictures
out=docs/screenshots
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Inside the virtual display: start the program, wait for its window, save the screen.
cat > "$scratch/shoot.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
program=$1 picture=$2
"$program" &
pid=$!
for _ in $(seq 1 100); do
  xwininfo -root -tree | grep -q 'talvo Explorer' && break
  sleep 0.1
done
sleep 1 # let the first paint finish
xwd -root -silent | convert xwd:- -trim +repage "$picture"
kill "$pid"
wait "$pid" 2>/dev/null || true
INNER
chmod +x "$scratch/shoot.sh"

for language in fr_FR en_US; do
  picture=$out/main-window-${language%_*}.png
  rm -rf "$scratch/config" "$scratch/data"
  LC_ALL=$language.UTF-8 LANG=$language.UTF-8 XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$scratch/shoot.sh" "$build/app/talvo-explorer" "$picture"
  echo "$picture"
done

# The settings dialog (each panel) and the add-account dialog, drawn by a
# small program over a sample accounts document.
cmake --build "$build" --target talvo-dialog-pictures
for code in FRA ENG; do
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/options/talvo-dialog-pictures" "$out" "$code"
  lower=${code,,}
  ls "$out"/*-"${lower:0:2}".png
done

# The job dialogs, each drawn on its own (a virtual display has no window
# manager, so their captions are not in the pictures).
xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/dialogs/dialog_pictures" "$out"

# The first-run wizard and the sign-up form, drawn by a small program; the
# wizard's texts stay French in both pictures.
cmake --build "$build" --target talvo-firstrun-pictures
for code in FRA ENG; do
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/firstrun/talvo-firstrun-pictures" "$out" "$code"
done
ls "$out"/wizard-*.png "$out"/sign-up-*.png

# The progress window during a real restore of the sample account: the test
# server needs root, and the sample set lies below TALVO_ACCOUNTS_DIR.
if [[ $(id -u) -eq 0 && -n ${TALVO_ACCOUNTS_DIR:-} ]]; then
  cmake --build "$build" --target restore_pictures
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/restore_pictures" "$out"
else
  echo "progress-window pictures left as they are: they need root and TALVO_ACCOUNTS_DIR" >&2
fi

# The main window's account panel with the sample account's values, and the
# two account-state windows that nothing in the program shows.
cmake --build "$build" --target account_pictures
xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/account/account_pictures" "$out"

# The notification icon under a notification area (trayer): a click on it
# shows the hidden window and a right click opens its menu;
# scripts/tray-check.sh checks both and pictures the open menu.
tray_pictures() {
  cmake --build "$build" --target talvo-explorer
  local language picture
  for language in fr_FR en_US; do
    picture=$out/tray-menu-${language%_*}.png
    rm -rf "$scratch/tray"
    LC_ALL=$language.UTF-8 LANG=$language.UTF-8 XDG_CONFIG_HOME="$scratch/tray/config" \
      XDG_DATA_HOME="$scratch/tray/data" xvfb-run -a -s "-screen 0 1024x768x24" \
      scripts/tray-check.sh "$build/app/talvo-explorer" "$picture"
    echo "$picture"
  done
}
tray_pictures
