#!/usr/bin/env bash
# Starts the built editor on the X display in $DISPLAY with its own accessibility bus and prints
# what a screen reader reads: the main window with FILE open, then the find dialog (Ctrl+F).
#   tools/atspi/show-tree.sh [FILE]
# Needs python3-pyatspi and xdotool; settings go to a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
here="$PWD"
if [ -z "${DISPLAY:-}" ]; then
  echo "show-tree.sh: set DISPLAY to an X server (for example Xvfb :NN)." >&2
  exit 2
fi
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || ! command -v xdotool >/dev/null; then
  echo "show-tree.sh: install python3-pyatspi and xdotool." >&2
  exit 2
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
file="${1:-$tmp/サンプル.txt}"
[ -e "$file" ] || printf 'abc\n日本語の行\n' >"$file"

cat >"$tmp/inside.sh" <<INSIDE
set -euo pipefail
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=\$!
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 MIVO_SETTINGS_DIR="$tmp/settings" \
  "$here/build/bin/MivoEditor" "$file" >"$tmp/editor.log" 2>&1 &
editor=\$!
sleep 4
echo "== main window"
/usr/bin/python3 "$here/tools/atspi/tree.py" MivoEditor
window=\$(xdotool search --pid \$editor --onlyvisible --name . | head -1)
xdotool windowactivate --sync "\$window" key ctrl+f
sleep 2
echo "== find dialog"
/usr/bin/python3 "$here/tools/atspi/tree.py" MivoEditor | sed -n '/\[dialog\]/,\$p'
xdotool key Escape
kill \$editor \$bus 2>/dev/null || true
wait \$editor 2>/dev/null || true
INSIDE
dbus-run-session -- bash "$tmp/inside.sh" 2> >(grep -v '^dbus-daemon' >&2)
