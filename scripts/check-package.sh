#!/usr/bin/env bash
# Checks that the release package is reproducible and complete: runs scripts/package.sh twice
# at once, each from an empty build folder of its own (different paths, separate compilers),
# and requires byte-identical zips holding exactly the files a user needs, in their order,
# with a SHA256SUMS that matches, a README without links into the source tree, and winget
# and Scoop manifests of the zip valid under their official schemas
# (scripts/check-release-files.py). It also checks that package.sh refuses to package
# without a real contact address and project URL, with a CHANGELOG or README that does not
# fit the version, or from a tree with uncommitted changes unless told to, and that the
# address it is given is the one the .exe carries.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$repo/build/package-check"
# The programs the zip must hold: vantrel.exe and its command-line twin vantrel-cli.exe.
programs=(vantrel.exe vantrel-cli.exe)
expected=("${programs[@]}" README.md LICENSE THIRD-PARTY-NOTICES.txt CHANGELOG.md)
# An address and a site of the domain reserved for tests: real ones, as far as package.sh
# can tell.
address="release-check@vantrel.test"
url="https://git.vantrel.test/vantrel/vantrel"
version="$(sed -n 's/^project(Vantrel VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")"

fail() {
  echo "check-package: $*" >&2
  exit 1
}

# Once here, so the two runs below find everything installed and never race for apt.
bash "$repo/scripts/setup.sh" || fail "setup failed"
rm -rf "$work"
mkdir -p "$work"

