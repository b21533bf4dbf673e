// The case editor: its tabs and lists, the client line, and the formation
// date kept as text in the user's short date format.
#include "EditorFixture.h"
#include "binding/BoundControls.h"
#include "editors/FormationDate.h"
#include "editors/PredmetUnit.h"
#include "editors/RokUnit.h"
#include "lists/Frame.h"
#include "lists/ListImages.h"
#include "ui/DisplayFormat.h"

#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>

using namespace EditorTest;
using namespace TestSupport;

namespace {

// Serbian in Latin script, whose short date format writes "1.2.2026." with a trailing dot; init
// makes it the default before every test and cleanup puts the C locale back.
const QLocale Serbian(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);

// Looks the tab up by its widget, so the checks do not depend on where each tab sits in
// PageControl.
bool tabEnabled(TPredmetForm *f, QWidget *tab) { return f->PageControl->isTabEnabled(f->PageControl->indexOf(tab)); }

// Caption text of every row in order, the add-new row included, e.g. {"Dodaj novi podnesak",
// "tuzba"} for case 10's filings.
QStringList captions(TDFrame *frame)
{
    QStringList out;
    for (int row = 0; row < frame->listView()->rowCount(); ++row)
        out << frame->listView()->captionText(row);
    return out;
}

QStringList columns(TDFrame *frame)
{
    QStringList out;
    for (int c = 0; c < frame->listView()->columnCount(); ++c)
        out << frame->listView()->columnCaption(c);
    return out;
}

// Brings the frame's tab forward first so the list is on screen and the row's rectangle lies in
// its viewport; then a click selects the row and a double click at the same centre opens it,
// arriving through the viewport as real mouse input would.
void doubleClickRow(TPredmetForm *f, TDFrame *frame, int row)
{
    f->PageControl->setCurrentWidget(frame->parentWidget());
    DListView *list = frame->listView();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Turns a test value into SQL text: a null QVariant gives NULL, anything else its text in single
// quotes, e.g. "1.2.2026." gives '1.2.2026.'.
QString sqlLiteral(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : u'\'' + value.toString() + u'\'';
}

// Gives 1 when case id holds exactly value in Datum_formiranja, else 0; IS NOT DISTINCT FROM makes
// a stored NULL match NULL, where = would yield NULL and count nothing.
qint64 storedDateIs(Office &o, int id, const QVariant &value)
{
    return o.count(
        QString("SELECT count(*) FROM Predmet WHERE ID_Predmeta=%1 AND Datum_formiranja IS NOT DISTINCT FROM %2")
            .arg(id)
            .arg(sqlLiteral(value)));
}

} // namespace

class TestPredmetForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    // The office writes dates the Serbian way ("1.2.2026.").
    void init() { QLocale::setDefault(Serbian); }
    // Restores the C locale after every test, including the ones that set their own, before
    // waiting for all windows to close.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        QTRY_COMPARE(visibleTopLevelCount(), 0);
    }

    // Each row gives a text and the date it must read as; an invalid QDate means the text is
    // refused. With the test's Now as reference, two-digit years 26 and 45 go to the 2000s and 46
    // to the 1900s, so 45 and 46 mark the boundary; ISO date and moment are read too, and
    // "2/1/2026" is refused under the Serbian default.
    void formationDateReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("four-digit year") << "1.2.2026." << QDate(2026, 2, 1);
        QTest::newRow("leading zeros") << "01.02.2026." << QDate(2026, 2, 1);
        QTest::newRow("blanks around") << "  1.2.2026. " << QDate(2026, 2, 1);
        QTest::newRow("two-digit year, this century") << "1.2.26." << QDate(2026, 2, 1);
        QTest::newRow("two-digit year, near future") << "1.2.45." << QDate(2045, 2, 1);
        QTest::newRow("two-digit year, last century") << "1.2.46." << QDate(1946, 2, 1);
        QTest::newRow("ISO date") << "2026-02-01" << QDate(2026, 2, 1);
        QTest::newRow("ISO moment") << "2026-02-01 00:00:00" << QDate(2026, 2, 1);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("words") << "prosle godine" << QDate();
        QTest::newRow("no such day") << "31.2.2026." << QDate();
        QTest::newRow("another format") << "2/1/2026" << QDate();
    }
    void formationDateReading()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(FormationDate::fromText(text, Now.date()), date);
    }

    // Each row sets a default locale and gives how QDate(2026, 3, 5) is written in its short
    // format; fromText must read that very text back, so reading follows the same default locale
    // as writing.
    void formationDateRoundTripsInEveryFormat_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("written");
        QTest::newRow("Serbian") << Serbian << "5.3.2026.";
        QTest::newRow("C") << QLocale::c() << "5 Mar 2026";
        QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << "3/5/2026";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "05.03.2026";
    }
    void formationDateRoundTripsInEveryFormat()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, written);
        QLocale::setDefault(locale);
        const QDate day(2026, 3, 5);
        QCOMPARE(FormationDate::toText(day), written);
        QCOMPARE(FormationDate::fromText(written, Now.date()), day);
        // A day early in the century keeps it: the year is written in full.
        const QDate old(1905, 11, 30);
        QCOMPARE(FormationDate::fromText(FormationDate::toText(old), Now.date()), old);
    }

    void newCaseThenFirstSave()
    {
        Office o(currentEngine());
        // A new case under client 1: mode 0, the deadline, hearing and filing tabs disabled until
        // the case has a key, and the picker at today.
        TPredmetForm *f = o.openNew<TPredmetForm>(ListViewType::Predmet, 1);
        QVERIFY(f);
        QCOMPARE(f->Mode, quint8(0));
        QCOMPARE(f->windowTitle(), QString("Dodavanje novog predmeta"));
        QCOMPARE(f->PredmetEdit->text(), QString());
        // Before the save the client line has five blanks between the name and Naziv; after it,
        // two, as the stored case shows.
        QCOMPARE(f->KlijentEdit->text(), QString("Ana Perić     Agencija"));
        QCOMPARE(f->PageControl->currentWidget(), f->General);
        for (QWidget *tab : {f->RokTab, f->RocisteTab, f->PodnesakTab})
            QVERIFY(!tabEnabled(f, tab));
        QCOMPARE(f->DateTimePicker->date(), Now.date());
        QVERIFY(!f->DBZavrsen->isChecked() && !f->DBObaveze->isChecked());
        QVERIFY(barEnabled(f->DBNavigator));
        QCOMPARE(baseOf(f->DBEdit1), Aqua);
        QCOMPARE(baseOf(f->DateTimePicker), Aqua);

        type(f->DBEdit1, "P 3/2026");
        type(f->DBEdit2, "Ugovor");
        post(f->DBNavigator);
        // The new case's key is taken as the highest ID_Predmeta after the insert.
        const int key = int(o.count("SELECT max(ID_Predmeta) FROM Predmet"));
        QCOMPARE(
            o.count(QString("SELECT count(*) FROM Predmet WHERE ID_Predmeta=%1 AND ID_Klijenta=1 AND Zavrsen=false "
                            "AND Izmirene_obaveze=false AND Naziv='Ugovor' AND Poslovni_broj='P 3/2026'")
                        .arg(key)),
            1);
        // The picker was left at today, whose day is stored as text in the default short format,
        // the literal here.
        QCOMPARE(storedDateIs(o, key, "15.12.2026."), 1);
        // The first save switches the editor to a stored record: mode 1, the new key, a caption
        // from Naziv, the bar disabled until the next change, and each list holding only its
        // add-new row.
        QCOMPARE(f->Mode, quint8(1));
        QCOMPARE(f->RecordId, key);
        QCOMPARE(f->windowTitle(), QString("Predmet: Ugovor"));
        QCOMPARE(f->PredmetEdit->text(), QString("Ugovor"));
        QCOMPARE(f->KlijentEdit->text(), QString("Ana Perić  Agencija"));
        QVERIFY(!barEnabled(f->DBNavigator));
        for (QWidget *tab : {f->RokTab, f->RocisteTab, f->PodnesakTab})
            QVERIFY(tabEnabled(f, tab));
        QCOMPARE(captions(f->RokFrame), QStringList{"Dodaj novi rok"});
        QCOMPARE(captions(f->RocisteFrame), QStringList{"Dodaj novo rociste"});
        QCOMPARE(captions(f->PodnesakFrame), QStringList{"Dodaj novi podnesak"});
    }

    void storedCaseShowsItsClientAndLists()
    {
        Office o(currentEngine());
        // One filing under case 10 and one under case 11, so the filing list below shows case 10's
        // alone.
        addFiling(o.db, 10, {.id = 40, .imePodneska = "tuzba", .datumKreiranja = QDate(2026, 12, 1)});
        addFiling(o.db, 11, {.id = 41, .imePodneska = "druga", .datumKreiranja = QDate(2026, 12, 2)});
        TPredmetForm *f = o.open<TPredmetForm>(ListViewType::Predmet, 10);
        QCOMPARE(f->windowTitle(), QString("Predmet: Razvod"));
        QCOMPARE(f->PredmetEdit->text(), QString("Razvod"));
        QCOMPARE(f->ParentId, 1);
        QCOMPARE(f->KlijentEdit->text(), QString("Ana Perić  Agencija"));
        QCOMPARE(f->DBEdit1->text(), QString("P 1/2026"));
        QCOMPARE(captions(f->RokFrame).size(), 2);
        // Row 0 is the add-new row, so row 1 is the first record: deadline 20 here, hearing 30
        // below.
        QCOMPARE(f->RokFrame->listView()->rowId(1), 20);
        // The deadline list inside a case leaves out the case columns.
        QVERIFY(!columns(f->RokFrame).contains("Poslovni broj"));
        QVERIFY(!columns(f->RokFrame).contains("Naziv predmeta"));
        QCOMPARE(columns(f->RocisteFrame), (QStringList{"Datum", "Vreme", "Opis", "Odrzano"}));
        QCOMPARE(f->RocisteFrame->listView()->rowId(1), 30);
        QCOMPARE(columns(f->PodnesakFrame), (QStringList{"Ime podneska", "Datum kreiranja"}));
        QCOMPARE(captions(f->PodnesakFrame), (QStringList{"Dodaj novi podnesak", "tuzba"}));

        // A client without first name and surname: the blanks stay.
        TPredmetForm *other = o.open<TPredmetForm>(ListViewType::Predmet, 11);
        // Case 11's client has neither first name nor surname; the three blanks before Firma are
        // kept.
        QCOMPARE(other->KlijentEdit->text(), QString("   Firma"));
    }

    void onlyTheDateChangedThenDiscardedOrSaved()
    {
        Office o(currentEngine());
        TPredmetForm *f = o.open<TPredmetForm>(ListViewType::Predmet, 10);
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 2, 1));
        QVERIFY(!barEnabled(f->DBNavigator));
        // A change of the picker alone enables the bar; discarding puts back both the picker and
        // the stored text, and a post stores the new day as "5.3.2026." while the General tab
        // stays in front.
        f->DateTimePicker->setDate(QDate(2026, 3, 5));
        QVERIFY(barEnabled(f->DBNavigator));
        QCOMPARE(baseOf(f->DBEdit1), Aqua);
        discard(f->DBNavigator);
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 2, 1));
        QVERIFY(!barEnabled(f->DBNavigator));
        QCOMPARE(storedDateIs(o, 10, "1.2.2026."), 1);

        f->DateTimePicker->setDate(QDate(2026, 3, 5));
        post(f->DBNavigator);
        QCOMPARE(storedDateIs(o, 10, "5.3.2026."), 1);
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 3, 5));
        QCOMPARE(f->PageControl->currentWidget(), f->General);
    }

    void storedDateText_data()
    {
        // Each row stores a value in Datum_formiranja and gives how the editor reads it (invalid
        // when it cannot), the label text shown in its place, and what the column holds after a
        // save of another field.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("readAs");  // invalid: not readable
        QTest::addColumn<QString>("shown"); // beside the picker
        QTest::addColumn<QVariant>("afterOtherSave");
        QTest::newRow("unreadable") << QVariant("mart 2020") << QDate() << "Upisano: mart 2020"
                                    << QVariant("mart 2020");
        QTest::newRow("another format") << QVariant("2/1/2026") << QDate() << "Upisano: 2/1/2026"
                                        << QVariant("2/1/2026");
        QTest::newRow("empty") << QVariant("") << QDate() << "Datum nije upisan" << QVariant("");
        QTest::newRow("null") << QVariant() << QDate() << "Datum nije upisan" << QVariant();
        // A readable date is written back in full, "1.2.2026.", even by a save of another field,
        // while unreadable, empty and null values are kept as they are.
        QTest::newRow("two-digit year") << QVariant("1.2.26.") << QDate(2026, 2, 1) << "" << QVariant("1.2.2026.");
        QTest::newRow("ISO") << QVariant("2026-02-01") << QDate(2026, 2, 1) << "" << QVariant("1.2.2026.");
    }
    void storedDateText()
    {
        QFETCH(QVariant, stored);
        QFETCH(QDate, readAs);
        QFETCH(QString, shown);
        QFETCH(QVariant, afterOtherSave);
        Office o(currentEngine());
        // The value is written straight into the table, bypassing the editor's own date writing.
        o.db.exec(QString("UPDATE Predmet SET Datum_formiranja=%1 WHERE ID_Predmeta=10").arg(sqlLiteral(stored)));
        TPredmetForm *f = o.open<TPredmetForm>(ListViewType::Predmet, 10);
        // The label beside the picker is visible just when the stored text could not be read as a
        // date.
        QCOMPARE(f->DatumFormiranjaTekst->isVisible(), !readAs.isValid());
        if (readAs.isValid())
            QCOMPARE(f->DateTimePicker->date(), readAs);
        else
            QCOMPARE(f->DatumFormiranjaTekst->text(), shown);

        // A save of another field leaves an unreadable text alone.
        type(f->DBEdit6, "Markovic");
        post(f->DBNavigator);
        QCOMPARE(o.count("SELECT count(*) FROM Predmet WHERE ID_Predmeta=10 AND Sudija='Markovic'"), 1);
        QCOMPARE(storedDateIs(o, 10, afterOtherSave), 1);
        QCOMPARE(f->DatumFormiranjaTekst->isVisible(), !readAs.isValid());

        // So does a discarded change of the picker.
        f->DateTimePicker->setDate(QDate(2026, 3, 5));
        discard(f->DBNavigator);
        QCOMPARE(storedDateIs(o, 10, afterOtherSave), 1);
        QCOMPARE(f->DatumFormiranjaTekst->isVisible(), !readAs.isValid());

        // A date the user picks replaces it.
        f->DateTimePicker->setDate(QDate(2026, 3, 5));
        post(f->DBNavigator);
        QCOMPARE(storedDateIs(o, 10, "5.3.2026."), 1);
        QVERIFY(!f->DatumFormiranjaTekst->isVisible());
    }

    void deadlineListMarksWithinTheWatchWindow()
    {
        Office o(currentEngine());
        // The fixture's watch window is 3 days; deadline 20 in row 1 is due five days ahead, so it
        // carries no mark (-1) until the window is widened to 5.
        QCOMPARE(o.options.DAYS_TO_WATCH, 3);
        TPredmetForm *f = o.open<TPredmetForm>(ListViewType::Predmet, 10);
        // Due on the 20th, five days after today.
        QCOMPARE(f->RokFrame->listView()->stateImage(1), -1);
        o.options.DAYS_TO_WATCH = 5;
        // After this reload the list's daysToWatch is 5, and the deadline five days out is marked
        // DueNow.
        Program::reloadEveryWindow(o.db.connection(), o.area); // as the options' save does
        QCOMPARE(f->RokFrame->listView()->daysToWatch(), 5);
        QCOMPARE(f->RokFrame->listView()->stateImage(1), int(ListImages::DueNow));
    }

    void addNewRowsOpenEditorsUnderTheCase()
    {
        Office o(currentEngine());
        TPredmetForm *f = o.open<TPredmetForm>(ListViewType::Predmet, 10);
        // Row 0 of the deadline list is the add-new row, so this opens a new deadline under case
        // 10.
        doubleClickRow(f, f->RokFrame, 0);
        QCOMPARE(o.editors<TRokForm>().size(), 1);
        TRokForm *rok = o.editors<TRokForm>().first();
        QCOMPARE(rok->windowTitle(), QString("Dodavanje novog roka"));
        QCOMPARE(rok->Mode, quint8(0));
        QCOMPARE(rok->ParentId, 10);
        type(rok->DBEdit2, "nova zalba");
        post(rok->DBNavigator1);
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE ID_Predmeta=10 AND Opis='nova zalba'"), 1);

        // Polled until the list holds three rows: the add-new row, deadline 20 and the new
        // deadline.
        QTRY_COMPARE(f->RokFrame->listView()->rowCount(), 3); // the case's list follows the save
        o.area.setActiveSubWindow(f->subWindow());
        // The new deadline's caption is today's date text, which locates its row for the mark
        // check below.
        QVERIFY(captions(f->RokFrame).contains(DisplayFormat::dateText(Now.date())));
        // Today is within the watch window.
        const int newRow = captions(f->RokFrame).indexOf(DisplayFormat::dateText(Now.date()));
        QCOMPARE(f->RokFrame->listView()->stateImage(newRow), int(ListImages::DueNow));

        // A record row opens its own editor; the filing list's add-new row a new filing under the case.
        doubleClickRow(f, f->RokFrame, captions(f->RokFrame).indexOf(DisplayFormat::dateText(QDate(2026, 12, 20))));
        QCOMPARE(o.editors<TRokForm>().size(), 2);
        QCOMPARE(o.editors<TRokForm>().last()->RecordId, 20);
        o.area.setActiveSubWindow(f->subWindow());
        doubleClickRow(f, f->PodnesakFrame, 0);
        // Four subwindows: the case, the new deadline's editor, which stays open after its save,
        // deadline 20 and the new filing; the newest by creation order is the filing.
        QCOMPARE(o.area.subWindowList().size(), 4);
        auto *filing = qobject_cast<DForm *>(o.area.subWindowList(QMdiArea::CreationOrder).last()->widget());
        QVERIFY(filing);
        QCOMPARE(filing->editorKind(), ListViewType::Podnesak);
        QCOMPARE(filing->ParentId, 10);
        QCOMPARE(filing->Mode, quint8(0));
    }

    void activationKeepsAnUnconfirmedChangeAndRefreshesTheLists()
    {
        Office o(currentEngine());
        TPredmetForm *f = o.open<TPredmetForm>(ListViewType::Predmet, 10);
        type(f->DBEdit6, "Markovic");
        f->DateTimePicker->setDate(QDate(2026, 3, 5));
        f->PageControl->setCurrentWidget(f->RocisteTab);
        addHearing(o.db, 10,
                   {.id = 31, .datum = QDate(2026, 12, 22), .vreme = QTime(11, 0), .opis = "glavno", .alarm = 30});
        // The changes are left unsaved and the hearings tab in front while hearing 31 is added in
        // the database; switching away and back must keep all three and reload the list to the
        // add-new row, 30 and 31.
        o.switchAwayAndBack(f);
        QCOMPARE(f->DBEdit6->text(), QString("Markovic"));
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 3, 5));
        QVERIFY(barEnabled(f->DBNavigator));
        QCOMPARE(f->RocisteFrame->listView()->rowCount(), 3);
        QCOMPARE(f->PageControl->currentWidget(), f->RocisteTab);
        post(f->DBNavigator);
        // Both kept changes are stored by the one post: the judge, and the date written as
        // "5.3.2026.".
        QCOMPARE(o.count("SELECT count(*) FROM Predmet WHERE ID_Predmeta=10 AND Sudija='Markovic' AND "
                         "Datum_formiranja='5.3.2026.'"),
                 1);

        // A new case's editor does nothing on activation: what was typed stays.
        TPredmetForm *fresh = o.openNew<TPredmetForm>(ListViewType::Predmet, 2);
        type(fresh->DBEdit2, "Novi");
        o.switchAwayAndBack(fresh);
        QCOMPARE(fresh->DBEdit2->text(), QString("Novi"));
        QCOMPARE(fresh->AllPredmetQuery->state(), RowSet::State::Inserting);
    }

    void tabOrderAndNames()
    {
        Office o(currentEngine());
        TPredmetForm *f = o.open<TPredmetForm>(ListViewType::Predmet, 10);
        QCOMPARE(f->PageControl->tabText(1), QString("Rokovi"));
        QCOMPARE(f->PageControl->tabText(2), QString("Rocista"));
        QCOMPARE(f->PageControl->tabText(3), QString("Podnesci"));
        QCOMPARE(f->DateTimePicker->accessibleName(), QString("Datum formiranja"));
        QCOMPARE(f->DBEdit4->accessibleName(), QString("Suprotna strana"));
        QCOMPARE(f->DBMemo1->accessibleName(), QString("Napomena"));
        type(f->DBEdit1, "x"); // the record bar takes the focus only while it is enabled
        // The Tab chain from DBEdit1 onwards, through the record bar's post and cancel buttons and
        // on to the picker last.
        const QList<QWidget *> expected{f->DBEdit2,
                                        f->DBEdit4,
                                        f->DBEdit5,
                                        f->DBEdit6,
                                        f->DBObaveze,
                                        f->DBZavrsen,
                                        f->DBMemo1,
                                        f->DBNavigator->postButton(),
                                        f->DBNavigator->cancelButton(),
                                        f->DateTimePicker};
        for (QWidget *next : expected) {
            // Each Tab goes to whichever widget holds the focus now, so the chain is walked the
            // way a user pressing Tab would walk it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }
};

QTEST_MAIN(TestPredmetForm)
#include "tst_predmetform.moc"
