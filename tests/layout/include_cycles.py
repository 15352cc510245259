#!/usr/bin/env python3
"""Fails when the modules of the product include each other in a circle.

A module is a header with its sources (foo.h, foo.cc, foo_posix.cc ... are
all "foo" when they sit in one folder and share the name before a platform
suffix); an edge runs from a module to every module it includes with a
quoted project path. Any strongly connected set of more than one module is
a circle, printed with the includes that close it.
"""
import os
import re
import sys

FOLDERS = ["engine", "library", "cli", "tool"]
SOURCES = (".h", ".cc", ".cpp", ".c")
PLATFORM_SUFFIXES = ("_posix", "_win32")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def module_of(path):
    stem = os.path.splitext(path)[0]
    for suffix in PLATFORM_SUFFIXES:
        if stem.endswith(suffix):
            return stem[: -len(suffix)]
    return stem


def edges(root):
    graph = {}
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                source = module_of(path)
                targets = graph.setdefault(source, {})
                for included in INCLUDE.findall(text):
                    if os.path.exists(os.path.join(root, included)):
                        target = module_of(included)
                        if target != source:
                            targets.setdefault(target, path + " includes " + included)
    return graph


def circles(graph):
    """Tarjan's strongly connected components, those of more than one node."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in graph.get(node, {}):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in list(graph):
        if node not in index:
            visit(node)
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    graph = edges(root)
    found = circles(graph)
    for component in found:
        members = set(component)
        print("modules that include each other: " + ", ".join(component))
        for source in component:
            for target, why in sorted(graph.get(source, {}).items()):
                if target in members:
                    print("  " + why)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
