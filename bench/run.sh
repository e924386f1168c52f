#!/bin/sh
# Builds an optimised release in build-bench/ and runs the benchmarks.
#   bench/run.sh [datei] [durchgang] [online] [offline]
set -eu
cd "$(dirname "$0")/.."
"$(pwd)/scripts/install-deps.sh"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target zv_bench >/dev/null
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"
exec build-bench/bench/zv_bench "$@"
