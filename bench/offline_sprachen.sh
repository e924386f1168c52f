#!/bin/sh
# The offline voice per language, the Linux program against the Windows
# one: N entries of common words (bench/daten/woerter-SPRACHE.txt,
# repeated) voiced with -s offline -l SPRACHE by build/cli/Zelvarin-Vertonung
# and by the .exe under Wine, the error stream redirected. Prints a
# Markdown table of seconds, the ratio and the Linux program's ms per
# entry.
#   bench/offline_sprachen.sh [EXE] [N] [SPRACHE...]   (1000; de fr es it)
set -eu
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build-win/zv/cli/Zelvarin-Vertonung.exe}")
n="${2:-1000}"
shift 2 || shift $#
[ $# -gt 0 ] || set -- de fr es it
linux="$(pwd)/build/cli/Zelvarin-Vertonung"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
arbeit=$(mktemp -d)
trap 'WINEPREFIX="$arbeit/prefix" wineserver -k 2>/dev/null; rm -rf "$arbeit"' EXIT
export WINEPREFIX="$arbeit/prefix" WINEDEBUG=-all LANG=C.UTF-8
"$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1 || true
export XDG_CACHE_HOME="$arbeit/cache"

datei() {  # datei N SPRACHE ZIEL
    awk -v n="$1" 'BEGIN { printf "<v>" }
        { w[NR] = $0 } END { for (i = 0; i < n; i++)
            printf "<vokabelsatz><sprzwei>%s</sprzwei><bemerkung/></vokabelsatz>", w[i % NR + 1];
          print "</v>" }' "bench/daten/woerter-$2.txt" > "$3"
}
sekunden() {  # sekunden BEFEHL...: wall-clock seconds of one run
    start=$(date +%s.%N)
    "$@" </dev/null >/dev/null 2>&1
    ende=$(date +%s.%N)
    echo "$start $ende" | awk '{ printf "%.2f", $2 - $1 }'
}

echo "| language | entries | Linux s | .exe under Wine s | ratio | Linux ms per entry |"
echo "|---|---:|---:|---:|---:|---:|"
for sprache in "$@"; do
    mkdir -p "$arbeit/l" "$arbeit/w"
    datei "$n" "$sprache" "$arbeit/l/T.vok2"
    datei "$n" "$sprache" "$arbeit/w/T.vok2"
    l=$(cd "$arbeit/l" && sekunden "$linux" -l "$sprache" -s offline T.vok2)
    w=$(cd "$arbeit/w" && sekunden "$wine" "$exe" -l "$sprache" -s offline T.vok2)
    [ "$(ls "$arbeit/l/T-mp3" | wc -l)" -eq "$n" ] || echo "Linux: nicht alle vertont" >&2
    [ "$(ls "$arbeit/w/T-mp3" | wc -l)" -eq "$n" ] || echo ".exe: nicht alle vertont" >&2
    echo "$sprache $n $l $w" | awk '{ printf "| %s | %s | %s | %s | %.1f | %.0f |\n",
        $1, $2, $3, $4, $4 / $3, 1000 * $3 / $2 }'
    rm -rf "$arbeit/l" "$arbeit/w"
done
