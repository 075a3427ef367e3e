#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages), builds the game and plays it in a window.
# Extra arguments go to the game, e.g. scripts/play.sh --window 720x1280
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci --target jellyarms -j"$(nproc)"
exec ./build/ci/jellyarms "$@"
