"""A backup and a restore through their file dialogs, by the keyboard."""
import glob
import os

import steps
import ui
from scenario import scenario


def answer_box(app, title, button):
    box = app.wait_active(title=title)
    steps.wait_focus_in(app, title)
    ui.click(app.wait_find("push button", button, root=box))
    app.wait_gone(None, title)


def answer_question(app, text, button):
    """A "Potvrda" that says `text`: another question of the same title may follow it."""
    box = app.wait_active(title="Potvrda")
    app.wait_find("label", root=box, contains=text)
    steps.wait_focus_in(app, "Potvrda")
    ui.click(app.wait_find("push button", button, root=box))
    ui.wait_until(lambda: app.find("label", contains=text) is None, ui.DEFAULT_TIMEOUT,
                  f"the question {text!r} answered", app=app)


@scenario()
def backup_and_restore(run):
    app = run.start()
    steps.wait_dashboard(app)
    target = os.path.join(run.root, "kopije")
    os.makedirs(target)

    ui.key("alt+d", "r")
    title = "Izaberite folder za rezervnu kopiju"
    app.wait_active(title=title)
    steps.wait_focus_in(app, title, role="text")
    ui.key("ctrl+a")
    ui.type_text(target)
    ui.key("Return")
    answer_box(app, "Informacija", "OK")
    copies = glob.glob(os.path.join(target, "vestara-kopija-*", "vestara.mdb"))
    assert len(copies) == 1, os.listdir(target)
    assert os.path.isfile(os.path.join(os.path.dirname(copies[0]), "sabloni", "1.doc"))

    # A client added after the copy is gone once the copy is put back.
    run.office.sql("INSERT INTO Klijent (Ime, Prezime) VALUES ('Posle', 'Kopije')")
    ui.key("ctrl+1")
    steps.wait_cell(app, steps.DASHBOARD, "Kopije")

    ui.key("alt+d", "v")
    title = "Izaberite rezervnu kopiju baze"
    app.wait_active(title=title)
    steps.wait_focus_in(app, title, role="text")
    ui.key("ctrl+a")
    ui.type_text(copies[0])
    ui.key("Return")
    # The copy's folder holds documents too: they come back with it.
    answer_question(app, "sadrzi i dokumente", "Da")
    answer_question(app, "bice zamenjena izabranom kopijom", "Da")
    answer_box(app, "Informacija", "OK")
    ui.key("ctrl+1")
    steps.wait_cell(app, steps.DASHBOARD, "Stojanovic")
    assert app.find("table cell", "Kopije", rows=True) is None
    assert run.office.rows("SELECT COUNT(*) FROM Klijent WHERE Prezime = 'Kopije'") == [(0,)]
    saved = glob.glob(os.path.join(run.office.folder, "rezervne_kopije", "*.mdb"))
    assert saved, "the database before the restore was not kept"
    assert glob.glob(os.path.join(run.office.folder, "dokumenti-pre-vracanja-*")), "the documents were not kept aside"
