#!/usr/bin/env bash
# Benchmark of the preprocessing step (zolv/preprocessor) on the SQLite
# amalgamation: the four clang runs alone against NewFilePP, medians of 5.
# The source is the real-C corpus that scripts/setup.sh provides through
# scripts/setup-corpus.sh, outside the repository.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/setup.sh
source_file="${ZOLV_CORPUS_DIR:-/var/tmp/zolv-corpus}/sqlite3.c"
cmake --preset release >/dev/null
cmake --build --preset release --target preprocessor_benchmark
build/release/zolv/preprocessor/preprocessor_benchmark "$source_file" 5
