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
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/tollkeeper_*.deb
cpack -G DEB --config build/package/CPackConfig.cmake -B "$out" >/dev/null
deb=$(ls "$out"/tollkeeper_*.deb)
echo "$deb"
