#!/usr/bin/env python3
"""Checks that each layer's CMake dependencies are exactly the layers its sources include.

A layer is a folder that calls mivo_layer(<name> ... DEPS ...) in its CMakeLists.txt; its files
are those below it that no deeper layer claims. Headers are included by bare name, so a header
belongs to the layer whose folder holds it. Prints the differences and exits 1 when there are any.
"""
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')

layer_dirs = {}  # folder -> (layer name, set of dependency layer names)
for folder, _, files in os.walk(root):
    if 'CMakeLists.txt' not in files:
        continue
    text = open(os.path.join(folder, 'CMakeLists.txt'), encoding='utf-8').read()
    text = re.sub(r'"[^"]*"', '""', text)  # patterns may hold parentheses
    m = re.search(r'mivo_layer\((\w+)([^)]*)\)', text)
    if not m:
        continue
    deps = set()
    dm = re.search(r'\bDEPS\b(.*)', m.group(2), re.S)
    if dm:
        deps = {d[len('mivo_'):] for d in dm.group(1).split() if d.startswith('mivo_')}
    layer_dirs[os.path.normpath(folder)] = (m.group(1), deps)


def owner(path):
    folder = os.path.dirname(os.path.normpath(path))
    while folder not in layer_dirs:
        parent = os.path.dirname(folder)
        if parent == folder:
            return None
        folder = parent
    return layer_dirs[folder][0]


files_of = {}
header_layer = {}
for folder, _, files in os.walk(root):
    for f in files:
        if f.endswith(('.h', '.cpp')):
            path = os.path.join(folder, f)
            layer = owner(path)
            if layer:
                files_of.setdefault(layer, []).append(path)
                header_layer.setdefault(f, layer)

included = {name: set() for name, _ in layer_dirs.values()}
for layer, paths in files_of.items():
    for path in paths:
        text = open(path, encoding='utf-8', errors='replace').read()
        for inc in re.findall(r'#include\s+"([^"]+)"', text):
            other = header_layer.get(os.path.basename(inc))
            if other and other != layer:
                included[layer].add(other)

failed = False
for name, deps in sorted(layer_dirs.values()):
    if included[name] != deps:
        failed = True
        print(f'{name}: includes {sorted(included[name])}, CMake DEPS {sorted(deps)}')
if failed:
    sys.exit(1)
print('layers: the CMake dependencies match the includes')
