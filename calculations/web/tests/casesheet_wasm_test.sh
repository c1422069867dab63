#!/usr/bin/env bash
# The WebAssembly casesheet, run under node, against the native one, byte for byte: standard
# output, standard error and exit status, for cases 0 to 999 of every exercise (answer key, with
# and without the ranges marked right, and handout; and the model of the sheets as JSON) and for a
# table of edge --draws. The two
# builds format and read numbers by different code where the WebAssembly C++ library lacks the
# floating-point conversions, so this is where a difference would show.
#
# Usage: casesheet_wasm_test.sh NODE WASM_CASESHEET_JS NATIVE_CASESHEET EXERCISE...
set -euo pipefail

node=$1
wasm=$2
native=$3
shift 3
exercises=("$@")

if [[ ! -x $native ]]; then
    echo "FAIL: the native casesheet $native is not built (cmake --build --preset default)" >&2
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Runs both with the given arguments, in a folder of its own, and reports any difference there.
compare()
{
    local dir=$1 status part
    shift
    mkdir -p "$dir"
    status=0
    "$native" "$@" >"$dir/native.out" 2>"$dir/native.err" || status=$?
    echo "$status" >"$dir/native.status"
    status=0
    "$node" "$wasm" "$@" >"$dir/wasm.out" 2>"$dir/wasm.err" || status=$?
    echo "$status" >"$dir/wasm.status"
    for part in status out err; do
        if ! cmp -s "$dir/native.$part" "$dir/wasm.$part"; then
            {
                echo "FAIL: casesheet $(printf '%q ' "$@")differs in its $part:"
                diff "$dir/native.$part" "$dir/wasm.$part" | head -n 8 || true
            } >"$dir/failed"
            return
        fi
    done
}

# Node takes most of the time starting up, so the checks run side by side, one a core.
checks=0
check()
{
    checks=$((checks + 1))
    while (($(jobs -rp | wc -l) >= $(nproc))); do
        wait -n || true
    done
    compare "$tmp/$checks" "$@" &
}

# How many draws a case of the exercise takes: the one count that --draws accepts.
draw_count()
{
    local n zeros=0
    for ((n = 1; n <= 64; n++)); do
        if "$native" "$1" --draws "$zeros" >/dev/null 2>&1; then
            echo "$n"
            return
        fi
        zeros+=",0"
    done
    echo "FAIL: casesheet $1 takes no count of draws up to 64" >&2
    exit 1
}

# Each is given as every draw of a case. Values at the edges of the range and of float: the highest
# draw, the smallest subnormals, numbers lost to zero, and spellings of them that the reader must
# take alike. They make cases with extreme quantities, so every exercise runs them.
taken=(
    0 -0 0.0 -0.0 .5 0.5 5e-1 2.5E-1 0.25 0.1 0.3 00000.5 0.000001 0.999999 0.99999994 0.99999997
    0.49999997 0.50000000000000000000000000001 0x1.fffffep-1 0X1.FFFFFEP-1 0x.8 0x8p-4 0x0.8p0
    0x1p-1 0xffffffp-24 0x1p-127 0x1p-149 0x1p-150 0x1.8p-150 1e-45 1.4e-45 1e-40 7e-46 1e-46
    1e-99999 1e-99999999999999999999999 0e99999999999999999999
)
# What the reader must refuse alike: 1 and what rounds up to it, numbers lost to infinity, signs,
# blanks, and numbers cut short or run on. Refusing takes the same path whatever the exercise, so
# the first one runs them.
refused=(
    1 1.0 0.99999998 0x1p0 -0.5 -0x1p-1 1e39 3.4028236e38 9e99999999999999999999 inf -inf
    infinity INF nan NaN 'nan(1)' '' ' 0.5' '0.5 ' +0.5 --0.5 +-0.5 0x 0x. 0x- 0x-1p-1 . e1 1e
    0.5e 0x1p 0xg 0.5f 0.5.5 abc
)

# The exercise's draws, each given as draw.
draws_of()
{
    local list=$2 i
    for ((i = 1; i < $1; i++)); do
        list+=",$2"
    done
    echo "$list"
}

for exercise in "${exercises[@]}"; do
    check "$exercise" --case 0-999
    check "$exercise" --questions --case 0-999
    # The ranges marked right read the worked answers' numbers back and print new ones.
    check "$exercise" --accepted --case 0-999
    # The model that the teacher's page sets out, ranges and all.
    check "$exercise" --accepted --case 0-99 --json
    n=$(draw_count "$exercise")
    for draw in "${taken[@]}"; do
        check "$exercise" --draws "$(draws_of "$n" "$draw")"
    done
    if [[ $exercise == "${exercises[0]}" ]]; then
        for draw in "${refused[@]}"; do
            check "$exercise" --draws "$(draws_of "$n" "$draw")"
        done
    fi
    # One draw short, one over, and a trailing comma.
    short=$(draws_of $((n - 1)) 0)
    check "$exercise" --draws "$short"
    check "$exercise" --draws "$short,0,0"
    check "$exercise" --draws "$short,"
done

wait
failures=0
for ((c = 1; c <= checks; c++)); do
    if [[ -e $tmp/$c/failed ]]; then
        cat "$tmp/$c/failed"
        failures=$((failures + 1))
    fi
done
echo "$((checks - failures)) passed, $failures failed"
((failures == 0))
