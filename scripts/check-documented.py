#!/usr/bin/env python3
"""Tries the commands and example values that the README and docs/ show, as far as that can
be done without running them:

    check-documented.py [FILE.md ...]     (default: README.md and docs/*.md)

- every VANTREL_CONTACT_ADDRESS=... and VANTREL_PROJECT_URL=... shown is accepted by
  `scripts/package.sh --check` (a line that runs package.sh is run so, with its settings
  as shown; a value shown alone is tried with package.sh's own example of the other), and
  so is the example that package.sh's own message suggests (with --allow-dirty and a
  CHANGELOG cut for the version: the values are tried, not the state of the tree);
- `bash scripts/NAME ...`: the script exists, and takes each --option shown;
- `cmake`, `ctest` with --preset NAME: CMakePresets.json has that preset of that kind;
- every VANTREL_* setting shown with a value is one that a script or CMakeLists.txt reads;
- every release zip and tag named (vantrel-1.2.3-win-x64.zip, v1.2.3) is the one of the
  version in CMakeLists.txt, so that a page which names none by number (X.Y.Z instead)
  needs no edit when the version moves;
- `winget install ... --id ID` and `scoop install NAME` name what package.sh writes (for
  Scoop, a bucket's NAME or the address of NAME.json).

Prints every problem as FILE:LINE and exits non-zero on any, or when it finds nothing to try.
"""

import datetime
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
SETTING = re.compile(r"\b(VANTREL_[A-Z0-9_]+)=([^\s`\"']*)")
problems = []
tried = 0


def problem(where, message):
    problems.append(f"{where}: {message}")


def lines_of(path):
    """(line number, text, whether inside a fenced code block) for each line."""
    fenced = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        yield number, line, fenced


def commands_in(line, fenced):
    """The command texts on a line: the whole line in a code block, else each `span`."""
    if fenced:
        return [line.split(" #")[0].strip()]
    return [span for span in re.findall(r"`([^`]+)`", line)]


def package_check(settings, changelog):
    env = {k: v for k, v in os.environ.items()
           if k not in ("VANTREL_CONTACT_ADDRESS", "VANTREL_PROJECT_URL")}
    env.update(settings)
    # The values are tried here, not whether the tree is committed or the CHANGELOG cut
    # (between releases it is not): CHANGELOG is one cut for the version.
    env["VANTREL_CHANGELOG"] = str(changelog)
    run = subprocess.run(["bash", str(REPO / "scripts/package.sh"), "--check", "--allow-dirty"], env=env,
                         capture_output=True, text=True)
    return run.returncode == 0, run.stderr.strip().splitlines()[-1:] or [""]


def read_by_scripts():
    """The VANTREL_* names the scripts (but this check and its fixture) and CMake files use."""
    paths = [p for p in (REPO / "scripts").iterdir() if not p.name.startswith("check-documented")]
    paths += [REPO / "CMakeLists.txt", *(REPO / "cmake").glob("*")]
    names = set()
    for path in paths:
        if path.is_file():
            names.update(re.findall(r"\bVANTREL_[A-Z0-9_]+", path.read_text(errors="replace")))
    return names


