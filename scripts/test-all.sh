#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test: the full build,
# then the formats and window tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the settings and remote tests (sessions, lookup, worker, jobs, restore)
# under ThreadSanitizer, with the suppressions of the libraries built without it.
# The Release configuration (the one the README's benchmark and run commands use)
# is compiled too, tests and benchmarks included, so that its -O3 warnings cannot
# break those commands unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${TEST_PACKAGES[@]}"

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVO_BENCH=ON
cmake --build build-release -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTALVO_BENCH=OFF -DTALVO_SANITIZE=address,undefined
cmake --build build-asan -j "$jobs" --target formats_tests tests-app
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L 'formats|app'

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_BENCH=OFF -DTALVO_SANITIZE=thread
cmake --build build-tsan -j "$jobs" --target tests-settings tests-remote tests-restore
TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt" \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L 'settings|remote|restore'
