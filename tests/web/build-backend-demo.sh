#!/usr/bin/env bash
# Builds the WebGL backend's demo page into OUTDIR: index.html, backend_demo.js, backend_demo.wasm.
# Needs emscripten (Debian's emcc); the browser test runs it.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1
mkdir -p "$out"

command -v emcc >/dev/null || { echo "emcc is not installed (apt-get install emscripten)" >&2; exit 1; }
# Debian's emscripten finds its JavaScript tools (acorn) only there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Header-only libraries one by one: all of /usr/include would bring glibc's headers in.
shim="$out/include"
mkdir -p "$shim"
ln -sfn /usr/include/glm "$shim/glm"
ln -sfn /usr/include/fmt "$shim/fmt"

emcc -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror \
  -I"$root/src" -isystem "$shim" \
  -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 \
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -DFMT_HEADER_ONLY=1 \
  "$here/backend_demo.cpp" \
  "$root/src/web/WebGlBackend.cpp" \
  "$root/src/render/DrawList.cpp" \
  "$root/src/platform/Log.cpp" \
  "$root/src/platform/BoundedInput.cpp" \
  "$root/src/platform/RegularFile.cpp" \
  "$root/src/platform/DiskSpace.cpp" \
  -o "$out/backend_demo.js"
cp "$here/backend_demo.html" "$out/index.html"
echo "built $out/index.html"
