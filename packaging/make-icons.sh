#!/bin/sh
# Renders each exercise's menu icon, calculations/NAME/NAME.svg, into the 32 x 32 PNG beside it
# (NAME-32.png) with rsvg-convert (Debian: librsvg2-bin, which tools/setup --icons installs).
# The PNGs are committed, so a build never needs a converter; run this only after changing a
# drawing, naming the exercises whose drawings changed (packaging/make-icons.sh NAME...), or
# none to render them all: another converter's version may render an unchanged drawing anew.
set -eu
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null 2>&1 || tools/setup --icons
cd calculations

render()
{
    rsvg-convert --width 32 --height 32 --output "$1/$1-32.png" "$1/$1.svg"
}

if [ "$#" -gt 0 ]; then
    for name in "$@"; do
        if [ ! -f "$name/$name.svg" ]; then
            echo "make-icons.sh: calculations/$name/$name.svg is not there" >&2
            exit 2
        fi
        render "$name"
    done
    exit 0
fi
for svg in */*.svg; do
    name=${svg%%/*}
    if [ "$svg" = "$name/$name.svg" ]; then
        render "$name"
    fi
done
