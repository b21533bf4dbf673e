#pragma once
// Shared helpers of the list tests: office rows for fixtures and a driver
// that answers every message box that appears and counts them.
#include "TestSupport.h"
#include "lists/Frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace ListTest {

inline QString quoted(const QString &text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Stored date text of a day (time of day 00:00:00).
inline QString day(const QDate &date) { return quoted(date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))); }

inline void addClient(TestSupport::TestDatabase &db, int id, const QString &ime, const QString &prezime,
                      const QString &naziv = QString())
{
    db.exec(QStringLiteral("INSERT INTO Klijent (ID_Klijenta, Ime, Prezime, Naziv) VALUES (%1, %2, %3, %4)")
                .arg(id)
                .arg(quoted(ime), quoted(prezime), naziv.isNull() ? QStringLiteral("NULL") : quoted(naziv)));
}

inline void addCase(TestSupport::TestDatabase &db, int id, int client, const QString &broj, const QString &naziv,
                    bool zavrsen = false, bool izmirene = false)
{
    db.exec(QStringLiteral("INSERT INTO Predmet (ID_Predmeta, ID_Klijenta, Poslovni_broj, Naziv, Sudija, Zavrsen, "
                           "Izmirene_obaveze) VALUES (%1, %2, %3, %4, 'Sudija %1', %5, %6)")
                .arg(id)
                .arg(client)
                .arg(quoted(broj), quoted(naziv))
                .arg(int(zavrsen))
                .arg(int(izmirene)));
}

inline void addDeadline(TestSupport::TestDatabase &db, int id, int matter, const QString &storedDate,
                        const QString &opis, bool status = false)
{
    db.exec(QStringLiteral("INSERT INTO Rok (ID_Roka, ID_Predmeta, Datum, Opis, Status) VALUES (%1, %2, %3, %4, %5)")
                .arg(id)
                .arg(matter)
                .arg(storedDate, quoted(opis))
                .arg(int(status)));
}

inline void addHearing(TestSupport::TestDatabase &db, int id, int matter, const QString &storedDate,
                       const QString &storedTime, const QString &opis)
{
    db.exec(QStringLiteral("INSERT INTO Rociste (ID_Rocista, ID_Predmeta, Datum, Vreme, Opis) "
                           "VALUES (%1, %2, %3, %4, %5)")
                .arg(id)
                .arg(matter)
                .arg(storedDate, storedTime, quoted(opis)));
}

inline void addFiling(TestSupport::TestDatabase &db, int id, int matter, const QString &name)
{
    db.exec(QStringLiteral("INSERT INTO Podnesak (ID_Podneska, ID_Predmeta, Ime_podneska, Datum_kreiranja) "
                           "VALUES (%1, %2, %3, '2024-02-01 00:00:00')")
                .arg(id)
                .arg(matter)
                .arg(quoted(name)));
}

// The dashboard's statements of the lists.
// Fills a frame's list from `sql` as a host does: reset, kind, query, fill, commands off.
inline void fillFrame(TDFrame &frame, DQuery &query, ListViewType kind, const QStringList &sql, int headerCounter)
{
    frame.resetList();
    query.setSql(sql);
    DListView *list = frame.listView();
    list->setListType(kind);
    list->setQuery(&query);
    list->setHeaderCounter(headerCounter);
    list->fillFromQuery(0u, 120, 100);
    frame.disableActions();
}

inline QStringList predmetSql()
{
    return {QStringLiteral("SELECT [ID_Predmeta], [Poslovni_broj] as [Poslovni broj], [Predmet].[Naziv] AS [Naziv "
                           "predmeta], [Ime], [Prezime], [Klijent].[Naziv] AS [Naziv klijenta], [Zavrsen], "
                           "[Izmirene_obaveze]"),
            QStringLiteral("FROM Klijent, Predmet"), QStringLiteral("WHERE Klijent.[ID_Klijenta]=Predmet.[ID_Klijenta]"),
            QString()};
}

