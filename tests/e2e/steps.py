"""Steps that several scenarios share, in the user's terms."""
import ui

DASHBOARD = "Glavna forma"
CHOOSER = "Izbor klijenta"

# Each dashboard view: its shortcut, the item in the navigation bar and the
# first row its list shows (the add-new row; the today view has none).
VIEWS = [
    ("ctrl+1", "Klijenti", "Dodaj novog klijenta"),
    ("ctrl+2", "Predmeti", "Dodaj novi predmet"),
    ("ctrl+3", "Rokovi", "Dodaj novi rok"),
    ("ctrl+4", "Rocista", "Dodaj novo rociste"),
    ("ctrl+5", "Podnesci", "Dodaj novi podnesak"),
    ("ctrl+6", "Sabloni", "Dodaj novi sablon"),
    ("ctrl+7", "Danas", None),
]


def wait_dashboard(app):
    """The program is up with the dashboard showing the today view."""
    app.wait_find("frame", DASHBOARD, timeout=30)
    app.wait_find("label", "Rokovi")
    return app.find("frame", DASHBOARD)


def window(app, title):
    """The child window (or top-level window) captioned `title`."""
    return app.wait_find(None, title)


def list_in(app, window_title):
    """The list of the child window, or of its view that shows."""
    return app.wait_find("tree", "Lista", root=window(app, window_title))


def cells(tree):
    return [ui.name_of(c) for c in ui.children(tree) if ui.role_name(c) == "table cell"]


def wait_cell(app, window_title, text, timeout=ui.DEFAULT_TIMEOUT):
    """A row showing `text` in a list of the window; returns the cell."""
    def check():
        win = app.find(None, window_title)
        if win is None:
            return None
        return app.find("table cell", text, root=win, rows=True)
    return ui.wait_until(check, timeout, f"a row {text!r} in {window_title!r}", app=app)


def wait_focus_in(app, window_title, role=None, name=None, timeout=ui.DEFAULT_TIMEOUT):
    """The keyboard focus is inside the child window captioned `window_title`
    (and, when given, on a control of that role and name, or on an item of
    it such as a list's current cell); returns the focused object."""
    def matches(node):
        return ((role is None or ui.role_name(node) == role) and (name is None or ui.name_of(node) == name))

    def check():
        focus = app.focused()
        if focus is None:
            return None
        node, matched = focus, False
        for _ in range(40):
            if node is None:
                return None
            matched = matched or matches(node)
            if ui.name_of(node) == window_title and (ui.role_name(node) in ("frame", "dialog", "internal frame")
                                                     or ui.role_name(node.parent) == "application"):
                return focus if matched else None
            try:
                node = node.parent
            except Exception:
                return None
        return None
    return ui.wait_until(check, timeout, f"the focus in {window_title!r}"
                         + (f" on [{role}] {name!r}" if role or name else ""), app=app)


def front_window(app):
    """The caption of the active child window of the frame (or the active
    top-level window when that is not the frame)."""
    top = app.active_window()
    if top is None:
        return None
    if ui.name_of(top).startswith("Vestara"):
        for node in ui.walk(top, max_depth=3):
            if ui.role_name(node) == "frame" and node is not top and ui.has_state(node, ui.pyatspi.STATE_ACTIVE):
                return ui.name_of(node)
        # No child marked active: the one holding the focus is the one in front.
        focus = app.focused()
        node = focus
        while node is not None and node is not top:
            if ui.role_name(node) == "frame":
                return ui.name_of(node)
            node = node.parent
        return None
    return ui.name_of(top)


def menu(app, *path):
    """Chooses a menu command with the mouse: "Dokument", "Novi...", "Rociste"."""
    for caption in path:
        item = app.wait_find("menu item", caption)
        ui.click(item)


def tab_to(app, predicate, presses):
    """Presses Tab until the focus satisfies `predicate`; returns the focus
    and the way it went (each stop a role and name)."""
    path = []
    for _ in range(presses):
        ui.key("Tab")
        focus = app.focused()
        path.append(f"[{ui.role_name(focus)}] {ui.name_of(focus)!r}" if focus is not None else "nothing")
        if focus is not None and predicate(focus):
            return focus, path
    raise ui.UiError(f"{presses} presses of Tab went " + " -> ".join(path))


def press_until(app, key, predicate, presses, what):
    """Presses `key` until `predicate()` holds (each press waited for briefly)."""
    for _ in range(presses):
        ui.key(key)
        try:
            return ui.wait_until(predicate, 2, what, app=app)
        except ui.UiError:
            continue
    focus = app.focused()
    raise ui.UiError(f"{presses} presses of {key} never led to {what}; the focus is on "
                     + (f"[{ui.role_name(focus)}] {ui.name_of(focus)!r}" if focus is not None else "nothing"))


def enabled(app, role, name):
    node = app.find(role, name)
    return node is not None and ui.has_state(node, ui.pyatspi.STATE_ENABLED)


