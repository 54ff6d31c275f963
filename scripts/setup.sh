#!/usr/bin/env bash
# Turns a Debian 12 machine into a build machine for this repository.
# Idempotent: when every package is present it exits at once, without network
# access and without needing root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libre2-dev libgtest-dev libbenchmark-dev
  zlib1g-dev libgif-dev libwebp-dev librlottie-dev libpng-dev
  libgoogle-perftools-dev google-perftools
  clang time
  golang-go golang-1.19-src golang-1.19-doc
)

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exec "$(dirname "${BASH_SOURCE[0]}")/setup-corpus.sh"
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: run this script as root, or install sudo, to install them" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"

exec "$(dirname "${BASH_SOURCE[0]}")/setup-corpus.sh"
