#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game need.
# Safe to run again; run as root (or with sudo) on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl-dev libegl-dev
  libbullet-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libstb-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 clang-format-14 libc++-14-dev libc++abi-14-dev libclang-rt-14-dev
  xvfb xdotool x11-utils mesa-utils libgl1-mesa-dri
  fonts-dejavu-core fonts-comfortaa fonts-font-awesome fonts-symbola
  nodejs
)
# npm comes with nodejs from some sources (and then conflicts with Debian's npm package).
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Country flag pictures (PNG renders from the npm package svg-country-flags) go into the project's
# git-ignored third_party folder, where the UI looks for them; never committed.
install_flag_pictures() {
  local root dest
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  dest="$root/third_party"
  if [ -f "$dest/node_modules/svg-country-flags/png250px/us.png" ]; then
    echo "install-deps: flag pictures already installed"
    return 0
  fi
  mkdir -p "$dest"
  echo "install-deps: installing the flag pictures (npm svg-country-flags) into $dest"
  npm install --prefix "$dest" --no-save --no-audit --no-fund --loglevel=error svg-country-flags@1.2.10
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is already installed"
  install_flag_pictures
  exit 0
fi

# Another apt run (unattended upgrades on a fresh machine) may hold the lock: wait and retry.
apt_retry() {
  local tries=0
  until "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 "$@"; do
    tries=$((tries + 1))
    if [ "$tries" -ge 5 ]; then
      echo "install-deps: apt-get $* failed $tries times" >&2
      return 1
    fi
    echo "install-deps: apt-get busy or failed, retrying in 10 s ($tries)" >&2
    sleep 10
  done
}

echo "install-deps: installing ${missing[*]}"
apt_retry update
apt_retry install -y --no-install-recommends "${missing[@]}"
install_flag_pictures
