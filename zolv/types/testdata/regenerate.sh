#!/usr/bin/env bash
# Regenerates the committed clang 14 dumps of the tests, each beside its C
# file (name.c, name.c.dump), from the first line of the file on (the
# built-in declarations before it are cut, and headers' declarations with
# them for bools.c). clang runs on relative names from this folder, so no
# machine's paths end up in the dumps.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for source in *.c; do
  clang -O0 -Xclang -ast-dump -fsyntax-only -fno-color-diagnostics "$source" |
    sed -n "1p;/<$source:/,\$p" > "$source.dump"
done
