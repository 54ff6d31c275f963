#!/usr/bin/env bash
# Regenerates the checked-in clang 14 dumps of the declaration tests, each
# beside its source (name.c.dump, name.cpp.dump). clang runs from
# zolv/transpiler on names relative to it, the folder the tests run in, so the
# dumps name the files as the tests' own clang runs do and hold no machine's
# paths. sys/ is a system header folder: what it declares is not the user's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
for source in testdata/decls/*.c; do
  clang -O0 -isystem testdata/decls/sys -Xclang -ast-dump -fsyntax-only -fno-color-diagnostics "$source" > "$source.dump"
done
for source in testdata/decls/*.cpp; do
  clang++ -std=c++98 -isystem testdata/decls/sys -Xclang -ast-dump -fsyntax-only -fno-color-diagnostics "$source" > "$source.dump"
done
