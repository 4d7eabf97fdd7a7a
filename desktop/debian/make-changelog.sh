#!/usr/bin/env bash
# Writes the package's changelog, compressed as Debian keeps it, from the project's history: one
# entry for the version, listing the changes (newest first) with the date of the last one.
# Outside a git checkout the entry only names the version.
# Usage: make-changelog.sh SOURCE_DIR VERSION MAINTAINER OUTPUT.gz
set -euo pipefail
src="$1" version="$2" maintainer="$3" out="$4"
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT

{
  echo "mivoeditor ($version) unstable; urgency=medium"
  echo
  if git -C "$src" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    # Merges repeat the changes they bring in: each change is listed once, within 80 columns.
    git -C "$src" log --no-merges --format='%s' | awk '!seen[$0]++' |
      while IFS= read -r subject; do
        printf '%s\n' "$subject" | fold -s -w 74 | sed -e 's/ *$//' -e '1s/^/  * /' -e '2,$s/^/    /'
      done
    date="$(git -C "$src" log -1 --format=%cD)"
  else
    echo "  * Release $version."
    date="$(date -R -u -d @"${SOURCE_DATE_EPOCH:-0}")"
  fi
  echo
  echo " -- $maintainer  $date"
} >"$tmp"
gzip -9nc "$tmp" >"$out"
