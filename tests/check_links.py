#!/usr/bin/python3
"""Checks that every relative link of the project's Markdown documents leads somewhere.

  check_links.py [ROOT]                  checks README.md, CONTRIBUTING.md, CHANGELOG.md and
                                         docs/*.md under ROOT (default: the current folder)
  check_links.py --expect LIST [ROOT]    the same, but passes only when the broken links found
                                         are exactly those LIST names, one "file:line: target"
                                         a line (the checker's own test, on a small tree)

A link is an inline link or picture, `[text](target)` or `![alt](target)`, a reference
definition, `[label]: target`, an HTML `href="..."` or `src="..."`, or a reference `[text][label]`
whose label must be defined. Links with a scheme (https:, mailto:) are left alone. A relative
target must name a file or folder that exists, relative to the document; a `#fragment` on a
Markdown file (or alone, for the document itself) must be one of its headings' anchors as GitHub
makes them, or an `id`/`name` given in its HTML. Text inside code spans and fenced code blocks is
not read. Prints one line per broken link and exits with 1 when there is one.
"""

import os
import re
import sys
import unicodedata
import urllib.parse

DOCUMENTS = ["README.md", "CONTRIBUTING.md", "CHANGELOG.md"]

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
# [text](target) and ![alt](target); the target may be <in angle brackets> and have a "title".
INLINE_LINK = re.compile(r"!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]"
                         r"\(\s*(<[^>]*>|[^)\s]*)(?:\s+[\"'(][^)]*)?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[([^\]]+)\]:\s*(<[^>]*>|\S+)")
# Not after a word or a bracket: a[0][1] in prose is no reference.
REFERENCE_USE = re.compile(r"(?<![\w\]])!?\[((?:[^\[\]]|\[[^\[\]]*\])+)\]\[([^\]]*)\]")
HTML_LINK = re.compile(r"\b(?:href|src)\s*=\s*[\"']([^\"']*)[\"']", re.IGNORECASE)
HTML_ANCHOR = re.compile(r"<[a-z][^>]*\b(?:id|name)\s*=\s*[\"']([^\"']+)[\"']", re.IGNORECASE)
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:|^//")


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().split("\n")


def prose_lines(lines):
    """(line number, text) of each line outside fenced code blocks, code spans blanked out."""
    fence = None
    for number, line in enumerate(lines, 1):
        match = FENCE.match(line)
        if fence is None and match:
            fence = match.group(1)
            continue
        if fence is not None:
            if match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence):
                fence = None
            continue
        yield number, CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)


def heading_texts(lines):
    """The text of every heading outside code blocks, as written (inline markup included)."""
    fence = None
    previous = None
    for line in lines:
        match = FENCE.match(line)
        if fence is None and match:
            fence = match.group(1)
            previous = None
            continue
        if fence is not None:
            if match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence):
                fence = None
            continue
        heading = ATX_HEADING.match(line)
        if heading:
            yield heading.group(2) or ""
            previous = None
            continue
        if previous is not None and previous.strip() and SETEXT_UNDERLINE.match(line):
            yield previous.strip()
            previous = None
            continue
        previous = line


def rendered_text(markdown):
    """What a heading shows: links and pictures by their text, no code marks, emphasis or tags."""
    text = re.sub(r"!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\([^)]*\)", r"\1", markdown)
    text = re.sub(r"<[^>]+>", "", text)
    text = text.replace("`", "")
    text = re.sub(r"(\*+)(.+?)\1", r"\2", text)
    return text


def slug(text):
    """GitHub's anchor of a heading: lower case, only letters, digits, marks, '_', '-' and
    spaces kept, each space made a hyphen."""
    kept = []
    for char in text.lower():
        category = unicodedata.category(char)
        if char in " -_" or category[0] in "LMN":
            kept.append("-" if char == " " else char)
    return "".join(kept)


