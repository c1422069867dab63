#!/usr/bin/env bash
# Start-up cost of the programs against a bare maximised Qt window, on a private 1024x768
# desktop with openbox.
#
# Usage: tools/benchmark.sh BUILD_DIR [RUNS]
#
# For each program, RUNS times (15 by default, after one unmeasured warm-up), interleaved:
#   map     time from launch to the window manager mapping the window's frame, read from the
#           root window's MapNotify event as it arrives (xev); microsecond clock, so the
#           resolution is the event's delivery, well under a millisecond;
#   cpu     user + system CPU seconds of the whole run, which also counts the first paint
#           that follows the map (the window is closed half a second after it appears), to the
#           millisecond (bash's time);
#   rss     peak resident memory (VmHWM) as the window is closed: start-up and first paint.
# Nothing stands between launch and program: a wrapper such as GNU time would add its own start
# to every map time, and prints CPU seconds to two decimals only, about a tenth of a run.
# Medians are printed with their ratios to the bare window. A second reference, textwindow (the
# bare window showing one line of text), is measured alongside for context: drawing any text
# makes Qt load fontconfig, which the bare window never does, so the programs' ratios to it
# show what they cost beyond that.
set -euo pipefail

if (($# < 1 || $# > 2)); then
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
fi
build=$1
runs=${2:-15}

# shellcheck source=tools/xdesktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/xdesktop.sh"

programs=("$build/tools/benchmark/barewindow" "$build/tools/benchmark/textwindow")
for name in slimming cachexia; do
    if [[ -x $build/calculations/$name/$name ]]; then
        programs+=("$build/calculations/$name/$name")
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

# One run: prints "map_ms cpu_s rss_kb".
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

# The medians of a program's runs: "map_ms cpu_s rss_kb".
medians()
{
    local column
    for column in 1 2 3; do
        cut -d' ' -f"$column" "$XD_TMP/$1.runs" | median
    done | paste -sd' '
}

for program in "${programs[@]}"; do
    measure "$program" >/dev/null
done
for ((i = 1; i <= runs; i++)); do
    for program in "${programs[@]}"; do
        measure "$program" >>"$XD_TMP/$(basename "$program").runs"
    done
done

echo "medians of $runs runs; textwindow, the bare window with one line of text, is a reference only"
printf '%-12s %8s %8s %8s   %-20s %s\n' "" "" "" "" "to barewindow" "to textwindow"
printf '%-12s %8s %8s %8s   %-20s %s\n' program map_ms cpu_s rss_kb "map  cpu  rss" "map  cpu  rss"
read -r bare_map bare_cpu bare_rss <<<"$(medians barewindow)"
read -r text_map text_cpu text_rss <<<"$(medians textwindow)"
for program in "${programs[@]}"; do
    name=$(basename "$program")
    read -r map cpu rss <<<"$(medians "$name")"
    awk -v n="$name" -v m="$map" -v c="$cpu" -v r="$rss" \
        -v bm="$bare_map" -v bc="$bare_cpu" -v br="$bare_rss" \
        -v tm="$text_map" -v tc="$text_cpu" -v tr="$text_rss" 'BEGIN {
            printf "%-12s %8s %8.3f %8s", n, m, c, r
            if (n != "barewindow")
                printf "   %.2f %.2f %.2f      ", m / bm, c / bc, r / br
            if (n != "barewindow" && n != "textwindow")
                printf " %.2f %.2f %.2f", m / tm, c / tc, r / tr
            printf "\n"
        }'
done
