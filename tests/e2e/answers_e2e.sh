#!/usr/bin/env bash
# A student types answers into the boxes of the real cachexia program on a private X desktop,
# with the keys alone, as a person types them (XTEST): one verdict of each kind, each shown as
# lines of text in the window's text colour under its box, and after the last answer a line
# more in the question pane, which says how the checks went. The answers come from casesheet's
# key (--accepted) for the case that the caption names.
#
#   question 1: the key's lowest number, with a decimal comma       Right (one line)
#   question 2: "abc" in the first box, 1 in the second             Cannot read (four lines),
#                                                                   Not right (two lines)
#   question 4: the lowest number in kJ a day, as MJ without a unit Right, but in MJ (two lines)
#
# Usage: answers_e2e.sh PROGRAM CASESHEET
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 PROGRAM CASESHEET" >&2
    exit 2
fi
program=$1
casesheet=$2

# shellcheck source=tests/e2e/exercisewindow.bash
source "$(dirname "${BASH_SOURCE[0]}")/exercisewindow.bash"
ew_layout cachexia
[[ -x $program ]] || xd_fail "$program is not an executable"
[[ -x $casesheet ]] || xd_fail "$casesheet is not an executable"
xd_start

# The lowest number accepted for a result of question $1 (the $2nd line of its key).
lowest()
{
    node "$(dirname "${BASH_SOURCE[0]}")/../sheetmodel.js" lowest "$casesheet" "$1" \
        cachexia --case "$case" --accepted | sed -n "$2p"
}

# How many lines of a verdict hold text: 15-pixel bands of its place with ink in them. Red ink
# counts apart: a verdict is never red.
ink_lines()
{
    local file=$1 x y w h i lines=0
    read -r x y w h <<<"$(ew_rect "$2")"
    for ((i = 0; i < h / 15; i++)); do
        EW_RECT_band="$x $((y + 15 * i)) $w 15"
        (($(ew_count "$file" band red) == 0)) || xd_fail "$2 holds red text"
        (($(ew_count "$file" band ink) == 0)) || lines=$((lines + 1))
    done
    echo "$lines"
}

# Waits until the verdict under a box holds the given number of lines.
expect_verdict()
{
    local control=$1 lines=$2 what=$3 seen deadline=$((SECONDS + 10))
    while :; do
        xd_shot "$window" "$shot"
        seen=$(ink_lines "$shot" "$control")
        ((seen == lines)) && break
        ((SECONDS < deadline)) || xd_fail "$what: $control shows $seen lines, expected $lines"
        sleep 0.2
    done
    ew_cut "$shot" "$control" "$XD_TMP/$control.png"
    echo "  $what: $lines lines under the box"
}

key() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 80 "$1"; }

# From a See button: See, then Hide, to the next question's See button.
next_question()
{
    key space
    ew_wait_state "$window" "$shot" "buttons: hide$1 end; question: black; answer: red"
    key space
    ew_wait_state "$window" "$shot" "buttons: see$(($1 + 1)) end; question: black; answer: blank"
}

xd_launch "$program"
window=$(xd_find_window --name "^$EW_CAPTION")
xd_wait_maximised "$window"
caption=$(xdotool getwindowname "$window")
case=${caption##* }
[[ $case =~ ^[0-9]+$ ]] || xd_fail "no case number at the end of the caption \"$caption\""
shot=$XD_TMP/shot.png
xdotool windowactivate --sync "$window"
echo "cachexia, case $case: answers typed with the keys alone"

right=$(lowest 1 1)
key Tab
type_text "${right/./,}"
key Return
expect_verdict verdict1 1 "question 1, \"${right/./,}\": Right"
key shift+Tab
next_question 1

key Tab
type_text abc
key Tab
type_text 1
key Return
expect_verdict verdict2b1 4 "question 2, \"abc\": Cannot read"
expect_verdict verdict2b2 2 "question 2, \"1\": Not right"
key shift+Tab shift+Tab
next_question 2
next_question 3

# The key gives kJ a day; the same number in MJ, with no unit, is off by a factor of 1000.
in_mj=$(LC_ALL=C awk -v kj="$(lowest 4 1)" 'BEGIN { printf "%.4f", kj / 1000 }')
key Tab
type_text "$in_mj"
key Return
expect_verdict verdict4 2 "question 4, \"$in_mj\": Right, but in MJ"
differs=$(ew_differing_pixels "$XD_TMP/verdict4.png" "$XD_TMP/verdict2b2.png")
((differs > 0)) || xd_fail "\"Right, but\" looks like \"Not right\""
key shift+Tab
next_question 4

key space
ew_wait_state "$window" "$shot" "buttons: hide5 end; question: black; answer: red"
key space
ew_wait_state "$window" "$shot" "buttons: see6 end; question: black; answer: blank"
ew_cut "$shot" question "$XD_TMP/before-summary.png"
key space
ew_wait_state "$window" "$shot" "buttons: end; question: black; answer: red"
# The question pane keeps every question and gains the summary under them; a student who types
# nothing sees it unchanged at the last answer.
ew_cut "$shot" question "$XD_TMP/after-summary.png"
convert "$XD_TMP/before-summary.png" "$XD_TMP/after-summary.png" -compose darken -composite \
    "$XD_TMP/kept.png"
gained=$(ew_differing_pixels "$XD_TMP/before-summary.png" "$XD_TMP/after-summary.png")
lost=$(ew_differing_pixels "$XD_TMP/kept.png" "$XD_TMP/after-summary.png")
((gained > 0)) || xd_fail "no summary in the question pane after the last answer"
((lost == 0)) || xd_fail "$lost pixels of the questions were erased by the summary"
echo "  after the last answer: the summary under the questions ($gained pixels)"
wmctrl -i -c "$window"
xd_expect_exit "$XD_LAUNCHED" 0

echo "PASS: cachexia answers"
