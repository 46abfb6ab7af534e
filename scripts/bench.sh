#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; prints their results and nothing else.
# Build and Wine logs go to build/bench-logs/ (the script names each one when it fails).
#
#   1. native: Google Benchmark over the simulated window manager (build/bench); arguments
#      are handed to it, e.g. --benchmark_filter=Report or --benchmark_repetitions=5;
#   2. under Wine (cross-built in build/bench-mingw, own Xvfb, fresh prefix): the real form
#      against bare user32 calls in one process, then vantrel.exe side by side with the
#      floor program and the bare tick.
# VANTREL_BENCH_WINDOWS=0 leaves out the Wine half.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench_name=bench
# shellcheck source=bench-lib.sh
source "$repo/scripts/bench-lib.sh"

build="$repo/build/bench"
logged native-configure cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_TESTS=OFF
logged native-build cmake --build "$build" --target vantrel_native_bench

echo "machine: $(nproc) cores, $(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'),"\
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bin/vantrel_native_bench" "$@" 2>"$logs/native-bench.log"

if [[ "${VANTREL_BENCH_WINDOWS:-1}" != 0 ]]; then
  win_build="$repo/build/bench-mingw"
  logged mingw-configure cmake -S "$repo" -B "$win_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_TESTS=OFF
  logged mingw-build cmake --build "$win_build" --target vantrel_win32_bench vantrel_side_by_side
  echo
  echo "Windows side: $(wine --version 2>/dev/null || echo Wine), Xvfb ${VANTREL_XVFB_SCREEN:-1280x1024x24}"
  # Wine writes a console program's lines with CR LF; the environment's own messages and
  # the programs' complaints go to the log.
  # shellcheck disable=SC2016 # expanded by the inner shell
  bash "$repo/scripts/with-wine.sh" bash -c 'wine "$1" && wine "$2"' windows-bench \
    "$win_build/bin/vantrel_win32_bench.exe" "$win_build/bin/vantrel_side_by_side.exe" \
    2>"$logs/windows-bench.log" | tr -d '\r' || {
    echo "bench: the Windows side failed; its messages are in $logs/windows-bench.log" >&2
    tail -n 20 "$logs/windows-bench.log" >&2
    exit 1
  }
fi
