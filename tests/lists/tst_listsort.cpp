// Sorting a list by a clicked column: values in a reader's order, the
// direction alternating per click, header arrows, the add-new row first and
// equal rows keeping their order.
#include "ListTestFixture.h"
#include "TestSupport.h"
#include "lists/Frame.h"
#include "lists/ListImages.h"

#include <QLocale>
#include <QTest>
#include <memory>

using namespace TestSupport;
using namespace ListTest;

class TestListSort : public QObject
{
    Q_OBJECT

private slots:
    // Rows added here become QtTest's global data, so every test function below runs once per row;
    // init then builds its database through currentEngine().
    void initTestCase_data() { addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void datesSortByValueAcrossMonthsAndYears();
    void numbersSortByNumber();
    void serbianNamesSortAsReaderExpects();
    void directionAlternatesAndArrowsFollow();
    void addNewRowStaysFirst();
    void equalRowsKeepTheirOrder();
    void booleansAndEmptyCells();
    void resetForgetsTheSort();

private:
    QStringList captions() const;
    QStringList column(int c) const;
    // A headerCounter of 1 puts the "Dodaj novi rok" add-new row on top of the list, while 0
    // leaves it out, as the expected column lists of the tests that pass 0 show.
    void fill(ListViewType kind, const QStringList &sql, int headerCounter = 1);

    // Each test gets these from init, and cleanup resets them frame first, then query, database
    // and clock, so neither the frame nor the query outlives the connection they were both given.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReadQuery> m_query;
    std::unique_ptr<TDFrame> m_frame;
    std::unique_ptr<FixedClock> m_clock;
};

void TestListSort::initTestCase()
{
    // The expected date texts such as "1.10.2024." and "31.12.2023." assume this locale's
    // day-first short format.
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
}

void TestListSort::init()
{
    // The clock is made before the database and the frame and reset after them, so it spans
    // everything a test does.
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    m_db = std::make_unique<TestDatabase>(currentEngine());
    m_query = std::make_unique<ReadQuery>(&m_db->connection());
    m_frame = std::make_unique<TDFrame>();
    m_frame->setConnection(&m_db->connection());
    // Client 1 and its case 5 exist in every test; deadlines hang on case 5, and the Serbian name
    // test filters on ID_Klijenta > 1 to leave this client out.
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
}

void TestListSort::cleanup()
{
    m_frame.reset();
    m_query.reset();
    m_db.reset();
    m_clock.reset();
    // A test that leaves a top-level window visible fails here, after everything it owned has been
    // destroyed.
    QCOMPARE(visibleTopLevelCount(), 0);
}

void TestListSort::fill(ListViewType kind, const QStringList &sql, int headerCounter)
{
    fillFrame(*m_frame, *m_query, kind, sql, headerCounter);
}

// Reads the shown text of one column for every row, add-new row included, in the current display
// order, so a comparison sees exactly what a sort produced.
QStringList TestListSort::column(int c) const
{
    QStringList out;
    const DListView *list = m_frame->listView();
    for (int row = 0; row < list->rowCount(); ++row)
        out << list->cellText(row, c);
    return out;
}

QStringList TestListSort::captions() const { return column(0); }

void TestListSort::datesSortByValueAcrossMonthsAndYears()
{
    // As text, "1.10.2024." would sort before "1.2.2024." in ascending order; the expected lists
    // put 1.2. first, so a text sort of the shown dates fails here.
    const char *dates[] = {"2024-01-09", "2023-12-31", "2024-01-10", "2024-02-01", "2023-01-10", "2024-10-01"};
    int id = 1;
    for (const char *d : dates)
        addDeadline(*m_db, 5, {.id = id++, .datum = QString::fromLatin1(d) + " 00:00:00", .opis = "Rok"});
    // ORDER BY ID_Roka makes the starting order the insertion order, so only the clicks decide the
    // result.
    fill(ListViewType::Rok, {"SELECT ID_Roka, Datum, Opis FROM Rok ORDER BY ID_Roka"});

    m_frame->listViewColumnClick(0); // first click: descending
    QCOMPARE(captions(), (QStringList{"Dodaj novi rok", "1.10.2024.", "1.2.2024.", "10.1.2024.", "9.1.2024.",
                                      "31.12.2023.", "10.1.2023."}));
    m_frame->listViewColumnClick(0); // second click: ascending
    QCOMPARE(captions(), (QStringList{"Dodaj novi rok", "10.1.2023.", "31.12.2023.", "9.1.2024.", "10.1.2024.",
                                      "1.2.2024.", "1.10.2024."}));

    // A time of day orders within its day.
    addTemplate(*m_db, {.imeSablona = "a", .datumKreiranja = "2024-01-09 16:00:00"});
    addTemplate(*m_db, {.imeSablona = "b", .datumKreiranja = "2024-01-09 09:00:00"});
    addTemplate(*m_db, {.imeSablona = "c", .datumKreiranja = QDate(2024, 1, 9)});
    // Refilled with another kind and headerCounter 0, so there is no add-new row, and the only
    // column 1 values are these three creation dates of 9 January.
    fill(ListViewType::Sablon, sablonSql(), 0);
    // The two clicks end ascending, and the date stored without a time of day sorts before both
    // times of the same day.
    m_frame->listViewColumnClick(1);
    m_frame->listViewColumnClick(1);
    QCOMPARE(column(1), (QStringList{"9.1.2024.", "9.1.2024. 09:00:00", "9.1.2024. 16:00:00"}));
}

void TestListSort::numbersSortByNumber()
{
    // Neither ascending nor descending: as text, descending would give 2, 100, 10, 1, while the
    // expected lists follow the numbers' values.
    const int ids[] = {2, 100, 10, 1};
    for (int id : ids)
        addDeadline(*m_db, 5, {.id = id, .datum = QDate(2024, 1, 1), .opis = QStringLiteral("Rok %1").arg(id)});
    // The list kind need not match the table. Column 1 is the numeric alias Broj, and ORDER BY
    // Opis starts the rows as "Rok 1", "Rok 10", "Rok 100", "Rok 2".
    fill(ListViewType::Sablon, {"SELECT ID_Roka, Opis, ID_Roka AS Broj FROM Rok ORDER BY Opis"}, 0);
    m_frame->listViewColumnClick(1);
    QCOMPARE(column(1), (QStringList{"100", "10", "2", "1"}));
    m_frame->listViewColumnClick(1);
    QCOMPARE(column(1), (QStringList{"1", "2", "10", "100"}));
}

void TestListSort::serbianNamesSortAsReaderExpects()
{
    addClient(*m_db, {.ime = "Zoran", .prezime = "Žarić"});
    addClient(*m_db, {.ime = "Ivan", .prezime = "Ćirić"});
    addClient(*m_db, {.ime = "Marko", .prezime = "Čukić"});
    addClient(*m_db, {.ime = "Ana", .prezime = "cvetić"});
    addClient(*m_db, {.ime = "Dušan", .prezime = "Đurić"});
    addClient(*m_db, {.ime = "Sava", .prezime = "Šarić"});
    addClient(*m_db, {.ime = "Lana", .prezime = "Dimić"});
    addClient(*m_db, {.ime = "Ena", .prezime = "zorić"});
    addClient(*m_db, {.ime = "Mila", .prezime = "Sarić"});
    // Leaves out the fixture's client; with headerCounter 0 the list holds just the nine rows
    // above.
    fill(ListViewType::Sablon, {"SELECT ID_Klijenta, Prezime, Ime FROM Klijent WHERE ID_Klijenta > 1"}, 0);
    m_frame->listViewColumnClick(0);
    m_frame->listViewColumnClick(0);
    // The expected order puts č and ć after c, đ after d, š after s and ž after z, and ignores
    // letter case: lower-case cvetić and zorić sit among the capitals.
    QCOMPARE(captions(), QString::fromUtf8("cvetić Čukić Ćirić Dimić Đurić Sarić Šarić zorić Žarić").split(u' '));

    // The letters lj, nj, dž, punctuation, foreign letters and Cyrillic, as the
    // database orders them; the texts are inserted in reverse.
    const QString nbsp = QStringLiteral("\u00A0");
    // Covers a no-break space inside a name, an uppercase word next to lowercase ones, a
    // decomposed S with combining caron placed with Š, an accented foreign letter, and Cyrillic
    // after all Latin.
    const QStringList expected{"„Jedinstvo“ d.o.o.",
                               "Ana" + nbsp + "Marić",
                               "Anamarija",
                               "Dzajić",
                               "Džajić",
                               "Đurić",
                               "KONZERVA",
                               "konj",
                               "Lopičić",
                               "Lukić",
                               "Ljubić",
                               "Nuić",
                               "Njagul",
                               "S\u030Carić",
                               "Tóth",
                               "Tužba",
                               "Ђорђевић",
                               "Шарић"};
    // Removes the nine clients of the first part, keeping client 1, which the WHERE clause leaves
    // out anyway.
    m_db->exec("DELETE FROM Klijent WHERE ID_Klijenta > 1");
    // Inserting in reverse makes the unsorted order the opposite of the expected one, so a sort
    // that does nothing cannot pass.
    for (auto it = expected.crbegin(); it != expected.crend(); ++it)
        addClient(*m_db, {.prezime = *it});
    fill(ListViewType::Sablon, {"SELECT ID_Klijenta, Prezime FROM Klijent WHERE ID_Klijenta > 1"}, 0);
    m_frame->listViewColumnClick(0);
    m_frame->listViewColumnClick(0);
    QCOMPARE(captions(), expected);
    // Without any click, the engine's own ORDER BY must give the same list, so the list's sort and
    // the database agree on these texts.
    fill(ListViewType::Sablon, {"SELECT ID_Klijenta, Prezime FROM Klijent WHERE ID_Klijenta > 1 ORDER BY Prezime"}, 0);
    QCOMPARE(captions(), expected);
}

void TestListSort::directionAlternatesAndArrowsFollow()
{
    // Opis "B" has the earlier date and "A" the later one, so sorting by date and sorting by Opis
    // give opposite orders.
    addDeadline(*m_db, 5, {.id = 1, .datum = QDate(2024, 1, 1), .opis = "B"});
    addDeadline(*m_db, 5, {.id = 2, .datum = QDate(2024, 1, 2), .opis = "A"});
    fill(ListViewType::Rok, rokSql());
    DListView *list = m_frame->listView();
    // Before any click the direction is ascending (1).
    QCOMPARE(m_frame->sortDirection(), 1);

    // The expected state after one click: the column, the direction (-1 descending, 1 ascending)
    // and column 1 top to bottom, whose empty first entry is the add-new row.
    struct Click
    {
        int column;
        int direction;
        QStringList opis;
    };
    // The direction alternates on every click, on the same column or another.
    const Click clicks[] = {{0, -1, {"", "A", "B"}},
                            {0, 1, {"", "B", "A"}},
                            {1, -1, {"", "B", "A"}},
                            {0, 1, {"", "B", "A"}},
                            {1, -1, {"", "B", "A"}}};
    for (const Click &click : clicks) {
        m_frame->listViewColumnClick(click.column);
        QCOMPARE(m_frame->sortColumn(), click.column);
        QCOMPARE(m_frame->sortDirection(), click.direction);
        QCOMPARE(column(1), click.opis);
        const int arrow = click.direction < 0 ? ListImages::SortDescending : ListImages::SortAscending;
        // Only the clicked column carries an arrow; every other column must show -1, so an arrow
        // from an earlier click on another column has to be cleared.
        for (int c = 0; c < list->columnCount(); ++c)
            QCOMPARE(list->headerImage(c), c == click.column ? arrow : -1);
        // The model itself exposes the arrow as the header decoration of the sorted column, not
        // only the view's image index.
        QVERIFY(!list->model()->headerData(click.column, Qt::Horizontal, Qt::DecorationRole).isNull());
    }
}

void TestListSort::addNewRowStaysFirst()
{
    addDeadline(*m_db, 5, {.id = 1, .datum = QDate(2024, 1, 1), .opis = "Alfa"});
    addDeadline(*m_db, 5, {.id = 2, .datum = QDate(2024, 1, 2), .opis = "Beta"});
    fill(ListViewType::Rok, rokSql());
    // Two clicks cover both directions.
    for (int click = 0; click < 2; ++click) {
        m_frame->listViewColumnClick(1);
        QCOMPARE(m_frame->listView()->captionText(0), QStringLiteral("Dodaj novi rok"));
        // Row 0 stays out of the records, so the sort moves only the rows below it.
        QVERIFY(!m_frame->listView()->isRecordRow(0));
    }
}

void TestListSort::equalRowsKeepTheirOrder()
{
    // Same date, descriptions that differ; then the same description in two letter cases.
    addDeadline(*m_db, 5, {.id = 1, .datum = QDate(2024, 1, 1), .opis = "c"});
    addDeadline(*m_db, 5, {.id = 2, .datum = QDate(2024, 1, 1), .opis = "a"});
    addDeadline(*m_db, 5, {.id = 3, .datum = QDate(2024, 1, 2), .opis = "b"});
    addDeadline(*m_db, 5, {.id = 4, .datum = QDate(2024, 1, 1), .opis = "b"});
    // HeaderCounter 0: no add-new row. Deadlines 1, 2 and 4 share 1 January; deadline 3 is on 2
    // January.
    fill(ListViewType::Rok, {"SELECT ID_Roka, Datum, Opis FROM Rok ORDER BY ID_Roka"}, 0);
    m_frame->listViewColumnClick(1); // Opis descending: c b b a
    QCOMPARE(column(1), (QStringList{"c", "b", "b", "a"}));
    m_frame->listViewColumnClick(0); // Datum ascending; within 1.1. the order of the Opis sort stays
    // After the Opis sort the rows are c(1), b(3), b(4), a(2). Sorting by date keeps the 1 January
    // rows c(1), b(4), a(2) in that order and puts b(3) last, so row 3 holds deadline 3.
    QCOMPARE(column(1), (QStringList{"c", "b", "a", "b"}));
    QCOMPARE(m_frame->listView()->rowId(3), 3);

    // Deadline 1 becomes "Zalba", 2 "zalba", 3 and 4 "ZALBA": texts that differ only in letter
    // case.
    m_db->exec("UPDATE Rok SET Opis = CASE ID_Roka WHEN 1 THEN 'Zalba' WHEN 2 THEN 'zalba' ELSE 'ZALBA' END");
    fill(ListViewType::Sablon, {"SELECT ID_Roka, Opis FROM Rok ORDER BY ID_Roka"}, 0);
    m_frame->listViewColumnClick(0);
    // Both directions give the ID order. These texts therefore count as equal, and the sort keeps
    // their earlier order instead of reordering by case.
    QCOMPARE(captions(), (QStringList{"Zalba", "zalba", "ZALBA", "ZALBA"}));
    m_frame->listViewColumnClick(0);
    QCOMPARE(captions(), (QStringList{"Zalba", "zalba", "ZALBA", "ZALBA"}));
}

void TestListSort::booleansAndEmptyCells()
{
    addDeadline(*m_db, 5, {.id = 1, .datum = QDate(2024, 1, 1), .opis = "Da", .status = true});
    // Deadline 2 has neither date nor status, which gives the unchecked Status and the empty date
    // in the two sorts.
    addDeadline(*m_db, 5, {.id = 2, .opis = "Ne"});
    addDeadline(*m_db, 5, {.id = 3, .datum = QDate(2024, 1, 3), .opis = "Da", .status = true});
    fill(ListViewType::Rok, rokSql(), 0);
    m_frame->listViewColumnClick(2); // Status descending: checked first
    // Deadlines 1 and 3 are checked; the unchecked one comes last.
    QCOMPARE(column(1), (QStringList{"Da", "Da", "Ne"}));
    m_frame->listViewColumnClick(0); // Datum ascending: the empty date first
    QCOMPARE(captions(), (QStringList{"", "1.1.2024.", "3.1.2024."}));
}

void TestListSort::resetForgetsTheSort()
{
    addDeadline(*m_db, 5, {.id = 1, .datum = QDate(2024, 1, 1), .opis = "Alfa"});
    fill(ListViewType::Rok, rokSql());
    // This first click gives column 2 the descending direction.
    m_frame->listViewColumnClick(2);
    QCOMPARE(m_frame->sortDirection(), -1);
    // A reset empties rows and columns and puts column and direction back to 0 and ascending.
    m_frame->resetList();
    QCOMPARE(m_frame->sortColumn(), 0);
    QCOMPARE(m_frame->sortDirection(), 1);
    QCOMPARE(m_frame->listView()->rowCount(), 0);
    QCOMPARE(m_frame->listView()->columnCount(), 0);
    // The next fill of the same kind brings the user's sort back, and the next click turns it.
    fill(ListViewType::Rok, rokSql());
    QCOMPARE(m_frame->sortColumn(), 2);
    QCOMPARE(m_frame->sortDirection(), -1);
    // The restored sort shows its arrow again without a click.
    QCOMPARE(m_frame->listView()->headerImage(2), int(ListImages::SortDescending));
    // The direction alternates from the restored -1 to 1, and the arrow moves off column 2.
    m_frame->listViewColumnClick(1);
    QCOMPARE(m_frame->sortDirection(), 1);
    QCOMPARE(m_frame->listView()->headerImage(2), -1);
}

QTEST_MAIN(TestListSort)
#include "tst_listsort.moc"
