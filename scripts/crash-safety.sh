#!/usr/bin/env bash
# The long crash-safety run: the real program killed with SIGKILL at seeded random moments. After
# every kill the store must pass SQLite's integrity check and hold whole saves, and the next start
# must pay the time since the last save that landed. Needs the ci build (cmake --preset ci &&
# cmake --build --preset ci).
#
# Usage: scripts/crash-safety.sh [KILLS] [MODE...]   (KILLS: 1000 by default, the suite does far fewer)
#   saves      the game saving many times a second, and imports (KILLS shared between the two)
#   salvage    starts salvaging a damaged store (first page, a middle page, the journal's header)
#   purchases  a purchase every quarter second, some right after an autosave
# With no MODE, all three, each with KILLS kills.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
shift || true
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(saves salvage purchases)
for mode in "${modes[@]}"; do
  case $mode in
    saves) filter='CrashSafetyTest.AKilledImport*:CrashSafetyTest.AKilledGame*' ;;
    salvage) filter='CrashSafetyTest.AKilledSalvage*' ;;
    purchases) filter='CrashSafetyTest.AKillRightAfterAPurchase*' ;;
    *) echo "crash-safety.sh: unknown mode '$mode' (saves, salvage or purchases)" >&2; exit 2 ;;
  esac
  TK_CRASH_KILLS="$kills" build/ci/tests/tk_tests --gtest_filter="$filter"
done
