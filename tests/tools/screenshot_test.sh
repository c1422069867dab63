#!/usr/bin/env bash
# tools/screenshot.sh run once for each built program, as docs/contributing.md tells a
# contributor to run it for the README, into a folder of its own: it must find the layout in the
# program's own build, and make a picture of the maximised window as the README shows it, worked
# up to its third answer.
#
# Usage: screenshot_test.sh SOURCE_DIR PROGRAM...
# EW_LAYOUT_TOOL names the build's exerciselayout, for reading the pictures back only: the script
# itself is run without it, as a contributor runs it.
set -euo pipefail

source_dir=$1
shift
layout_tool=${EW_LAYOUT_TOOL:?names no exerciselayout}
unset EW_LAYOUT_TOOL
# shellcheck source=tests/e2e/exercisewindow.bash
source "$source_dir/tests/e2e/exercisewindow.bash"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The window maximised on the private 1024 x 768 desktop, less openbox's title bar: the size
# of the README's pictures.
expected_size="1024 749"
for program in "$@"; do
    name=$(basename "$program")
    shot=$out/$name.png
    "$source_dir/tools/screenshot.sh" "$program" "$shot" >"$out/log" 2>&1 ||
        xd_fail "tools/screenshot.sh $program failed: $(tail -n 20 "$out/log")"
    [[ $(file -b --mime-type "$shot" 2>/dev/null) == image/png ]] ||
        xd_fail "tools/screenshot.sh $program made no PNG: $(tail -n 5 "$out/log")"
    size=$(identify -format '%w %h' "$shot")
    [[ $size == "$expected_size" ]] ||
        xd_fail "$name's picture is $size pixels, not the README's $expected_size"
    EW_LAYOUT_TOOL=$layout_tool ew_layout "$name"
    last=$((EW_STEPS < 3 ? EW_STEPS : 3))
    shown="hide$last end"
    ((last < EW_STEPS)) || shown="end"
    state=$(ew_state "$shot")
    [[ $state == "buttons: $shown; question: black; answer: red" ]] ||
        xd_fail "$name's picture shows \"$state\", not the case worked up to answer $last"
    echo "  ok: $name's picture, $size pixels: $state"
done
