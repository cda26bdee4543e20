#!/bin/sh
# Builds the fuzz target of our ZIP directory reader and AES entry check (clang, libFuzzer)
# and runs it, seeded with the archive fixtures, for the given number of seconds (default 30).
#   tools/zip-fuzz.sh [seconds] [build folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-30}"
build="${2:-$here/build-fuzz}"
mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DDF_FUZZ=ON -DDF_SANITIZE=OFF -DDF_BENCH=OFF > "$build/configure.log"
cmake --build "$build" --target zip_directory_fuzz -j "$(nproc)"
corpus="$build/zip-corpus"
mkdir -p "$corpus"
cp "$here"/tests/fixtures/zip/*.zip "$corpus/"
exec "$build/fuzz/zip_directory_fuzz" "$corpus" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 \
  -print_final_stats=1
