// The typed list view: what a fill shows (columns, add-new row, images,
// state marks, booleans, times) and the delete question that names a row.
#include "ListTestFixture.h"
#include "TestSupport.h"
#include "data/DbError.h"
#include "data/ReadQuery.h"
#include "lists/DListViewUnit.h"
#include "lists/ListImages.h"
#include "lists/ListRowModel.h"
#include "ui/DisplayFormat.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QTest>
#include <memory>

using namespace TestSupport;
using namespace ListTest;

namespace {
// The same day the clock is fixed to in init; deadline and hearing offsets in the tests are
// counted from it.
const QDate Today(2024, 3, 15);
}

// Exercises a DListView on its own, bound straight to the query with no frame around it. Each test
// function runs once per engine row from initTestCase_data.
class TestListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void emptyQueryShowsColumnsAndAddNewRow_data();
    void emptyQueryShowsColumnsAndAddNewRow();
    void addNewRowCaptionPerKind_data();
    void addNewRowCaptionPerKind();
    void captionsComeFromFieldNamesAndAliases();
    void hiddenFieldsByName();
    void recordRowHoldsCaptionSubItemsImageAndKey();

    void deadlineWindow_data();
    void deadlineWindow();
    void hearingToday_data();
    void hearingToday();
    void caseObligations_data();
    void caseObligations();
    void clientStatus_data();
    void clientStatus();

    void booleansShowCheckMark();
    void vremeShowsTimeOfDay();
    void datesShowShortFormatWithFourDigitYear();
    void missingRuleFieldStopsFillAndKeepsRowsSoFar();
    void refillReplacesRows();
    void refillOfAnotherKindLeavesNothingBehind();
    void modelPassesModelTester();

    void deleteQuestionNamesTheRecord_data();
    void deleteQuestionNamesTheRecord();

    void hundredThousandRowsFillAndSort();
    void longListsKeepEveryRowInOrder();
    void refillAfterALocaleChangeShowsItsDates();
    void readErrorDeepInALongListKeepsTheRowsBeforeIt();

private:
    // Sets the query text and the list's kind, header counter and watch window, then fills. Of the
    // widths 120 and 100, the first goes to column 0 and the second to the other columns, as the
    // width checks show.
    void fillList(ListViewType kind, const QStringList &sql, int headerCounter, const QStringList &hidden = {},
                  int daysToWatch = 0);

    // Reset in cleanup list first, then query, database and clock, so the list never holds a query
    // whose connection is gone.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReadQuery> m_query;
    std::unique_ptr<DListView> m_list;
    std::unique_ptr<FixedClock> m_clock;
};

void TestListView::initTestCase()
{
    // Day-first dates, as the office's users have them.
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
}

void TestListView::init()
{
    m_clock = std::make_unique<FixedClock>(QDateTime(Today, QTime(10, 0)));
    m_db = std::make_unique<TestDatabase>(currentEngine());
    m_query = std::make_unique<ReadQuery>(&m_db->connection());
    m_list = std::make_unique<DListView>();
    // The list reads through this query: each fill takes the SQL last given to m_query.
    m_list->setQuery(m_query.get());
}

void TestListView::cleanup()
{
    m_list.reset();
    m_query.reset();
    m_db.reset();
    m_clock.reset();
    QCOMPARE(visibleTopLevelCount(), 0);
}

void TestListView::fillList(ListViewType kind, const QStringList &sql, int headerCounter, const QStringList &hidden,
                            int daysToWatch)
{
    m_query->setSql(sql);
    m_list->setListType(kind);
    m_list->setHeaderCounter(headerCounter);
    m_list->setDaysToWatch(daysToWatch);
    m_list->fillFromQuery(hidden, 120, 100);
}

void TestListView::emptyQueryShowsColumnsAndAddNewRow_data()
{
    QTest::addColumn<int>("headerCounter");
    QTest::addColumn<int>("rows");
    // A header counter of 0 gives no add-new row; 1 gives exactly one row even with no records.
    QTest::newRow("no add-new row") << 0 << 0;
    QTest::newRow("add-new row") << 1 << 1;
}

