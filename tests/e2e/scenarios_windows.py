"""Every window at 1366x768 and at 1920x1080: nothing runs past its window
or the screen, and a screenshot of each for a person to look at."""
import server
import steps
import ui
from scenario import scenario

TEXT_ROLES = {"label", "text", "push button", "check box", "combo box", "list", "tree", "page tab",
              "spin button", "radio button"}


def extents(node):
    e = node.queryComponent().getExtents(ui.pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def check_inside(app, title, screen):
    """Every showing control of the window lies inside it, and the window
    inside the screen; the faults found are returned as lines."""
    window = app.wait_find(None, title)
    wx, wy, ww, wh = extents(window)
    faults = []
    if wx < 0 or wy < 0 or wx + ww > screen[0] or wy + wh > screen[1]:
        faults.append(f"{title!r} ({wx},{wy} {ww}x{wh}) runs past the screen {screen}")
    for node in ui.walk(window):
        if node is window or ui.role_name(node) not in TEXT_ROLES:
            continue
        x, y, w, h = extents(node)
        if w <= 0 or h <= 0:
            continue
        if x < wx - 1 or y < wy - 1 or x + w > wx + ww + 1 or y + h > wy + wh + 1:
            faults.append(f"{title!r}: [{ui.role_name(node)}] {ui.name_of(node)!r} at ({x},{y} {w}x{h}) "
                          f"runs past the window ({wx},{wy} {ww}x{wh})")
    return faults


def look_at_every_window(run, size):
    app = run.start(settings={"WINDOW_STATE": None})
    steps.wait_dashboard(app)
    faults = []
    tag = f"{size[0]}x{size[1]}"

    # The dashboard as a fresh installation opens it: filling the work area.
    dashboard = app.wait_find("frame", steps.DASHBOARD)
    area = extents(dashboard.parent)
    box = extents(dashboard)
    if box[2] < area[2] - 4 or box[3] < area[3] - 4:
        faults.append(f"the dashboard opens at {box[2]}x{box[3]} in a work area of {area[2]}x{area[3]}")
    for shortcut, caption, _ in steps.VIEWS:
        ui.key(shortcut)
        item = app.wait_find("list item", caption)
        x, y, w, h = extents(item)
        bar = extents(item.parent)
        if y + h > bar[1] + bar[3] + 1:
            faults.append(f"the navigation bar cuts {caption!r} off ({y + h} > {bar[1] + bar[3]})")
        faults += check_inside(app, steps.DASHBOARD, size)
    run.screenshot(f"dashboard-{tag}")

    windows = [
        (("alt+d", "n", "Return"), "Dodavanje novog klijenta", ("alt+z",)),
        (("alt+d", "n", "s"), "Dodavanje novog sablona", ("alt+z",)),
        (("alt+d", "n", "p"), steps.CHOOSER, ("Escape",)),
        (("alt+o", "Return"), "Podesavanje opcija", ("Escape",)),
        (("alt+d", "s"), "Provera sukoba interesa", ("Escape",)),
    ]
    for keys, title, closing in windows:
        ui.key(*keys)
        steps.wait_front(app, title)
        faults += check_inside(app, title, size)
        run.screenshot(f"{title.replace(' ', '_')}-{tag}")
        ui.key(*closing)
        app.wait_gone(None, title)

    # The stored records' editors, from their lists.
    for shortcut, cell, caption in [("ctrl+2", "P 123/2026", "Predmet: "), ("ctrl+3", "Zalba na presudu", "Rok: "),
                                    ("ctrl+4", "Glavna rasprava", "Rociste: "), ("ctrl+5", "Tuzba", "Podnesak: "),
                                    ("ctrl+6", "Punomocje", "Sablon: "), ("ctrl+1", "Petrovic", "Klijent: ")]:
        ui.key(shortcut)
        ui.click(steps.wait_cell(app, steps.DASHBOARD, cell), double=True)
        name = steps.wait_front(app, startswith=caption)
        faults += check_inside(app, name, size)
        run.screenshot(f"{caption.strip(': ')}-{tag}")
        ui.key("alt+z")
        app.wait_gone(None, name)
    assert not faults, "\n".join(faults)


@scenario(size=(1366, 768))
def windows_at_1366x768(run):
    look_at_every_window(run, (1366, 768))


@scenario(size=(1920, 1080))
def windows_at_1920x1080(run):
    look_at_every_window(run, (1920, 1080))


def look_at_server_login(run, size):
    """The login of a start on a server, and its message for a wrong password."""
    database = server.ServerDatabase(run, password="Tajna-lozinka-1")
    app = run.start(fill=False, settings={"PUTANJA_BAZE": database.setting()})
    tag = f"{size[0]}x{size[1]}"
    faults = []
    for title, keys in [("Prijava na server", ("p", "o", "g", "Return")), ("Greska", ("Return",))]:
        app.wait_active(title)
        faults += check_inside(app, title, size)
        run.screenshot(f"{title.replace(' ', '_')}-{tag}")
        ui.key(*keys)
    app.wait_active("Prijava na server")
    ui.key("Escape")
    ui.wait_until(lambda: run.program.process.poll() is not None, 15, "the program to end", app=None)
    assert not faults, "\n".join(faults)


@scenario(size=(1366, 768))
def server_login_at_1366x768(run):
    look_at_server_login(run, (1366, 768))


@scenario(size=(1920, 1080))
def server_login_at_1920x1080(run):
    look_at_server_login(run, (1920, 1080))
