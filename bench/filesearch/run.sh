#!/usr/bin/env bash
# Compares mivo-tool grep with GNU grep and single-threaded ripgrep on the generated tree, side by
# side with hyperfine. Output goes through a pipe (grep stops early when it writes to /dev/null).
# usage: bench/filesearch/run.sh [BUILD_DIR] [TREE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
tree="${2:-/tmp/mivo-grep-tree}"
tool="$build/bin/mivo-tool"
[ -d "$tree" ] || python3 "$here/make_tree.py" "$tree"
# Read everything once so that every run reads from the page cache.
find "$tree" -type f -print0 | xargs -0 cat > /dev/null

export DATA_SJIS
DATA_SJIS=$(printf '\x83\x66\x81\x5b\x83\x5e') # the katakana word for "data" in Shift-JIS
runs=(--warmup 2 --runs 10 --output=pipe --export-markdown)
export QT_QPA_PLATFORM=offscreen

hyperfine "${runs[@]}" /tmp/mivo-grep-rare.md \
  -n "mivo-tool grep (rare)" "$tool grep -r --case Zephyrquartz $tree" \
  -n "grep -rn (rare)" "LC_ALL=C grep -rn Zephyrquartz $tree" \
  -n "rg -j1 (rare)" "rg -j1 -n --no-ignore -uuu Zephyrquartz $tree"

hyperfine "${runs[@]}" /tmp/mivo-grep-common.md \
  -n "mivo-tool grep (common)" "$tool grep -r --case データ $tree" \
  -n "grep -rn (common)" "LC_ALL=C grep -rnF \"\$DATA_SJIS\" $tree" \
  -n "rg -j1 (common)" "rg -j1 -n --no-ignore -uuu '(?-u)\\x83\\x66\\x81\\x5b\\x83\\x5e' $tree"

hyperfine "${runs[@]}" /tmp/mivo-grep-nocase.md \
  -n "mivo-tool grep (any case)" "$tool grep -r error $tree" \
  -n "grep -rni (any case)" "LC_ALL=C grep -rni error $tree" \
  -n "rg -j1 -i (any case)" "rg -j1 -n -i --no-ignore -uuu error $tree"

# mivo-tool and grep must find the same lines (grep keeps a line's CR; ours does not).
check() {
  local name="$1"; shift
  local a b
  a=$("$tool" grep -r $1 "$tree" 2>/dev/null | sort | md5sum)
  b=$(LC_ALL=C grep -rn $2 "$tree" | sed 's/:/\t/; s/:/\t/; s/\r$//' | sort | md5sum)
  [ "$a" = "$b" ] && echo "same hits as grep: $name" || echo "DIFFERENT hits from grep: $name"
}
check rare "--case Zephyrquartz" "-F Zephyrquartz"
check common "--case データ" "-F $DATA_SJIS"
check "any case" "error" "-i error"
