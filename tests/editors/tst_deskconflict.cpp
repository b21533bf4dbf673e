// Two desks editing one record through the editors: the save that comes
// second is told so, keeps what was typed, and offers the other desk's
// version. The fixture's connection is this desk; a second connection on the
// same database (a file, or one on the server) is the other desk.
#include "EditorFixture.h"
#include "binding/BoundControls.h"
#include "data/DbError.h"
#include "data/DbValue.h"
#include "data/ReadQuery.h"
#include "editors/RocisteUnit.h"

#include <QDateEdit>

using namespace EditorTest;
using namespace TestSupport;

namespace {

const QString ChangedText =
    QStringLiteral("Zapis je u medjuvremenu izmenio drugi korisnik. Vase izmene nisu sacuvane.");

struct Desks : Office
{
    DatabaseConnection other;

    Desks() : Office(currentEngine())
    {
        addFiling(db, 10, {.id = 40, .imePodneska = "tuzba", .datumKreiranja = QDate(2026, 12, 1)});
        addTemplate(db, {.id = 50, .imeSablona = "opsti", .datumKreiranja = QDate(2026, 11, 1)});
        const QString error = other.open(db.path(), QString());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // A statement of the other desk, committed at once, through the
    // program's own statements as another copy of the program runs it.
    void otherDesk(const QString &sql)
    {
        try {
            ReadQuery write(&other);
            write.setSql(sql);
            write.exec();
        } catch (const DbError &error) {
            QFAIL(qPrintable(error.message() + u' ' + error.detail()));
        }
    }
    // The first row's columns as the database now holds them, joined by
    // spaces; empty without a row.
    QString stored(const QString &sql)
    {
        ReadQuery query(&other);
        query.setSql(sql);
        query.open();
        if (query.eof())
            return QString();
        QStringList values;
        for (int i = 0; i < query.fieldCount(); ++i)
            values << DbValue::toStorage(query.value(i)).toString();
        return values.join(u' ');
    }
};

BoundEdit *editOf(QWidget *form, const QString &field)
{
    for (BoundEdit *edit : form->findChildren<BoundEdit *>())
        if (edit->dataField() == field)
            return edit;
    return nullptr;
}

RecordBar *barOf(QWidget *form) { return form->findChildren<RecordBar *>().value(0); }

// Replaces a field's text by typing, as a user does.
void retype(BoundEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestDeskConflict : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    // Each editor: the other desk changed the field meanwhile; the save says
    // so, and loading their version shows it.
    void everyEditorLoadsTheirVersion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("client") << int(ListViewType::Klijent) << 1 << "Klijent"
                                << "ID_Klijenta"
                                << "Ime";
        QTest::newRow("case") << int(ListViewType::Predmet) << 10 << "Predmet"
                              << "ID_Predmeta"
                              << "Naziv";
        QTest::newRow("deadline") << int(ListViewType::Rok) << 20 << "Rok"
                                  << "ID_Roka"
                                  << "Opis";
        QTest::newRow("hearing") << int(ListViewType::Rociste) << 30 << "Rociste"
                                 << "ID_Rocista"
                                 << "Opis";
        QTest::newRow("filing") << int(ListViewType::Podnesak) << 40 << "Podnesak"
                                << "ID_Podneska"
                                << "Ime_podneska";
        QTest::newRow("template") << int(ListViewType::Sablon) << 50 << "Sablon"
                                  << "ID_Sablona"
                                  << "Ime_sablona";
    }
    void everyEditorLoadsTheirVersion()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, field);
        Desks o;
        auto *f = o.open<RecordEditor>(ListViewType(kind), id);
        QVERIFY(f);
        BoundEdit *edit = editOf(f, field);
        QVERIFY(edit);

