"""A filing made from a template, and a document that cannot be opened."""
import os

import steps
import ui
from scenario import scenario

NAME = "Zalba na resenje"


@scenario()
def filing_from_template(run):
    env = run.fake_desktop_opener()  # no program takes .doc files here
    app = run.start(env=env)
    steps.wait_dashboard(app)
    ui.key("alt+d", "n", "o")
    steps.choose_first_client_and_case(app, "Dodavanje novog podneska")
    steps.tab_to(app, lambda f: ui.name_of(f) == "Ime podneska" and ui.role_name(f) == "text", 12)
    ui.type_text(NAME)
    steps.tab_to(app, lambda f: ui.name_of(f) == "Potvrdi izmene", 20)
    ui.key("space")
    editor = app.wait_find("frame", f"Podnesak: {NAME}")
    filing = run.office.rows("SELECT ID_Podneska FROM Podnesak WHERE Ime_podneska = ?", NAME)[0][0]
    # "Dokument...": the template chooser in front, "Punomocje" chosen by the mouse.
    ui.click(app.wait_find("push button", "Dokument...", root=editor))
    app.wait_active(title="Izaberi tip dokumenta")
    steps.wait_focus_in(app, "Izaberi tip dokumenta")
    ui.click(app.wait_find("list item", "Punomocje"))
    ui.click(app.wait_find("push button", "OK"))
    document = os.path.join(run.office.folder, "dokumenti", str(run.ids["ana"]), f"{filing}.doc")
    ui.wait_until(lambda: os.path.isfile(document), 10, "the document made", app=app)
    with open(document, "rb") as made, open(os.path.join(run.office.folder, "sabloni", "1.doc"), "rb") as template:
        assert made.read() == template.read()
    # Nothing opens .doc files here: the message says so and offers the folder.
    box = app.wait_active(title="Greska")
    app.wait_find("label", root=box, contains="Nijedan program nije povezan sa datotekama tipa .doc")
    ui.click(app.wait_find("push button", "Otvori folder", root=box))
    folder = os.path.dirname(document)
    ui.wait_until(lambda: run.opened() == [folder], 10, "the folder shown", app=app)
    # The editor offers the folder too.
    ui.click(app.wait_find("push button", "Otvori folder", root=app.wait_find("frame", f"Podnesak: {NAME}")))
    ui.wait_until(lambda: run.opened() == [folder, folder], 10, "the folder shown again", app=app)
