#!/bin/sh
# How well a listener understands the offline voice's English, with a
# speech recogniser standing in for the listener: voices a list of common
# English words through the built program (-s offline), decodes the MP3s
# and lets pocketsphinx pick each recording's word out of a closed set (the
# recogniser's 5,000 most frequent words and the list) and, harder, out of
# its whole vocabulary (open: its language model, 130,000 words). Prints
# how many were recognised, beside the figures for espeak-ng's English
# (the engine's own command, encoded to MP3 as the program did before the
# English voice) and for the engine of the program's German, French,
# Spanish and Italian voice speaking English (its en-US and en-GB data,
# through zv_pico_sprechen; Linux only), as a figure for that engine and
# to see whether its British voice would serve British forms better.
#   bench/verstaendlichkeit.sh [linux|windows] [wortliste]
set -eu
cd "$(dirname "$0")/.."
wurzel=$(pwd)
art="${1:-linux}"
liste="${2:-$wurzel/bench/daten/woerter-en.txt}"

pakete="pocketsphinx pocketsphinx-en-us sphinxbase-utils sox libsox-fmt-mp3 espeak-ng"
# shellcheck disable=SC2086
scripts/install-deps.sh $pakete

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
modell=/usr/share/pocketsphinx/model/en-us

# The closed set: the language model's 5,000 most frequent words that the
# pronouncing dictionary knows, and the list's own words.
sphinx_lm_convert -i "$modell/en-us.lm.bin" -o "$arbeit/lm.arpa" -ofmt arpa >/dev/null 2>&1 || true
sed -n '/\\1-grams:/,/\\2-grams:/p' "$arbeit/lm.arpa" |
    awk 'NF >= 2 && $2 ~ /^[a-z]+$/ { print $1, $2 }' | sort -g -r | awk '{ print $2 }' |
    awk 'NR == FNR { d[$1] = 1; next } ($1 in d) { print; n++ } n >= 5000 { exit }' \
        "$modell/cmudict-en-us.dict" - > "$arbeit/haeufig.txt"
sort -u "$arbeit/haeufig.txt" "$liste" > "$arbeit/menge.txt"
awk 'NR == FNR { w[$1] = 1; next } { n = $1; sub(/\(.*/, "", n); if (n in w) print }' \
    "$arbeit/menge.txt" "$modell/cmudict-en-us.dict" > "$arbeit/menge.dict"
{
    echo "#JSGF V1.0;"
    echo "grammar wort;"
    printf "public <wort> = "
    paste -sd'|' "$arbeit/menge.txt" | sed 's/|/ | /g'
    echo ";"
} > "$arbeit/wort.gram"

# Recognises $1/<word>.mp3 for each word of the list; prints "right/all"
# for the closed set, then for the open vocabulary.
erkennen() {
    mkdir -p "$1/wav"
    : > "$1/ctl"
    while read -r wort; do
        sox "$1/$wort.mp3" -r 16000 -b 16 -c 1 "$1/wav/$wort.wav" 2>/dev/null
        echo "$wort" >> "$1/ctl"
    done < "$liste"
    pocketsphinx_batch -hmm "$modell/en-us" -dict "$arbeit/menge.dict" \
        -jsgf "$arbeit/wort.gram" -ctl "$1/ctl" -cepdir "$1/wav" -cepext .wav \
        -adcin yes -adchdr 44 -hyp "$1/hyp" >/dev/null 2>&1
    pocketsphinx_batch -hmm "$modell/en-us" -dict "$modell/cmudict-en-us.dict" \
        -lm "$modell/en-us.lm.bin" -ctl "$1/ctl" -cepdir "$1/wav" -cepext .wav \
        -adcin yes -adchdr 44 -hyp "$1/hyp-offen" >/dev/null 2>&1
    # A line of the result: "word (utterance score)"; the open vocabulary
    # counts only the word alone, whatever case.
    awk '{ n = split($0, t, "("); split(t[n], u, " "); if ($1 == u[1]) r++ }
         END { printf "%d/%d", r, NR }' "$1/hyp"
    printf ' | '
    awk '{ n = split($0, t, "("); split(t[n], u, " "); k = split(t[1], h, " ");
           if (k == 1 && tolower(h[1]) == tolower(u[1])) r++ }
         END { printf "%d/%d", r, NR }' "$1/hyp-offen"
}

