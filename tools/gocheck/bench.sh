#!/usr/bin/env bash
# Parser and printer benchmark: builds gocheck in the release preset, lets it
# parse the Go standard library sources (every .go file outside testdata
# folders, read into memory first, parsed with comments on one thread), lets
# it parse each again, drop its positions and print it with both presets (one
# thread), then times
# `gofmt -l` on the same files, which parses and prints them, once as it
# runs by default (in parallel) and once with GOMAXPROCS=1.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

cmake --preset release >/dev/null
cmake --build --preset release --target gocheck >/dev/null

goroot=$(go env GOROOT)
src=$(readlink -f "$goroot/src")  # Debian's src is a symbolic link
gofmt="$goroot/bin/gofmt"

echo "gocheck bench $src"
build/release/tools/gocheck/gocheck bench "$src"
echo
echo "gocheck bench -print $src"
build/release/tools/gocheck/gocheck bench -print "$src"

mapfile -d '' files < <(find "$src" -name testdata -prune -o -type f -name '*.go' -print0 | sort -z)
time_gofmt() {
  local start end
  start=$(date +%s.%N)
  printf '%s\0' "${files[@]}" | env "$@" xargs -0 "$gofmt" -l >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
echo
echo "gofmt -l on the same ${#files[@]} files"
echo "seconds $(time_gofmt)"
echo "seconds with GOMAXPROCS=1 $(time_gofmt GOMAXPROCS=1)"
