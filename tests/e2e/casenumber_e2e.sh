#!/usr/bin/env bash
# A real exercise program and its command line: bad arguments are answered on one line with exit
# status 2 and no window, with or without a display; --help and --version need no display, and say
# so on one line where standard output is closed; descriptors 0 to 2 closed at start stay taken;
# and --case N opens the window on the case that casesheet names case N.
#
# Usage: casenumber_e2e.sh EXERCISE PROGRAM CASESHEET
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 EXERCISE PROGRAM CASESHEET" >&2
    exit 2
fi
name=$1
program=$2
casesheet=$3

# shellcheck source=tests/e2e/exercisewindow.bash
source "$(dirname "${BASH_SOURCE[0]}")/exercisewindow.bash"
ew_layout "$name"
[[ -x $program ]] || xd_fail "$program is not an executable"
[[ -x $casesheet ]] || xd_fail "$casesheet is not an executable"

# Qt picks its platform from these as well; none of them may lead it to a desktop.
no_desktop=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM
    -u XDG_SESSION_TYPE)

# The arguments of each row are separated by "|", so that one may hold a blank.
bad_rows=(
    "--case|12a" "--case|-1" "--case|1.5" "--case|" "--case| 5" "--case|+5" "--case|1000000"
    "--frobnicate" "--case" "48213" "--case|1|--case|2"
)

# Runs the program with the arguments of a row, after the command words given, and leaves its
# exit status in status, its output in $tmp/out and $tmp/err.
run()
{
    local words
    IFS='|' read -r -a words <<<"$1"
    if [[ $1 == *"|" ]]; then
        words+=("")
    fi
    shift
    status=0
    timeout 30 "$@" "$program" "${words[@]}" >"$tmp/out" 2>"$tmp/err" || status=$?
}

# One line on standard error, naming the program and what is expected; nothing on standard output.
check_refused()
{
    local row=$1 lines
    lines=$(wc -l <"$tmp/err")
    if ((status != 2)) || [[ -s $tmp/out ]] || ((lines != 1)) ||
        ! grep -q "^$name: .*; expected .* (see $name --help)\$" "$tmp/err"; then
        sed 's/^/    /' "$tmp/err" >&2
        xd_fail "$name ${row//|/ }: status $status (want 2), $(wc -c <"$tmp/out") bytes on standard" \
            "output (want none), $lines lines on standard error (want one naming $name)"
    fi
    echo "  ${row//|/ }: $(cat "$tmp/err")"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "$name: bad arguments, no display"
for row in "${bad_rows[@]}"; do
    run "$row" "${no_desktop[@]}"
    check_refused "$row"
done

echo "$name: help and version, no display"
run "--help" "${no_desktop[@]}"
if ((status != 0)) || [[ -s $tmp/err ]] || ! grep -q -- "--case <N>" "$tmp/out" ||
    [[ $(head -n 1 "$tmp/out") != "Usage: $name [options]" ]]; then
    xd_fail "$name --help: status $status, $(cat "$tmp/out" "$tmp/err")"
fi
echo "  --help: $(head -n 1 "$tmp/out")"
run "--version" "${no_desktop[@]}"
if ((status != 0)) || [[ -s $tmp/err ]] || ! grep -qx "$name [0-9][0-9.]*" "$tmp/out"; then
    xd_fail "$name --version: status $status, $(cat "$tmp/out" "$tmp/err")"
fi
echo "  --version: $(cat "$tmp/out")"

echo "$name: help and version to a closed output"
for option in --help --version; do
    status=0
    "${no_desktop[@]}" timeout 30 "$program" "$option" >&- 2>"$tmp/err" || status=$?
    said="$name: could not write to standard output: Bad file descriptor"
    if ((status != 1)) || [[ $(cat "$tmp/err") != "$said" ]]; then
        xd_fail "$name $option >&-: status $status (want 1), said '$(cat "$tmp/err")' (want '$said')"
    fi
    echo "  $option: $(cat "$tmp/err")"
done

# Started with standard input, output and error closed, the program holds them on /dev/null, so
# that none of its own files (Qt's event descriptor, a font) lands where they would be used.
echo "$name: started with descriptors 0 to 2 closed"
"${no_desktop[@]}" QT_QPA_PLATFORM=offscreen "$program" --case 1 <&- >&- 2>&- &
started=$!
# Qt's event loop has its eventfd once the application exists, long after main() began.
event_fd()
{
    local fd
    for fd in /proc/"$started"/fd/*; do
        if [[ $(readlink "$fd" 2>/dev/null) == "anon_inode:[eventfd]" ]]; then
            echo "${fd##*/}"
            return 0
        fi
    done
    return 1
}
deadline=$((SECONDS + 30))
until event_fd >/dev/null || ((SECONDS >= deadline)) || ! kill -0 "$started" 2>/dev/null; do
    sleep 0.05
