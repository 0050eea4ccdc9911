#!/usr/bin/env python3
"""Checks that no library includes a header of a library it does not link.

The libraries and what they link are read from the CMakeLists.txt of the source folders, so
the layers stay what the build says they are: a header of the program's own ("folder/File.h")
may be included by a file of its own library and by the libraries that link it, directly or
through others. Prints every include that runs against the layers and exits 1 if any does.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["wheel", "db", "report", "logic", "widgets", "drawcheck", "bet", "history", "formulas", "app"]

LIBRARY = re.compile(r"add_library\(\s*(\w+)\s+STATIC(.*?)\)", re.S)
LINKS = re.compile(r"target_link_libraries\(\s*(\w+)(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_libraries():
    owner = {}  # "folder/File.h" -> library
    links = {}  # library -> the program's libraries it links
    for folder in FOLDERS:
        text = (ROOT / folder / "CMakeLists.txt").read_text(encoding="utf-8")
        for name, files in LIBRARY.findall(text):
            links.setdefault(name, set())
            for f in files.split():
                if f.endswith((".h", ".cpp")):
                    owner[f"{folder}/{f}"] = name
        for name, linked in LINKS.findall(text):
            links.setdefault(name, set()).update(w for w in linked.split() if w.startswith("lottery_"))
    return owner, links


def reachable(library, links):
    seen, todo = {library}, [library]
    while todo:
        for linked in links.get(todo.pop(), ()):
            if linked not in seen:
                seen.add(linked)
                todo.append(linked)
    return seen


def main():
    owner, links = read_libraries()
    faults = []
    for path, library in sorted(owner.items()):
        allowed = reachable(library, links)
        text = (ROOT / path).read_text(encoding="utf-8")
        for header in INCLUDE.findall(text):
            used = owner.get(header)
            if used is not None and used not in allowed:
                faults.append(f"{path} ({library}) includes {header} of {used}, which {library} does not link")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} include(s) against the layers")
        return 1
    print(f"check-layers: {len(owner)} files of {len(links)} libraries keep to their layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
