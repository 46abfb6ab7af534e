#!/usr/bin/env bash
# Names what a GNU ld link map says the linker took from outside the build: the objects it
# loaded whole (crt2.o, ...) and the archives it pulled members from. One file name a line,
# sorted. The build's own objects and libraries are named relative to the build folder;
# the toolchain's by absolute path.
#
#   bash scripts/linked-from-toolchain.sh build/package/maps/vantrel.exe.map
set -euo pipefail
map="${1:?usage: $0 LINK-MAP}"
[[ -s "$map" ]] || {
  echo "linked-from-toolchain: no link map at $map" >&2
  exit 1
}
awk '
  /^Archive member included to satisfy reference by file/ { members = 1; next }
  /^(Discarded input sections|Memory Configuration|Allocating common symbols)/ { members = 0 }
  # "/path/libx.a(member.o)" starts a line in that section; the reason is indented.
  members && /^\// { sub(/\(.*/, "", $1); print $1 }
  # Objects loaded whole, as the linker script section lists them.
  $1 == "LOAD" && $2 ~ /^\// && $2 ~ /\.o$/ { print $2 }
' "$map" | sed 's|.*/||' | sort -u
