"""What a running program tells assistive technology, read over AT-SPI as a screen reader reads it.

    atspi.py text PID X Y W H   the text of the control that the program with that process id
                                shows at that rectangle of its window's client area
    atspi.py focus PID          the name and role of the control that has the keyboard focus,
                                a tab, and its place on the screen

Prints nothing and exits 1 when there is no such control (yet). Needs the accessibility bus of
the session and /usr/bin/python3 (pyatspi).
"""
import sys

import pyatspi


def _application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def _descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from _descendants(child)


def _showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def _extents(node):
    try:
        return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return None


def _text(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return node.name


def text_at(app, rect):
    for window in (app.getChildAtIndex(i) for i in range(app.childCount)):
        if window is None or not _showing(window):
            continue
        origin = _extents(window)
        for node in _descendants(window):
            box = _extents(node) if _showing(node) else None
            if box and (box.x - origin.x, box.y - origin.y, box.width, box.height) == rect:
                return _text(node)
    return None


def focus(app):
    for node in _descendants(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            box = _extents(node)
            place = f"{box.x} {box.y} {box.width} {box.height}" if box else ""
            return f"{node.name} {node.getRoleName()}\t{place}"
    return None


def main(argv):
    try:
        if argv[1] == "text" and len(argv) == 7:
            what, args = text_at, tuple(int(a) for a in argv[3:7])
        elif argv[1] == "focus" and len(argv) == 3:
            what, args = focus, None
        else:
            raise ValueError
        pid = int(argv[2])
    except (IndexError, ValueError):
        print(__doc__, file=sys.stderr)
        return 2
    app = _application(pid)
    found = None if app is None else (what(app, args) if args else what(app))
    if found is None:
        return 1
    print(found)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