def main():
    global tried
    files = [Path(a) for a in sys.argv[1:]] or [REPO / "README.md", *sorted((REPO / "docs").glob("*.md"))]
    version = re.search(r"^project\(Vantrel VERSION ([0-9.]+) ",
                        (REPO / "CMakeLists.txt").read_text(), re.MULTILINE).group(1)
    presets = json.loads((REPO / "CMakePresets.json").read_text())
    preset_names = {kind: {p["name"] for p in presets.get(kind, [])}
                    for kind in ("configurePresets", "buildPresets", "testPresets")}
    package = (REPO / "scripts/package.sh").read_text()
    winget_id = re.search(r"^winget_id=(\S+)$", package, re.MULTILINE).group(1)
    scoop_name = "vantrel" if '"$out/vantrel.json"' in package else None
    known = read_by_scripts()

    runs = []          # (where, settings) of lines that run package.sh
    values = []        # (where, name, value) of every setting shown
    for path in files:
        name = os.path.relpath(path, REPO)
        for number, line, fenced in lines_of(path):
            where = f"{name}:{number}"
            for zip_name in re.findall(r"vantrel-[0-9]+\.[0-9]+\.[0-9]+-win-x64\.zip", line):
                tried += 1
                if zip_name != f"vantrel-{version}-win-x64.zip":
                    problem(where, f"names {zip_name}; the version is {version}")
            for tag in re.findall(r"(?<![\w.])v[0-9]+\.[0-9]+\.[0-9]+(?![\w.])", line):
                tried += 1
                if tag != f"v{version}":
                    problem(where, f"names the tag {tag}; the version is {version}")
            for command in commands_in(line, fenced):
                settings = dict(SETTING.findall(command))
                for setting, value in settings.items():
                    tried += 1
                    if setting not in known:
                        problem(where, f"{setting} is read by no script and not by CMakeLists.txt")
                    if setting in ("VANTREL_CONTACT_ADDRESS", "VANTREL_PROJECT_URL"):
                        values.append((where, setting, value))
                if re.match(r"^(?:VANTREL_[A-Z0-9_]+=\S*\s+)*bash scripts/package\.sh\b", command):
                    runs.append((where, settings))
                # The options right after the script's name are its own; what follows the
                # first other word (with-wine.sh's command) is not.
                script = re.search(r"\bbash (scripts/[\w.-]+)((?:\s+--?[\w-]+)*)", command)
                if script:
                    tried += 1
                    path_of = REPO / script.group(1)
                    if not path_of.is_file():
                        problem(where, f"{script.group(1)} does not exist")
                    else:
                        text = path_of.read_text()
                        for option in re.findall(r"(?<!\S)(--[a-z][\w-]*)", script.group(2)):
                            if not re.search(rf"^\s*{re.escape(option)}\)", text, re.MULTILINE):
                                problem(where, f"{script.group(1)} takes no option {option}")
                tool = re.search(r"\b(cmake|ctest)\b(.*)", command)
                if tool:
                    preset = re.search(r"--preset[ =](\S+)", tool.group(2))
                    if preset:
                        tried += 1
                        kind = ("testPresets" if tool.group(1) == "ctest" else
                                "buildPresets" if "--build" in tool.group(2) else "configurePresets")
                        if preset.group(1).strip('"') not in preset_names[kind]:
                            problem(where, f"CMakePresets.json has no {kind[:-7]} preset {preset.group(1)}")
                winget = re.search(r"\bwinget install\b.*--id[ =](\S+)", command)
                if winget:
                    tried += 1
                    if winget.group(1) != winget_id:
                        problem(where, f"winget id {winget.group(1)}; package.sh writes {winget_id}")
                scoop = re.search(r"\bscoop install (<[^>]*>|\S+)", command)
                if scoop:
                    tried += 1
                    # bucket/NAME, or an address (or <address of ...>) of NAME.json.
                    last = re.split(r"[/ ]", scoop.group(1).strip("<>"))[-1]
                    if last not in (scoop_name, f"{scoop_name}.json"):
                        problem(where, f"scoop installs {scoop.group(1)}; package.sh writes {scoop_name}.json")

    # package.sh's own suggestion, from the message it gives without settings.
    own = subprocess.run(["bash", str(REPO / "scripts/package.sh"), "--check"],
                         env={k: v for k, v in os.environ.items()
                              if k not in ("VANTREL_CONTACT_ADDRESS", "VANTREL_PROJECT_URL")},
                         capture_output=True, text=True).stderr
    suggested = dict(SETTING.findall(own.split("e.g.", 1)[-1])) if "e.g." in own else {}
    if not suggested:
        problem("scripts/package.sh", f"its message without settings suggests none: {own.strip()}")
    else:
        runs.append(("scripts/package.sh's message", suggested))

    # A value shown alone goes with package.sh's own example of the other setting.
    pair = suggested
    with tempfile.TemporaryDirectory() as scratch:
        changelog = Path(scratch) / "CHANGELOG.md"
        changelog.write_text(f"# Changelog\n\n## [Unreleased]\n\n## [{version}] - "
                             f"{datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d}\n\n- Tried.\n")
        for where, settings in runs:
            tried += 1
            ok, said = package_check(settings, changelog)
            if not ok:
                problem(where, f"package.sh --check refuses {settings}: {said[0]}")
        for where, setting, value in values:
            tried += 1
            ok, said = package_check({**pair, setting: value}, changelog)
            if not ok:
                problem(where, f"package.sh --check refuses {setting}={value}: {said[0]}")

    for line in problems:
        print(f"documented: {line}", file=sys.stderr)
    if tried == 0:
        print("documented: found nothing to try", file=sys.stderr)
        return 1
    if problems:
        return 1
    print(f"documented: {tried} commands and values shown in {len(files)} files, all accepted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
