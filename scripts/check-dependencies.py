#!/usr/bin/env python3
"""The dependency rule, checked over the include graph and the CMake target graph.

Usage: check-dependencies.py SOURCE_DIR GRAPH [--uses | --mermaid]

GRAPH is the target list that CMake writes at configure time (lapidary_add_dependency_check). Every
project header belongs to one target: the library that lists it, else the target that compiles the .cpp
beside it of the same name, else the one target that compiles sources in its folder. Then:
  - a file of target T may include a header of T, or of a target reachable through T's link line: its
    direct links, and from each of those on, their public (interface) links; a library's header only
    through its public links, since whoever includes it compiles it;
  - no target adds an include root inside the tree other than its top, so every include is seen;
  - every direct link of T to a project target has at least one include of that target's headers behind
    it in T's files. A library with sources but no headers of its own defines what another library's
    header declares (mesh_cutter_scene defines MeshCut::Cut of mesh_cutter/MeshCut.h); each source's
    first include names the header it implements, and a link to such a library needs an include of one
    of those headers.
  - every project library belongs to one layer (LAPIDARY_LAYER lines: rank and name, bottom first), and
    links only libraries of its own layer or of the layers below it; executables stand above every layer;
  - no project target reaches itself through direct links (a link cycle).
Exits with status 1 and one line per violation, 0 when the graph holds. With --uses it also prints, per
target, the project targets whose headers it includes: the link line the rule asks for. With --mermaid it
prints the libraries' link graph (the test fixtures' layer left out) as a Mermaid flowchart, one box per
layer, and checks nothing.
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)
GENEX_LINK_ONLY = re.compile(r"^\$<LINK_ONLY:(.+)>$")
GENEX_INTERFACE = re.compile(r"^\$<(?:BUILD|INSTALL)_INTERFACE:(.*)>$")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}


def read_graph(path):
    types = {}
    sources = defaultdict(list)
    headers = defaultdict(list)
    links = defaultdict(list)
    interface = defaultdict(list)
    include_dirs = defaultdict(list)
    layers = {}
    fields = {"LAPIDARY_LAYER": layers, "SOURCES": sources, "LAPIDARY_HEADERS": headers, "LINK_LIBRARIES": links,
              "INTERFACE_LINK_LIBRARIES": interface, "INCLUDE_DIRECTORIES": include_dirs,
              "INTERFACE_INCLUDE_DIRECTORIES": include_dirs}
    with open(path, encoding="utf-8") as f:
        for line in f:
            kind, target, value = line.rstrip("\n").split("\t", 2)
            if kind == "target":
                types[target] = value
            elif kind == "LAPIDARY_LAYER":
                rank, name = value.split(" ", 1)
                layers[target] = (int(rank), name)
            else:
                fields[kind][target].append(value)
    return types, sources, headers, links, interface, include_dirs, layers


def link_items(items, targets, public_only):
    """Project targets named by a link line; $<LINK_ONLY:x> is a link without usage requirements."""
    result = []
    for item in items:
        if item.startswith("::@"):
            continue
        m = GENEX_LINK_ONLY.match(item)
        if m:
            if public_only:
                continue
            item = m.group(1)
        if item in targets:
            result.append(item)
    return result


def layer_problems(targets, types, layers, direct_links):
    """Libraries outside every layer, and links from a library to one of a higher layer."""
    problems = []
    for t in sorted(targets):
        if types[t] not in LIBRARY_TYPES:
            continue
        if t not in layers:
            problems.append(f"{t} is in no layer: add it to lapidary_layers in CMakeLists.txt")
            continue
        rank, name = layers[t]
        for d in sorted(direct_links(t)):
            if d in layers and layers[d][0] > rank:
                problems.append(f"{t} (layer {name}) links {d} of the higher layer {layers[d][1]}")
    return problems


def cycle_problems(targets, direct_links):
    """One line per strongly connected set of targets: a path round it from its first target."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []

    def visit(root):  # Tarjan's algorithm, iterative
        work = [(root, iter(sorted(direct_links(root))))]
        index[root] = low[root] = len(index)
        stack.append(root)
        on_stack.add(root)
        while work:
            t, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[t])
                if low[t] == index[t]:
                    component = set()
                    while True:
                        d = stack.pop()
                        on_stack.discard(d)
                        component.add(d)
                        if d == t:
                            break
                    if len(component) > 1 or t in direct_links(t):
                        components.append(component)
            elif child not in index:
                index[child] = low[child] = len(index)
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(direct_links(child)))))
            elif child in on_stack:
                low[t] = min(low[t], index[child])

    for t in sorted(targets):
        if t not in index:
            visit(t)

    problems = []
    for component in components:
        start = min(component)
        # The shortest way back to start inside the component.
        previous = {start: None}
        queue = [start]
        path = None
        while queue and path is None:
            t = queue.pop(0)
            for d in sorted(direct_links(t) & component):
                if d == start:
                    path = [t]
                    while previous[path[-1]] is not None:
                        path.append(previous[path[-1]])
                    path.reverse()
                    break
                if d not in previous:
                    previous[d] = t
                    queue.append(d)
        problems.append("link cycle: " + " -> ".join(path + [start]))
    return problems


