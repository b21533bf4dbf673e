#pragma once
// Shared helpers of the list tests: office rows for fixtures and a driver
// that answers every message box that appears and counts them.
#include "TestSupport.h"
#include "dashboard/SearchFilters.h"
#include "lists/Frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace ListTest {

inline QString quoted(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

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

// Fills a frame's list from `sql` as a host does, through the frame's one call.
inline void fillFrame(TDFrame &frame, DQuery &query, ListViewType kind, const QStringList &sql, int headerCounter)
{
    query.setSql(sql);
    frame.showList({kind, &query, headerCounter, {}, 120, 100, 0});
}

// The dashboard's own statements of the lists, line by line, so a changed statement is tested as it is.
inline QStringList lines(const char *sql) { return QString::fromUtf8(sql).split(u'\n'); }
inline QStringList predmetSql() { return lines(SearchFilters::PredmetSql); }
inline QStringList rokSql() { return lines(SearchFilters::RokSql); }
inline QStringList rocisteSql() { return lines(SearchFilters::RocisteSql); }
inline QStringList podnesakSql() { return lines(SearchFilters::PodnesakSql); }
inline QStringList sablonSql() { return lines(SearchFilters::SablonSql); }
// The client list with its status mark computed in the statement.
inline QStringList klijentSql()
{
    return {SearchFilters::withClientStatus(QString::fromUtf8(SearchFilters::KlijentSql))};
}

// Answers every modal message box that appears with the given button and
// remembers each box's text, so a test can tell how many were shown.
class MessageBoxes
{
public:
    explicit MessageBoxes(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_state(std::make_shared<State>())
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
