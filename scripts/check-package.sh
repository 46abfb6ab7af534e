#!/usr/bin/env bash
# Checks that the release package is reproducible and complete: runs scripts/package.sh twice
# at once, each from an empty build folder of its own (different paths, separate compilers),
# and requires byte-identical zips holding exactly the files a user needs, in their order,
# with a SHA256SUMS that matches.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$repo/build/package-check"
expected=(vantrel.exe README.md LICENSE CHANGELOG.md)

fail() {
  echo "check-package: $*" >&2
  exit 1
}

# Once here, so the two runs below find everything installed and never race for apt.
bash "$repo/scripts/setup.sh" || fail "setup failed"
rm -rf "$work"
mkdir -p "$work"
pids=()
for run in 1 2; do
  VANTREL_PACKAGE_BUILD="$work/build-$run" VANTREL_PACKAGE_OUT="$work/dist-$run" \
    bash "$repo/scripts/package.sh" >"$work/run-$run.out" 2>"$work/run-$run.log" &
  pids+=($!)
done
for run in 1 2; do
  wait "${pids[$((run - 1))]}" || {
    cat "$work/run-$run.log" >&2
    fail "package run $run failed"
  }
done

zip_1="$(cat "$work/run-1.out")"
zip_2="$(cat "$work/run-2.out")"
[[ -f "$zip_1" && -f "$zip_2" ]] || fail "a run named no zip: '$zip_1' '$zip_2'"
[[ "$(basename "$zip_1")" == "$(basename "$zip_2")" ]] || fail "the runs named their zips apart"
cmp "$zip_1" "$zip_2" || fail "two builds of the same sources gave different zips"
cmp "$work/dist-1/SHA256SUMS" "$work/dist-2/SHA256SUMS" || fail "SHA256SUMS differ"
(cd "$work/dist-1" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the zip"

mapfile -t names < <(unzip -Z1 "$zip_1")
[[ "${names[*]}" == "${expected[*]}" ]] ||
  fail "the zip holds '${names[*]}', not '${expected[*]}'"
# What was packed is what was built and what the repository holds.
unpacked="$work/unpacked"
mkdir -p "$unpacked"
unzip -q "$zip_1" -d "$unpacked"
cmp "$unpacked/vantrel.exe" "$work/build-1/bin/vantrel.exe" || fail "the zip's vantrel.exe is stale"
for doc in README.md LICENSE CHANGELOG.md; do
  cmp "$unpacked/$doc" "$repo/$doc" || fail "the zip's $doc differs from the repository's"
done

echo "check-package: $(basename "$zip_1"): two builds, identical bytes" \
  "($(stat -c %s "$zip_1") bytes, sha256 $(cut -c1-16 "$work/dist-1/SHA256SUMS")...)"
