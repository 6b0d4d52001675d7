#!/usr/bin/env bash
# Renders the pictures of README.md into docs/ with the simulator (no display needed).
# Usage: scripts/screenshots.sh [path/to/tollkeeper]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/tollkeeper}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clock=2026-05-01T12:00:00

shot() {  # name, save file or "", seconds, extra arguments...
  local name=$1 save=$2 seconds=$3
  shift 3
  rm -rf "$work/$name"
  [ -n "$save" ] && "$bin" --data-dir "$work/$name" --import-save "$save"
  "$bin" --headless --data-dir "$work/$name" --seed 7 --clock "$clock" --seconds "$seconds" \
    --screenshot "docs/$name.png" "$@" 2>/dev/null
  echo "docs/$name.png"
}

shot start "" 25
shot busy docs/saves/busy.json 45 --script docs/saves/busy.script
shot panel docs/saves/panel.json 21 --script docs/saves/panel.script
shot hint "" 12
shot maps docs/saves/maps.json 20 --script docs/saves/maps.script
shot taps docs/saves/busy.json 46 --script docs/saves/taps.script
shot city0 docs/saves/grown.json 20
shot city1 docs/saves/grown.json 20 --script docs/saves/city1.script
shot city2 docs/saves/grown.json 20 --script docs/saves/city2.script
shot twelve-city docs/saves/twelve.json 20 --script docs/saves/city2.script
shot twelve-toll docs/saves/twelve.json 20 --script docs/saves/twelve-toll.script
shot three-city docs/saves/three.json 20
shot twelve-phone docs/saves/twelve.json 20 --script docs/saves/twelve-toll.script --screen 1179x2556@3
shot offer docs/saves/busy.json 12 --script docs/saves/offer.script
shot advert docs/saves/busy.json 14 --script docs/saves/advert.script
shot keys docs/saves/busy.json 45 --script docs/saves/keys.script
shot settings docs/saves/busy.json 13 --script docs/saves/settings.script
# The harbour is off the toll view: the ship and its pop-up come from a render test that frames it.
echo "docs/ship.png, docs/bonus.png: TK_SHOTS_DIR=docs xvfb-run -a build/ci/tests/tk_tests --gtest_filter='AdvertRenderTest.TheDockedShip*'"
