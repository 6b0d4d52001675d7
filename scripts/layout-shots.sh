#!/usr/bin/env bash
# Draws what the layout test judges, for a person to look at: each map at a few lane counts, in
# both framings, on the four screens of the test, into one folder (default: layout-shots/).
# Usage: scripts/layout-shots.sh [path/to/tollkeeper] [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/ci/tollkeeper}
out=${2:-layout-shots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screens=(720x1280 1080x2340@2.75 1179x2556@3 1280x720)
lanesOf=("1 3 6" "2 5 8" "1 6 12")
for map in 0 1 2; do
  for lanes in ${lanesOf[$map]}; do
    save=$work/save.json
    printf '{"playerData":"{\\"level\\":30}","TutorialFinished":1,"mapSeen%s":1,"scene_%s":"{\\"money\\":1e9,\\"unlockedLaneCount\\":%s,\\"carSpawnRateLevel\\":20}"}\n' \
      "$map" "$map" "$lanes" >"$save"
    for framing in opening other; do
      script=$work/script
      : >"$script"
      if [ "$map" != 0 ]; then printf '1 press mapSelectionButton\n1.1 press sceneButton%s\n' "$map" >>"$script"; fi
      if [ "$framing" = other ]; then echo "2 press cameraButton" >>"$script"; fi
      for screen in "${screens[@]}"; do
        name="map${map}-${lanes}lanes-${framing}-${screen%@*}"
        rm -rf "$work/data"
        "$bin" --data-dir "$work/data" --import-save "$save"
        "$bin" --headless --data-dir "$work/data" --seed 7 --clock 2026-05-01T12:00:00 --seconds 12 \
          --screen "$screen" --script "$script" --screenshot "$out/$name.png" 2>/dev/null
      done
    done
  done
done
echo "$(ls "$out" | wc -l) pictures in $out/"
