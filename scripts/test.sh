#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages), builds everything and runs every test.
# Run one area alone with: scripts/test.sh -L physics   (labels: platform physics render ui game rooms window rules)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)"
ctest --preset ci -j"$(nproc)" "$@"
