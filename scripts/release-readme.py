#!/usr/bin/env python3
"""Writes the README that goes into the release zip: README.md with every relative link and
picture made absolute, so that it works outside the source tree.

    release-readme.py PROJECT_URL VERSION <README.md >README.md-for-the-zip

A link is resolved as the project's site resolves it when it shows README.md at the
release's tag (PROJECT_URL/blob/vVERSION/README.md): docs/testing.md becomes
PROJECT_URL/blob/vVERSION/docs/testing.md, ../../releases becomes PROJECT_URL/releases; a
picture's goes to the file itself (PROJECT_URL/raw/vVERSION/docs/screenshot.png).
Links within the README (#section), absolute ones and mail addresses stay as they are. A
link that would leave the project's pages is refused, and so is any link form this script
does not rewrite (reference definitions, HTML), so that none slips into the zip untouched.
"""

import re
import sys
from urllib.parse import urljoin

# [text](target) and ![alt](target); the target ends at the first blank or ')'.
INLINE = re.compile(r"(!?\[[^\]]*\]\()([^)\s]+)((?:\s+\"[^\"]*\")?\))")
# Forms the README does not use; refused rather than copied unrewritten.
OTHER = re.compile(r"^\s{0,3}\[[^\]]+\]:\s|<(?:a|img)\s", re.IGNORECASE)
ABSOLUTE = re.compile(r"^(?:[a-z][a-z0-9+.-]*:|#)", re.IGNORECASE)


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: release-readme.py PROJECT_URL VERSION <README.md", file=sys.stderr)
        return 2
    project, version = sys.argv[1].rstrip("/"), sys.argv[2]
    page = f"{project}/blob/v{version}/README.md"
    raw = f"{project}/raw/v{version}/README.md"
    failures = []

    def absolute(match: re.Match, line_number: int) -> str:
        target = match.group(2)
        if ABSOLUTE.match(target):
            return match.group(0)
        resolved = urljoin(raw if match.group(1).startswith("!") else page, target)
        if not resolved.startswith(project + "/"):
            failures.append(f"line {line_number}: {target} leads out of {project}")
        return match.group(1) + resolved + match.group(3)

    out = []
    for number, line in enumerate(sys.stdin.read().splitlines(keepends=True), start=1):
        if OTHER.search(line):
            failures.append(f"line {number}: a link form this script does not rewrite: {line.strip()}")
        out.append(INLINE.sub(lambda m, n=number: absolute(m, n), line))
    if failures:
        for failure in failures:
            print(f"release-readme: {failure}", file=sys.stderr)
        return 1
    sys.stdout.write("".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
