"""Each dashboard view reached by the keyboard alone."""
import steps
import ui
from scenario import scenario


def wait_view(app, first_row):
    if first_row is None:
        app.wait_find("label", "Rocista", root=app.find("frame", steps.DASHBOARD))
        app.wait_find("label", "Rokovi", root=app.find("frame", steps.DASHBOARD))
    else:
        steps.wait_cell(app, steps.DASHBOARD, first_row)


@scenario()
def views_by_shortcut(run):
    """Ctrl+1 ... Ctrl+7 show each view, with the focus in its list, also
    from an editor in front and with the dashboard minimized."""
    app = run.start()
    steps.wait_dashboard(app)
    for shortcut, _, first_row in steps.VIEWS:
        ui.key(shortcut)
        wait_view(app, first_row)
        steps.wait_focus_in(app, steps.DASHBOARD, role="tree", name="Lista")
    # From behind a chooser and from minimized the view comes to the front.
    ui.key("alt+d", "n", "p")
    app.wait_find("frame", steps.CHOOSER)
    ui.key("ctrl+1")
    steps.wait_cell(app, steps.DASHBOARD, "Dodaj novog klijenta")
    steps.wait_focus_in(app, steps.DASHBOARD, role="tree", name="Lista")
    ui.wait_until(lambda: steps.front_window(app) == steps.DASHBOARD, 10, "the dashboard in front", app=app)


@scenario()
def views_by_menu(run):
    """The menu "Pregled" names each view with its shortcut."""
    app = run.start()
    steps.wait_dashboard(app)
    ui.key("alt+r")
    for _, caption, _ in steps.VIEWS:
        app.wait_find("menu item", caption)
    ui.key("Down", "Down", "Return")  # the third: Rokovi
    steps.wait_cell(app, steps.DASHBOARD, "Dodaj novi rok")
    steps.wait_focus_in(app, steps.DASHBOARD, role="tree", name="Lista")


@scenario()
def views_by_tab_into_navigation_bar(run):
    """Tab leaves the list and reaches the navigation bar, where the arrows
    and Enter choose a view."""
    app = run.start()
    steps.wait_dashboard(app)
    ui.key("ctrl+1")
    steps.wait_cell(app, steps.DASHBOARD, "Dodaj novog klijenta")
    steps.wait_focus_in(app, steps.DASHBOARD, role="tree", name="Lista")
    path = []
    for _ in range(15):
        ui.key("Tab")
        focus = app.focused()
        path.append(f"[{ui.role_name(focus)}] {ui.name_of(focus)!r}" if focus is not None else "nothing")
        if focus is not None and ui.role_name(focus) == "list item" and ui.name_of(focus.parent) == "Podaci":
            break
    else:
        raise ui.UiError("15 presses of Tab went " + " -> ".join(path))
    # The bar shows the view that is up as its current item.
    assert ui.name_of(focus) == "Klijenti", " -> ".join(path)
    ui.key("Down", "Return")
    steps.wait_cell(app, steps.DASHBOARD, "Dodaj novi predmet")


@scenario()
def tab_order_of_today_view(run):
    """Where the program opens, Tab goes from the today view's lists to the
    navigation bar, stopping nowhere unnamed; Down leaves the group "Obaveze"
    for the data views."""
    app = run.start()
    steps.wait_dashboard(app)
    steps.wait_focus_in(app, steps.DASHBOARD)
    _, path = steps.tab_to(app, lambda f: ui.role_name(f) == "list item" and ui.name_of(f) == "Danas", 8)
    _, more = steps.tab_to(app, lambda f: ui.name_of(f) == "Podaci", 4)
    path += more
    assert not any(stop.endswith("''") and "[table cell]" not in stop for stop in path), " -> ".join(path)
    ui.key("shift+Tab")
    app.wait_focus(lambda n: ui.name_of(n) == "Danas", what="the focus back on Danas")
    ui.key("Down")
    app.wait_focus(lambda n: ui.name_of(n) == "Klijenti", what="Down from Danas on Klijenti")
    ui.key("Return")
    steps.wait_cell(app, steps.DASHBOARD, "Dodaj novog klijenta")


@scenario()
def search_by_keyboard(run):
    """The search panel opened from the keyboard takes the focus in its first
    field, and Enter there runs the search."""
    app = run.start()
    steps.wait_dashboard(app)
    ui.key("ctrl+2")
    steps.wait_cell(app, steps.DASHBOARD, "P 7/2026")
    steps.tab_to(app, lambda f: ui.name_of(f) == "Pretraga", 8)
    ui.key("space")
    steps.wait_focus_in(app, steps.DASHBOARD, role="text", name="Poslovni broj")
    ui.type_text("P 7")
    ui.key("Return")
    ui.wait_until(lambda: app.find("table cell", "P 123/2026", rows=True) is None, 10, "the search done", app=app)
    steps.wait_cell(app, steps.DASHBOARD, "P 7/2026")
