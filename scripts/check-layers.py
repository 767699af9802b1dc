#!/usr/bin/env python3
"""Checks the include lines of src/ against the layers.

Every C++ file under src/ belongs to the layer of the first folder of its path (src/engine/web/
is the engine), or to a more specific row of the table when one exists (src/app/cli/). A file
may include only what its row allows, and a Qt header only where its row says so. Prints one line
per violation (file, line, the include, why) and exits 1 when there is any; exits 0 when all is
well, 2 when it cannot run.

Usage: check-layers.py [SRC_DIR]     (default: the src/ folder next to this script's folder)
"""

import os
import re
import sys

# For each folder of src/: the src/ folders its files may include, and whether they may include
# Qt. Layers go util -> html -> engine -> core -> ui; the shop plugins sit beside the search core,
# on the engine (neither includes the other); the entry points in app/ sit on top. Only the
# window's layer and the window's entry point use Qt: ortelan-cli and everything below the
# window build without it. A longer folder overrides a shorter one.
LAYERS = {
    "util": ({"util"}, False),
    "html": ({"util", "html"}, False),
    "engine": ({"util", "html", "engine"}, False),
    "core": ({"util", "html", "engine", "core"}, False),
    "plugins": ({"util", "html", "engine", "plugins"}, False),
    "ui": ({"util", "html", "engine", "core", "plugins", "ui"}, True),
    "app": ({"util", "html", "engine", "core", "plugins", "ui", "app"}, True),
    "app/cli": ({"util", "html", "engine", "core", "plugins", "app"}, False),
}

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".tpp", ".c", ".cc", ".cpp", ".cxx")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Qt's class headers (<QString>), module headers and folders (<QtWidgets>, <QtWidgets/QLabel>)
# and its lower-case headers (<qglobal.h>).
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*|q\w+\.h)$")


def row_of(folder):
    """The table row (a key of LAYERS) of a folder relative to src/, or None."""
    parts = folder.split("/") if folder else []
    for length in range(len(parts), 0, -1):
        key = "/".join(parts[:length])
        if key in LAYERS:
            return key
    return None


def layer_of(relative_path):
    """The first folder of a path relative to src/, or None for a file directly in src/."""
    parts = relative_path.split("/")
    return parts[0] if len(parts) > 1 else None


def included_layer(src_dir, file_dir, bracket, name):
    """The src/ folder an include names, or None when it names nothing of ours.

    A quoted include is looked up beside the including file first, then from src/; an include
    in angle brackets only from src/ (our include root is on every target's include path).
    """
    candidates = [os.path.join(src_dir, name)]
    if bracket == '"':
        candidates.insert(0, os.path.join(file_dir, name))
    for candidate in candidates:
        path = os.path.normpath(candidate)
        if os.path.isfile(path):
            relative = os.path.relpath(path, src_dir)
            if relative.startswith(".."):
                return None
            return layer_of(relative.replace(os.sep, "/"))
    # A quoted include of a header that does not exist (yet) still names its folder.
    first = name.split("/")[0]
    if bracket == '"' and "/" in name and first in LAYERS:
        return first
    return None


def check_file(src_dir, path):
    """The violations of one file, as printable lines."""
    relative = os.path.relpath(path, src_dir).replace(os.sep, "/")
    shown = os.path.join(os.path.basename(src_dir), relative)
    row = row_of(os.path.dirname(relative))
    if row is None:
        return [f"{shown}: in no folder of the layer table (LAYERS in {os.path.basename(__file__)})"]
    allowed, qt_allowed = LAYERS[row]
    problems = []
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            written = match.group(0).strip()
            if QT_HEADER.match(name.split("/")[0]):
                if not qt_allowed:
                    problems.append(
                        f"{shown}:{number}: {written}: Qt outside src/ui and the window's entry "
                        f"point (src/{row} builds without Qt)")
                continue
            target = included_layer(src_dir, os.path.dirname(path), bracket, name)
            if target is None or target in allowed:
                continue
            problems.append(
                f"{shown}:{number}: {written}: src/{row} may not include src/{target} "
                f"(it may include {', '.join(sorted(allowed))})")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src"))
    if not os.path.isdir(src_dir):
        print(f"check-layers: no folder {src_dir}", file=sys.stderr)
        return 2
    problems = []
    files = 0
    for folder, subfolders, names in os.walk(src_dir):
        subfolders.sort()
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                files += 1
                problems += check_file(src_dir, os.path.join(folder, name))
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} layering violation(s) in {files} files")
        return 1
    print(f"check-layers: {files} files, every include within its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
