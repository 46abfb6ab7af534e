#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer, in
# build/fuzz) and runs each one for a time budget on a copy of its seed corpus, all at
# once. Exits non-zero when any target crashes, breaks an invariant, hangs or leaks; the
# input that did it is kept under build/fuzz/findings/.
#
# Usage: scripts/fuzz.sh [SECONDS]   seconds per target, default 20
set -euo pipefail

budget="${1:-20}"
if ! [[ "$budget" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS]  (seconds per target, a positive whole number)" >&2
  exit 2
fi

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build/fuzz"
corpora="$repo/tests/fuzz/corpus"
targets=(fuzz_numeric_value fuzz_handle_entry fuzz_utf_conversion)

log() { echo "fuzz: $*" >&2; }

# clang and its libFuzzer runtime (scripts/setup.sh installs them).
can_link_fuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe="$(mktemp -d)" || return 1
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' \
    >"$probe/probe.cpp"
  local ok=0
  clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
    >/dev/null 2>&1 || ok=1
  rm -rf "$probe"
  return "$ok"
}
if ! can_link_fuzzer; then
  log "clang cannot link a libFuzzer target; bash scripts/setup.sh installs clang and" \
    "libclang-rt-dev"
  exit 1
fi

# The libraries get coverage instrumentation for the fuzzer to steer by, and the same
# sanitizers as the targets.
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DVANTREL_SANITIZE=ON -DVANTREL_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" --target vantrel_fuzzers

run="$build/run"
findings="$build/findings"
rm -rf "$run"
mkdir -p "$run" "$findings"

declare -A pid_of=()
for target in "${targets[@]}"; do
  # A copy: new inputs libFuzzer finds go there, the repository's corpus stays as it is.
  mkdir -p "$run/$target/corpus"
  cp -R "$corpora/$target/." "$run/$target/corpus/"
  # The outer timeout only guards against a fuzzer that would not stop by itself.
  timeout --kill-after=10 "$((budget + 60))" \
    "$build/bin/$target" -max_total_time="$budget" -timeout=5 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$run/$target/corpus" \
    >"$run/$target/log" 2>&1 &
  pid_of[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  status=0
  wait "${pid_of[$target]}" || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/$target/log")"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$run/$target/log")"
  if [[ "$status" -eq 0 ]]; then
    echo "fuzz: $target: ok, ${runs:-?} runs, ${rate:-?} exec/s, ${budget}s"
  else
    failed=1
    echo "fuzz: $target: FAILED (exit $status) after ${runs:-?} runs; log: $run/$target/log"
    grep -E 'invariant broken|ERROR: |SUMMARY: |runtime error|Test unit written' \
      "$run/$target/log" | head -20 || true
  fi
done
exit "$failed"
