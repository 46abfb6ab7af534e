#!/usr/bin/env bash
# Builds the release vantrel.exe (MinGW-w64, optimised, static, no symbols), and beside it
# the command-line twin vantrel-cli.exe when the project builds one (the CMake target
# vantrel_cli), and writes what to publish:
#   build/dist/vantrel-<version>-win-x64.zip   vantrel.exe, [vantrel-cli.exe,] README.md,
#                                              LICENSE, THIRD-PARTY-NOTICES.txt, CHANGELOG.md
#   build/dist/SHA256SUMS                      its SHA-256, for `sha256sum -c`
#   build/dist/winget/Vantrel.Vantrel*.yaml    the winget manifests of this version
#   build/dist/vantrel.json                    the Scoop manifest of this version
# The version is the one in CMakeLists.txt; CHANGELOG.md must hold its dated section (dated
# today at the latest) and nothing under "Unreleased", the README must name no other
# version's zip, and the tree must hold no uncommitted changes. Two runs from the same
# commit, address and project URL give the same bytes: the .exe has no link time in it, and
# every file in the zip has the time of the commit (or SOURCE_DATE_EPOCH when set), fixed
# permissions and a fixed order. The zip's README is README.md with its relative links and
# pictures pointing at the project's pages instead (scripts/release-readme.py).
#
#   --check        check the settings, the CHANGELOG, the README and the tree as above, then
#                  stop (builds nothing)
#   --allow-dirty  package a tree with uncommitted changes (or outside git), for trials: the
#                  zip's README then says first thing that it is no release
#
#   VANTREL_CONTACT_ADDRESS  the publisher's contact address, shown in the inspector's titles
#                            (required: a release must not show the developer placeholder)
#   VANTREL_PROJECT_URL      the project's page, exactly https://HOST/OWNER/REPO (GitHub, or a
#                            host that lays out releases and files the same way): the zip's
#                            README links there, the manifests download from its releases
#   VANTREL_CHANGELOG      the CHANGELOG to check and pack (default CHANGELOG.md; the package
#                          check gives a copy with the release cut when the real one is
#                          between releases)
#   VANTREL_PACKAGE_BUILD  build folder (default build/package)
#   VANTREL_PACKAGE_OUT    where the zip, SHA256SUMS and the manifests go (default build/dist)
set -euo pipefail

check_only=0 allow_dirty=0
for arg in "$@"; do
  case $arg in
    --check) check_only=1 ;;
    --allow-dirty) allow_dirty=1 ;;
    *)
      echo "usage: $0 [--check] [--allow-dirty]" >&2
      exit 2
      ;;
  esac
done

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${VANTREL_PACKAGE_BUILD:-$repo/build/package}")"
out="$(realpath -m "${VANTREL_PACKAGE_OUT:-$repo/build/dist}")"
# The same example values as docs/building.md, which the test command tries.
example="VANTREL_CONTACT_ADDRESS=feedback@vantrel.test"
example+=" VANTREL_PROJECT_URL=https://github.com/vantrel-test/vantrel"

log() { echo "package: $*" >&2; }
fail() {
  log "$*"
  exit 1
}

# Addresses and sites under these domains are placeholders (developer builds show one).
placeholder_domain() {
  [[ "$(tr '[:upper:]' '[:lower:]' <<<"$1")" =~ (^|\.)example\.(com|org|net)$ ]]
}

# Refused before anything is built: a user reads this address in every title.
address="${VANTREL_CONTACT_ADDRESS:-}"
[[ -n "$address" ]] ||
  fail "set VANTREL_CONTACT_ADDRESS to the address users should write to and" \
    "VANTREL_PROJECT_URL to the project's page, e.g. $example bash scripts/package.sh"
# Plain characters only: the address becomes a C++ string literal.
[[ "$address" =~ ^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$ ]] ||
  fail "VANTREL_CONTACT_ADDRESS is not a plain e-mail address: '$address'"
! placeholder_domain "${address#*@}" ||
  fail "VANTREL_CONTACT_ADDRESS is a placeholder address at ${address#*@}: '$address'"

# The README in the zip and the manifests point there.
url="${VANTREL_PROJECT_URL:-}"
[[ -n "$url" ]] ||
  fail "set VANTREL_PROJECT_URL to the project's page, e.g. $example bash scripts/package.sh"
