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
    answer_box(app, "Potvrda", "Da")
    answer_box(app, "Informacija", "OK")
    ui.key("ctrl+1")
    steps.wait_cell(app, steps.DASHBOARD, "Stojanovic")
    assert app.find("table cell", "Kopije", rows=True) is None
    assert run.office.rows("SELECT COUNT(*) FROM Klijent WHERE Prezime = 'Kopije'") == [(0,)]
    saved = glob.glob(os.path.join(run.office.folder, "rezervne_kopije", "*.mdb"))
    assert saved, "the database before the restore was not kept"