done
held=$(for fd in 0 1 2; do readlink "/proc/$started/fd/$fd" || echo closed; done | paste -sd ' ')
eventfd=$(event_fd || echo none)
kill "$started" 2>/dev/null || true
wait "$started" 2>/dev/null || true
[[ $eventfd != none && $held == "/dev/null /dev/null /dev/null" ]] ||
    xd_fail "$name started with 0 to 2 closed holds '$held' there, its eventfd at $eventfd"
echo "  0 to 2: $held; eventfd at $eventfd"

rm -rf "$tmp"
xd_start
tmp=$XD_TMP

# Every window made on the desktop is logged by xev as it is created and mapped. A property set on
# the root window afterwards marks where a run's events end, so nothing waits on a guess. It is
# set again until xev logs it, as xev may not be watching yet when it is first set.
xev -root -event substructure -event property >"$tmp/xev.log" 2>&1 &
XD_PIDS+=($!)
marks=0
mark()
{
    marks=$((marks + 1))
    xd_until 10 "xev did not see mark $marks" set_and_see_mark
    logged=$(wc -l <"$tmp/xev.log")
}
set_and_see_mark()
{
    xprop -root -f CASENUMBER_E2E_MARK 32c -set CASENUMBER_E2E_MARK "$marks"
    tail -n +"$((logged + 1))" "$tmp/xev.log" | grep -q "(CASENUMBER_E2E_MARK)"
}
logged=0
mark

windows_made_since()
{
    tail -n +"$(($1 + 1))" "$tmp/xev.log" | grep -c -E "^(CreateNotify|MapNotify)" || true
}

for number in 48213 999999; do
    echo "$name: --case $number on a desktop"
    sheet=$(node "$(dirname "${BASH_SOURCE[0]}")/../sheetmodel.js" caption "$casesheet" "$name" \
        --case "$number")
    [[ $sheet == "${EW_CAPTION}case $number" ]] ||
        xd_fail "casesheet's sheet is captioned '$sheet', not '${EW_CAPTION}case $number'"
    before=$logged
    xd_launch "$program" --case "$number"
    window=$(xd_find_window --name "^${EW_CAPTION}case $number\$")
    caption=$(xdotool getwindowname "$window")
    # The caption names the case as casesheet's sheet does.
    [[ $caption == "$sheet" ]] ||
        xd_fail "the caption is '$caption', and casesheet's sheet is captioned '$sheet'"
    xd_wait_maximised "$window"
    ew_click "$window" end
    xd_expect_exit "$XD_LAUNCHED" 0
    mark
    made=$(windows_made_since "$before")
    # Shows that the watch sees a window when there is one.
    ((made > 0)) || xd_fail "xev saw no window made while $name showed one"
    echo "  caption '$caption'; $made window events seen"
done

echo "$name: bad arguments on a desktop make no window"
for row in "--case|12a" "--frobnicate"; do
    before=$logged
    run "$row" env QT_QPA_PLATFORM=xcb
    check_refused "$row"
    mark
    made=$(windows_made_since "$before")
    ((made == 0)) || xd_fail "$name ${row//|/ } made $made windows: $(tail -n +"$((before + 1))" "$tmp/xev.log")"
done

echo "PASS: $name"
