#!/usr/bin/env bash
# Builds the Debian package of the editor into build-deb/ (or the folder given as $1) with CPack;
# built with dpkg-buildflags, its library dependencies from dpkg-shlibdeps, and checked with lintian.
# MIVO_DEB_BENCH=ON builds the benchmarks with the same flags. Install: apt install ./mivoeditor_*.deb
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
# Debian's build flags: stack protector, fortified calls, format checks, and read-only
# relocations bound at start (RELRO with BIND_NOW).
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# Configured every time, so that a folder made before takes the flags of now.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIVO_BUILD_TESTS=OFF \
      -DMIVO_BUILD_BENCH="${MIVO_DEB_BENCH:-OFF}" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
      -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
      "${launcher[@]}" >/dev/null
cmake --build "$dir" --target MivoEditor mivo-tool mivo-tool-editor mivo_manpages mivo_changelog \
      -j"${MIVO_JOBS:-$(nproc)}"
rm -f "$dir"/mivoeditor_*.deb
(cd "$dir" && cpack -G DEB)
deb="$(ls "$dir"/mivoeditor_*.deb)"
echo "$deb"

# The hardening as it ended up in the packaged programs.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for program in "$unpacked"/usr/bin/* "$unpacked"/usr/libexec/mivoeditor/*; do
  name="$(basename "$program")"
  readelf -lW "$program" | grep -q GNU_RELRO || { echo "$name: no RELRO" >&2; exit 1; }
  readelf -dW "$program" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || { echo "$name: no BIND_NOW" >&2; exit 1; }
  symbols="$(readelf --dyn-syms -W "$program")"
  grep -q __stack_chk_fail <<<"$symbols" || { echo "$name: no stack protector" >&2; exit 1; }
  echo "$name: RELRO, BIND_NOW, stack protector; fortified calls:" \
    "$(grep -Eo '__[a-z_]+_chk' <<<"$symbols" | grep -v __stack_chk | sort -u | tr '\n' ' ')"
done

# Debian's own checks of the package, when lintian is installed: no errors and no warnings.
if command -v lintian >/dev/null 2>&1; then
  lintian --pedantic --fail-on error,warning "$deb"
else
  echo "lintian is not installed: the package was not checked"
fi
