#!/usr/bin/env bash
# Redoes every measured figure in docs/performance.md: runs scripts/bench.sh and the soak
# test (under Wine, the mingw preset's build), and writes their figures and output, with the
# commit, the date and the machine, into the page's marked blocks
# (scripts/write-figures.py). Commit the page afterwards. It refuses to run on a work tree
# with changes other than to that page: a figure belongs to the commit it names.
#
# The raw outputs stay in build/bench-logs/figures/.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
doc=docs/performance.md
out="$repo/build/bench-logs/figures"
fail() {
  echo "bench-docs: $*" >&2
  exit 1
}

changed="$(git status --porcelain --untracked-files=no | grep -v " $doc\$" || true)"
[[ -z "$changed" ]] || fail "the work tree has changes; commit them first:"$'\n'"$changed"
commit="$(git rev-parse --short=7 HEAD)"
started=$SECONDS
load_start="$(cut -d' ' -f1 /proc/loadavg)"
rm -rf "$out"
mkdir -p "$out"

echo "bench-docs: benchmarks (scripts/bench.sh)" >&2
bash scripts/bench.sh >"$out/bench.txt" || fail "scripts/bench.sh failed"

echo "bench-docs: the soak test" >&2
bash scripts/setup.sh >/dev/null
{ cmake --preset mingw && cmake --build --preset mingw --target vantrel vantrel_soak_tests; } \
  >"$out/soak-build.log" 2>&1 || fail "the soak test did not build (log: $out/soak-build.log)"
VANTREL_WINE_DPIS=96 bash scripts/with-wine.sh wine build/mingw/bin/vantrel_soak_tests.exe \
  2>"$out/soak.log" | tr -d '\r' >"$out/soak.txt" ||
  fail "the soak test failed (output: $out/soak.txt, messages: $out/soak.log)"

memory_kib="$(sed -n 's/^MemTotal: *\([0-9]*\) kB$/\1/p' /proc/meminfo)"
cpu="$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
{
  echo "commit=$commit"
  echo "date=$(date -u +%F)"
  echo "debian=$(cat /etc/debian_version 2>/dev/null || echo unknown)"
  echo "cores=$(nproc)"
  echo "cpu=$cpu"
  echo "memory=$((memory_kib / 1024 / 1024)) GB"
  echo "load_start=$load_start"
  echo "load_end=$(cut -d' ' -f1 /proc/loadavg)"
  echo "seconds=$((SECONDS - started))"
} >"$out/run.txt"

python3 scripts/write-figures.py "$out" "$doc" || fail "could not write the figures into $doc"
echo "bench-docs: wrote the figures of commit $commit into $doc in $((SECONDS - started)) s" >&2