# Refusals, each with a message that names what is wrong, before anything is built. TREE is
# the repository, or a copy of what package.sh reads before it builds with one file changed.
# ARGS are settings (NAME=VALUE, or -u NAME to unset one), then after -- package.sh's own.
run_package() {
  local at=$1 tree=$2
  shift 2
  local settings=() options=()
  while (($#)) && [[ $1 != -- ]]; do
    settings+=("$1")
    shift
  done
  (($#)) && shift
  options=("$@")
  VANTREL_CONTACT_ADDRESS="$address" VANTREL_PROJECT_URL="$url" env "${settings[@]}" \
    VANTREL_PACKAGE_BUILD="$at" VANTREL_PACKAGE_OUT="$at" \
    bash "$tree/scripts/package.sh" "${options[@]}" >"$at.out" 2>"$at.log"
}
refused() {
  local name=$1 tree=$2 want=$3 at="$work/refused-$1"
  shift 3
  if run_package "$at" "$tree" "$@"; then
    fail "package.sh packaged with $name"
  fi
  grep -qF "$want" "$at.log" ||
    fail "package.sh refused $name without saying '$want': $(cat "$at.log")"
  [[ ! -e "$at" ]] || fail "package.sh started building with $name"
}
# Cases package.sh must let through (with --check: nothing is built), so that the refusals
# beside them are seen to be for their reason alone.
accepted() {
  local name=$1 tree=$2 want=$3 at="$work/accepted-$1"
  shift 3
  local args=("$@")
  [[ " ${args[*]} " == *" -- "* ]] || args+=(--)
  run_package "$at" "$tree" "${args[@]}" --check ||
    fail "package.sh --check refused $name: $(cat "$at.log")"
  grep -qF "$want" "$at.log" || fail "package.sh --check with $name did not say '$want': $(cat "$at.log")"
}
refused no-address "$repo" "set VANTREL_CONTACT_ADDRESS" -u VANTREL_CONTACT_ADDRESS
refused empty-address "$repo" "set VANTREL_CONTACT_ADDRESS" VANTREL_CONTACT_ADDRESS=
refused placeholder "$repo" "placeholder" VANTREL_CONTACT_ADDRESS=inspector@vantrel.example.com
refused example-org "$repo" "placeholder" VANTREL_CONTACT_ADDRESS=someone@EXAMPLE.org
refused example-net "$repo" "placeholder" VANTREL_CONTACT_ADDRESS=someone@mail.example.net
refused quote "$repo" "not a plain e-mail address" 'VANTREL_CONTACT_ADDRESS=a"b@vantrel.test'
refused no-url "$repo" "set VANTREL_PROJECT_URL" -u VANTREL_PROJECT_URL
refused empty-url "$repo" "set VANTREL_PROJECT_URL" VANTREL_PROJECT_URL=
# The project URL must be exactly https://HOST/OWNER/REPO: the manifests and the zip's
# README add the rest of every address to it.
while IFS='|' read -r name want value; do
  refused "url-$name" "$repo" "$want" "VANTREL_PROJECT_URL=$value"
done <<'CASES'
placeholder-site|placeholder site|https://github.example.com/o/r
http|not a plain https address|http://git.vantrel.test/v/vantrel
slash|not a plain https address|https://git.vantrel.test/v/vantrel/
no-page|not a plain https address|https://git.vantrel.test
owner-only|not a plain https address|https://git.vantrel.test/vantrel
tree|not a plain https address|https://github.com/vantrel/vantrel/tree/main
releases|not a plain https address|https://github.com/vantrel/vantrel/releases
query|not a plain https address|https://github.com/vantrel/vantrel?tab=readme
quote|not a plain https address|https://git.vantrel.test/v/a"b
dot|not a plain https address|https://git.vantrel.test/v/..
clone|clone address|https://github.com/vantrel/vantrel.git
clone-upper|clone address|https://github.com/vantrel/Vantrel.GIT
hint|placeholder OWNER/REPO|https://github.com/OWNER/REPO
hint-lower|placeholder OWNER/REPO|https://github.com/owner/repo
hint-owner|placeholder OWNER/REPO|https://github.com/OWNER/vantrel
hint-repo|placeholder OWNER/REPO|https://github.com/vantrel/REPO
CASES

changelog() {
  printf '# Changelog\n\n## [Unreleased]\n\n%s\n\n## [1.0.0] - 2026-12-22\n\n- The first.\n' "$1"
}
# A copy of the files package.sh reads before building, with FILE replaced by stdin; its
# CHANGELOG, unless replaced, one package.sh takes. Its setup.sh does nothing: the real one
# ran above (and would install the workflow validator into the copy). It is no git checkout
# (package.sh refuses it for that, after what the CHANGELOG and README cases are about).
released="## [$version] - 2026-12-26

- Released."
tree_with() {
  local name=$1 file=$2 tree="$work/tree-$1"
  mkdir -p "$tree/scripts"
  cp "$repo/scripts/package.sh" "$repo/scripts/release-readme.py" "$tree/scripts/"
  printf '#!/usr/bin/env bash\n' >"$tree/scripts/setup.sh"
  cp "$repo/CMakeLists.txt" "$repo/README.md" "$tree/"
  changelog "$released" >"$tree/CHANGELOG.md"
  cat >"$tree/$file"
  echo "$tree"
}
# The same, as a git checkout with everything committed.
committed_tree_with() {
  local tree
  tree="$(tree_with "$@")"
  if ! {
    git -C "$tree" init -q &&
      git -C "$tree" add -A &&
      git -C "$tree" -c user.name=check -c user.email=check@vantrel.test commit -q -m fixture
  }; then
    fail "could not commit the fixture $tree"
  fi
  echo "$tree"
}
# The fixtures are written for this version; the real CHANGELOG must pass (below).
refused unreleased-entries \
  "$(changelog "- Not yet released.

## [$version] - 2026-12-26

- Released." | tree_with unreleased-entries CHANGELOG.md)" "entries under Unreleased"
refused unreleased-heading \
  "$(changelog "### Added

## [$version] - 2026-12-26

- Released." | tree_with unreleased-heading CHANGELOG.md)" "entries under Unreleased"
refused no-section \
  "$(changelog "" | tree_with no-section CHANGELOG.md)" "no section for $version"
refused undated \
  "$(changelog "## [$version]

- Released." | tree_with undated CHANGELOG.md)" "is not dated"
refused date-to-come \
  "$(changelog "## [$version] - soon

- Released." | tree_with date-to-come CHANGELOG.md)" "is not dated"
refused no-such-date \
  "$(changelog "## [$version] - 2026-13-40

- Released." | tree_with no-such-date CHANGELOG.md)" "is not dated"
refused readme-old-zip \
  "$(sed 's/vantrel-[0-9XYZ.]*-win-x64\.zip/vantrel-1.0.0-win-x64.zip/' "$repo/README.md" |
    tree_with readme-old-zip README.md)" "names another version's zip"
refused readme-two-zips \
  "$({ cat "$repo/README.md"; echo "Also vantrel-1.0.0-win-x64.zip."; } |
    tree_with readme-two-zips README.md)" "names another version's zip"
refused readme-link-out \
  "$({ cat "$repo/README.md"; echo "[up](../../../elsewhere)"; } |
    tree_with readme-link-out README.md)" "cannot be made fit for the zip"
refused readme-reference-link \
  "$({ cat "$repo/README.md"; echo "[docs]: docs/building.md"; } |
    tree_with readme-reference-link README.md)" "cannot be made fit for the zip"

# A release date no later than today anywhere on Earth (it is UTC+14 there first).
refused dated-after-today \
  "$(changelog "## [$version] - $(date -u -d '+2 days' +%F)

- Released." | tree_with dated-after-today CHANGELOG.md)" "after today"
refused dated-tomorrow-everywhere \
  "$(changelog "## [$version] - $(TZ=Etc/GMT-14 date -d tomorrow +%F)