void TestListView::emptyQueryShowsColumnsAndAddNewRow()
{
    QFETCH(int, headerCounter);
    QFETCH(int, rows);
    // No records are inserted, yet the five columns still come from the query.
    fillList(ListViewType::Rok, rokSql(), headerCounter);
    QCOMPARE(m_list->rowCount(), rows);
    QCOMPARE(m_list->columnCount(), 5);
    QCOMPARE(m_list->columnCaption(0), QStringLiteral("Datum"));
    if (headerCounter == 1) {
        QCOMPARE(m_list->captionText(0), QStringLiteral("Dodaj novi rok"));
        QCOMPARE(m_list->rowImage(0), int(ListImages::AddNew));
        QCOMPARE(m_list->cellText(0, 1), QString());
        QVERIFY(!m_list->isRecordRow(0));
        // The add-new row has an empty cell, no record behind it and key 0.
        QCOMPARE(m_list->rowId(0), 0);
    }
}

void TestListView::addNewRowCaptionPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Klijent") << int(ListViewType::Klijent) << klijentSql() << "Dodaj novog klijenta";
    QTest::newRow("Predmet") << int(ListViewType::Predmet) << predmetSql() << "Dodaj novi predmet";
    QTest::newRow("Rok") << int(ListViewType::Rok) << rokSql() << "Dodaj novi rok";
    QTest::newRow("Rociste") << int(ListViewType::Rociste) << rocisteSql() << "Dodaj novo rociste";
    QTest::newRow("Podnesak") << int(ListViewType::Podnesak) << podnesakSql() << "Dodaj novi podnesak";
    QTest::newRow("Sablon") << int(ListViewType::Sablon) << sablonSql() << "Dodaj novi sablon";
}

void TestListView::addNewRowCaptionPerKind()
{
    QFETCH(int, kind);
    QFETCH(QStringList, sql);
    QFETCH(QString, caption);
    // A header counter above 1 still gives exactly one add-new row.
    fillList(ListViewType(kind), sql, 2);
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(m_list->captionText(0), caption);
    QCOMPARE(m_list->rowImage(0), int(ListImages::AddNew));
    // The add-new row carries no state mark.
    QCOMPARE(m_list->stateImage(0), -1);
}

void TestListView::captionsComeFromFieldNamesAndAliases()
{
    fillList(ListViewType::Podnesak, podnesakSql(), 1);
    const QStringList expected = {"Ime podneska",     "Datum kreiranja", "Ime klijenta",
                                  "Prezime klijenta", "Naziv klijenta",  "Poslovni broj predmeta"};
    QStringList captions;
    for (int c = 0; c < m_list->columnCount(); ++c)
        captions << m_list->columnCaption(c);
    QCOMPARE(captions, expected);
    // Column 0 takes the first width and the other columns the second.
    QCOMPARE(m_list->columnWidth(0), 120);
    QCOMPARE(m_list->columnWidth(3), 100);
}

void TestListView::hiddenFieldsByName()
{
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic", .naziv = "Firma"});
    // Finished, with the obligations flag not passed; the expected ObligationsOpen mark below
    // matches the "finished, not settled" case of caseObligations.
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete", .zavrsen = true});

    // The chooser's case list hides the client's fields and the obligations flag.
    m_query->setSql(predmetSql());
    m_list->setListType(ListViewType::Predmet);
    // Hides four fields by name; of the case list only the caption column, Naziv predmeta and
    // Zavrsen are left.
    m_list->fillFromQuery(QStringList{"Ime", "Prezime", "Naziv klijenta", "Izmirene_obaveze"}, 150, 120);
    QCOMPARE(m_list->columnCount(), 3);
    QCOMPARE(m_list->columnCaption(1), QStringLiteral("Naziv predmeta"));
    QCOMPARE(m_list->columnCaption(2), QStringLiteral("Zavrsen"));
    QCOMPARE(m_list->columnWidth(0), 150);
    QCOMPARE(m_list->columnWidth(2), 120);
    // A hidden field still counts for the state rule.
    QCOMPARE(m_list->stateImage(0), int(ListImages::ObligationsOpen));

    // The key and the caption field are never hidden; names are matched without letter case.
    m_list->fillFromQuery(QStringList{"ID_Predmeta", "Poslovni broj", "naziv PREDMETA"}, 120, 100);
    QCOMPARE(m_list->columnCaption(0), QStringLiteral("Poslovni broj"));
    QCOMPARE(m_list->columnCaption(1), QStringLiteral("Ime"));
    QCOMPARE(m_list->rowId(0), 5);
}

