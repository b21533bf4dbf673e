// Sorting by a clicked column on a generated office: the order of every
// column of every dashboard list, both ways, is the order that comparing
// cell against cell gives (stable: equal rows keep their order).
#include "Generator.h"
#include "TestSupport.h"
#include "dashboard/SearchFilters.h"
#include "data/DatabaseConnection.h"
#include "data/ReadQuery.h"
#include "lists/Frame.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace TestSupport;

// Each data row runs its list on one office database that is generated once, opened once and
// shared by every row.
class TestSortOffice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("solo.mdb"));
        // The "solo" tier is generated for the fixed date in m_today, so every run lists the same
        // rows.
        const GenDb::Result result = GenDb::generate(m_path, *GenDb::tierNamed(QStringLiteral("solo")), m_today);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        const QString error = m_connection.open(m_path, QString());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void sortKeepsTheOrderOfComparingCells_data()
    {
        using namespace SearchFilters;
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        // Only the client row passes its SQL through withClientStatus. The other lists use their
        // SQL as it stands.
        QTest::newRow("clients") << int(ListViewType::Klijent) << withClientStatus(KlijentSql);
        QTest::newRow("cases") << int(ListViewType::Predmet) << QString(PredmetSql);
        QTest::newRow("deadlines") << int(ListViewType::Rok) << QString(RokSql);
        QTest::newRow("hearings") << int(ListViewType::Rociste) << QString(RocisteSql);
        QTest::newRow("filings") << int(ListViewType::Podnesak) << QString(PodnesakSql);
    }

    void sortKeepsTheOrderOfComparingCells()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        // The clock stays at 9:00 on m_today for the whole row, so the expected order and the real
        // sort both see the same "now".
        FixedClock clock(QDateTime(m_today, QTime(9, 0)));
        ReadQuery query(&m_connection);
        query.setSql(sql);
        TDFrame frame;
        frame.setConnection(&m_connection);
        frame.showList({ListViewType(kind), &query, 1, {}, 120, 100, 3});
        DListView *list = frame.listView();
        // Rows below headerCounter() are header rows and are never sorted. Every loop here starts
        // past them and needs more than 500 data rows.
        QVERIFY(list->rowCount() - list->headerCounter() > 500);

        auto shownIds = [&] {
            std::vector<int> ids;
            for (int row = list->headerCounter(); row < list->rowCount(); ++row)
                ids.push_back(list->rowId(row));
            return ids;
        };
        for (int column = 0; column < list->columnCount(); ++column) {
            // The -1 pass starts from the order that the ascending pass left behind. Rows that
            // compare equal therefore have to keep that order.
            for (int direction : {1, -1}) {
                // The order that comparing shown rows pairwise gives, from the current order.
                std::vector<int> rows;
                for (int row = list->headerCounter(); row < list->rowCount(); ++row)
                    rows.push_back(row);
                // stable_sort keeps rows that compare equal in their current order. A negative
                // compareRows result puts row a before row b.
                std::stable_sort(rows.begin(), rows.end(),
                                 [&](int a, int b) { return list->compareRows(a, b, column, direction) < 0; });
                // Row ids are stored rather than row indexes, because sortRows moves the rows and
                // the indexes stop matching them.
                std::vector<int> expected;
                for (int row : rows)
                    expected.push_back(list->rowId(row));

                list->sortRows(column, direction);
                const std::vector<int> sorted = shownIds();
                if (sorted != expected) {
                    // Both vectors come from the same row range, so they have the same length. For
                    // example, sorted {5,2,9} against expected {5,9,2} gives at = 1.
                    const auto at =
                        std::mismatch(sorted.begin(), sorted.end(), expected.begin()).first - sorted.begin();
                    QFAIL(qPrintable(QStringLiteral("column %1, direction %2: first difference at row %3")
                                         .arg(column)
                                         .arg(direction)
                                         .arg(at)));
                }
            }
        }
    }

private:
    const QDate m_today{2026, 3, 10};
    QTemporaryDir m_dir;
    QString m_path;
    DatabaseConnection m_connection;
};

QTEST_MAIN(TestSortOffice)
#include "tst_sortoffice.moc"