- Released." | tree_with dated-tomorrow-everywhere CHANGELOG.md)" "after today"
accepted dated-today-somewhere \
  "$(changelog "## [$version] - $(TZ=Etc/GMT-14 date +%F)

- Released." | committed_tree_with dated-today-somewhere CHANGELOG.md)" "are fit to package"

# What is packed must be committed: a change, a new file, or no git checkout at all are
# refused; --allow-dirty lets a trial through, with the zip's README saying it is none.
clean="$(changelog "$released" | committed_tree_with clean CHANGELOG.md)"
accepted committed "$clean" "are fit to package"
changed="$(changelog "$released" | committed_tree_with changed CHANGELOG.md)"
echo "Changed after the commit." >>"$changed/README.md"
refused changed "$changed" "uncommitted changes on commit"
untracked="$(changelog "$released" | committed_tree_with untracked CHANGELOG.md)"
echo "A file git does not know." >"$untracked/notes.txt"
refused untracked "$untracked" "uncommitted changes on commit"
refused not-git "$(changelog "$released" | tree_with not-git CHANGELOG.md)" \
  "not a git checkout of its own"
accepted changed-allowed "$changed" "the zip's README begins: > **Not a release.**" -- \
  --allow-dirty
accepted not-git-allowed "$work/tree-not-git" "the zip's README begins: > **Not a release.**" \
  -- --allow-dirty

# Between releases CHANGELOG.md holds entries under "Unreleased" (or the version has just
# been bumped), and package.sh refuses it, as the fixtures above show. The builds below are
# then made with a copy of it as the maintainer will cut it: the entries under a dated
# section of the version. Any other refusal fails. The test command runs in working trees
# too, so the builds take uncommitted changes (--allow-dirty: the fixtures above show the
# refusal without it); the zip's README then says so.
changelog="$repo/CHANGELOG.md"
if ! VANTREL_CONTACT_ADDRESS="$address" VANTREL_PROJECT_URL="$url" \
  bash "$repo/scripts/package.sh" --check --allow-dirty >"$work/check.log" 2>&1; then
  grep -qE "holds entries under Unreleased|has no section for $version" "$work/check.log" ||
    fail "package.sh --check refuses this tree: $(cat "$work/check.log")"
  changelog="$work/CHANGELOG-cut.md"
  sed "s/^## \[Unreleased\]\$/&\n\n## [$version] - $(date -u +%F)/" "$repo/CHANGELOG.md" \
    >"$changelog"
  echo "check-package: CHANGELOG.md is not cut for $version (package.sh refuses it:" \
    "$(grep -m 1 "^package:" "$work/check.log")); packaging a copy with its release cut"
fi
stamp=""
if [[ -n "$(git -C "$repo" status --porcelain --untracked-files=normal)" ]]; then
  stamp="> **Not a release.** Packed with \`--allow-dirty\` from a tree with uncommitted"
  stamp+=" changes on commit $(git -C "$repo" rev-parse --short HEAD): no commit holds what"
  stamp+=" this zip holds."
  echo "check-package: the tree holds uncommitted changes; the zip's README will say so"
fi

pids=()
for run in 1 2; do
  VANTREL_CONTACT_ADDRESS="$address" VANTREL_PROJECT_URL="$url" VANTREL_CHANGELOG="$changelog" \
    VANTREL_PACKAGE_BUILD="$work/build-$run" VANTREL_PACKAGE_OUT="$work/dist-$run" \
    bash "$repo/scripts/package.sh" --allow-dirty >"$work/run-$run.out" 2>"$work/run-$run.log" &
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
for file in SHA256SUMS vantrel.json winget/Vantrel.Vantrel.yaml \
  winget/Vantrel.Vantrel.locale.en-US.yaml winget/Vantrel.Vantrel.installer.yaml; do
  cmp "$work/dist-1/$file" "$work/dist-2/$file" || fail "the runs wrote $file apart"
done
[[ "$(basename "$zip_1")" == "vantrel-$version-win-x64.zip" ]] ||
  fail "the zip is $(basename "$zip_1"), not of version $version"
