#!/usr/bin/env bash
# The web edition's figures, beside the desktop start-up of tools/benchmark.sh: for each page of
# ENERGY_EXERCISES,
#   bytes, gzipped  the page's size as it is copied to a course site, and as a web server that
#           compresses would send it (gzip -9);
#   opening_ms  time from the start of navigation (file://) to the frame that first shows the
#           opening lines, in headless Chromium: the page's parsing, the module's compilation,
#           the face, the case and its lines all included;
#   press_ms, press_max_ms  time from a click on a step button to its lines set out in the
#           document (style and layout included), over every press of a case;
# medians (and the press maximum) of RUNS runs, each in a fresh tab, after one unmeasured run.
#
# Usage: tools/benchmark-web.sh [WEB_BUILD_DIR] [RUNS]   (build/web and 15 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/web}
runs=${2:-15}
read -r -a exercises <<<"$(sed -n 's/^set(ENERGY_EXERCISES \(.*\))$/\1/p' CMakeLists.txt)"
for name in "${exercises[@]}"; do
    if [[ ! -f $build/calculations/web/$name.html ]]; then
        echo "$build/calculations/web/$name.html is not built (cmake --build --preset web)" >&2
        exit 1
    fi
done
tools/setup --benchmark
NODE_PATH=$PWD/calculations/web/tests/node_modules \
    exec node tools/benchmark/pages.js "$build/calculations/web" "$runs" "${exercises[@]}"
