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

# --- the Windows side, under Wine: the real window manager and the real vantrel.exe ---
# Cross-built optimised in build/bench-mingw, run in a private Wine environment (own Xvfb,
# fresh prefix). VANTREL_BENCH_WINDOWS=0 leaves it out.
if [[ "${VANTREL_BENCH_WINDOWS:-1}" != 0 ]]; then
  win_build="$repo/build/bench-mingw"
  cmake -S "$repo" -B "$win_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$win_build" --target vantrel_win32_bench vantrel_exe_measure
  echo
  echo "Windows side: $(wine --version 2>/dev/null || echo Wine), Xvfb ${VANTREL_XVFB_SCREEN:-1280x1024x24}"
  # Wine writes a console program's lines with CR LF.
  # shellcheck disable=SC2016 # expanded by the inner shell
  bash "$repo/scripts/with-wine.sh" bash -c 'wine "$1" && wine "$2"' windows-bench \
    "$win_build/bin/vantrel_win32_bench.exe" "$win_build/bin/vantrel_exe_measure.exe" |
    tr -d '\r'
fi
