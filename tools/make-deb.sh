#!/usr/bin/env bash
# Builds the Debian package of the editor into build-deb/ (or the folder given as $1) with CPack;
# its library dependencies come from dpkg-shlibdeps. Install it with: apt install ./mivoeditor_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-deb}"

tools/setup.sh
# dpkg-shlibdeps and the file utility that CPack runs on the programs.
missing=()
for p in dpkg-dev file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIVO_BUILD_TESTS=OFF \
        -DMIVO_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${launcher[@]}"
fi
cmake --build "$dir" --target MivoEditor mivo-tool mivo_manpages -j"${MIVO_JOBS:-$(nproc)}"
(cd "$dir" && cpack -G DEB)
ls "$dir"/mivoeditor_*.deb
