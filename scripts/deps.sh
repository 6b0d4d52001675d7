#!/usr/bin/env bash
# Installs the Debian packages Tollkeeper needs to build, test and play.
# Sourced by ./play and ./test; safe to run again: it only installs what is missing.
set -euo pipefail

TK_PACKAGES=(
  g++ cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libimgui-dev libstb-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev libfmt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  desktop-file-utils appstream dpkg-dev file
  clang-14 libclang-rt-14-dev util-linux
  emscripten chromium chromium-driver python3-selenium fonttools
  python3-matplotlib
)

tk_missing_packages() {
  local p missing=()
  for p in "${TK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

tk_install_deps() {
  local missing
  missing=$(tk_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Tollkeeper needs these Debian packages, which are not installed:" >&2
    echo "  $missing" >&2
    echo "Run this command as root, or install them with: sudo apt-get install $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
}
