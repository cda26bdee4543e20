#!/usr/bin/env bash
# Fails when a file includes a folder above its own: dependencies point down only.
set -euo pipefail
cd "$(dirname "$0")/.."

# Folders from the bottom up; a folder may include only itself and those before it.
# (native/ stands alone; platform/base and platform/math sit below the rest of platform/.)
order=(platform/base platform/math platform persistence app vehicle app/hud scene roads subject2 subject3 screens)
rank() {
  local i
  for i in "${!order[@]}"; do [[ $1 == "${order[$i]}" ]] && { echo "$i"; return; }; done
  echo -1
}
layer_of() {
  case $1 in
    platform/base/*) echo platform/base ;;
    platform/math/*) echo platform/math ;;
    app/hud/*) echo app/hud ;;
    *) echo "${1%%/*}" ;;
  esac
}

status=0
while IFS= read -r -d '' file; do
  [[ $file == *_test.cpp ]] && continue
  own=$(layer_of "$file")
  own_rank=$(rank "$own")
  while IFS= read -r include; do
    target=$(layer_of "$include")
    if [[ $own == native ]]; then
      [[ $target == native ]] || { [[ $(rank "$target") -ge 0 ]] && { echo "layer violation: $file includes $include"; status=1; }; }
      continue
    fi
    target_rank=$(rank "$target")
    [[ $target == native ]] && continue
    [[ $target_rank -lt 0 ]] && continue
    # Subject 2 and Subject 3 are siblings: neither includes the other.
    if [[ $target_rank -gt $own_rank ]] || { [[ $own == subject2 && $target == subject3 ]]; }; then
      echo "layer violation: $file includes $include"
      status=1
    fi
  done < <(grep -hoE '^#include "[^"]+"' "$file" | sed -E 's/#include "(.*)"/\1/')
done < <(find platform native persistence app vehicle scene roads subject2 subject3 screens \
           \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
