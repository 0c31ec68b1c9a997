#!/usr/bin/env bash
# Builds the program (Release) and opens its main window. To try it without
# an account, against the local test peers: scripts/try-local.sh (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display here: run it under a virtual one with 'xvfb-run -a scripts/run-app.sh' (package xvfb)." >&2
  exit 1
fi
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTALVO_BENCH=OFF
cmake --build build-release --target talvo-explorer
exec build-release/app/talvo-explorer "$@"
