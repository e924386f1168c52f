#!/bin/sh
# The offline voice's engine as the program runs it (WebAssembly translated
# to C, every memory access checked) against the same engine built
# natively from Debian's own package (libttspico0, non-free; fetched for
# this measure only, never part of the program): the same word list, the
# engine's time alone, per language. Prints a Markdown table with the
# ratio.
#   bench/pico_vergleich.sh [SPRACHE...]   (de fr es it)
set -eu
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- de fr es it
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
dev=$(scripts/debian-paket.sh build-pico-nativ libttspico-dev bookworm non-free)
lib=$(scripts/debian-paket.sh build-pico-nativ libttspico0 bookworm non-free)
cc -O2 -I"$dev/usr/include" bench/pico_nativ.c -o "$arbeit/pico_nativ" \
    "$lib/usr/lib/x86_64-linux-gnu/libttspico.so.0" \
    -Wl,-rpath,"$lib/usr/lib/x86_64-linux-gnu"
daten=build-pico/lang
echo "| language | words | translated s | native s | ratio |"
echo "|---|---:|---:|---:|---:|"
for sprache in "$@"; do
    case $sprache in
        de) code=de-DE ;; fr) code=fr-FR ;; es) code=es-ES ;; it) code=it-IT ;;
    esac
    # The list three times: enough words for a steady figure.
    for _ in 1 2 3; do cat "bench/daten/woerter-$sprache.txt"; done > "$arbeit/liste"
    ta=$(ls "$daten/${code}_ta.bin")
    sg=$(ls "$daten/${code}"_*_sg.bin)
    uebersetzt=$(build/bench/zv_pico_sprechen "$code" "$daten" "$arbeit/liste" -)
    nativ=$("$arbeit/pico_nativ" "$ta" "$sg" "$arbeit/liste")
    echo "$sprache $(wc -l < "$arbeit/liste") $uebersetzt $nativ" | awk '{
        printf "| %s | %s | %.2f | %.2f | %.1f |\n", $1, $2, $3, $5, $3 / $5 }'
done
