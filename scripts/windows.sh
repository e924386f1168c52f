#!/bin/sh
# Builds the Windows program Zelvarin-Vertonung.exe by cross-compiling with
# MinGW-w64 and runs the end-to-end tests on it under Wine.
#   scripts/windows.sh          build and test
#   scripts/windows.sh --bauen  build only
# The program lands in build-win/zv/cli/Zelvarin-Vertonung.exe.
set -eu
cd "$(dirname "$0")/.."
wurzel=$(pwd)
win="$wurzel/build-win"

# --- Packages ---------------------------------------------------------------
pakete="g++-mingw-w64-x86-64-posix wine64 wine dpkg-dev cmake ninja-build googletest \
libz-mingw-w64-dev make zip unzip nsis imagemagick unicode-data"
# shellcheck disable=SC2086
scripts/install-deps.sh $pakete

# --- expat for MinGW, from Debian's source package --------------------------
# Debian has no MinGW expat.
praefix="$win/expat"
if [ ! -f "$praefix/lib/libexpat.a" ]; then
    quelle=$(scripts/expat-quelle.sh "$win/apt")
    rm -rf "$win/expat-bau"
    cmake -S "$quelle/expat" -B "$win/expat-bau" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$wurzel/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$praefix" \
        -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >/dev/null
    cmake --build "$win/expat-bau" --target install >/dev/null
fi

# --- The offline voice for MinGW: LAME and espeak-ng from Debian's sources --
# Linked statically into the .exe. espeak-ng's source comes from trixie
# (1.52, which builds for Windows with CMake), its data from the same
# version's binary package in bookworm-backports.
stimme="$win/stimme"
if [ ! -f "$stimme/lib/libmp3lame.a" ]; then
    quelle=$(scripts/debian-quelle.sh "$win/apt" lame)
    rm -rf "$win/lame-bau"
    cp -r "$quelle" "$win/lame-bau"
    (cd "$win/lame-bau" &&
        ./configure --host=x86_64-w64-mingw32 --prefix="$stimme" \
            --disable-shared --enable-static --disable-frontend --disable-decoder \
            --disable-gtktest --disable-analyzer-hooks \
            CC=x86_64-w64-mingw32-gcc-posix >/dev/null &&
        make -j2 -C mpglib >/dev/null 2>&1 &&
        make -j2 -C libmp3lame >/dev/null 2>&1 &&
        make -C libmp3lame install >/dev/null && make -C include install >/dev/null)
fi
if [ ! -f "$stimme/lib/libespeak-ng.a" ]; then
    quelle=$(scripts/debian-quelle.sh "$win/apt-trixie" espeak-ng trixie)
    rm -rf "$win/espeak-bau"
    # Sonic (speed-up) and the other extras are off; naming a library for
    # it keeps the build from fetching its source.
    cmake -S "$quelle" -B "$win/espeak-bau" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$wurzel/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -DUSE_ASYNC=OFF -DUSE_MBROLA=OFF -DUSE_LIBSONIC=OFF -DSONIC_LIB=keine \
        -DSONIC_INC=keine -DUSE_LIBPCAUDIO=OFF -DUSE_SPEECHPLAYER=OFF >/dev/null
    cmake --build "$win/espeak-bau" --target espeak-ng >/dev/null
    mkdir -p "$stimme/lib" "$stimme/include"
    cp "$win/espeak-bau/src/libespeak-ng/libespeak-ng.a" \
        "$win/espeak-bau/src/ucd-tools/libucd.a" "$stimme/lib/"
    cp -r "$quelle/src/include/espeak-ng" "$stimme/include/"
    cp "$quelle/COPYING" "$stimme/espeak-ng-COPYING"
fi

# Flite with its US English voice (the offline voice's English) and CLD2
# (the language guess), each built by our own CMake file in cmake/PAKET:
# Flite's configure can't cross-compile for 64-bit MinGW, CLD2 has no
# build of its own. Both compile their data in: nothing to carry.
#   eigener_bau PAKET BIBLIOTHEK VARIABLE
eigener_bau() {
    [ -f "$stimme/lib/$2" ] && return 0
    quelle=$(scripts/debian-quelle.sh "$win/apt" "$1")
    rm -rf "$win/$1-bau"
    cmake -S "cmake/$1" -B "$win/$1-bau" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$wurzel/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -D"$3"="$quelle" \
        -DCMAKE_INSTALL_PREFIX="$stimme" >/dev/null
    cmake --build "$win/$1-bau" --target install >/dev/null
}
eigener_bau flite libflite_cmu_us_rms.a FLITE_QUELLE
eigener_bau cld2 libcld2.a CLD2_QUELLE

