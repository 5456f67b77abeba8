#!/usr/bin/python3
"""Writes the Windows Package Manager (winget) manifest of a release, schema 1.6.0, into the
release's folder: a version file, an installer file and one locale file per language.

  winget-manifest.py DIST VERSION METAINFO

The installer file lists the setup program (for all users and for the current user) and the MSI
package found in DIST, each with its download address (K306_DOWNLOAD_URL, the folder that will
hold the release's files; the project's download page for the version when it is not set) and
its SHA-256, the exit codes the installers document, and the entry they make in Settings > Apps.
The descriptions come from the AppStream metainfo (METAINFO), in English, French and German. The
release date is SOURCE_DATE_EPOCH's. Every value is written as a quoted YAML string, so that no
text is read as another type.
"""

import datetime
import hashlib
import os
import sys
import uuid
import xml.etree.ElementTree as ElementTree

IDENTIFIER = "AtelierOhmique.CalculK306"
PUBLISHER = "Atelier Ohmique"
NAME = "calcul K306"
HOMEPAGE = "https://atelierohmique.example/calcul-k306/"
# The MSI's upgrade code; its product code is the name-based GUID of the version in that namespace
# (as packaging/windows/windows.cmake makes it).
MSI_UPGRADE_CODE = "{2F01987E-CCEA-481F-8CCA-440E7611758A}"
SCHEMA = "1.6.0"
LOCALES = {"en": "en-US", "fr": "fr-FR", "de": "de-DE"}
DEFAULT_LOCALE = "en-US"
# The setup's exit codes other than 0 (success) and 3010 (restart needed), which winget knows.
SETUP_CODES = [(2, "packageInUse"), (3, "alreadyInstalled"), (4, "downgrade"),
               (1618, "installInProgress")]
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def quoted(value):
    return '"' + str(value).replace("\\", "\\\\").replace('"', '\\"') + '"'


def document(kind, comment, lines):
    return (f"# {comment}\n"
            f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{SCHEMA}"
            ".schema.json\n\n" + "\n".join(lines) + "\n")


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest().upper()


def summaries(metainfo):
    found = {}
    for element in ElementTree.parse(metainfo).getroot().findall("summary"):
        language = element.get(XML_LANG, "en")
        if language in LOCALES:
            found[LOCALES[language]] = " ".join(element.text.split())
    return found


def head(version):
    return [f"PackageIdentifier: {quoted(IDENTIFIER)}", f"PackageVersion: {quoted(version)}"]


def installer_entry(url, digest, kind, scope, extra):
    lines = [
        "  - Architecture: \"x64\"",
        f"    InstallerType: {quoted(kind)}",
        f"    Scope: {quoted(scope)}",
        f"    InstallerUrl: {quoted(url)}",
        f"    InstallerSha256: {quoted(digest)}",
    ]
    return lines + ["    " + line for line in extra]


def installer_manifest(dist, version, product_code, base, released):
    setup = f"calcul-k306-{version}-setup.exe"
    msi = f"calcul-k306-{version}.msi"
    entries = [
        "AppsAndFeaturesEntries:",
        f"  - DisplayName: {quoted(NAME)}",
        f"    Publisher: {quoted(PUBLISHER)}",
        f"    DisplayVersion: {quoted(version)}",
    ]
    codes = ["ExpectedReturnCodes:"] + [
        line for code, response in SETUP_CODES
        for line in (f"  - InstallerReturnCode: {code}", f"    ReturnResponse: {quoted(response)}")
    ]
    lines = head(version) + [
        "InstallModes:",
        "  - \"interactive\"",
        "  - \"silent\"",
        "  - \"silentWithProgress\"",
        "UpgradeBehavior: \"install\"",
        f"ReleaseDate: {quoted(released)}",
        "Installers:",
    ]
    found = 0
    if os.path.exists(os.path.join(dist, setup)):
        digest = sha256(os.path.join(dist, setup))
        for scope, switch, elevation in (("machine", "/AllUsers", ["ElevationRequirement: \"elevatesSelf\""]),
                                         ("user", "/CurrentUser", [])):
            lines += installer_entry(base + setup, digest, "nullsoft", scope, [
                "InstallerSwitches:",
                f"  Custom: {quoted(switch)}",
            ] + elevation + codes + entries)
        found += 1
    if os.path.exists(os.path.join(dist, msi)):
        lines += installer_entry(base + msi, sha256(os.path.join(dist, msi)), "msi", "machine", [
            f"ProductCode: {quoted(product_code)}",
            "ElevationRequirement: \"elevatesSelf\"",
        ] + entries + [
            f"    ProductCode: {quoted(product_code)}",
            f"    UpgradeCode: {quoted(MSI_UPGRADE_CODE)}",
        ])
        found += 1
    if found == 0:
        sys.exit(f"winget-manifest.py: neither {setup} nor {msi} in {dist}")
    lines += ["ManifestType: \"installer\"", f"ManifestVersion: {quoted(SCHEMA)}"]
    return document("installer", f"The installers of {NAME} {version}.", lines)


def locale_manifest(version, locale, summary):
    default = locale == DEFAULT_LOCALE
    lines = head(version) + [f"PackageLocale: {quoted(locale)}"]
    if default:
        lines += [
            f"Publisher: {quoted(PUBLISHER)}",
            f"PublisherUrl: {quoted(HOMEPAGE)}",
            f"PackageName: {quoted(NAME)}",
            f"PackageUrl: {quoted(HOMEPAGE)}",
            "License: \"MIT\"",
            "Moniker: \"calcul-k306\"",
        ]
    lines += [
        f"ShortDescription: {quoted(summary)}",
        f"ManifestType: {quoted('defaultLocale' if default else 'locale')}",
        f"ManifestVersion: {quoted(SCHEMA)}",
    ]
    kind = "defaultLocale" if default else "locale"
    return document(kind, f"{NAME} {version}, described in {locale}.", lines)


def version_manifest(version):
    lines = head(version) + [
        f"DefaultLocale: {quoted(DEFAULT_LOCALE)}",
        "ManifestType: \"version\"",
        f"ManifestVersion: {quoted(SCHEMA)}",
    ]
    return document("version", f"{NAME} {version} for the Windows Package Manager.", lines)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    dist, version, metainfo = argv[1:]
    product_code = "{" + str(uuid.uuid5(uuid.UUID(MSI_UPGRADE_CODE), version)).upper() + "}"
    base = os.environ.get("K306_DOWNLOAD_URL") or f"{HOMEPAGE}download/{version}/"
    if not base.endswith("/"):
        base += "/"
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    released = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).date().isoformat()
    texts = summaries(metainfo)
    if DEFAULT_LOCALE not in texts:
        sys.exit(f"winget-manifest.py: no English summary in {metainfo}")
    files = {
        f"{IDENTIFIER}.yaml": version_manifest(version),
        f"{IDENTIFIER}.installer.yaml": installer_manifest(dist, version, product_code, base,
                                                           released),
    }
    for locale, summary in sorted(texts.items()):
        files[f"{IDENTIFIER}.locale.{locale}.yaml"] = locale_manifest(version, locale, summary)
    for name, text in files.items():
        with open(os.path.join(dist, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(f"winget: {name}")


if __name__ == "__main__":
    main(sys.argv)
