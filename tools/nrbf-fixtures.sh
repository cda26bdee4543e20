#!/bin/sh
# Writes the stream fixtures of the NRBF tests again (tests/fixtures/nrbf) with the .NET
# BinaryFormatter of mono. Needs mono-mcs and mono-runtime.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$here/tools/nrbf-csharp.sh" "$out" > /dev/null
mono "$out/NrbfFixtures.exe" "$here/tests/fixtures/nrbf"
ls "$here/tests/fixtures/nrbf"
