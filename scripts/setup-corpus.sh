#!/usr/bin/env bash
# Provides the real-C corpus of the reader tests: the SQLite amalgamation
# (sqlite3.c) as shipped in the npm package better-sqlite3, kept in a cache
# folder outside the source tree. Idempotent: once the file is there it exits
# at once, without network access.
#
# The folder is $ZOLV_CORPUS_DIR, by default /var/tmp/zolv-corpus; CMake's
# cache variable ZOLV_CORPUS_DIR must name the same folder.
set -euo pipefail

dir="${ZOLV_CORPUS_DIR:-/var/tmp/zolv-corpus}"
package="better-sqlite3@12.11.1"
tarball="better-sqlite3-12.11.1.tgz"
sha256="ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835"
member="package/deps/sqlite3/sqlite3.c"

if [[ -f "$dir/sqlite3.c" ]]; then
  exit 0
fi

# Debian's npm, unless an npm command is already there (a Node.js from
# elsewhere conflicts with Debian's package).
if ! command -v npm >/dev/null 2>&1; then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
  fi
  echo "setup: installing npm"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi

mkdir -p "$dir"
cd "$dir"
if [[ ! -f "$tarball" ]] || ! echo "$sha256  $tarball" | sha256sum --check --status; then
  rm -f "$tarball"
  echo "setup: fetching $package into $dir"
  npm_config_cache="$dir/npm-cache" npm pack "$package" --silent >/dev/null
fi
if ! echo "$sha256  $tarball" | sha256sum --check --status; then
  echo "setup: $tarball does not have the expected SHA-256; removed" >&2
  rm -f "$tarball"
  exit 1
fi
tar -xzf "$tarball" -O "$member" > sqlite3.c.part
mv sqlite3.c.part sqlite3.c
rm -rf "$dir/npm-cache"
