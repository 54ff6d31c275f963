#!/usr/bin/env bash
# The test command: set-up, configure, build and run every test under the
# sanitizers. Stops with a non-zero status at the first failing step.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/setup.sh
cmake --preset test
cmake --build --preset test
ctest --preset test -j "$(nproc)"
