#!/usr/bin/env python3
"""Every link of the README, the changelog and the pages in docs/ to a file
of the checkout leads to one that is there, and a link to a heading
(page.md#heading) to a heading of that page, as GitHub names headings.

Usage: documentation_links.py SOURCE_FOLDER"""

import glob
import os
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")
CODE_BLOCK = re.compile(r"^```.*?^```", re.M | re.S)


def headings(path):
    """The anchors GitHub gives a page's headings: lower case, without
    punctuation but hyphens, spaces as hyphens, repeats numbered."""
    anchors, seen = set(), {}
    with open(path, encoding="utf-8") as file:
        text = CODE_BLOCK.sub("", file.read())
    for line in text.splitlines():
        match = re.match(r"#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not match:
            continue
        anchor = re.sub(r"[^\w\- ]", "", match.group(1).strip().lower()).replace(" ", "-")
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        anchors.add(anchor if count == 0 else f"{anchor}-{count}")
    return anchors


def main():
    source = sys.argv[1]
    pages = ["README.md", "CHANGELOG.md"] + sorted(
        os.path.relpath(page, source) for page in glob.glob(os.path.join(source, "docs", "*.md")))
    failures = []
    for page in pages:
        with open(os.path.join(source, page), encoding="utf-8") as file:
            text = file.read()
        for link in LINK.findall(text):
            if re.match(r"[a-z]+:", link):
                continue
            target, _, anchor = link.partition("#")
            path = os.path.normpath(os.path.join(source, os.path.dirname(page), target)) if target else \
                os.path.join(source, page)
            if not os.path.exists(path):
                failures.append(f"{page}: {link} leads to no file")
            elif anchor and path.endswith(".md") and anchor not in headings(path):
                failures.append(f"{page}: {link} leads to no heading of {os.path.relpath(path, source)}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
