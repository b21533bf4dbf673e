/*
 * Builds the hearing editor on RecordEditor's shared lifecycle. The constructor sets up two row
 * sets, lays out the fields and wires the row sets' signals to the handlers here: AllRocisteQuery
 * appends a new hearing, and RocisteQuery holds the stored one chosen by :Rociste_Id. LoadData
 * opens one or the other by Mode (1 for a stored hearing, anything else for a new one). The date
 * and time pickers are bound to no column. The before-post handlers copy them into Datum and
 * Vreme, and the cancel and rebase handler copies the row back into them.
 */
#include "RocisteUnit.h"

#include "CaseHeader.h"
#include "binding/BoundControls.h"
#include "binding/RecordBar.h"
#include "data/Clock.h"
#include "settings/DOptions.h"
#include "ui/EditorFrame.h"
#include "ui/SlotGuard.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimeEdit>
#include <QToolButton>

using namespace EditorFrame;

TRocisteForm::TRocisteForm(const EditorContext &context, quint8 mode, int id)
    : RecordEditor(context, ListViewType::Rociste, mode, id), AllRocisteQuery(new RowSet(&context.connection, this)),
      RocisteQuery(new RowSet(&context.connection, this)), PredmetQuery(&context.connection),
      KlijentQuery(&context.connection)
{
    setObjectName(QStringLiteral("RocisteForm"));
    setWindowTitle(QStringLiteral("Rociste"));
    resize(467, 368);

    AllRocisteQuery->setObjectName(QStringLiteral("AllRocisteQuery"));
    AllRocisteQuery->setSql(QStringLiteral("SELECT * from Rociste;"));
    RocisteQuery->setObjectName(QStringLiteral("RocisteQuery"));
    RocisteQuery->setSql(QStringList{
        QStringLiteral("SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[Opis],"
                       "[Rociste].[ID_Predmeta], [Rociste].[Napomena], [Rociste].[Odrzano], [Rociste].[Alarm]"),
        QStringLiteral("FROM Rociste"), QStringLiteral("WHERE [Rociste].[ID_Rocista]=:Rociste_Id;")});
    PredmetQuery.setSql(CaseHeader::predmetSql());
    KlijentQuery.setSql(CaseHeader::klijentSql());
    // The key column and parameter name match RocisteQuery's WHERE clause. RecordEditor uses them
    // to open the stored hearing and to take up the new key after the first save.
    setUpQueries(AllRocisteQuery, RocisteQuery, QStringLiteral("ID_Rocista"), QStringLiteral("Rociste_Id"),
                 QStringLiteral("Odustali ste od unosenja novog zapisa. Podaci nisu promenjeni!"));

    auto *content = new QGridLayout;
    CaseHeader::addLabels(this, content, 2, &KlijentLabel, &PredmetLabel);
    DBNavigator1 = recordBar(this, "DBNavigator1");
    SpeedButton1 = closeWindowButton(this, "SpeedButton1");

    GroupBox1 = new QGroupBox(QStringLiteral("Podaci"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DatePicker = datePicker(GroupBox1, "DatePicker");
    TimePicker = timePicker(GroupBox1, "TimePicker");
    // Tab passes the pickers by; their labels' mnemonics (Alt+D, Alt+V) reach them.
    DatePicker->setFocusPolicy(Qt::ClickFocus);
    TimePicker->setFocusPolicy(Qt::ClickFocus);
    DBEdit3 = new BoundEdit(GroupBox1);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    DBEdit3->bind(m_dataSource, QStringLiteral("Opis"));
    DBCheckBox1 = new BoundCheckBox(QStringLiteral("Rociste odrzano"), GroupBox1);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->bind(m_dataSource, QStringLiteral("Odrzano"));
    DBMemo1 = new BoundMemo(GroupBox1);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMinimumSize(325, 89);
    DBMemo1->bind(m_dataSource, QStringLiteral("Napomena"));

    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(fieldLabel(GroupBox1, "Label1", QStringLiteral("&Datum:"), DatePicker), 0, 0);
    fields->addWidget(DatePicker, 0, 1);
    fields->addWidget(fieldLabel(GroupBox1, "Label2", QStringLiteral("&Vreme:"), TimePicker), 0, 2);
    fields->addWidget(TimePicker, 0, 3);
    fields->addWidget(fieldLabel(GroupBox1, "Label3", QStringLiteral("Opis:"), DBEdit3), 1, 0);
    fields->addWidget(DBEdit3, 1, 1, 1, 3);
    fields->addWidget(DBCheckBox1, 2, 1, 1, 3);
    fields->addWidget(fieldLabel(GroupBox1, "Label4", QStringLiteral("Napomena:"), DBMemo1), 3, 0, Qt::AlignTop);
    fields->addWidget(DBMemo1, 3, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    content->addWidget(DBNavigator1, 2, 0, Qt::AlignLeft);
    content->addWidget(SpeedButton1, 2, 2, Qt::AlignRight);
    content->addWidget(GroupBox1, 3, 0, 1, 3);
    content->setColumnStretch(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(sidePanel(this, QStringLiteral("Rociste"), QStringLiteral(":/icons/dashboard/rocista.png")));
    layout->addLayout(content, 1);
    // With both pickers on click focus, Tab runs description, check box, note. So the first look
    // field Tab reaches, where the focus starts, is DBEdit3.
    setTabOrder(DBEdit3, DBCheckBox1);
    setTabOrder(DBCheckBox1, DBMemo1);
    // The pickers are in this list so that changing them on a new hearing counts as the user's
    // input, and closing then asks whether to save.
    setEditingLook({DatePicker, TimePicker, DBEdit3, DBMemo1});

    // Datum and Vreme have no bound control, so a picker change is what puts a stored hearing into
    // edit. Both pickers share one handler.
    connect(DatePicker, &QDateEdit::dateChanged, this, guarded([this] { DatePickerChange(); }));
    connect(TimePicker, &QTimeEdit::timeChanged, this, guarded([this] { DatePickerChange(); }));
    // The new-record row set gets only a before-post handler here, which fills the columns no
    // control writes.
    connect(AllRocisteQuery, &RowSet::beforePost, this, &TRocisteForm::AllRocisteQueryBeforePost);
    connect(RocisteQuery, &RowSet::beforePost, this, &TRocisteForm::RocisteQueryBeforePost);
    connect(RocisteQuery, &RowSet::afterPost, this, &TRocisteForm::RocisteQueryAfterPost);
    connect(RocisteQuery, &RowSet::afterCancel, this, &TRocisteForm::RocisteQueryAfterCancel);
    // Kept values over a record changed elsewhere: the pickers show the row, as after a cancel.
    connect(RocisteQuery, &RowSet::afterRebase, this, &TRocisteForm::RocisteQueryAfterCancel);
}

// Fills the case and client labels for the current ParentId. It returns the case's name, which
// LoadData puts into a stored hearing's title.
QString TRocisteForm::loadCaseHeader()
{
    return CaseHeader::show(PredmetLabel, KlijentLabel, PredmetQuery, KlijentQuery, ParentId);
}

// Each column is read as a date-time and only its date or its time part is used. A Vreme stored
// with a date part therefore shows just its time.
void TRocisteForm::showStoredMoment()
{
    setPickerDate(DatePicker, RocisteQuery->value(QStringLiteral("Datum")).toDateTime().date());
    setPickerTime(TimePicker, RocisteQuery->value(QStringLiteral("Vreme")).toDateTime().time());
}

// Runs when the window opens, after each save of the stored hearing, and from RecordEditor's
// reload. Closing both row sets first means the mode chosen below starts from neither being open.
void TRocisteForm::LoadData()
{
    closeQueries();
    if (Mode == 1) {
        // A gone hearing stops here: openStoredRecord has already said so and begun closing, so no
        // field is filled.
        if (!openStoredRecord())
            return;
        showStoredMoment();
        // The case comes from the row before the header is loaded, because loadCaseHeader reads
        // ParentId.
        ParentId = RocisteQuery->value(QStringLiteral("ID_Predmeta")).toInt();
        setWindowTitle(QStringLiteral("Rociste: ") + loadCaseHeader());
    } else {
        startNewRecord();
        setWindowTitle(QStringLiteral("Dodavanje novog rocista"));
        loadCaseHeader();
        // Date and time both come from one reading of the clock. A new hearing opened just before
        // midnight therefore can't get tomorrow's date with today's late time.
        const QDateTime now = Clock::now();
        setPickerDate(DatePicker, now.date());
        setPickerTime(TimePicker, now.time());
        // Odrzano starts as false rather than empty, so a new hearing counts as not held.
        AllRocisteQuery->setValue(QStringLiteral("Odrzano"), false);
        // The shared state handler runs once by hand for the freshly started row.
        DataSourceStateChange();
    }
}

// Only a stored hearing is put into edit. A new hearing is already being inserted, and its pickers
// are read at its first save.
void TRocisteForm::DatePickerChange()
{
    if (Mode == 1)
        m_dataSource->edit();
}

// Writes every column of a new hearing that no control is bound to. Among them, the alarm lead
// time comes from the settings, so each new hearing starts with that lead time.
void TRocisteForm::AllRocisteQueryBeforePost()
{
    AllRocisteQuery->setValue(QStringLiteral("ID_Predmeta"), ParentId);
    AllRocisteQuery->setValue(QStringLiteral("Datum"), DatePicker->date());
    AllRocisteQuery->setValue(QStringLiteral("Vreme"), TimePicker->time());
    AllRocisteQuery->setValue(QStringLiteral("Alarm"), context().options.MINUTES_TO_WATCH);
}

// A hearing moved to another day or time is alarmed again with the lead
// time of the settings: a snooze or a cancel was meant for the old date.
// A save that moves neither leaves Alarm alone (it is not written), so what
// the alarm window wrote meanwhile stays.
void TRocisteForm::RocisteQueryBeforePost()
{
    // Compares the pickers with the row as it was loaded. A hearing at 10:00 moved to 10:30 counts
    // as moved, while a save that only ticks Odrzano finds both parts equal and leaves Alarm
    // alone.
    const bool moved = DatePicker->date() != RocisteQuery->value(QStringLiteral("Datum")).toDateTime().date() ||
                       TimePicker->time() != RocisteQuery->value(QStringLiteral("Vreme")).toDateTime().time();
    RocisteQuery->setValue(QStringLiteral("Datum"), DatePicker->date());
    RocisteQuery->setValue(QStringLiteral("Vreme"), TimePicker->time());
    if (moved) // whatever an alarm window (of any desk) wrote for the old moment
        RocisteQuery->overwriteValue(QStringLiteral("Alarm"), context().options.MINUTES_TO_WATCH);
}

// A cancel brings back the bound fields through the binding. The pickers have none, so they are
// reset from the row here.
void TRocisteForm::RocisteQueryAfterCancel() { showStoredMoment(); }
