#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs from it: the programs
# answer --help and --version, the desktop entry, metainfo, icons and man pages are in place, and
# the entry and metainfo pass their validators when these are installed.
set -euo pipefail
build="$1"
id="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
for f in bin/MivoEditor bin/mivo-tool \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/16x16/apps/$id.png \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/man/man1/MivoEditor.1.gz share/man/man1/mivo-tool.1.gz \
         share/doc/mivoeditor/copyright share/doc/mivoeditor/changelog.gz; do
  if [ ! -s "$prefix/$f" ]; then echo "missing after install: $f"; failed=1; fi
done

entry="$prefix/share/applications/$id.desktop"
for key in 'Name[ja]=Mivoエディタ' 'Exec=MivoEditor %F' 'Categories=Utility;TextEditor;' \
           "Icon=$id"; do
  grep -qxF "$key" "$entry" || { echo "desktop entry lacks: $key"; failed=1; }
done
# The copyright points to the system's copy of the licence instead of carrying it.
grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$prefix/share/doc/mivoeditor/copyright" || { echo "copyright is not machine-readable"; failed=1; }
grep -qF '/usr/share/common-licenses/GPL-3' "$prefix/share/doc/mivoeditor/copyright" \
  || { echo "copyright does not point to the GPL"; failed=1; }
zcat "$prefix/share/doc/mivoeditor/changelog.gz" | sed -n 1p | grep -q '^mivoeditor ([0-9.]*) ' \
  || { echo "changelog.gz has no entry for the version"; failed=1; }
grep -q '^MimeType=text/plain;.*text/x-c++src;' "$entry" || { echo "MimeType incomplete"; failed=1; }

# The programs answer without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/MivoEditor" --version | grep -q '^MivoEditor [0-9]' \
  || { echo "MivoEditor --version"; failed=1; }
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/MivoEditor" --help | grep -q -- '--settings-dir' \
  || { echo "MivoEditor --help"; failed=1; }
"$prefix/bin/mivo-tool" --version | grep -q '^mivo-tool [0-9]' || { echo "mivo-tool --version"; failed=1; }
"$prefix/bin/mivo-tool" --help | grep -q 'detect FILE' || { echo "mivo-tool --help"; failed=1; }

checked=0
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || failed=1
  checked=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" || failed=1
  checked=1
fi
if command -v man >/dev/null; then
  for page in MivoEditor mivo-tool; do
    out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    if [ -n "$out" ]; then echo "man $page: $out"; failed=1; fi
  done
fi
[ $failed -eq 0 ] || exit 1
[ $checked -eq 1 ] || echo "validators not installed: only the files were checked"
