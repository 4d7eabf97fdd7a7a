#!/usr/bin/env bash
# Encodings benchmarks on generated 100 MB Japanese inputs (in /tmp, never in the repository):
# in-process decoders beside iconv(3), whole-process mivo-tool decode beside iconv(1), loading
# into the editing control beside vim, and peak memory of each. Build first (tools/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$PWD/build/bin
dir=${MIVO_BENCH_DIR:-/tmp/mivo-bench}
runs=${RUNS:-5}
export QT_QPA_PLATFORM=offscreen
[ -f "$dir/utf16le.txt" ] || "$bin/bench_gen_japanese_inputs" "$dir" 100
cd "$dir"

echo "## In process"
"$bin/bench_encodings" --benchmark_repetitions="${REPS:-3}" --benchmark_report_aggregates_only=true 2>/dev/null

echo "## Whole process: mivo-tool decode against iconv"
for pair in "sjis CP932" "eucjp EUC-JP" "iso2022jp ISO-2022-JP" "utf8 UTF-8" "utf16le UTF-16LE" "utf5 -"; do
    set -- $pair
    cmds=("$bin/mivo-tool decode $1.txt")
    [ "$2" != - ] && cmds+=("iconv -f $2 -t CP932 $1.txt")
    hyperfine -N -w 1 -r "$runs" --export-markdown "/tmp/mivo-bench-$1.md" "${cmds[@]}" >/dev/null 2>&1
    cat "/tmp/mivo-bench-$1.md"
done

echo "## Loading into the control against vim"
vim_cmd="vim -u NONE -N -es --cmd 'set enc=utf-8 fencs=cp932' -c 'q!'"
for f in sjis utf8; do
    hyperfine -N -w 1 -r "$runs" --export-markdown "/tmp/mivo-bench-load-$f.md" \
        "$bin/bench_load_file $f.txt" "$vim_cmd $f.txt" >/dev/null 2>&1
    cat "/tmp/mivo-bench-load-$f.md"
done

echo "## Peak memory (maximum resident set size)"
peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
for f in sjis utf8; do
    size=$(stat -c %s "$f.txt")
    for cmd in "$bin/bench_load_file $f.txt" "vim -u NONE -N -es --cmd set\ enc=utf-8\ fencs=cp932 -c q! $f.txt" "$bin/mivo-tool decode $f.txt"; do
        kb=$(eval peak $cmd)
        echo "$cmd: ${kb} KB = $(awk -v k="$kb" -v s="$size" 'BEGIN{printf "%.2f", k*1024/s}') x file size"
    done
done
