#!/bin/sh
# Sets up the machine, builds the tool and voices the bundled example
# vocabulary file with the built-in offline voice (no Internet needed).
# The example is copied to build/beispiel/ first, so the repository stays
# as it is.
set -eu
cd "$(dirname "$0")/.."

"$(pwd)/scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DZV_WERROR=ON >/dev/null
cmake --build build --target Zelvarin-Vertonung

rm -rf build/beispiel
mkdir -p build/beispiel
cp examples/Testfile.vok2 build/beispiel/
cd build/beispiel
../cli/Zelvarin-Vertonung -s offline Testfile.vok2

echo
echo "== Aufnahmen in build/beispiel/Testfile-mp3:"
ls -l Testfile-mp3
echo "== Bemerkungen mit Links in build/beispiel/Testfile.vok2:"
grep -o '<bemerkung>[^<]*</bemerkung>' Testfile.vok2
