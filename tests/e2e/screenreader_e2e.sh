#!/usr/bin/env bash
# Orca, the screen reader, listening to a real exercise program on a private desktop: after
# "See answer 1" it must say answer 1 with the case's own numbers, and after "Hide answer 1"
# question 2, with the buttons pressed by mouse and, in a second run, by keyboard. What Orca says
# is written to a file by a speech server of the test's own (orca/e2espeech.py); what it ought to
# say comes from casesheet, for the case number that the window's caption names.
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

# Everything runs on a session bus of its own, so that the accessibility bus, the registry and the
# programs that Orca hears are this test's alone.
if [[ -z ${SR_PRIVATE_SESSION:-} ]]; then
    command -v dbus-run-session >/dev/null || {
        echo "FAIL: dbus-run-session is missing (tools/setup --tests installs it)" >&2
        exit 1
    }
    SR_PRIVATE_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

# shellcheck source=tests/e2e/exercisewindow.bash
source "$here/exercisewindow.bash"
ew_layout "$name"
[[ -x $program ]] || xd_fail "$program is not an executable"
[[ -x $casesheet ]] || xd_fail "$casesheet is not an executable"
for tool in orca /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
    command -v "$tool" >/dev/null || xd_fail "$tool is missing (tools/setup --tests installs it)"
done

ORCA_PID=""

# Orca does not end on SIGTERM alone: it hangs while it unregisters from the registry.
sr_stop_orca()
{
    [[ -n $ORCA_PID ]] || return 0
    kill "$ORCA_PID" 2>/dev/null || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$ORCA_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$ORCA_PID" 2>/dev/null || true
    wait "$ORCA_PID" 2>/dev/null || true
    ORCA_PID=""
}

# Only one Orca per user can run. One that an earlier run of this test left behind (its
# preferences folder bears this test's mark) is ended; anyone else's is waited for a while.
sr_other_orcas()
{
    pgrep -u "$(id -u)" -x orca || true
}

sr_clear_stale_orcas()
{
    local pid deadline=$((SECONDS + 10))
    for pid in $(sr_other_orcas); do
        if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'screenreader-e2e\.'; then
            echo "ending Orca $pid, left behind by an earlier run of this test"
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    while [[ -n $(sr_other_orcas) ]]; do
        ((SECONDS < deadline)) ||
            xd_fail "another Orca of this user is running (pid $(sr_other_orcas | xargs)); only one can run"
        sleep 0.2
    done
}

xd_start
# The shell's notice of the kill is no news.
trap 'sr_stop_orca 2>/dev/null; xd_stop' EXIT

export XDG_RUNTIME_DIR=$XD_TMP/runtime HOME=$XD_TMP/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
export E2E_SPEECH_FILE=$XD_TMP/speech.txt
: >"$E2E_SPEECH_FILE"

# Asked without starting it: the session bus would otherwise start a launcher of its own.
has_a11y_bus()
{
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$XD_TMP/at-spi-bus.log" 2>&1 &
XD_PIDS+=($!)
xd_until 15 "the accessibility bus did not start" has_a11y_bus
/usr/libexec/at-spi2-registryd >"$XD_TMP/registryd.log" 2>&1 &
XD_PIDS+=($!)

prefs=$(mktemp -d "$XD_TMP/screenreader-e2e.XXXXXX")
cp "$here/orca/user-settings.conf" "$here/orca/e2espeech.py" "$prefs/"
sr_clear_stale_orcas
# In English whatever the machine's language, so that its role names are known words.
LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en \
    orca -u "$prefs" --debug-file "$XD_TMP/orca-debug.log" >"$XD_TMP/orca.log" 2>&1 &
ORCA_PID=$!

# Lines of speech so far; each check reads only what was said after its mark. The log shows
# each line once.
heard=0
logged=0
sr_mark()
{
    heard=$(wc -l <"$E2E_SPEECH_FILE")
}

sr_said_since_mark()
{
    tail -n +"$((heard + 1))" "$E2E_SPEECH_FILE"
}

sr_has_said()
{
    sr_said_since_mark | tr '\n' ' ' | grep -qF -- "$1"
}

# A notification is read as its role, then its name, in one utterance; one line of the file.
sr_has_announced()
{
    sr_said_since_mark | grep -qxF -- "notification $1"
}

sr_wait()
{
    local what=$1 check=$2 expected=$3 deadline=$((SECONDS + 15))
    until "$check" "$expected"; do
        if ((SECONDS >= deadline)); then
            echo "Orca said:" >&2
            sr_said_since_mark | sed 's/^/    /' >&2
            xd_fail "$what: Orca did not say \"$expected\" ($check)"
        fi
        kill -0 "$ORCA_PID" 2>/dev/null || xd_fail "Orca ended: $(tail -n 5 "$XD_TMP/orca.log")"
        sleep 0.1
    done
    local total from=$((logged > heard ? logged : heard))
    total=$(wc -l <"$E2E_SPEECH_FILE")
    sed -n "$((from + 1)),${total}s/^/    Orca: /p" "$E2E_SPEECH_FILE"
    logged=$total
}

sr_wait_said()
{
    sr_wait "$1" sr_has_said "$2"
}

sr_wait_announced()
{
    sr_wait "$1" sr_has_announced "$2"
}

sr_wait_said "Orca starting" "Screen reader on."

# One section of the case sheet ("answer 1", "next 1"), as one line of single blanks.
sheet_section()
{
    "$casesheet" "$name" --case "$1" |
        awk -v want="--- $2" '$0 == want { on = 1; next } /^--- / { on = 0 } on' |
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

# Moves the keyboard focus to a button with Tab, as a person listening to Orca would: Tab until
# Orca names it. The tab order is a loop through a handful of controls, whatever has the focus.
focus_by_keyboard()
{
    local caption=$1 presses
    xdotool windowactivate --sync "$window"
    for ((presses = 0; presses < 8; presses++)); do
        sr_mark
        xdotool key Tab
        sleep 0.4
        if sr_has_said "$caption push button"; then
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
    sr_wait_announced "See answer 1 by $how" "$(sheet_section "$case" "answer 1")"
    echo "  after \"See answer 1\" Orca said answer 1"
    press "$how" hide1 "Hide answer 1"
    sr_wait_announced "Hide answer 1 by $how" "$(sheet_section "$case" "next 1")"
    echo "  after \"Hide answer 1\" Orca said question 2"
    close_window
done

echo "PASS: $name"