        o.otherDesk(QString("UPDATE %1 SET %2=\"njihovo\" WHERE %3=%4").arg(table, field, key).arg(id));
        retype(edit, "moje");
        ModalDriver driver;
        driver.pressOnNextModal("Ucitaj njihovu verziju");
        post(barOf(f));
        QVERIFY(driver.handled());
        QVERIFY(driver.seenText().startsWith(ChangedText));
        QCOMPARE(edit->text(), QString("njihovo"));
        QCOMPARE(f->recordQuery()->state(), RowSet::State::Browsing);
        QVERIFY(!f->hasUnconfirmedChanges());
        QCOMPARE(o.stored(QString("SELECT %1 FROM %2 WHERE %3=%4").arg(field, table, key).arg(id)), "njihovo");
    }

    // "Odustani" leaves the window as it was (the next save asks again);
    // keeping one's changes shows the other desk's values in the fields not
    // changed here, and the next save writes over their record.
    void keepMineThenSaveOverTheirs()
    {
        Desks o;
        auto *f = o.open<RecordEditor>(ListViewType::Klijent, 1);
        o.otherDesk("UPDATE Klijent SET Ime=\"Vera\", Prezime=\"Marić\" WHERE ID_Klijenta=1");
        retype(editOf(f, "Ime"), "Jovana");

        ModalDriver driver;
        driver.pressOnNextModal("Odustani");
        driver.pressOnNextModal("Zadrzi moje izmene");
        post(barOf(f));
        QCOMPARE(editOf(f, "Ime")->text(), QString("Jovana"));
        QCOMPARE(editOf(f, "Prezime")->text(), QString("Perić"));
        QVERIFY(f->hasUnconfirmedChanges());
        post(barOf(f));
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), (QStringList{"Upozorenje", "Upozorenje"}));
        QCOMPARE(editOf(f, "Ime")->text(), QString("Jovana"));
        QCOMPARE(editOf(f, "Prezime")->text(), QString("Marić"));
        QCOMPARE(o.stored("SELECT Ime, Prezime FROM Klijent WHERE ID_Klijenta=1"), "Vera Marić");

        post(barOf(f)); // no question this time
        QCOMPARE(f->recordQuery()->state(), RowSet::State::Browsing);
        QCOMPARE(o.stored("SELECT Ime, Prezime FROM Klijent WHERE ID_Klijenta=1"), "Jovana Marić");
    }

    // The hearing's pickers are written at every save: one left as it was
    // neither undoes the other desk's move nor counts as a conflict, and after
    // keeping one's changes it shows their date.
    void hearingPickersFollowTheOtherDesk()
    {
        Desks o;
        auto *f = o.open<TRocisteForm>(ListViewType::Rociste, 30);
        o.otherDesk("UPDATE Rociste SET Datum=\"2026-12-22 00:00:00\" WHERE ID_Rocista=30");
        retype(f->DBEdit3, "glavna");
        post(f->DBNavigator1);
        QCOMPARE(o.stored("SELECT Datum, Opis, Alarm FROM Rociste"), "2026-12-22 00:00:00 glavna 30");
        QCOMPARE(f->DatePicker->date(), QDate(2026, 12, 22)); // reloaded after the save

        o.otherDesk("UPDATE Rociste SET Datum=\"2026-12-23 00:00:00\", Opis=\"odlozeno\" WHERE ID_Rocista=30");
        retype(f->DBEdit3, "zavrsna");
        ModalDriver driver;
        driver.pressOnNextModal("Zadrzi moje izmene");
        post(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(f->DatePicker->date(), QDate(2026, 12, 23));
        post(f->DBNavigator1);
        QCOMPARE(o.stored("SELECT Datum, Opis, Alarm FROM Rociste"), "2026-12-23 00:00:00 zavrsna 30");
    }

    // A record deleted at the other desk is said to be gone, not changed.
    void deletedRecordIsReportedAsGone()
    {
        Desks o;
        auto *f = o.open<RecordEditor>(ListViewType::Rok, 20);
        o.otherDesk("DELETE ID_Roka FROM Rok WHERE ID_Roka=20");
        retype(editOf(f, "Opis"), "zalba na presudu");
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        post(barOf(f));
        QVERIFY(driver.handled());
        QVERIFY(driver.seenText().contains("vise ne postoji"));
        QCOMPARE(editOf(f, "Opis")->text(), QString("zalba na presudu"));
        QVERIFY(!barEnabled(barOf(f)));
    }
};

QTEST_MAIN(TestDeskConflict)
#include "tst_deskconflict.moc"
