#!/usr/bin/env python3
"""Fails on a source file of the tree that drifts from the style of .clang-format.

Every C++ file of the program, its tests, benchmarks, fuzz targets and tools is given to
clang-format, which says whether it would change it. The style is the repository's
.clang-format, read by clang-format 14 (Debian 12's): another version formats a few
constructs otherwise, so the test is run with that one.

Usage: check_format.py CLANG_FORMAT ROOT             check the tree under ROOT
       check_format.py CLANG_FORMAT ROOT --self-test  check a small tree in ROOT's style
"""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
# Build trees, and the stand-ins of the browser's C++ library, which follow that library.
SKIPPED_FOLDERS = {".git", ".ci", os.path.join("web", "compat")}


def sources(root):
    """The C++ files of the tree under root, sorted, as paths relative to it."""
    found = []
    for directory, folders, names in os.walk(root):
        relative = os.path.relpath(directory, root)
        folders[:] = sorted(
            f for f in folders
            if not f.startswith("build") and os.path.normpath(os.path.join(relative, f))
            not in SKIPPED_FOLDERS and f not in SKIPPED_FOLDERS)
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                found.append(os.path.normpath(os.path.join(relative, name)))
    return found


def drifting(clang_format, root, files):
    """The files that clang-format would change."""
    faults = []
    for start in range(0, len(files), 100):
        batch = files[start:start + 100]
        run = subprocess.run([clang_format, "--dry-run", "--Werror", "--style=file"] + batch,
                             cwd=root, capture_output=True, text=True)
        if run.returncode == 0:
            continue
        for path in batch:
            if f"{path}:" in run.stderr:
                faults.append(path)
    return faults


def self_test(clang_format, root):
    """The checker on a tree of two files in the style of ROOT, one of them drifting."""
    with tempfile.TemporaryDirectory() as tree:
        shutil.copy(os.path.join(root, ".clang-format"), tree)
        os.makedirs(os.path.join(tree, "core"))
        with open(os.path.join(tree, "core", "kept.cpp"), "w", encoding="utf-8") as text:
            text.write("int Kept() { return 0; }\n")
        with open(os.path.join(tree, "core", "drifts.cpp"), "w", encoding="utf-8") as text:
            text.write("int  Drifts(){return 0;}\n")
        found = drifting(clang_format, tree, sources(tree))
    if found != [os.path.join("core", "drifts.cpp")]:
        print(f"self-test: expected core/drifts.cpp alone, got {found}")
        return 1
    return 0


def main(arguments):
    if len(arguments) == 3 and arguments[2] == "--self-test":
        return self_test(arguments[0], arguments[1])
    if len(arguments) != 2:
        print(__doc__)
        return 2
    clang_format, root = arguments
    faults = drifting(clang_format, root, sources(root))
    for path in faults:
        print(f"{path}: not in the style of .clang-format; clang-format-14 -i {path}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