(cd "$work/dist-1" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the zip"

mapfile -t names < <(unzip -Z1 "$zip_1")
[[ "${names[*]}" == "${expected[*]}" ]] ||
  fail "the zip holds '${names[*]}', not '${expected[*]}'"
# What was packed is what was built and what the repository holds.
unpacked="$work/unpacked"
mkdir -p "$unpacked"
unzip -q "$zip_1" -d "$unpacked"
for program in "${programs[@]}"; do
  cmp "$unpacked/$program" "$work/build-1/bin/$program" || fail "the zip's $program is stale"
done
for doc in LICENSE THIRD-PARTY-NOTICES.txt; do
  cmp "$unpacked/$doc" "$repo/$doc" || fail "the zip's $doc differs from the repository's"
done
cmp "$unpacked/CHANGELOG.md" "$changelog" || fail "the zip's CHANGELOG.md is not $changelog"
{
  [[ -z "$stamp" ]] || printf '%s\n\n' "$stamp"
  python3 "$repo/scripts/release-readme.py" "$url" "$version" <"$repo/README.md"
} | cmp - "$unpacked/README.md" || fail "the zip's README.md is not the README made for it"

# The manifests and the zip's README, and that their check finds the faults it is for.
python3 "$repo/scripts/check-release-files.py" "$work/dist-1" "$version" "$url" ||
  fail "the manifests or the zip's README are not right"
faulty() {
  local name=$1 want=$2 dist="$work/faulty-$1"
  shift 2
  cp -r "$work/dist-1" "$dist"
  (cd "$dist" && "$@") || fail "could not make the faulty copy $name"
  if python3 "$repo/scripts/check-release-files.py" "$dist" "$version" "$url" \
    >"$dist.log" 2>&1; then
    fail "check-release-files.py passed $name"
  fi
  grep -q "$want" "$dist.log" || fail "check-release-files.py missed $name: $(cat "$dist.log")"
}
faulty winget-hash "InstallerSha256" \
  sed -i 's/\(InstallerSha256: \).\{8\}/\1DEADBEEF/' winget/Vantrel.Vantrel.installer.yaml
faulty winget-not-yaml "is not YAML" \
  sed -i 's/^PackageName: .*/PackageName: [Vantrel/' winget/Vantrel.Vantrel.locale.en-US.yaml
faulty winget-no-alias "NestedInstallerFiles" \
  sed -i '/PortableCommandAlias/d' winget/Vantrel.Vantrel.installer.yaml
faulty winget-old-schema "ManifestVersion '1.5.0' is not" \
  sed -i 's/^\(ManifestVersion: \).*/\11.5.0/; s/[0-9.]*\.schema\.json$/.1.5.0.schema.json/' \
  winget/Vantrel.Vantrel.yaml \
  winget/Vantrel.Vantrel.locale.en-US.yaml winget/Vantrel.Vantrel.installer.yaml
faulty winget-missing "holds" rm winget/Vantrel.Vantrel.yaml
# What only the official schemas know: a date that is none, a moniker over 40 characters.
faulty winget-schema-date "schema winget-1.28.0: at ReleaseDate" \
  sed -i 's/^ReleaseDate: .*/ReleaseDate: 2026-02-30/' winget/Vantrel.Vantrel.installer.yaml
faulty winget-schema-moniker "schema winget-1.28.0: at Moniker" \
  sed -i 's/^Moniker: .*/Moniker: vantrel-the-window-inspector-for-windows-x64/' \
  winget/Vantrel.Vantrel.locale.en-US.yaml
faulty scoop-hash "scoop: hash" sed -i 's/"hash": "[0-9a-f]\{8\}/"hash": "deadbeef/' vantrel.json
faulty scoop-no-checkver "scoop: no checkver" sed -i '/"checkver"/,/},/d' vantrel.json
faulty scoop-not-json "cannot be read as JSON" sed -i 's/^}$//' vantrel.json
faulty scoop-32bit "not 64bit alone" sed -i 's/"64bit"/"32bit"/' vantrel.json
faulty scoop-url-outside "outside architecture" \
  sed -i "s|^  \"license\": \"MIT\",|&\n  \"url\": \"$url/x.zip\",|" vantrel.json
faulty scoop-no-shortcut "scoop: no shortcuts" sed -i '/"shortcuts"/d' vantrel.json
faulty scoop-schema-field "schema scoop: at the top: Additional properties" \
  sed -i 's/^  "license": "MIT",/&\n  "licence": "MIT",/' vantrel.json
faulty readme-relative "not there outside the source tree" \
  zip -q "vantrel-$version-win-x64.zip" -j "$repo/README.md"

# The release was built with the address it was given (the optimiser builds the titles from
# immediates, so the .exe holds no copy of it to look for; the end-to-end tests check that
# the titles show the build's address).
grep -qF "= \"$address\";" "$work/build-1/generated/common/contact_address.h" ||
  fail "the release build did not take the contact address $address"
# The notices were checked against the link map; that check must have had something to see.
linked="$(bash "$repo/scripts/linked-from-toolchain.sh" "$work/build-1/maps/vantrel.exe.map")" ||
  fail "cannot read the release build's link map"
for file in crt2.o libpthread.a libstdc++.a libgcc.a libmingwex.a; do
  grep -qx "$file" <<<"$linked" || fail "the link map does not show $file: '$linked'"
done

echo "check-package: $(basename "$zip_1"): two builds, identical bytes" \
  "($(stat -c %s "$zip_1") bytes, sha256 $(cut -c1-16 "$work/dist-1/SHA256SUMS")...)"
