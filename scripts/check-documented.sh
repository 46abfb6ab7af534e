#!/usr/bin/env bash
# The commands and example values in README.md and docs/ are accepted as shown
# (scripts/check-documented.py says what it tries). Before that, a page of faulty examples
# must fail with each fault named, so the check is seen to find them.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$repo/build/documented"
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "documented: $*" >&2
  exit 1
}

faulty="$work/faulty.md"
cat >"$faulty" <<'MD'
```sh
VANTREL_CONTACT_ADDRESS=you@yourdomain VANTREL_PROJECT_URL=https://github.com/o/vantrel bash scripts/package.sh
bash scripts/test.sh --fast
bash scripts/no-such-script.sh
ctest --preset no-such-preset
VANTREL_NO_SUCH_SETTING=1 bash scripts/run.sh
```

Download `vantrel-0.9.0-win-x64.zip`, or set `VANTREL_PROJECT_URL=http://github.com/o/vantrel`.
Tag it `v0.9.0` and push the tag.

```bat
winget install --exact --id Someone.Else
scoop install something-else
scoop install https://github.com/o/vantrel/releases/latest/download/other.json
```
MD
status=0
python3 "$repo/scripts/check-documented.py" "$faulty" >"$work/faulty.log" 2>&1 || status=$?
((status != 0)) || fail "the check passed a page of faulty examples"
for want in "faulty.md:2: package.sh --check refuses" "takes no option --fast" \
  "scripts/no-such-script.sh does not exist" "no test preset no-such-preset" \
  "VANTREL_NO_SUCH_SETTING is read by no script" "names vantrel-0.9.0-win-x64.zip" \
  "refuses VANTREL_PROJECT_URL=http://github.com/o/vantrel" "winget id Someone.Else" \
  "scoop installs something-else" "names the tag v0.9.0" \
  "faulty.md:15: scoop installs https://github.com/o/vantrel/releases/latest/download/other.json"; do
  grep -qF "$want" "$work/faulty.log" ||
    fail "the check did not say '$want' of the faulty page: $(cat "$work/faulty.log")"
done
echo "documented: a page of faulty examples fails, each fault named"

python3 "$repo/scripts/check-documented.py"
