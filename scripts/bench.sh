#!/usr/bin/env bash
# Builds the native benchmarks optimised (Release, in build/bench) and runs them.
# Any arguments are handed to the benchmark program, e.g. --benchmark_filter=Report or
# --benchmark_repetitions=5.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build/bench"

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_BENCH=ON \
  -DVANTREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vantrel_native_bench

echo "machine: $(nproc) cores, $(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
"$build/bin/vantrel_native_bench" "$@"
