#!/usr/bin/env bash
# The web edition's figures, beside the desktop start-up of tools/benchmark.sh: for each page of
# ENERGY_EXERCISES and for the teacher's page, in headless Chromium and headless Firefox ESR,
#   bytes, gzipped  the page's size as it is copied to a course site, and as a web server that
#           compresses would send it (gzip -9);
#   opening_ms  time from the start of navigation (file://, a fresh tab at 1024 x 768) to the
#           first frame that shows the opening lines in the page's face: the page's parsing, the
#           module's compilation and instantiation, the face, the case and its lines all
#           included. The frame is the first animation frame after the question pane holds a
#           line and the face has loaded, noted by a watcher installed before the page's own
#           scripts. The teacher's page is opened as a link to one sheet opens it,
#           teacher.html?exercise=FIRST&cases=48213&sheet=key (FIRST the first of
#           ENERGY_EXERCISES), and its opening is the first frame after the sheet holds a line:
#           the module unpacked as well, and the answer key made as JSON and set out;
#   floor_ms  the same time for the page's floor: the same document as this engine drew it,
#           frozen once the opening was drawn, its scripts taken out, its face, picture, styles
#           and the fields as the script filled them in kept: what showing the opening costs
#           with no script at all;
#   page/floor  opening_ms / floor_ms: what the page's script and module cost on top;
#   paired  the median of each run's own ratio of page to floor, the two opened one right after
#           the other so that both meet the same load, and in brackets the middle half of those
#           ratios (first to third quartile): how far the figures can be trusted on this machine
#           at this moment;
#   press_ms, press_max_ms  time from a click on a step button to its lines set out in the
#           document (style and layout included), over every press of a case (none on the
#           teacher's page, which has no step);
# medians (and the press maximum) of RUNS runs of case 48213, page and floor side by side, each
# first in every other run, each in a fresh tab, after one unmeasured run of each. Times move
# with whatever else the machine is doing; the ratio, whose two sides share that, moves less; on
# a busy machine, take more runs.
#
# Usage: tools/benchmark-web.sh [--cpu-slowdown RATE] [--engine chrome|firefox]
#            [WEB_BUILD_DIR] [RUNS]   (build/web and 31 by default)
#   --cpu-slowdown RATE  slows Chromium's CPU RATE times (CDP's Emulation.setCPUThrottlingRate;
#           4 stands for a low-end phone); Firefox has no such setting and runs at full speed;
#   --engine  one engine only; both by default.
set -euo pipefail
cd "$(dirname "$0")/.."

slowdown=1
engines=chrome,firefox
while (($# > 0)); do
    case $1 in
    --cpu-slowdown) slowdown=$2; shift 2 ;;
    --engine) engines=$2; shift 2 ;;
    --*) echo "usage: $0 [--cpu-slowdown RATE] [--engine chrome|firefox] [WEB_BUILD_DIR] [RUNS]" >&2; exit 2 ;;
    *) break ;;
    esac
done
build=${1:-build/web}
runs=${2:-31}
if [[ ! -f $build/exercises.txt ]]; then
    echo "$build/exercises.txt is missing: is $build the web build? (cmake --preset web)" >&2
    exit 1
fi
mapfile -t exercises <"$build/exercises.txt"
for name in "${exercises[@]}" teacher; do
    if [[ ! -f $build/calculations/web/$name.html ]]; then
        echo "$build/calculations/web/$name.html is not built (cmake --build --preset web)" >&2
        exit 1
    fi
done
tools/setup --benchmark
exercise_list=$(IFS=,; echo "${exercises[*]}")
NODE_PATH=$PWD/calculations/web/tests/node_modules \
    exec node tools/benchmark/pages.js --pages "$build/calculations/web" --runs "$runs" \
    --engines "$engines" --cpu-slowdown "$slowdown" --exercises "$exercise_list"
