#!/usr/bin/env bash
# Builds the release game, installs it stripped into a fresh folder and makes the Debian package:
#
#   scripts/package.sh [BUILD_DIR]      (default build/package)
#
# Prints the installed folder's size and the .deb it wrote.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/package}"
stage="$build/stage"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DJELLY_BUILD_TESTS=OFF -DJELLY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-4}" --target jellyarms jelly_sounds
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
echo "package: installed into $stage/jellyarms ($(du -sh "$stage/jellyarms" | cut -f1))"
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/jellyarms_*.deb | head -1)"
echo "package: $deb ($(du -h "$deb" | cut -f1))"
