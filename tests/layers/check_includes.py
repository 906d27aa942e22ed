#!/usr/bin/env python3
"""Reads the #include lines of the tree and fails on an include against the layers.

The layers, lowest first; a folder may include its own files and those of lower layers only:

    core                       job data, constants, exact arithmetic, both methods' procedures
    console                    page, font, painter, number formats, line entry, endings
    report | presenters        the shared page frame of both reports | window, terminal, batch
    circular | general         each method's screens and report, neither seeing the other
    print                      the archive read back into its reports and pages
    drawing                    the drawings of an analysis and the archive as a PDF
    search | tools             programs built on the methods and the drawings
    flow                       start-up and the run; included by nobody
    web                        the program in a browser, over the dialogue; included by nobody

The presenters stand beside the rest and see only console and core (the web presenter too,
in presenters/web/). The tests, the
benchmarks and the fuzz targets stand outside the layers and may include anything.

Usage: check_includes.py ROOT     check the tree under ROOT
       check_includes.py --self-test
"""

import os
import re
import sys
import tempfile

LAYERS = {
    "core": 0,
    "console": 1,
    "report": 2,
    "presenters": 2,
    "circular": 3,
    "general": 3,
    "print": 4,
    "drawing": 5,
    "search": 6,
    "tools": 6,
    "flow": 7,
    "web": 8,
}
# The programs' entry points: nobody includes them. The browser's may start the dialogue of
# flow/, as the command line's does from within flow/.
ENTRY_POINTS = {"flow", "web"}
# What the presenters may see, whatever their rank.
PRESENTER_SIGHT = {"core", "console"}
OUTSIDE = {"tests", "bench", "fuzz"}
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inc")
SKIPPED_FOLDERS = {".git", ".ci"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def includes_of(root):
    """Yields (file, line number, including folder, included folder) for every quoted include
    that names a folder of the tree."""
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        if not os.path.isdir(path) or folder in SKIPPED_FOLDERS or folder.startswith("build"):
            continue
        for directory, _, names in os.walk(path):
            for name in sorted(names):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                source = os.path.join(directory, name)
                with open(source, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if match and "/" in match.group(1):
                            included = match.group(1).split("/")[0]
                            if os.path.isdir(os.path.join(root, included)):
                                yield os.path.relpath(source, root), number, folder, included


def fault(folder, included):
    """Why an include from folder into included breaks the layers, or None."""
    if folder == included or folder in OUTSIDE:
        return None
    for name in (folder, included):
        if name not in LAYERS:
            return f"the folder {name}/ has no layer: give it one in tests/layers/check_includes.py"
    if included in ENTRY_POINTS and not (folder == "web" and included == "flow"):
        return f"nobody includes {included}/"
    if folder == "presenters" and included not in PRESENTER_SIGHT:
        return "the presenters see only console/ and core/"
    if LAYERS[included] == LAYERS[folder]:
        return f"{folder}/ and {included}/ stand side by side and include neither the other"
    if LAYERS[included] > LAYERS[folder]:
        return f"{folder}/ lies below {included}/"
    return None


def cycle_of(edges):
    """A cycle of folders that include each other, as a list, or None."""
    state = {}

    def visit(folder, trail):
        state[folder] = "open"
        for nxt in sorted(edges.get(folder, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt] if nxt in trail else [folder, nxt]
            if nxt not in state:
                found = visit(nxt, trail + [nxt])
                if found:
                    return found
        state[folder] = "done"
        return None

    for folder in sorted(edges):
        if folder not in state:
            found = visit(folder, [folder])
            if found:
                return found
    return None


def check(root):
    """The faults of the tree under root, one line each."""
    faults = []
    edges = {}
    for source, number, folder, included in includes_of(root):
        if folder != included:
            edges.setdefault(folder, set()).add(included)
        why = fault(folder, included)
        if why:
            faults.append(f"{source}:{number}: includes {included}/: {why}")
    cycle = cycle_of({k: v for k, v in edges.items() if k not in OUTSIDE})
    if cycle:
        faults.append("folders that include each other: " + " -> ".join(cycle))
    return faults


def self_test():
    """The checker on small trees, each with one fault or none."""
    cases = [
        ("clean", {"console/a.cpp": "core/b.h", "circular/c.cpp": "report/d.h",
                   "flow/main.cpp": "general/e.h", "tests/t.cpp": "flow/run.h"}, False),
        ("lower includes higher", {"console/a.cpp": "circular/b.h"}, True),
        ("peers", {"circular/a.cpp": "general/b.h"}, True),
        ("flow included", {"report/a.cpp": "flow/run.h"}, True),
        ("presenter sees a method", {"presenters/a.cpp": "circular/b.h"}, True),
        ("folder without a layer", {"model/a.cpp": "core/b.h"}, True),
        ("browser entry starts the dialogue", {"web/main.cpp": "flow/startup.h"}, False),
        ("browser entry included", {"flow/a.cpp": "web/b.h"}, True),
    ]
    failed = 0
    for name, files, faulty in cases:
        with tempfile.TemporaryDirectory() as root:
            for source, included in files.items():
                for folder in (os.path.dirname(source), included.split("/")[0]):
                    os.makedirs(os.path.join(root, folder), exist_ok=True)
                with open(os.path.join(root, source), "w", encoding="utf-8") as text:
                    text.write(f'#include "{included}"\n')
            found = check(root)
            if bool(found) != faulty:
                failed += 1
                print(f"self-test {name}: expected {'a fault' if faulty else 'none'}, got {found}")
    cyclic = {"a": {"b"}, "b": {"c"}, "c": {"a"}}
    if cycle_of(cyclic) is None or cycle_of({"a": {"b"}, "b": set()}) is not None:
        failed += 1
        print("self-test cycle: the cycle of a, b and c is not found, or one is found in none")
    return failed


def main(arguments):
    if arguments == ["--self-test"]:
        return 1 if self_test() else 0
    if len(arguments) != 1:
        print(__doc__)
        return 2
    faults = check(arguments[0])
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
