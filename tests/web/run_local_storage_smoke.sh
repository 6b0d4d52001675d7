#!/bin/sh
# Builds the browser store's smoke test with emcc and runs it under node. Usage, from the worktree:
#   tests/web/run_local_storage_smoke.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/web-smoke}
mkdir -p "$out/include"
# Header-only libraries one by one: never the whole /usr/include, whose glibc headers break emcc.
ln -sfn /usr/include/nlohmann "$out/include/nlohmann"
ln -sfn /usr/include/fmt "$out/include/fmt"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcc -std=c++20 -O1 -fwasm-exceptions -DFMT_HEADER_ONLY -I"$root/src" -I"$out/include" \
  "$here/LocalStorageBlobSmoke.cc" "$root/src/web/LocalStorageBlob.cpp" \
  "$root/src/platform/JsonBlobPreferenceStore.cpp" "$root/src/platform/JsonBlobPreferenceStoreText.cpp" \
  "$root/src/platform/PreferenceStore.cpp" "$root/src/platform/PreferenceStoreFailureLog.cpp" \
  "$root/src/platform/RecordJson.cpp" "$root/src/platform/JsonNesting.cpp" \
  "$root/src/platform/BoundedInput.cpp" "$root/src/platform/RegularFile.cpp" "$root/src/platform/Log.cpp" \
  "$root/src/platform/DiskSpace.cpp" \
  --pre-js "$here/LocalStorageStub.js" -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -o "$out/local_storage_smoke.js"
node "$out/local_storage_smoke.js"
