"""The editors by keyboard (the focus in the first field, Ctrl+S, Esc), the
list columns, the sorted chooser and the delete question that names the
record."""
import steps
import ui
from scenario import scenario

NEW_CLIENT = "Dodavanje novog klijenta"


def new_client(app):
    ui.key("alt+d", "n", "Return")
    steps.wait_front(app, NEW_CLIENT)


@scenario()
def editor_focus_in_first_field(run):
    app = run.start()
    steps.wait_dashboard(app)
    new_client(app)
    steps.wait_focus_in(app, NEW_CLIENT, role="text", name="Ime")
    ui.type_text("Jelena")
    assert ui.text_of(app.focused()) == "Jelena"


@scenario()
def editor_ctrl_s_confirms(run):
    app = run.start()
    steps.wait_dashboard(app)
    new_client(app)
    steps.wait_focus_in(app, NEW_CLIENT, role="text", name="Ime")
    ui.type_text("Jelena")
    ui.key("ctrl+s")
    steps.wait_front(app, startswith="Klijent: Jelena")
    assert run.office.rows("SELECT COUNT(*) FROM Klijent WHERE Ime = 'Jelena'") == [(1,)]


@scenario()
def editor_esc_closes_and_asks_with_changes(run):
    app = run.start()
    steps.wait_dashboard(app)
    new_client(app)
    ui.key("Escape")  # nothing typed: closes at once
    steps.wait_front(app, steps.DASHBOARD)
    new_client(app)
    steps.wait_focus_in(app, NEW_CLIENT, role="text", name="Ime")
    ui.type_text("Jelena")
    ui.key("Escape")
    question = steps.wait_front(app, "Potvrda")
    assert question
    assert app.find(None, NEW_CLIENT) is not None


@scenario()
def list_last_column_stretches(run):
    app = run.start(settings={"WINDOW_STATE": "MAXIMIZED"})
    steps.wait_dashboard(app)
    ui.key("ctrl+2")
    steps.wait_cell(app, steps.DASHBOARD, "Dodaj novi predmet")
    tree = steps.list_in(app, steps.DASHBOARD)
    headers = [c for c in ui.children(tree) if ui.role_name(c) == "table column header" and ui.is_showing(c)]
    last = headers[-1].queryComponent().getExtents(ui.pyatspi.DESKTOP_COORDS)
    box = tree.queryComponent().getExtents(ui.pyatspi.DESKTOP_COORDS)
    assert last.x + last.width >= box.x + box.width - 30, (last.x + last.width, box.x + box.width)


@scenario()
def chooser_lists_clients_sorted(run):
    app = run.start()
    run.office.sql("INSERT INTO Klijent (Ime, Prezime) VALUES ('Zoran', 'Antic')")
    steps.wait_dashboard(app)
    ui.key("alt+d", "n", "p")
    steps.wait_cell(app, steps.CHOOSER, "Antic")
    cells = steps.cells(steps.list_in(app, steps.CHOOSER))
    order = [c for c in cells if c in ("Antic", "Petrovic", "Stojanovic")]
    assert order == ["Antic", "Petrovic", "Stojanovic"], order


@scenario()
def delete_question_names_the_record(run):
    app = run.start()
    steps.wait_dashboard(app)
    ui.key("ctrl+1")
    ui.click(steps.wait_cell(app, steps.DASHBOARD, "Stojanovic"))
    ui.click(app.wait_find("push button", "Obrisi", root=app.find("frame", steps.DASHBOARD)))
    app.wait_find("label", contains="Marko Stojanovic")
    ui.key("Escape")
