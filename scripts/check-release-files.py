#!/usr/bin/env python3
"""Checks what scripts/package.sh wrote beside the zip, and the README inside it:

    check-release-files.py DIST VERSION PROJECT_URL

- the winget manifests (DIST/winget/, YAML): the three of a multi-file set, each valid
  under the official schema of its kind (the copy in scripts/schemas/, read as winget reads
  YAML: every value a string), one package identifier, version and manifest version
  throughout, each with its schema comment; a portable zip whose command line is
  `vantrel` (vantrel-cli.exe when the zip holds it, else vantrel.exe), downloaded from the
  project's release of VERSION, with the zip's SHA-256;
- the Scoop manifest (DIST/vantrel.json): valid under Scoop's schema (scripts/schemas/),
  the same version, download and hash for 64-bit Windows only, `vantrel` on the path and a
  shortcut for the inspector;
- the zip's README.md: no link or picture that points inside the source tree.

Prints every problem and exits non-zero on any.
"""

import hashlib
import json
import re
import sys
import zipfile
from pathlib import Path

import jsonschema
import yaml

SCHEMAS = Path(__file__).resolve().parent / "schemas"
WINGET_ID = "Vantrel.Vantrel"
problems = []


def expect(condition: bool, message: str) -> None:
    if not condition:
        problems.append(message)


def schema_problems(where: str, document, schema_path: Path) -> None:
    """Every way DOCUMENT breaks the JSON schema at SCHEMA_PATH (formats such as dates too)."""
    schema = json.loads(schema_path.read_text(encoding="utf-8"))
    validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
    errors = validator.iter_errors(document)
    for error in sorted(errors, key=lambda e: [str(part) for part in e.absolute_path]):
        at = "/".join(str(part) for part in error.absolute_path) or "the top"
        problems.append(f"{where}: schema {schema_path.parent.name}: at {at}: {error.message}")


def winget_schema_version() -> str:
    """The winget schema the manifests are written to: the one copy in scripts/schemas/."""
    found = sorted(p.name[len("winget-"):] for p in SCHEMAS.glob("winget-*"))
    if len(found) != 1:
        raise SystemExit(f"check-release-files: {SCHEMAS} holds winget schemas {found}, not one")
    return found[0]


