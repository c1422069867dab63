#!/bin/sh
# Redraws the window's decorative picture with ImageMagick. It is committed, so a build never
# needs ImageMagick; run this only after changing the drawing. Each program's icon is its
# exercise's own (packaging/make-icons.sh).
set -eu
cd "$(dirname "$0")"

# 165 x 100: an apple on a bathroom scale, a measuring tape along the bottom. Drawn as an 8-bit
# PNG, which settles the palette, and kept as an uncompressed 8-bit BMP for the window: every
# start reads it, and Qt copies a BMP's rows where it would have to inflate a PNG's. The pages
# carry the PNG itself, a tenth of the size, with no chunk (gamma, colour profile) that would let
# a browser show other pixels than the window's.
convert -size 165x100 xc:white \
    -fill '#d8dde3' -stroke '#5a6470' -strokewidth 2 -draw 'roundrectangle 8,22 98,80 10,10' \
    -fill white -stroke '#5a6470' -strokewidth 2 -draw 'circle 53,51 53,33' \
    -stroke '#c02020' -strokewidth 2 -draw 'line 53,51 63,37' \
    -fill '#5a6470' -stroke none -draw 'circle 53,51 55,51' \
    -fill '#d42a1e' -stroke '#8a1a12' -strokewidth 1 -draw 'circle 128,50 128,28' \
    -fill '#d42a1e' -stroke none -draw 'circle 117,47 117,30' \
    -fill '#f07a6a' -draw 'ellipse 118,40 4,7 0,360' \
    -stroke '#6b4a1e' -strokewidth 3 -draw 'line 126,29 129,18' \
    -fill '#3f9a2f' -stroke '#2a6a1e' -strokewidth 1 -draw 'ellipse 138,20 9,4 0,360' \
    -fill '#f2d33a' -stroke '#a08818' -strokewidth 1 -draw 'rectangle 0,86 164,99' \
    -stroke '#3a3a3a' -strokewidth 1 \
    -draw 'line 5,86 5,95' -draw 'line 15,86 15,91' -draw 'line 25,86 25,95' \
    -draw 'line 35,86 35,91' -draw 'line 45,86 45,95' -draw 'line 55,86 55,91' \
    -draw 'line 65,86 65,95' -draw 'line 75,86 75,91' -draw 'line 85,86 85,95' \
    -draw 'line 95,86 95,91' -draw 'line 105,86 105,95' -draw 'line 115,86 115,91' \
    -draw 'line 125,86 125,95' -draw 'line 135,86 135,91' -draw 'line 145,86 145,95' \
    -draw 'line 155,86 155,91' \
    -colors 256 -strip -define png:compression-level=9 -define png:exclude-chunks=all \
    PNG8:picture2.png
convert picture2.png -type Palette -compress None BMP3:picture2.bmp