def print_mermaid(targets, types, layers, direct_links):
    """The libraries' direct links, grouped by layer, top layer first; links already implied through
    another direct link are left out so the drawing stays readable."""
    libraries = sorted(t for t in targets if types[t] in LIBRARY_TYPES and t in layers and layers[t][1] != "tests")
    ids = {t: t.replace("-", "_") for t in libraries}

    def reach(t):
        seen, stack = set(), list(direct_links(t))
        while stack:
            d = stack.pop()
            if d not in seen:
                seen.add(d)
                stack.extend(direct_links(d))
        return seen

    print("flowchart TD")
    by_layer = defaultdict(list)
    for t in libraries:
        by_layer[layers[t]].append(t)
    for rank, name in sorted(by_layer, reverse=True):
        print(f"    subgraph layer_{rank}[{name}]")
        for t in by_layer[(rank, name)]:
            print(f"        {ids[t]}[{t}]")
        print("    end")
    for t in libraries:
        direct = direct_links(t) & set(libraries)
        implied = set()
        for d in direct:
            implied |= reach(d)
        for d in sorted(direct - implied):
            print(f"    {ids[t]} --> {ids[d]}")


def main():
    source_dir = os.path.realpath(sys.argv[1])
    types, sources, lib_headers, links, interface, include_dirs, layers = read_graph(sys.argv[2])
    targets = set(types)

    def direct_links(t):
        return set(link_items(links[t], targets, False)) | set(link_items(interface[t], targets, True))

    if "--mermaid" in sys.argv[3:]:
        print_mermaid(targets, types, layers, direct_links)
        return 0

    def rel(path):  # paths in GRAPH are absolute or relative to SOURCE_DIR
        return os.path.relpath(os.path.realpath(os.path.join(source_dir, path)), source_dir)

    # Files of each target, and the owner of every project header.
    files = defaultdict(set)
    owner = {}
    problems = []
    compiled_by = defaultdict(set)  # .cpp -> targets
    for t in targets:
        for s in sources[t]:
            if s.endswith((".cpp", ".cc")):
                r = rel(s)
                files[t].add(r)
                compiled_by[r].add(t)
        for h in lib_headers[t]:
            r = rel(h)
            files[t].add(r)
            owner[r] = t
    folder_targets = defaultdict(set)
    for cpp, ts in compiled_by.items():
        folder_targets[os.path.dirname(cpp)].update(ts)

    def owner_of(header):
        if header in owner:
            return owner[header]
        stem, _ = os.path.splitext(header)
        candidates = compiled_by.get(stem + ".cpp") or folder_targets.get(os.path.dirname(header), set())
        if len(candidates) == 1:
            t = next(iter(candidates))
            owner[header] = t
            files[t].add(header)
            return t
        owner[header] = None
        problems.append(f"{header}: belongs to no single target ({', '.join(sorted(candidates)) or 'none'})")
        return None

    def reach(t, public_only):
        start = link_items(interface[t] if public_only else links[t], targets, public_only)
        seen = set()
        stack = list(start)
        while stack:
            d = stack.pop()
            if d in seen:
                continue
            seen.add(d)
            stack.extend(link_items(interface[d], targets, True))
        return seen

    def includes_of(path):
        try:
            with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError as e:
            problems.append(f"{path}: cannot be read ({e.strerror})")
            return []
        found = []
        for quote, name in INCLUDE.findall(text):
            bases = [source_dir] if quote == "<" else [os.path.join(source_dir, os.path.dirname(path)), source_dir]
            for base in bases:
                candidate = os.path.join(base, name)
                if os.path.isfile(candidate):
                    r = rel(candidate)
                    if not r.startswith(".."):
                        found.append(r)
                    break
        return found

    # Headers are included by their path from the root; another include root inside the tree would let an
    # include escape the owner look-up.
    for t in sorted(targets):
        for d in include_dirs[t]:
            d = GENEX_INTERFACE.sub(r"\1", d)
            if d.startswith("$<"):
                continue
            r = rel(d)
            if r != "." and not r.startswith(".."):
                problems.append(f"{t} adds the include root {r}: headers are included from the top of the tree")

    used = defaultdict(set)  # target -> targets whose headers it includes
    included = defaultdict(set)  # target -> project headers its files include
    # Headers reached by includes join their owner's files, so walk until no new file appears.
    done = set()
    while True:
        pending = [(t, f) for t in sorted(targets) for f in sorted(files[t]) if (t, f) not in done]
        if not pending:
            break
        for t, path in pending:
            done.add((t, path))
            is_header = not path.endswith((".cpp", ".cc"))
            public_only = is_header and types[t] in LIBRARY_TYPES
            reachable = reach(t, public_only)
            for header in includes_of(path):
                included[t].add(header)
                d = owner_of(header)
                if d is None or d == t:
                    continue
                used[t].add(d)
                if d not in reachable:
                    how = "public link line" if public_only else "link line"
                    problems.append(f"{path} ({t}) includes {header} ({d}), which {t}'s {how} does not reach")

    def implemented_by(d):
        """Headers a library without headers of its own implements: its sources' first includes."""
        if not files[d] or any(not f.endswith((".cpp", ".cc")) for f in files[d]):
            return None
        return {found[0] for found in (includes_of(f) for f in files[d]) if found}

    problems.extend(layer_problems(targets, types, layers, direct_links))
    problems.extend(cycle_problems(targets, direct_links))

    for t in sorted(targets):
        for d in sorted(direct_links(t)):
            implemented = implemented_by(d)
            if implemented is not None:
                if not implemented & included[t]:
                    problems.append(f"{t} links {d} but includes none of the headers it implements "
                                    f"({', '.join(sorted(implemented))})")
            elif d not in used[t]:
                problems.append(f"{t} links {d} but includes none of its headers")

    if "--uses" in sys.argv[3:]:
        for t in sorted(targets):
            print(f"{t}: {' '.join(sorted(used[t]))}")
    for p in sorted(set(problems)):
        print(p)
    if problems:
        print(f"dependency rule: {len(set(problems))} violation(s)")
        return 1
    print(f"dependency rule holds: {len(targets)} targets")
    return 0


if __name__ == "__main__":
    sys.exit(main())
