#!/usr/bin/env bash
# Shows that scripts/check-layering.sh finds the faults it is for: on a copy of this tree's
# C and C++ files and docs/architecture.md (a git work tree of its own), the copy as it is
# must pass, and each fault below, added alone, must fail with a message naming the file:
# an include the table forbids in a file of every C and C++ suffix, a file in a new folder
# with no row, a file in a new subfolder of a row that does not cover its subfolders. A new
# folder below tests/, whose row covers its subfolders, must pass.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$repo/build/layering-faults"
fail() {
  echo "layering-faults: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/base"
(
  cd "$repo"
  git ls-files -z -- docs/architecture.md '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' \
    '*.hxx' '*.inl' '*.in' | xargs -0 cp --parents -t "$work/base"
) || fail "cannot copy the tree"
{ git -C "$work/base" init -q && git -C "$work/base" add -A; } || fail "cannot make the copy a git tree"

# CASE: a name; FILE: a path in the copy; WANT: what the message must say; the file's text
# comes on stdin. PASS=1 for a case that must pass.
case_of() {
  local name=$1 file=$2 want=$3 tree="$work/$1"
  cp -a "$work/base" "$tree"
  mkdir -p "$(dirname "$tree/$file")"
  cat >"$tree/$file"
  local status=0
  bash "$repo/scripts/check-layering.sh" "$tree" >"$tree.log" 2>&1 || status=$?
  if [[ "${PASS:-0}" == 1 ]]; then
    ((status == 0)) || fail "$name: refused, but should pass: $(cat "$tree.log")"
    return 0
  fi
  ((status != 0)) || fail "$name: check-layering.sh passed $file"
  grep -qF "$want" "$tree.log" || fail "$name: the message does not say '$want': $(cat "$tree.log")"
  echo "layering-faults: $name: refused ($(grep -F "$want" "$tree.log" | head -n 1))"
}

PASS=1 case_of as-it-is common/decimal_text.h "" <"$repo/common/decimal_text.h"

# common/ may include nothing of ours; toolkit/ not the win32 binding.
for suffix in c cc cpp cxx h hh hpp hxx inl; do
  printf '#include "toolkit/form.h"\n' |
    case_of "suffix-$suffix" "common/breaks_table.$suffix" "common/breaks_table.$suffix:1: includes"
done
printf '#pragma once\n#include "toolkit/win32/form_window.h"\n' |
  case_of header-hpp toolkit/form_extra.hpp "toolkit/form_extra.hpp:2: includes"
printf '#include "toolkit/form.h"\n' |
  case_of folder-without-row options_dialog/frm_options.cpp "in no folder of the table"
printf '#include "toolkit/form.h"\n' |
  case_of subfolder-without-row toolkit/cocoa/cocoa_desktop.cpp "has no row of its own"
printf '#include "common/decimal_text.h"\n' |
  case_of subfolder-of-common common/detail/extra.inl "has no row of its own"
# What every form uses stands below the forms: it may not reach up into one of them.
printf '#include "inspector/frm_main.h"\n' |
  case_of forms-include-a-form forms/extra.cpp "forms/extra.cpp:1: includes"
printf '#include "inspector/frm_main.h"\n' |
  PASS=1 case_of new-test-suite tests/properties/properties_test.cpp ""
echo "layering-faults: every fault refused, the tree as it is and a new test folder pass"
