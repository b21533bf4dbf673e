"""The hearing alarm, with the dashboard maximized: in front, read by a
screen reader, snoozed by the keyboard alone."""
import datetime

import steps
import ui
from scenario import scenario


@scenario()
def alarm_read_and_snoozed(run):
    now = datetime.datetime.now()
    hearing = (now + datetime.timedelta(minutes=10)).replace(second=0, microsecond=0)
    if hearing.date() != now.date():
        print("SKIP-INSIDE alarm_read_and_snoozed: a hearing ten minutes from now falls on tomorrow")
        return
    app = run.start(settings={"WINDOW_STATE": "MAXIMIZED", "MINUTES_TO_WATCH": 30}, hearing_at=hearing)
    alarm = app.wait_active(title="Alarm", timeout=30)
    steps.wait_focus_in(app, "Alarm")
    # What a screen reader reads: each value with its caption, the time first.
    for name in (f"Vreme rocista: {hearing:%H:%M}", "Predmet: Naknada stete", "Sudija: Milan Ilic",
                 "Nadlezni sud: Osnovni sud u Beogradu", "Klijent: Ana Petrovic"):
        app.wait_find("label", name, root=alarm)
    opis = app.wait_find("text", "Opis rocista", root=alarm)
    assert "Glavna rasprava" in (ui.text_of(opis) or ""), ui.text_of(opis)
    run.screenshot("alarm")
    # Snooze: Tab to "Podseti me opet", seven minutes, Enter ("Zatvori").
    remind = "Podseti me opet, minuta pre rocista"
    steps.tab_to(app, lambda f: remind in (ui.name_of(f), ui.name_of(f.parent)), 8)
    ui.key("ctrl+a")
    ui.type_text("7")
    ui.key("Return")
    app.wait_gone(None, "Alarm")
    ui.wait_until(lambda: run.office.rows("SELECT Alarm FROM Rociste")[0][0] == 7, 10, "the lead time 7 stored",
                  app=app)
    # The dashboard, maximized, lists the hearing of today and has the focus.
    dashboard = app.wait_find("frame", steps.DASHBOARD)
    steps.wait_cell(app, steps.DASHBOARD, "Glavna rasprava")
    steps.wait_focus_in(app, steps.DASHBOARD)
    area = dashboard.parent.queryComponent().getExtents(ui.pyatspi.DESKTOP_COORDS)
    box = dashboard.queryComponent().getExtents(ui.pyatspi.DESKTOP_COORDS)
    assert box.width >= area.width - 4 and box.height >= area.height - 4, (box, area)
