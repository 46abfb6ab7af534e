#!/usr/bin/env bash
# Installs what building, running and testing need, with apt-get, only what is missing.
# Safe to run again: when everything is present it only asks dpkg (a fraction of a second).
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format
  googletest libgtest-dev libbenchmark-dev
  mingw-w64 g++-mingw-w64-x86-64-posix
  wine wine64
  xvfb x11-utils xdotool
  fonts-liberation # Wine serves "Arial" as Liberation Sans, which has the same metrics
  imagemagick      # screenshots: import -window root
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

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Wine's recommended packages (X extensions, fonts, GL) stay in: the tests ran with them.
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}" </dev/null
