#pragma once
// Builders of an office's records for fixtures. Each writes one row through
// bound parameters and returns its id; a test names only the fields it
// needs, the rest stay as a new record of the program leaves them (NULL
// text and dates, false flags, no alarm):
//
//     const int ana = addClient(db, {.ime = "Ana", .prezime = "Peric"});
//     const int spor = addCase(db, ana, {.poslovniBroj = "P 1/2026"});
//     addHearing(db, spor, {.datum = QDate(2026, 1, 31), .vreme = QTime(10, 0)});
//
// An id of 0 lets the database number the record. A test whose point is a
// raw column (a malformed date, a value the program never writes) keeps
// its own INSERT. Every field has a default initializer, so a builder call may
// leave out any of them without a warning.
#include "TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace TestSupport {

// A date or time column's value: a day (at 00:00:00), a moment or a time of
// day (on the day the program keeps times on) written as the program
// stores them, or the stored text itself. Left out, NULL.
struct DateText
{
    DateText() = default;
    DateText(const QDate &day);
    DateText(const QDateTime &moment);
    DateText(const QTime &time);
    DateText(const char *stored) : text(QString::fromUtf8(stored)) {}
    DateText(const QString &stored) : text(stored) {}
    QString text;
};

struct Client
{
    int id = 0;
    QString ime{}, prezime{}, naziv{}, brojLicneKarte{}, brojPasosa{}, adresa{}, telefon{}, ziroRacun{}, napomena{};
};

struct Case
{
    int id = 0;
    QString poslovniBroj{}, naziv{};
    QString datumFormiranja{}; // free text in this table, as the editor stores it
    QString suprotnaStrana{}, nadlezniSud{}, sudija{};
    bool zavrsen = false;
    bool izmireneObaveze = false;
    QString napomena{};
};

struct Deadline
{
    int id = 0;
    DateText datum{};
    QString opis{};
    bool status = false;
};

struct Hearing
{
    int id = 0;
    DateText datum{};
    DateText vreme{};
    QString opis{}, napomena{};
    bool odrzano = false;
    std::optional<int> alarm{};
};

struct Filing
{
    int id = 0;
    QString imePodneska{};
    DateText datumKreiranja{};
};

struct Template
{
    int id = 0;
    QString imeSablona{};
    DateText datumKreiranja{};
    QString opis{};
};

int addClient(TestDatabase &db, const Client &fields = {});
int addCase(TestDatabase &db, int client, const Case &fields = {});
int addDeadline(TestDatabase &db, int matter, const Deadline &fields = {});
int addHearing(TestDatabase &db, int matter, const Hearing &fields = {});
int addFiling(TestDatabase &db, int matter, const Filing &fields = {});
int addTemplate(TestDatabase &db, const Template &fields = {});

} // namespace TestSupport
