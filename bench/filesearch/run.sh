#!/usr/bin/env bash
# Compares mivo-tool grep with GNU grep and ripgrep (one thread and all threads) on a generated
# tree, side by side with hyperfine. Output goes through a pipe (grep stops early when it writes
# to /dev/null).
# usage: bench/filesearch/run.sh [BUILD_DIR] [TREE] [ENCODINGS] [MEAN_SIZE]
#   ENCODINGS: as make_tree.py takes them (default cp932; e.g. cp932,utf-8,euc-jp for a mixed
#   tree), used only when the tree does not exist yet.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
tree="${2:-/tmp/mivo-grep-tree}"
encodings="${3:-cp932}"
mean="${4:-52000}"
tool="$build/bin/mivo-tool"
[ -d "$tree" ] || python3 "$here/make_tree.py" "$tree" --encodings "$encodings" --mean-size "$mean"
# Read everything once so that every run reads from the page cache.
find "$tree" -type f -print0 | xargs -0 cat > /dev/null

export DATA_SJIS
DATA_SJIS=$(printf '\x83\x66\x81\x5b\x83\x5e') # the katakana word for "data" in Shift-JIS
runs=(--warmup 2 --runs "${RUNS:-10}" --ignore-failure --output=pipe --export-markdown)
rg=(rg -n --no-ignore -uuu)
export QT_QPA_PLATFORM=offscreen

hyperfine "${runs[@]}" /tmp/mivo-grep-rare.md \
  -n "mivo-tool grep -j1 (rare)" "$tool grep -j 1 -r --case Zephyrquartz $tree" \
  -n "mivo-tool grep (rare)" "$tool grep -r --case Zephyrquartz $tree" \
  -n "grep -rn (rare)" "LC_ALL=C grep -rn Zephyrquartz $tree" \
  -n "rg -j1 (rare)" "${rg[*]} -j1 Zephyrquartz $tree" \
  -n "rg (rare)" "${rg[*]} Zephyrquartz $tree"

# grep and rg -E shift_jis find the word only in the Shift-JIS files, plain rg only in UTF-8.
hyperfine "${runs[@]}" /tmp/mivo-grep-common.md \
  -n "mivo-tool grep -j1 (common)" "$tool grep -j 1 -r --case データ $tree" \
  -n "mivo-tool grep (common)" "$tool grep -r --case データ $tree" \
  -n "grep -rn (common)" "LC_ALL=C grep -rnF \"\$DATA_SJIS\" $tree" \
  -n "rg -j1 -E shift_jis (common)" "${rg[*]} -j1 -E shift_jis データ $tree" \
  -n "rg -j1 (common)" "${rg[*]} -j1 データ $tree" \
  -n "rg (common)" "${rg[*]} データ $tree"

hyperfine "${runs[@]}" /tmp/mivo-grep-nocase.md \
  -n "mivo-tool grep -j1 (any case)" "$tool grep -j 1 -r error $tree" \
  -n "mivo-tool grep (any case)" "$tool grep -r error $tree" \
  -n "grep -rni (any case)" "LC_ALL=C grep -rni error $tree" \
  -n "rg -j1 -i (any case)" "${rg[*]} -j1 -i error $tree" \
  -n "rg -i (any case)" "${rg[*]} -i error $tree"

# mivo-tool must find the lines grep finds (file and line number; our hits are decoded text,
# grep's the file's bytes). For the Japanese word grep is run on each encoding's bytes of it.
export DATA_EUC DATA_UTF8=データ
DATA_EUC=$(printf '\xa5\xc7\xa1\xbc\xa5\xbf')
check() {
  local name="$1" ours="$2"; shift 2
  local a b
  a=$("$tool" grep -r $ours "$tree" 2>/dev/null | cut -f1,2 | sort | md5sum)
  b=$(for p in "$@"; do LC_ALL=C grep -rn $p "$tree"; done | cut -d: -f1,2 | tr : '\t' | sort -u | md5sum)
  [ "$a" = "$b" ] && echo "same hits as grep: $name" || echo "DIFFERENT hits from grep: $name"
}
check rare "--case Zephyrquartz" "-F Zephyrquartz"
check "any case" "error" "-i error"
# The Japanese word: files are searched in the encoding detection gives them, which is not
# always the one they were written in (a Shift-JIS text can pass the UTF-8 test), so the counts
# are shown side by side.
ours=$("$tool" grep -r --case データ "$tree" 2>/dev/null | wc -l)
theirs=$(for p in "$DATA_SJIS" "$DATA_EUC" "$DATA_UTF8"; do LC_ALL=C grep -rnF "$p" "$tree" || true; done | wc -l)
echo "common: $ours lines; grep on the word's bytes in each of the three encodings: $theirs"
