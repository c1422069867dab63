#!/usr/bin/env bash
# Starts a real exercise program on an X desktop without a window manager, as in a bare X session
# or a kiosk: nothing maximises the window there, so it must open at its layout's size, every
# control in sight, and take a click as it does anywhere else.
#
# Usage: nowindowmanager_e2e.sh EXERCISE PROGRAM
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
XD_WM=none xd_start
xd_has_wm && xd_fail "a window manager runs on the desktop that should have none"

has_layout_size()
{
    [[ $(xd_client_geometry "$window") == "0 0 1024 768" ]]
}

echo "$name: opened with no window manager"
xd_launch "$program"
window=$(xd_find_window --name "^$EW_CAPTION")
xd_until 10 "the window did not open at 1024x768: $(xd_client_geometry "$window")" has_layout_size
shot=$XD_TMP/shot.png
ew_wait_state "$window" "$shot" "buttons: see1 end; question: black; answer: blank"
echo "  at $(xd_client_geometry "$window"): $EW_STATE"
ew_click "$window" see1
ew_wait_state "$window" "$shot" "buttons: hide1 end; question: black; answer: red"
echo "  after See answer 1: $EW_STATE"
ew_click "$window" end
xd_expect_exit "$XD_LAUNCHED" 0
echo "  \"end\": exit status 0"

echo "PASS: $name with no window manager"
