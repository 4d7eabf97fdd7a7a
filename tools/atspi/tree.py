#!/usr/bin/python3
# Prints the accessibility tree that AT-SPI (what screen readers such as Orca read) holds for the
# applications named on the command line, or for every application: role, name, description and
# the text of text fields, one object a line, indented by depth. Hidden objects are left out.
import sys

import pyatspi


def walk(acc, depth, out):
    try:
        role = acc.getRoleName()
        name = acc.name
        states = acc.getState()
    except Exception:  # an object that went away while the tree was read
        return
    if depth > 1 and not states.contains(pyatspi.STATE_SHOWING):
        return
    line = '  ' * depth + f'[{role}] "{name}"'
    if acc.description:
        line += f' desc="{acc.description}"'
    try:
        text = acc.queryText()
        shown = text.getText(0, min(text.characterCount, 60)).replace('\n', '\\n')
        if shown and shown != name:
            line += f' text="{shown}"'
    except NotImplementedError:
        pass
    out.append(line)
    children = acc.childCount
    if role in ('table', 'tree table', 'list') and children > 12:
        for i in range(3):
            walk(acc.getChildAtIndex(i), depth + 1, out)
        out.append('  ' * (depth + 1) + f'... {children} children')
        return
    for i in range(min(children, 400)):
        walk(acc.getChildAtIndex(i), depth + 1, out)


def main():
    wanted = set(sys.argv[1:])
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or (wanted and app.name not in wanted):
            continue
        out = []
        walk(app, 0, out)
        print('\n'.join(out))


main()
