#!/usr/bin/env bash
# Export of a 10 MB C source to HTML: mivo-tool export against GNU source-highlight, whole
# processes, with hyperfine; then the peak memory of each export beside that of loading the file
# alone. Needs the build (tools/build.sh) and Debian's source-highlight.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/big.c" <<'PY'
import sys
line = 'int value_{0} = compute({0}); /* comment {0} */ if (x < y) {{ return "str"; }}\n'
with open(sys.argv[1], 'w') as f:
    size = 0
    i = 0
    while size < 10 * 1024 * 1024:
        text = line.format(i)
        f.write(text)
        size += len(text)
        i += 1
PY
mkdir -p "$work/settings"
printf '[SynCppSyn1]\r\nEnabled=1\r\nReserved Word=255,536870911,1\r\nComment=32768,536870911,2\r\n' \
  > "$work/settings/HighLighter.ini"
export MIVO_SETTINGS_DIR="$work/settings" QT_QPA_PLATFORM=offscreen
for format in html rtf tex; do
  build/bin/mivo-tool export --$format "$work/big.c" "$work/out.$format"
done
hyperfine --warmup 1 --runs 5 \
  "build/bin/mivo-tool export --html $work/big.c $work/out.html" \
  "build/bin/mivo-tool export --rtf $work/big.c $work/out.rtf" \
  "build/bin/mivo-tool export --tex $work/big.c $work/out.tex" \
  "source-highlight -s c -f html -i $work/big.c -o $work/sh.html"

# Peak memory (maximum resident set, MB). Loading alone: the export's target is in a folder that
# does not exist, so the file is loaded and the export refused before any output.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1 / 1024}'; }
echo "source: $(($(stat -c %s "$work/big.c") / 1024 / 1024)) MB"
echo "loading alone: $(peak build/bin/mivo-tool export --html "$work/big.c" "$work/none/out.html") MB"
for format in html rtf tex; do
  echo "export --$format: $(peak build/bin/mivo-tool export --$format "$work/big.c" "$work/out.$format") MB"
done
