// Every statement a window holds translates and prepares, read from the
// windows themselves: the six editors, the today view and the template choice.
#include "DocumentOffice.h"
#include "dashboard/TodayView.h"
#include "data/DbError.h"
#include "data/JetSql.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"
#include "documents/NoviUnit.h"
#include "documents/PodnesakUnit.h"
#include "documents/SablonUnit.h"
#include "editors/KlijentUnit.h"
#include "editors/PredmetUnit.h"
#include "editors/RocisteUnit.h"
#include "editors/RokUnit.h"

#include <QtTest>

using namespace DocumentTest;
using namespace EditorTest;

namespace {

// Runs `jet` on `connection` as the program would; the failure names the window's query.
void checkPrepares(DatabaseConnection &connection, const QString &window, const QString &jet)
{
    // A blank or whitespace-only statement fails here before reaching the database, so a window
    // whose query text was never set is reported by its label.
    QVERIFY2(!jet.trimmed().isEmpty(), qPrintable(window + ": no statement"));
    ReadQuery q(&connection);
    q.setSql(jet);
    try {
        // A statement the database rejects comes back as a thrown DbError. The failure then shows
        // the error detail and JetSql::translate(jet), the statement in its translated form.
        q.open();
    } catch (const DbError &e) {
        // QFAIL marks the test failed and returns from this helper only, not from the test that
        // called it.
        QFAIL(qPrintable(window + ": " + e.detail() + " in: " + JetSql::translate(jet)));
    }
    // A statement that opens but yields no columns also counts as a failure.
    QVERIFY2(q.columnCount() > 0, qPrintable(window + ": no columns"));
}

} // namespace

// Each test builds its own database, and each runs once per engine row, so the same statements are
// checked against every engine.
class TestWindowStatements : public QObject
{
    Q_OBJECT

private slots:
    // Global data rows make every test function below repeat once for each engine that
    // addEngineRows supplies.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // QTRY_COMPARE retries until its timeout, so a window a test leaves open fails that test
    // rather than the next one.
    void cleanup() { QTRY_COMPARE(TestSupport::visibleTopLevelCount(), 0); }

    void editorsStatementsPrepare()
    {
        DocumentOffice o;
        // A second connection: the editors' own queries stay as they are.
        DatabaseConnection other;
        // open returns an error text that is empty on success, so on failure QCOMPARE prints the
        // reason.
        QCOMPARE(other.open(o.db.path(), QString()), QString());
        // Pairs of label and statement text, collected while the windows open and checked only
        // after all of them are open.
        QList<QPair<QString, QString>> held;
        // QVERIFY ends the test before a null window would be dereferenced.
        auto *klijent = o.open<TKlijentForm>(ListViewType::Klijent, 1);
        QVERIFY(klijent);
        // Only the statement text is read, whether the query is held by pointer or by value; the
        // window's own queries are not opened here.
        held << qMakePair(QStringLiteral("Klijent all"), klijent->AllKlijentQuery->sql())
             << qMakePair(QStringLiteral("Klijent record"), klijent->KlijentQuery->sql())
             << qMakePair(QStringLiteral("Klijent cases"), klijent->PredmetQuery.sql());
        auto *predmet = o.open<TPredmetForm>(ListViewType::Predmet, 10);
        QVERIFY(predmet);
        held << qMakePair(QStringLiteral("Predmet record"), predmet->PredmetQuery->sql())
             << qMakePair(QStringLiteral("Predmet all"), predmet->AllPredmetQuery->sql())
             << qMakePair(QStringLiteral("Predmet client"), predmet->KlijentQuery.sql())
             << qMakePair(QStringLiteral("Predmet deadlines"), predmet->RokQuery.sql())
             << qMakePair(QStringLiteral("Predmet hearings"), predmet->RocisteQuery.sql())
             << qMakePair(QStringLiteral("Predmet filings"), predmet->PodnesakQuery.sql());
        auto *rok = o.open<TRokForm>(ListViewType::Rok, 20);
        QVERIFY(rok);
        held << qMakePair(QStringLiteral("Rok all"), rok->AllRokQuery->sql())
             << qMakePair(QStringLiteral("Rok record"), rok->RokQuery->sql())
             << qMakePair(QStringLiteral("Rok case"), rok->PredmetQuery.sql())
             << qMakePair(QStringLiteral("Rok client"), rok->KlijentQuery.sql());
        auto *rociste = o.open<TRocisteForm>(ListViewType::Rociste, 30);
        QVERIFY(rociste);
        held << qMakePair(QStringLiteral("Rociste all"), rociste->AllRocisteQuery->sql())
             << qMakePair(QStringLiteral("Rociste record"), rociste->RocisteQuery->sql())
             << qMakePair(QStringLiteral("Rociste case"), rociste->PredmetQuery.sql())
             << qMakePair(QStringLiteral("Rociste client"), rociste->KlijentQuery.sql());
        auto *podnesak = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        QVERIFY(podnesak);
        held << qMakePair(QStringLiteral("Podnesak all"), podnesak->AllpodnesakQuery->sql())
             << qMakePair(QStringLiteral("Podnesak record"), podnesak->PodnesakQuery->sql())
             << qMakePair(QStringLiteral("Podnesak new template"), podnesak->NewSablonQuery->sql())
             << qMakePair(QStringLiteral("Podnesak case"), podnesak->PredmetQuery.sql())
             << qMakePair(QStringLiteral("Podnesak client"), podnesak->KlijentQuery.sql());
        auto *sablon = o.open<TSablonForm>(ListViewType::Sablon, 7);
        QVERIFY(sablon);
        held << qMakePair(QStringLiteral("Sablon all"), sablon->AllSablonQuery->sql())
             << qMakePair(QStringLiteral("Sablon record"), sablon->SablonQuery->sql());
        // Every statement runs on the second connection, so opening it leaves the editors' queries
        // and their current rows untouched.
        for (const auto &[window, jet] : held)
            checkPrepares(other, window, jet);
    }

    void todayViewAndTemplateChoiceStatementsPrepare()
    {
        // A fresh database for the current engine row, separate from the DocumentOffice used
        // above.
        TestSupport::TestDatabase db(TestSupport::currentEngine());
        TodayView today(&db.connection());
        TNoviForm choice(db.connection());
        // The today view and the template choice are built on the same connection their statements
        // are checked on.
        checkPrepares(db.connection(), "today's hearings", today.TodayRocisteQuery.sql());
        checkPrepares(db.connection(), "today's deadlines", today.TodayRokQuery.sql());
        checkPrepares(db.connection(), "template choice", choice.Query.sql());
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file rather
// than in a header.
QTEST_MAIN(TestWindowStatements)
#include "tst_windowstatements.moc"
