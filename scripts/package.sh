#!/usr/bin/env bash
# Builds the release vantrel.exe (MinGW-w64, optimised, static, no symbols) and writes the
# archive to publish:
#   build/dist/vantrel-<version>-win-x64.zip   vantrel.exe, README.md, LICENSE, CHANGELOG.md
#   build/dist/SHA256SUMS                      its SHA-256, for `sha256sum -c`
# The version is the one in CMakeLists.txt. Two runs from the same commit give the same
# bytes: the .exe has no link time in it, and every file in the zip has the time of the
# commit (or SOURCE_DATE_EPOCH when set), fixed permissions and a fixed order.
#
#   VANTREL_PACKAGE_BUILD  build folder (default build/package)
#   VANTREL_PACKAGE_OUT    where the zip and SHA256SUMS go (default build/dist)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTREL_PACKAGE_BUILD:-$repo/build/package}"
out="${VANTREL_PACKAGE_OUT:-$repo/build/dist}"
contents=(vantrel.exe README.md LICENSE CHANGELOG.md)

log() { echo "package: $*" >&2; }
fail() {
  log "$*"
  exit 1
}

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
    -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF &&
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

stage="$build/stage"
rm -rf "$stage"
mkdir -p "$stage"
cp "$build/bin/vantrel.exe" "$stage/"
cp "$repo/README.md" "$repo/LICENSE" "$repo/CHANGELOG.md" "$stage/"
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
