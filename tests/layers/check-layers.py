#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layers as the rules beside this script draw them, on the real includes and the real links.

Every part of the rules is a set of folders (or files) of src/. An include of one part's header in
another part's file must be one of the rules' arrows and none of its nevers; the feature folders may
use each other, but not in a circle. Every library of src/CMakeLists.txt (as the build wrote them
down) must hold files of one part only, link only what the arrows allow, include only headers of the
libraries it links (or that those pass on), and no header of a Qt module above the one it links.
Each fault is one line; the exit status is 1 when there is any.
"""
import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_LEVELS = {"Core": 0, "Gui": 1, "Widgets": 2}


def read_rules(path):
    with open(path, encoding="utf-8") as f:
        rules = json.load(f)
    parts = {name: part["is"] for name, part in rules["parts"].items()}
    arrows = {(a, b) for a, b in rules["arrows"]}
    nevers = {(a, b): why for a, b, why in rules["never"]}
    return parts, arrows, nevers


def part_of(path, parts):
    """The part a path of the repository belongs to: a file named by a part wins over its folder."""
    best, best_length = None, -1
    for name, members in parts.items():
        for member in members:
            matches = path == member if not member.endswith("/") else path.startswith(member)
            if matches and len(member) > best_length:
                best, best_length = name, len(member)
    return best


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def edge_fault(source_part, target_part, arrows, nevers):
    if (source_part, target_part) in nevers:
        return f"{source_part} never uses {target_part}: {nevers[(source_part, target_part)]}"
    if (source_part, target_part) not in arrows:
        return f"{source_part} may not use {target_part} (no such arrow in the rules)"
    return None


def feature_cycles(edges):
    """Every circle among the feature folders, each once, as a list of folders."""
    cycles, seen = [], set()

    def walk(start, node, path):
        for nxt in sorted(edges.get(node, ())):
            if nxt == start:
                key = frozenset(path)
                if key not in seen:
                    seen.add(key)
                    cycles.append(path + [start])
            elif nxt not in path and nxt > start:
                walk(start, nxt, path + [nxt])

    for start in sorted(edges):
        walk(start, start, [start])
    return cycles


def read_libraries(path):
    libraries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            name, fields, sources = words[0], {}, []
            for word in words[1:]:
                key, sep, value = word.partition("=")
                if sep and key in ("qt", "exposes", "uses"):
                    fields[key] = value
                else:
                    sources.append("src/" + word)
            libraries[name] = {
                "qt": fields.get("qt", "Core"),
                "exposes": [x for x in fields.get("exposes", "").split(",") if x],
                "uses": [x for x in fields.get("uses", "").split(",") if x],
                "sources": sources,
            }
    return libraries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rules", required=True)
    parser.add_argument("--source", required=True, help="the repository's top folder")
    parser.add_argument("--libraries", help="the libraries as the build wrote them down")
    parser.add_argument("--qt-headers", action="append", default=[], metavar="MODULE=DIR",
                        help="where a Qt module's headers are (Core, Gui, Widgets), for the bare <QName>")
    args = parser.parse_args()
    qt_dirs = dict(item.split("=", 1) for item in args.qt_headers)

    parts, arrows, nevers = read_rules(args.rules)
    root = os.path.abspath(args.source)
    faults = []
    feature_folders = {m.rstrip("/").split("/")[-1] for m in parts.get("Features", []) if m.endswith("/")}
    feature_edges = {}

    files = []
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for file_name in names:
            if file_name.endswith((".cpp", ".h")):
                files.append(os.path.relpath(os.path.join(folder, file_name), root))
    files.sort()

    for path in files:
        source_part = part_of(path, parts)
        if source_part is None:
            faults.append(f"{path}: in no part of the layer rules")
            continue
        for number, kind, name in includes(os.path.join(root, path)):
            if kind != '"':
                continue
            target = "src/" + name
            if not os.path.exists(os.path.join(root, target)):
                continue
            target_part = part_of(target, parts)
            if target_part is None or target_part == source_part:
                if source_part == "Features":
                    a, b = path.split("/")[1], target.split("/")[1]
                    if a != b and a in feature_folders and b in feature_folders:
                        feature_edges.setdefault(a, set()).add(b)
                continue
            why = edge_fault(source_part, target_part, arrows, nevers)
            if why:
                faults.append(f'{path}:{number}: includes "{name}": {why}')

    for cycle in feature_cycles(feature_edges):
        faults.append("the feature folders use each other in a circle: " + " -> ".join(cycle))

    if args.libraries:
        faults += check_libraries(read_libraries(args.libraries), parts, arrows, nevers, root, files, qt_dirs)

    for fault in faults:
        print(fault)
    return 1 if faults else 0


def qt_module_of(header, qt_dirs):
    """The lowest Qt module that has this header: "QtWidgets/QLabel" names it, a bare <QLabel> is
    looked up in the modules' folders."""
    if "/" in header:
        module = header.split("/")[0]
        return module[2:] if module in ("QtCore", "QtGui", "QtWidgets") else None
    for module in ("Core", "Gui", "Widgets"):
        folder = qt_dirs.get(module)
        if folder and os.path.exists(os.path.join(folder, header)):
            return module
    return None


def check_libraries(libraries, parts, arrows, nevers, root, files, qt_dirs):
    faults = []
    library_of, part_of_library = {}, {}
    for name, library in libraries.items():
        for source in library["sources"]:
            if source in library_of:
                faults.append(f"{source}: in two libraries, {library_of[source]} and {name}")
            library_of[source] = name
        found = {part_of(s, parts) for s in library["sources"]} or {part_of(f"src/{name}/", parts)}
        if len(found) != 1 or None in found:
            faults.append(f"library {name}: its files are not of one part ({', '.join(sorted(map(str, found)))})")
        part_of_library[name] = next(iter(found))

    for name, library in libraries.items():
        for linked in library["exposes"] + library["uses"]:
            if linked not in libraries:
                continue  # Qt's or the simulator's
            a, b = part_of_library[name], part_of_library[linked]
            if a != b:
                why = edge_fault(a, b, arrows, nevers)
                if why:
                    faults.append(f"library {name} links {linked}: {why}")

    def passed_on(name, seen):
        for linked in libraries.get(name, {}).get("exposes", []):
            if linked not in seen:
                seen.add(linked)
                passed_on(linked, seen)
        return seen

    for name, library in libraries.items():
        visible = {name}
        for linked in library["exposes"] + library["uses"]:
            visible.add(linked)
            passed_on(linked, visible)
        level = QT_LEVELS.get(library["qt"], 2)
        for source in library["sources"]:
            full = os.path.join(root, source)
            if not os.path.exists(full):
                faults.append(f"library {name}: {source} does not exist")
                continue
            for number, kind, header in includes(full):
                if kind == "<":
                    module = qt_module_of(header, qt_dirs)
                    if module and QT_LEVELS[module] > level:
                        faults.append(f"{source}:{number}: includes <{header}>, above the Qt {library['qt']} "
                                      f"of library {name}")
                    continue
                target = "src/" + header
                owner = library_of.get(target)
                if owner and owner not in visible:
                    faults.append(f'{source}:{number}: includes "{header}" of library {owner}, which library '
                                  f"{name} does not link")
    for path in files:
        if path not in library_of:
            faults.append(f"{path}: in no library of src/CMakeLists.txt")
    return faults


if __name__ == "__main__":
    sys.exit(main())
