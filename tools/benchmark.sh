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
#           that follows the map (the window is closed half a second after it appears);
#   rss     peak resident memory (GNU time's %M, max RSS).
# Medians are printed with their ratios to the bare window.
set -euo pipefail

if (($# < 1 || $# > 2)); then
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
fi
build=$1
runs=${2:-15}

# shellcheck source=tools/xdesktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/xdesktop.sh"

programs=("$build/tools/benchmark/barewindow")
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
    local program=$1 line start mapped pid window usage
    local deadline=$((SECONDS + 20))
    # Events of the previous run's closing are not this run's.
    while read -r -t 0.2 line <&"$xev_out"; do :; done
    start=$EPOCHREALTIME
    QT_QPA_PLATFORM=xcb /usr/bin/time -f '%U %S %M' -o "$XD_TMP/usage" "$program" 2>/dev/null &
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
    wmctrl -i -c "$window"
    xd_expect_exit "$pid" 0
    read -r -a usage <"$XD_TMP/usage"
    awk -v ms=$((($(micros "$mapped") - $(micros "$start")) / 1000)) \
        -v u="${usage[0]}" -v s="${usage[1]}" -v rss="${usage[2]}" \
        'BEGIN { printf "%d %.2f %d\n", ms, u + s, rss }'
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

printf '%-12s %10s %10s %10s   (medians of %d runs)\n' program map_ms cpu_s rss_kb "$runs"
read -r bare_map bare_cpu bare_rss <<<"$(medians barewindow)"
for program in "${programs[@]}"; do
    name=$(basename "$program")
    read -r map cpu rss <<<"$(medians "$name")"
    awk -v n="$name" -v m="$map" -v c="$cpu" -v r="$rss" \
        -v bm="$bare_map" -v bc="$bare_cpu" -v br="$bare_rss" 'BEGIN {
            printf "%-12s %10s %10s %10s", n, m, c, r
            if (n != "barewindow")
                printf "   ratios to barewindow: map %.2f, cpu %.2f, rss %.2f", m / bm, c / bc, r / br
            printf "\n"
        }'
done
