#!/usr/bin/env python3
"""Checks what scripts/package.sh wrote beside the zip, and the README inside it:

    check-release-files.py DIST VERSION PROJECT_URL

- the winget manifests (DIST/winget/, YAML): the three of a multi-file set, one package
  identifier, version and manifest version throughout, each with its schema comment; the
  fields winget requires; a portable zip with vantrel.exe as `vantrel`, downloaded from the
  project's release of VERSION, with the zip's SHA-256;
- the Scoop manifest (DIST/vantrel.json): the fields a bucket needs, the same version,
  download and hash;
- the zip's README.md: no link or picture that points inside the source tree.

Prints every problem and exits non-zero on any.
"""

import hashlib
import json
import re
import sys
import zipfile
from pathlib import Path

import yaml

WINGET_ID = "Vantrel.Vantrel"
problems = []


def expect(condition: bool, message: str) -> None:
    if not condition:
        problems.append(message)


def check_winget(dist: Path, version: str, download: str, sha256: str) -> None:
    folder = dist / "winget"
    kinds = {
        f"{WINGET_ID}.yaml": "version",
        f"{WINGET_ID}.locale.en-US.yaml": "defaultLocale",
        f"{WINGET_ID}.installer.yaml": "installer",
    }
    present = sorted(p.name for p in folder.glob("*")) if folder.is_dir() else []
    expect(present == sorted(kinds), f"winget: {folder} holds {present}, not {sorted(kinds)}")
    manifests = {}
    schema_versions = set()
    for name, kind in kinds.items():
        path = folder / name
        if not path.is_file():
            continue
        text = path.read_text(encoding="utf-8")
        try:
            manifests[kind] = yaml.safe_load(text)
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
        if schema:
            schema_versions.add(schema.group(1))
    for kind, manifest in manifests.items():
        expect(manifest.get("ManifestType") == kind, f"winget: {kind}: ManifestType is not {kind}")
        expect(manifest.get("PackageIdentifier") == WINGET_ID,
               f"winget: {kind}: PackageIdentifier is not {WINGET_ID}")
        expect(manifest.get("PackageVersion") == version,
               f"winget: {kind}: PackageVersion {manifest.get('PackageVersion')!r} is not {version}")
        schema_versions.add(str(manifest.get("ManifestVersion")))
    expect(len(schema_versions) == 1,
           f"winget: the manifests name several schema versions: {sorted(schema_versions)}")
    for found in schema_versions:
        parts = tuple(int(p) for p in found.split(".")) if re.fullmatch(r"\d+\.\d+\.\d+", found) else ()
        expect(parts >= (1, 6, 0), f"winget: schema version {found} is older than 1.6.0")

    if "version" in manifests:
        expect(manifests["version"].get("DefaultLocale") == "en-US",
               "winget: version: DefaultLocale is not en-US")
    locale = manifests.get("defaultLocale", {})
    for field in ("PackageLocale", "Publisher", "PackageName", "License", "ShortDescription"):
        expect(isinstance(locale.get(field), str) and locale.get(field),
               f"winget: defaultLocale: no {field}")
    expect(locale.get("PackageLocale") == "en-US", "winget: defaultLocale: PackageLocale is not en-US")
    expect(locale.get("License") == "MIT", "winget: defaultLocale: License is not MIT")

    installer = manifests.get("installer", {})
    expect(installer.get("InstallerType") == "zip", "winget: installer: InstallerType is not zip")
    expect(installer.get("NestedInstallerType") == "portable",
           "winget: installer: NestedInstallerType is not portable")
    expect(installer.get("NestedInstallerFiles") ==
           [{"RelativeFilePath": "vantrel.exe", "PortableCommandAlias": "vantrel"}],
           f"winget: installer: NestedInstallerFiles is {installer.get('NestedInstallerFiles')!r},"
           " not vantrel.exe as vantrel")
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


def check_scoop(dist: Path, version: str, url: str, download: str, sha256: str) -> None:
    path = dist / "vantrel.json"
    try:
        manifest = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        problems.append(f"scoop: {path} cannot be read as JSON: {error}")
        return
    for field in ("version", "description", "homepage", "license", "url", "hash", "bin",
                  "checkver", "autoupdate"):
        expect(manifest.get(field), f"scoop: no {field}")
    expect(manifest.get("version") == version, f"scoop: version {manifest.get('version')!r} is not {version}")
    expect(manifest.get("homepage") == url, f"scoop: homepage is not {url}")
    expect(manifest.get("license") == "MIT", "scoop: license is not MIT")
    expect(manifest.get("url") == download, f"scoop: url {manifest.get('url')!r} is not {download}")
    expect(str(manifest.get("hash", "")).lower() == sha256,
           f"scoop: hash {manifest.get('hash')!r} is not the zip's {sha256}")
    expect(manifest.get("bin") == "vantrel.exe", "scoop: bin is not vantrel.exe")
    checkver = manifest.get("checkver")
    if isinstance(checkver, dict):
        regex = checkver.get("regex", "")
        found = re.search(regex, f"{url}/releases/tag/v{version}") if regex else None
        expect(found is not None and found.group(1) == version,
               f"scoop: checkver's regex {regex!r} does not read {version} from its release's tag")
    autoupdate = manifest.get("autoupdate")
    if isinstance(autoupdate, dict):
        expect(str(autoupdate.get("url", "")).replace("$version", version) == download,
               "scoop: autoupdate's url with this version is not this download")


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
    check_winget(dist, version, download, sha256)
    check_scoop(dist, version, url, download, sha256)
    check_readme(zip_path, url)
    for problem in problems:
        print(f"check-release-files: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"check-release-files: {zip_name}: winget and Scoop manifests with its hash, README links"
          " all absolute")
    return 0


if __name__ == "__main__":
    sys.exit(main())
