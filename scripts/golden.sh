#!/usr/bin/env bash
# Writes the expected export and dump of every golden save again, after an intended change of the
# game's behaviour: review the difference with `git diff tests/golden` before committing it.
# Usage: scripts/golden.sh [path/to/tollkeeper] [case...]
# Each case under tests/golden/<case>/ is a save (save.json, imported first), a script (script),
# the program's arguments (args: --seconds, --seed, --clock, ...), and the expected files:
# expected-dump.json (the state at the end) and expected-export.json (the save at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/ci/tollkeeper}
shift || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  for dir in tests/golden/*/; do cases+=("$(basename "$dir")"); done
fi
for name in "${cases[@]}"; do
  dir=tests/golden/$name
  data=$work/$name
  read -r -a args <"$dir/args"
  "$bin" --data-dir "$data" --import-save "$dir/save.json"
  "$bin" --headless --data-dir "$data" "${args[@]}" --script "$dir/script" --dump-state "$dir/expected-dump.json" 2>/dev/null
  "$bin" --data-dir "$data" --export-save "$dir/expected-export.json"
  echo "$dir"
done
