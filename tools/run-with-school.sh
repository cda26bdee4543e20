#!/usr/bin/env bash
# `make run`: our school's service on loopback beside the application, the application
# pointed at it (server.base_url), the service stopped when the application ends.
#   tools/run-with-school.sh BUILD_DIR [drivefield arguments...]
# First run: a learner (DRIVEFIELD_DEMO_USER, default "demo") is added, with the password in
# DRIVEFIELD_DEMO_PASSWORD or a generated one printed once here (the service keeps only its
# hash). With a password known in this run the application signs the learner in at start.
set -euo pipefail
build=${1:?usage: run-with-school.sh BUILD_DIR [drivefield arguments...]}
shift
data_home=${XDG_DATA_HOME:-${HOME:-.}/.local/share}
school=("$build/drivefield-school" --set "school.database=${DRIVEFIELD_SCHOOL_DATABASE:-$data_home/drivefield-school/school.db}")
user=${DRIVEFIELD_DEMO_USER:-demo}

password=${DRIVEFIELD_DEMO_PASSWORD:-}
status=0
if [ -n "$password" ]; then
  printf '%s\n' "$password" | "${school[@]}" add-learner "$user" 2>/dev/null || status=$?
else
  added=$("${school[@]}" add-learner "$user" --generate-password 2>/dev/null) || status=$?
  if [ "$status" -eq 0 ]; then
    echo "run: learner \"$user\" added to the school service; ${added} (shown only now)"
    password=${added##*: }
  fi
fi
if [ "$status" -eq 3 ] && [ -z "$password" ]; then
  echo "run: learner \"$user\" is in the school service; 登录 in the window signs it in (or DRIVEFIELD_DEMO_PASSWORD=<its password> at start)"
elif [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
  echo "run: cannot add the learner \"$user\" to the school service" >&2
  exit 1
fi

address_file=$(mktemp)
"${school[@]}" --set school.port=0 serve >"$address_file" &
service=$!
app=""
stop() {
  set +e # a stopped process's status must not cut the clean-up short
  [ -z "$app" ] || { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; }
  kill "$service" 2>/dev/null
  wait "$service" 2>/dev/null
  rm -f "$address_file"
}
trap stop EXIT
# A signal to this script alone (not its whole group) still ends both.
trap 'exit 130' INT
trap 'exit 143' TERM HUP
url=""
for _ in $(seq 300); do
  url=$(sed -n 's/^drivefield-school: listening on //p' "$address_file")
  [ -n "$url" ] && break
  kill -0 "$service" 2>/dev/null || { echo "run: the school service did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "run: the school service gave no address" >&2; exit 1; }
echo "run: school service at $url (learner \"$user\")"

sign_in=()
if [ -n "$password" ]; then
  sign_in=(--user "$user")
  export DRIVEFIELD_USER_PASSWORD="$password"
fi
# In the background so a signal ends the wait; standard input stays the host bridge's.
"$build/drivefield" --set "server.base_url=$url" "${sign_in[@]}" "$@" <&0 &
app=$!
status=0
wait "$app" || status=$?
app=""
exit "$status"
