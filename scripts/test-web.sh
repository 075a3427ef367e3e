#!/usr/bin/env bash
# Plays the browser build in Debian's chromium, headless, as a phone: builds (or reuses) build/web/,
# serves it on localhost, replays rooms 1 and 2's solutions as touch events and checks that they
# end exactly as the desktop game's headless replays do, that the progress survives a reload
# (IndexedDB), and the sky, flags, nickname input, music and storage message (see
# tests/web/play-in-browser.mjs). Screenshots and the figures land in build/web-test/.
#   scripts/test-web.sh            rebuild the page when its sources changed, then test
#   scripts/test-web.sh --reuse    test build/web/ as it is
# The desktop game to compare with is $JELLY_DESKTOP, by default the ci preset's build/ci/jellyarms.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
say() { echo "test-web: $*"; }
started=$SECONDS

desktop="${JELLY_DESKTOP:-$root/build/ci/jellyarms}"
[ -x "$desktop" ] || { echo "test-web: no desktop game at $desktop to compare with (build the ci preset first: cmake --preset ci && cmake --build --preset ci)" >&2; exit 1; }

if [ "${1:-}" != "--reuse" ] || [ ! -f build/web/jellyarms.wasm ]; then
  ./scripts/build-web.sh
fi

# Chromium from Debian, playwright-core from npm into the git-ignored third_party/ (never its own
# browser download).
if ! command -v chromium >/dev/null 2>&1 && [ -z "${CHROMIUM:-}" ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends chromium
fi
tools="$root/third_party/web-test"
if [ ! -f "$tools/node_modules/playwright-core/package.json" ]; then
  say "installing playwright-core into $tools"
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-save --no-audit --no-fund --loglevel=error playwright-core@1.66.1
fi

out="$root/build/web-test"
rm -rf "$out" && mkdir -p "$out"
# A free port of the kernel's choosing, then the page served from it on loopback only.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server --bind 127.0.0.1 --directory build/web "$port" >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

PLAYWRIGHT_MODULES="$tools/node_modules" JELLY_DESKTOP="$desktop" node tests/web/play-in-browser.mjs "http://127.0.0.1:$port/" "$out" | tee "$out/result.json"
say "passed in $((SECONDS - started)) s; screenshots in $out"
