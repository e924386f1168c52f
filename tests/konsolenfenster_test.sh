#!/bin/sh
# The Windows program in a console window of its own, as after a drop onto
# the .exe: under Xvfb, wineconsole shows a real console window, and the
# learner's answer to the language question is typed with umlauts. The
# answer "Französisch" must arrive as typed (read as Unicode), so the file
# is voiced in French: its recording equals that of "-l fr". A second
# window gets an unknown language (asked again) and then Ctrl-Z, which ends
# the run. A third, a right-click run on a long file, gets Ctrl-C while it
# speaks: the window stays with its message until Enter, the file as it
# was.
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
# Gives the keyboard to the newest console window: without a window
# manager, keys go to the window under the pointer, and a new window may
# open elsewhere.
fenster_fokussieren() {
    fenster=$(xdotool search --sync --onlyvisible --class conhost.exe 2>/dev/null | tail -1)
    if [ -n "$fenster" ]; then
        xdotool mousemove --window "$fenster" 20 20 2>/dev/null || true
        xdotool windowfocus --sync "$fenster" 2>/dev/null || true
    fi
}
printf '%s' "$vokabeln" >"$arbeit/gefragt/T.vok2"
printf '%s' "$vokabeln" >"$arbeit/vorgabe/T.vok2"

# The same word voiced with the language given.
(cd "$arbeit/vorgabe" && "$wine" "$programm" -l fr -s offline T.vok2 \
    </dev/null >/dev/null 2>&1)

datei="Z:$(printf '%s' "$arbeit/gefragt/T.vok2" | tr '/' '\\')"
wineconsole "$programm" -s offline "$datei" </dev/null >/dev/null 2>&1 &
konsole=$!
sleep 8
fenster_fokussieren
# The window's title names the file it asks about.
titel=$(xdotool getwindowname "$fenster" 2>/dev/null)
case "$titel" in
    *T.vok2*) titel_ok=1 ;;
    *) titel_ok=0 ;;
esac
# xdotool now and then loses the "ö" on its way into the window (the
# echo shows "Franzsisch"): the program then asks again, and the answer is
# typed once more, as a learner would.
for versuch in 1 2; do
    xdotool type --delay 60 'Französisch'
    xdotool key Return
    i=0
    while [ ! -f "$arbeit/gefragt/T-mp3/1.mp3" ] && [ $i -lt 30 ]; do
        sleep 1
        i=$((i + 1))
    done
    [ -f "$arbeit/gefragt/T-mp3/1.mp3" ] && break
done
sleep 2
import -window root "${KONSOLENBILD:-/dev/null}" 2>/dev/null || true
xdotool key Return  # "Zum Beenden die Eingabetaste drücken."
sleep 2
kill "$konsole" 2>/dev/null

bestanden=0
gescheitert=0
if [ "$titel_ok" -eq 1 ]; then
    bestanden=$((bestanden + 1))
else
    gescheitert=$((gescheitert + 1))
    echo "FEHLGESCHLAGEN: der Fenstertitel nennt die Datei nicht: „$titel“"
fi
if cmp -s "$arbeit/gefragt/T-mp3/1.mp3" "$arbeit/vorgabe/T-mp3/1.mp3"; then
    bestanden=$((bestanden + 1))
else
    gescheitert=$((gescheitert + 1))
    echo "FEHLGESCHLAGEN: die Antwort „Französisch“ im Konsolenfenster ergab nicht Französisch"
fi

# An unknown language: asked again. Ctrl-Z then ends the run, nothing
# changed; the window waits for Enter, so that its message can be read.
mkdir -p "$arbeit/abbruch"
printf '%s' "$vokabeln" >"$arbeit/abbruch/T.vok2"
datei="Z:$(printf '%s' "$arbeit/abbruch/T.vok2" | tr '/' '\\')"
wineconsole "$programm" -s offline "$datei" </dev/null >/dev/null 2>&1 &
konsole=$!
sleep 8
fenster_fokussieren
xdotool type --delay 60 'klingonisch'
xdotool key Return
sleep 1
xdotool key ctrl+z Return
sleep 2
import -window root "${KONSOLENBILD_ABBRUCH:-/dev/null}" 2>/dev/null || true
xdotool key Return
i=0
while kill -0 "$konsole" 2>/dev/null && [ $i -lt 30 ]; do
    sleep 1
    i=$((i + 1))
    # A slow machine may show the last line late: Enter again now and then.
    [ $((i % 5)) -eq 0 ] && xdotool key Return
done
if kill -0 "$konsole" 2>/dev/null; then
    gescheitert=$((gescheitert + 1))
    echo "FEHLGESCHLAGEN: Strg+Z bei der Frage nach der Sprache beendet das Programm nicht"
    kill "$konsole" 2>/dev/null
elif [ -e "$arbeit/abbruch/T-mp3" ] || [ "$(cat "$arbeit/abbruch/T.vok2")" != "$vokabeln" ]; then
    gescheitert=$((gescheitert + 1))
    echo "FEHLGESCHLAGEN: nach Strg+Z wurde etwas verändert"
else
    bestanden=$((bestanden + 1))
fi

# Ctrl-C during a right-click run ("Vertonen offline"): the message stays
# in the window, which waits for Enter; the file is as it was.
mkdir -p "$arbeit/strgc"
lang='<v>'
i=0
while [ $i -lt 200 ]; do
    lang="$lang<vokabelsatz><sprzwei>a wonderful morning $i</sprzwei><bemerkung/></vokabelsatz>"
    i=$((i + 1))
done
lang="$lang</v>"
printf '%s' "$lang" >"$arbeit/strgc/T.vok2"
datei="Z:$(printf '%s' "$arbeit/strgc/T.vok2" | tr '/' '\\')"
wineconsole "$programm" -l en -s offline "$datei" </dev/null >/dev/null 2>&1 &
konsole=$!
i=0
while [ ! -f "$arbeit/strgc/T-mp3/3.mp3" ] && [ $i -lt 60 ]; do
    sleep 1
    i=$((i + 1))
done
fenster_fokussieren
xdotool key ctrl+c
sleep 3
import -window root "${KONSOLENBILD_STRGC:-/dev/null}" 2>/dev/null || true
if ! kill -0 "$konsole" 2>/dev/null; then
    gescheitert=$((gescheitert + 1))
    echo "FEHLGESCHLAGEN: nach Strg+C schloss sich das Fenster, ohne auf die Eingabetaste zu warten"
elif [ "$(cat "$arbeit/strgc/T.vok2")" != "$lang" ]; then
    gescheitert=$((gescheitert + 1))
    echo "FEHLGESCHLAGEN: nach Strg+C ist die Vokabeldatei verändert"
else
    xdotool key Return
    i=0
    while kill -0 "$konsole" 2>/dev/null && [ $i -lt 15 ]; do
        sleep 1
        i=$((i + 1))
    done
    if kill -0 "$konsole" 2>/dev/null; then
        gescheitert=$((gescheitert + 1))
        echo "FEHLGESCHLAGEN: nach Strg+C endet das Programm mit der Eingabetaste nicht"
        kill "$konsole" 2>/dev/null
    else
        bestanden=$((bestanden + 1))
    fi
fi

echo "Konsolenfenster: $bestanden passed, $gescheitert failed"
[ "$gescheitert" -eq 0 ]
