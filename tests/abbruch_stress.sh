#!/bin/sh
# Interrupts the Windows program under Wine many times while it writes
# recordings (Ctrl-C reaches it as the console event that Windows delivers
# on a thread of its own) and counts the runs that leave a temporary file
# behind. A stress script, not a test of CI: each try takes a second or two.
#   tests/abbruch_stress.sh [ANZAHL] [EXE]
# Prints one line per leftover and a summary; exits 1 where any was found.
set -eu
cd "$(dirname "$0")/.."
anzahl=${1:-80}
exe=$(realpath "${2:-build-win/zv/cli/Zelvarin-Vertonung.exe}")
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
arbeit=$(mktemp -d)
trap 'WINEPREFIX="$arbeit/prefix" wineserver -k 2>/dev/null; rm -rf "$arbeit"' EXIT
export WINEPREFIX="$arbeit/prefix" WINEDEBUG=-all LANG=C.UTF-8
export XDG_CACHE_HOME="$arbeit/cache"
"$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1 || true

# 400 short English words: the built-in English voice writes several
# recordings a second, so an interruption often falls on a new file.
awk 'BEGIN { printf "<v>"; for (i = 0; i < 400; i++)
    printf "<vokabelsatz><sprzwei>word %d</sprzwei><bemerkung/></vokabelsatz>", i;
    print "</v>" }' > "$arbeit/T.vok2"

reste=0
abgebrochen=0
i=0
while [ "$i" -lt "$anzahl" ]; do
    i=$((i + 1))
    lauf="$arbeit/lauf"
    rm -rf "$lauf"
    mkdir "$lauf"
    cp "$arbeit/T.vok2" "$lauf/"
    (cd "$lauf" && exec "$wine" "$exe" -l en -s offline T.vok2 \
        </dev/null >/dev/null 2>"$arbeit/fehler") &
    pid=$!
    # Once recordings are being written, a moment more that varies.
    n=0
    while [ ! -f "$lauf/T-mp3/2.mp3" ] && [ "$n" -lt 400 ]; do
        sleep 0.05
        n=$((n + 1))
    done
    sleep "$(awk -v s="$i" 'BEGIN { srand(s); printf "%.3f", rand() * 0.4 }')"
    kill -INT "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 130 ] && abgebrochen=$((abgebrochen + 1))
    gefunden=$(find "$lauf" -name '*.tmp' | sed "s|$lauf/||")
    if [ -n "$gefunden" ]; then
        reste=$((reste + 1))
        echo "Versuch $i (Status $status): $gefunden"
    fi
done
echo "$anzahl Abbrüche, $abgebrochen mit Status 130, $reste mit temporären Dateien"
[ "$reste" -eq 0 ]
