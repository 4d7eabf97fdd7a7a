#!/usr/bin/env bash
# Find and replace in a 100 MB Shift-JIS document against grep and sed on the same file, and the
# peak memory of a replace-all run against a run that only loads the document.
# usage: bench/search/run.sh [BUILD_DIR] [INPUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
inputs="${2:-/tmp/find-inputs}"
[ -f "$inputs/sjis.txt" ] || "$build/bin/bench_gen_japanese_inputs" "$inputs" 100
marked="$inputs/sjis-marked.txt"
if [ ! -f "$marked" ]; then
  cp "$inputs/sjis.txt" "$marked"
  printf '検索目印XYZZY\r\n' | iconv -f UTF-8 -t CP932 >> "$marked"
fi
cat "$marked" > /dev/null
export QT_QPA_PLATFORM=offscreen MIVO_FIND_FILE="$marked"

marker=$(printf '検索目印XYZZY' | iconv -f UTF-8 -t CP932)
word=$(printf 'ます' | iconv -f UTF-8 -t CP932)
new=$(printf 'です' | iconv -f UTF-8 -t CP932)
export marker word new marked
runs=(--warmup 1 --runs 5 --export-markdown)
hyperfine "${runs[@]}" /tmp/find-grep.md \
  -n "grep -c (plain)" 'LC_ALL=C grep -c "$marker" "$marked"' \
  -n "grep -ci (ignoring case)" 'LC_ALL=C grep -ci "$marker" "$marked"' \
  -n "grep -cP (regex)" 'LC_ALL=C grep -cP "${marker%XYZZY}X[Y]+ZZY" "$marked"' \
  -n "sed s/ます/です/g" 'LC_ALL=C sed "s/$word/$new/g" "$marked" > /dev/null'

"$build/bin/bench_search" --benchmark_filter='FindOnLastLine|ReplaceAll|Runaway'

peak() { /usr/bin/time -f '%M' "$build/bin/bench_search" --benchmark_filter="$1" 2>&1 >/dev/null | tail -1; }
size=$(stat -c %s "$marked")
load=$(peak LoadOnly)
replace=$(peak ReplaceAllAtFirstPrompt)
echo "document $((size / 1024)) KB; peak RSS: load only ${load} KB, replace-all ${replace} KB"
