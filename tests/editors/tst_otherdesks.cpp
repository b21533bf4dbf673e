// Two desks on one database on a server: what one saves shows at the other
// without a restart, and never over what the other is typing.
#include "Records.h"
#include "TestSupport.h"
#include "binding/BoundControls.h"
#include "dashboard/main.h"
#include "data/ReadQuery.h"
#include "editors/DForm.h"
#include "editors/KlijentUnit.h"
#include "editors/RecordEditor.h"
#include "lists/Frame.h"
#include "program/EditorFactory.h"
#include "program/OfficeSession.h"
#include "program/Program.h"
#include "settings/DOptions.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace TestSupport;

namespace {

// The first desk is the program's own session, its windows reading again
// when the session says records changed; the second a plain connection.
struct TwoDesks
{
    TempSettingsScope settings;
    TestDatabase db{DatabaseConnection::Engine::PostgreSQL};
    DOptions options;
    OfficeSession session{options};
    QMdiArea area;
    EditorContext context{options, session.connection(), area, [this](ListViewType kind, quint8 mode, int id) {
                              return MakeEditor(context, kind, mode, id);
                          }};
    DatabaseConnection other; // the second desk
    TMainForm *dashboard = nullptr;

    TwoDesks()
    {
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Perić", .telefon = "011 111"});
        options.PUTANJA_BAZE = db.path();
        if (!session.open(nullptr))
            qFatal("the first desk could not open the database");
        QObject::connect(&session, &OfficeSession::recordsChanged, &area,
                         [this] { Program::reloadEveryWindow(session.connection(), area, dashboard); });
        area.resize(1000, 700);
        area.show();
        if (!other.open(db.path(), QString()).isEmpty())
            qFatal("the second desk could not open the database");
    }
    ~TwoDesks()
    {
        // What a test left typed goes without the closing question.
        for (RecordEditor *editor : area.findChildren<RecordEditor *>()) {
            editor->insertQuery()->close();
            editor->recordQuery()->close();
        }
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void atTheOtherDesk(const QString &jet)
    {
        ReadQuery q(&other);
        q.setSql(jet);
        q.exec();
    }
};

} // namespace

class TestOtherDesks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("VESTARA_TEST_PG"))
            QSKIP("no test server (scripts/test.sh starts one)");
    }

    void theDashboardShowsAnotherDesksSave()
    {
        TwoDesks desks;
        auto *dashboard = new TMainForm(desks.options, desks.session.connection(), &desks.area); // its window owns it
        desks.dashboard = dashboard;
        dashboard->FormCreate();
        dashboard->ShowView(dashboard->ShowKlijent);
        const int before = dashboard->Frame->listView()->rowCount();
        desks.atTheOtherDesk("INSERT INTO Klijent (Ime, Prezime) VALUES ('Marko', 'Ilić')");
        QTRY_COMPARE(dashboard->Frame->listView()->rowCount(), before + 1);
        QCOMPARE(dashboard->CurrentView, dashboard->ShowKlijent);
        desks.dashboard = nullptr;
        delete dashboard->subWindow();
    }

    void anOpenEditorsListsFollowWithoutTouchingWhatIsTyped()
    {
        TwoDesks desks;
        OpenRecordEditor(desks.context, ListViewType::Klijent, 1);
        auto *editor = desks.area.findChild<TKlijentForm *>();
        QVERIFY(editor);
        const int cases = editor->Frame->listView()->rowCount();

        // The other desk opens a case for this client: the editor's case list shows it.
        desks.atTheOtherDesk("INSERT INTO Predmet (ID_Klijenta, Poslovni_broj, Naziv) VALUES (1, 'P 9/2026', 'Zakup')");
        QTRY_COMPARE(editor->Frame->listView()->rowCount(), cases + 1);

        // While the user types, another save elsewhere leaves what is typed alone.
        editor->ImeEdit->setFocus();
        QTest::keyClicks(editor->ImeEdit, QStringLiteral("marija"));
        desks.atTheOtherDesk("INSERT INTO Predmet (ID_Klijenta, Poslovni_broj, Naziv) VALUES (1, 'P 10/2026', 'Dug')");
        QTRY_COMPARE(editor->Frame->listView()->rowCount(), cases + 2);
        QVERIFY(editor->ImeEdit->text().endsWith(QStringLiteral("marija")));
        QCOMPARE(editor->TelefonEdit->text(), QStringLiteral("011 111"));
    }
};

QTEST_MAIN(TestOtherDesks)
#include "tst_otherdesks.moc"
