#!/bin/sh
# Times the .NET reader (mono's BinaryFormatter) on the stream the C++ decode benchmark
# generates, beside the C++ figures.
#   tools/nrbf-bench-cs.sh <NrbfDecode_bench executable> [iterations]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bench="${1:?usage: nrbf-bench-cs.sh <NrbfDecode_bench executable> [iterations]}"
iterations="${2:-3}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/tools/nrbf-csharp.sh" "$work/tools" > /dev/null
echo "C++ reader:"
NRBF_BENCH_OUT="$work/scene.txt" "$bench" --benchmark_filter=Decode
echo "C# reader (mono BinaryFormatter):"
mono "$work/tools/NrbfDump.exe" --bench "$work/scene.txt" "$iterations"
