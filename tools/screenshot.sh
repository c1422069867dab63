#!/usr/bin/env bash
# Takes the picture of a program's window that the README shows: a case opened and worked up
# to its third answer (or its last, for an exercise of fewer steps), on a private 1024x768
# desktop.
#
# Usage: tools/screenshot.sh PROGRAM OUTPUT.png
#   PROGRAM is a built exercise program, BUILD_DIR/calculations/desktop/programs/NAME; it is run,
#   never built, here. Its layout comes from the exerciselayout program that the same build makes
#   with its tests (EW_LAYOUT_TOOL, where it is set, names another).
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 PROGRAM OUTPUT.png" >&2
    exit 2
fi
program=$1
output=$2

# shellcheck source=tests/e2e/exercisewindow.bash
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/exercisewindow.bash"
[[ -x $program ]] || xd_fail "$program is not an executable"
# The build the program belongs to is the nearest folder above it with a CMake cache, wherever
# in that build the program is put.
if [[ -z ${EW_LAYOUT_TOOL:-} ]]; then
    build=$(cd "$(dirname "$program")" && pwd)
    until [[ -f $build/CMakeCache.txt || $build == / ]]; do
        build=$(dirname "$build")
    done
    [[ -f $build/CMakeCache.txt ]] || xd_fail "$program is in no CMake build"
    EW_LAYOUT_TOOL=$build/tests/e2e/exerciselayout
    [[ -x $EW_LAYOUT_TOOL ]] ||
        xd_fail "$EW_LAYOUT_TOOL is not built: build $build with its tests (cmake --build --preset default)"
fi
ew_layout "$(basename "$program")"
xd_start

xd_launch "$program"
window=$(xd_find_window --name "^$EW_CAPTION")
xd_wait_maximised "$window"
shot=$XD_TMP/shot.png
ew_wait_state "$window" "$shot" "buttons: see1 end; question: black; answer: blank"
last=$((EW_STEPS < 3 ? EW_STEPS : 3))
for ((k = 1; k < last; k++)); do
    ew_click "$window" "see$k"
    ew_wait_state "$window" "$shot" "buttons: hide$k end; question: black; answer: red"
    ew_click "$window" "hide$k"
    ew_wait_state "$window" "$shot" "buttons: see$((k + 1)) end; question: black; answer: blank"
done
ew_click "$window" "see$last"
# After the last answer no step button is left.
shown="hide$last end"
((last < EW_STEPS)) || shown="end"
ew_wait_state "$window" "$shot" "buttons: $shown; question: black; answer: red"
# The pointer rests on the column's blank margin, so no button is drawn hovered.
xdotool mousemove --window "$window" 1010 730
sleep 0.3
xd_shot "$window" "$output"
ew_click "$window" end
xd_expect_exit "$XD_LAUNCHED" 0
echo "wrote $output"
