#!/bin/sh
# The Windows program in a console window of its own, as after a drop onto
# the .exe: under Xvfb, wineconsole shows a real console window, and the
# learner's answer to the language question is typed with umlauts. The
# answer "Französisch" must arrive as typed (read as Unicode), so the file
# is voiced in French: its recording equals that of "-l fr".
#   tests/konsolenfenster_test.sh PROGRAMM.exe PREFIX
set -u
programm=$1
WINEPREFIX=$2
export WINEPREFIX WINEDEBUG=-all LANG=C.UTF-8
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

pakete="xvfb xdotool"
# shellcheck disable=SC2086
"$(dirname "$0")/../scripts/install-deps.sh" $pakete

arbeit=$(mktemp -d)
bildschirm=:$((90 + $$ % 9))
Xvfb "$bildschirm" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$arbeit"' EXIT
export DISPLAY=$bildschirm
sleep 2
mkdir -p "$WINEPREFIX" "$arbeit/gefragt" "$arbeit/vorgabe"
"$wine" wineboot -i </dev/null >/dev/null 2>&1
vokabeln='<v><vokabelsatz><sprzwei>chat</sprzwei><bemerkung/></vokabelsatz></v>'
printf '%s' "$vokabeln" >"$arbeit/gefragt/T.vok2"
printf '%s' "$vokabeln" >"$arbeit/vorgabe/T.vok2"

# The same word voiced with the language given.
(cd "$arbeit/vorgabe" && "$wine" "$programm" -l fr -s offline T.vok2 \
    </dev/null >/dev/null 2>&1)

datei="Z:$(printf '%s' "$arbeit/gefragt/T.vok2" | tr '/' '\\')"
wineconsole "$programm" -s offline "$datei" </dev/null >/dev/null 2>&1 &
konsole=$!
sleep 8
xdotool type --delay 60 'Französisch'
xdotool key Return
i=0
while [ ! -f "$arbeit/gefragt/T-mp3/1.mp3" ] && [ $i -lt 60 ]; do
    sleep 1
    i=$((i + 1))
done
sleep 2
import -window root "${KONSOLENBILD:-/dev/null}" 2>/dev/null || true
xdotool key Return  # "Zum Beenden die Eingabetaste drücken."
sleep 2
kill "$konsole" 2>/dev/null

if cmp -s "$arbeit/gefragt/T-mp3/1.mp3" "$arbeit/vorgabe/T-mp3/1.mp3"; then
    echo "Konsolenfenster: 1 passed, 0 failed"
    exit 0
fi
echo "FEHLGESCHLAGEN: die Antwort „Französisch“ im Konsolenfenster ergab nicht Französisch"
echo "Konsolenfenster: 0 passed, 1 failed"
exit 1
