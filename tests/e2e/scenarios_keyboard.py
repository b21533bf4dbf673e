"""The editors by keyboard (the focus in the first field, Ctrl+S, Esc), the
list columns, the sorted chooser and the delete question that names the
record; the options' database and the login to a server by keyboard, read
as a screen reader reads them."""
import server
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


OPTIONS = "Podesavanje opcija"
SERVER_FIELDS = ["Server", "Port", "Naziv baze", "Korisnik"]


def field(app, name):
    return app.wait_find(None, name, root=app.find(None, OPTIONS))


def check_database_fields(app, server):
    """The fields of the database kind not chosen are disabled (or hidden),
    those of the chosen one can be typed into."""
    window = app.find(None, OPTIONS)
    wanted = {"Datoteka": not server, **{name: server for name in SERVER_FIELDS}}
    for name, usable in wanted.items():
        node = app.find("text", name, root=window, showing=False)
        assert node is not None, f"no field {name!r}"
        on = ui.is_showing(node) and ui.has_state(node, ui.pyatspi.STATE_ENABLED)
        assert on == usable, f"{name!r} is {'usable' if on else 'not usable'} with the {'server' if server else 'file'}"


@scenario()
def options_database_by_keyboard(run):
    """"Podesavanje opcija" from the menu by keys alone, read as a screen
    reader reads it: Tab reaches every control in reading order, each named;
    the arrow keys choose the server, its fields are typed, saved; the
    window opened again shows the choice, and the next start asks for the
    server's password."""
    app = run.start()
    steps.wait_dashboard(app)
    ui.key("alt+o", "Return")
    steps.wait_front(app, OPTIONS)
    app.wait_focus_named("Lozinka", role="password text")
    check_database_fields(app, server=False)
    stops, faults = steps.check_keyboard_reach(app, OPTIONS)
    assert not faults, "\n".join(faults)
    assert ("radio button", "Datoteka na ovom racunaru") in [s[:2] for s in stops], stops
    kind = app.find("radio button", "Datoteka na ovom racunaru")
    assert "od sledeceg pokretanja" in kind.description, kind.description  # the note Tab passes by

    # To the database kind, and the arrow key on to the server.
    steps.tab_to(app, lambda f: ui.role_name(f) == "radio button", 10)
    ui.key("Down")
    radio = app.wait_focus_named("Server (vise racunara)", role="radio button")
    assert ui.has_state(radio, ui.pyatspi.STATE_CHECKED)
    check_database_fields(app, server=True)
    for name, text in [("Server", "server.kancelarija.rs"), ("Port", "5433"), ("Naziv baze", "vestara"),
                       ("Korisnik", "ana")]:
        ui.key("Tab")
        app.wait_focus_named(name, role="text")
        ui.type_text(text)  # Tab selected what the field held: typing replaces it
        ui.wait_until(lambda: ui.text_of(app.focused()) == text, 3, f"{text!r} in {name!r}", app=app)
    stops, faults = steps.check_keyboard_reach(app, OPTIONS)
    assert not faults, "\n".join(faults)
    assert [s[1] for s in stops if s[1] in SERVER_FIELDS] == SERVER_FIELDS, stops
    run.screenshot("server-chosen")

    steps.tab_to(app, lambda f: ui.name_of(f) == "Potvrdi izmene", 12)
    ui.key("space")
    steps.wait_front(app, "Informacija")
    app.wait_find("label", contains="od sledeceg pokretanja")
    ui.key("Return")
    steps.wait_front(app, OPTIONS)
    chosen = "postgresql://ana@server.kancelarija.rs:5433/vestara"
    assert run.settings().get("PUTANJA_BAZE") == chosen, run.settings()

    # Opened again, the window shows the server.
    ui.key("Escape")
    app.wait_gone(None, OPTIONS)
    ui.key("alt+o", "Return")
    steps.wait_front(app, OPTIONS)
    assert ui.has_state(app.wait_find("radio button", "Server (vise racunara)"), ui.pyatspi.STATE_CHECKED)
    check_database_fields(app, server=True)
    shown = {name: ui.text_of(field(app, name)) for name in SERVER_FIELDS}
    assert shown == {"Server": "server.kancelarija.rs", "Port": "5433", "Naziv baze": "vestara",
                     "Korisnik": "ana"}, shown
    ui.key("Escape")
    app.wait_gone(None, OPTIONS)

    # The next start goes to the server: its login names it.
    ui.key("alt+F4")
    ui.wait_until(lambda: run.program.process.poll() is not None, 15, "the program to end")
    assert run.settings().get("PUTANJA_BAZE") == chosen, run.settings()
    app = run.start_again()
    app.wait_active("Prijava na server")
    app.wait_find("label", contains="server.kancelarija.rs/vestara")
    ui.key("Escape")
    ui.wait_until(lambda: run.program.process.poll() is not None, 15, "the program to end after Odustani")


@scenario()
def server_login_by_keyboard(run):
    """A start on a server: "Prijava na server" with the focus in the
    password, "Zapamti lozinku" reachable and named; a wrong password is
    said in Serbian and asked again, the right one opens the main window."""
    database = server.ServerDatabase(run, password="Tajna-lozinka-1")
    app = run.start(fill=False, settings={"PUTANJA_BAZE": database.setting()})
    app.wait_active("Prijava na server")
    app.wait_focus_named("Lozinka", role="password text")
    stops, faults = steps.check_keyboard_reach(app, "Prijava na server")
    assert not faults, "\n".join(faults)
    assert [s[:2] for s in stops] == [("password text", "Lozinka"), ("check box", "Zapamti lozinku"),
                                      ("push button", "Prijavi se"), ("push button", "Odustani")], stops

    ui.type_text("pogresna")
    ui.key("Return")
    app.wait_active("Greska")
    app.wait_find("label", contains="lozinka za server baze podataka")
    app.wait_find("label", contains="nisu ispravni")
    ui.key("Return")
    app.wait_active("Prijava na server")
    edit = app.wait_focus_named("Lozinka", role="password text")
    assert ui.text_of(edit) == "", "the refused password is still in the field"

    ui.type_text(database.password)
    ui.key("Return")
    steps.wait_dashboard(app)
    assert app.find(None, "Prijava na server") is None
