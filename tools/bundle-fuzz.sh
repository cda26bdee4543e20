#!/bin/sh
# Builds the asset bundle reader's fuzz target (clang, libFuzzer; the platform libraries it
# reads through are instrumented too) and runs it, seeded with the fixture bundle the builder
# makes (tools/bundle-fuzz-seeds.py), for the given number of seconds (default 60).
#   tools/bundle-fuzz.sh [seconds] [build folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-60}"
build="${2:-$here/build-fuzz}"
mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DDF_FUZZ=ON -DDF_SANITIZE=OFF -DDF_BENCH=OFF > "$build/configure.log"
cmake --build "$build" --target bundle_fuzz bundle-builder -j "$(nproc)"
corpus="$build/bundle-corpus"
mkdir -p "$corpus"
"$build/tools/bundle-builder/bundle-builder" "$here/tests/fixtures/bundles/basic" "$build/basic.bundle"
python3 "$here/tools/bundle-fuzz-seeds.py" "$build/basic.bundle" "$here/tests/fixtures/bundles/basic" "$corpus"
exec "$build/fuzz/bundle_fuzz" "$corpus" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -print_final_stats=1
