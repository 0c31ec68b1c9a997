#!/usr/bin/env bash
# Tries the program without a real account: starts the local test peers
# serving the sample account (testdata/accounts/sample) and the fake of the
# service's web interface, writes a throwaway configuration whose account
# reaches them through the empty service domain, and opens the program on
# it. When the program ends, the peers stop and the configuration goes.
#   TALVO_BUILD_DIR   the build to take the programs from (default: build)
#   TALVO_LANGUAGE    the interface language code (default: FRA; ENG, ITA, ESP, DEU, NLD)
# Arguments go to the program (for instance -min).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "try-local: the test SFTP server needs root (it creates a test account and a chroot): run 'sudo $0'." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display here: run it under a virtual one with 'xvfb-run -a $0' (package xvfb)." >&2
  exit 1
fi
source scripts/packages.sh
scripts/ensure-packages.sh "${TEST_PACKAGES[@]}"

build=${TALVO_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target talvo-explorer talvo-test-peers talvo-fake-service-web
build=$(realpath "$build")

try=$(mktemp -d)
peers_pid=
stop() {
  # The launcher stops the peers at the end of its input.
  if [ -n "$peers_pid" ]; then
    exec {PEERS[1]}>&- 2>/dev/null || true
    wait "$peers_pid" 2>/dev/null || true
  fi
  rm -rf "$try"
}
trap stop EXIT

coproc PEERS {
  TALVO_BUILD_DIR=$build exec "$build/remote/tests/accounts/talvo-test-peers" \
    testdata/accounts/sample "$try" "${TALVO_LANGUAGE:-FRA}" 2>&1
}
peers_pid=$PEERS_PID
ready=no
logins=
while read -r line <&"${PEERS[0]}"; do
  [ "$line" = READY ] && { ready=yes; break; }
  case $line in TALVO_SFTP_SERVICE_LOGINS=*) logins=${line#*=} ;; esac
  echo "$line"
done
[ "$ready" = yes ] || { echo "try-local: the test peers did not start" >&2; exit 1; }
# Their later output keeps flowing to the terminal: left unread, it would fill
# the pipe and stall them. A background job does not see the coprocess's own
# descriptors, so it reads a copy.
exec {peers_out}<&"${PEERS[0]}"
cat <&"$peers_out" &
exec {peers_out}<&-

# The accounts document lives beside the program: a copy of it runs from the
# throwaway folder.
cp "$build/app/talvo-explorer" "$try/program/"
# The configuration's account is named by the first login; the second is
# left for "Ajouter un compte".
read -r configured spare _ <<<"$logins"
pin=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["account"]["pin"])' testdata/accounts/sample/manifest.json)
echo "try-local: the program opens on the sample account $configured (password saved, PIN set): press Connexion; Quitter ends the tryout."
echo "try-local: to add an account, type $spare, the password in /var/lib/talvo-test-servers/password and the PIN $pin."
XDG_CONFIG_HOME="$try/config" XDG_DATA_HOME="$try/data" "$try/program/talvo-explorer" "$@"
