#!/usr/bin/env bash
# Writes THIRD-PARTY-NOTICES.txt: the licence notices of what vantrel.exe links statically
# from the toolchain, taken from the installed Debian packages' copyright files and, for the
# code libstdc++ bundles (Ryu, fast_float, the demangler), from the GCC sources of Debian's
# gcc-12-source package, which is downloaded (not installed) into a scratch folder.
# Run it again when the toolchain or what the program links changes; scripts/package.sh
# refuses a build that links a toolchain file the notices do not name.
#
#   VANTREL_GCC_SOURCE  an unpacked gcc-12.2.0 tree to read instead of downloading one
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$repo/THIRD-PARTY-NOTICES.txt"
mingw=/usr/share/doc/mingw-w64-x86-64-dev/copyright
gcc=/usr/share/doc/gcc-mingw-w64-base/copyright
apache=/usr/share/common-licenses/Apache-2.0
for file in "$mingw" "$gcc" "$apache"; do
  [[ -f "$file" ]] || {
    echo "make-notices: $file is missing (run scripts/setup.sh)" >&2
    exit 1
  }
done

source_dir="${VANTREL_GCC_SOURCE:-}"
if [[ -z "$source_dir" ]]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  (cd "$scratch" && apt-get download gcc-12-source >/dev/null) ||
    { echo "make-notices: apt-get download gcc-12-source failed" >&2; exit 1; }
  dpkg-deb -x "$scratch"/gcc-12-source_*.deb "$scratch/deb"
  tar -xJf "$scratch"/deb/usr/src/gcc-12/gcc-12.*.tar.xz -C "$scratch" --wildcards \
    'gcc-12.*/COPYING.RUNTIME' 'gcc-12.*/libiberty/cp-demangle.c' \
    'gcc-12.*/libstdc++-v3/src/c++17/ryu/common.h' \
    'gcc-12.*/libstdc++-v3/src/c++17/fast_float/fast_float.h'
  source_dir="$(echo "$scratch"/gcc-12.*)"
fi

# The text of a "License: NAME" paragraph of a Debian copyright file (its first occurrence
# with text under it), with the format's " ." lines as blank lines.
stanza() {
  awk -v start="$2" 'p && /^[^ ]/ {exit} p && /^$/ {exit} p {print; next}
                     prev == start && /^ / {p = 1; print} {prev = $0}' "$1" |
    sed 's/^ //; s/^\.$//'
}
# A heading: its lines between two rules.
rule() {
  local line
  line="$(printf '=%.0s' {1..78})"
  printf '\n\n%s\n' "$line"
  printf '%s\n' "$@"
  printf '%s\n\n' "$line"
}

{
  cat <<'EOF'
THIRD-PARTY NOTICES FOR VANTREL.EXE AND VANTREL-CLI.EXE

vantrel.exe and vantrel-cli.exe are built with MinGW-w64 GCC 12 and linked statically, so
they carry parts of the toolchain's runtime libraries. What they carry was read from the
release build's link maps (the objects they load and the archive members the linker pulled
in), and scripts/package.sh refuses to package a build that links anything from the
toolchain this file does not name:

  from the MinGW-w64 runtime:  crt2.o, libmingw32.a, libmingwex.a, libmsvcrt.a, and the
                               import libraries libkernel32.a, libuser32.a, libgdi32.a,
                               libcomctl32.a, libshell32.a (stubs that call the Windows DLLs)
  from winpthreads:            libpthread.a (the same archive as libwinpthread.a)
  from GCC:                    crtbegin.o, crtend.o, libgcc.a, libgcc_eh.a, libstdc++.a

