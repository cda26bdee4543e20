#!/usr/bin/env python3
"""Checks every include against the modules' declared dependencies.

The build writes the layer map (BUILD/layers.txt: module, folder, declared dependencies).
A file may include its own module's folder and the folders of the modules its module depends
on, directly or through others; test files (and a module's testing/ folder of test helpers)
may also include the shared test support. The
check also fails on a cycle between modules and on a cycle between the sub-folders of one
module (test files aside, since a test may reach its folder's test helpers).

Usage: tools/check-layers.py BUILD_DIR
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.c')
TEST_SUPPORT = 'test_support'


def read_layers(path):
    modules = {}
    with open(path, encoding='utf-8') as text:
        for line in text:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            head, _, deps = line.partition(':')
            name, folder = head.split()
            modules[name] = (folder.rstrip('/'), deps.split())
    return modules


def module_cycles(modules):
    """Depth-first search over the declared dependencies; returns one cycle or None."""
    state = {}

    def visit(name, trail):
        state[name] = 'open'
        for dep in modules.get(name, ('', []))[1]:
            if state.get(dep) == 'open':
                return trail[trail.index(dep):] + [dep] if dep in trail else [name, dep]
            if dep not in state:
                found = visit(dep, trail + [dep])
                if found:
                    return found
        state[name] = 'done'
        return None

    for name in modules:
        if name not in state:
            found = visit(name, [name])
            if found:
                return found
    return None


def closure(modules, name):
    seen, stack = set(), [name]
    while stack:
        for dep in modules.get(stack.pop(), ('', []))[1]:
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def owner_of(path, folders):
    """The module whose folder is the longest prefix of path, or None."""
    best = None
    for name, folder in folders.items():
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(folders[best]):
                best = name
    return best


def strongly_connected(graph):
    """Tarjan's algorithm; returns the components with more than one node."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def connect(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, ()):
            if nxt not in index:
                connect(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in list(graph):
        if node not in index:
            connect(node)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    layer_file = os.path.join(sys.argv[1], 'layers.txt')
    if not os.path.exists(layer_file):
        print(f'check-layers: {layer_file} is missing; configure the build first', file=sys.stderr)
        return 2
    modules = read_layers(layer_file)
    folders = {name: folder for name, (folder, _) in modules.items()}
    problems = []

    cycle = module_cycles(modules)
    if cycle:
        problems.append('module cycle: ' + ' -> '.join(cycle))

    allowed = {name: closure(modules, name) | {name} for name in modules}
    subfolder_graphs = {name: {} for name in modules}
    for name, folder in folders.items():
        for directory, _, files in os.walk(os.path.join(root, folder)):
            rel_dir = os.path.relpath(directory, root)
            if owner_of(rel_dir, folders) != name:
                continue  # a nested module checks its own files
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_ENDINGS):
                    continue
                rel = os.path.join(rel_dir, file_name)
                is_test = (file_name.endswith(('_test.cpp', '_bench.cpp')) or 'Test' in file_name
                           or os.path.basename(rel_dir) == 'testing')
                with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as source:
                    includes = INCLUDE.findall(source.read())
                for include in includes:
                    target = owner_of(os.path.dirname(include), folders)
                    if target is None:
                        continue
                    if target in allowed[name] or (is_test and target in allowed[TEST_SUPPORT] | {TEST_SUPPORT}):
                        if target == name and not is_test:
                            here, there = rel_dir, os.path.dirname(include)
                            if here != there:
                                subfolder_graphs[name].setdefault(here, set()).add(there)
                        continue
                    problems.append(f'{rel}: includes "{include}" of {target}, '
                                    f'which {name} does not depend on')
    for name, graph in subfolder_graphs.items():
        for component in strongly_connected(graph):
            problems.append(f'{name}: folders include each other: ' + ', '.join(component))

    for problem in problems:
        print('layer violation: ' + problem)
    if problems:
        return 1
    print(f'layers: {len(modules)} modules; every include follows the declared dependencies')
    return 0


if __name__ == '__main__':
    sys.exit(main())