void TestListView::recordRowHoldsCaptionSubItemsImageAndKey()
{
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    // 30 days after 15 March is 14 April (16 days to the end of March, then 14), which is the
    // caption checked below.
    addDeadline(*m_db, 5, {.id = 17, .datum = Today.addDays(30), .opis = "Zalba"});
    fillList(ListViewType::Rok, rokSql(), 1);
    // The add-new row plus the one deadline, so the record is row 1.
    QCOMPARE(m_list->rowCount(), 2);
    QVERIFY(m_list->isRecordRow(1));
    QCOMPARE(m_list->rowId(1), 17);
    QCOMPARE(m_list->rowImage(1), int(ListImages::Deadline));
    QCOMPARE(m_list->captionText(1), QStringLiteral("14.4.2024."));
    QCOMPARE(m_list->cellText(1, 1), QStringLiteral("Zalba"));
    // Columns 3 and 4 come from the case joined in by rokSql.
    QCOMPARE(m_list->cellText(1, 3), QStringLiteral("P 1/2024"));
    QCOMPARE(m_list->cellText(1, 4), QStringLiteral("Naknada stete"));
    // With a watch window of 0 only today is marked, so a deadline 30 days away shows no state
    // image.
    QCOMPARE(m_list->stateImage(1), -1);
}

void TestListView::deadlineWindow_data()
{
    QTest::addColumn<int>("daysToWatch");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("marked");
    // A deadline is marked from today through daysToWatch days ahead, both ends included; a past
    // deadline is not marked, and a window of 0 marks only today.
    QTest::newRow("3: yesterday") << 3 << -1 << false;
    QTest::newRow("3: today") << 3 << 0 << true;
    QTest::newRow("3: in 1 day") << 3 << 1 << true;
    QTest::newRow("3: in 2 days") << 3 << 2 << true;
    QTest::newRow("3: in 3 days") << 3 << 3 << true;
    QTest::newRow("3: in 4 days") << 3 << 4 << false;
    QTest::newRow("0: today") << 0 << 0 << true;
    QTest::newRow("0: tomorrow") << 0 << 1 << false;
    QTest::newRow("0: yesterday") << 0 << -1 << false;
}

void TestListView::deadlineWindow()
{
    QFETCH(int, daysToWatch);
    QFETCH(int, offset);
    QFETCH(bool, marked);
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    addDeadline(*m_db, 5, {.id = 1, .datum = Today.addDays(offset), .opis = "Rok"});
    fillList(ListViewType::Rok, rokSql(), 0, {}, daysToWatch);
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(m_list->stateImage(0), marked ? int(ListImages::DueNow) : -1);
}

void TestListView::hearingToday_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("marked");
    // The stored texts come from DateText; a stored value with a time of day is not taken as today
    // even though its day is 15 March.
    QTest::newRow("today") << DateText(Today).text << true;
    QTest::newRow("yesterday") << DateText(Today.addDays(-1)).text << false;
    QTest::newRow("tomorrow") << DateText(Today.addDays(1)).text << false;
    QTest::newRow("today with a time of day") << "2024-03-15 09:30:00" << false;
}

void TestListView::hearingToday()
{
    QFETCH(QString, stored);
    QFETCH(bool, marked);
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    // Vreme holds only a time of day, on the 1899-12-30 base date.
    addHearing(*m_db, 5, {.id = 1, .datum = stored, .vreme = "1899-12-30 09:30:00", .opis = "Glavna rasprava"});
    // The dashboard's hearing list starts today; this one shows every hearing.
    QStringList sql = rocisteSql();
    // The part at index 2 is replaced by a WHERE holding only the join, so no date filter remains.
    sql[2] = QStringLiteral("WHERE [Predmet].[ID_Predmeta]=[Rociste].[ID_Predmeta]");
    fillList(ListViewType::Rociste, sql, 1);
    // The add-new row plus the one hearing; the mark is checked on row 1.
    QCOMPARE(m_list->rowCount(), 2);
    QCOMPARE(m_list->stateImage(1), marked ? int(ListImages::DueNow) : -1);
}

void TestListView::caseObligations_data()
{
    QTest::addColumn<bool>("zavrsen");
    QTest::addColumn<bool>("izmirene");
    QTest::addColumn<bool>("marked");
    // Only a finished case with unsettled obligations gets the mark.
    QTest::newRow("finished, not settled") << true << false << true;
    QTest::newRow("finished, settled") << true << true << false;
    QTest::newRow("open, not settled") << false << false << false;
    QTest::newRow("open, settled") << false << true << false;
}

