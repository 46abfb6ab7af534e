#!/usr/bin/env bash
# Checks every shell script in scripts/ and .ci/ (by its .sh name or its shebang): what
# ShellCheck finds with the repository's .shellcheckrc, at any level, fails. No script to
# check is a failure too: checking nothing must not pass.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
listed="$(git ls-files --cached --others --exclude-standard -- scripts .ci)" || {
  echo "shellcheck: git cannot list the scripts" >&2
  exit 1
}
files=()
while IFS= read -r file; do
  [[ -n "$file" ]] || continue
  if [[ "$file" == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh( |$)'; then
    files+=("$file")
  fi
done <<<"$listed"
if ((${#files[@]} == 0)); then
  echo "shellcheck: found no shell scripts" >&2
  exit 1
fi
echo "shellcheck: checking ${#files[@]} scripts"
shellcheck -x "${files[@]}"
