#!/bin/sh
# Builds the data-file reader's fuzz target (clang, libFuzzer) and runs it, seeded with the
# stream fixtures, for the given number of seconds (default 30).
#   tools/nrbf-fuzz.sh [seconds] [build folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-30}"
build="${2:-$here/build-fuzz}"
mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DDF_FUZZ=ON -DDF_SANITIZE=OFF > "$build/configure.log"
cmake --build "$build" --target nrbf_fuzz -j "$(nproc)"
corpus="$build/nrbf-corpus"
mkdir -p "$corpus"
for fixture in "$here"/tests/fixtures/nrbf/*.txt; do
  name=$(basename "$fixture" .txt)
  # Raw stream seeds from header-less fixtures, text seeds from all.
  if [ "$(head -c 7 "$fixture")" != "Version" ]; then base64 -d "$fixture" > "$corpus/$name.bin"; fi
  cp "$fixture" "$corpus/$name.txt"
done
exec "$build/fuzz/nrbf_fuzz" "$corpus" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -print_final_stats=1
