// Unusual input and a busy database through the real editor windows: what is
// typed is stored and read back unchanged, or refused with the values kept.
#include "EditorFixture.h"
#include "binding/BoundControls.h"
#include "editors/KlijentUnit.h"
#include "editors/RokUnit.h"

#include <QDateEdit>
#include <QLineEdit>
#include <memory>
#include <sqlite3.h>

using namespace EditorTest;
using namespace TestSupport;

class TestEditorInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    void textsReadBackUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QString("O'Brien \"Jovanović\"");
        QTest::newRow("wildcards") << QString("100% _tačno_");
        QTest::newRow("emoji") << QString("Ana 😀 👩‍⚖️");
        QTest::newRow("right to left") << QString("עורך דין مكتب");
        QTest::newRow("Cyrillic and decomposed") << QString::fromUtf8("Ђорђе S\xcc\x8c");
        QTest::newRow("exactly 50") << QString(50, u'ž');
    }
    void textsReadBackUnchanged()
    {
        QFETCH(QString, text);
        Office o(currentEngine());
        TKlijentForm *f = o.openNew<TKlijentForm>(ListViewType::Klijent, 0);
        f->NazivEdit->setText(text);
        emit f->NazivEdit->textEdited(text);
        post(f->DBNavigator1);
        QCOMPARE(f->Mode, quint8(1));
        TKlijentForm *again = o.open<TKlijentForm>(ListViewType::Klijent, f->RecordId);
        QCOMPARE(again->NazivEdit->text(), text);
    }

    void overLongAndExtremeDates()
    {
        Office o(currentEngine());
        TKlijentForm *f = o.openNew<TKlijentForm>(ListViewType::Klijent, 0);
        const QString tooLong(51, u'x');
        f->NazivEdit->setText(tooLong);
        emit f->NazivEdit->textEdited(tooLong);
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        post(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenText(), QString("Nekorektni podaci!"));
        QCOMPARE(f->NazivEdit->text(), tooLong);

        // The picker's own limits hold the dates a deadline can take; both ends store and read back.
        TRokForm *rok = o.open<TRokForm>(ListViewType::Rok, 20);
        for (const QDate &day : {rok->DateTimePicker->minimumDate(), rok->DateTimePicker->maximumDate()}) {
            rok->DateTimePicker->setDate(day);
            post(rok->DBNavigator1);
            QCOMPARE(rok->DateTimePicker->date(), day);
            QCOMPARE(o.count(QString("SELECT count(*) FROM Rok WHERE ID_Roka=20 AND Datum='%1 00:00:00'")
                                 .arg(day.toString("yyyy-MM-dd"))),
                     1);
        }
    }

    // Every editor opens with the focus in its first field, so typing goes
    // into the record at once; a stored record as a new one.
    void editorsOpenInTheirFirstField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::newRow("client, new") << int(ListViewType::Klijent) << 0 << 0 << "Ime";
        QTest::newRow("client, stored") << int(ListViewType::Klijent) << 1 << 1 << "Ime";
        QTest::newRow("case") << int(ListViewType::Predmet) << 1 << 10 << "Poslovni broj";
        QTest::newRow("deadline") << int(ListViewType::Rok) << 1 << 20 << "Datum";
        QTest::newRow("hearing") << int(ListViewType::Rociste) << 0 << 10 << "Opis";
        QTest::newRow("filing") << int(ListViewType::Podnesak) << 0 << 10 << "Datum";
        QTest::newRow("template") << int(ListViewType::Sablon) << 0 << 0 << "Ime sablona";
    }
    void editorsOpenInTheirFirstField()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(int, id);
        QFETCH(QString, field);
        Office o(currentEngine());
        if (mode == 1)
            OpenRecordEditor(o.context, ListViewType(kind), id);
        else
            OpenNewRecordEditor(o.context, ListViewType(kind), id);
        QMdiSubWindow *window = o.area.activeSubWindow();
        QVERIFY(window);
        QWidget *focus = window->widget()->focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->accessibleName(), field);
        QTRY_COMPARE(QApplication::focusWidget(), focus);
    }

    // Another program holds the database while the user saves (on a file a
    // write lock of another connection, on a server another desk's
    // transaction holding the table): one clear message, the values stay,
    // and the save can be repeated once it lets go.
    void aBusyDatabaseKeepsTheValuesAndTheSaveCanBeRepeated()
    {
        Office o(currentEngine());
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        type(f->DBEdit2, " - izmenjeno");
        auto other = std::make_unique<HeldDatabase>(o.db, "Rok", false);
        QVERIFY(other->isHeld());
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        post(f->DBNavigator1);
        QVERIFY(driver.handled());
        QVERIFY2(driver.seenText().contains("zauzeta") && driver.seenText().contains("ponovi"),
                 qPrintable(driver.seenText()));
        QCOMPARE(f->DBEdit2->text(), QString("zalba - izmenjeno"));
        QCOMPARE(f->RokQuery->state(), RowSet::State::Editing);
        other.reset();
        post(f->DBNavigator1);
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE Opis='zalba - izmenjeno'"), 1);
    }

    // The database file deleted while the program runs: the save is refused
    // with one message, nothing goes into the deleted file, the values stay,
    // other windows still read what was stored. Once a copy is put back, the
    // row the editor read is not the copy's: that save is refused too (its
    // key might name another record there), and the editor opened again saves
    // into the copy.
    void aDeletedDatabaseKeepsTheValuesAndTheSaveGoesIntoTheCopyPutBack()
    {
        // About the file under the connection: a server's database has none.
        if (currentEngine() != DatabaseConnection::Engine::SQLite)
            QSKIP("a file only");
        Office o(currentEngine());
        const QString copy = o.db.folder() + "/kopija.mdb";
        QVERIFY(QFile::copy(o.db.path(), copy));
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        type(f->DBEdit2, " - izmenjeno");
        QVERIFY(QFile::remove(o.db.path()));
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        post(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTexts().size(), 1);
        QVERIFY2(driver.seenText().contains("obrisana ili zamenjena") && driver.seenText().contains("ponovi"),
                 qPrintable(driver.seenText()));
        QCOMPARE(f->DBEdit2->text(), QString("zalba - izmenjeno"));
        QCOMPARE(f->RokQuery->state(), RowSet::State::Editing);
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE Opis='zalba - izmenjeno'"), 0); // the open file, unchanged
        TKlijentForm *client = o.open<TKlijentForm>(ListViewType::Klijent, 1);
        QCOMPARE(client->NazivEdit->text(), QString("Agencija"));

        QVERIFY(QFile::copy(copy, o.db.path()));
        driver.pressOnNextModal("OK");
        post(f->DBNavigator1);
        QVERIFY(driver.handled());
        QVERIFY2(driver.seenText().contains("zatvorite prozor i otvorite zapis ponovo"), qPrintable(driver.seenText()));
        QCOMPARE(f->DBEdit2->text(), QString("zalba - izmenjeno"));
        f->RokQuery->cancel(); // what was typed is dropped, so closing asks nothing
        f->subWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f = o.open<TRokForm>(ListViewType::Rok, 20);
        type(f->DBEdit2, " - izmenjeno");
        post(f->DBNavigator1);
        QCOMPARE(f->RokQuery->state(), RowSet::State::Browsing);
        sqlite3 *file = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(o.db.path()).constData(), &file, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(file, "SELECT Opis FROM Rok WHERE ID_Roka=20", -1, &stmt, nullptr);
        QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))),
                 QString("zalba - izmenjeno"));
        sqlite3_finalize(stmt);
        sqlite3_close(file);
    }
};

QTEST_MAIN(TestEditorInput)
#include "tst_editorinput.moc"
