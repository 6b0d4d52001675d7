#!/usr/bin/env bash
# (The harnesses are .cc files so that the test suite, which gathers every tests/**/*.cpp, leaves them out.)
# Builds the libFuzzer harnesses of tests/fuzz (clang, address and undefined-behaviour sanitizers) and
# runs each of them on its seed corpus:
#   scripts/fuzz.sh SECONDS [HARNESS...]           each harness (or the ones named) for SECONDS seconds
#   scripts/fuzz.sh --runs N [HARNESS...]           each for N executions (the quick pass of ./test)
#   scripts/fuzz.sh --fork JOBS SECONDS [HARNESS...]  a long hunt in JOBS processes at once; a crash
#                                                   is kept and the hunt goes on
# Harnesses: record_json save_import settings script store_blob font journal.
# New inputs go to build/fuzz/corpus, crashes to build/fuzz/artifacts; the seeds are not touched.
# Exit status 0 only when no harness found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

fork=()
if [ "${1:-}" = "--fork" ]; then
  fork=(-fork="${2:?--fork needs a number of jobs}" -ignore_crashes=1)
  shift 2
fi
if [ "${1:-}" = "--runs" ]; then
  [ ${#fork[@]} -eq 0 ] || { echo "fuzz.sh: --fork hunts for a time, not a number of runs" >&2; exit 2; }
  limit=(-runs="${2:?--runs needs a number}")
  shift 2
else
  limit=(-max_total_time="${1:-60}")
  shift $(($# > 0 ? 1 : 0))
fi
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(record_json save_import settings script store_blob font journal)

cxx=${TK_FUZZ_CXX:-clang++-14}
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
out=build/fuzz
mkdir -p "$out/obj" "$out/artifacts"
common=(-std=c++20 -O1 -g -Isrc -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined)

# harness: the sources it links besides its own file
declare -A sources=(
  [record_json]="src/platform/RecordJson.cpp src/platform/JsonNesting.cpp"
  [save_import]="src/platform/SaveExchange.cpp src/platform/MemoryPreferenceStore.cpp src/platform/PreferenceStore.cpp src/platform/JsonNesting.cpp src/platform/BoundedInput.cpp src/platform/RegularFile.cpp"
  [settings]="src/platform/Settings.cpp src/platform/JsonNesting.cpp src/platform/BoundedInput.cpp src/platform/RegularFile.cpp"
  [script]="src/app/Script.cpp src/engine/ui/KeyPress.cpp src/platform/BoundedInput.cpp src/platform/RegularFile.cpp"
  [font]="src/render/StbTextRasterizer.cpp src/render/FontFileCheck.cpp src/render/FontGlyphCheck.cpp src/render/FontKerningCheck.cpp src/render/Utf8Decode.cpp src/platform/Log.cpp src/platform/BoundedInput.cpp src/platform/RegularFile.cpp src/platform/DiskSpace.cpp"
  [journal]="src/platform/SqliteJournal.cpp"
  [store_blob]="src/platform/JsonBlobPreferenceStore.cpp src/platform/JsonBlobPreferenceStoreText.cpp src/platform/MemoryBlobStorage.cpp src/platform/PreferenceStore.cpp src/platform/PreferenceStoreFailureLog.cpp src/platform/RecordJson.cpp src/platform/JsonNesting.cpp src/platform/BoundedInput.cpp src/platform/RegularFile.cpp src/platform/Log.cpp src/platform/DiskSpace.cpp"
)
declare -A harness=(
  [record_json]=tests/fuzz/FuzzRecordJson.cc
  [save_import]=tests/fuzz/FuzzSaveImport.cc
  [settings]=tests/fuzz/FuzzSettings.cc
  [script]=tests/fuzz/FuzzScript.cc
  [store_blob]=tests/fuzz/FuzzStoreBlob.cc
  [font]=tests/fuzz/FuzzFont.cc
  [journal]=tests/fuzz/FuzzJournal.cc
)

# The fonts are seeded with the browser build's own subset fonts (build outputs, never committed).
if [ ! -f "$out/corpus/font/DejaVuSans.ttf" ] && command -v pyftsubset >/dev/null; then
  scripts/subset-fonts.sh "$out/corpus/font" >/dev/null
fi

# Whether `object` is newer than everything its dependency file lists (the source and its headers).
up_to_date() {
  local object=$1 deps=$2 file
  [ -f "$object" ] && [ -f "$deps" ] || return 1
  for file in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$deps"); do
    [ "$file" -nt "$object" ] && return 1
  done
  return 0
}

object_of() {
  echo "$out/obj/$(echo "${1%.*}" | tr / _).o"
}

# Compiles a source into its object unless that is up to date.
compile() {
  local source=$1 object
  object=$(object_of "$source")
  up_to_date "$object" "${object%.o}.d" && return 0
  "${launcher[@]}" "$cxx" "${common[@]}" -fsanitize=fuzzer-no-link -MMD -MF "${object%.o}.d" \
    -c "$source" -o "$object" >&2
}

# Every object of the harnesses asked for, as many at once as there are cores to run them (nproc
# honours taskset): one compiler at a time left all but one core idle for most of the quick pass.
for name in "${names[@]}"; do
  [ -n "${harness[$name]:-}" ] || { echo "fuzz.sh: no harness called '$name'" >&2; exit 2; }
done
declare -A wanted=()
for name in "${names[@]}"; do
  for source in ${sources[$name]} ${harness[$name]}; do wanted[$source]=1; done
done
jobs=${TK_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
running=0
compiled=0
for source in "${!wanted[@]}"; do
  if [ $running -ge "$jobs" ]; then
    wait -n || compiled=1
    running=$((running - 1))
  fi
  compile "$source" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || compiled=1
  running=$((running - 1))
done
[ $compiled -eq 0 ] || { echo "fuzz.sh: a harness or a source it links did not compile" >&2; exit 1; }

status=0
for name in "${names[@]}"; do
  objects=()
  for source in ${sources[$name]} ${harness[$name]}; do objects+=("$(object_of "$source")"); done
  "$cxx" "${common[@]}" -fsanitize=fuzzer "${objects[@]}" -lfmt -o "$out/fuzz_$name"

  mkdir -p "$out/corpus/$name"
  seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
  log="$out/$name.log"
  ran=0
  "$out/fuzz_$name" "${fork[@]}" "${limit[@]}" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$name-" "$out/corpus/$name" "${seeds[@]}" >"$log" 2>&1 || ran=$?
  if [ ${#fork[@]} -gt 0 ]; then
    # The jobs' faults are counted on the parent's last status line ("oom/timeout/crash: 0/0/0"),
    # its executions at the head of that line.
    last=$(grep -E '^#[0-9]+: .*oom/timeout/crash' "$log" | tail -n 1)
    runs=$(echo "$last" | sed -E 's/^#([0-9]+):.*/\1/')
    faults=$(echo "$last" | sed -E 's|.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*|\1 \2 \3|')
    [ -n "$last" ] && [ "$faults" = "0 0 0" ] || ran=1
  else
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  fi
  if [ $ran -eq 0 ]; then
    echo "fuzz $name: $runs executions, no fault"
  else
    echo "fuzz $name: FAULT FOUND (see $log and $out/artifacts)" >&2
    tail -n 30 "$log" >&2
    status=1
  fi
done
exit $status
