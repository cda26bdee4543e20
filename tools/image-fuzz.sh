#!/bin/sh
# Builds the picture decoder's fuzz target (clang, libFuzzer) and runs it, seeded with small
# pictures of every layout it reads, for the given number of seconds (default 30).
#   tools/image-fuzz.sh [seconds] [build folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-30}"
build="${2:-$here/build-fuzz}"
mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DDF_FUZZ=ON -DDF_SANITIZE=OFF -DDF_BENCH=OFF > "$build/configure.log"
cmake --build "$build" --target image_fuzz image_seeds -j "$(nproc)"
corpus="$build/image-corpus"
mkdir -p "$corpus"
"$build/fuzz/image_seeds" "$corpus"
exec "$build/fuzz/image_fuzz" "$corpus" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -print_final_stats=1
