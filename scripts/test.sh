#!/usr/bin/env bash
# Runs every test: installs what is missing, builds and runs the headless tests natively,
# cross-builds the program and its Windows-side tests, and runs those under Wine on a private
# display, once at 96 dpi and the DPI-sensitive ones again at 144 dpi.
# Exits non-zero when anything fails; logs are in build/logs/.
#
#   VANTREL_FUZZ_SECONDS  seconds each fuzz target runs (default 20)
#   VANTREL_WINE_JOBS  parallel Windows test programs (default 4; tests that need the display
#                      to themselves say so with RUN_SERIAL or RESOURCE_LOCK "display", which
#                      ctest honours at any -j)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

jobs="$(nproc)"
wine_jobs="${VANTREL_WINE_JOBS:-4}"
logs="$repo/build/logs"
mkdir -p "$logs"

started_all=$SECONDS
failures=()
# Steps that run in the background write their times here too.
timings_file="$logs/timings.txt"
: >"$timings_file"
record_time() { printf '%-22s %4d s\n' "$1" "$2" >>"$timings_file"; }

# Runs a step with its output in build/logs/NAME.log, shown in full only if it fails.
quiet_step() {
  local name=$1 started=$SECONDS status=0
  shift
  echo "== $name"
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  record_time "$name" $((SECONDS - started))
  if ((status != 0)); then
    echo "-- $name failed (exit $status); log $logs/$name.log:"
    cat "$logs/$name.log"
  fi
  return "$status"
}

# Runs ctest with its output in build/logs/NAME.log; prints the summary, and on failure the
# output of what failed (passing tests' lines are left out).
ctest_step() {
  local name=$1 started=$SECONDS status=0
  shift
  echo "== $name"
  ctest "$@" >"$logs/$name.log" 2>&1 || status=$?
  record_time "$name" $((SECONDS - started))
  if ((status != 0)); then
    grep -Ev '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed ' "$logs/$name.log" || true
    failures+=("$name")
  else
    grep -E 'tests passed|tests failed|Total Test time' "$logs/$name.log" || true
  fi
  return 0
}

# Counts the tests a ctest selection would run (0 when it lists none).
ctest_count() {
  ctest "$@" -N 2>/dev/null | sed -n 's/^Total Tests: \([0-9]\+\)$/\1/p' | tail -n 1
}

quiet_step setup bash scripts/setup.sh || exit 1

# Every C++ file as clang-format (with the repository's .clang-format) writes it.
quiet_step format bash -c 'git ls-files -z "*.cpp" "*.h" | xargs -0 clang-format --dry-run -Werror' ||
  failures+=(format)

# Interrupted: stop the background steps below (the Wine environment, once sourced, takes
# this trap over and cleans up after itself).
trap 'jobs -p | xargs -r kill 2>/dev/null || true' EXIT

# The Wine base prefix takes a wineboot (about 8 s) the first time; make it meanwhile. The
# real environment is set up below, and waits for this if need be.
VANTREL_WINE_ROOT="$repo/build/mingw/wine" bash scripts/with-wine.sh true \
  >"$logs/wine-prepare.log" 2>&1 &
prepare_pid=$!

# The cross build runs beside the native one (each alone leaves cores idle on its last,
# serial steps); its messages are shown after the native ones.
(
  quiet_step mingw-configure cmake --preset mingw &&
    quiet_step mingw-build cmake --build --preset mingw -j "$jobs"
) >"$logs/mingw-steps.out" 2>&1 &
mingw_pid=$!

# --- native: headless tests of the forms' logic ---
if quiet_step native-configure cmake --preset native &&
  quiet_step native-build cmake --build --preset native -j "$jobs"; then
  ctest_step native-tests --preset native -j "$jobs"
else
  failures+=(native-build)
fi

# --- the same headless tests under AddressSanitizer and UndefinedBehaviorSanitizer ---
if quiet_step sanitize-configure cmake --preset native-sanitize &&
  quiet_step sanitize-build cmake --build --preset native-sanitize -j "$jobs"; then
  ctest_step sanitize-tests --preset native-sanitize -j "$jobs"
else
  failures+=(sanitize-build)
fi

# --- Windows: the program and its tests, cross-built, run under Wine ---
windows_built=0
if wait "$mingw_pid"; then
  windows_built=1
else
  failures+=(mingw-build)
fi
cat "$logs/mingw-steps.out"
wait "$prepare_pid" || true

if ((windows_built)); then
  wine_started=$SECONDS
  export VANTREL_WINE_ROOT="$repo/build/mingw/wine"
  export VANTREL_WINE_DPIS="96 144"
  # shellcheck source=wine-env.sh
  if source scripts/wine-env.sh; then
    record_time wine-environment $((SECONDS - wine_started))

    export VANTREL_EXPECT_DPI=96
    ctest_step windows-tests --preset mingw -j "$wine_jobs"

    vantrel_wine_use 144
    export VANTREL_EXPECT_DPI=144
    if [[ "$(ctest_count --preset mingw -L dpi)" -gt 0 ]]; then
      ctest_step windows-tests-144dpi --preset mingw -j "$wine_jobs" -L dpi
    else
      echo "== windows-tests-144dpi: no tests labelled dpi, nothing to re-run"
    fi
    vantrel_wine_cleanup
  else
    failures+=(wine-environment)
  fi
fi

# --- bounded fuzzing, after the Windows tests so it does not crowd their timers ---
quiet_step fuzz bash scripts/fuzz.sh "${VANTREL_FUZZ_SECONDS:-20}" || failures+=(fuzz)

record_time total $((SECONDS - started_all))
echo "== timings (wall clock; the native and cross builds overlap)"
sed 's/^/   /' "$timings_file"
if ((${#failures[@]})); then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "all tests passed"