void TestListView::caseObligations()
{
    QFETCH(bool, zavrsen);
    QFETCH(bool, izmirene);
    QFETCH(bool, marked);
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1,
            {.id = 5,
             .poslovniBroj = "P 1/2024",
             .naziv = "Naknada stete",
             .zavrsen = zavrsen,
             .izmireneObaveze = izmirene});
    // Izmirene_obaveze is hidden but still drives the mark.
    fillList(ListViewType::Predmet, predmetSql(), 1, {"Izmirene_obaveze"});
    QCOMPARE(m_list->stateImage(1), marked ? int(ListImages::ObligationsOpen) : -1);
    QCOMPARE(m_list->rowImage(1), int(ListImages::Case));
}

void TestListView::clientStatus_data()
{
    QTest::addColumn<bool>("withOpenObligations");
    QTest::newRow("finished case not settled") << true;
    QTest::newRow("no such case") << false;
}

void TestListView::clientStatus()
{
    QFETCH(bool, withOpenObligations);
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1,
            {.id = 5,
             .poslovniBroj = "P 1/2024",
             .naziv = "Naknada stete",
             .zavrsen = true,
             .izmireneObaveze = !withOpenObligations});
    // The Status column is declared boolean before the fill; the client query's state rule reads
    // it.
    m_query->setSql(klijentSql());
    m_query->setColumnKind(QStringLiteral("Status"), FieldKind::Boolean);
    m_list->setListType(ListViewType::Klijent);
    m_list->setHeaderCounter(1);
    // Status is hidden, leaving three columns, and the caption column is Ime.
    m_list->fillFromQuery(QStringList{"Status"}, 150, 100);
    QCOMPARE(m_list->columnCount(), 3);
    QCOMPARE(m_list->captionText(1), QStringLiteral("Ana"));
    QCOMPARE(m_list->rowImage(1), int(ListImages::Client));
    // The client's mark follows its case: finished and not settled marks it.
    QCOMPARE(m_list->stateImage(1), withOpenObligations ? int(ListImages::ObligationsOpen) : -1);
}

void TestListView::booleansShowCheckMark()
{
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    // Opis is "True" with Status set, "False" without a status, and lower-case "true" with no
    // status.
    addDeadline(*m_db, 5, {.id = 1, .datum = Today.addDays(10), .opis = "True", .status = true});
    addDeadline(*m_db, 5, {.id = 2, .datum = Today.addDays(11), .opis = "False"});
    addDeadline(*m_db, 5, {.id = 3, .datum = Today.addDays(12), .opis = "true"});
    fillList(ListViewType::Rok, rokSql(), 0);
    QCOMPARE(m_list->rowCount(), 3);
    // Column 1 is the text field Opis, column 2 the boolean Status.
    struct Expected
    {
        QString opisText;
        int opisImage;
        int statusImage;
    };
    // Only the exact texts "True" and "False" in the text column turn into a check image or an
    // empty cell; "true" keeps its text. In the boolean column a set status shows the check image
    // and no text, an unset one nothing.
    const Expected expected[] = {{"", ListImages::Check, ListImages::Check}, {"", -1, -1}, {"true", -1, -1}};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(m_list->cellText(row, 1), expected[row].opisText);
        QCOMPARE(m_list->cellImage(row, 1), expected[row].opisImage);
        QCOMPARE(m_list->cellText(row, 2), QString());
        QCOMPARE(m_list->cellImage(row, 2), expected[row].statusImage);
    }
    // The caption column never carries a cell image.
    QCOMPARE(m_list->cellImage(0, 0), -1);
}

void TestListView::vremeShowsTimeOfDay()
{
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    addHearing(*m_db, 5, {.id = 1, .datum = Today, .vreme = "1899-12-30 14:30:00", .opis = "Rasprava"});
    // Without a stored time the hearing shows 00:00:00.
    addHearing(*m_db, 5, {.id = 2, .datum = Today.addDays(1), .opis = "Bez vremena"});

    fillList(ListViewType::Rociste, rocisteSql(), 0);
    QCOMPARE(m_list->columnCaption(1), QStringLiteral("Vreme"));
    QCOMPARE(m_list->cellText(0, 1), QStringLiteral("14:30:00"));
    QCOMPARE(m_list->cellText(1, 1), QStringLiteral("00:00:00"));

    // As the caption, too.
    m_query->setSql(QStringLiteral("SELECT ID_Rocista, Vreme, Datum, Opis FROM Rociste ORDER BY ID_Rocista"));
    m_list->fillFromQuery({}, 120, 100);
    QCOMPARE(m_list->captionText(0), QStringLiteral("14:30:00"));
    QCOMPARE(m_list->captionText(1), QStringLiteral("00:00:00"));

    // A calculated "Vreme" is text, not a date column: its stored form is read all the same.
    m_query->setSql(
        QStringLiteral("SELECT ID_Rocista, Opis, Vreme & \"\" AS Vreme, Datum FROM Rociste ORDER BY ID_Rocista"));
    m_list->fillFromQuery({}, 120, 100);
    QCOMPARE(m_list->cellText(0, 1), QStringLiteral("14:30:00"));
    QCOMPARE(m_list->cellText(1, 1), QStringLiteral("00:00:00"));
}

