#!/usr/bin/env bash
# Runs clang-tidy, with the checks of the repository's .clang-tidy, over every file that a
# build compiles (its compile_commands.json), one process per core. Prints the findings and
# exits non-zero on any, and when there is no compile database or it lists no file to
# check: checking nothing must not pass.
#
#   scripts/clang-tidy.sh [BUILD_DIR [FOLDERS]]
#
# BUILD_DIR defaults to build/native, which must have been configured. FOLDERS, a
# blank-separated list of the repository's folders (toolkit/win32 bench), keeps only the
# files below them: a Windows build's database lists the portable files too, which the
# native run checks already.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build/native}"
folders="${2:-}"
database="$build/compile_commands.json"
[[ -f "$database" ]] || {
  echo "clang-tidy: no $database (configure the build first)" >&2
  exit 1
}

# CMake writes one "file" entry a line.
files=()
mapfile -t files < <(sed -n 's/^  "file": "\(.*\)",\{0,1\}$/\1/p' "$database" | sort -u)
if [[ -n "$folders" ]]; then
  read -r -a wanted <<<"$folders"
  kept=()
  for file in "${files[@]}"; do
    for folder in "${wanted[@]}"; do
      if [[ "$file" == "$repo/$folder/"* ]]; then
        kept+=("$file")
        break
      fi
    done
  done
  files=("${kept[@]}")
fi
if ((${#files[@]} == 0)); then
  echo "clang-tidy: $database lists no files${folders:+ below $folders}" >&2
  exit 1
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
echo "clang-tidy: checking ${#files[@]} files"
# The build's flags are GCC's; clang need not know each of its warning options.
status=0
# shellcheck disable=SC2016 # the inner shell expands its own arguments
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c \
    'clang-tidy -p "$1" --quiet --extra-arg=-Wno-unknown-warning-option "$2" \
       >"$3/$(printf %s "$2" | tr / _).log" 2>&1' \
    sh "$build" {} "$out" || status=$?

# Each finding once (one in a header comes from every file that includes it), with the
# lines that point at it and its notes; not clang-tidy's counts.
cat "$out"/*.log |
  grep -vE '^[0-9]+ (warnings?|errors?) generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing' |
  awk '/^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { show = !seen[$0]++ } show' || true
if ((status != 0)); then
  echo "clang-tidy: findings above (checks in $repo/.clang-tidy)"
  exit 1
fi
echo "clang-tidy: no findings"