# The data package that the .exe carries, packed by a tool built for this
# machine.
cmake -S . -B build -G Ninja -DZV_WERROR=ON >/dev/null
cmake --build build --target zv_stimmdaten_packen >/dev/null
# The package's form is in its name: a new form packs anew.
paket="$win/stimmdaten-2.paket"
if [ ! -f "$paket" ]; then
    daten=$(scripts/debian-paket.sh "$win/apt-daten" espeak-ng-data bookworm-backports)
    build/offline/zv_stimmdaten_packen \
        "$daten/usr/lib/x86_64-linux-gnu/espeak-ng-data" "$paket"
fi

# The program's icon, drawn by our own script.
symbol="$win/zelvarin.ico"
[ -f "$symbol" ] && [ "$symbol" -nt installer/symbol.sh ] || installer/symbol.sh "$symbol"

# --- The program and its unit tests -------------------------------------------
export WINEPREFIX="$win/wineprefix" WINEDEBUG=-all LANG=C.UTF-8
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
cmake -S . -B "$win/zv" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$wurzel/cmake/mingw-w64.cmake" \
    -DCMAKE_PREFIX_PATH="$praefix;$stimme" -DCMAKE_BUILD_TYPE=Release \
    -DZV_OFFLINE=ON -DZV_STIMMDATEN="$paket" -DZV_SYMBOL="$symbol" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine64" -DZV_TESTS=ON -DZV_WERROR=ON >/dev/null
if [ "${1:-}" = "--bauen" ]; then
    cmake --build "$win/zv" --target Zelvarin-Vertonung zv_suchpfad
else
    cmake --build "$win/zv"
fi
exe="$win/zv/cli/Zelvarin-Vertonung.exe"
echo "Gebaut: $exe"

