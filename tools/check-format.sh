#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says; with --fix, formats
# them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
# Samples under tests/data are inputs, not code.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!tests/data/**')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$log"; then
  grep -o '^[^:]*\.\(cpp\|h\)' "$log" | sort -u | sed 's/^/not formatted: /' >&2
  echo "Run tools/check-format.sh --fix to format them." >&2
  exit 1
fi
echo "format: every C++ file follows .clang-format"
