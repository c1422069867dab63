#!/usr/bin/env bash
# Drives a real exercise program on a private X desktop as a student would: works through the
# whole case with the mouse, then with Space and Return alone, and ends it with "end" and from
# the window frame.
#
# Usage: exercisewindow_e2e.sh EXERCISE PROGRAM
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 EXERCISE PROGRAM" >&2
    exit 2
fi
name=$1
program=$2

# shellcheck source=tests/e2e/exercisewindow.bash
source "$(dirname "${BASH_SOURCE[0]}")/exercisewindow.bash"
ew_layout "$name"
[[ -x $program ]] || xd_fail "$program is not an executable"
xd_start

open_window()
{
    xd_launch "$program"
    window=$(xd_find_window --name "^$EW_CAPTION")
    xd_wait_maximised "$window"
    shot=$XD_TMP/shot.png
    ew_wait_state "$window" "$shot" "buttons: see1 end; question: black; answer: blank"
}

# The question pane only grows: every pixel of text it held is still there, and there is more.
check_question_grew()
{
    local before=$XD_TMP/question-before.png after=$XD_TMP/question-after.png
    local kept=$XD_TMP/question-kept.png changed lost
    ew_cut "$1" question "$before"
    ew_cut "$2" question "$after"
    convert "$before" "$after" -compose darken -composite "$kept"
    changed=$(ew_differing_pixels "$before" "$after")
    lost=$(ew_differing_pixels "$kept" "$after")
    ((changed > 0)) || xd_fail "$3: the question pane gained no text"
    ((lost == 0)) || xd_fail "$3: $lost pixels of the earlier questions were erased"
}

has_restored_size()
{
    [[ $(xd_client_geometry "$window") == *" 312 206" ]]
}

echo "$name: a whole case, step by step"
open_window
cp "$shot" "$XD_TMP/opening.png"

# Before the first answer only "See answer 1" takes a click; the place of the last Hide button
# is bare background. (Question 1's answer box lies over the places of the next buttons.) What
# that click did shows by the time the next click's effect does, as the window takes them in
# order: "See answer 1" leaves the question pane as it opened.
ew_click "$window" "hide$EW_STEPS"

for ((k = 1; k <= EW_STEPS; k++)); do
    ew_click "$window" "see$k"
    if ((k == 1)); then
        ew_wait_state "$window" "$shot" "buttons: hide1 end; question: black; answer: red" \
            "buttons: end; question: black; answer: red"
        ew_cut "$XD_TMP/opening.png" question "$XD_TMP/question-opening.png"
        ew_cut "$shot" question "$XD_TMP/question-see1.png"
        differs=$(ew_differing_pixels "$XD_TMP/question-opening.png" "$XD_TMP/question-see1.png")
        ((differs == 0)) ||
            xd_fail "a click where \"Hide answer $EW_STEPS\" is hidden changed $differs pixels of the question pane"
    fi
    if ((k < EW_STEPS)); then
        ew_wait_state "$window" "$shot" "buttons: hide$k end; question: black; answer: red"
        cp "$shot" "$XD_TMP/answer.png"
        ew_click "$window" "hide$k"
        ew_wait_state "$window" "$shot" "buttons: see$((k + 1)) end; question: black; answer: blank"
        check_question_grew "$XD_TMP/answer.png" "$shot" "Hide answer $k"
    else
        # Whether the last step shows its Hide button is the window's choice; if it does, that
        # button only clears the answer.
        ew_wait_state "$window" "$shot" "buttons: end; question: black; answer: red" \
            "buttons: hide$k end; question: black; answer: red"
        if [[ $EW_STATE == "buttons: hide$k end;"* ]]; then
            ew_click "$window" "hide$k"
            ew_wait_state "$window" "$shot" "buttons: end; question: black; answer: blank"
        fi
    fi
    echo "  step $k passed"
done
ew_click "$window" end
xd_expect_exit "$XD_LAUNCHED" 0
echo "  \"end\" after the last step: exit status 0"

echo "$name: a whole case with Space and Return alone"
open_window
# Keys as a person types them: to the window that has the input focus, through XTEST.
xdotool windowactivate --sync "$window"
presses=0
press()
{
    local key=space
    ((presses % 2 == 0)) || key=Return
    xdotool key "$key"
    presses=$((presses + 1))
}
for ((k = 1; k <= EW_STEPS; k++)); do
    press
    if ((k < EW_STEPS)); then
        ew_wait_state "$window" "$shot" "buttons: hide$k end; question: black; answer: red"
        cp "$shot" "$XD_TMP/answer.png"
        press
        ew_wait_state "$window" "$shot" "buttons: see$((k + 1)) end; question: black; answer: blank"
        check_question_grew "$XD_TMP/answer.png" "$shot" "key press $presses"
    else
        ew_wait_state "$window" "$shot" "buttons: end; question: black; answer: red"
    fi
done
echo "  every answer and question in $presses presses"
cp "$shot" "$XD_TMP/last.png"
# The window shows something other than the screenshot $1 (and is still there).
shows_other_than()
{
    xd_is_gone "$XD_LAUNCHED" && xd_fail "key press $presses after the last answer ended the program"
    xd_shot "$window" "$shot"
    (($(ew_differing_pixels "$1" "$shot") > 0))
}
for ((i = 0; i < 3; i++)); do
    press
    # The window takes keys in order: once a Tab after the press has moved the focus frame on to
    # "end" and Shift+Tab has brought it back, the press has been taken in too, however busy the
    # machine. Only then can its leaving everything as it was be judged.
    xdotool key Tab
    xd_until 10 "Tab after key press $presses changed nothing" shows_other_than "$XD_TMP/last.png"
    cp "$shot" "$XD_TMP/tabbed.png"
    xdotool key shift+Tab
    xd_until 10 "Shift+Tab after key press $presses changed nothing" \
        shows_other_than "$XD_TMP/tabbed.png"
    differs=$(ew_differing_pixels "$XD_TMP/last.png" "$shot")
    ((differs == 0)) || xd_fail "key press $presses after the last answer changed $differs pixels"
done
echo "  three more presses: still running, nothing changed"
ew_click "$window" end
xd_expect_exit "$XD_LAUNCHED" 0

echo "$name: \"end\" before the first answer"
open_window
ew_click "$window" end
xd_expect_exit "$XD_LAUNCHED" 0
echo "  exit status 0"

echo "$name: restored from maximised, then closed from the frame"
open_window
ew_click "$window" see1
ew_wait_state "$window" "$shot" "buttons: hide1 end; question: black; answer: red"
cp "$shot" "$XD_TMP/maximised.png"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
xd_until 10 "the window did not restore to a 312x206 client area" has_restored_size
# Nothing moves when the window shrinks: what still shows, clear of any scroll bars, is what
# showed maximised.
xd_shot "$window" "$XD_TMP/restored.png"
convert "$XD_TMP/maximised.png" -crop 280x180+0+0 +repage "$XD_TMP/maximised-corner.png"
convert "$XD_TMP/restored.png" -crop 280x180+0+0 +repage "$XD_TMP/restored-corner.png"
moved=$(ew_differing_pixels "$XD_TMP/maximised-corner.png" "$XD_TMP/restored-corner.png")
((moved == 0)) || xd_fail "restoring the window moved the question pane's text ($moved pixels)"
wmctrl -i -c "$window"
xd_expect_exit "$XD_LAUNCHED" 0
echo "  exit status 0"

echo "PASS: $name"
