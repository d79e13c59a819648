#!/bin/sh
# Fails when a C++ file of the game, its tools, tests or benchmarks is not formatted as
# .clang-format says; lists the files. Exit 77 (reported by CTest as skipped) when clang-format
# is not installed. To format the tree:  scripts/check_format.sh --fix
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cf=${CLANG_FORMAT:-clang-format}
if ! command -v "$cf" >/dev/null 2>&1; then
  echo "check_format: $cf not found (Debian package clang-format); style check skipped"
  exit 77
fi
cd "$root" || exit 2
files=$(find engine core player game world animals quests shop ui tools tests bench \
          -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) 2>/dev/null | sort)
if [ "${1:-}" = "--fix" ]; then
  echo "$files" | xargs "$cf" -i --style=file
  exit $?
fi
bad=""
for f in $files; do
  "$cf" --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
  echo "check_format: not formatted as .clang-format says (fix with scripts/check_format.sh --fix):"
  for f in $bad; do echo "  $f"; done
  exit 1
fi
echo "check_format: $(echo "$files" | wc -l) files formatted"
