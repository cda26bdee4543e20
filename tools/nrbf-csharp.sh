#!/bin/sh
# Builds the C# stream tools of the NRBF tests (mirrors, fixture generator, dump reader) into
# the folder given (default: build-csharp under the repository). Needs mono-mcs.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
src="$here/tests/csharp"
out="${1:-$here/build-csharp}"
mkdir -p "$out"
mcs -nologo -target:library -out:"$out/EngineCore.dll" "$src/EngineCore.cs"
mcs -nologo -target:library -r:"$out/EngineCore.dll" -out:"$out/Plintor.dll" "$src/Plintor.cs"
mcs -nologo -target:library -r:"$out/EngineCore.dll" -r:"$out/Plintor.dll" -out:"$out/FixtureRecords.dll" \
  "$src/FixtureRecords.cs"
refs="-r:$out/EngineCore.dll -r:$out/Plintor.dll -r:$out/FixtureRecords.dll"
mcs -nologo $refs -out:"$out/NrbfFixtures.exe" "$src/NrbfFixtures.cs" "$src/EngineSurrogates.cs"
mcs -nologo $refs -r:System.Core.dll -out:"$out/NrbfDump.exe" "$src/NrbfDump.cs" "$src/EngineSurrogates.cs"
echo "$out"
