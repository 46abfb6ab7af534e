#!/usr/bin/env bash
# Checks that the release package is reproducible and complete: runs scripts/package.sh twice
# at once, each from an empty build folder of its own (different paths, separate compilers),
# and requires byte-identical zips holding exactly the files a user needs, in their order,
# with a SHA256SUMS that matches. It also checks that package.sh refuses to package without
# a real contact address, and that the address it is given is the one the .exe carries.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$repo/build/package-check"
expected=(vantrel.exe README.md LICENSE THIRD-PARTY-NOTICES.txt CHANGELOG.md)
# An address of the domain reserved for tests: a real one, as far as package.sh can tell.
address="release-check@vantrel.test"

fail() {
  echo "check-package: $*" >&2
  exit 1
}

# Once here, so the two runs below find everything installed and never race for apt.
bash "$repo/scripts/setup.sh" || fail "setup failed"
rm -rf "$work"
mkdir -p "$work"

# No address, or a placeholder one: refused, with a message that names the setting, before
# anything is built.
refused() {
  local name=$1 want=$2
  shift 2
  local at="$work/refused-$name"
  if env "$@" VANTREL_PACKAGE_BUILD="$at" VANTREL_PACKAGE_OUT="$at" \
    bash "$repo/scripts/package.sh" >"$at.out" 2>"$at.log"; then
    fail "package.sh packaged with $name"
  fi
  grep -q "$want" "$at.log" ||
    fail "package.sh refused $name without saying '$want': $(cat "$at.log")"
  [[ ! -e "$at" ]] || fail "package.sh started building with $name"
}
refused no-address "set VANTREL_CONTACT_ADDRESS" -u VANTREL_CONTACT_ADDRESS
refused empty-address "set VANTREL_CONTACT_ADDRESS" VANTREL_CONTACT_ADDRESS=
refused placeholder "placeholder" VANTREL_CONTACT_ADDRESS=inspector@vantrel.example.com
refused example-org "placeholder" VANTREL_CONTACT_ADDRESS=someone@EXAMPLE.org
refused example-net "placeholder" VANTREL_CONTACT_ADDRESS=someone@mail.example.net
refused quote "not a plain e-mail address" 'VANTREL_CONTACT_ADDRESS=a"b@vantrel.test'

pids=()
for run in 1 2; do
  VANTREL_CONTACT_ADDRESS="$address" \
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
for doc in README.md LICENSE THIRD-PARTY-NOTICES.txt CHANGELOG.md; do
  cmp "$unpacked/$doc" "$repo/$doc" || fail "the zip's $doc differs from the repository's"
done

# The release was built with the address it was given (the optimiser builds the titles from
# immediates, so the .exe holds no copy of it to look for; the end-to-end tests check that
# the titles show the build's address).
grep -qF "= \"$address\";" "$work/build-1/generated/common/contact_address.h" ||
  fail "the release build did not take the contact address $address"
# The notices were checked against the link map; that check must have had something to see.
linked="$(bash "$repo/scripts/linked-from-toolchain.sh" "$work/build-1/vantrel.map")" ||
  fail "cannot read the release build's link map"
for file in crt2.o libpthread.a libstdc++.a libgcc.a libmingwex.a; do
  grep -qx "$file" <<<"$linked" || fail "the link map does not show $file: '$linked'"
done

echo "check-package: $(basename "$zip_1"): two builds, identical bytes" \
  "($(stat -c %s "$zip_1") bytes, sha256 $(cut -c1-16 "$work/dist-1/SHA256SUMS")...)"
