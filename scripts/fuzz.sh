#!/usr/bin/env bash
# Builds the fuzz targets (in $TALVO_FUZZ_BUILD, default build-fuzz) with clang, ASan and UBSan, and runs one of them.
#   scripts/fuzz.sh                 lists the targets
#   scripts/fuzz.sh NAME [SECONDS]  runs fuzz_NAME (default 600 s) on a copy of its seed corpus
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TALVO_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTALVO_FUZZ=ON -DTALVO_FORMATS_ONLY=OFF -DTALVO_SANITIZE=address,undefined >/dev/null
if [ $# -eq 0 ]; then
  ls fuzz/fuzz_*.cpp | sed 's|fuzz/fuzz_||; s|\.cpp||'
  exit 0
fi
name=$1 seconds=${2:-600}
cmake --build "$build" --target "fuzz_$name"
work=$build/corpus/$name
mkdir -p "$work"
[ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
limits=()
case $name in
  lookup_reply | sign_up_reply)
    # The web client hands over replies up to its cap: inputs reach that size.
    cap=$(sed -n 's/^inline constexpr qint64 kWebReplyCap = \(.*\);$/\1/p' remote/lookup/web_client.h)
    [ -n "$cap" ] || { echo "kWebReplyCap not found in remote/lookup/web_client.h" >&2; exit 1; }
    limits=(-max_len=$((cap)))
    ;;
esac
exec "$build"/fuzz/"fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "${limits[@]}" "$work"