void TestListView::datesShowShortFormatWithFourDigitYear()
{
    // A date without a time, a date-time with one, and no date at all, which shows an empty cell.
    addTemplate(*m_db, {.id = 1, .imeSablona = "Tuzba", .datumKreiranja = QDate(1999, 12, 31)});
    addTemplate(*m_db, {.id = 2, .imeSablona = "Zalba", .datumKreiranja = "2024-03-15 16:05:09"});
    addTemplate(*m_db, {.id = 3, .imeSablona = "Prazan"});
    fillList(ListViewType::Sablon, sablonSql(), 0);
    QCOMPARE(m_list->cellText(0, 1), QStringLiteral("31.12.1999."));
    QCOMPARE(m_list->cellText(1, 1), QStringLiteral("15.3.2024. 16:05:09"));
    QCOMPARE(m_list->cellText(2, 1), QString());
    QCOMPARE(m_list->rowImage(0), int(ListImages::Template));
    // The shown text parses back to the same date, year 1999 included.
    QCOMPARE(DisplayFormat::parseDate(m_list->cellText(0, 1)), QDate(1999, 12, 31));
}

void TestListView::missingRuleFieldStopsFillAndKeepsRowsSoFar()
{
    // Without rows the missing field goes unnoticed, as there is nothing to mark.
    fillList(ListViewType::Klijent, {"SELECT ID_Klijenta, Ime, Prezime FROM Klijent"}, 1);
    QCOMPARE(m_list->rowCount(), 1);

    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    bool thrown = false;
    try {
        // With one client the rule is applied, and the fill throws a DbError whose detail names
        // the missing Status field.
        fillList(ListViewType::Klijent, {"SELECT ID_Klijenta, Ime, Prezime FROM Klijent"}, 1);
    } catch (const DbError &error) {
        thrown = true;
        QVERIFY(error.detail().contains(QStringLiteral("Status")));
    }
    QVERIFY(thrown);
    // The two query columns and the add-new row stay; the failing record row is not added, and the
    // query is closed after the error.
    QCOMPARE(m_list->columnCount(), 2);
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(m_list->captionText(0), QStringLiteral("Dodaj novog klijenta"));
    QVERIFY(!m_query->isOpen());
}

void TestListView::refillReplacesRows()
{
    addTemplate(*m_db, {.id = 1, .imeSablona = "A"});
    addTemplate(*m_db, {.id = 2, .imeSablona = "B"});
    fillList(ListViewType::Sablon, sablonSql(), 1);
    // A second fill replaces the rows rather than adding to them: still the add-new row plus two
    // templates.
    fillList(ListViewType::Sablon, sablonSql(), 1);
    QCOMPARE(m_list->rowCount(), 3);
    QCOMPARE(m_list->columnCount(), 2);
}

// A fill writes into the memory of the rows shown before: nothing of them may show through.
void TestListView::refillOfAnotherKindLeavesNothingBehind()
{
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    addDeadline(*m_db, 5, {.id = 1, .datum = Today, .opis = QStringLiteral("Dugacak opis roka"), .status = true});
    addTemplate(*m_db, {.id = 7, .imeSablona = "S"});

    fillList(ListViewType::Rok, rokSql(), 1);
    // The deadline row's caption, Opis and case number from the first fill, compared with the
    // third fill below.
    const QStringList first{m_list->captionText(1), m_list->cellText(1, 1), m_list->cellText(1, 3)};
    QVERIFY(m_list->cellImage(1, 2) >= 0); // the check mark of the settled deadline

    // Clears the list before filling it with a shorter row of another kind.
    m_list->clearList();
    fillList(ListViewType::Sablon, sablonSql(), 0);
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(m_list->columnCount(), 2);
    QCOMPARE(m_list->captionText(0), QString("S"));
    // The template has no creation date, so its cell shows neither the deadline's text nor its
    // check image.
    QCOMPARE(m_list->cellText(0, 1), QString());
    QCOMPARE(m_list->cellImage(0, 1), -1);
    QCOMPARE(m_list->rowId(0), 7);

    fillList(ListViewType::Rok, rokSql(), 1);
    // Filling the deadlines again gives the same texts as the first time.
    QCOMPARE((QStringList{m_list->captionText(1), m_list->cellText(1, 1), m_list->cellText(1, 3)}), first);
}

