#!/usr/bin/env bash
# Installs the Debian packages the project needs, then fetches and prepares the source of the
# editing component (tools/qscintilla-source.sh); does nothing that is already done.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins libgl-dev
  libpcre2-dev libfontconfig-dev patch xz-utils
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-ipafont-gothic fonts-ipafont-mincho
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n
  xvfb xauth hyperfine ripgrep vim python3
  desktop-file-utils appstream
  poppler-utils paps ghostscript
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# QScintilla is built from Debian's source package with our patches (third_party/qscintilla).
"$(dirname "$0")/qscintilla-source.sh" fetch
"$(dirname "$0")/qscintilla-source.sh" prepare