EOF
  echo "The toolchain is Debian 12's: gcc-mingw-w64-x86-64-posix" \
    "$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix) and mingw-w64-x86-64-dev" \
    "$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev). The notices below are taken" \
    "from those packages' copyright files and, for the code that libstdc++ bundles, from" \
    "the GCC sources of Debian's gcc-12-source package." | fmt -w 92
  printf '\nVantrel itself is under the licence in LICENSE.\n'

  rule "1. MinGW-w64 runtime (crt2.o, libmingw32.a, libmingwex.a, libmsvcrt.a, import" \
    "   libraries)"
  printf 'Copyright (c) 2009-2016 the mingw-w64 project\n\n'
  stanza "$mingw" "License: ZPL-2.1"
  printf '%s\n' "" "Parts of the runtime (among them the start-up code in crt2.o and" \
    "libmingw32.a) carry this notice instead:" ""
  stanza "$mingw" "License: public-domain"
  printf '%s\n' "" \
    "The number conversion code in libmingwex.a (gdtoa.o, dmisc.o, gmisc.o, misc.o, and" \
    "parts of mingw_pformat.o):" "" "Copyright (c) 1997-2001 Lucent Technologies" ""
  stanza "$mingw" "License: Lucent"
  printf '%s\n' "" \
    "The formatted output code in libmingwex.a (mingw_pformat.o, mingw_vsprintf.o), by Keith" \
    "Marshall:" ""
  stanza "$mingw" "License: Keith-Marshall"

  rule "2. winpthreads (libpthread.a)"
  printf 'Copyright (c) 2011-2016 mingw-w64 project\n\n'
  stanza "$mingw" "License: expat"
  printf '%s\n' "" "Its header pthread.h, which its code is compiled with:" "" \
    "Copyright (c) 2010 Lockless Inc." ""
  stanza "$mingw" "License: BSD-3-clause-Lockless"

  rule "3. GCC runtime libraries (crtbegin.o, crtend.o, libgcc.a, libgcc_eh.a," "   libstdc++.a)"
  sed -n '/^GCC is Copyright (C) 1986/,/^Free Software Foundation, Inc.$/p' "$gcc"
  printf '%s\n' "" \
    "libgcc and libstdc++ are under the GNU General Public License, version 3 or later, with" \
    "version 3.1 of the GCC Runtime Library Exception, which lets a program compiled with GCC" \
    "be conveyed under terms of its own choice:" ""
  cat "$source_dir/COPYING.RUNTIME"
  printf '%s\n' "" "libstdc++'s demangler (cp-demangle.o) comes from libiberty; its notice:" ""
  sed -n '2,19p' "$source_dir/libiberty/cp-demangle.c" | sed 's/^   //'
  printf '%s\n' "" \
    "libstdc++'s conversion of floating-point numbers to text (floating_to_chars.o, behind" \
    "std::to_chars) holds Ryu; its notice:" ""
  sed -n '1,16p' "$source_dir/libstdc++-v3/src/c++17/ryu/common.h" | sed 's|^// \{0,1\}||'
  printf '%s\n' "" "Vantrel takes Ryu under the Apache License, Version 2.0, whose text follows." ""
  cat "$apache"
  printf '%s\n' "" \
    "libstdc++'s reading of floating-point numbers from text (floating_from_chars.o, behind" \
    "std::from_chars) holds fast_float; its notice:" ""
  sed -n '1,39p' "$source_dir/libstdc++-v3/src/c++17/fast_float/fast_float.h" |
    sed 's|^// \{0,1\}||'

  rule "4. Not in vantrel.exe: the manifest schemas of the source repository"
  cat <<'EOF'
The source repository, not the zip, holds copies of the official JSON schemas that the
test command checks the release's winget and Scoop manifests against (scripts/schemas/,
where README.md says where each came from). Nothing of them is built into vantrel.exe.
Each comes under its own licence, whose text is kept beside it:

  scripts/schemas/winget-1.28.0/  the winget manifest schemas 1.28.0, from the repository
                                  microsoft/winget-cli: MIT licence, Copyright (c)
                                  Microsoft Corporation (winget-1.28.0/LICENSE)
  scripts/schemas/scoop/          the Scoop app manifest schema, from the repository
                                  ScoopInstaller/Scoop: the Unlicense or the MIT licence,
                                  at your option (scoop/LICENSE)
EOF
} | sed 's/[[:space:]]*$//' | cat -s >"$out"
echo "make-notices: wrote $out"