# espeak-ng's English as the program made it before: 22050 Hz, 64 kbit/s.
mkdir -p "$arbeit/espeak"
while read -r wort; do
    espeak-ng -v en -w "$arbeit/espeak/x.wav" "$wort"
    sox "$arbeit/espeak/x.wav" -C 64 "$arbeit/espeak/$wort.mp3"
done < "$liste"

# The program's offline voice: one entry per word, recordings 1, 2, … in
# the list's order.
mkdir -p "$arbeit/lauf" "$arbeit/programm"
{
    echo "<vokabeln>"
    sed 's|.*|<vokabelsatz><sprzwei>&</sprzwei><bemerkung/></vokabelsatz>|' "$liste"
    echo "</vokabeln>"
} > "$arbeit/lauf/W.vok2"
cp "$arbeit/lauf/W.vok2" "$arbeit/W-roh.vok2"
if [ "$art" = windows ]; then
    scripts/windows.sh --bauen >/dev/null
    export WINEPREFIX="$wurzel/build-win/wineprefix" WINEDEBUG=-all
    wine64=/usr/lib/wine/wine64
    [ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
    (cd "$arbeit/lauf" && "$wine64" "$wurzel/build-win/zv/cli/Zelvarin-Vertonung.exe" \
        -s offline W.vok2 >/dev/null)
    programm="Windows-Programm unter Wine"
else
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-bench --target Zelvarin-Vertonung zv_pico_sprechen >/dev/null
    (cd "$arbeit/lauf" && "$wurzel/build-bench/cli/Zelvarin-Vertonung" -s offline W.vok2 >/dev/null)
    programm="Linux-Programm"
    # The same words spoken slowly (-s offline-langsam).
    mkdir -p "$arbeit/lauf-langsam" "$arbeit/langsam"
    cp "$arbeit/W-roh.vok2" "$arbeit/lauf-langsam/W.vok2"
    (cd "$arbeit/lauf-langsam" &&
        "$wurzel/build-bench/cli/Zelvarin-Vertonung" -s offline-langsam W.vok2 >/dev/null)
    i=1
    while read -r wort; do
        cp "$arbeit/lauf-langsam/W-mp3/$i.mp3" "$arbeit/langsam/$wort.mp3"
        i=$((i + 1))
    done < "$liste"
    # Its data at the program's bit rate, and the American at lower rates.
    for pico in en-US en-GB en-US-48 en-US-96; do
        kbits=""
        case $pico in en-US-*) kbits=${pico#en-US-} ;; esac
        mkdir -p "$arbeit/$pico-nummern" "$arbeit/$pico"
        # shellcheck disable=SC2086
        build-bench/bench/zv_pico_sprechen "${pico%-[0-9]*}" build-pico/lang "$liste" \
            "$arbeit/$pico-nummern" $kbits
        i=1
        while read -r wort; do
            cp "$arbeit/$pico-nummern/$i.mp3" "$arbeit/$pico/$wort.mp3"
            i=$((i + 1))
        done < "$liste"
    done
fi
i=1
while read -r wort; do
    cp "$arbeit/lauf/W-mp3/$i.mp3" "$arbeit/programm/$wort.mp3"
    i=$((i + 1))
done < "$liste"

echo "| voice | recognised, closed set | recognised, open vocabulary |"
echo "|---|---:|---:|"
echo "| espeak-ng English (before) | $(erkennen "$arbeit/espeak") |"
echo "| offline voice, $programm | $(erkennen "$arbeit/programm") |"
if [ -d "$arbeit/langsam" ]; then
    echo "| offline voice slowly (-s offline-langsam), $programm | $(erkennen "$arbeit/langsam") |"
fi
for pico in en-US en-GB en-US-48 en-US-96; do
    if [ -d "$arbeit/$pico" ]; then
        case $pico in
            en-US-*) was="en-US data at ${pico#en-US-} kbit/s" ;;
            *) was="$pico data" ;;
        esac
        echo "| the de/fr/es/it voice's engine with its $was | $(erkennen "$arbeit/$pico") |"
    fi
done