def check_winget(dist: Path, version: str, download: str, sha256: str, nested: list) -> None:
    folder = dist / "winget"
    schema_version = winget_schema_version()
    kinds = {
        f"{WINGET_ID}.yaml": "version",
        f"{WINGET_ID}.locale.en-US.yaml": "defaultLocale",
        f"{WINGET_ID}.installer.yaml": "installer",
    }
    present = sorted(p.name for p in folder.glob("*")) if folder.is_dir() else []
    expect(present == sorted(kinds), f"winget: {folder} holds {present}, not {sorted(kinds)}")
    manifests = {}
    for name, kind in kinds.items():
        path = folder / name
        if not path.is_file():
            continue
        text = path.read_text(encoding="utf-8")
        try:
            # winget takes every value as a string (a date, a version like 1.10, "no").
            manifests[kind] = yaml.load(text, Loader=yaml.BaseLoader)
        except yaml.YAMLError as error:
            problems.append(f"winget: {name} is not YAML: {error}")
            continue
        if not isinstance(manifests[kind], dict):
            problems.append(f"winget: {name} is not a mapping")
            del manifests[kind]
            continue
        schema = re.match(
            r"# yaml-language-server: \$schema=https://aka\.ms/winget-manifest\."
            + re.escape(kind) + r"\.(\d+\.\d+\.\d+)\.schema\.json\n", text)
        expect(schema is not None, f"winget: {name} has no schema comment for {kind} first")
        expect(schema is None or schema.group(1) == schema_version,
               f"winget: {name}'s schema comment names {schema and schema.group(1)},"
               f" not {schema_version}")
        written_to = manifests[kind].get("ManifestVersion")
        expect(written_to == schema_version,
               f"winget: {name}: ManifestVersion {written_to!r} is not {schema_version}, the"
               " schema copied in scripts/schemas/")
        schema_problems(f"winget: {name}", manifests[kind],
                        SCHEMAS / f"winget-{schema_version}" / f"manifest.{kind}.{schema_version}.json")
    for kind, manifest in manifests.items():
        expect(manifest.get("ManifestType") == kind, f"winget: {kind}: ManifestType is not {kind}")
        expect(manifest.get("PackageIdentifier") == WINGET_ID,
               f"winget: {kind}: PackageIdentifier is not {WINGET_ID}")
        expect(manifest.get("PackageVersion") == version,
               f"winget: {kind}: PackageVersion {manifest.get('PackageVersion')!r} is not {version}")

    if "version" in manifests:
        expect(manifests["version"].get("DefaultLocale") == "en-US",
               "winget: version: DefaultLocale is not en-US")
    locale = manifests.get("defaultLocale", {})
    expect(locale.get("PackageLocale") == "en-US", "winget: defaultLocale: PackageLocale is not en-US")
    expect(locale.get("License") == "MIT", "winget: defaultLocale: License is not MIT")

    installer = manifests.get("installer", {})
    expect(installer.get("InstallerType") == "zip", "winget: installer: InstallerType is not zip")
    expect(installer.get("NestedInstallerType") == "portable",
           "winget: installer: NestedInstallerType is not portable")
    expect(installer.get("NestedInstallerFiles") == nested,
           f"winget: installer: NestedInstallerFiles is {installer.get('NestedInstallerFiles')!r},"
           f" not {nested!r}")
    installers = installer.get("Installers")
    expect(isinstance(installers, list) and len(installers) == 1,
           "winget: installer: not exactly one entry under Installers")
    if isinstance(installers, list) and installers:
        entry = installers[0]
        expect(entry.get("Architecture") == "x64", "winget: installer: Architecture is not x64")
        expect(entry.get("InstallerUrl") == download,
               f"winget: installer: InstallerUrl {entry.get('InstallerUrl')!r} is not {download}")
        expect(str(entry.get("InstallerSha256", "")).lower() == sha256,
               f"winget: installer: InstallerSha256 {entry.get('InstallerSha256')!r} is not the"
               f" zip's {sha256}")


def check_scoop(dist: Path, version: str, url: str, download: str, sha256: str,
                command_exe: str) -> None:
    path = dist / "vantrel.json"
    try:
        manifest = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        problems.append(f"scoop: {path} cannot be read as JSON: {error}")
        return
    schema_problems("scoop: vantrel.json", manifest, SCHEMAS / "scoop" / "schema.json")
    if not isinstance(manifest, dict):
        return
    for field in ("version", "description", "homepage", "license", "architecture", "bin",
                  "shortcuts", "checkver", "autoupdate"):
        expect(manifest.get(field), f"scoop: no {field}")
    expect(manifest.get("version") == version, f"scoop: version {manifest.get('version')!r} is not {version}")
    expect(manifest.get("homepage") == url, f"scoop: homepage is not {url}")
    expect(manifest.get("license") == "MIT", "scoop: license is not MIT")
    # A download outside "architecture" would be installed on 32-bit and ARM Windows too.
    expect("url" not in manifest and "hash" not in manifest,
           "scoop: a url or hash outside architecture.64bit")
    architecture = manifest.get("architecture")
    if isinstance(architecture, dict):
        expect(sorted(architecture) == ["64bit"],
               f"scoop: architecture names {sorted(architecture)}, not 64bit alone")
        x64 = architecture.get("64bit") or {}
        expect(x64.get("url") == download, f"scoop: 64bit url {x64.get('url')!r} is not {download}")
        expect(str(x64.get("hash", "")).lower() == sha256,
               f"scoop: hash {x64.get('hash')!r} is not the zip's {sha256}")
    expect(manifest.get("bin") == [[command_exe, "vantrel"]],
           f"scoop: bin is {manifest.get('bin')!r}, not {command_exe} as vantrel")
    expect(manifest.get("shortcuts") == [["vantrel.exe", "Vantrel"]],
           f"scoop: shortcuts is {manifest.get('shortcuts')!r}, not vantrel.exe as Vantrel")
    checkver = manifest.get("checkver")
    if isinstance(checkver, dict):
        regex = checkver.get("regex", "")
        found = re.search(regex, f"{url}/releases/tag/v{version}") if regex else None
        expect(found is not None and found.group(1) == version,
               f"scoop: checkver's regex {regex!r} does not read {version} from its release's tag")
    autoupdate = manifest.get("autoupdate")
    if isinstance(autoupdate, dict):
        later = ((autoupdate.get("architecture") or {}).get("64bit") or {}).get("url", "")
        expect(str(later).replace("$version", version) == download,
               "scoop: autoupdate's 64bit url with this version is not this download")
        expect((autoupdate.get("hash") or {}).get("url") == "$baseurl/SHA256SUMS",
               "scoop: autoupdate does not take the hash from the release's SHA256SUMS")


