#!/usr/bin/env bash
# The browser build beside the native one: the busy frame (map 2, 12 full lanes) as WebAssembly
# under node and natively, in one run, and the size of the page's whole first download, gzipped.
# Targets: the wasm frame at most 1.5 times the native one; the download at most 600 KB.
# Usage: bench/web-vs-native.sh  (builds the release and web presets' pieces it needs)
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target web_busy_frame >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" >/dev/null

native=$(build/release/bench/web_busy_frame 2>/dev/null)
wasm=$(node build/web/bench/web_busy_frame.js 2>/dev/null)
echo "native: $native"
echo "wasm:   $wasm"

python3 - "$native" "$wasm" build/web/site <<'PY'
import gzip, json, sys
from pathlib import Path
native, wasm, site = json.loads(sys.argv[1]), json.loads(sys.argv[2]), Path(sys.argv[3])
ratio = wasm["ns_per_frame"] / native["ns_per_frame"]
same = native["money"] == wasm["money"] and native["cars"] == wasm["cars"]
print(f"busy frame: wasm {wasm['ns_per_frame'] / 1000:.1f} us, native {native['ns_per_frame'] / 1000:.1f} us: "
      f"{ratio:.2f}x (target <= 1.5x){'' if same else '  (the two runs disagree on money or cars!)'}")
first = ["index.html", "tollkeeper.js", "tollkeeper.wasm", "tollkeeper.data", "manifest.webmanifest", "icon.svg"]
total_raw = total_gz = 0
for name in first:
    data = (site / name).read_bytes()
    packed = len(gzip.compress(data, 9))
    total_raw += len(data)
    total_gz += packed
    print(f"  {name:22} {len(data) / 1024:8.1f} KB  gzipped {packed / 1024:7.1f} KB")
print(f"first download: {total_raw / 1024:.0f} KB, gzipped {total_gz / 1024:.0f} KB (target <= 600 KB)")
sys.exit(0 if ratio <= 1.5 and total_gz <= 600 * 1024 and same else 1)
PY