void TestListView::modelPassesModelTester()
{
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    // Dates are today plus i*7 % 5 days (2, 4, 1, 3, 0, 2), Opis cycles through three texts and
    // odd ids are settled, so both sorts meet repeated keys.
    for (int i = 1; i <= 6; ++i)
        addDeadline(*m_db, 5,
                    {.id = i,
                     .datum = Today.addDays(i * 7 % 5),
                     .opis = QStringLiteral("Rok %1").arg(i % 3),
                     .status = i % 2 == 1});
    // Attached before the fill, QAbstractItemModelTester checks the model's consistency on every
    // change the fill, sorts, removal and clear cause, and reports through QtTest.
    QAbstractItemModelTester tester(m_list->rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillList(ListViewType::Rok, rokSql(), 1);
    // Selects a record and remembers its key, to find it again after each sort.
    m_list->selectRow(3);
    const int id = m_list->rowId(3);
    m_list->sortRows(0, -1);
    // The arrow is set separately from the sort; a sort alone does not choose it.
    m_list->setSortImage(0, ListImages::SortDescending);
    // The selection follows its record through the sort.
    QCOMPARE(m_list->rowId(m_list->selectedRow()), id);
    m_list->sortRows(1, 1);
    QCOMPARE(m_list->rowId(m_list->selectedRow()), id);
    // Seven rows (add-new row plus six deadlines) drop to six.
    m_list->rowModel()->removeRecordRow(2);
    QCOMPARE(m_list->rowCount(), 6);
    m_list->clearList();
    // Clearing removes the columns too, not only the rows.
    QCOMPARE(m_list->rowCount(), 0);
    QCOMPARE(m_list->columnCount(), 0);
}

void TestListView::deleteQuestionNamesTheRecord_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("question");
    QTest::newRow("client") << int(ListViewType::Klijent) << klijentSql()
                            << QString::fromUtf8("Obrisati klijenta Ana Petrović?");
    // With Ime NULL and Prezime empty, Naziv names the client.
    QTest::newRow("company client") << int(ListViewType::Klijent)
                                    << QStringList{"SELECT 2, NULL AS Ime, '' AS Prezime, 'Kalem d.o.o.' AS Naziv, "
                                                   "0 AS Status"}
                                    << "Obrisati klijenta Kalem d.o.o.?";
    QTest::newRow("case") << int(ListViewType::Predmet) << predmetSql() << "Obrisati predmet P 1/2024 (Naknada stete)?";
    QTest::newRow("deadline") << int(ListViewType::Rok) << rokSql() << "Obrisati rok 15.3.2024. (Zalba)?";
    QTest::newRow("hearing") << int(ListViewType::Rociste) << rocisteSql()
                             << "Obrisati rociste 15.3.2024. 09:30:00 (Glavna rasprava)?";
    QTest::newRow("filing") << int(ListViewType::Podnesak) << podnesakSql() << "Obrisati podnesak Tuzba?";
    QTest::newRow("template") << int(ListViewType::Sablon) << sablonSql() << "Obrisati sablon Punomocje?";
    // A row with nothing to name it gets the generic question.
    QTest::newRow("nothing that names it") << int(ListViewType::Sablon) << QStringList{"SELECT 3, '' AS Ime"}
                                           << "Da li ste sigurni da zelite da obrisete podatak?";
}

