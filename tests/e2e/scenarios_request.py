"""The typical request, recording a new hearing, by mouse and by keyboard alone."""
import datetime

import steps
import ui
from scenario import scenario

HEARING = "Pripremno rociste"


def check_stored(run, app):
    """Step 4 and 5: the row as stored, the editor turned into the stored
    hearing's, and the hearing listed in the today view."""
    app.wait_find("frame", "Rociste: Naknada stete")
    rows = run.office.rows("SELECT ID_Predmeta, Datum, Alarm FROM Rociste WHERE Opis = ?", HEARING)
    assert len(rows) == 1, rows
    case, day, alarm = rows[0]
    assert case == run.ids["case"] and day.startswith(str(datetime.date.today())), rows
    assert alarm is not None, rows
    return rows


@scenario()
def request_by_mouse(run):
    app = run.start()
    steps.wait_dashboard(app)
    steps.menu(app, "Dokument", "Novi...", "Rociste")
    chooser = app.wait_find("frame", steps.CHOOSER)
    ui.wait_until(lambda: steps.front_window(app) == steps.CHOOSER, 10, "the chooser in front", app=app)
    ui.click(steps.wait_cell(app, steps.CHOOSER, "Petrovic"))
    app.wait_find("text", "Klijent", root=chooser)
    ui.click(app.wait_find("push button", "Dalje>>", root=chooser))
    cases = app.wait_find("frame", "Izbor predmeta")
    ui.click(steps.wait_cell(app, "Izbor predmeta", "P 123/2026"))
    ui.click(app.wait_find("push button", "Dalje>>", root=cases))
    editor = app.wait_find("frame", "Dodavanje novog rocista")
    app.wait_gone("frame", "Izbor predmeta")
    ui.click(app.wait_find("text", "Opis", root=editor))
    ui.type_text(HEARING)
    ui.click(app.wait_find("push button", "Potvrdi izmene", root=editor))
    check_stored(run, app)
    # Back on the dashboard, its activation lists the new hearing of today.
    ui.click(app.wait_find("frame", steps.DASHBOARD))
    steps.wait_cell(app, steps.DASHBOARD, HEARING)


@scenario()
def request_by_keyboard(run):
    app = run.start()
    steps.wait_dashboard(app)
    ui.key("alt+d", "n", "r")
    steps.choose_first_client_and_case(app, "Dodavanje novog rocista")
    steps.tab_to(app, lambda f: ui.name_of(f) == "Opis" and ui.role_name(f) == "text", 12)
    ui.type_text(HEARING)
    steps.tab_to(app, lambda f: ui.name_of(f) == "Potvrdi izmene", 20)
    ui.key("space")
    check_stored(run, app)
    ui.key("ctrl+7")
    steps.wait_cell(app, steps.DASHBOARD, HEARING)
