# Shared by the benches that time the Linux program against the .exe under
# Wine; sourced after `cd` to the project folder. Sets $exe (the first
# argument or the default .exe), $linux, $wine and $arbeit (a temporary
# folder with its own Wine prefix and cache, removed on exit), and
# defines:
#   datei N SPRACHE ZIEL   N entries of bench/daten/woerter-SPRACHE.txt, repeated
#   sekunden BEFEHL...     wall-clock seconds of one run, output discarded
exe=$(realpath "${1:-build-win/zv/cli/Zelvarin-Vertonung.exe}")
linux="$(pwd)/build/cli/Zelvarin-Vertonung"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
arbeit=$(mktemp -d)
trap 'WINEPREFIX="$arbeit/prefix" wineserver -k 2>/dev/null; rm -rf "$arbeit"' EXIT
export WINEPREFIX="$arbeit/prefix" WINEDEBUG=-all LANG=C.UTF-8
"$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1 || true
export XDG_CACHE_HOME="$arbeit/cache"

datei() {
    awk -v n="$1" 'BEGIN { printf "<v>" }
        { w[NR] = $0 } END { for (i = 0; i < n; i++)
            printf "<vokabelsatz><sprzwei>%s</sprzwei><bemerkung/></vokabelsatz>", w[i % NR + 1];
          print "</v>" }' "bench/daten/woerter-$2.txt" > "$3"
}
sekunden() {
    start=$(date +%s.%N)
    "$@" </dev/null >/dev/null 2>&1
    ende=$(date +%s.%N)
    echo "$start $ende" | awk '{ printf "%.2f", $2 - $1 }'
}
