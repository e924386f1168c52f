#!/bin/sh
# Draws the program's icon (a loudspeaker with sound bars on a blue
# card) with ImageMagick and writes it as a Windows icon with the sizes
# Explorer, the Start menu and the installed apps show.
#   installer/symbol.sh ZIEL.ico
set -eu
ziel=$1
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
/usr/bin/convert -size 256x256 xc:none \
    -fill '#1f5fa8' -draw 'roundrectangle 8,8 247,247 44,44' \
    -fill white -stroke white -strokewidth 2 \
    -draw 'polygon 52,100 92,100 142,56 142,200 92,156 52,156' \
    -draw 'roundrectangle 164,104 178,152 6,6' \
    -draw 'roundrectangle 192,80 206,176 6,6' \
    "$arbeit/gross.png"
for groesse in 16 32 48; do
    /usr/bin/convert "$arbeit/gross.png" -resize "${groesse}x${groesse}" \
        "$arbeit/$groesse.png"
done
/usr/bin/convert "$arbeit/16.png" "$arbeit/32.png" "$arbeit/48.png" \
    "$arbeit/gross.png" "$ziel"
