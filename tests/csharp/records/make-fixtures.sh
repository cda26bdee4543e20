#!/bin/sh
# Writes the scene and teaching fixtures of the record tests again (tests/fixtures/scene and
# tests/fixtures/teaching) with the .NET BinaryFormatter of mono. Needs mono-mcs and
# mono-runtime. The teaching mirrors are built once per stored format (see Teaching.cs).
set -eu
here=$(cd "$(dirname "$0")/../../.." && pwd)
src="$here/tests/csharp/records"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$here/tools/nrbf-csharp.sh" "$out" > /dev/null
base="-r:$out/EngineCore.dll -r:$out/Plintor.dll"
for format in CURRENT LEGACY MIXED SPARSE; do
  mcs -nologo -target:library $base -define:$format -out:"$out/Records$format.dll" "$src/Teaching.cs" "$src/Scene.cs" "$src/Subject3.cs"
done
# The other stored forms of the sequences of objects: current members with ArrayLists, legacy
# members with object arrays.
mcs -nologo -target:library $base "-define:CURRENT;ARRAYLIST" -out:"$out/RecordsARRAYLIST.dll" "$src/Teaching.cs" "$src/Scene.cs" "$src/Subject3.cs"
mcs -nologo -target:library $base "-define:LEGACY;OBJARRAY" -out:"$out/RecordsOBJARRAY.dll" "$src/Teaching.cs" "$src/Scene.cs" "$src/Subject3.cs"
mcs -nologo $base -r:Current="$out/RecordsCURRENT.dll" -r:Legacy="$out/RecordsLEGACY.dll" \
  -r:Mixed="$out/RecordsMIXED.dll" -r:Sparse="$out/RecordsSPARSE.dll" \
  -r:CurrentArrayList="$out/RecordsARRAYLIST.dll" -r:LegacyArray="$out/RecordsOBJARRAY.dll" \
  -out:"$out/RecordFixtures.exe" "$src/RecordFixtures.cs" "$here/tests/csharp/EngineSurrogates.cs"
mono "$out/RecordFixtures.exe" "$here/tests/fixtures/scene" "$here/tests/fixtures/teaching"
mcs -nologo $base -r:Current="$out/RecordsCURRENT.dll" -r:Legacy="$out/RecordsLEGACY.dll" \
  -out:"$out/Subject3Fixtures.exe" "$src/Subject3Fixtures.cs" "$here/tests/csharp/EngineSurrogates.cs"
mono "$out/Subject3Fixtures.exe" "$here/tests/fixtures/teaching" "$here/tests/fixtures/scene"
# The road network fixtures (tests/fixtures/roads): the road records in an assembly of their own.
mcs -nologo -target:library $base -out:"$out/Pavio.dll" "$src/Roads.cs"
mcs -nologo $base -r:"$out/Pavio.dll" -r:Current="$out/RecordsCURRENT.dll" \
  -out:"$out/RoadFixtures.exe" "$src/RoadFixtures.cs" "$here/tests/csharp/EngineSurrogates.cs"
mono "$out/RoadFixtures.exe" "$here/tests/fixtures/roads"
ls "$here/tests/fixtures/scene" "$here/tests/fixtures/teaching"
