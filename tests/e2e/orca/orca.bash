# shellcheck shell=bash
# Orca, the screen reader, on the private desktop of xdesktop.bash, and what it says: the
# accessibility bus and registry, Orca with a speech server of the tests' own (e2espeech.py,
# which writes each utterance as a line of a file), and waits for speech, compared as speech
# (heard.py). The desktop programs' test and the pages' test share it.
#
# A script sources it, calls sr_private_session "$0" "$@" first, then xd_start and sr_start.
# Needs: orca, at-spi2-core, dbus, and /usr/bin/python3.

SR_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ORCA_PID=""

# Everything runs on a session bus of its own, so that the accessibility bus, the registry and
# the programs that Orca hears are the test's alone.
sr_private_session()
{
    if [[ -z ${SR_PRIVATE_SESSION:-} ]]; then
        command -v dbus-run-session >/dev/null || {
            echo "FAIL: dbus-run-session is missing (tools/setup --tests installs it)" >&2
            exit 1
        }
        SR_PRIVATE_SESSION=1 exec dbus-run-session -- "$@"
    fi
}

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

# Only one Orca per user can run. One that an earlier run of these tests left behind (its
# preferences folder bears their mark) is ended; anyone else's is waited for a while.
sr_other_orcas()
{
    pgrep -u "$(id -u)" -x orca || true
}

sr_clear_stale_orcas()
{
    local pid deadline=$((SECONDS + 10))
    for pid in $(sr_other_orcas); do
        if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'screenreader-e2e\.'; then
            echo "ending Orca $pid, left behind by an earlier run of a screen-reader test"
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    while [[ -n $(sr_other_orcas) ]]; do
        ((SECONDS < deadline)) ||
            xd_fail "another Orca of this user is running (pid $(sr_other_orcas | xargs)); only one can run"
        sleep 0.2
    done
}

