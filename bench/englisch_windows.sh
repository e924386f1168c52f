#!/bin/sh
# The English offline voice in the Windows program against the Linux one:
# the same N entries of common English words (bench/daten/woerter-en.txt,
# repeated) voiced by build/cli/Zelvarin-Vertonung and by the .exe under
# Wine, each once with the error stream redirected and once in a terminal
# (a pseudo-terminal: the status line drawn for every word, as in a
# console window). Prints a Markdown table of seconds and the ratio.
#   bench/englisch_windows.sh [EXE] [N...]
set -eu
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build-win/zv/cli/Zelvarin-Vertonung.exe}")
shift || true
anzahlen="${*:-300 1000}"
linux="$(pwd)/build/cli/Zelvarin-Vertonung"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
arbeit=$(mktemp -d)
trap 'WINEPREFIX="$arbeit/prefix" wineserver -k 2>/dev/null; rm -rf "$arbeit"' EXIT
export WINEPREFIX="$arbeit/prefix" WINEDEBUG=-all LANG=C.UTF-8
"$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1 || true
export XDG_CACHE_HOME="$arbeit/cache"

datei() {  # datei N ZIEL
    awk -v n="$1" 'BEGIN { printf "<v>" }
        { w[NR] = $0 } END { for (i = 0; i < n; i++)
            printf "<vokabelsatz><sprzwei>%s</sprzwei><bemerkung/></vokabelsatz>", w[i % NR + 1];
          print "</v>" }' bench/daten/woerter-en.txt > "$2"
}
sekunden() {  # sekunden BEFEHL...: wall-clock seconds of one run
    start=$(date +%s.%N)
    "$@" </dev/null >/dev/null 2>&1
    ende=$(date +%s.%N)
    echo "$start $ende" | awk '{ printf "%.2f", $2 - $1 }'
}

echo "| entries | error stream | Linux s | .exe under Wine s | ratio |"
echo "|---:|---|---:|---:|---:|"
for n in $anzahlen; do
    for art in umgeleitet terminal; do
        mkdir -p "$arbeit/l" "$arbeit/w"
        datei "$n" "$arbeit/l/T.vok2"
        datei "$n" "$arbeit/w/T.vok2"
        if [ $art = umgeleitet ]; then
            l=$(cd "$arbeit/l" && sekunden "$linux" -s offline T.vok2)
            w=$(cd "$arbeit/w" && sekunden "$wine" "$exe" -s offline T.vok2)
        else
            l=$(cd "$arbeit/l" && sekunden script -qec "'$linux' -s offline T.vok2" /dev/null)
            w=$(cd "$arbeit/w" && sekunden script -qec "'$wine' '$exe' -s offline T.vok2" /dev/null)
        fi
        echo "$n $art $l $w" | awk '{ printf "| %s | %s | %s | %s | %.1f |\n", $1, $2, $3, $4, $4 / $3 }'
        rm -rf "$arbeit/l" "$arbeit/w"
    done
done
