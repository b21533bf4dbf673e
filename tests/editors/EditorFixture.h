#pragma once
// What the editor tests share: a database with a small office (a file, or
// a database on the test server), the program's clock fixed, settings in a
// temporary scope, a shown window area and the editor context as the
// program makes it.
#include "Records.h"
#include "TestSupport.h"
#include "binding/RecordBar.h"
#include "data/TableChanges.h"
#include "editors/DForm.h"
#include "editors/RecordEditor.h"
#include "program/EditorFactory.h"
#include "program/Program.h"
#include "settings/DOptions.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QtTest>

namespace EditorTest {

inline const QDateTime Now(QDate(2026, 12, 15), QTime(10, 30, 15));

struct Office
{
    TestSupport::TempSettingsScope settings;
    TestSupport::TestDatabase db;
    TestSupport::FixedClock clock{Now};
    DOptions options;
    QMdiArea area;
    EditorContext context{options, db.connection(), area, [this](ListViewType kind, quint8 mode, int id) {
                              return MakeEditor(context, kind, mode, id);
                          }};

    explicit Office(DatabaseConnection::Engine engine = DatabaseConnection::Engine::SQLite) : db(engine)
    {
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Perić", .naziv = "Agencija"});
        addClient(db, {.id = 2, .naziv = "Firma"});
        addCase(db, 1, {.id = 10, .poslovniBroj = "P 1/2026", .naziv = "Razvod", .datumFormiranja = "1.2.2026."});
        addCase(db, 2, {.id = 11, .poslovniBroj = "P 2/2026", .naziv = "Naplata"});
        addDeadline(db, 10, {.id = 20, .datum = QDate(2026, 12, 20), .opis = "zalba"});
        addHearing(db, 10,
                   {.id = 30, .datum = QDate(2026, 12, 18), .vreme = QTime(9, 0), .opis = "pripremno", .alarm = 30});
        // Saves here and at other desks reach the windows as the session brings them.
        for (auto signal : {&TableChanges::committed, &TableChanges::changedElsewhere})
            QObject::connect(db.connection().changes(), signal, &area,
                             [this] { Program::reloadEveryWindow(db.connection(), area); });
        area.resize(1000, 700);
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
    }
    ~Office()
    {
        // What a test left typed goes without the closing question.
        for (RecordEditor *editor : editors<RecordEditor>()) {
            editor->insertQuery()->close();
            editor->recordQuery()->close();
        }
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename Form>
    QList<Form *> editors() const
    {
        QList<Form *> found;
        for (QMdiSubWindow *w : area.subWindowList(QMdiArea::CreationOrder))
            if (auto *f = qobject_cast<Form *>(w->widget()))
                found << f;
        return found;
    }
    template <typename Form>
    Form *openNew(ListViewType kind, int parent)
    {
        OpenNewRecordEditor(context, kind, parent);
        return editors<Form>().value(editors<Form>().size() - 1);
    }
    template <typename Form>
    Form *open(ListViewType kind, int id)
    {
        OpenRecordEditor(context, kind, id);
        for (Form *f : editors<Form>())
            if (f->RecordId == id)
                return f;
        return nullptr;
    }
    // Makes another child window active and then the editor again, as a user switching windows.
    void switchAwayAndBack(DForm *form)
    {
        auto *other = area.addSubWindow(new QWidget);
        other->show();
        area.setActiveSubWindow(other);
        area.setActiveSubWindow(form->subWindow());
        other->close();
        delete other;
        area.setActiveSubWindow(form->subWindow());
        // The user's time away: what the session announced meanwhile has reached the windows.
        QCoreApplication::processEvents();
    }
    qint64 count(const QString &sql) { return db.scalar(sql); }
};

inline void post(RecordBar *bar) { bar->postButton()->click(); }
inline void discard(RecordBar *bar) { bar->cancelButton()->click(); }
inline bool barEnabled(RecordBar *bar) { return bar->postButton()->isEnabled() && bar->cancelButton()->isEnabled(); }
inline QColor baseOf(QWidget *w) { return w->palette().color(QPalette::Base); }
inline const QColor Aqua(0, 255, 255);

// Types into a field as a user does (the field gets the keys, not setText).
inline void type(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

} // namespace EditorTest
