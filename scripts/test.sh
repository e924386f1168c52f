#!/bin/sh
# Sets up the machine, builds the tool with all tests and runs them.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build in build-san/
# Warnings are errors in both.
set -eu
cd "$(dirname "$0")/.."

"$(pwd)/scripts/install-deps.sh"

ordner=build
optionen="-DZV_WERROR=ON"
if [ "${1:-}" = "--sanitize" ]; then
    ordner=build-san
    optionen="$optionen -DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"
fi

# shellcheck disable=SC2086
cmake -S . -B "$ordner" -G Ninja $optionen >/dev/null
cmake --build "$ordner"
ctest --test-dir "$ordner" --output-on-failure -j2 --timeout 300
