#!/usr/bin/env bash
# Start-up cost of the programs against a bare Qt window (one maximised window with one push
# button), on a private 1024x768 desktop with openbox.
#
# Usage: tools/benchmark.sh BUILD_DIR [RUNS]
#
# instructions  executed from launch to the end of the first paint, counted by callgrind: one
#         run each, under valgrind. The count stays the same on a busy machine, where times do
#         not; it is the measure to compare. The first paint ends where the first
#         QBackingStore::flush returns: callgrind dumps its counts there (--dump-after), and
#         the window is closed once the dump is written, so nothing in the program or the
#         shipped code has to know that it is being measured.
# Then RUNS times each (15 by default, after one unmeasured warm-up; 0 skips them), interleaved:
#   map     time from launch to the window manager mapping the window's frame, read from the
#           root window's MapNotify event as it arrives (xev); microsecond clock, so the
#           resolution is the event's delivery, well under a millisecond;
#   cpu     user + system CPU seconds of the whole run, which also counts the first paint
#           that follows the map (the window is closed half a second after it appears), to the
#           millisecond (bash's time);
#   rss     peak resident memory (VmHWM) as the window is closed: start-up and first paint.
# Nothing stands between launch and program in the timed runs: a wrapper such as GNU time would
# add its own start to every map time, and prints CPU seconds to two decimals only, about a
# tenth of a run. Times move with whatever else the machine is doing; read their ratios as
# rough. Medians are printed with their ratios to the bare window.
set -euo pipefail

if (($# < 1 || $# > 2)); then
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
fi
build=$1
runs=${2:-15}

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/xdesktop.bash
source "$here/../tests/e2e/xdesktop.bash"

command -v valgrind >/dev/null || xd_fail "valgrind is missing (tools/setup --benchmark installs it)"
programs=("$build/tools/benchmark/barewindow")
# Every exercise of ENERGY_EXERCISES, as the build lists them, that is built.
[[ -f $build/exercises.txt ]] || xd_fail "$build/exercises.txt is missing: is $build a configured build?"
mapfile -t exercises <"$build/exercises.txt"
for name in "${exercises[@]}"; do
    if [[ -x $build/calculations/desktop/programs/$name ]]; then
        programs+=("$build/calculations/desktop/programs/$name")
    fi
done
for program in "${programs[@]}"; do
    [[ -x $program ]] || xd_fail "$program is not built"
done

xd_start
coproc XEV { exec stdbuf -oL xev -root -event substructure; }
XD_PIDS+=("$XEV_PID")
xev_out=${XEV[0]}
sleep 0.3

micros()
{
    echo "${1/./}"
}

# Instructions from launch to the end of the first paint.
count_instructions()
{
    local program=$1 name out pid window
    name=$(basename "$program")
    out=$XD_TMP/$name.callgrind
    QT_QPA_PLATFORM=xcb valgrind --tool=callgrind --callgrind-out-file="$out" \
        '--dump-after=QBackingStore::flush*' "$program" 2>"$XD_TMP/$name.valgrind" &
    pid=$!
    XD_PIDS+=("$pid")
    window=$(xd_find_window --class "^$name\$")
    xd_until 120 "$name under callgrind did not paint" test -s "$out.1"
    wmctrl -i -c "$window"
    xd_until 60 "$name under callgrind did not end" xd_is_gone "$pid"
    wait "$pid" || xd_fail "$name under callgrind failed: $(tail -n 5 "$XD_TMP/$name.valgrind")"
    xd_forget "$pid"
    awk '/^totals:/ { print $2; found = 1 } END { exit !found }' "$out.1" ||
        xd_fail "no totals in $out.1"
}

# One timed run: prints "map_ms cpu_s rss_kb".
measure()
{
    local program=$1 line start mapped pid child window cpu rss
    local deadline=$((SECONDS + 20))
    # Events of the previous run's closing are not this run's.
    while read -r -t 0.2 line <&"$xev_out"; do :; done
    start=$EPOCHREALTIME
    {
        TIMEFORMAT='%3U %3S'
        time QT_QPA_PLATFORM=xcb "$program" 2>/dev/null
    } 2>"$XD_TMP/cpu" &
    pid=$!
    XD_PIDS+=("$pid")
    while :; do
        read -r -t 20 line <&"$xev_out" || xd_fail "$program did not map a window"
        if [[ $line == MapNotify* ]]; then
            mapped=$EPOCHREALTIME
            break
        fi
        ((SECONDS < deadline)) || xd_fail "$program did not map a window"
    done
    sleep 0.5
    window=$(xd_find_window --class "^$(basename "$program")\$")
    # The timing shell's one child is the program.
    child=$(pgrep -P "$pid")
    rss=$(awk '/^VmHWM:/ { print $2 }' "/proc/$child/status")
    wmctrl -i -c "$window"
    xd_expect_exit "$pid" 0
    read -r -a cpu <"$XD_TMP/cpu"
    awk -v ms=$((($(micros "$mapped") - $(micros "$start")) / 1000)) \
        -v u="${cpu[0]}" -v s="${cpu[1]}" -v rss="$rss" \
        'BEGIN { printf "%d %.3f %d\n", ms, u + s, rss }'
}

median()
{
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The medians of a program's timed runs: "map_ms cpu_s rss_kb", or dashes without runs.
medians()
{
    local column
    if ((runs == 0)); then
        echo "- - -"
        return
    fi
    for column in 1 2 3; do
        cut -d' ' -f"$column" "$XD_TMP/$1.runs" | median
    done | paste -sd' '
}

for program in "${programs[@]}"; do
    count_instructions "$program" >"$XD_TMP/$(basename "$program").instructions"
done
if ((runs > 0)); then
    for program in "${programs[@]}"; do
        measure "$program" >/dev/null
    done
    for ((i = 1; i <= runs; i++)); do
        for program in "${programs[@]}"; do
            measure "$program" >>"$XD_TMP/$(basename "$program").runs"
        done
    done
fi

echo "instructions to the first paint (callgrind, one run); medians of $runs timed runs"
printf '%-12s %14s %8s %8s %8s   %s\n' "" "" "" "" "" "to barewindow"
printf '%-12s %14s %8s %8s %8s   %s\n' program instructions map_ms cpu_s rss_kb "instr  map  cpu  rss"
bare_instructions=$(cat "$XD_TMP/barewindow.instructions")
read -r bare_map bare_cpu bare_rss <<<"$(medians barewindow)"
for program in "${programs[@]}"; do
    name=$(basename "$program")
    read -r map cpu rss <<<"$(medians "$name")"
    awk -v n="$name" -v ir="$(cat "$XD_TMP/$name.instructions")" -v bi="$bare_instructions" \
        -v m="$map" -v c="$cpu" -v r="$rss" -v bm="$bare_map" -v bc="$bare_cpu" -v br="$bare_rss" '
        function ratio(a, b) { return (a == "-") ? "   -" : sprintf("%4.2f", a / b) }
        BEGIN {
            printf "%-12s %14d %8s %8s %8s", n, ir, m, c, r
            if (n != "barewindow")
                printf "   %5.3f %s %s %s", ir / bi, ratio(m, bm), ratio(c, bc), ratio(r, br)
            printf "\n"
        }'
done
