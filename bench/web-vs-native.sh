#!/usr/bin/env bash
# The browser build beside the native one: the busy frame (map 2, 12 full lanes) as WebAssembly
# under node and natively, and the size of the page's whole first download, gzipped.
# Targets: the wasm frame at most 1.4 times the native one; the download at most 600 KB.
# A shared machine's load comes and goes, so the two builds run in turns, PAIRS times (8 unless
# given), each pair close enough in time to see the same load; the ratio is the median of the
# pairs', and the spread is theirs too. TK_BENCH_CORE pins every run to that core (time only on
# your own); TK_JOBS sets the build's parallelism (the machine's cores unless given).
# Usage: bench/web-vs-native.sh [PAIRS]  (builds the release and web presets' pieces it needs)
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
pairs=${1:-8}
jobs=${TK_JOBS:-$(nproc 2>/dev/null || echo 2)}
pin=()
[ -n "${TK_BENCH_CORE:-}" ] && pin=(taskset -c "$TK_BENCH_CORE")
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target web_busy_frame >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" >/dev/null

runs=()
for ((i = 0; i < pairs; ++i)); do
  runs+=("$("${pin[@]}" build/release/bench/web_busy_frame 2>/dev/null)")
  runs+=("$("${pin[@]}" node build/web/bench/web_busy_frame.js 2>/dev/null)")
done

python3 - build/web/site "${runs[@]}" <<'PY'
import gzip, json, statistics, sys
from pathlib import Path
site, runs = Path(sys.argv[1]), [json.loads(line) for line in sys.argv[2:]]
natives, wasms = runs[0::2], runs[1::2]
ratios = []
for i, (native, wasm) in enumerate(zip(natives, wasms), 1):
    ratios.append(wasm["ns_per_frame"] / native["ns_per_frame"])
    print(f"pair {i}: native {native['ns_per_frame'] / 1000:.2f} us, wasm {wasm['ns_per_frame'] / 1000:.2f} us: "
          f"{ratios[-1]:.2f}x")
ratio = statistics.median(ratios)
# Both builds step the same frames from the same seed: the same cars and the same money, to the bit.
same = all(r["money"] == runs[0]["money"] and r["cars"] == runs[0]["cars"] for r in runs)
print(f"busy frame: wasm {statistics.median(w['ns_per_frame'] for w in wasms) / 1000:.2f} us, "
      f"native {statistics.median(n['ns_per_frame'] for n in natives) / 1000:.2f} us: "
      f"{ratio:.2f}x median of {len(ratios)} pairs ({min(ratios):.2f}-{max(ratios):.2f}, target <= 1.4x)"
      f"{'' if same else '  (the runs disagree on money or cars!)'}")
first = ["index.html", "tollkeeper.js", "tollkeeper.wasm", "tollkeeper.data", "manifest.webmanifest", "icon.svg"]
total_raw = total_gz = 0
for name in first:
    data = (site / name).read_bytes()
    packed = len(gzip.compress(data, 9))
    total_raw += len(data)
    total_gz += packed
    print(f"  {name:22} {len(data) / 1024:8.1f} KB  gzipped {packed / 1024:7.1f} KB")
print(f"first download: {total_raw / 1024:.0f} KB, gzipped {total_gz / 1024:.0f} KB (target <= 600 KB)")
sys.exit(0 if ratio <= 1.4 and total_gz <= 600 * 1024 and same else 1)
PY
