"""A scratch office: the program folder, the settings and a database made by
the schema tool, filled with a few records through SQLite."""
import datetime
import os
import shutil
import sqlite3
import subprocess


class Office:
    def __init__(self, build_dir, root):
        self.build_dir = build_dir
        self.folder = os.path.join(root, "program") + os.sep
        self.database = os.path.join(root, "program", "vestara.mdb")
        os.makedirs(os.path.join(self.folder, "dokumenti"))
        shutil.copytree(os.path.join(build_dir, "sabloni"), os.path.join(self.folder, "sabloni"))
        if os.path.isdir(os.path.join(build_dir, "uputstvo")):
            shutil.copytree(os.path.join(build_dir, "uputstvo"), os.path.join(self.folder, "uputstvo"))
        subprocess.run([os.path.join(build_dir, "vestara-initdb"), self.database], check=True,
                       capture_output=True)

    def write_settings(self, config_home, **values):
        """The program's settings file in the session's own XDG_CONFIG_HOME."""
        settings = {"PUTANJA_BAZE": self.database, "PUTANJA_PROGRAMA": self.folder, "PASS": "BEZ_LOZINKE",
                    "BACKUP_DAYS": "0", "WINDOW_STATE": "NORMAL"}
        settings.update({k: str(v) for k, v in values.items()})
        settings = {k: v for k, v in settings.items() if v != "None"}  # None: as a fresh installation
        folder = os.path.join(config_home, "Kalvora")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Vestara 1.0.conf"), "w", encoding="utf-8") as f:
            f.write("[General]\n")
            for key, value in settings.items():
                f.write(f"{key}={value}\n")

    def sql(self, statement, *params):
        with sqlite3.connect(self.database) as db:
            cursor = db.execute(statement, params)
            return cursor.lastrowid

    def rows(self, statement, *params):
        with sqlite3.connect(self.database) as db:
            return db.execute(statement, params).fetchall()

    # A small office: two clients (Petrovic, whose case has everything, sorts first), a case each, a deadline, a hearing, a filing, a template.
    def fill(self, hearing_at=None):
        ana = self.sql("INSERT INTO Klijent (Ime, Prezime, Adresa) VALUES ('Ana', 'Petrovic', 'Knez Mihailova 1')")
        marko = self.sql("INSERT INTO Klijent (Ime, Prezime) VALUES ('Marko', 'Stojanovic')")
        case = self.sql("INSERT INTO Predmet (ID_Klijenta, Poslovni_broj, Naziv, Nadlezni_sud, Sudija) "
                        "VALUES (?, 'P 123/2026', 'Naknada stete', 'Osnovni sud u Beogradu', 'Milan Ilic')", ana)
        self.sql("INSERT INTO Predmet (ID_Klijenta, Poslovni_broj, Naziv) VALUES (?, 'P 7/2026', 'Razvod braka')",
                 marko)
        today = datetime.date.today()
        self.sql("INSERT INTO Rok (ID_Predmeta, Datum, Opis) VALUES (?, ?, 'Zalba na presudu')", case,
                 f"{today + datetime.timedelta(days=1)} 00:00:00")
        when = hearing_at or datetime.datetime.combine(today + datetime.timedelta(days=2), datetime.time(10, 30))
        self.sql("INSERT INTO Rociste (ID_Predmeta, Datum, Vreme, Opis, Alarm) VALUES (?, ?, ?, 'Glavna rasprava', 30)",
                 case, f"{when.date()} 00:00:00", f"1899-12-30 {when.strftime('%H:%M')}:00")
        self.sql("INSERT INTO Podnesak (ID_Predmeta, Ime_podneska, Datum_kreiranja) VALUES (?, 'Tuzba', ?)", case,
                 f"{today} 09:00:00")
        os.makedirs(os.path.join(self.folder, "dokumenti", str(ana)), exist_ok=True)
        shutil.copy(os.path.join(self.folder, "sabloni", "0.doc"),
                    os.path.join(self.folder, "dokumenti", str(ana), "1.doc"))
        template = self.sql("INSERT INTO Sablon (Ime_sablona, Datum_kreiranja, Opis) "
                            "VALUES ('Punomocje', ?, 'Opsta punomoc')", f"{today} 08:00:00")
        shutil.copy(os.path.join(self.folder, "sabloni", "0.doc"),
                    os.path.join(self.folder, "sabloni", f"{template}.doc"))
        return {"ana": ana, "marko": marko, "case": case}
