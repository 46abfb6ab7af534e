#!/usr/bin/env bash
# Runs every test: installs what is missing, checks the formatting and the GitHub workflows,
# builds and runs the headless tests natively (plain and under sanitizers), cross-builds the
# program and its Windows-side tests with GCC and with clang, checks that the release
# package is reproducible, runs the Windows-side tests under Wine on a private display (once
# at 96 dpi, the DPI-sensitive ones again at 120 and 144 dpi; the clang build's too, but for
# the soak), and fuzzes for a bounded time. Exits non-zero when anything fails; logs are in
# build/logs/. On fewer than four cores clang-tidy runs after the Windows tests, not beside
# the builds (see few_cores below).
#
#   --quick               everything but the soak test, the fuzzers and clang-tidy over the
#                         Win32 code (an edit-test loop)
#   VANTREL_FUZZ_SECONDS  seconds each fuzz target runs (default 20)
#   VANTREL_WINE_JOBS  parallel Windows test programs (default 4; tests that need the display
#                      to themselves say so with RUN_SERIAL or RESOURCE_LOCK "display", which
#                      ctest honours at any -j)
set -euo pipefail

quick=0
for arg in "$@"; do
  case $arg in
    --quick) quick=1 ;;
    *)
      echo "usage: $0 [--quick]" >&2
      exit 2
      ;;
  esac
done

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
# shellcheck source=wine-env.sh
source scripts/wine-env.sh

jobs="$(nproc)"
wine_jobs="${VANTREL_WINE_JOBS:-4}"
# With fewer than four cores the steps that can wait are not run beside others: the base
# Wine prefix is made before the builds, and clang-tidy runs after the Windows tests. Side by
# side on two cores, each starves the others (the Wine starts most of all), for no time won.
few_cores=0
((jobs >= 4)) || few_cores=1
logs="$repo/build/logs"
mkdir -p "$logs"

started_all=$SECONDS
failures=()
# Steps that run in the background write their times here too.
timings_file="$logs/timings.txt"
: >"$timings_file"
record_time() { printf '%-28s %4d s\n' "$1" "$2" >>"$timings_file"; }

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

