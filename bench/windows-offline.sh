#!/bin/sh
# The offline voice of the Windows program under Wine: voices a file of N
# entries (default 300) with -s offline in English and German (the
# built-in natural voices) and then twice in Latin (espeak-ng, the first
# time with its data still to unpack), and prints the time per entry.
#   bench/windows-offline.sh [N]
set -eu
cd "$(dirname "$0")/.."
n="${1:-300}"
scripts/windows.sh --bauen >/dev/null
exe="$(pwd)/build-win/zv/cli/Zelvarin-Vertonung.exe"
export WINEPREFIX="$(pwd)/build-win/wineprefix" WINEDEBUG=-all
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
"$wine64" reg add 'HKCU\Volatile Environment' /v LOCALAPPDATA \
    /d "Z:$(echo "$ordner/lad" | tr / '\\')" /f >/dev/null 2>&1
wineserver -p >/dev/null 2>&1 || true
{
    echo "<vokabeln>"
    i=1
    while [ "$i" -le "$n" ]; do
        echo "<vokabelsatz><sprzwei>the station number $i</sprzwei><bemerkung/></vokabelsatz>"
        i=$((i + 1))
    done
    echo "</vokabeln>"
} > "$ordner/T.vok2"
cp "$exe" "$ordner/"
cd "$ordner"
messen() {
    start=$(date +%s.%N)
    "$wine64" ./Zelvarin-Vertonung.exe -l "$2" -s offline T.vok2 >/dev/null
    ende=$(date +%s.%N)
    echo "$start $ende" | awk -v n="$n" -v was="$1" \
        '{ s = $2 - $1; printf "| %s | %d | %.2f | %.2f |\n", was, n, s, 1000 * s / n }'
}
echo "| run | words | s | ms per word |"
echo "|---|---:|---:|---:|"
nochmal() {
    "$wine64" ./Zelvarin-Vertonung.exe -r T.vok2 >/dev/null
    rm -rf T-mp3
}
messen "English" en
nochmal
messen "German (its natural voice, data inside the program)" de
nochmal
messen "Latin, first run (unpacks espeak-ng's data)" la
nochmal
messen "Latin, second run" la
"$wine64" reg add 'HKCU\Volatile Environment' /v LOCALAPPDATA \
    /d 'C:\users\'"$(whoami)"'\AppData\Local' /f >/dev/null 2>&1
