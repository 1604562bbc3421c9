#!/usr/bin/env python3
"""Compiles, as a Release build would and with warnings as errors, the test
sources whose code depends on the folders the tree is built in, with short
folders.

GCC 12 at -O3 warns wrongly (-Warray-bounds, -Wrestrict) about a string
joined at run time from a folder it sees whole (std::string(MORVASK_DEVROOM_DIR)
+ "/x"), and only for some lengths of the folder: a tree built at a long
path hides it. The tests join folders through tests/support/test_paths.cpp;
this check compiles that file, and every test source (or the sources that
include a test header) still joining a folder macro, at -O3 with each set of
short folders, without linking.

usage: check_release_paths.py SOURCE_DIR BUILD_DIR
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# (source folder, build folder): a tree built at a folder of a few
# characters, inside it, and a little deeper.
SHORT_FOLDERS = [("/s", "/b"), ("/s", "/s/b"), ("/src", "/src/build")]
HELPER = "tests/support/test_paths.cpp"
# A folder macro turned into a string object and joined, or joined to one.
JOIN = re.compile(r'(?:std::string|wxString)\s*\(\s*MORVASK_[A-Z_]+(?:\s*"[^"]*")*\s*\)\s*\+|\+\s*MORVASK_[A-Z_]+\b')
COMMENT = re.compile(r"//[^\n]*")
# Options of the sanitized or debug builds that a Release build lacks.
DROP = re.compile(r"^(-fsanitize.*|-fno-sanitize.*|-fno-omit-frame-pointer|-O.*|-g.*|-Winvalid-pch|"
                  r"-DMORVASK_DEBUG_ASSERTS)$")


def joining_files(source_dir):
    """The test sources and headers that join a folder macro at run time."""
    found = []
    for root, _, files in os.walk(os.path.join(source_dir, "tests")):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                if JOIN.search(COMMENT.sub("", f.read())):
                    found.append(os.path.relpath(path, source_dir))
    return found


def release_command(entry, source_dir, build_dir, short, out):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    result = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        if DROP.match(a):
            continue
        if a.startswith("-DMORVASK_") and "=" in a:
            # The folders the build names to the tests, made short.
            name, value = a.split("=", 1)
            value = value.replace(build_dir, short[1]).replace(source_dir, short[0])
            a = name + "=" + value
        result.append(a)
    compiler, rest = result[0], result[1:]
    return [compiler, "-O3", "-DNDEBUG", "-Werror"] + rest + ["-o", out]


def main():
    source_dir, build_dir = (os.path.realpath(p) for p in sys.argv[1:3])
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    joining = joining_files(source_dir)
    headers = [os.path.basename(h) for h in joining if h.endswith(".h")]
    wanted = {os.path.join(source_dir, p) for p in joining if p.endswith(".cpp")}
    wanted.add(os.path.join(source_dir, HELPER))
    jobs = []
    for e in entries:
        file = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if not file.startswith(os.path.join(source_dir, "tests") + os.sep):
            continue
        if file not in wanted and headers:
            with open(file, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if not any(re.search(r'#include\s+"[^"]*\b%s"' % re.escape(h), text) for h in headers):
                continue
        elif file not in wanted:
            continue
        jobs.append((e, file))
    if not any(f == os.path.join(source_dir, HELPER) for _, f in jobs):
        print("check_release_paths: %s is not in the build's compile commands" % HELPER)
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        runs = {}
        for i, (e, file) in enumerate(jobs):
            for short in SHORT_FOLDERS:
                cmd = release_command(e, source_dir, build_dir, short, os.path.join(tmp, "%d_%d.o" % (i, len(runs))))
                runs[pool.submit(subprocess.run, cmd, cwd=e["directory"], capture_output=True, text=True)] = (file, short)
        for fut in concurrent.futures.as_completed(runs):
            file, short = runs[fut]
            r = fut.result()
            if r.returncode != 0:
                failures.append("%s (source %s, build %s):\n%s" % (os.path.relpath(file, source_dir), short[0], short[1],
                                                                 r.stderr))
    for name in joining:
        print("joins a folder macro: %s (use tests/support/test_paths.h)" % name)
    for f in failures:
        print("does not compile as a Release build at a short folder: " + f)
    print("release paths: %d source(s) compiled at %d folder sets, %d failed" % (len(jobs), len(SHORT_FOLDERS),
                                                                               len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