# Every C++ file as clang-format (with the repository's .clang-format) writes it. A list
# that cannot be had, or is empty, is a failure: checking nothing must not pass. Another
# major version formats some constructs differently, so only this one is taken.
format_major=14
check_format() {
  local version
  version="$(clang-format --version 2>/dev/null)" || {
    echo "format: clang-format is not installed (it must be version $format_major)"
    return 1
  }
  if [[ ! "$version" =~ version\ ${format_major}\. ]]; then
    echo "format: the check needs clang-format $format_major (Debian 12's), not: $version"
    return 1
  fi
  local listed
  listed="$(git ls-files -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.hxx' '*.inl')" || {
    echo "format: git cannot list the files"
    return 1
  }
  local files=()
  mapfile -t files <<<"$listed"
  if [[ -z "$listed" || ${#files[@]} -eq 0 ]]; then
    echo "format: git lists no C++ files"
    return 1
  fi
  echo "format: checking ${#files[@]} files"
  clang-format --dry-run -Werror "${files[@]}"
}

# The GitHub workflows cannot run here; each must at least pass the workflow schema.
check_workflows() {
  local validator="$repo/build/tools/action-validator/node_modules/.bin/action-validator"
  [[ -x "$validator" ]] || {
    echo "workflows: no validator at $validator (scripts/setup.sh installs it with npm)"
    return 1
  }
  local files=(.github/workflows/*.yml)
  [[ -f "${files[0]}" ]] || {
    echo "workflows: none in .github/workflows"
    return 1
  }
  local file
  for file in "${files[@]}"; do
    "$validator" "$file" || {
      echo "workflows: $file does not pass the validator"
      return 1
    }
    echo "workflows: $file passes"
  done
}

quiet_step setup bash scripts/setup.sh || exit 1
quiet_step layering bash scripts/check-layering.sh || failures+=(layering)
quiet_step layering-faults bash scripts/check-layering-faults.sh || failures+=(layering-faults)
quiet_step documented-examples bash scripts/check-documented.sh ||
  failures+=(documented-examples)
quiet_step shellcheck bash scripts/check-shell.sh || failures+=(shellcheck)
quiet_step format check_format || failures+=(format)
quiet_step workflows check_workflows || failures+=(workflows)

# Interrupted or done: stop the background steps below and whatever Wine environment is up.
trap 'jobs -p | xargs -r kill 2>/dev/null || true; vantrel_wine_cleanup' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The Wine base prefix takes a wineboot (about 8 s) the first time; make it meanwhile. The
# real environment is set up below, and waits for this if need be.
VANTREL_WINE_ROOT="$repo/build/mingw/wine" bash scripts/with-wine.sh true \
  >"$logs/wine-prepare.log" 2>&1 &
prepare_pid=$!
wait_for_prepare() { wait "$prepare_pid"; }
if ((few_cores)); then
  quiet_step wine-prepare wait_for_prepare || true
fi

# clang-tidy: the portable code (the native build's files, the native benchmark and the
# fuzz targets) from a database of its own, configured for clang with both; the Win32 code
# from the clang cross build's database, which is there (with the generated headers) once
# that build is configured.
win32_code="app bench tests/windows toolkit/win32 window_system/win32"
tidy_portable() {
  quiet_step tidy-configure cmake -S "$repo" -B "$repo/build/tidy" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_FUZZ=ON &&
    quiet_step clang-tidy bash scripts/clang-tidy.sh "$repo/build/tidy"
}
tidy_win32() {
  quiet_step clang-tidy-win32 bash scripts/clang-tidy.sh build/mingw-clang "$win32_code"
}

# The cross builds and the package check run beside the native build (each alone leaves
# cores idle on its last, serial steps); their messages are shown after the native ones.
(
  quiet_step mingw-configure cmake --preset mingw &&
    quiet_step mingw-build cmake --build --preset mingw -j "$jobs"
) >"$logs/mingw-steps.out" 2>&1 &
mingw_pid=$!
# clang-tidy over the Win32 code runs beside the clang build once it is configured, and not
# at all with --quick, where the builds are quick and it would hold up the Windows tests.
rm -f "$logs/tidy-win32.status" "$logs/tidy-win32-steps.out"
(
  quiet_step clang-configure cmake --preset mingw-clang || exit 1
  tidy_win32_pid=""
  if ((!quick && !few_cores)); then
    (
      status=0
      tidy_win32 || status=$?
      echo "$status" >"$logs/tidy-win32.status"
    ) >"$logs/tidy-win32-steps.out" 2>&1 &
    tidy_win32_pid=$!
  fi
  built=0
  quiet_step clang-build cmake --build --preset mingw-clang -j "$jobs" || built=1
  [[ -z "$tidy_win32_pid" ]] || wait "$tidy_win32_pid"
  exit "$built"
) >"$logs/clang-steps.out" 2>&1 &
clang_pid=$!
quiet_step package-check bash scripts/check-package.sh >"$logs/package-steps.out" 2>&1 &
package_pid=$!

# --- native: headless tests of the forms' logic ---
if quiet_step native-configure cmake --preset native &&
  quiet_step native-build cmake --build --preset native -j "$jobs"; then
  ctest_step native-tests --preset native -j "$jobs"
else
  failures+=(native-build)
fi

# --- clang-tidy over the portable code, beside the sanitizer build ---
tidy_pid=""
if ((!few_cores)); then
  tidy_portable >"$logs/tidy-steps.out" 2>&1 &
  tidy_pid=$!
fi

# --- the same headless tests under AddressSanitizer and UndefinedBehaviorSanitizer ---
if quiet_step sanitize-configure cmake --preset native-sanitize &&
  quiet_step sanitize-build cmake --build --preset native-sanitize -j "$jobs"; then
  ctest_step sanitize-tests --preset native-sanitize -j "$jobs"
else
  failures+=(sanitize-build)
fi

if [[ -n "$tidy_pid" ]]; then
  wait "$tidy_pid" || failures+=(clang-tidy)
  cat "$logs/tidy-steps.out"
fi

# --- the release package: two builds from scratch give the same zip ---
wait "$package_pid" || failures+=(package-check)
cat "$logs/package-steps.out"

# --- Windows: the program and its tests, cross-built by GCC and clang, run under Wine ---
windows_built=0 clang_built=0
if wait "$mingw_pid"; then
  windows_built=1
else
  failures+=(mingw-build)
fi
cat "$logs/mingw-steps.out"
if wait "$clang_pid"; then
  clang_built=1
else
  failures+=(clang-build)
fi
cat "$logs/clang-steps.out"
if ((quick)); then
  echo "== clang-tidy-win32: left out (--quick)"
elif ((!few_cores)); then
  cat "$logs/tidy-win32-steps.out" 2>/dev/null || true
  [[ "$(cat "$logs/tidy-win32.status" 2>/dev/null)" == 0 ]] || failures+=(clang-tidy-win32)
fi
wait "$prepare_pid" || true
# The user's demo, on the program just built: it must start nothing that listens or types.
if ((windows_built)); then
  quiet_step demo-servers bash scripts/check-demo-servers.sh || failures+=(demo-servers)
fi

# The soak (over a minute) runs on the GCC build only, and not at all with --quick.
soak=(-E '^vantrel_soak$')
gcc_selection=()
if ((quick)); then
  gcc_selection=("${soak[@]}")
fi

if ((windows_built || clang_built)); then
  wine_started=$SECONDS
  export VANTREL_WINE_ROOT="$repo/build/mingw/wine"
  export VANTREL_WINE_DPIS="96 120 144"
  if vantrel_wine_start; then
    record_time wine-environment $((SECONDS - wine_started))

    export VANTREL_EXPECT_DPI=96
    if ((windows_built)); then
      ctest_step windows-tests --preset mingw -j "$wine_jobs" "${gcc_selection[@]}"
    fi
    if ((clang_built)); then
      ctest_step clang-windows-tests --preset mingw-clang -j "$wine_jobs" "${soak[@]}"
    fi

    # The tests labelled dpi again at 120 and 144 dpi (125 and 150 %), on each build made.
    built_presets=()
    ((windows_built)) && built_presets+=(mingw)
    ((clang_built)) && built_presets+=(mingw-clang)
    for dpi in 120 144; do
      if vantrel_wine_use "$dpi"; then
        export VANTREL_EXPECT_DPI=$dpi
        for preset in "${built_presets[@]}"; do
          name=windows-tests-${dpi}dpi
          [[ $preset == mingw ]] || name=clang-windows-tests-${dpi}dpi
          # A build that lists no such test (or cannot list its tests) would check nothing
          # at this DPI: that fails rather than passing quietly.
          count="$(ctest_count --preset "$preset" -L dpi)" || count=""
          if [[ "$count" =~ ^[0-9]+$ ]] && ((count > 0)); then
            ctest_step "$name" --preset "$preset" -j "$wine_jobs" -L dpi
          else
            echo "== $name: ctest lists no tests labelled dpi"
            failures+=("$name")
          fi
        done
      else
        failures+=("wine-environment-${dpi}dpi")
      fi
    done
    vantrel_wine_cleanup
  else
    failures+=(wine-environment)
  fi
fi

# --- on few cores, clang-tidy now that nothing else runs ---
if ((few_cores)); then
  tidy_portable || failures+=(clang-tidy)
  if ((quick)); then
    echo "== clang-tidy-win32: left out (--quick)"
  else
    tidy_win32 || failures+=(clang-tidy-win32)
  fi
fi

# --- bounded fuzzing, after the Windows tests so it does not crowd their timers ---
if ((quick)); then
  echo "== fuzz: left out (--quick)"
else
  quiet_step fuzz bash scripts/fuzz.sh "${VANTREL_FUZZ_SECONDS:-20}" || failures+=(fuzz)
fi

record_time total $((SECONDS - started_all))
echo "== timings (wall clock; the native and cross builds overlap)"
sed 's/^/   /' "$timings_file"
if ((${#failures[@]})); then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "all tests passed"
