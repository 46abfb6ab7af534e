# shellcheck shell=bash
# Sourced by bench.sh and bench-previous.sh: where their logs go, and how a step is run.
# The caller sets bench_name (its name in messages) before sourcing.

bench_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
logs="$bench_repo/build/bench-logs"
mkdir -p "$logs"

# Runs a step with its output in a log of its own; on failure says which log to read.
logged() {
  local log="$logs/$1.log"
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "${bench_name:-bench}: '$*' failed; its output is in $log" >&2
    tail -n 20 "$log" >&2
    return 1
  fi
}
