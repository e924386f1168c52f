#!/bin/sh
# Fuzzes reading and saving with libFuzzer, AddressSanitizer and UBSan.
#   scripts/fuzz.sh [SEKUNDEN]   (default 60)
# expat is built from Debian's source package with the same
# instrumentation, so that the fuzzer sees its coverage too. The corpus
# grows in build-fuzz/korpus; findings land in build-fuzz/funde.
set -eu
cd "$(dirname "$0")/.."
sekunden="${1:-60}"
"$(pwd)/scripts/install-deps.sh"
bau="$(pwd)/build-fuzz"
san="-fsanitize=address,undefined -fno-sanitize-recover=all"

praefix="$bau/expat"
if [ ! -f "$praefix/lib/libexpat.a" ]; then
    quelle=$(scripts/expat-quelle.sh "$bau/apt")
    rm -rf "$bau/expat-bau"
    CC=clang cmake -S "$quelle/expat" -B "$bau/expat-bau" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$praefix" \
        -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $san" \
        -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >/dev/null
    cmake --build "$bau/expat-bau" --target install >/dev/null
fi

CC=clang CXX=clang++ cmake -S . -B "$bau/zv" -G Ninja -DZV_FUZZ=ON -DZV_TESTS=OFF \
    -DZV_SANITIZE=ON -DZV_OFFLINE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_PREFIX_PATH="$praefix" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$bau/zv" --target lesen_speichern_fuzz
mkdir -p "$bau/korpus" "$bau/funde"
"$bau/zv/tests/fuzz/lesen_speichern_fuzz" \
    -max_total_time="$sekunden" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$bau/funde/" -print_final_stats=1 \
    "$bau/korpus" tests/fuzz/korpus