def wait_front(app, title=None, startswith=None, timeout=ui.DEFAULT_TIMEOUT):
    """Waits until the window in front (a child window of the frame, or a
    window of its own) has the caption; returns the caption."""
    def check():
        front = front_window(app) or ""
        if (title is not None and front == title) or (startswith is not None and front.startswith(startswith)):
            return front
        return None
    try:
        return ui.wait_until(check, timeout, f"{title or startswith!r} in front", app=app)
    except ui.UiError as error:
        raise ui.UiError(f"{error}; in front is {front_window(app)!r}") from None


def choose_first_client_and_case(app, editor_title):
    """In the chooser that has the focus: Down past the add-new row to the
    first client, "Dalje>>" (Alt+L), the same for its first case, and wait
    for the new record's editor with the focus in it."""
    wait_focus_in(app, CHOOSER, role="tree", name="Lista")
    press_until(app, "Down", lambda: enabled(app, "push button", "Dalje>>"), 3, "a client chosen")
    ui.key("alt+l")
    wait_focus_in(app, "Izbor predmeta", role="tree", name="Lista")
    press_until(app, "Down", lambda: enabled(app, "push button", "Dalje>>"), 3, "a case chosen")
    ui.key("alt+l")
    wait_focus_in(app, editor_title)


# Controls a keyboard user reaches with Tab.
FOCUS_ROLES = {"text", "password text", "push button", "radio button", "check box", "combo box", "spin button",
               "tree", "list", "page tab", "toggle button"}


def _box(node):
    e = node.queryComponent().getExtents(ui.pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def _stop(node):
    return (ui.role_name(node), ui.name_of(node)) + _box(node)


def _say(stop):
    return f"[{stop[0]}] {stop[1]!r}"


def _reads_before(a, b):
    """Reading order of two controls: an earlier line first, then left to right."""
    ay, ah, by, bh = a[3], a[5], b[3], b[5]
    same_line = abs((ay + ah / 2) - (by + bh / 2)) < min(ah, bh) / 2
    return a[2] < b[2] if same_line else ay < by


def tab_cycle(app, window_title, presses=40):
    """Presses Tab until the focus comes back to where it started; returns
    the controls it stopped on, starting there: (role, name, x, y, w, h)."""
    start = app.wait_focus(lambda n: True)
    stops = [_stop(start)]
    for _ in range(presses):
        ui.key("Tab")
        last = stops[-1]
        focus = ui.wait_until(lambda: (lambda f: f if f is not None and _stop(f) != last else None)(app.focused()),
                              3, f"the focus to move on from {_say(last)}", app=app)
        wait_focus_in(app, window_title)
        stop = _stop(focus)
        if stop == stops[0]:
            return stops
        stops.append(stop)
    raise ui.UiError(f"{presses} presses of Tab never came back: " + " -> ".join(map(_say, stops)))


def check_keyboard_reach(app, window_title):
    """Tab around the window: every control that takes the focus is reached
    (a group of radio buttons once, at its checked one), in reading order,
    each named (a field by its label, without the colon), and no control
    shows at 0 px. Returns the stops, from the one that comes first on the
    window, and the faults found (as lines)."""
    window = app.wait_find(None, window_title)
    stops = tab_cycle(app, window_title)
    faults = []
    labels = set()
    reachable = []
    for node in ui.walk(window):
        if node is window:
            continue
        role = ui.role_name(node)
        x, y, w, h = _box(node)
        if role in FOCUS_ROLES | {"label"} and (w <= 0 or h <= 0):
            faults.append(f"[{role}] {ui.name_of(node)!r} shows at {w}x{h} px")
        if role == "label":
            labels.add(ui.name_of(node).replace("&", "").rstrip(":").strip())
        if (role in FOCUS_ROLES and ui.has_state(node, ui.pyatspi.STATE_FOCUSABLE)
                and ui.has_state(node, ui.pyatspi.STATE_ENABLED)
                and (role != "radio button" or ui.has_state(node, ui.pyatspi.STATE_CHECKED))):
            reachable.append(_stop(node))
    for stop in reachable:
        if stop not in stops:
            faults.append(f"Tab never reaches {_say(stop)}; it goes " + " -> ".join(map(_say, stops)))
    for stop in stops:
        if not stop[1].strip():
            faults.append(f"a [{stop[0]}] at ({stop[2]},{stop[3]}) has no name")
        elif stop[0] in ("text", "password text") and stop[1] not in labels:
            faults.append(f"the field {stop[1]!r} is named by no label of the window")
    # Tab goes round: read from the control that comes first on the window.
    first = min(range(len(stops)), key=lambda i: (stops[i][3], stops[i][2]))
    for i in range(first, first + len(stops)):
        for j in range(i + 1, first + len(stops)):
            a, b = stops[i % len(stops)], stops[j % len(stops)]
            if _reads_before(b, a):
                faults.append(f"Tab goes to {_say(a)} before {_say(b)}, which comes first on the window")
                break
    return stops[first:] + stops[:first], faults