# --- The download for learners: dist/Zelvarin-Vertonung-VERSION-windows.zip ---
version=$(sed -n 's/^project(Zelvarin-Vertonung VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
paketname="Zelvarin-Vertonung-$version-windows"
inhalt="$win/dist/$paketname"
rm -rf "$win/dist"
mkdir -p "$inhalt/lizenzen" dist
crlf() { sed 's/\r\{0,1\}$/\r/' "$1"; }
cp "$exe" "$inhalt/"
expat_quelle=$(scripts/expat-quelle.sh "$win/apt")
lame_quelle=$(scripts/debian-quelle.sh "$win/apt" lame)
espeak_quelle=$(scripts/debian-quelle.sh "$win/apt-trixie" espeak-ng trixie)
flite_quelle=$(scripts/debian-quelle.sh "$win/apt" flite)
cld2_quelle=$(scripts/debian-quelle.sh "$win/apt" cld2)
# The voice for German, French, Spanish and Italian: engine and language
# data as the build fetched them (offline/pico.cmake).
pico="$wurzel/build-pico"
# With a byte-order mark: every Notepad, also those before Windows 10
# 1903, then reads it as UTF-8.
{ printf '\357\273\277'; crlf cli/LIESMICH.txt; } | sed -e "s/@VERSION@/$version/g" \
    -e "s/@EXPAT@/$(basename "$expat_quelle" | sed 's/expat-//')/" \
    -e "s/@LAME@/$(basename "$lame_quelle" | sed 's/lame-//')/" \
    -e "s/@ESPEAK@/$(basename "$espeak_quelle" | sed 's/espeak-ng-//')/" \
    -e "s/@FLITE@/$(basename "$flite_quelle" | sed 's/flite-//')/" \
    -e "s/@PICO@/$(cat "$pico/version")/" \
    > "$inhalt/LIESMICH.txt"
crlf LICENSE > "$inhalt/LIZENZ.txt"
crlf "$expat_quelle/COPYING" > "$inhalt/lizenzen/expat.txt"
crlf "$espeak_quelle/COPYING" > "$inhalt/lizenzen/espeak-ng.txt"
crlf "$lame_quelle/COPYING" > "$inhalt/lizenzen/lame.txt"
crlf "$flite_quelle/COPYING" > "$inhalt/lizenzen/flite.txt"
crlf "$cld2_quelle/LICENSE" > "$inhalt/lizenzen/cld2.txt"
crlf "$pico/LICENSE-motor" > "$inhalt/lizenzen/svox-pico.txt"
crlf "$pico/copyright-daten" > "$inhalt/lizenzen/svox-pico-sprachdaten.txt"
crlf /usr/share/doc/libz-mingw-w64-dev/copyright > "$inhalt/lizenzen/zlib.txt"
crlf /usr/share/doc/mingw-w64-common/copyright > "$inhalt/lizenzen/mingw-w64-laufzeit.txt"
crlf /usr/share/doc/gcc-mingw-w64-base/copyright > "$inhalt/lizenzen/gcc-laufzeit.txt"
# The source with the licences of what the build fetches into the program.
rm -rf "$win/quelltext-lizenzen"
mkdir -p "$win/quelltext-lizenzen"
cp "$pico/LICENSE-motor" "$win/quelltext-lizenzen/LIZENZ-svox-pico.txt"
cp "$pico/copyright-daten" "$win/quelltext-lizenzen/LIZENZ-svox-pico-sprachdaten.txt"
git archive --format=tar.gz --prefix="Zelvarin-Vertonung-$version/" \
    --add-file="$win/quelltext-lizenzen/LIZENZ-svox-pico.txt" \
    --add-file="$win/quelltext-lizenzen/LIZENZ-svox-pico-sprachdaten.txt" \
    -o "$inhalt/Zelvarin-Vertonung-$version-quelltext.tar.gz" HEAD
rm -f "dist/$paketname.zip"
(cd "$win/dist" && zip -qr -X "$wurzel/dist/$paketname.zip" "$paketname")
echo "Paket: dist/$paketname.zip ($(stat -c %s "dist/$paketname.zip") Bytes; .exe $(stat -c %s "$exe") Bytes)"

# --- The installer: dist/Zelvarin-Vertonung-VERSION-setup.exe ---------------
# Per user, 64-bit (as the program), the same files as the zip.
einrichtung="$wurzel/dist/Zelvarin-Vertonung-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DINHALT="$inhalt" -DAUSGABE="$einrichtung" \
    -DSUCHPFAD="$win/zv/installer/zv_suchpfad.exe" -DSYMBOL="$symbol" \
    installer/zelvarin-vertonung.nsi
echo "Installationsprogramm: dist/$(basename "$einrichtung") ($(stat -c %s "$einrichtung") Bytes)"
[ "${1:-}" = "--bauen" ] && exit 0

# --- Tests under Wine -----------------------------------------------------------
# The unit tests run as Windows programs; the end-to-end tests are the
# Linux test program, which runs the .exe through Wine against the stand-in
# speech service on 127.0.0.1.
cmake --build build --target e2e_test >/dev/null

mkdir -p "$WINEPREFIX"
"$wine64" wineboot -i </dev/null >/dev/null 2>&1 || true
# Keep the server running between the tests' program starts.
wineserver -p </dev/null >/dev/null 2>&1 || true
status=0
ctest --test-dir "$win/zv" --output-on-failure --timeout 300 </dev/null || status=$?
ZV_QUELLEN="$wurzel" ZV_PROGRAMM="$exe" ZV_EMULATOR="$wine64" ZV_WINDOWS=1 \
    ZV_HALTER="$win/zv/tests/zv_halter.exe" \
    build/tests/e2e_test --gtest_brief=1 </dev/null || status=$?
wineserver -k </dev/null >/dev/null 2>&1 || true
# The installer, in a prefix of its own, as a learner installs it; an
# installer of an older version (the same files, another version number)
# for the update.
aelter="$win/aelter"
rm -rf "$aelter"
cp -r "$inhalt" "$aelter"
mv "$aelter/Zelvarin-Vertonung-$version-quelltext.tar.gz" \
    "$aelter/Zelvarin-Vertonung-1.2-quelltext.tar.gz"
makensis -V2 -DVERSION=1.2 -DINHALT="$aelter" -DAUSGABE="$win/aelter-setup.exe" \
    -DSUCHPFAD="$win/zv/installer/zv_suchpfad.exe" -DSYMBOL="$symbol" \
    installer/zelvarin-vertonung.nsi
tests/installer_test.sh "$einrichtung" "$win/installer-prefix" \
    "$win/aelter-setup.exe" "$wurzel/dist/$paketname.zip" || status=$?
# A console window of its own under Xvfb: the language typed with umlauts.
tests/konsolenfenster_test.sh "$exe" "$win/konsole-prefix" || status=$?
exit $status
