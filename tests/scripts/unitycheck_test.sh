#!/usr/bin/env bash
# scripts/check-unity-clashes on a small build folder of one target whose second source uses
# std::vector but includes only what its first source includes: the target compiles as one
# unit, the second source does not compile on its own, and once it includes <vector> both pass.
set -euo pipefail
check=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/src" "$folder/unity/t"
printf '#include <vector>\nint First() { return std::vector<int>{1}.front(); }\n' >"$folder/src/a.cpp"
printf 'int Second() { return std::vector<int>{2}.front(); }\n' >"$folder/src/b.cpp"
printf '%s\n' "$folder/src/a.cpp" "$folder/src/b.cpp" >"$folder/unity/t/sources.txt"
entry() {
  printf '{"directory": "%s", "command": "c++ -std=c++20 -o CMakeFiles/t.dir/%s.o -c %s", "file": "%s"}' \
    "$folder" "$1" "$folder/unity/t/$1" "$folder/unity/t/$1"
}
printf '[%s, %s]\n' "$(entry batch0.cpp)" "$(entry batch1.cpp)" >"$folder/compile_commands.json"

"$check" "$folder" || { echo "FAILED: the target does not compile as one unit"; exit 1; }
if "$check" --alone "$folder" >"$folder/alone.log"; then
  echo "FAILED: a source that needs its batch's include passed the check"
  exit 1
fi
grep -q "b.cpp does not compile on its own" "$folder/alone.log" ||
  { echo "FAILED: the check did not name the source:"; cat "$folder/alone.log"; exit 1; }
printf '#include <vector>\n' | cat - "$folder/src/b.cpp" >"$folder/b.cpp" && mv "$folder/b.cpp" "$folder/src/b.cpp"
"$check" --alone "$folder" || { echo "FAILED: a source that includes what it uses failed"; exit 1; }
echo "1 passed, 0 failed"
