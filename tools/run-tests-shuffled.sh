#!/usr/bin/env bash
# Runs every test program of a build once more in one process each, shuffled and repeated,
# so that no test can lean on what another test left behind, JOBS (default: every core) at a
# time. Usage: run-tests-shuffled.sh BUILD
#
# The long cases the build lists in long-tests.txt (whole-application replays, minutes each
# under the sanitizers) are left to their one ctest run: each replays a recorded script in a
# fresh application of its own, deterministically, so a repeat would play the same frames
# again for a quarter of an hour. Their programs' short cases are repeated here as all others.
#
# Each program runs as SHARDS (default 3) processes, each a share of its cases, so that one
# program of many slow cases does not set the stage's end alone.
set -euo pipefail
build=${1:?usage: run-tests-shuffled.sh BUILD_DIR}
cd "$(dirname "$0")/.."
export DF_SOURCE_DIR=$PWD
start=$SECONDS
# The biggest programs first: they tend to run longest, and the last to start sets the end.
mapfile -t programs < <(find "$build" -type f -name '*_tests' -perm -u+x -printf '%s %p\n' | sort -rn | cut -d' ' -f2-)
[ ${#programs[@]} -gt 0 ] || { echo "run-tests-shuffled: no test programs under $build" >&2; exit 1; }
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run_one() {
  local program=$1 logs=$2 long=$3 shard=$4 shards=$5 name filter
  name=$(basename "$program")
  filter=$(awk -v name="$name" '$1 == name { printf "%s%s", sep, $2; sep = ":" }' "$long" 2>/dev/null || true)
  local args=(--gtest_shuffle --gtest_repeat=2 --gtest_brief=1)
  [ -z "$filter" ] || args+=("--gtest_filter=-$filter")
  local began=$SECONDS log="$logs/$name.$shard.log"
  if GTEST_SHARD_INDEX=$shard GTEST_TOTAL_SHARDS=$shards "$program" "${args[@]}" >"$log" 2>&1; then
    echo "shuffled: $name $((shard + 1))/$shards passed ($((SECONDS - began)) s)"
  else
    echo "shuffled: $name $((shard + 1))/$shards FAILED ($((SECONDS - began)) s)"; tail -n 60 "$log"; return 1
  fi
}
export -f run_one
status=0
shards=${SHARDS:-3}
for program in "${programs[@]}"; do
  for ((shard = 0; shard < shards; ++shard)); do printf '%s %s\n' "$program" "$shard"; done
done | xargs -P "${JOBS:-$(nproc)}" -L1 bash -c 'run_one "$4" "$1" "$2" "$5" "$3"' _ "$logs" \
  "$build/long-tests.txt" "$shards" || status=$?
echo "shuffled: ${#programs[@]} programs in $((SECONDS - start)) s"
exit "$status"
