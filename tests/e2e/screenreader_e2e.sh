#!/usr/bin/env bash
# Orca, the screen reader, listening to a real exercise program on a private desktop: after
# "See answer 1" it must say answer 1 with the case's own numbers, and after "Hide answer 1"
# question 2, with the buttons pressed by mouse and, in a second run, by keyboard. What Orca says
# is written to a file by a speech server of the test's own (orca/e2espeech.py); what it ought to
# say comes from casesheet, for the case number that the window's caption names; after the answer,
# once, what the progress now shows (question 1 seen without a check). Then the
# right answer typed into question 1's box, and Return: Orca says the verdict and the score so far
# in one utterance, once; a wrong answer after it gets its verdict alone, the first check being
# the one that counts, and so does See answer 1, whose question's state the verdict told; the
# progress button beside end is read as the score, and what it opens as each state.
#
# Usage: screenreader_e2e.sh EXERCISE PROGRAM CASESHEET
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 EXERCISE PROGRAM CASESHEET" >&2
    exit 2
fi
name=$1
program=$2
casesheet=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=tests/e2e/orca/orca.bash
source "$here/orca/orca.bash"
sr_private_session "$0" "$@"

# shellcheck source=tests/e2e/exercisewindow.bash
source "$here/exercisewindow.bash"
ew_layout "$name"
[[ -x $program ]] || xd_fail "$program is not an executable"
[[ -x $casesheet ]] || xd_fail "$casesheet is not an executable"

xd_start
sr_start

# One section of the case sheet ("answer 1", "next 1"), as one line of single blanks.
sheet_section()
{
    node "$here/../sheetmodel.js" section "$casesheet" "$2" "$name" --case "$1" |
        tr -s ' \n\t' '   ' | sed 's/^ *//; s/ *$//'
}

# Starts the program and leaves its window in $window and its case number in $case.
open_window()
{
    local caption
    sr_mark
    xd_launch "$program"
    window=$(xd_find_window --name "^$EW_CAPTION")
    xd_wait_maximised "$window"
    caption=$(xdotool getwindowname "$window")
    case=${caption##* }
    [[ $caption == "$EW_CAPTION"*" $case" && $case =~ ^[0-9]+$ ]] ||
        xd_fail "no case number at the end of the caption \"$caption\""
    # The opening is announced once the window is active, after Orca's greeting of the window.
    sr_wait_said "window opened" "$EW_CAPTION"
    sr_wait_announced "window opened" "$(sheet_section "$case" opening)"
}

close_window()
{
    wmctrl -i -c "$window"
    xd_expect_exit "$XD_LAUNCHED" 0
}

# The control that has the keyboard focus, as AT-SPI tells it: its name and role, then its place.
focused()
{
    /usr/bin/python3 -B "$here/atspi.py" focus "$XD_LAUNCHED" || true
}

focus_moved_from() { [[ $(focused) != "$1" ]]; }

# Moves the keyboard focus to a button with Tab, as a person listening to Orca would: Tab until
# Orca names it. The tab order is a loop through a handful of controls, whatever has the focus.
# Each Tab is waited for on the focus itself; Orca must then name the button that took it.
focus_by_keyboard()
{
    local caption=$1 presses before
    xdotool windowactivate --sync "$window"
    for ((presses = 0; presses < 8; presses++)); do
        before=$(focused)
        sr_mark
        xdotool key Tab
        xd_until 10 "Tab moved the focus nowhere from \"$before\"" focus_moved_from "$before"
        if [[ $(focused) == "$caption push button"$'\t'* ]]; then
            sr_wait_said "Tab to \"$caption\"" "$caption push button"
            return
        fi
    done
    xd_fail "Tab never brought the focus to \"$caption\""
}

press()
{
    local how=$1 button=$2 caption=$3
    if [[ $how == mouse ]]; then
        sr_mark
        ew_click "$window" "$button"
    else
        focus_by_keyboard "$caption"
        sr_mark
        xdotool key space
    fi
}

for how in mouse keyboard; do
    echo "$name: Orca by $how"
    open_window
    echo "  case $case: Orca read the opening"
    press "$how" see1 "See answer 1"
    sr_wait_announced "See answer 1 by $how" \
        "$(sheet_section "$case" "answer 1") Question 1: Seen without a check."
    echo "  after \"See answer 1\" Orca said answer 1"
    press "$how" hide1 "Hide answer 1"
    sr_wait_announced "Hide answer 1 by $how" "$(sheet_section "$case" "next 1")"
    echo "  after \"Hide answer 1\" Orca said question 2"
    close_window
done

echo "$name: Orca hears the verdict and the score so far on answers typed at question 1"
open_window
steps=$EW_STEPS
right=$(node "$here/../sheetmodel.js" right "$casesheet" 1 "$name" --case "$case" --accepted |
    sed -n 1p)
[[ -n $right ]] || xd_fail "casesheet gave no right answer to question 1 of case $case"

# How many utterances since the mark name the score so far.
score_said() { sr_said_since_mark | grep -c "Score so far" || true; }

# Into the box with the mouse (the keyboard's road through the tab order is the loop above), then
# the answer and Return typed; the verdict is announced as new lines are, and the score that the
# check changed after it, in the same utterance.
sr_mark
start=$SECONDS
ew_click "$window" box1
xdotool type --delay 80 "$right"
xdotool key Return
sr_wait_announced "a right answer checked" "Right Score so far: 1 of $steps"
sr_wait_quiet
(($(score_said) == 1)) || sr_fail_check "the score heard once" sr_has_said "Score so far"
echo "  after $right and Return in the box Orca said the verdict and the score, once" \
    "($((SECONDS - start)) s)"

sr_mark
xdotool key ctrl+a
xdotool type --delay 80 1
xdotool key Return
sr_wait_announced "a wrong answer checked" "Not right: try again, or see the worked answer"
echo "  after 1 and Return in the box Orca said the verdict alone"

sr_mark
ew_click "$window" see1
sr_wait_announced "See answer 1 after a check" "$(sheet_section "$case" "answer 1")"
sr_wait_quiet
(($(score_said) == 0)) || sr_fail_check "nothing of the progress repeated" sr_has_said "nothing"
sr_said_since_mark | grep -q "Question 1:" &&
    sr_fail_check "the state the verdict told, not said again" sr_has_said "nothing"
echo "  after \"See answer 1\" Orca said answer 1, and nothing the verdict had said"

# From Hide answer 1, Tab reaches the button beside end, which Orca reads as the score; Space
# opens the progress, and Tab into it reads each question's state.
sr_mark
xdotool key Tab
sr_wait_said "Tab to the progress" "Score so far: 1 of $steps collapsed push button" "Progress"
progress_open()
{
    # shellcheck disable=SC2046 # the rectangle is four numbers
    /usr/bin/python3 -B "$here/atspi.py" text "$XD_LAUNCHED" $(ew_rect progress) >/dev/null
}
xdotool key space
xd_until 10 "Space on the progress button did not open it" progress_open
before=$(focused)
sr_mark
xdotool key Tab
xd_until 10 "Tab moved the focus nowhere from \"$before\"" focus_moved_from "$before"
sr_wait_said "Tab into the open progress" "Question 1: Right at the first check" \
    "Question 2: To do" "Score so far: 1 of $steps"
echo "  the progress button: Orca read the score and the button, then on Space and Tab" \
    "each question's state"
close_window

echo "PASS: $name"
