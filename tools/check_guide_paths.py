#!/usr/bin/env python3
"""Checks that the developer guides name only paths that exist.

Usage: check_guide_paths.py SOURCE_DIR FILE.md...

Every path-like token of a guide (in `code` spans and indented code lines)
must exist in the source tree: a token with a slash relative to the tree's
root, a bare source file name (foo.cpp, bar.h, baz.py, a scenario .txt, a
catalog) anywhere in it. `<placeholder>` parts and `*` match any name,
`{a,b}` stands for each of its names. Paths of the build, install and
server trees (build/, dist/, gfx/, devroom/, www/, updates/, ./ and ../ of a
build folder, absolute paths, URLs, environment variables) are not the
source tree's and are passed over.
Exit status 0 when every path exists, 1 with one line per missing path.
"""

import glob
import os
import re
import sys

# Where a path lies outside the source tree: the build, install and update
# server trees, paths relative to a build folder, absolute ones.
OUTSIDE = ("build/", "dist/", "gfx/", "devroom/", "www/", "updates/", "locale/<lang>/", "<build>", "./", "../", "/",
           "$", "~", "http:", "https:")
# Bare names that must exist somewhere in the tree.
SOURCE_NAME = re.compile(r"^[\w*.\-]+\.(cpp|h|py|cmake|txt|po|pot|md)$")


def expand_braces(token):
    m = re.search(r"\{([^{}]*)\}", token)
    if not m:
        return [token]
    out = []
    for part in m.group(1).split(","):
        out.extend(expand_braces(token[: m.start()] + part + token[m.end():]))
    return out


def tokens(text):
    spans = re.findall(r"`([^`\n]+)`", text)
    spans += [line for line in text.splitlines() if line.startswith("    ")]
    for span in spans:
        for word in span.split():
            word = word.strip("\"'(),;:")
            if word:
                yield word


def path_like(token):
    if "://" in token or "=" in token or token.startswith("-"):
        return False
    if "/" in token:
        return re.fullmatch(r"[\w.<>*{},/\-]+", token) is not None
    return SOURCE_NAME.match(token) is not None


def exists(root, token, names):
    for t in expand_braces(token):
        pattern = re.sub(r"<[^>]*>", "*", t)
        if "/" in pattern:
            if not glob.glob(os.path.join(root, pattern.rstrip("/"))):
                return False
        else:
            # A generated file names its template (room_config.h.in).
            if not any(glob.fnmatch.fnmatch(n, pattern) or n == pattern + ".in" for n in names):
                return False
    return True


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root = argv[1]
    names = set()
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if not d.startswith(".") and d != "build"]
        names.update(filenames)
    missing = []
    for guide in argv[2:]:
        with open(guide, encoding="utf-8") as f:
            text = f.read()
        seen = set()
        for token in tokens(text):
            if token in seen or not path_like(token) or token.startswith(OUTSIDE):
                continue
            seen.add(token)
            if not exists(root, token, names):
                missing.append(f"{os.path.basename(guide)}: {token}")
    for m in missing:
        print("missing path: " + m)
    if not missing:
        print("every path of the guides exists")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
