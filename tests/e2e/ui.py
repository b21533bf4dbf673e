"""What a person and a screen reader see and do: the program's windows read
through AT-SPI, input sent through the X server (XTest, by xdotool).

Every wait polls a state with a deadline; nothing sleeps for a fixed time
where a state can be waited for.
"""
import subprocess
import time

import pyatspi

DEFAULT_TIMEOUT = 15


class UiError(AssertionError):
    pass


class ProgramEnded(UiError):
    pass


def role_name(accessible):
    try:
        return accessible.getRoleName()
    except Exception:
        return "?"


def states(accessible):
    try:
        return accessible.getState()
    except Exception:
        return None


def has_state(accessible, state):
    s = states(accessible)
    return bool(s) and s.contains(state)


def is_showing(accessible):
    return has_state(accessible, pyatspi.STATE_SHOWING)


def name_of(accessible):
    try:
        return accessible.name or ""
    except Exception:
        return ""


def children(accessible):
    try:
        return [c for c in accessible if c is not None]
    except Exception:
        return []


# Roles whose children are a list's rows and cells; walking them costs a call per cell.
_ITEM_ROLES = {"list item", "table cell", "tree item"}
_ROW_ROLES = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE}


def walk(root, rows=False, showing_only=True, max_depth=40):
    """Every descendant of `root` (depth first); rows of lists only when asked."""
    stack = [(root, 0)]
    while stack:
        node, depth = stack.pop()
        yield node
        if depth >= max_depth:
            continue
        try:
            role = node.getRole()
        except Exception:
            continue
        if role in _ROW_ROLES and not rows and node is not root:
            continue
        kids = children(node)
        if showing_only:
            kids = [k for k in kids if is_showing(k) or role in _ROW_ROLES]
        stack.extend((k, depth + 1) for k in reversed(kids))


def describe(root, depth=0, rows=False, out=None):
    """An outline of the tree for a failure's report."""
    out = out if out is not None else []
    if depth > 25:
        return out
    s = states(root)
    marks = []
    if s:
        for st, mark in ((pyatspi.STATE_ACTIVE, "active"), (pyatspi.STATE_FOCUSED, "focused"),
                         (pyatspi.STATE_SHOWING, "showing")):
            if s.contains(st):
                marks.append(mark)
    out.append(f"{'  ' * depth}[{role_name(root)}] {name_of(root)!r} {' '.join(marks)}")
    try:
        role = root.getRole()
    except Exception:
        return out
    if role in _ROW_ROLES and not rows:
        return out
    for child in children(root):
        if is_showing(child):
            describe(child, depth + 1, rows, out)
    return out