# Exactly a project's page: the manifests append /releases/download/TAG/..., the zip's
# README /blob/TAG/..., so a clone address (.git), a page inside the project (/tree/main),
# a trailing slash or a query would make every one of those links wrong. Plain characters
# only: it is pasted into YAML, JSON and links.
[[ "$url" =~ ^https://([A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+)/([A-Za-z0-9][A-Za-z0-9-]*)/([A-Za-z0-9._-]+)$ ]] ||
  fail "VANTREL_PROJECT_URL is not a plain https address of a project's page," \
    "exactly https://HOST/OWNER/REPO with nothing after the name: '$url'"
site="${BASH_REMATCH[1]}" owner="${BASH_REMATCH[3]}" name="${BASH_REMATCH[4]}"
! placeholder_domain "$site" || fail "VANTREL_PROJECT_URL is a placeholder site at $site: '$url'"
[[ "$(tr '[:upper:]' '[:lower:]' <<<"$name")" != *.git ]] ||
  fail "VANTREL_PROJECT_URL is a clone address; give the project's page, without .git: '$url'"
[[ "$name" != . && "$name" != .. ]] ||
  fail "VANTREL_PROJECT_URL is not a plain https address of a project's page: '$url'"
# The example of the usual hint, pasted unchanged (GitHub ignores the case of both names).
[[ "$(tr '[:upper:]' '[:lower:]' <<<"$owner/$name")" != owner/* &&
  "$(tr '[:upper:]' '[:lower:]' <<<"$name")" != repo ]] ||
  fail "VANTREL_PROJECT_URL is the placeholder OWNER/REPO; give your project's page: '$url'"

# The version a user downloads must be the one whose changes they read.
version="$(sed -n 's/^project(Vantrel VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "CMakeLists.txt names no version in its project() line: '$version'"
changelog="$(realpath -m "${VANTREL_CHANGELOG:-$repo/CHANGELOG.md}")"
[[ -f "$changelog" ]] || fail "there is no CHANGELOG at $changelog"
heading="$(grep -E "^## \[${version//./\\.}\]" "$changelog" | head -n 1 || true)"
[[ -n "$heading" ]] ||
  fail "CHANGELOG.md has no section for $version (## [$version] - YYYY-MM-DD)"
if [[ ! "$heading" =~ ^"## [$version] - "([0-9]{4}-[0-9]{2}-[0-9]{2})$ ]] ||
  ! date -u -d "${BASH_REMATCH[1]}" +%F >/dev/null 2>&1; then
  fail "CHANGELOG.md's section for $version is not dated (## [$version] - YYYY-MM-DD):" \
    "'$heading'"
fi
unreleased="$(awk '/^## /{ inside = ($0 ~ /^## \[Unreleased\]/); next } inside && NF' \
  "$changelog")"
[[ -z "$unreleased" ]] ||
  fail "CHANGELOG.md holds entries under Unreleased; move them under $version first:" \
    "$(head -n 3 <<<"$unreleased")"
release_date="${heading##* - }"
# winget shows the date as the release's; it is refused only once it is after today
# everywhere on Earth (UTC+14), so a maintainer far east of the build machine may date the
# release by their own calendar.
latest_today="$(TZ=Etc/GMT-14 date +%F)"
[[ ! "$release_date" > "$latest_today" ]] ||
  fail "CHANGELOG.md dates $version $release_date, after today ($latest_today at the" \
    "latest anywhere); date it the day it is released"
zip_name="vantrel-$version-win-x64.zip"
# What a user reads must not name an older download (the README names it by X.Y.Z).
others="$(grep -oE 'vantrel-[0-9]+\.[0-9]+\.[0-9]+-win-x64\.zip' "$repo/README.md" |
  grep -vxF "$zip_name" || true)"
[[ -z "$others" ]] || fail "README.md names another version's zip: $(sort -u <<<"$others")"

bash "$repo/scripts/setup.sh" >&2 || fail "the tools to build and pack are missing"

# The zip's README: links and pictures to the project's pages of this release's tag.
readme="$(python3 "$repo/scripts/release-readme.py" "$url" "$version" <"$repo/README.md")" ||
  fail "README.md cannot be made fit for the zip (see above)"

# What is packed must be what a commit holds: the zip takes the commit's time, and its
# README links the tag of the version.
dirty="" changes=""
top="$(git -C "$repo" rev-parse --show-toplevel 2>/dev/null || true)"
if [[ -z "$top" || "$(realpath "$top")" != "$repo" ]]; then
  dirty="a tree that is not a git checkout of its own"
else
  changes="$(git -C "$repo" status --porcelain --untracked-files=normal)" ||
    fail "git cannot tell whether $repo holds uncommitted changes"
  [[ -z "$changes" ]] ||
    dirty="a tree with uncommitted changes on commit $(git -C "$repo" rev-parse --short HEAD)"
fi
if [[ -n "$dirty" ]] && ((!allow_dirty)); then
  fail "$repo is $dirty, so no commit holds what would be packed; commit first (or, for a" \
    "trial, give --allow-dirty)${changes:+: $(head -n 3 <<<"$changes" | tr '\n' ' ')}"
fi

stamp=""
if [[ -n "$dirty" ]]; then
  stamp="> **Not a release.** Packed with \`--allow-dirty\` from $dirty: no commit holds"
  stamp+=" what this zip holds."
  readme="$stamp"$'\n\n'"$readme"
  log "packing $dirty; the zip's README begins: $stamp"
fi

if ((check_only)); then
  log "$version ($release_date): the settings, CHANGELOG.md and README.md are fit to package"
  exit 0
fi

epoch="${SOURCE_DATE_EPOCH:-}"
if [[ -z "$epoch" ]]; then
  epoch="$(git -C "$repo" log -1 --format=%ct 2>/dev/null)" ||
    fail "cannot read the commit time with git; set SOURCE_DATE_EPOCH (seconds since 1970)"
fi
[[ "$epoch" =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is not a number of seconds: '$epoch'"
# A zip holds local DOS times: read and written in UTC, they are the same on every machine.
export TZ=UTC

mkdir -p "$build/maps" "$out"
build_log="$build/package-build.log"
log "building vantrel.exe in $build (log: $build_log)"
# One link map per program (ld writes maps/NAME.exe.map into the folder it is given).
configure() {
  cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF \
    -DVANTREL_CONTACT_ADDRESS="$address" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-Map=$build/maps/"
}
configure >"$build_log" 2>&1 || {
  cat "$build_log" >&2
  fail "the build could not be configured (log: $build_log)"
}
# The command-line twin ships beside the inspector once the project builds one.
targets=(vantrel) programs=(vantrel.exe)
if ninja -C "$build" -t query vantrel_cli >/dev/null 2>&1; then
  targets+=(vantrel_cli) programs+=(vantrel-cli.exe)
fi
cmake --build "$build" --target "${targets[@]}" >>"$build_log" 2>&1 || {
  cat "$build_log" >&2
  fail "the build failed (log: $build_log)"
}
contents=("${programs[@]}" README.md LICENSE THIRD-PARTY-NOTICES.txt CHANGELOG.md)

built_version="$(cat "$build/vantrel-version.txt")"
[[ "$built_version" == "$version" ]] ||
  fail "the build has version '$built_version', CMakeLists.txt $version"

# Every file a link took from the toolchain must be covered by the notices that ship.
for program in "${programs[@]}"; do
  map="$build/maps/$program.map"
  linked="$(bash "$repo/scripts/linked-from-toolchain.sh" "$map")" ||
    fail "cannot read the link map $map"
  [[ -n "$linked" ]] || fail "the link map $map names nothing from the toolchain"
  while read -r file; do
    grep -qF "$file" "$repo/THIRD-PARTY-NOTICES.txt" ||
      fail "$program links $file, which THIRD-PARTY-NOTICES.txt does not cover" \
        "(see scripts/make-notices.sh)"
  done <<<"$linked"
done

stage="$build/stage"
rm -rf "$stage"
mkdir -p "$stage"
for program in "${programs[@]}"; do
  cp "$build/bin/$program" "$stage/"
done
printf '%s\n' "$readme" >"$stage/README.md"
cp "$repo/LICENSE" "$repo/THIRD-PARTY-NOTICES.txt" "$stage/"
cp "$changelog" "$stage/CHANGELOG.md"
chmod 0644 "$stage"/*
touch -d "@$epoch" "$stage"/*

# -X: no owner ids or extra time fields; -D: no folder entries; names in the order given.
rm -f "$out/$zip_name"
(cd "$stage" && zip -q -X -D -9 "$out/$zip_name" "${contents[@]}") ||
  fail "zip could not write $out/$zip_name"
(cd "$out" && sha256sum "$zip_name" >SHA256SUMS) || fail "could not write $out/SHA256SUMS"

sha256="$(cut -d' ' -f1 "$out/SHA256SUMS")"

# The manifests for winget and Scoop: one version, one download, one hash. The zip is
# portable: winget and Scoop unpack it and put the command line on the PATH as `vantrel`
# (the twin when there is one, else the inspector itself). winget has no shortcuts for a
# portable package, so it puts the inspector on the PATH too, as `vantrel-gui`; Scoop gives
# it a Start menu shortcut instead.
download="$url/releases/download/v$version/$zip_name"
summary="A small window inspector for Windows that reports the window under the mouse pointer"
winget_id=Vantrel.Vantrel
command_exe="${programs[-1]}"
# The version of the winget manifest schema these are written to (scripts/schemas/ holds
# its copy, which the package check validates them against).
winget_schema=1.28.0
schema_url() { echo "https://aka.ms/winget-manifest.$1.$winget_schema.schema.json"; }
nested="  - RelativeFilePath: $command_exe
    PortableCommandAlias: vantrel"
if [[ "$command_exe" != vantrel.exe ]]; then
  nested+="
  - RelativeFilePath: vantrel.exe
    PortableCommandAlias: vantrel-gui"
fi
rm -rf "$out/winget"
mkdir -p "$out/winget"
cat >"$out/winget/$winget_id.yaml" <<YAML || fail "could not write the winget manifests"
# yaml-language-server: \$schema=$(schema_url version)
PackageIdentifier: $winget_id
PackageVersion: $version
DefaultLocale: en-US
ManifestType: version
ManifestVersion: $winget_schema
YAML
cat >"$out/winget/$winget_id.locale.en-US.yaml" <<YAML || fail "could not write the winget manifests"
# yaml-language-server: \$schema=$(schema_url defaultLocale)
PackageIdentifier: $winget_id
PackageVersion: $version
PackageLocale: en-US
Publisher: Vantrel authors
PublisherUrl: $url
PackageName: Vantrel
PackageUrl: $url
License: MIT
LicenseUrl: $url/blob/v$version/LICENSE
ShortDescription: $summary
Moniker: vantrel
ReleaseNotesUrl: $url/blob/v$version/CHANGELOG.md
ManifestType: defaultLocale
ManifestVersion: $winget_schema
YAML
cat >"$out/winget/$winget_id.installer.yaml" <<YAML || fail "could not write the winget manifests"
# yaml-language-server: \$schema=$(schema_url installer)
PackageIdentifier: $winget_id
PackageVersion: $version
InstallerType: zip
NestedInstallerType: portable
NestedInstallerFiles:
$nested
ReleaseDate: $release_date
Installers:
  - Architecture: x64
    InstallerUrl: $download
    InstallerSha256: ${sha256^^}
ManifestType: installer
ManifestVersion: $winget_schema
YAML
# x64 only, under "architecture": Scoop refuses it on 32-bit and ARM Windows rather than
# install a program that cannot run there. checkver finds the newest release's tag;
# autoupdate takes the new zip and the hash beside it in that release's SHA256SUMS.
cat >"$out/vantrel.json" <<JSON || fail "could not write the Scoop manifest"
{
  "version": "$version",
  "description": "$summary",
  "homepage": "$url",
  "license": "MIT",
  "architecture": {
    "64bit": {
      "url": "$download",
      "hash": "$sha256"
    }
  },
  "bin": [["$command_exe", "vantrel"]],
  "shortcuts": [["vantrel.exe", "Vantrel"]],
  "checkver": {
    "url": "$url/releases/latest",
    "regex": "/releases/tag/v([\\\\d.]+)"
  },
  "autoupdate": {
    "architecture": {
      "64bit": {
        "url": "$url/releases/download/v\$version/vantrel-\$version-win-x64.zip"
      }
    },
    "hash": {
      "url": "\$baseurl/SHA256SUMS"
    }
  }
}
JSON

log "wrote $out/$zip_name ($(stat -c %s "$out/$zip_name") bytes)"
log "sha256 $sha256"
log "wrote the winget manifests in $out/winget/ and the Scoop manifest $out/vantrel.json"
echo "$out/$zip_name"
