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
. bench/gegen_wine.sh
n="${2:-1000}"
shift 2 || shift $#
[ $# -gt 0 ] || set -- de fr es it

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
