#!/usr/bin/env bash
# Runs every test program of a build once more in one process each, shuffled and repeated,
# so that no test can lean on what another test left behind. Usage: run-tests-shuffled.sh BUILD
set -euo pipefail
build=${1:?usage: run-tests-shuffled.sh BUILD_DIR}
cd "$(dirname "$0")/.."
export DF_SOURCE_DIR=$PWD
mapfile -t programs < <(find "$build" -type f -name '*_tests' -perm -u+x | sort)
[ ${#programs[@]} -gt 0 ] || { echo "run-tests-shuffled: no test programs under $build" >&2; exit 1; }
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run_one() {
  local program=$1 log=$2/$(basename "$1").log
  if "$program" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 >"$log" 2>&1; then
    echo "shuffled: $(basename "$program") passed"
  else
    echo "shuffled: $(basename "$program") FAILED"; tail -n 60 "$log"; return 1
  fi
}
export -f run_one
printf '%s\n' "${programs[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$1" "$2"' _ {} "$logs"
