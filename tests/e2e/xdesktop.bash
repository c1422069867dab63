# shellcheck shell=bash
# A private X desktop for driving the real programs: Xvfb at 1024x768 with openbox, and the
# window operations that the end-to-end test, the screenshot script and the benchmark share.
# Source it, call xd_start, and everything started through it is ended when the shell exits.
# XD_SCREEN sets another screen, as WIDTHxHEIGHTxDEPTH; XD_WM=none leaves out the window manager.
#
# Needs: xvfb, openbox, xdotool, wmctrl, x11-utils (xprop, xwininfo, xev), imagemagick.

XD_TMP=""
XD_PIDS=()
XD_FAILED=""

xd_fail()
{
    echo "FAIL: $*" >&2
    XD_FAILED=1
    exit 1
}

xd_stop()
{
    local i pid
    for ((i = ${#XD_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${XD_PIDS[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    XD_PIDS=()
    if [[ -n $XD_FAILED && -n $XD_TMP ]]; then
        echo "screenshots and logs kept in $XD_TMP" >&2
    elif [[ -n $XD_TMP ]]; then
        rm -rf "$XD_TMP"
    fi
}

# How many times longer than on an idle machine a program may take to show what it does: the
# load on each core, at least 1 and at most $1.
xd_load_factor()
{
    awk -v cores="$(nproc)" -v most="$1" \
        '{ f = $1 / cores; printf "%.2f\n", (f < 1 ? 1 : (f > most ? most : f)) }' /proc/loadavg
}

# Polls a command until it succeeds; the programs give no signal when a click has been handled,
# so every check of the screen waits for its expected state with a deadline instead of sleeping.
xd_until()
{
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if ((SECONDS >= deadline)); then
            xd_fail "$what (waited ${seconds}s)"
        fi
        sleep 0.05
    done
}

xd_has_wm()
{
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'
}

xd_start()
{
    XD_TMP=$(mktemp -d)
    trap xd_stop EXIT
    trap 'exit 130' INT TERM

    # -displayfd picks a free display and reports it once the server accepts clients.
    Xvfb -displayfd 3 -screen 0 "${XD_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
        3>"$XD_TMP/display" 2>"$XD_TMP/xvfb.log" &
    XD_PIDS+=($!)
    xd_until 15 "Xvfb did not start: $(cat "$XD_TMP/xvfb.log")" test -s "$XD_TMP/display"
    DISPLAY=":$(head -n 1 "$XD_TMP/display")"
    export DISPLAY

    # Without a window manager a maximised window keeps its natural size and has no frame to
    # close it from, so nothing is started before openbox has announced itself.
    [[ ${XD_WM:-} == none ]] && return
    openbox --sm-disable >"$XD_TMP/openbox.log" 2>&1 &
    XD_PIDS+=($!)
    xd_until 15 "openbox did not take the screen" xd_has_wm
}

# Starts a program on the private desktop; its pid is left in XD_LAUNCHED.
xd_launch()
{
    QT_QPA_PLATFORM=xcb "$@" &
    XD_LAUNCHED=$!
    XD_PIDS+=("$XD_LAUNCHED")
}

xd_is_gone()
{
    ! kill -0 "$1" 2>/dev/null
}

xd_forget()
{
    local i
    for i in "${!XD_PIDS[@]}"; do
        if [[ ${XD_PIDS[i]} == "$1" ]]; then
            unset 'XD_PIDS[i]'
        fi
    done
    XD_PIDS=("${XD_PIDS[@]}")
}

# Waits for a launched program to end and checks its exit status.
xd_expect_exit()
{
    local pid=$1 expected=$2 status=0
    xd_until 10 "program $pid did not end" xd_is_gone "$pid"
    wait "$pid" || status=$?
    xd_forget "$pid"
    if ((status != expected)); then
        xd_fail "program ended with status $status, expected $expected"
    fi
}

# The id of the mapped top-level window that an xdotool search (--name REGEX, --class NAME)
# finds.
xd_find_window()
{
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible "$@" | head -n 1) || true
    [[ -n $id ]] || xd_fail "no window matching $* appeared"
    echo "$id"
}

# Client area of a window as "x y width height" in root coordinates.
xd_client_geometry()
{
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# The first four numbers of a CARDINAL list property.
xd_cardinals()
{
    xprop "$@" | sed -n 's/^[^=]*= *//p' | tr -d ',' | awk '{ print $1, $2, $3, $4 }'
}

# True once the window manager has maximised the window and its frame covers the work area.
xd_is_maximised()
{
    local id=$1 state wa extents geom
    state=$(xprop -id "$id" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
        return 1
    read -r -a wa <<<"$(xd_cardinals -root _NET_WORKAREA)"
    read -r -a extents <<<"$(xd_cardinals -id "$id" _NET_FRAME_EXTENTS)"
    read -r -a geom <<<"$(xd_client_geometry "$id")"
    ((${#wa[@]} == 4 && ${#extents[@]} == 4)) || return 1
    # Frame extents are left, right, top, bottom.
    ((geom[0] - extents[0] == wa[0] && geom[1] - extents[2] == wa[1] &&
        geom[2] + extents[0] + extents[1] == wa[2] && geom[3] + extents[2] + extents[3] == wa[3]))
}

xd_describe_geometry()
{
    echo "work area $(xd_cardinals -root _NET_WORKAREA)," \
        "frame extents $(xd_cardinals -id "$1" _NET_FRAME_EXTENTS)," \
        "client $(xd_client_geometry "$1"), $(xprop -id "$1" _NET_WM_STATE)"
}

xd_wait_maximised()
{
    local id=$1 deadline=$((SECONDS + 10))
    until xd_is_maximised "$id"; do
        if ((SECONDS >= deadline)); then
            xd_fail "window is not maximised to the work area: $(xd_describe_geometry "$id")"
        fi
        sleep 0.05
    done
}

# A click at a point of the window's client area, as a person would make it.
xd_click()
{
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

xd_shot()
{
    import -window "$1" "$2"
}
