#!/usr/bin/python3
"""Checks the winget manifest of a release as the Windows Package Manager reads it (schema 1.6.0).

  winget_check.py DIST VERSION

DIST holds the release: the version, installer and locale files of one package, and the installers
they point to. Every file must parse as YAML; name its manifest type and version 1.6.0; carry the
package identifier and VERSION; hold the fields its type requires; the version file must name a
default locale that has its file; every installer must be x64, of a known type and scope, have an
https address ending in the name of a file of DIST, and that file's SHA-256; the setup must be
offered for both scopes and the MSI with its product code. Prints what it checked; exits with 1 on
the first fault.
"""

import glob
import hashlib
import os
import re
import sys

import yaml

SCHEMA = "1.6.0"
REQUIRED = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType",
                "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType",
                  "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                      "PackageName", "License", "ShortDescription", "ManifestType",
                      "ManifestVersion"],
    "locale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "ManifestType",
               "ManifestVersion"],
}
IDENTIFIER = re.compile(r"^[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}){1,7}$")


def fail(message):
    sys.exit(f"FAIL: winget manifest: {message}")


def main(dist, version):
    paths = sorted(glob.glob(os.path.join(dist, "*.yaml")))
    if not paths:
        fail(f"no manifest in {dist}")
    manifests = {}
    for path in paths:
        name = os.path.basename(path)
        with open(path, encoding="utf-8") as f:
            data = yaml.safe_load(f)
        kind = data.get("ManifestType")
        if kind not in REQUIRED:
            fail(f"{name}: unknown ManifestType {kind!r}")
        missing = [field for field in REQUIRED[kind] if data.get(field) in (None, "", [])]
        if missing:
            fail(f"{name}: lacks {', '.join(missing)}")
        if data["ManifestVersion"] != SCHEMA or data["PackageVersion"] != version:
            fail(f"{name}: manifest {data['ManifestVersion']}, version {data['PackageVersion']}")
        if not IDENTIFIER.match(data["PackageIdentifier"]):
            fail(f"{name}: {data['PackageIdentifier']!r} is no package identifier")
        suffix = {"version": "", "installer": ".installer"}.get(
            kind, f".locale.{data.get('PackageLocale')}")
        if name != f"{data['PackageIdentifier']}{suffix}.yaml":
            fail(f"{name}: not named after its package and type")
        manifests.setdefault(kind, []).append(data)
        print(f"{name}: {kind}")
    if {len(manifests.get(kind, [])) for kind in ("version", "installer", "defaultLocale")} != {1}:
        fail("not exactly one version, installer and default locale file")
    if len({m["PackageIdentifier"] for ms in manifests.values() for m in ms}) != 1:
        fail("the files name different packages")
    default = manifests["defaultLocale"][0]["PackageLocale"]
    if manifests["version"][0]["DefaultLocale"] != default:
        fail(f"the default locale {manifests['version'][0]['DefaultLocale']} has no file")

    offered = set()
    for installer in manifests["installer"][0]["Installers"]:
        url = installer["InstallerUrl"]
        target = os.path.join(dist, url.rsplit("/", 1)[-1])
        if not url.startswith("https://") or not os.path.isfile(target):
            fail(f"{url} names no file of the release")
        with open(target, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        if installer["InstallerSha256"].lower() != digest:
            fail(f"{url}: InstallerSha256 is not the file's")
        if installer.get("Architecture") != "x64":
            fail(f"{url}: architecture {installer.get('Architecture')}")
        kind, scope = installer.get("InstallerType"), installer.get("Scope")
        if kind not in ("nullsoft", "msi") or scope not in ("machine", "user"):
            fail(f"{url}: type {kind}, scope {scope}")
        if kind == "msi" and not re.fullmatch(r"\{[0-9A-F-]{36}\}", installer.get("ProductCode", "")):
            fail(f"{url}: no product code")
        offered.add((kind, scope))
        print(f"{os.path.basename(target)}: {kind} for the {scope}, SHA-256 matches")
    expected = {("nullsoft", "machine"), ("nullsoft", "user"), ("msi", "machine")}
    if offered != expected:
        fail(f"installers offered: {sorted(offered)}, not {sorted(expected)}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
