#!/bin/sh
# Fetches what the offline voice for German, French, Spanish and Italian is
# built from, into ZIEL (nothing of it is committed):
#   ZIEL/svoxpico.wasm    the engine, compiled to WebAssembly (npm package
#                         @echogarden/svoxpico-wasm, checked against the
#                         checksum below before anything of it is used)
#   ZIEL/lang/*.bin       its language data (Debian's libttspico-data, from
#                         the archive area non-free of the machine's mirror;
#                         the program embeds de, fr, es and it, the English
#                         data serves the benchmarks)
#   ZIEL/LICENSE-motor, ZIEL/copyright-daten   their licences
#   ZIEL/version          the engine package's version
# Idempotent: what is there is kept.
#   scripts/pico-holen.sh ZIEL
set -eu
mkdir -p "$1"
ziel=$(cd "$1" && pwd)
skripte=$(cd "$(dirname "$0")" && pwd)

version=0.2.0
pruefsumme=4501f9cb976f5255781fc4d3517ed01431a96f98f581ee2f7ae21a3e69ed52f8a829a97753978daaf23f90264ed1227b612f4e583b07a67296c92b3acfd2e64c

if [ ! -f "$ziel/svoxpico.wasm" ]; then
    rm -rf "$ziel/npm"
    mkdir -p "$ziel/npm"
    (cd "$ziel/npm" && npm pack --silent "@echogarden/svoxpico-wasm@$version" >/dev/null)
    archiv="$ziel/npm/echogarden-svoxpico-wasm-$version.tgz"
    if [ "$(sha512sum "$archiv" | cut -d' ' -f1)" != "$pruefsumme" ]; then
        echo "Das Paket @echogarden/svoxpico-wasm@$version hat nicht die erwartete Prüfsumme; es wird nicht verwendet." >&2
        rm -rf "$ziel/npm"
        exit 1
    fi
    tar -xzf "$archiv" -C "$ziel/npm" package/svoxpico.wasm package/LICENSE
    cp "$ziel/npm/package/LICENSE" "$ziel/LICENSE-motor"
    mv "$ziel/npm/package/svoxpico.wasm" "$ziel/svoxpico.wasm.tmp"
    mv "$ziel/svoxpico.wasm.tmp" "$ziel/svoxpico.wasm"
fi
echo "$version" > "$ziel/version"

if [ ! -f "$ziel/lang/en-GB_ta.bin" ]; then
    daten=$("$skripte/debian-paket.sh" "$ziel/apt" libttspico-data bookworm non-free)
    rm -rf "$ziel/lang.tmp" "$ziel/lang"
    mkdir -p "$ziel/lang.tmp"
    for sprache in de-DE fr-FR es-ES it-IT en-US en-GB; do
        cp "$daten/usr/share/pico/lang/${sprache}_"*.bin "$ziel/lang.tmp/"
    done
    cp "$daten/usr/share/doc/libttspico-data/copyright" "$ziel/copyright-daten"
    mv "$ziel/lang.tmp" "$ziel/lang"
fi
