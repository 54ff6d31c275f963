#!/usr/bin/env bash
# Benchmark of the whole zolv pipeline on the SQLite amalgamation, in the
# optimised build. Prints medians of 5 runs, in seconds:
#   (a) clang alone: the five runs zolv makes (preprocessing, the three
#       include lists, the syntax-tree dump), with the same argument vectors;
#   (b) zolv ast sqlite3.c, the dump printed into the null device;
#   (c) zolv transpile -o <tmp>/x.go sqlite3.c;
#   (d) (c) with -cpuprofile;
# and the ratios (b-a)/a and (c-a)/a. The goal is (b-a)/a <= 0.2: printing
# the dump must cost little beside clang itself. Then, of one more
# translation, figures with no pass mark:
#   - the peak resident size of zolv transpile (GNU time) and the output's
#     size in bytes and lines;
#   - the user's top-level declarations and how many the translator lost (an
#     error or an internal failure gave no Go declaration), as transcheck
#     counts them;
#   - the share of the output's top-level declarations (from a line that
#     begins with func, type, var, const or import, with the comment lines
#     before it) that gofmt accepts, each alone after the package clause,
#     and whether the whole file passes gofmt -l;
#   - whether go vet passes on the output, against the stand-in support
#     packages of tests/gosupport, with its first diagnostics.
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
cmake --build --preset release --target zolv transcheck >/dev/null
zolv="$PWD/build/release/zolv/zolv"
transcheck="$PWD/build/release/tools/transcheck/transcheck"
gosupport="$PWD/tests/gosupport"
# The import paths the output names the support packages by.
setting() { sed -n "s/^$1:STRING=//p" build/release/CMakeCache.txt; }
module_path=$(setting ZOLV_MODULE_PATH)
termios_path=$(setting ZOLV_TERMIOS_PATH)
unix_path=$(setting ZOLV_UNIX_PATH)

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

# --- One more translation ---------------------------------------------------------

/usr/bin/time -f "%M" -o "$tmp/rss" "$zolv" transpile -o "$tmp/x.go" "$source_file" > /dev/null 2>&1
echo "peak resident size of zolv transpile: $(( $(tail -n 1 "$tmp/rss") / 1024 )) MiB"
echo "output: $(wc -c < "$tmp/x.go") bytes, $(wc -l < "$tmp/x.go") lines"
"$transcheck" "$source_file" 2>/dev/null | sed -n 's/^top-level declarations: /top-level declarations of the input: /p; s/^lost declarations: /lost by the translator (warnings instead): /p'

# Each top-level declaration alone after the package clause.
mkdir -p "$tmp/decls"
awk -v dir="$tmp/decls" '
  /^package / && !seen { seen = 1; next }
  !seen { next }
  /^(func|type|var|const|import)([ (]|$)/ {
    if (file != "") close(file)
    file = sprintf("%s/d%06d.go", dir, ++n)
    printf "package main\n\n%s%s\n", pending, $0 > file
    pending = ""
    next
  }
  /^\/\// || (/^$/ && pending != "") { pending = pending $0 "\n"; next }
  file != "" { print > file }
' "$tmp/x.go"
total=$(find "$tmp/decls" -name '*.go' | wc -l)
find "$tmp/decls" -name '*.go' -print0 | xargs -0 gofmt -l > /dev/null 2> "$tmp/gofmt.err" || true
refused=$( (grep -o '^[^:]*\.go' "$tmp/gofmt.err" || true) | sort -u | wc -l)
echo "gofmt accepts $((total - refused)) of $total top-level declarations alone"
if ! gofmt -l "$tmp/x.go" > "$tmp/gofmt.out" 2> "$tmp/gofmt.err"; then
  echo "gofmt -l of the whole file: fails: $(head -n 1 "$tmp/gofmt.err")"
elif [[ -s "$tmp/gofmt.out" ]]; then
  echo "gofmt -l of the whole file: fails: it parses, but gofmt would format it otherwise"
else
  echo "gofmt -l of the whole file: passes"
fi

# go vet in GOPATH mode, the stand-ins under the paths the output imports.
gopath="$tmp/gopath"
for pair in "noarch:$module_path/noarch" "termios:$termios_path" "unix:$unix_path"; do
  mkdir -p "$gopath/src/${pair#*:}"
  cp "$gosupport/${pair%%:*}"/*.go "$gopath/src/${pair#*:}/"
done
mkdir -p "$tmp/vet"
cp "$tmp/x.go" "$tmp/vet/main.go"
if (cd "$tmp/vet" && env GOPATH="$gopath" GO111MODULE=off GOFLAGS= GOPROXY=off GOCACHE="$tmp/gocache" \
    go vet . > "$tmp/vet.out" 2>&1); then
  echo "go vet: passes"
else
  echo "go vet: fails; its first diagnostics:"
  grep -v '^#' "$tmp/vet.out" | head -n 5 | sed 's/^/  /'
fi