def anchors_of(path):
    """Every fragment that leads into the document: headings (repeats numbered -1, -2... as
    GitHub numbers them) and the ids and names of its HTML elements."""
    lines = read_lines(path)
    anchors = set()
    seen = {}
    for heading in heading_texts(lines):
        base = slug(rendered_text(heading))
        anchor = base
        if base in seen:
            seen[base] += 1
            anchor = f"{base}-{seen[base]}"
        else:
            seen[base] = 0
        while anchor in anchors:  # a heading whose own text ends like a repeat's number
            seen[base] += 1
            anchor = f"{base}-{seen[base]}"
        anchors.add(anchor)
    for _, line in prose_lines(lines):
        anchors.update(HTML_ANCHOR.findall(line))
    return anchors


def targets_of(lines):
    """(line number, target) of every link, and the reference labels used but not defined."""
    definitions = set()
    uses = []
    found = []
    for number, line in prose_lines(lines):
        definition = REFERENCE_DEFINITION.match(line)
        if definition:
            definitions.add(definition.group(1).strip().lower())
            found.append((number, definition.group(2)))
            continue
        for match in INLINE_LINK.finditer(line):
            found.append((number, match.group(2)))
        for match in REFERENCE_USE.finditer(line):
            label = match.group(2) or match.group(1)
            uses.append((number, label))
        found.extend((number, target) for target in HTML_LINK.findall(line))
    undefined = [(number, f"[{label}]") for number, label in uses
                 if re.sub(r"\s+", " ", label.strip().lower()) not in definitions]
    return found, undefined


def broken_links(root):
    """Every broken link of the documents under root, as "file:line: target"."""
    documents = [name for name in DOCUMENTS if os.path.isfile(os.path.join(root, name))]
    docs = os.path.join(root, "docs")
    if os.path.isdir(docs):
        documents += sorted(os.path.join("docs", name) for name in os.listdir(docs)
                            if name.endswith(".md"))
    anchor_cache = {}

    def anchors(path):
        if path not in anchor_cache:
            anchor_cache[path] = anchors_of(path)
        return anchor_cache[path]

    broken = []
    for document in documents:
        path = os.path.join(root, document)
        targets, undefined = targets_of(read_lines(path))
        found = [(number, label) for number, label in undefined]
        for number, target in targets:
            if target.startswith("<") and target.endswith(">"):
                target = target[1:-1]
            if not target or SCHEME.match(target):
                continue
            address, _, fragment = target.partition("#")
            address = urllib.parse.unquote(address.partition("?")[0])
            fragment = urllib.parse.unquote(fragment)
            goal = os.path.normpath(os.path.join(os.path.dirname(path), address)) if address \
                else path
            if not os.path.exists(goal):
                found.append((number, target))
            elif fragment and goal.endswith(".md") and fragment not in anchors(goal):
                found.append((number, target))
        broken += [f"{document}:{number}: {target}" for number, target in sorted(found)]
    return broken


def main(arguments):
    expected = None
    if arguments[:1] == ["--expect"]:
        if len(arguments) < 2:
            print(__doc__.strip(), file=sys.stderr)
            return 2
        expected = [line.strip() for line in read_lines(arguments[1]) if line.strip()]
        arguments = arguments[2:]
    if len(arguments) > 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = arguments[0] if arguments else "."
    if not os.path.isfile(os.path.join(root, "README.md")):
        print(f"check_links.py: no README.md in {root}", file=sys.stderr)
        return 2
    broken = broken_links(root)
    for line in broken:
        print(f"broken link: {line}")
    if expected is None:
        print(f"{len(broken)} broken links" if broken else "every relative link resolves")
        return 1 if broken else 0
    missed = sorted(set(expected) - set(broken))
    extra = sorted(set(broken) - set(expected))
    for line in missed:
        print(f"FAIL: not reported as broken: {line}")
    for line in extra:
        print(f"FAIL: reported as broken but it resolves: {line}")
    if missed or extra:
        return 1
    print(f"the {len(expected)} broken links of the sample, and only those, were reported")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
