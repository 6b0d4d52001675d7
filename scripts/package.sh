#!/usr/bin/env bash
# Builds Tollkeeper for release and packs it as a .deb with CPack (what `cmake --install` puts
# under /usr; its Depends are the Debian runtime packages the program loads).
# Usage: scripts/package.sh [OUTDIR]   (default build/package/deb; prints the .deb's path)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tk_install_deps
out=${1:-build/package/deb}
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc 2>/dev/null || echo 2)"
# CPack works in a folder of its own next to the build; only the .deb goes to OUTDIR.
scratch=build/package/cpack
rm -rf "$scratch"
cpack -G DEB --config build/package/CPackConfig.cmake -B "$scratch" >/dev/null
mkdir -p "$out"
deb=$(ls "$scratch"/tollkeeper_*.deb)
cp "$deb" "$out/"
echo "$(cd "$out" && pwd)/$(basename "$deb")"
