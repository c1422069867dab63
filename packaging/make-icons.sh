#!/bin/sh
# Renders each exercise's menu icon, calculations/NAME/NAME.svg, into the 32 x 32 PNG beside it
# (NAME-32.png) with rsvg-convert (Debian: librsvg2-bin, which tools/setup --icons installs).
# The PNGs are committed, so a build never needs a converter; run this only after changing a
# drawing.
set -eu
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null 2>&1 || tools/setup --icons
cd calculations

for svg in */*.svg; do
    name=${svg%%/*}
    if [ "$svg" = "$name/$name.svg" ]; then
        rsvg-convert --width 32 --height 32 --output "$name/$name-32.png" "$svg"
    fi
done
