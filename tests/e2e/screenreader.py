#!/usr/bin/env python3
"""What a screen reader sees of a running program, over the accessibility bus (AT-SPI).

  screenreader.py tree APP              every window of APP, indented: role 'name' [states]
  screenreader.py wait-window APP TITLE [SECONDS]
                                        waits until APP shows a window titled TITLE
  screenreader.py press APP TITLE NAME  runs the default action of the control NAME in
                                        window TITLE, as a reader's "click" does
  screenreader.py lines APP TITLE N     the first N lines of the text in window TITLE,
                                        read line by line as a reader does
  screenreader.py watch-focus           prints "role 'name'" for every focus that moves,
                                        until it is ended

Each command fails (exit 1, a message on stderr) rather than waiting for ever.
"""
import sys
import time

import pyatspi


def applications(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return [a for a in desktop if a is not None and a.name == name]


def windows(app_name):
    for app in applications(app_name):
        for window in app:
            if window is not None:
                yield window


def states(acc):
    names = []
    state_set = acc.getState()
    for state, word in ((pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_CHECKED, "checked"),
                        (pyatspi.STATE_SHOWING, "showing"), (pyatspi.STATE_FOCUSABLE, "focusable"),
                        (pyatspi.STATE_EXPANDED, "expanded"), (pyatspi.STATE_READ_ONLY, "read-only")):
        if state_set.contains(state):
            names.append(word)
    return names


def describe(acc):
    return "%s '%s'" % (acc.getRoleName(), acc.name)


def walk(acc, depth=0):
    actions = []
    try:
        action = acc.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    line = "  " * depth + describe(acc)
    if acc.description:
        line += " (%s)" % acc.description
    line += " [%s]" % " ".join(states(acc))
    if actions:
        line += " actions=%s" % ",".join(actions)
    print(line)
    for child in acc:
        if child is not None:
            walk(child, depth + 1)


def find_window(app_name, title, seconds):
    deadline = time.monotonic() + seconds
    while True:
        for window in windows(app_name):
            if window.name == title and window.getState().contains(pyatspi.STATE_SHOWING):
                return window
        if time.monotonic() > deadline:
            shown = [w.name for w in windows(app_name)]
            sys.exit("no window '%s' of %s within %ss (windows: %s)" % (title, app_name, seconds, shown))
        time.sleep(0.2)


def find_named(root, name):
    found = pyatspi.findDescendant(root, lambda a: a is not None and a.name == name, True)
    if found is None:
        sys.exit("nothing named '%s' in '%s'" % (name, root.name))
    return found


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    command = argv[1]
    if command == "tree":
        found = False
        for window in windows(argv[2]):
            found = True
            walk(window)
        if not found:
            sys.exit("%s is not on the accessibility bus" % argv[2])
    elif command == "wait-window":
        find_window(argv[2], argv[3], float(argv[4]) if len(argv) > 4 else 15)
    elif command == "press":
        window = find_window(argv[2], argv[3], 15)
        target = find_named(window, argv[4])
        action = target.queryAction()
        if action.nActions < 1:
            sys.exit("'%s' has no action" % argv[4])
        if not action.doAction(0):
            sys.exit("the action of '%s' failed" % argv[4])
    elif command == "lines":
        window = find_window(argv[2], argv[3], 15)
        area = pyatspi.findDescendant(window, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TEXT)
        if area is None:
            sys.exit("no text in '%s'" % argv[3])
        if not area.getState().contains(pyatspi.STATE_READ_ONLY):
            sys.exit("the text in '%s' can be edited" % argv[3])
        text = area.queryText()
        offset, shown, last_start = 0, 0, -1
        while shown < int(argv[4]) and offset <= text.characterCount:
            line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
            if start == last_start:  # at a line's end: the next line starts one further
                offset += 1
                continue
            print(line.rstrip("\n"))
            shown, last_start, offset = shown + 1, start, max(end, offset + 1)
    elif command == "watch-focus":
        def on_focus(event):
            if event.detail1 == 1:
                print(describe(event.source), flush=True)

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        print("watching", flush=True)
        pyatspi.Registry.start()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
