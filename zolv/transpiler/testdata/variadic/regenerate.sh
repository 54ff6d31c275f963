#!/usr/bin/env bash
# Regenerates the checked-in clang 14 dumps of the variadic tests, each beside
# its source (name.c.dump). clang runs from zolv/transpiler on names
# relative to it, the folder the tests run in, so the dumps name the files
# as the tests' own clang runs do.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
for source in testdata/variadic/*.c; do
  clang -O0 -Xclang -ast-dump -fsyntax-only -fno-color-diagnostics "$source" > "$source.dump" 2>/dev/null
done
