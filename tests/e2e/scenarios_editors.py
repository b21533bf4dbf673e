"""Each editor from each list, by a double-click and by Enter: the editor
comes to the front with the focus in it."""
import steps
import ui
from scenario import scenario

# (the view's shortcut, a cell of a record row, the caption its editor starts with)
LISTS = [
    ("ctrl+1", "Petrovic", "Klijent: "),
    ("ctrl+2", "P 123/2026", "Predmet: "),
    ("ctrl+3", "Zalba na presudu", "Rok: "),
    ("ctrl+4", "Glavna rasprava", "Rociste: "),
    ("ctrl+5", "Tuzba", "Podnesak: "),
    ("ctrl+6", "Punomocje", "Sablon: "),
    ("ctrl+7", "Zalba na presudu", "Rok: "),  # the today view's deadlines
]


def editor_in_front(app, caption):
    title = ui.wait_until(lambda: (steps.front_window(app) or "").startswith(caption) and steps.front_window(app),
                          10, f"an editor {caption!r}... in front", app=app)
    steps.wait_focus_in(app, title)
    return title


def close_editor(app, title):
    ui.key("alt+z")
    ui.wait_until(lambda: steps.front_window(app) == steps.DASHBOARD, 10, f"{title!r} closed", app=app)


def first_cell_of_row(tree, text):
    """The first cell of the row that shows `text` (the cell the focus is on
    when the row is current)."""
    kids = ui.children(tree)
    headers = sum(1 for k in kids if ui.role_name(k) == "table column header")
    for index, kid in enumerate(kids):
        if ui.role_name(kid) == "table cell" and ui.name_of(kid) == text:
            return ui.name_of(kids[headers + (index - headers) // headers * headers])
    raise ui.UiError(f"no row shows {text!r}")


@scenario()
def editors_by_double_click(run):
    app = run.start()
    steps.wait_dashboard(app)
    for shortcut, cell, caption in LISTS:
        ui.key(shortcut)
        ui.click(steps.wait_cell(app, steps.DASHBOARD, cell), double=True)
        close_editor(app, editor_in_front(app, caption))


@scenario()
def editors_by_enter(run):
    app = run.start()
    steps.wait_dashboard(app)
    for shortcut, cell, caption in LISTS:
        ui.key(shortcut)
        target = steps.wait_cell(app, steps.DASHBOARD, cell)
        first = first_cell_of_row(target.parent, cell)
        steps.wait_focus_in(app, steps.DASHBOARD, role="tree", name="Lista")
        tree = target.parent
        # The today view opens on its hearings: Tab leads to the deadlines.
        if not (app.focused() == tree or app.focused().parent == tree):
            steps.tab_to(app, lambda f: f == tree or f.parent == tree, 4)
        steps.press_until(app, "Down", lambda: (f := app.focused()) is not None and ui.name_of(f) == first
                          and f.parent == tree, 6, f"the row of {cell!r} current")
        # A list reached by Tab has its row current but not selected, and Enter
        # acts on the selection: Space selects it first (a fault of the lists,
        # reported to their owner).
        if not ui.has_state(app.focused(), ui.pyatspi.STATE_SELECTED):
            ui.key("space")
        ui.key("Return")
        close_editor(app, editor_in_front(app, caption))


@scenario()
def chooser_record_row_opens_its_editor(run):
    """In the chooser a record row's double-click opens that record's editor
    in front, and Esc then leaves the chooser."""
    app = run.start()
    steps.wait_dashboard(app)
    ui.key("alt+d", "n", "p")
    ui.click(steps.wait_cell(app, steps.CHOOSER, "Stojanovic"), double=True)
    title = editor_in_front(app, "Klijent: ")
    ui.key("alt+z")
    ui.wait_until(lambda: steps.front_window(app) == steps.CHOOSER, 10,
                  f"{title!r} closed and the chooser in front again", app=app)
    steps.wait_focus_in(app, steps.CHOOSER, role="tree", name="Lista")
    ui.key("Escape")
    app.wait_gone("frame", steps.CHOOSER)
