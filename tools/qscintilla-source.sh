#!/usr/bin/env bash
# Fetches Debian's qscintilla2 source package and prepares the patched tree the build compiles.
#
#   tools/qscintilla-source.sh fetch     download and verify the source package (needs the network)
#   tools/qscintilla-source.sh prepare   unpack it, apply Debian's patch series, then ours
#
# The download goes through a private apt configuration whose only entries are deb-src lines made
# from the system's own apt sources, so the system's apt state is never touched and no source
# lines need to be configured. apt checks the signed index; the files are checked again here
# against the checksums in the .dsc, and the upstream tarball against the checksum kept below.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGE=qscintilla2
VERSION=2.13.3+dfsg-3
UPSTREAM=2.13.3+dfsg
ORIG_SHA256=ac0ad6e9fe452b56d8b6fd887a685edde4494b76ce40535a13073bcd45befdf1
ROOT="$PWD/third_party/qscintilla"
CACHE="${MIVO_QSCINTILLA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mivo-editor/qscintilla}"
SOURCE="$ROOT/source"
DSC="$CACHE/files/${PACKAGE}_${VERSION}.dsc"

die() { echo "qscintilla-source: $*" >&2; exit 1; }

# Prints "name sha256" for each file the .dsc lists.
dsc_files() {
  awk '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0} on && NF == 3 {print $3, $1}' "$DSC"
}

verify() {
  [ -f "$DSC" ] || return 1
  local name sum
  while read -r name sum; do
    [ -f "$CACHE/files/$name" ] || return 1
    echo "$sum  $CACHE/files/$name" | sha256sum --check --status - || return 1
  done < <(dsc_files)
  echo "$ORIG_SHA256  $CACHE/files/${PACKAGE}_${UPSTREAM}.orig.tar.gz" | sha256sum --check --status -
}

fetch() {
  if verify; then return 0; fi
  local apt="$CACHE/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$CACHE/files"
  # One deb-src line for each distinct archive, suite and component the system fetches from.
  apt-get indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' |
    awk '$1 == "deb" && NF == 4 {print "deb-src", $2, $3, $4}' | sort -u >"$apt/sources.list"
  [ -s "$apt/sources.list" ] || die "the system's apt has no sources to take the source package from"
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::sourcelist "$apt/sources.list";
Dir::Etc::sourceparts "$apt/parts";
Dir::State "$apt";
Dir::State::lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
Acquire::Languages "none";
CONF
  # apt's unprivileged download user may not reach a folder under a private home; every file
  # is checked against the signed index and the .dsc anyway.
  [ "$(id -u)" -eq 0 ] && echo 'APT::Sandbox::User "root";' >>"$apt/apt.conf"
  echo "Fetching the $PACKAGE $VERSION source package..."
  APT_CONFIG="$apt/apt.conf" apt-get -qq update || true
  (cd "$CACHE/files" && APT_CONFIG="$apt/apt.conf" apt-get -qq source --download-only \
       "$PACKAGE=$VERSION") || die "apt could not fetch the source package $PACKAGE=$VERSION"
  verify || die "the downloaded files do not match the checksums in ${PACKAGE}_${VERSION}.dsc"
}

# The fingerprint of what goes into the prepared tree: the sources and every patch.
fingerprint() {
  local p
  {
    sha256sum <"$DSC"
    for p in "$ROOT"/patches/*.patch; do if [ -e "$p" ]; then sha256sum <"$p"; fi; done
  } | sha256sum | cut -c1-64
}

# Copies the tree from $1 to $2 without touching files whose contents did not change, so an
# edited patch rebuilds only what it changes.
sync_tree() {
  local from="$1" to="$2" f
  (cd "$from" && find . -type f) | while read -r f; do
    if ! cmp -s "$from/$f" "$to/$f"; then
      mkdir -p "$(dirname "$to/$f")"
      cp "$from/$f" "$to/$f"
    fi
  done
  (cd "$to" && find . -type f ! -name .stamp) | while read -r f; do
    [ -e "$from/$f" ] || rm -f "$to/$f"
  done
}

prepare() {
  verify || die "the source package is missing or damaged: run tools/setup.sh"
  local want
  want="$(fingerprint)"
  if [ -f "$SOURCE/.stamp" ] && [ "$(cat "$SOURCE/.stamp")" = "$want" ]; then return 0; fi
  local work
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  tar -xzf "$CACHE/files/${PACKAGE}_${UPSTREAM}.orig.tar.gz" -C "$work"
  local top
  top="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  tar -xJf "$CACHE/files/${PACKAGE}_${VERSION}.debian.tar.xz" -C "$top"
  local p
  if [ -f "$top/debian/patches/series" ]; then
    while read -r p _; do
      case "$p" in '' | '#'*) continue ;; esac
      patch -d "$top" -p1 -s --no-backup-if-mismatch <"$top/debian/patches/$p" ||
        die "Debian's patch $p does not apply"
    done <"$top/debian/patches/series"
  fi
  for p in "$ROOT"/patches/*.patch; do
    [ -e "$p" ] || continue
    patch -d "$top" -p1 -s --no-backup-if-mismatch <"$p" || die "our patch $(basename "$p") does not apply"
  done
  mkdir -p "$SOURCE"
  sync_tree "$top" "$SOURCE"
  echo "$want" >"$SOURCE/.stamp"
}

case "${1:-}" in
  fetch) fetch ;;
  prepare) prepare ;;
  verify) verify ;;
  *) die "usage: $0 fetch|prepare|verify" ;;
esac
