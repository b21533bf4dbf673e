/*
 * Builds and runs the editor of one case. The constructor sets the SQL of the stored-record row
 * set, the insert row set and four read-only queries, then builds the general tab and three list
 * tabs and wires the row-set signals. LoadData either opens the stored case by RecordId (Mode 1)
 * or starts an insert with defaults, then fills the client caption; RefreshLists fills the
 * deadline, hearing and filing tabs with this case's rows. Datum_formiranja is a text column
 * edited through an unbound date picker: showStoredDate parses it, m_keepStoredDate marks stored
 * text that could not be read, and the before-post handlers write the picker's date back unless
 * that flag keeps the text.
 */
#include "PredmetUnit.h"

#include "FormationDate.h"
#include "binding/BoundControls.h"
#include "binding/RecordBar.h"
#include "data/Clock.h"
#include "lists/Frame.h"
#include "settings/DOptions.h"
#include "ui/EditorFrame.h"
#include "ui/SlotGuard.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using namespace EditorFrame;

namespace {
// One column name shared by the read in showStoredDate and the writes in both before-post
// handlers, so the three stay on the same column.
const QString DatumField = QStringLiteral("Datum_formiranja");
}

// PredmetQuery reads the one stored case and AllPredmetQuery, over the whole table, is where a new
// case is inserted; setUpQueries below registers them in those roles. The four ReadQuery members
// only read.
TPredmetForm::TPredmetForm(const EditorContext &context, quint8 mode, int id)
    : RecordEditor(context, ListViewType::Predmet, mode, id), PredmetQuery(new RowSet(&context.connection, this)),
      AllPredmetQuery(new RowSet(&context.connection, this)), KlijentQuery(&context.connection),
      RokQuery(&context.connection), RocisteQuery(&context.connection), PodnesakQuery(&context.connection)
{
    setObjectName(QStringLiteral("PredmetForm"));
    setWindowTitle(QStringLiteral("Predmet"));
    resize(694, 439);

    PredmetQuery->setObjectName(QStringLiteral("PredmetQuery"));
    PredmetQuery->setSql(QStringList{
        QStringLiteral("SELECT Predmet.ID_Predmeta, Predmet.Poslovni_broj, Predmet.Zavrsen, Predmet.Izmirene_obaveze, "
                       "Predmet.Datum_formiranja, Predmet.Suprotna_strana, Predmet.Nadlezni_sud, Predmet.Napomena, "
                       "Predmet.ID_Klijenta, Predmet.Sudija, Predmet.Naziv"),
        QStringLiteral("FROM Predmet"), QStringLiteral("WHERE ID_Predmeta=:Predmet_Id;")});
    AllPredmetQuery->setObjectName(QStringLiteral("AllPredmetQuery"));
    AllPredmetQuery->setSql(QStringLiteral("select * from predmet;"));
    // The columns are selected in lower case, and showClient asks for them by these same names.
    KlijentQuery.setSql(QStringList{QStringLiteral("SELECT ime,prezime,naziv "), QStringLiteral("FROM Klijent"),
                                    QStringLiteral("WHERE ID_Klijenta=:Klijent_Id;")});
    // The join to Predmet brings the case number and name into each deadline row; RefreshLists
    // hides those two columns because every row here belongs to this case.
    RokQuery.setSql(QStringList{
        QStringLiteral("SELECT [Rok].[ID_Roka], [Rok].[Datum], [Rok].[Opis], [Rok].[Status], [Predmet].[Poslovni_broj] "
                       "AS [Poslovni broj], [Predmet].[Naziv] AS [Naziv predmeta]"),
        QStringLiteral("FROM Predmet, Rok"),
        QStringLiteral("WHERE [Predmet].[ID_Predmeta]=[Rok].[ID_Predmeta] AND [Rok].[ID_Predmeta]=:Predmet_Id"),
        QStringLiteral("ORDER BY [Rok].[Datum];")});
    RocisteQuery.setSql(QStringList{
        QStringLiteral("SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[Opis], "
                       "[Rociste].[Odrzano]"),
        QStringLiteral("FROM Predmet, Rociste"),
        QStringLiteral("WHERE [Predmet].[ID_Predmeta]=[Rociste].[ID_Predmeta] AND [Rociste].[ID_Predmeta]=:Predmet_id"),
        QStringLiteral("ORDER BY [Rociste].[Datum];")});
    PodnesakQuery.setSql(QStringList{
        QStringLiteral("SELECT [Podnesak].[ID_Podneska], [Podnesak].[Ime_podneska] AS [Ime podneska], "
                       "[Podnesak].[Datum_kreiranja] AS [Datum kreiranja], [Klijent].[Ime] AS [Ime klijenta], "
                       "[Klijent].[Prezime] AS [Prezime klijenta], [Klijent].[Naziv] AS [Naziv klijenta]"),
        QStringLiteral(
            "FROM (Klijent INNER JOIN Predmet ON [Klijent].[ID_Klijenta]=[Predmet].[ID_Klijenta]) INNER JOIN "
            "Podnesak ON [Predmet].[ID_Predmeta]=[Podnesak].[ID_Predmeta]"),
        QStringLiteral("WHERE [Podnesak].[ID_Predmeta]=:Predmet_ID"),
        QStringLiteral("ORDER BY [Podnesak].[Datum_kreiranja];")});
    // ID_Predmeta is the key read from the insert row set after a first save to become RecordId;
    // the message is shown when a new case is cancelled before the window closes.
    setUpQueries(AllPredmetQuery, PredmetQuery, QStringLiteral("ID_Predmeta"), QStringLiteral("Predmet_Id"),
                 QStringLiteral("Odustali ste od unosenja novog zapisa. Podaci nisu promenjeni!"));

    // Left empty here; LoadData writes the case's Naziv into it, or clears it for a new case.
    PredmetEdit = headerCaption(this, "PredmetEdit", QString());
    PredmetEdit->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label9 = headerCaption(this, "Label9", QStringLiteral("Klijent:"));
    KlijentEdit = headerValue(this, "KlijentEdit");

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    buildGeneralTab();
    // listTab stores the new tab page through its reference argument, so RokTab, RocisteTab and
    // PodnesakTab are set for setListTabsEnabled.
    RokFrame = listTab(RokTab, "RokTab", "RokFrame", QStringLiteral("Rokovi"));
    RocisteFrame = listTab(RocisteTab, "RocisteTab", "RocisteFrame", QStringLiteral("Rocista"));
    PodnesakFrame = listTab(PodnesakTab, "PodnesakTab", "PodnesakFrame", QStringLiteral("Podnesci"));
    // FormCreate: the kinds and add-new rows, so that the tabs show their kind before the first fill.
    RokFrame->listView()->setListType(ListViewType::Rok);
    RocisteFrame->listView()->setListType(ListViewType::Rociste);
    PodnesakFrame->listView()->setListType(ListViewType::Podnesak);
    // Each of the three frames gets the same setup: a header counter of 1 and opening of records,
    // then its add-new row.
    for (TDFrame *frame : {RokFrame, RocisteFrame, PodnesakFrame}) {
        frame->listView()->setHeaderCounter(1);
        openRecordsFrom(frame);
        // The add-new row starts a deadline, hearing or filing of this case.
        connect(frame, &TDFrame::addNewRowActivated, this, guarded([this, frame] {
                    // RecordId is read when the row is activated, not when connected, so the new
                    // record goes under the case's current key.
                    OpenNewRecordEditor(this->context(), frame->listView()->listType(), RecordId);
                }));
    }

    // The header row holds the case name, the "Klijent:" caption and the client value; the tabs
    // span all three columns below, and column 0 stretches so the client stays at the right.
    auto *content = new QGridLayout;
    content->addWidget(PredmetEdit, 0, 0);
    content->addWidget(Label9, 0, 1, Qt::AlignRight);
    content->addWidget(KlijentEdit, 0, 2);
    content->addWidget(PageControl, 1, 0, 1, 3);
    content->setColumnStretch(0, 1);
    content->setRowStretch(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(sidePanel(this, QStringLiteral("Predmet"), QStringLiteral(":/icons/dashboard/predmeti.png")));
    layout->addLayout(content, 1);

    // DateTimePicker only exists after buildGeneralTab has run, so this connect has to come after
    // that call.
    connect(DateTimePicker, &QDateEdit::dateChanged, this, guarded([this] { DateTimePickerChange(); }));
    // The picker is not bound to a field, so the date is copied into the row just before a stored
    // case is saved.
    connect(PredmetQuery, &RowSet::beforePost, this, &TPredmetForm::PredmetQueryBeforePost);
    // A save of the stored case reloads the whole editor, so captions, the date state and the
    // lists match what was written.
    connect(PredmetQuery, &RowSet::afterPost, this, &TPredmetForm::PredmetQueryAfterPost);
    // A cancel restores the bound fields but not the unbound picker, so it is set again from the
    // stored text.
    connect(PredmetQuery, &RowSet::afterCancel, this, &TPredmetForm::PredmetQueryAfterCancel);
    // Kept values over a record changed elsewhere: the pickers show the row, as after a cancel.
    connect(PredmetQuery, &RowSet::afterRebase, this, &TPredmetForm::PredmetQueryAfterCancel);
    // A new case gets its client key and formation date written just before the insert.
    connect(AllPredmetQuery, &RowSet::beforePost, this, &TPredmetForm::AllPredmetQueryBeforePost);
}

// Builds the first tab: the record bar and close button, the bound fields, the unbound date picker
// with its fallback label, their grid and the tab order.
void TPredmetForm::buildGeneralTab()
{
    General = new QWidget;
    General->setObjectName(QStringLiteral("General"));
    PageControl->addTab(General, QStringLiteral("Opsti podaci"));

    // The bar is bound to m_dataSource, so it acts on whichever row set LoadData has put there.
    DBNavigator = recordBar(General, "DBNavigator");
    ExitButton = closeWindowButton(General, "ExitButton");

    // Each edit is bound by column name to m_dataSource, and so follows the stored or the inserted
    // row as the data source switches.
    const auto edit = [this](const char *name, const char *field) {
        auto *e = new BoundEdit(General);
        e->setObjectName(QLatin1String(name));
        e->bind(m_dataSource, QLatin1String(field));
        return e;
    };
    DBEdit1 = edit("DBEdit1", "Poslovni_broj");
    DBEdit2 = edit("DBEdit2", "Naziv");
    DBEdit4 = edit("DBEdit4", "Suprotna_strana");
    DBEdit5 = edit("DBEdit5", "Nadlezni_sud");
    DBEdit6 = edit("DBEdit6", "Sudija");
    DBObaveze = new BoundCheckBox(QStringLiteral("Izmirene obaveze"), General);
    DBObaveze->setObjectName(QStringLiteral("DBObaveze"));
    DBObaveze->bind(m_dataSource, QStringLiteral("Izmirene_obaveze"));
    DBZavrsen = new BoundCheckBox(QStringLiteral("Predmet zavrsen"), General);
    DBZavrsen->setObjectName(QStringLiteral("DBZavrsen"));
    DBZavrsen->bind(m_dataSource, QStringLiteral("Zavrsen"));
    DBMemo1 = new BoundMemo(General);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->bind(m_dataSource, QStringLiteral("Napomena"));
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the record bar, as in every other field.
    DBMemo1->setTabChangesFocus(true);
    // Not bound to any column; its value reaches Datum_formiranja only through the before-post
    // handlers.
    DateTimePicker = datePicker(General, "DateTimePicker");
    DatumFormiranjaTekst = new QLabel(General);
    DatumFormiranjaTekst->setObjectName(QStringLiteral("DatumFormiranjaTekst"));
    DatumFormiranjaTekst->setWordWrap(true);
    // Shown only by showStoredDate when the stored text is not a readable date.
    DatumFormiranjaTekst->hide();

    auto *bar = new QHBoxLayout;
    bar->addWidget(DBNavigator);
    bar->addStretch(1);
    bar->addWidget(ExitButton);
    auto *fields = new QGridLayout;
    // Each label goes in the given row and its field in the row below, in the same column:
    // Poslovni broj has its label at row 0 and its edit at row 1, which is why the next group
    // starts at row 3 after the date note in row 2.
    const auto place = [&](const char *labelName, const QString &text, QWidget *field, int row, int column) {
        fields->addWidget(fieldLabel(General, labelName, text, field), row, column);
        fields->addWidget(field, row + 1, column);
    };
    place("Label1", QStringLiteral("Poslovni broj"), DBEdit1, 0, 0);
    place("Label2", QStringLiteral("Naziv"), DBEdit2, 0, 1);
    place("Label8", QStringLiteral("Datum formiranja"), DateTimePicker, 0, 2);
    fields->addWidget(DatumFormiranjaTekst, 2, 2);
    place("Label4", QStringLiteral("Suprotna strana"), DBEdit4, 3, 0);
    place("Label5", QStringLiteral("Nadlezni sud"), DBEdit5, 3, 1);
    place("Label6", QStringLiteral("Sudija"), DBEdit6, 3, 2);
    fields->addWidget(DBObaveze, 5, 0);
    fields->addWidget(DBZavrsen, 5, 1);
    fields->addWidget(fieldLabel(General, "Label7", QStringLiteral("Napomena"), DBMemo1), 6, 0);
    fields->addWidget(DBMemo1, 7, 0, 1, 3);
    fields->setRowStretch(7, 1);
    auto *layout = new QVBoxLayout(General);
    layout->addLayout(bar);
    layout->addLayout(fields, 1);

    // setTabOrder is chained over each neighbouring pair, so focus runs down this list and ends on
    // the date picker after the bar's cancel button.
    const QList<QWidget *> order{DBEdit1,
                                 DBEdit2,
                                 DBEdit4,
                                 DBEdit5,
                                 DBEdit6,
                                 DBObaveze,
                                 DBZavrsen,
                                 DBMemo1,
                                 DBNavigator->postButton(),
                                 DBNavigator->cancelButton(),
                                 DateTimePicker};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // These fields are painted while editing and searched for the first focus; listing the picker
    // also makes a user's date change count as touching a new record.
    setEditingLook({DBEdit1, DBEdit2, DBEdit4, DBEdit5, DBEdit6, DBMemo1, DateTimePicker});
}

// Adds one list tab holding a TDFrame that fills it without margins; the tab page comes back
// through the reference and the frame as the result.
TDFrame *TPredmetForm::listTab(QWidget *&tab, const char *tabName, const char *frameName, const QString &caption)
{
    tab = new QWidget;
    tab->setObjectName(QLatin1String(tabName));
    PageControl->addTab(tab, caption);
    auto *frame = new TDFrame(tab);
    frame->setObjectName(QLatin1String(frameName));
    frame->setConnection(&context().connection);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

// Called through reload, after a save of the stored case, and by RecordEditor; both modes start
// from closed row sets and on the first tab.
void TPredmetForm::LoadData()
{
    closeQueries();
    PageControl->setCurrentIndex(0);
    if (Mode == 1) {
        // When the case no longer exists, openStoredRecord has already scheduled the window to
        // close, so nothing else is filled.
        if (!openStoredRecord())
            return;
        PredmetEdit->setText(PredmetQuery->value(QStringLiteral("Naziv")).toString());
        showStoredDate();
        // ParentId has to come from the stored row before showClient, which looks the client up by
        // it.
        ParentId = PredmetQuery->value(QStringLiteral("ID_Klijenta")).toInt();
        showClient(2);
        setWindowTitle(QStringLiteral("Predmet: ") + PredmetEdit->text());
        // The list tabs are only usable for a stored case, whose RecordId their queries and
        // add-new rows need.
        setListTabsEnabled(true);
    } else {
        startNewRecord();
        setWindowTitle(QStringLiteral("Dodavanje novog predmeta"));
        PredmetEdit->clear();
        // A new case shows the client of ParentId as it already stands; both calls pass a spacing
        // to clientText, 2 here and 2 for a stored case.
        showClient(5);
        setListTabsEnabled(false);
        // There is no stored text to keep; AllPredmetQueryBeforePost writes the picker's date
        // anyway.
        m_keepStoredDate = false;
        DatumFormiranjaTekst->hide();
        setPickerDate(DateTimePicker, Clock::today());
        // Both check boxes start unchecked; through reload these writes run while m_loading is
        // set, so they do not mark the new record as touched.
        AllPredmetQuery->setValue(QStringLiteral("Zavrsen"), false);
        AllPredmetQuery->setValue(QStringLiteral("Izmirene_obaveze"), false);
        // Repaints the editing look for the insert state just started.
        DataSourceStateChange();
    }
}

// Looks up the client by ParentId and shows its names, or an empty caption when there is no such
// row; the lookup is closed either way.
void TPredmetForm::showClient(int spaces)
{
    if (openLookup(KlijentQuery, QStringLiteral("Klijent_Id"), ParentId))
        KlijentEdit->setText(clientText(KlijentQuery.fieldByName(QStringLiteral("ime")),
                                        KlijentQuery.fieldByName(QStringLiteral("prezime")),
                                        KlijentQuery.fieldByName(QStringLiteral("naziv")), spaces));
    else
        KlijentEdit->clear();
    // Read by a screen reader as the caption beside it with the value.
    KlijentEdit->setAccessibleName(QStringLiteral("Klijent: ") + KlijentEdit->text().simplified());
    KlijentQuery.close();
}

void TPredmetForm::setListTabsEnabled(bool enabled)
{
    for (QWidget *tab : {RokTab, RocisteTab, PodnesakTab})
        PageControl->setTabEnabled(PageControl->indexOf(tab), enabled);
}

// FormationDate::fromText is given today as well as the stored text. A readable text sets the
// picker, hides the note and clears m_keepStoredDate; otherwise the picker shows today and the
// flag is set.
void TPredmetForm::showStoredDate()
{
    const QString text = PredmetQuery->value(DatumField).toString();
    const QDate date = FormationDate::fromText(text, Clock::today());
    m_keepStoredDate = !date.isValid();
    if (date.isValid()) {
        setPickerDate(DateTimePicker, date);
        DatumFormiranjaTekst->hide();
        return;
    }
    // The picker cannot show it: the text stays as stored until the user picks a date.
    setPickerDate(DateTimePicker, Clock::today());
    // An empty or blank text reads "Datum nije upisan"; any other unreadable text is shown as
    // stored after "Upisano: ", and the save leaves it unchanged.
    DatumFormiranjaTekst->setText(text.trimmed().isEmpty() ? QStringLiteral("Datum nije upisan")
                                                           : QStringLiteral("Upisano: ") + text);
    DatumFormiranjaTekst->show();
}

// Refills the three list tabs from one table of settings: frame, query, kind, columns to hide and
// column width.
void TPredmetForm::RefreshLists()
{
    const struct
    {
        TDFrame *frame;
        ReadQuery *query;
        ListViewType kind;
        QStringList hidden;
        int width;
    } lists[] = {
        {RokFrame,
         &RokQuery,
         ListViewType::Rok,
         {QStringLiteral("Poslovni broj"), QStringLiteral("Naziv predmeta")},
         150},
        {RocisteFrame, &RocisteQuery, ListViewType::Rociste, {}, 150},
        {PodnesakFrame,
         &PodnesakQuery,
         ListViewType::Podnesak,
         {QStringLiteral("Ime klijenta"), QStringLiteral("Prezime klijenta"), QStringLiteral("Naziv klijenta")},
         200},
    };
    // Each query gets this case's RecordId before the frame reads it through showList.
    for (const auto &list : lists) {
        list.query->setParam(QStringLiteral("Predmet_Id"), RecordId);
        ListSetup setup;
        setup.kind = list.kind;
        setup.query = list.query;
        setup.headerCounter = 1;
        setup.hiddenFields = list.hidden;
        setup.firstWidth = list.width;
        // One width for every column: 150 for deadlines and hearings, 200 for filings.
        setup.otherWidth = list.width;
        // Only the deadline list gets the option's number of days to watch.
        if (list.kind == ListViewType::Rok)
            setup.daysToWatch = context().options.DAYS_TO_WATCH;
        list.frame->showList(setup);
    }
}

// Fires only on a user's change of a stored case's date: the stored text will now be replaced, and
// edit() puts the record into editing so the change counts as unconfirmed. A new case is already
// inserting.
void TPredmetForm::DateTimePickerChange()
{
    if (Mode != 1)
        return;
    m_keepStoredDate = false;
    m_dataSource->edit();
}

// Skipped when the stored text was unreadable and the picker untouched, so that text survives a
// save of the other fields.
void TPredmetForm::PredmetQueryBeforePost()
{
    if (!m_keepStoredDate)
        PredmetQuery->setValue(DatumField, FormationDate::toText(DateTimePicker->date()));
}

// A new case always takes the picker's date, starting from today, and the client of ParentId.
void TPredmetForm::AllPredmetQueryBeforePost()
{
    AllPredmetQuery->setValue(QStringLiteral("ID_Klijenta"), ParentId);
    AllPredmetQuery->setValue(DatumField, FormationDate::toText(DateTimePicker->date()));
}