void TestListView::deleteQuestionNamesTheRecord()
{
    QFETCH(int, kind);
    QFETCH(QStringList, sql);
    QFETCH(QString, question);
    // The ć in Petrović must appear unchanged in the client question.
    addClient(*m_db, {.id = 1, .ime = QStringLiteral("Ana"), .prezime = QString::fromUtf8("Petrović")});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    addDeadline(*m_db, 5, {.id = 17, .datum = Today, .opis = "Zalba"});
    addHearing(*m_db, 5, {.id = 18, .datum = Today, .vreme = "1899-12-30 09:30:00", .opis = "Glavna rasprava"});
    addFiling(*m_db, 5, {.id = 19, .imePodneska = "Tuzba", .datumKreiranja = "2024-02-01 00:00:00"});
    addTemplate(*m_db, {.id = 20, .imeSablona = "Punomocje"});
    if (ListViewType(kind) == ListViewType::Klijent)
        m_query->setColumnKind(QStringLiteral("Status"), FieldKind::Boolean);
    // Status is hidden for every kind; row 1 is the first record after the add-new row.
    fillList(ListViewType(kind), sql, 1, {QStringLiteral("Status")});
    QCOMPARE(m_list->deleteQuestion(1), question);
}

void TestListView::hundredThousandRowsFillAndSort()
{
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 1, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    // Dates are 1 January 2015 plus (i*7919) % 4000 days, scattered over the rows; i = 4000 gives
    // 0 days, so 1.1.2015. exists. Opis takes the 997 texts "Rok 0" to "Rok 996", and odd ids are
    // settled.
    m_db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                              "INSERT INTO Rok (ID_Roka, ID_Predmeta, Datum, Opis, Status) "
                              "SELECT i, 5, %1, 'Rok ' || (i % 997), i % 2 <> 0 FROM n")
                   .arg(m_db->daysAfter("'2015-01-01'", "(i * 7919) % 4000")));
    fillList(ListViewType::Rok, rokSql(), 1, {}, 3);
    // 100,000 deadlines plus the add-new row.
    QCOMPARE(m_list->rowCount(), 100001);

    // Ascending by date: every date is no earlier than the one before it.
    m_list->sortRows(0, 1);
    QCOMPARE(m_list->captionText(0), QStringLiteral("Dodaj novi rok"));
    QCOMPARE(m_list->captionText(1), QStringLiteral("1.1.2015."));
    QDate previous;
    // Checks every 997th row, comparing each date with the previous one checked.
    for (int row = 1; row < m_list->rowCount(); row += 997) {
        const QDate date = DisplayFormat::parseDate(m_list->captionText(row));
        QVERIFY(date.isValid());
        QVERIFY(!previous.isValid() || previous <= date);
        previous = date;
    }
    m_list->sortRows(1, -1);
    // Descending by Opis, the first record holds the largest of the 997 texts.
    QCOMPARE(m_list->cellText(1, 1), QStringLiteral("Rok 996"));
}

// A long list is filled into buffers of the fill before, and a date that
// repeats from row to row is read once: each row must keep its own text, day
// and state, also where the rule reads a field that is not shown.
void TestListView::longListsKeepEveryRowInOrder()
{
    const int n = 9001; // several batches and a part of one
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    // Naziv is empty for every fifth case, Zavrsen is set for odd ids, and obligations are settled
    // when (i/2) % 2 is odd.
    m_db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO Predmet (ID_Predmeta, ID_Klijenta, Poslovni_broj, Naziv, Zavrsen, "
                              "Izmirene_obaveze) SELECT i, 1, 'P ' || i, CASE WHEN i % 5 = 0 THEN '' ELSE "
                              "'Predmet ' || i END, i % 2 <> 0, (i / 2) % 2 <> 0 FROM n")
                   .arg(n));
    // ORDER BY is added as one more part of the statement; Izmirene_obaveze is hidden but still
    // decides the mark.
    fillList(ListViewType::Predmet, predmetSql() << "ORDER BY ID_Predmeta", 1, {"Izmirene_obaveze"});
    QCOMPARE(m_list->rowCount(), n + 1);
    // Zavrsen is the last column left.
    const int zavrsen = m_list->columnCount() - 1;
    QCOMPARE(m_list->columnCaption(zavrsen), QStringLiteral("Zavrsen"));
    for (int i = 1; i <= n; ++i) {
        QCOMPARE(m_list->rowId(i), i);
        QCOMPARE(m_list->captionText(i), QStringLiteral("P %1").arg(i));
        QCOMPARE(m_list->cellText(i, 1), i % 5 == 0 ? QString("") : QStringLiteral("Predmet %1").arg(i));
        QCOMPARE(m_list->cellImage(i, zavrsen), i % 2 ? 8 : -1);
        // A finished case with unsettled obligations: i = 1 gives 1/2 = 0, so open; i = 3 gives 1,
        // settled; i = 5 gives 2, open.
        const bool open = i % 2 == 1 && (i / 2) % 2 == 0;
        QCOMPARE(m_list->stateImage(i), open ? int(ListImages::ObligationsOpen) : -1);
    }

    // Runs of the same day: each row's day and its mark of the watch window.
    m_db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO Rok (ID_Roka, ID_Predmeta, Datum, Opis, Status) "
                              "SELECT i, 1, %2, 'Rok ' || i, false FROM n")
                   .arg(n)
                   .arg(m_db->daysAfter(day(Today), "i / 7 % 9 - 4")));
    // No add-new row and a window of 2 days, so row i-1 holds deadline i, and the marked offsets
    // are 0 to 2.
    fillList(ListViewType::Rok,
             QStringList{"SELECT [Rok].[ID_Roka], [Rok].[Datum], [Rok].[Opis] FROM Rok ORDER BY [Rok].[ID_Roka];"}, 0,
             {}, 2);
    QCOMPARE(m_list->rowCount(), n);
    for (int i = 1; i <= n; ++i) {
        const int offset = i / 7 % 9 - 4;
        QCOMPARE(m_list->rowId(i - 1), i);
        QCOMPARE(m_list->captionText(i - 1), DisplayFormat::dateText(Today.addDays(offset)));
        QCOMPARE(m_list->cellText(i - 1, 1), QStringLiteral("Rok %1").arg(i));
        QCOMPARE(m_list->stateImage(i - 1), offset >= 0 && offset <= 2 ? int(ListImages::DueNow) : -1);
    }
}

