#!/usr/bin/env bash
# The main job on a fresh Debian 12 machine: set-up, the optimised build, then
# the bundled example sticker converted into every output format and the
# bundled C example translated to Go. Prints the path of each file it wrote.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/setup.sh
cmake --preset release
cmake --build --preset release

out=demo-output
mkdir -p "$out"
cp vantrel/examples/example.tgs "$out/example.tgs"
for format in apng gif png webp; do
  build/release/vantrel/vantrel "$out/example.tgs" "$format"
  echo "wrote $out/example.$format"
done

build/release/zolv/zolv transpile -o "$out/example.go" zolv/examples/example.c
echo "wrote $out/example.go"