# Asked without starting it: the session bus would otherwise start a launcher of its own.
sr_has_a11y_bus()
{
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# After xd_start: a home of the test's own, and the accessibility bus and registry, through which
# the programs started later tell what they show (Orca, or atspi.py, reads it there).
sr_start_bus()
{
    local tool
    for tool in /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd /usr/bin/python3; do
        command -v "$tool" >/dev/null || xd_fail "$tool is missing (tools/setup --tests installs it)"
    done
    # The shell's notice of the kill is no news.
    trap 'sr_stop_orca 2>/dev/null; xd_stop' EXIT

    export XDG_RUNTIME_DIR=$XD_TMP/runtime HOME=$XD_TMP/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
    export E2E_SPEECH_FILE=$XD_TMP/speech.txt
    : >"$E2E_SPEECH_FILE"

    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$XD_TMP/at-spi-bus.log" 2>&1 &
    XD_PIDS+=($!)
    xd_until 15 "the accessibility bus did not start" sr_has_a11y_bus
    /usr/libexec/at-spi2-registryd >"$XD_TMP/registryd.log" 2>&1 &
    XD_PIDS+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
}

# After xd_start: the accessibility bus and registry, and Orca, once it has greeted.
sr_start()
{
    local prefs
    command -v orca >/dev/null || xd_fail "orca is missing (tools/setup --tests installs it)"
    sr_start_bus

    prefs=$(mktemp -d "$XD_TMP/screenreader-e2e.XXXXXX")
    cp "$SR_HERE/user-settings.conf" "$SR_HERE/e2espeech.py" "$prefs/"
    # Two runs of the tests side by side (two builds, two presets) take turns with Orca rather
    # than fail; the lock is held until this test ends, when its descriptor closes.
    exec {SR_LOCK}>>"/tmp/energybalance-orca-$(id -u).lock"
    flock -w 900 "$SR_LOCK" || xd_fail "another screen-reader test held Orca for 15 minutes"
    sr_clear_stale_orcas
    # In English whatever the machine's language, so that its role names are known words.
    LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en \
        orca -u "$prefs" --debug-file "$XD_TMP/orca-debug.log" >"$XD_TMP/orca.log" 2>&1 &
    ORCA_PID=$!
    sr_wait_said "Orca starting" "Screen reader on."
}

# Lines of speech so far; each check reads only what was said after its mark. The log shows
# each line once.
SR_HEARD=0
SR_LOGGED=0
sr_mark()
{
    SR_HEARD=$(wc -l <"$E2E_SPEECH_FILE")
}

sr_said_since_mark()
{
    tail -n +"$((SR_HEARD + 1))" "$E2E_SPEECH_FILE"
}

# Since the mark, Orca has said each text, in this order, whatever else it said around them.
sr_has_said()
{
    sr_said_since_mark | /usr/bin/python3 -B "$SR_HERE/heard.py" said "$@" 2>/dev/null
}

# A notification is read as its role, then its name, in one utterance; one line of the file.
sr_has_announced()
{
    sr_said_since_mark | /usr/bin/python3 -B "$SR_HERE/heard.py" utterance "notification $1"
}

# Fails with what Orca said since the mark.
sr_fail_check()
{
    local what=$1 check=$2
    shift 2
    echo "Orca said:" >&2
    sr_said_since_mark | sed 's/^/    /' >&2
    if [[ $check == sr_has_said ]]; then
        sr_said_since_mark | /usr/bin/python3 -B "$SR_HERE/heard.py" said "$@" || true
    fi
    xd_fail "$what: Orca did not say \"$*\" ($check)"
}

# Shows what Orca said since the last it showed.
sr_log()
{
    local total from=$((SR_LOGGED > SR_HEARD ? SR_LOGGED : SR_HEARD))
    total=$(wc -l <"$E2E_SPEECH_FILE")
    sed -n "$((from + 1)),${total}s/^/    Orca: /p" "$E2E_SPEECH_FILE"
    SR_LOGGED=$total
}

# Waits until CHECK holds for the texts, failing after a while with what Orca said; logs what
# Orca said meanwhile.
sr_wait()
{
    local what=$1 check=$2 deadline=$((SECONDS + 15))
    shift 2
    until "$check" "$@"; do
        ((SECONDS < deadline)) || sr_fail_check "$what" "$check" "$@"
        kill -0 "$ORCA_PID" 2>/dev/null || xd_fail "Orca ended: $(tail -n 5 "$XD_TMP/orca.log")"
        sleep 0.1
    done
    sr_log
}

# Microseconds from an arbitrary start, exact where SECONDS counts whole seconds.
sr_now_us()
{
    echo $((10#${EPOCHREALTIME/./}))
}

# Waits until Orca has said nothing new for two seconds, measured from its last utterance, and
# up to twice that on a loaded machine (a page's test waits so a dozen times); fails if it never
# falls quiet.
sr_wait_quiet()
{
    local factor quiet_us lines said now quiet_since deadline
    factor=$(xd_load_factor 2)
    quiet_us=$(awk -v f="$factor" 'BEGIN { printf "%d", 2000000 * f }')
    quiet_since=$(sr_now_us)
    deadline=$((quiet_since + 8 * quiet_us))
    lines=$(wc -l <"$E2E_SPEECH_FILE")
    while :; do
        sleep 0.1
        now=$(sr_now_us)
        said=$(wc -l <"$E2E_SPEECH_FILE")
        if ((said != lines)); then
            lines=$said
            quiet_since=$now
        elif ((now - quiet_since >= quiet_us)); then
            return 0
        fi
        ((now < deadline)) || xd_fail "Orca never fell quiet for $((quiet_us / 1000)) ms"
    done
}

# As sr_wait_said, and still so once Orca has fallen quiet: speech that comes later (a live
# region's queue, a repeat out of order) counts too.
sr_wait_said_all()
{
    local what=$1
    shift
    sr_wait "$what" sr_has_said "$@"
    sr_wait_quiet
    sr_has_said "$@" || sr_fail_check "$what (once Orca was quiet)" sr_has_said "$@"
    sr_log
}

sr_wait_said()
{
    local what=$1
    shift
    sr_wait "$what" sr_has_said "$@"
}

sr_wait_announced()
{
    sr_wait "$1" sr_has_announced "$2"
}
