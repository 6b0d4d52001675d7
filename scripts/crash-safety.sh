#!/usr/bin/env bash
# The long crash-safety run: the real program, saving, killed with SIGKILL at KILLS seeded random
# moments (default 1000; the test suite does 50). After every kill the store must pass SQLite's
# integrity check and hold one whole save. Needs the ci build (cmake --preset ci && cmake --build --preset ci).
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
TK_CRASH_KILLS="$kills" build/ci/tests/tk_tests --gtest_filter='CrashSafetyTest.*'
