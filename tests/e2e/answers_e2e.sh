#!/usr/bin/env bash
# A student types answers into the boxes of the real cachexia program on a private X desktop,
# with the keys alone, as a person types them (XTEST): one verdict of each kind, each read under
# its box as a screen reader reads it (over AT-SPI) and shown in the window's text colour, and
# after the last answer a line more in the question pane, which says how the checks went. The
# answers come from casesheet's key (--accepted) for the case that the caption names.
#
#   question 1: the key's worked number, with a decimal comma       Right
#   question 2: "abc" in the first box, 1 in the second             Cannot read, Not right
#   question 4: the worked number in kJ a day, written as MJ          Right, but in kJ
#
# Beside end, the score so far after every check and reveal, on a button that the keys open
# into each question's state and Escape closes; after See answer 2 the answers typed stay above
# the worked one, with what they were told. The screen is the layout's own, 1024 x 768.
#
# Usage: answers_e2e.sh PROGRAM CASESHEET
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 PROGRAM CASESHEET" >&2
    exit 2
fi
program=$1
casesheet=$2

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=tests/e2e/orca/orca.bash
source "$here/orca/orca.bash"
sr_private_session "$0" "$@"

# shellcheck source=tests/e2e/exercisewindow.bash
source "$here/exercisewindow.bash"
ew_layout cachexia
[[ -x $program ]] || xd_fail "$program is not an executable"
[[ -x $casesheet ]] || xd_fail "$casesheet is not an executable"
xd_start
sr_start_bus

# The worked answer's number for a result of question $1 (the $2nd line of its key), which is
# marked right.
right_answer()
{
    node "$(dirname "${BASH_SOURCE[0]}")/../sheetmodel.js" right "$casesheet" "$1" \
        cachexia --case "$case" --accepted | sed -n "$2p"
}

# The text under a box, as a screen reader reads it; empty while there is none.
verdict_text()
{
    # shellcheck disable=SC2046 # the rectangle is four numbers
    /usr/bin/python3 -B "$here/atspi.py" text "$XD_LAUNCHED" $(ew_rect "$1") || true
}

# Shown, in the window's text colour: ink there and nothing red.
verdict_drawn()
{
    xd_shot "$window" "$shot"
    (($(ew_count "$shot" "$1" ink) > 0 && $(ew_count "$shot" "$1" red) == 0))
}

# Waits until the verdict under a box reads as the pattern says, and is drawn.
expect_verdict()
{
    local control=$1 pattern=$2 what=$3 seen deadline=$((SECONDS + 10))
    # shellcheck disable=SC2053 # the verdict is matched as a pattern
    until seen=$(verdict_text "$control") && [[ $seen == $pattern ]]; do
        ((SECONDS < deadline)) || xd_fail "$what: $control reads \"$seen\", expected \"$pattern\""
        sleep 0.1
    done
    xd_until 10 "$what: \"$seen\" is not drawn in the text colour under the box" \
        verdict_drawn "$control"
    echo "  $what: \"$seen\""
}

# Waits until a pane, as a screen reader reads it, holds every line given, and is drawn.
expect_lines()
{
    local control=$1 what=$2 seen line deadline=$((SECONDS + 10))
    shift 2
    while true; do
        seen=$(verdict_text "$control")
        local missing=""
        for line in "$@"; do
            [[ $'\n'$seen$'\n' == *$'\n'"$line"$'\n'* ]] || missing=$line
        done
        [[ -z $missing ]] && break
        ((SECONDS < deadline)) || xd_fail "$what: $control lacks \"$missing\"; it reads: $seen"
        sleep 0.1
    done
    xd_shot "$window" "$shot"
    (($(ew_count "$shot" "$control" ink) + $(ew_count "$shot" "$control" red) > 0)) ||
        xd_fail "$what: nothing drawn in $control"
    echo "  $what: $control reads \"$*\""
}

# Waits until the button beside end reads the score given, as a screen reader reads it.
expect_score()
{
    local score=$1 what=$2 seen deadline=$((SECONDS + 10))
    until seen=$(verdict_text progressbutton) && [[ $seen == "$score" ]]; do
        ((SECONDS < deadline)) || xd_fail "$what: the progress button reads \"$seen\", not \"$score\""
        sleep 0.1
    done
    echo "  $what: the progress button reads \"$seen\""
}

progress_closed() { [[ -z $(verdict_text progress) ]]; }

# Opens the progress from the control $1 Tabs before its button, waits for the lines given, and
# closes it with Escape, which leaves the focus on the button; then back $1 controls.
read_progress()
{
    local tabs=$1 what=$2 back=()
    shift 2
    for ((; tabs > 0; tabs--)); do
        key Tab
        back+=(shift+Tab)
    done
    key space
    expect_lines progress "$what" "$@"
    key Escape
    xd_until 10 "$what: Escape left the progress open" progress_closed
    key "${back[@]}"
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

right=$(right_answer 1 1)
key Tab
type_text "${right/./,}"
key Return
expect_verdict verdict1 "Right" "question 1, \"${right/./,}\""
expect_score "Score so far: 1 of 6" "after question 1"
# From the box: Check, end, then the progress button.
read_progress 3 "the progress after question 1" " Question 1: Right at the first check" \
    " Question 2: To do" " Score so far: 1 of 6"
key shift+Tab
next_question 1

key Tab
type_text abc
key Tab
type_text 1
key Return
# The pattern's number is 30.1 unless that is a right answer here; the rest is read whole.
expect_verdict verdict2a \
    "Cannot read this as a number: write one such as * or *, without thousands separators" \
    "question 2, \"abc\""
expect_verdict verdict2b "Not right: try again, or see the worked answer" "question 2, \"1\""
key shift+Tab shift+Tab
key space
ew_wait_state "$window" "$shot" "buttons: hide2 end; question: black; answer: red"
expect_lines answer "after See answer 2, the answers typed above the worked one" \
    "    Your answer for the total energy deficit: abc (Could not be read)" \
    "    Your answer for the average deficit per day: 1 (Not right)"
expect_score "Score so far: 1 of 6" "after See answer 2"
# From Hide answer 2 the progress button is next.
read_progress 1 "the progress after See answer 2" " Question 1: Right at the first check" \
    " Question 2: Not right" " Score so far: 1 of 6"
key space
ew_wait_state "$window" "$shot" "buttons: see3 end; question: black; answer: blank"
next_question 3

# The key gives kJ a day; the same number written as MJ is off by a factor of 1000.
as_mj="$(right_answer 4 1) MJ"
key Tab
type_text "$as_mj"
key Return
expect_verdict verdict4 "Right, but in kJ, not MJ" "question 4, \"$as_mj\""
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