inline QStringList rokSql()
{
    return {QStringLiteral("SELECT [Rok].[ID_Roka], [Rok].[Datum], [Rok].[Opis], [Rok].[Status], "
                           "[Predmet].[Poslovni_broj] AS [Poslovni broj], [Predmet].[Naziv] AS [Naziv predmeta]"),
            QStringLiteral("FROM Predmet, Rok"), QStringLiteral("WHERE [Predmet].[ID_Predmeta]=[Rok].[ID_Predmeta]"),
            QStringLiteral("ORDER BY [Rok].[Datum]; ")};
}

inline QStringList rocisteSql()
{
    return {QStringLiteral("SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[Opis], "
                           "[Predmet].[Sudija], [Predmet].[Poslovni_broj] AS [Poslovni broj predmeta], "
                           "[Rociste].[Odrzano]"),
            QStringLiteral("FROM Predmet, Rociste"),
            QStringLiteral("WHERE [Predmet].[ID_Predmeta]=[Rociste].[ID_Predmeta]"),
            QStringLiteral("ORDER BY [Rociste].[Datum], [Rociste].[Vreme];")};
}

inline QStringList podnesakSql()
{
    return {QStringLiteral("SELECT [Podnesak].[ID_Podneska], [Podnesak].[Ime_podneska] AS [Ime podneska], "
                           "[Podnesak].[Datum_kreiranja] AS [Datum kreiranja], [Klijent].[Ime] AS [Ime klijenta], "
                           "[Klijent].[Prezime] AS [Prezime klijenta], [Klijent].[Naziv] AS [Naziv klijenta], "
                           "[Predmet].[poslovni_broj]  AS [Poslovni broj predmeta]"),
            QStringLiteral("FROM (Klijent INNER JOIN Predmet ON [Klijent].[ID_Klijenta]=[Predmet].[ID_Klijenta]) "
                           "INNER JOIN Podnesak ON [Predmet].[ID_Predmeta]=[Podnesak].[ID_Predmeta];")};
}

inline QStringList sablonSql()
{
    return {QStringLiteral("SELECT ID_Sablona, Ime_sablona AS [Ime sablona], Datum_kreiranja AS [Datum kreiranja]"),
            QStringLiteral("FROM Sablon;")};
}

// The client list with its status mark computed in the statement.
inline QStringList klijentSql()
{
    return {QStringLiteral("SELECT Id_klijenta, Ime, Prezime, Naziv, EXISTS (SELECT 1 FROM Predmet WHERE "
                           "Predmet.ID_Klijenta=Klijent.ID_Klijenta AND Zavrsen=Yes AND Izmirene_obaveze=No) AS Status"),
            QStringLiteral("FROM Klijent"), QStringLiteral("ORDER BY Prezime;")};
}

// Answers every modal message box that appears with the given button and
// remembers each box's text, so a test can tell how many were shown.
class MessageBoxes
{
public:
    explicit MessageBoxes(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_state(std::make_shared<State>())
    {
        m_state->answers = {answer};
        m_state->timer.setInterval(5);
        std::weak_ptr<State> weak = m_state;
        QObject::connect(&m_state->timer, &QTimer::timeout, [weak] {
            auto state = weak.lock();
            if (!state)
                return;
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Marked rather than remembered by address: the next box may live at the same one.
            if (!box || !box->isVisible() || box->property("listTestAnswered").toBool())
                return;
            box->setProperty("listTestAnswered", true);
            state->texts << box->text();
            state->titles << box->windowTitle();
            const QMessageBox::StandardButton answer =
                state->answers.size() > 1 ? state->answers.takeFirst() : state->answers.first();
            QAbstractButton *button = box->button(answer);
            if (!button)
                button = box->buttons().value(0);
            button->click();
        });
        m_state->timer.start();
    }
    ~MessageBoxes() { m_state->timer.stop(); }
    // Answers in this order, repeating the last one.
    void answerInOrder(const QList<QMessageBox::StandardButton> &answers) { m_state->answers = answers; }
    QStringList texts() const { return m_state->texts; }
    QStringList titles() const { return m_state->titles; }
    int count() const { return int(m_state->texts.size()); }

private:
    struct State
    {
        QList<QMessageBox::StandardButton> answers;
        QStringList texts;
        QStringList titles;
        QTimer timer;
    };
    std::shared_ptr<State> m_state;
};

} // namespace ListTest