// A list keeps its formatted dates from fill to fill, but not past a change of locale.
void TestListView::refillAfterALocaleChangeShowsItsDates()
{
    // Day 5 and month 3 differ, so each locale's day and month order is visible in the text.
    addTemplate(*m_db, {.id = 1, .imeSablona = "A", .datumKreiranja = QDate(2024, 3, 5)});
    const QStringList sql{"SELECT ID_Sablona, Datum_kreiranja, Ime_sablona FROM Sablon;"};
    fillList(ListViewType::Sablon, sql, 0);
    QCOMPARE(m_list->captionText(0), QStringLiteral("5.3.2024."));
    // The current default is kept and restored before the comparison, because a failing QCOMPARE
    // returns at once and would leave the English locale for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fillList(ListViewType::Sablon, sql, 0);
    const QString shown = m_list->captionText(0);
    QLocale::setDefault(before);
    QCOMPARE(shown, QStringLiteral("3/5/2024"));
}

void TestListView::readErrorDeepInALongListKeepsTheRowsBeforeIt()
{
    addClient(*m_db, {.id = 1, .ime = "Ana", .prezime = "Petrovic"});
    // 7000 cases, enough that the failing row 5000 comes well after the first rows are read.
    m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 7000) "
               "INSERT INTO Predmet (ID_Predmeta, ID_Klijenta, Poslovni_broj, Naziv, Zavrsen, Izmirene_obaveze) "
               "SELECT i, 1, 'P ' || i, 'Predmet', false, false FROM n");
    // The engine fails on the 5,000th row: an integer overflow on the file; a
    // division by zero on the server, which reads the rows in the order
    // stored (an order it sorts would compute every row before the first).
    const QString failing = m_db->onServer() ? QStringLiteral("CAST(1 / (ID_Predmeta - 5000) AS text)")
                                             : QStringLiteral("abs(-9223372036854775807 - 1)");
    bool thrown = false;
    try {
        fillList(ListViewType::Predmet,
                 QStringList{QStringLiteral("SELECT ID_Predmeta, Poslovni_broj, CASE WHEN ID_Predmeta = 5000 THEN %1 "
                                            "ELSE Naziv END AS Naziv, Zavrsen, Izmirene_obaveze FROM Predmet%2")
                                 .arg(failing, m_db->onServer() ? QString() : QStringLiteral(" ORDER BY ID_Predmeta"))},
                 1);
    } catch (const DbError &) {
        thrown = true;
    }
    QVERIFY(thrown);
    // The add-new row and the 4999 cases before the failing one are kept, in order.
    QCOMPARE(m_list->rowCount(), 1 + 4999);
    QCOMPARE(m_list->rowId(4999), 4999);
    QCOMPARE(m_list->captionText(4999), QStringLiteral("P 4999"));
    // The query is closed after the error, as in the missing-field test.
    QVERIFY(!m_query->isOpen());
}

QTEST_MAIN(TestListView)
#include "tst_listview.moc"
