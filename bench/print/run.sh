#!/usr/bin/env bash
# Printing about 1,000 A4 pages of Japanese text to PDF: mivo-tool print --pdf against
# Debian's paps piped into ghostscript's ps2pdf, whole processes. Needs the build
# (tools/build.sh), paps and ghostscript. The paps run takes minutes, so it runs once.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/big.txt" <<'PY'
import sys
with open(sys.argv[1], 'w', encoding='utf-8') as f:
    for i in range(60000):
        f.write('%d 行目: 日本語のテキストを印刷する速さを測るための行です。ABC abc 0123456789\n' % (i + 1))
PY
mkdir -p "$work/settings"
export MIVO_SETTINGS_DIR="$work/settings" QT_QPA_PLATFORM=offscreen
hyperfine --warmup 1 --runs 5 "build/bin/mivo-tool print --pdf $work/mivo.pdf $work/big.txt"
hyperfine --runs 1 "paps $work/big.txt | ps2pdf - $work/paps.pdf"
for f in mivo paps; do
  echo "$f: $(pdfinfo "$work/$f.pdf" | grep -E '^Pages' | tr -s ' ') pages, $(stat -c %s "$work/$f.pdf") bytes"
done
