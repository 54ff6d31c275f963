#!/usr/bin/env bash
# Regenerates the checked-in dumps of the reader tests with clang 14. Each C
# file and its dump stand side by side (name.c, name.c.dump). clang runs on
# relative names from this folder, so no machine's paths end up in the dumps.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
dump=(-O0 -Xclang -ast-dump -fsyntax-only -fno-color-diagnostics)
for source in *.c; do
  [[ "$source" == headers.c ]] && continue  # dumped at test time, not checked in
  clang "${dump[@]}" "$source" > "$source.dump"
done
clang++ -std=c++98 "${dump[@]}" cxx.cpp > cxx.cpp.dump
