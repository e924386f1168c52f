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
. bench/gegen_wine.sh
shift || true
anzahlen="${*:-300 1000}"

echo "| entries | error stream | Linux s | .exe under Wine s | ratio |"
echo "|---:|---|---:|---:|---:|"
for n in $anzahlen; do
    for art in umgeleitet terminal; do
        mkdir -p "$arbeit/l" "$arbeit/w"
        datei "$n" en "$arbeit/l/T.vok2"
        datei "$n" en "$arbeit/w/T.vok2"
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
