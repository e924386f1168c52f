#!/bin/sh
# How close each offline voice's German, French, Spanish and Italian comes
# to the words' sounds, without a recogniser for those languages: the
# recordings are decoded as free phone sequences with pocketsphinx's US
# English acoustic model and compared with each word's phonemes
# (espeak-ng's transcription, mapped to the nearest US phones)
# (bench/lautvergleich.py). The program's voice (-s offline, built in
# build-bench/) is set beside espeak-ng's for the same words. English is
# measured the same way as a check of the measure against the word
# recogniser of bench/verstaendlichkeit.sh: Flite (the program), the
# engine of the other four languages with its English data
# (zv_pico_sprechen) and espeak-ng.
#   bench/lautvergleich.sh [SPRACHE...]   (default: de fr es it en)
set -eu
cd "$(dirname "$0")/.."
wurzel=$(pwd)
[ $# -gt 0 ] || set -- de fr es it en

pakete="pocketsphinx pocketsphinx-en-us sox libsox-fmt-mp3 espeak-ng"
# shellcheck disable=SC2086
scripts/install-deps.sh $pakete
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target Zelvarin-Vertonung zv_pico_sprechen >/dev/null
modell=/usr/share/pocketsphinx/model/en-us
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

# Decodes $1/1.mp3, 2.mp3, … (as many as the list $2 has words) into $1/hyp.
dekodieren() {
    mkdir -p "$1/wav"
    : > "$1/ctl"
    n=$(wc -l < "$2")
    i=1
    while [ "$i" -le "$n" ]; do
        sox "$1/$i.mp3" -r 16000 -b 16 -c 1 "$1/wav/$i.wav" 2>/dev/null
        echo "$i" >> "$1/ctl"
        i=$((i + 1))
    done
    pocketsphinx_batch -hmm "$modell/en-us" -allphone "$modell/en-us-phone.lm.bin" \
        -beam 1e-20 -pbeam 1e-20 -lw 2.0 -ctl "$1/ctl" -cepdir "$1/wav" \
        -cepext .wav -adcin yes -adchdr 44 -hyp "$1/hyp" >/dev/null 2>&1
}

echo "| language | voice | words | phone error rate | class error rate | words closer / farther than espeak-ng |"
echo "|---|---|---:|---:|---:|---:|"
for sprache in "$@"; do
    liste="$wurzel/bench/daten/woerter-$sprache.txt"
    a="$arbeit/$sprache"
    mkdir -p "$a/lauf" "$a/espeak"
    # The program: one entry per word, recordings 1, 2, … in list order.
    {
        echo "<vokabeln>"
        sed 's|.*|<vokabelsatz><sprzwei>&</sprzwei><bemerkung/></vokabelsatz>|' "$liste"
        echo "</vokabeln>"
    } > "$a/lauf/W.vok2"
    (cd "$a/lauf" && "$wurzel/build-bench/cli/Zelvarin-Vertonung" -l "$sprache" \
        -s offline W.vok2 >/dev/null 2>&1)
    dekodieren "$a/lauf/W-mp3" "$liste"
    # espeak-ng's voice, encoded as the program encoded it: 64 kbit/s.
    i=1
    while read -r wort; do
        espeak-ng -v "$sprache" -w "$a/espeak/x.wav" "$wort"
        sox "$a/espeak/x.wav" -C 64 "$a/espeak/$i.mp3"
        i=$((i + 1))
    done < "$liste"
    dekodieren "$a/espeak" "$liste"
    set -- "program=$a/lauf/W-mp3/hyp" "espeak-ng=$a/espeak/hyp"
    if [ "$sprache" = en ]; then
        mkdir -p "$a/pico"
        build-bench/bench/zv_pico_sprechen en-US build-pico/lang "$liste" "$a/pico"
        dekodieren "$a/pico" "$liste"
        set -- "program (Flite)=$a/lauf/W-mp3/hyp" "Pico en-US=$a/pico/hyp" \
            "espeak-ng=$a/espeak/hyp"
    fi
    python3 bench/lautvergleich.py "$sprache" "$liste" "$@"
done
