#!/usr/bin/env bash
# One exercise's page, from the plain build's tests, so that ctest -L NAME runs it with the rest
# of the exercise's tests: builds its page and the WebAssembly casesheet in the web preset's tree
# (build/web, configured first where it is not yet), and nothing else there, then runs the web
# edition's own tests for this exercise alone: its WebAssembly casesheet against the native one,
# and its page in Chromium and in Firefox ESR.
# Where emscripten is not installed it says so and is skipped (status 77).
#
# Usage: page_test.sh SOURCE_DIR NATIVE_CASESHEET EXERCISE
set -euo pipefail

source_dir=$(cd "$1" && pwd)
native=$2
exercise=$3
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
tests=$source_dir/calculations/web/tests

if ! command -v emcc >/dev/null 2>&1 || [[ ! -f $toolchain ]]; then
    echo "SKIP: $exercise's page is not tested: emscripten is not installed" \
        "(tools/setup --web installs it)"
    exit 77
fi
node=$(command -v node) || {
    echo "FAIL: node is not installed (tools/setup --tests installs it)" >&2
    exit 1
}
if [[ ! -d $tests/node_modules/puppeteer-core ]]; then
    echo "FAIL: the web tests' npm packages are not installed: run tools/setup --tests (npm ci)" >&2
    exit 1
fi

cd "$source_dir"
# The web preset's compilers are emscripten's own, which a compiler cache must not wrap.
web_cmake=(env -u CMAKE_CXX_COMPILER_LAUNCHER cmake)
if [[ ! -f build/web/CMakeCache.txt ]]; then
    echo "== configuring the web preset (build/web)"
    "${web_cmake[@]}" --preset web >/dev/null
fi
echo "== building $exercise.html and the WebAssembly casesheet"
"${web_cmake[@]}" --build --preset web --target "calculations/web/$exercise.html" casesheet

pages=$source_dir/build/web/calculations/web
wasm=$source_dir/build/web/calculations/casesheet/casesheet.js
[[ -f $pages/$exercise.html ]] || {
    echo "FAIL: the web build made no $exercise.html in $pages" >&2
    exit 1
}
echo "== casesheet: WebAssembly against native"
"$tests/casesheet_wasm_test.sh" "$node" "$wasm" "$native" "$exercise"
for engine in chrome firefox; do
    echo "== $exercise.html in $engine"
    "$node" "$tests/pages_test.js" --engine "$engine" --pages "$pages" --casesheet "$wasm" \
        --exercises "$exercise" \
        --window-picture "$source_dir/calculations/look/pictures/picture2.bmp" \
        --inks "$source_dir/calculations/look/inks.json"
done
