#!/usr/bin/env bash
# Starts a real exercise program where there is no desktop, as from a text console or over ssh
# without X forwarding: it must say so on one line and exit with status 1, not abort.
#
# Usage: nodisplay_e2e.sh EXERCISE PROGRAM
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 EXERCISE PROGRAM" >&2
    exit 2
fi
name=$1
program=$2
[[ -x $program ]] || { echo "FAIL: $program is not an executable" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

# Qt picks its platform from these as well; none of them may lead it to a desktop.
unset_all=(-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)

try()
{
    local what=$1 status=0 lines
    shift
    (cd "$tmp" && env "${unset_all[@]}" "$@" timeout 30 "$program" >"$tmp/out" 2>"$tmp/err") ||
        status=$?
    lines=$(wc -l <"$tmp/err")
    if ((status != 1)) || [[ -s $tmp/out ]] || ((lines != 1)) ||
        ! grep -q "^$name: .*graphical desktop" "$tmp/err"; then
        echo "FAIL: $name $what: status $status (want 1), $(wc -c <"$tmp/out") bytes on" \
            "standard output (want none), $lines lines on standard error (want one naming" \
            "$name):" >&2
        sed 's/^/    /' "$tmp/err" >&2
        failed=1
    else
        echo "ok: $name $what: $(cat "$tmp/err")"
    fi
    if compgen -G "$tmp/core*" >/dev/null; then
        echo "FAIL: $name $what left a core file" >&2
        failed=1
        rm -f "$tmp"/core*
    fi
}

try "with no display named"
try "with a display that does not answer" DISPLAY=:99999
exit "$failed"
