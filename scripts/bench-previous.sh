#!/usr/bin/env bash
# Measures this checkout's vantrel.exe side by side with an earlier commit's, in one run, so
# both see the same machine at the same time: start-up, a still cursor and a moving one,
# alternating between the two (besides the usual comparison with the floor program).
#
#   bash scripts/bench-previous.sh [COMMIT]     (default: HEAD~1)
#
# The earlier build is made from a worktree of COMMIT in build/previous/, optimised, and put
# beside the side-by-side program as vantrel_previous.exe. Logs go to build/bench-logs/.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
commit="$(git rev-parse --verify "${1:-HEAD~1}^{commit}")"
bench_name=bench-previous
# shellcheck source=bench-lib.sh
source "$repo/scripts/bench-lib.sh"

source_dir="$repo/build/previous/src"
build_dir="$repo/build/previous/build"
git worktree remove --force "$source_dir" >/dev/null 2>&1 || rm -rf "$source_dir"
git worktree prune
logged previous-worktree git worktree add --detach "$source_dir" "$commit"
trap 'git -C "$repo" worktree remove --force "$source_dir" >/dev/null 2>&1 || true' EXIT
logged previous-configure cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DVANTREL_BUILD_TESTS=OFF
logged previous-build cmake --build "$build_dir" --target vantrel

win_build="$repo/build/bench-mingw"
logged mingw-configure cmake -S "$repo" -B "$win_build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_TESTS=OFF
logged mingw-build cmake --build "$win_build" --target vantrel_side_by_side
cp "$build_dir/bin/vantrel.exe" "$win_build/bin/vantrel_previous.exe"

echo "this checkout: $(git describe --always --dirty); previous: $(git rev-parse --short "$commit")"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
bash "$repo/scripts/with-wine.sh" wine "$win_build/bin/vantrel_side_by_side.exe" \
  2>"$logs/previous-bench.log" | tr -d '\r' || status=$?
# Left beside it, the earlier build would join every later side-by-side run.
rm -f "$win_build/bin/vantrel_previous.exe"
if ((status != 0)); then
  echo "bench-previous: the side-by-side run failed; its messages are in $logs/previous-bench.log" >&2
  tail -n 20 "$logs/previous-bench.log" >&2
fi
exit "$status"
