#!/usr/bin/env bash
# Builds the release vantrel.exe (MinGW-w64, optimised, static, no symbols) and writes the
# archive to publish:
#   build/dist/vantrel-<version>-win-x64.zip   vantrel.exe, README.md, LICENSE,
#                                              THIRD-PARTY-NOTICES.txt, CHANGELOG.md
#   build/dist/SHA256SUMS                      its SHA-256, for `sha256sum -c`
# The version is the one in CMakeLists.txt. Two runs from the same commit give the same
# bytes: the .exe has no link time in it, and every file in the zip has the time of the
# commit (or SOURCE_DATE_EPOCH when set), fixed permissions and a fixed order.
#
#   VANTREL_CONTACT_ADDRESS  the publisher's contact address, shown in the inspector's titles
#                            (required: a release must not show the developer placeholder)
#   VANTREL_PACKAGE_BUILD  build folder (default build/package)
#   VANTREL_PACKAGE_OUT    where the zip and SHA256SUMS go (default build/dist)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${VANTREL_PACKAGE_BUILD:-$repo/build/package}")"
out="$(realpath -m "${VANTREL_PACKAGE_OUT:-$repo/build/dist}")"
contents=(vantrel.exe README.md LICENSE THIRD-PARTY-NOTICES.txt CHANGELOG.md)

log() { echo "package: $*" >&2; }
fail() {
  log "$*"
  exit 1
}

# Refused before anything is built: a user reads this address in every title.
address="${VANTREL_CONTACT_ADDRESS:-}"
[[ -n "$address" ]] ||
  fail "set VANTREL_CONTACT_ADDRESS to the address users should write to (e.g." \
    "VANTREL_CONTACT_ADDRESS=you@yourdomain bash scripts/package.sh)"
# Plain characters only: the address becomes a C++ string literal.
[[ "$address" =~ ^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$ ]] ||
  fail "VANTREL_CONTACT_ADDRESS is not a plain e-mail address: '$address'"
domain="$(tr '[:upper:]' '[:lower:]' <<<"${address#*@}")"
[[ ! "$domain" =~ (^|\.)example\.(com|org|net)$ ]] ||
  fail "VANTREL_CONTACT_ADDRESS is a placeholder address at ${domain}: '$address'"

bash "$repo/scripts/setup.sh" >&2 || fail "the tools to build and pack are missing"

epoch="${SOURCE_DATE_EPOCH:-}"
if [[ -z "$epoch" ]]; then
  epoch="$(git -C "$repo" log -1 --format=%ct 2>/dev/null)" ||
    fail "cannot read the commit time with git; set SOURCE_DATE_EPOCH (seconds since 1970)"
fi
[[ "$epoch" =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is not a number of seconds: '$epoch'"
# A zip holds local DOS times: read and written in UTC, they are the same on every machine.
export TZ=UTC

mkdir -p "$build" "$out"
build_log="$build/package-build.log"
log "building vantrel.exe in $build (log: $build_log)"
if ! {
  cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF \
    -DVANTREL_CONTACT_ADDRESS="$address" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-Map=$build/vantrel.map" &&
    cmake --build "$build" --target vantrel
} >"$build_log" 2>&1; then
  cat "$build_log" >&2
  fail "the build failed (log: $build_log)"
fi

version="$(cat "$build/vantrel-version.txt")"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no version from the build: '$version'"
zip_name="vantrel-$version-win-x64.zip"
# What a user reads must name what they download.
grep -qF "$zip_name" "$repo/README.md" || fail "README.md does not name $zip_name"
grep -q "^## \[$version\] - " "$repo/CHANGELOG.md" || fail "CHANGELOG.md has no $version entry"

# Every file the link took from the toolchain must be covered by the notices that ship.
linked="$(bash "$repo/scripts/linked-from-toolchain.sh" "$build/vantrel.map")" ||
  fail "cannot read the link map $build/vantrel.map"
[[ -n "$linked" ]] || fail "the link map $build/vantrel.map names nothing from the toolchain"
while read -r file; do
  grep -qF "$file" "$repo/THIRD-PARTY-NOTICES.txt" ||
    fail "vantrel.exe links $file, which THIRD-PARTY-NOTICES.txt does not cover" \
      "(see scripts/make-notices.sh)"
done <<<"$linked"

stage="$build/stage"
rm -rf "$stage"
mkdir -p "$stage"
cp "$build/bin/vantrel.exe" "$stage/"
for doc in "${contents[@]:1}"; do
  cp "$repo/$doc" "$stage/"
done
chmod 0644 "$stage"/*
touch -d "@$epoch" "$stage"/*

# -X: no owner ids or extra time fields; -D: no folder entries; names in the order given.
rm -f "$out/$zip_name"
(cd "$stage" && zip -q -X -D -9 "$out/$zip_name" "${contents[@]}") ||
  fail "zip could not write $out/$zip_name"
(cd "$out" && sha256sum "$zip_name" >SHA256SUMS) || fail "could not write $out/SHA256SUMS"

log "wrote $out/$zip_name ($(stat -c %s "$out/$zip_name") bytes)"
log "sha256 $(cut -d' ' -f1 "$out/SHA256SUMS")"
echo "$out/$zip_name"
