/*
 * Builds the deadline editor on RecordEditor's shared lifecycle. AllRokQuery appends a new
 * deadline, and RokQuery holds the stored one chosen by :Rok_Id. LoadData opens one or the other
 * by Mode (1 for a stored deadline) and fills the date picker, which is bound to no column. The
 * before-post handlers copy the picker into Datum, and the cancel and rebase handler copies Datum
 * back. Each save of the stored deadline runs LoadData again through RokQueryAfterPost.
 */
#include "RokUnit.h"

#include "CaseHeader.h"
#include "binding/BoundControls.h"
#include "binding/RecordBar.h"
#include "data/Clock.h"
#include "ui/EditorFrame.h"
#include "ui/SlotGuard.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using namespace EditorFrame;

TRokForm::TRokForm(const EditorContext &context, quint8 mode, int id)
    : RecordEditor(context, ListViewType::Rok, mode, id), AllRokQuery(new RowSet(&context.connection, this)),
      RokQuery(new RowSet(&context.connection, this)), PredmetQuery(&context.connection),
      KlijentQuery(&context.connection)
{
    setObjectName(QStringLiteral("RokForm"));
    setWindowTitle(QStringLiteral("Rok"));
    resize(466, 232);

    AllRokQuery->setObjectName(QStringLiteral("AllRokQuery"));
    AllRokQuery->setSql(QStringLiteral("SELECT * from Rok;"));
    RokQuery->setObjectName(QStringLiteral("RokQuery"));
    RokQuery->setSql(QStringList{QStringLiteral("SELECT Rok.ID_Roka, Rok.Datum, Rok.Opis, Rok.Status, Rok.ID_Predmeta"),
                                 QStringLiteral("FROM Rok"), QStringLiteral("WHERE Rok.ID_Roka=:Rok_Id;")});
    PredmetQuery.setSql(CaseHeader::predmetSql());
    KlijentQuery.setSql(CaseHeader::klijentSql());
    // The key column and parameter match RokQuery's WHERE clause. RecordEditor opens the stored
    // deadline and takes up a new key with them.
    setUpQueries(AllRokQuery, RokQuery, QStringLiteral("ID_Roka"), QStringLiteral("Rok_Id"),
                 QStringLiteral("Odustali ste od unosenja novog zapisa. Podaci nisu promenjeni!"));

    auto *content = new QGridLayout;
    CaseHeader::addLabels(this, content, 2, &KlijentLabel, &PredmetLabel);
    DBNavigator1 = recordBar(this, "DBNavigator1");
    ExitButton = closeWindowButton(this, "ExitButton");

    GroupBox1 = new QGroupBox(QStringLiteral("Podaci"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // A plain date editor despite its name: only a date is picked and written.
    DateTimePicker = datePicker(GroupBox1, "DateTimePicker");
    DBEdit2 = new BoundEdit(GroupBox1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->bind(m_dataSource, QStringLiteral("Opis"));
    DBCheckBox1 = new BoundCheckBox(QStringLiteral("Rok regulisan"), GroupBox1);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->bind(m_dataSource, QStringLiteral("Status"));
    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(fieldLabel(GroupBox1, "Label1", QStringLiteral("Datum:"), DateTimePicker), 0, 0);
    fields->addWidget(DateTimePicker, 0, 1);
    fields->addWidget(fieldLabel(GroupBox1, "Label2", QStringLiteral("Opis:"), DBEdit2), 1, 0);
    fields->addWidget(DBEdit2, 1, 1);
    fields->addWidget(DBCheckBox1, 2, 1);
    fields->setColumnStretch(1, 1);

    content->addWidget(DBNavigator1, 2, 0, Qt::AlignLeft);
    content->addWidget(ExitButton, 2, 2, Qt::AlignRight);
    content->addWidget(GroupBox1, 3, 0, 1, 3);
    content->setColumnStretch(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(sidePanel(this, QStringLiteral("Rok"), QStringLiteral(":/icons/dashboard/rokovi.png")));
    layout->addLayout(content, 1);
    // The picker and description get the editing look, and the check box doesn't. A date picked on
    // a new deadline counts as the user's input.
    setEditingLook({DateTimePicker, DBEdit2});

    // Datum has no bound control, so changing the date is what puts a stored deadline into edit.
    connect(DateTimePicker, &QDateEdit::dateChanged, this, guarded([this] { DateTimePickerChange(); }));
    connect(AllRokQuery, &RowSet::beforePost, this, &TRokForm::AllRokQueryBeforePost);
    connect(RokQuery, &RowSet::beforePost, this, &TRokForm::RokQueryBeforePost);
    connect(RokQuery, &RowSet::afterPost, this, &TRokForm::RokQueryAfterPost);
    connect(RokQuery, &RowSet::afterCancel, this, &TRokForm::RokQueryAfterCancel);
    // Kept values over a record changed elsewhere: the pickers show the row, as after a cancel.
    connect(RokQuery, &RowSet::afterRebase, this, &TRokForm::RokQueryAfterCancel);
}

QString TRokForm::loadCaseHeader()
{
    return CaseHeader::show(PredmetLabel, KlijentLabel, PredmetQuery, KlijentQuery, ParentId);
}

// Closes both row sets, then opens the stored deadline or starts a new one. Runs at open, after
// each save of the stored deadline, and from RecordEditor's reload.
void TRokForm::LoadData()
{
    closeQueries();
    if (Mode == 1) {
        // A gone deadline stops here, with the window already closing.
        if (!openStoredRecord())
            return;
        setPickerDate(DateTimePicker, RokQuery->value(QStringLiteral("Datum")).toDateTime().date());
        // ParentId is taken from the row before loadCaseHeader, which reads it.
        ParentId = RokQuery->value(QStringLiteral("ID_Predmeta")).toInt();
        setWindowTitle(QStringLiteral("Rok: ") + loadCaseHeader());
    } else {
        startNewRecord();
        setWindowTitle(QStringLiteral("Dodavanje novog roka"));
        loadCaseHeader();
        // A new deadline starts dated today and with Status false, that is, not settled.
        setPickerDate(DateTimePicker, Clock::today());
        AllRokQuery->setValue(QStringLiteral("Status"), false);
        DataSourceStateChange();
    }
}

// A new deadline is already being inserted, so only a stored one is put into edit.
void TRokForm::DateTimePickerChange()
{
    if (Mode == 1)
        m_dataSource->edit();
}

// Fills the columns a new deadline has no control for: the case in ParentId and the picked date.
void TRokForm::AllRokQueryBeforePost()
{
    AllRokQuery->setValue(QStringLiteral("ID_Predmeta"), ParentId);
    AllRokQuery->setValue(QStringLiteral("Datum"), DateTimePicker->date());
}

// A stored deadline's case never changes here, so only the picked date is copied.
void TRokForm::RokQueryBeforePost() { RokQuery->setValue(QStringLiteral("Datum"), DateTimePicker->date()); }

// Also runs after a rebase. Either way the picker shows the row's Datum instead of the last date
// picked.
void TRokForm::RokQueryAfterCancel()
{
    setPickerDate(DateTimePicker, RokQuery->value(QStringLiteral("Datum")).toDateTime().date());
}
