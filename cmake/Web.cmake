# The browser build: the same engine, platform, game and content libraries and the same drawing code,
# behind a WebGL 2 backend, as WebAssembly. Emscripten's sysroot has no SDL, SQLite or fmt library, and
# nothing can be downloaded; the header-only libraries come from Debian's /usr/include one by one (the
# whole of /usr/include would bring glibc's headers in and break the build).

set(TK_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TK_WEB_INCLUDE})
foreach(lib nlohmann fmt glm stb)
  if(NOT EXISTS ${TK_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${TK_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()

add_library(tk_web_headers INTERFACE)
target_include_directories(tk_web_headers SYSTEM INTERFACE ${TK_WEB_INCLUDE})
target_compile_definitions(tk_web_headers INTERFACE FMT_HEADER_ONLY=1)
# A broken save must be refused, not abort the page: exceptions are WebAssembly's own, which cost
# a frame nothing (built with -fignore-exceptions, the busy frame times the same).
target_compile_options(tk_web_headers INTERFACE -fwasm-exceptions)
# Link-time optimisation, float-to-int conversions without range checks and bulk memory copies:
# together about a tenth off the busy frame. Every browser of the last few years has both features
# (Chrome 75, Firefox 79, Safari 15). SIMD steps four sparks at once, as SSE2 does natively, and
# lets the compiler pack other plain loops: it needs Chrome 91, Firefox 89 or Safari 16.4, and the
# page says so on an older browser instead of failing to compile the game. Wasm SIMD has no fused
# multiply-add and rounds every lane as the scalar operation does, so the floats keep their bits.
set(TK_WEB_FEATURES -flto -mnontrapping-fptoint -mbulk-memory -msimd128)
target_compile_options(tk_web_headers INTERFACE ${TK_WEB_FEATURES})
target_link_options(tk_web_headers INTERFACE ${TK_WEB_FEATURES})
# clang 14 and libc++ 13 have coroutines only under std::experimental (engine/StdCompat.h), and say so.
target_compile_options(tk_web_headers INTERFACE -Wno-deprecated-experimental-coroutine)
target_link_options(tk_web_headers INTERFACE -fwasm-exceptions)

tk_library(tk_engine DIRS engine DEPS tk_web_headers)
tk_library(tk_platform DIRS platform DEPS tk_web_headers EXCLUDE "/Sqlite[^/]*$")
tk_library(tk_game DIRS core traffic economy boosters world analytics debug DEPS tk_engine tk_platform)
tk_library(tk_content DIRS content DEPS tk_game)

# The drawing code above the backend; what talks to SDL, SDL_ttf or ImGui lives in app/sdl, not here.
tk_library(tk_render DIRS render DEPS tk_engine tk_platform)
# The state dump: the page prints what --dump-state prints.
tk_library(tk_dump DIRS dump DEPS tk_content)

# The browser-only pieces: WebGL 2, the page's events, localStorage.
file(GLOB TK_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
list(FILTER TK_WEB_SOURCES EXCLUDE REGEX "/WebMain\\.cpp$")
add_library(tk_web STATIC ${TK_WEB_SOURCES})
target_include_directories(tk_web PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tk_web PUBLIC tk_render tk_dump PRIVATE tk_warnings)

# What the server hands out: the page, the game, its fonts and icons.
set(TK_WEB_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${TK_WEB_SITE})

include(${CMAKE_SOURCE_DIR}/cmake/SubsetFonts.cmake)
set(TK_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
tk_subset_fonts(${TK_WEB_FONTS})

add_custom_command(
  OUTPUT ${TK_WEB_SITE}/icon.svg ${TK_WEB_SITE}/icon-192.png ${TK_WEB_SITE}/icon-512.png
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/make-icons.py ${TK_WEB_SITE}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-icons.py
  COMMENT "Drawing the web app's icons")
set(TK_WEB_PAGE_FILES index.html manifest.webmanifest)
set(TK_WEB_PAGE_OUTPUTS "")
foreach(file IN LISTS TK_WEB_PAGE_FILES)
  add_custom_command(OUTPUT ${TK_WEB_SITE}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${TK_WEB_SITE}/${file}
                     DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND TK_WEB_PAGE_OUTPUTS ${TK_WEB_SITE}/${file})
endforeach()
add_custom_target(tk_web_page ALL DEPENDS ${TK_WEB_PAGE_OUTPUTS} ${TK_WEB_SITE}/icon.svg)

add_executable(tollkeeper ${CMAKE_SOURCE_DIR}/src/web/WebMain.cpp)
set_target_properties(tollkeeper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TK_WEB_SITE})
target_link_libraries(tollkeeper PRIVATE tk_web tk_warnings)
target_link_options(tollkeeper PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # dlmalloc, emscripten's default: emmalloc is smaller and no faster here. A fixed memory would not
  # make the frame measurably faster, and a long game would run out of it.
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--preload-file ${TK_WEB_FONTS}@/fonts")
add_dependencies(tollkeeper tk_subset_fonts tk_web_page)
set_property(TARGET tollkeeper APPEND PROPERTY LINK_DEPENDS ${TK_WEB_FONTS}/DejaVuSans.ttf)

# The service worker that keeps the whole site for offline play, named by a hash of what it keeps.
set(TK_WEB_KEPT index.html manifest.webmanifest icon.svg icon-192.png icon-512.png
    tollkeeper.js tollkeeper.wasm tollkeeper.data)
add_custom_command(
  OUTPUT ${TK_WEB_SITE}/service-worker.js
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/make-service-worker.py ${CMAKE_SOURCE_DIR}/web/service-worker.js
          ${TK_WEB_SITE} ${TK_WEB_KEPT}
  DEPENDS tollkeeper ${TK_WEB_PAGE_OUTPUTS} ${TK_WEB_SITE}/icon.svg ${CMAKE_SOURCE_DIR}/web/service-worker.js
          ${CMAKE_SOURCE_DIR}/scripts/make-service-worker.py
  COMMENT "Writing the service worker for this build")
add_custom_target(tk_web_worker ALL DEPENDS ${TK_WEB_SITE}/service-worker.js)

# The busy frame as WebAssembly under node, beside the native one (bench/web-vs-native.sh).
add_executable(web_busy_frame ${CMAKE_SOURCE_DIR}/bench/web/busy_frame.cpp)
set_target_properties(web_busy_frame PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(web_busy_frame PRIVATE tk_content tk_warnings)
# Compiled at once: node 20 has a fetch that cannot read the file next to the script.
target_link_options(web_busy_frame PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