class App:
    """The program as the accessibility bus knows it, found by its process id."""

    def __init__(self, process, timeout=30):
        self.process = process
        self.root = wait_until(lambda: self._find(), timeout, "the program on the accessibility bus",
                               process=process)

    def _find(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    # States and names change all the time: read them fresh, never from a cache.
                    app.set_cache_mask(0)
                    return app
            except Exception:
                continue
        return None

    def alive(self):
        if self.process.poll() is not None:
            raise ProgramEnded(f"the program ended with exit code {self.process.returncode}")

    # -- windows ------------------------------------------------------------
    def windows(self):
        return [w for w in children(self.root)]

    def active_window(self):
        for window in self.windows():
            if has_state(window, pyatspi.STATE_ACTIVE):
                return window
        return None

    def frame(self):
        for window in self.windows():
            if window.getRole() == pyatspi.ROLE_FRAME and name_of(window).startswith("Vestara"):
                return window
        return None

    def focused(self):
        """The object with the keyboard focus, searched in the active window:
        the deepest one marked focused (a window holding it is marked too)."""
        window = self.active_window()
        if window is None:
            return None
        best, best_depth = None, -1
        stack = [(window, 0, False)]
        while stack:
            node, depth, parent_focused = stack.pop()
            focused = has_state(node, pyatspi.STATE_FOCUSED)
            # A list marks its current item focused even while the list has no focus.
            if focused and role_name(node) in _ITEM_ROLES and not parent_focused:
                focused = False
            if focused and depth > best_depth:
                best, best_depth = node, depth
            try:
                role = node.getRole()
            except Exception:
                continue
            kids = children(node)
            if role in _ROW_ROLES:
                kids = [k for k in kids if has_state(k, pyatspi.STATE_FOCUSED)]
            else:
                kids = [k for k in kids if is_showing(k)]
            stack.extend((k, depth + 1, focused) for k in kids)
        return best

    def find(self, role=None, name=None, root=None, contains=None, rows=False, showing=True):
        for node in self.find_all(role, name, root, contains, rows, showing):
            return node
        return None

    def find_all(self, role=None, name=None, root=None, contains=None, rows=False, showing=True):
        roots = [root] if root is not None else self.windows()
        for top in roots:
            for node in walk(top, rows=rows, showing_only=showing):
                if role is not None and role_name(node) != role:
                    continue
                n = name_of(node)
                if name is not None and n != name:
                    continue
                if contains is not None and contains not in n:
                    continue
                yield node

    def wait_find(self, role=None, name=None, root=None, contains=None, rows=False, timeout=DEFAULT_TIMEOUT):
        what = f"[{role}] {name or contains!r}"
        return wait_until(lambda: self.find(role, name, root, contains, rows), timeout, f"{what} to show",
                          app=self)

    def wait_active(self, title=None, contains=None, timeout=DEFAULT_TIMEOUT):
        """Waits until the active top-level window (or, inside the frame, the
        active child window) has the title; returns it."""
        def check():
            window = self.active_window()
            if window is None:
                return None
            candidates = [window] + [c for c in walk(window) if role_name(c) == "internal frame"
                                     and has_state(c, pyatspi.STATE_ACTIVE)]
            for c in candidates:
                n = name_of(c)
                if (title is not None and n == title) or (contains is not None and contains in n):
                    return c
            return None
        return wait_until(check, timeout, f"the window {title or contains!r} to be active", app=self)

    def wait_focus(self, predicate, timeout=DEFAULT_TIMEOUT, what="the focus"):
        def check():
            node = self.focused()
            return node if node is not None and predicate(node) else None
        try:
            return wait_until(check, timeout, what, app=self)
        except UiError as error:
            node = self.focused()
            raise UiError(f"{error}; the focus is on "
                          + (f"[{role_name(node)}] {name_of(node)!r}" if node is not None else "nothing")) from None

    def wait_focus_named(self, name, role=None, timeout=DEFAULT_TIMEOUT):
        return self.wait_focus(lambda n: name_of(n) == name and (role is None or role_name(n) == role), timeout,
                               f"the focus on [{role}] {name!r}")

    def wait_gone(self, role=None, name=None, timeout=DEFAULT_TIMEOUT):
        return wait_until(lambda: self.find(role, name) is None, timeout, f"[{role}] {name!r} to close", app=self)

    def outline(self):
        lines = []
        for window in self.windows():
            describe(window, out=lines)
        return "\n".join(lines)


def wait_until(predicate, timeout, what, app=None, process=None):
    end = time.monotonic() + timeout
    delay = 0.05
    while True:
        if app is not None:
            app.alive()
        if process is not None and process.poll() is not None:
            raise ProgramEnded(f"the program ended with exit code {process.returncode} before {what}")
        result = predicate()
        if result:
            return result
        if time.monotonic() > end:
            raise UiError(f"timed out waiting for {what}")
        time.sleep(delay)
        delay = min(delay * 1.5, 0.3)


# -- input through the X server -------------------------------------------------
def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True)


def center(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if extents.width <= 0 or extents.height <= 0:
        raise UiError(f"[{role_name(accessible)}] {name_of(accessible)!r} has no area on the screen")
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def click(accessible, button=1, double=False):
    x, y = center(accessible)
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", "--repeat", 2 if double else 1, "--delay", 80, button)


def key(*names):
    """Keys as xdotool names them: "ctrl+1", "Return", "Tab", "alt+d"."""
    xdotool("key", "--delay", 40, *names)


def type_text(text):
    xdotool("type", "--delay", 20, text)


def text_of(accessible):
    try:
        t = accessible.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return None


def screenshot(display_env, path):
    subprocess.run(["import", "-window", "root", path], env=display_env, check=False, capture_output=True)
