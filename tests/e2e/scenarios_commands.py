"""Every menu and toolbar command's window comes to the front, active, with
the keyboard focus in it; by the mouse and by the keyboard."""
import steps
import ui
from scenario import scenario

# (menu path for the mouse, keys for the keyboard, caption of the window it
# opens, the keys that close it again)
COMMANDS = [
    (("Dokument", "Novi...", "Klijent"), ("alt+d", "n", "Return"), "Dodavanje novog klijenta", ("alt+z",)),
    (("Dokument", "Novi...", "Predmet"), ("alt+d", "n", "p"), steps.CHOOSER, ("Escape",)),
    (("Dokument", "Novi...", "Rociste"), ("alt+d", "n", "r"), steps.CHOOSER, ("Escape",)),
    # "&Klijent" and "Ro&k" share their letter: a press moves on from the
    # first item (Klijent, where the menu opens) to Rok, and Enter chooses.
    (("Dokument", "Novi...", "Rok"), ("alt+d", "n", "k", "Return"), steps.CHOOSER, ("Escape",)),
    (("Dokument", "Novi...", "Podnesak"), ("alt+d", "n", "o"), steps.CHOOSER, ("Escape",)),
    (("Dokument", "Novi...", "Sablon"), ("alt+d", "n", "s"), "Dodavanje novog sablona", ("alt+z",)),
    (("Dokument", "Rezervna kopija..."), ("alt+d", "r"), "Izaberite folder za rezervnu kopiju", ("Escape",)),
    (("Dokument", "Vrati iz rezervne kopije..."), ("alt+d", "v"), "Izaberite rezervnu kopiju baze",
     ("Escape",)),
    (("Dokument", "Kalendar za telefon..."), ("alt+d", "k"), "Kalendar za telefon: izaberite folder", ("Escape",)),
    (("Dokument", "Provera sukoba interesa..."), ("alt+d", "s"), "Provera sukoba interesa", ("Escape",)),
    (("Opcije", "Podesavanja"), ("alt+o", "Return"), "Podesavanje opcija", ("Escape",)),
    (("Pomoc", "Uputstvo"), ("alt+c", "Return"), "Uputstvo", ("alt+F4",)),
    (("Pomoc", "O programu"), ("alt+c", "o"), "Kalvora", ("Escape",)),
]

TOOLBAR = [
    ("Kreiraj novi...", "Dodavanje novog klijenta", ("alt+z",)),
    ("Podesavanja parametara programa", "Podesavanje opcija", ("Escape",)),
]


def in_front_with_focus(app, title):
    ui.wait_until(lambda: steps.front_window(app) == title, 10, f"{title!r} in front", app=app)
    steps.wait_focus_in(app, title)


def close(app, title, keys):
    ui.key(*keys)
    ui.wait_until(lambda: steps.front_window(app) != title, 10, f"{title!r} closed", app=app)


@scenario()
def commands_by_mouse(run):
    app = run.start()
    steps.wait_dashboard(app)
    for path, _, title, closing in COMMANDS:
        steps.menu(app, *path)
        in_front_with_focus(app, title)
        close(app, title, closing)
    for button, title, closing in TOOLBAR:
        ui.click(app.wait_find("push button", button))
        in_front_with_focus(app, title)
        close(app, title, closing)


@scenario()
def commands_by_keyboard(run):
    app = run.start()
    steps.wait_dashboard(app)
    for _, keys, title, closing in COMMANDS:
        ui.key(*keys)
        in_front_with_focus(app, title)
        close(app, title, closing)


@scenario()
def chooser_keeps_front_on_tab(run):
    """The chooser opened from the keyboard menu keeps the focus: Tab moves
    within it and never raises the dashboard."""
    app = run.start()
    steps.wait_dashboard(app)
    ui.key("alt+d", "n", "p")
    steps.wait_focus_in(app, steps.CHOOSER, role="tree", name="Lista")
    for _ in range(6):
        ui.key("Tab")
        steps.wait_focus_in(app, steps.CHOOSER)
        assert steps.front_window(app) == steps.CHOOSER, steps.front_window(app)