# [text](target), ![alt](target), [name]: target, src="target", href="target"
LINK = re.compile(r"\]\(\s*<?([^)\s>]+)|^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?\s*$|(?:src|href)\s*=\s*[\"']([^\"']+)",
                  re.MULTILINE | re.IGNORECASE)


def check_readme(zip_path: Path, url: str) -> None:
    with zipfile.ZipFile(zip_path) as archive:
        readme = archive.read("README.md").decode("utf-8")
    targets = [next(g for g in m.groups() if g) for m in LINK.finditer(readme)]
    expect(len(targets) > 0, "README: the zip's README has no links at all (checking nothing)")
    for target in targets:
        if target.startswith("#") or target.startswith("mailto:"):
            continue
        expect(re.match(r"^https?://", target) is not None,
               f"README: the zip's README links {target}, which is not there outside the source tree")
    expect(f"]({url}/releases)" in readme, f"README: the zip's README does not link {url}/releases")


def main() -> int:
    if len(sys.argv) != 4:
        print("usage: check-release-files.py DIST VERSION PROJECT_URL", file=sys.stderr)
        return 2
    dist, version, url = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    zip_name = f"vantrel-{version}-win-x64.zip"
    zip_path = dist / zip_name
    sha256 = hashlib.sha256(zip_path.read_bytes()).hexdigest()
    download = f"{url}/releases/download/v{version}/{zip_name}"
    with zipfile.ZipFile(zip_path) as archive:
        packed = archive.namelist()
    # The command line is the console twin when the zip carries one; the inspector then
    # gets a command of its own, since winget has no shortcuts for a portable package.
    if "vantrel-cli.exe" in packed:
        command_exe = "vantrel-cli.exe"
        nested = [{"RelativeFilePath": "vantrel-cli.exe", "PortableCommandAlias": "vantrel"},
                  {"RelativeFilePath": "vantrel.exe", "PortableCommandAlias": "vantrel-gui"}]
    else:
        command_exe = "vantrel.exe"
        nested = [{"RelativeFilePath": "vantrel.exe", "PortableCommandAlias": "vantrel"}]
    expect("vantrel.exe" in packed, f"zip: {zip_name} holds no vantrel.exe: {packed}")
    check_winget(dist, version, download, sha256, nested)
    check_scoop(dist, version, url, download, sha256, command_exe)
    check_readme(zip_path, url)
    for problem in problems:
        print(f"check-release-files: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"check-release-files: {zip_name}: winget and Scoop manifests valid under their schemas,"
          f" with its hash and {command_exe} as vantrel; README links all absolute")
    return 0


if __name__ == "__main__":
    sys.exit(main())
