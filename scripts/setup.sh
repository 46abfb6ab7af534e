#!/usr/bin/env bash
# Installs what building, running, packaging, testing and fuzzing need, with apt-get, only
# what is missing. Safe to run again: when everything is present it only asks dpkg (a
# fraction of a second). Installing needs root: as root it runs apt-get itself, otherwise
# through sudo when sudo can be used; failing both, it names the missing packages and the
# command that installs them, and exits non-zero.
set -euo pipefail

packages=(
  cmake ninja-build g++ git
  clang lld clang-format libclang-rt-dev # the clang cross build, format check and fuzzers
  clang-tidy shellcheck                   # static checks of the C++ and the scripts
  googletest libgtest-dev libbenchmark-dev
  mingw-w64 g++-mingw-w64-x86-64-posix
  wine wine64
  fonts-wine # Wine's own fonts: Marlett draws the title bars' buttons
  xvfb x11-utils
  xdotool # the demo's mouse, and the tests' keys typed on the X display (x_typist.h)
  fonts-liberation # Wine serves "Arial" as Liberation Sans, which has the same metrics
  imagemagick      # screenshots: import -window root
  zip unzip        # the release package and its check
  python3 python3-yaml # the zip's README, and the check of the manifests (YAML, JSON)
  python3-jsonschema   # the manifests checked against their official schemas
  procps
)

# One dpkg query for all of them; a package it does not know is missing too.
declare -A installed=()
while read -r name status; do
  if [[ "$status" == installed ]]; then
    installed[${name%%:*}]=1
  fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done

# npm for the workflow validator: Debian's, unless an npm is there already.
command -v npm >/dev/null 2>&1 || missing+=(npm)

# The validator of the GitHub workflows (scripts/test.sh runs it), from npm into build/tools/,
# at a fixed version; when it is there, only two files are looked at.
validator_version=0.6.0
validator_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/tools/action-validator"
install_validator() {
  if [[ -x "$validator_dir/node_modules/.bin/action-validator" &&
    "$(cat "$validator_dir/version" 2>/dev/null)" == "$validator_version" ]]; then
    return 0
  fi
  echo "setup: installing the workflow validator @action-validator/cli $validator_version (npm)"
  local staging="$validator_dir.$$"
  rm -rf "$staging"
  mkdir -p "$staging"
  if ! npm install --prefix "$staging" --no-save --no-audit --no-fund --loglevel=error \
    "@action-validator/cli@$validator_version" "@action-validator/core@$validator_version" \
    </dev/null; then
    rm -rf "$staging"
    # Only the test command needs it (and fails without it); building and running do not.
    echo "setup: npm could not install the workflow validator; the test command will fail" >&2
    return 0
  fi
  echo "$validator_version" >"$staging/version"
  rm -rf "$validator_dir"
  mv "$staging" "$validator_dir"
}

if ((${#missing[@]} == 0)); then
  install_validator
  exit 0
fi

install_command="apt-get update && apt-get install -y ${missing[*]}"
cannot_install() {
  {
    echo "setup: these Debian packages are missing: ${missing[*]}"
    echo "setup: $1. Install them as root (or ask whoever administers this machine):"
    echo
    echo "    $install_command"
    echo
    echo "setup: then run the command again."
  } >&2
  exit 1
}

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    cannot_install "this is not root, and there is no sudo"
  fi
  # sudo that would ask for a password can only do so on a terminal.
  if ! sudo -n true 2>/dev/null && [[ ! -t 0 ]]; then
    cannot_install "this is not root, and sudo needs a password but there is no terminal"
  fi
  as_root=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Wine's recommended packages (X extensions, fonts, GL) stay in: the tests ran with them.
"${as_root[@]}" apt-get update -q || cannot_install "apt-get update failed"
"${as_root[@]}" apt-get install -y -q "${missing[@]}" </dev/null ||
  cannot_install "apt-get install failed"
install_validator
