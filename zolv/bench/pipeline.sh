#!/usr/bin/env bash
# Benchmark of the whole zolv pipeline on the SQLite amalgamation, in the
# optimised build. Prints medians of 5 runs, in seconds:
#   (a) clang alone: the five runs zolv makes (preprocessing, the three
#       include lists, the syntax-tree dump), with the same argument vectors;
#   (b) zolv ast sqlite3.c, the dump printed into the null device;
#   (c) zolv transpile -o <tmp>/x.go sqlite3.c;
#   (d) (c) with -cpuprofile;
# and the ratios (b-a)/a and (c-a)/a. The goal is (b-a)/a <= 0.2: printing
# the dump must cost little beside clang itself.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

source_file="${ZOLV_CORPUS_DIR:-/var/tmp/zolv-corpus}/sqlite3.c"
if [[ ! -f "$source_file" ]]; then
  echo "pipeline: $source_file is missing; run scripts/setup.sh, whose step scripts/setup-corpus.sh provides it" >&2
  exit 1
fi
source_file="$(realpath "$source_file")"
runs=5

cmake --preset release >/dev/null
cmake --build --preset release --target zolv >/dev/null
zolv="$PWD/build/release/zolv/zolv"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/zolv-pipeline.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

# Seconds taken by the command, from bash's clock.
elapsed() {
  local start=$EPOCHREALTIME
  "$@"
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

# The median of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The five clang runs of one zolv run. The dump reads the preprocessed text
# of run 1, which for one input is the text zolv writes as pp.c.
mkdir -p "$tmp/zolv-union" "$tmp/zolv"
printf '#include "%s"\n' "$source_file" > "$tmp/zolv-union/unionFileName.c"
clang_alone() {
  clang -O0 -E -C -D_GNU_SOURCE "$tmp/zolv-union/unionFileName.c" > "$tmp/zolv/pp.c"
  clang -O0 -MM -c "$source_file" > /dev/null
  clang -O0 -M -c "$source_file" > /dev/null
  clang -O0 -MM -H -c "$source_file" > /dev/null 2>&1
  clang -O0 -Xclang -ast-dump -fsyntax-only -fno-color-diagnostics "$tmp/zolv/pp.c" > /dev/null 2>&1 || true
}
zolv_ast() { "$zolv" ast "$source_file" > /dev/null; }
zolv_transpile() { "$zolv" transpile -o "$tmp/x.go" "$source_file" > /dev/null 2>&1; }
zolv_profiled() { "$zolv" transpile -cpuprofile "$tmp/p.out" -o "$tmp/x.go" "$source_file" > /dev/null 2>&1; }

measure() {
  local i
  for ((i = 0; i < runs; i++)); do elapsed "$@"; done | median
}

echo "input: $source_file ($(wc -l < "$source_file") lines), dump: $(clang -O0 -Xclang -ast-dump -fsyntax-only \
  -fno-color-diagnostics "$source_file" 2>/dev/null | wc -l) lines; medians of $runs runs"
a=$(measure clang_alone)
b=$(measure zolv_ast)
c=$(measure zolv_transpile)
d=$(measure zolv_profiled)
awk -v a="$a" -v b="$b" -v c="$c" -v d="$d" 'BEGIN {
  printf "(a) clang runs 1-5 alone        %8.3f s\n", a
  printf "(b) zolv ast > /dev/null        %8.3f s\n", b
  printf "(c) zolv transpile              %8.3f s\n", c
  printf "(d) zolv transpile -cpuprofile  %8.3f s\n", d
  printf "(b-a)/a = %.3f (goal: at most 0.2)\n", (b - a) / a
  printf "(c-a)/a = %.3f\n", (c - a) / a
}'
