/*
 * Edits one template row. SablonQuery reads a single row by its id, AllSablonQuery covers the
 * whole table, and both go to setUpQueries with the key column and parameter name. Only the name
 * is bound to a control; the creation date lives in an unbound picker. So the date is written into
 * the row before every post and read back after a post, a cancel or a rebase. LoadData opens a
 * stored record in mode 1 or starts a new one otherwise. The document buttons are enabled only for
 * a stored row in browsing state, and they hand the work to DocumentCommands through a
 * DPodnesakLogic built for the template.
 */
#include "SablonUnit.h"

#include "DPodnesakLogicUnit.h"
#include "DocumentCommands.h"
#include "PoljaUnit.h"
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
#include <QToolButton>

using namespace EditorFrame;

TSablonForm::TSablonForm(const EditorContext &context, quint8 mode, int id)
    : RecordEditor(context, ListViewType::Sablon, mode, id), AllSablonQuery(new RowSet(&context.connection, this)),
      SablonQuery(new RowSet(&context.connection, this))
{
    setObjectName(QStringLiteral("SablonForm"));
    setWindowTitle(QStringLiteral("Sablon"));
    resize(504, 183);

    AllSablonQuery->setObjectName(QStringLiteral("AllSablonQuery"));
    AllSablonQuery->setSql(QStringLiteral("SELECT * from Sablon;"));
    SablonQuery->setObjectName(QStringLiteral("SablonQuery"));
    // One row, chosen by the :Sablon_Id parameter; only these three columns are read.
    SablonQuery->setSql(QStringList{QStringLiteral("SELECT ID_Sablona, Ime_sablona, Datum_kreiranja"),
                                    QStringLiteral("FROM Sablon"), QStringLiteral("WHERE Id_Sablona=:Sablon_Id;")});
    // The last argument is the message shown when adding a new template is abandoned.
    setUpQueries(AllSablonQuery, SablonQuery, QStringLiteral("Id_Sablona"), QStringLiteral("Sablon_Id"),
                 QStringLiteral("Odustali ste od unosenja novog sablona. Podaci nisu promenjeni!"));

    DBNavigator1 = recordBar(this, "DBNavigator1");
    AttachButton = DocumentCommands::attachButton(this, "AttachButton");
    PoljaButton = new QToolButton(this);
    PoljaButton->setObjectName(QStringLiteral("PoljaButton"));
    PoljaButton->setText(QStringLiteral("Polja..."));
    PoljaButton->setToolTip(QStringLiteral("Polja koja se u sablonu popunjavaju podacima podneska"));
    PoljaButton->setStatusTip(PoljaButton->toolTip());
    PoljaButton->setAutoRaise(true);
    ExitButton = closeWindowButton(this, "ExitButton");

    GroupBox1 = new QGroupBox(QStringLiteral("Podaci"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DBEdit2 = new BoundEdit(GroupBox1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    // Only the name is bound; the date picker has no binding, which is why the before-post and
    // after-cancel handlers exist.
    DBEdit2->bind(m_dataSource, QStringLiteral("Ime_sablona"));
    DateTimePicker = datePicker(GroupBox1, "DateTimePicker");
    // Tab passes the picker by; its label's mnemonic (Alt+D) reaches it.
    DateTimePicker->setFocusPolicy(Qt::ClickFocus);
    TextButton = DocumentCommands::documentButton(GroupBox1, "TextButton", QStringLiteral("Dokument..."));
    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(fieldLabel(GroupBox1, "Label1", QStringLiteral("&Datum:"), DateTimePicker), 0, 0);
    fields->addWidget(DateTimePicker, 0, 1);
    fields->addWidget(fieldLabel(GroupBox1, "Label2", QStringLiteral("Ime sablona:"), DBEdit2), 1, 0);
    fields->addWidget(DBEdit2, 1, 1);
    // The Dokument button spans both field rows in the third column.
    fields->addWidget(TextButton, 0, 2, 2, 1);
    fields->setColumnStretch(1, 1);

    auto *bar = new QHBoxLayout;
    bar->addWidget(DBNavigator1);
    bar->addWidget(AttachButton);
    bar->addWidget(PoljaButton);
    bar->addStretch(1);
    bar->addWidget(ExitButton);
    auto *content = new QVBoxLayout;
    content->addLayout(bar);
    content->addWidget(GroupBox1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(sidePanel(this, QStringLiteral("Sablon"), QStringLiteral(":/icons/dashboard/sabloni.png")));
    layout->addLayout(content, 1);
    // Tab goes from the name to Dokument and on to the record bar; the picker is not in the chain.
    setTabOrder(DBEdit2, TextButton);
    setTabOrder(TextButton, DBNavigator1);
    setEditingLook({DateTimePicker, DBEdit2});

    // Every state change re-evaluates whether the document buttons may be used.
    connect(m_dataSource, &BindingSource::stateChanged, this, guarded([this] { SablonDataSourceStateChange(); }));
    connect(DateTimePicker, &QDateEdit::dateChanged, this, guarded([this] { DateTimePickerChange(); }));
    connect(TextButton, &QToolButton::clicked, this, guarded([this] { TextButtonClick(); }));
    connect(AttachButton, &QToolButton::clicked, this, guarded([this] { AttachButtonClick(); }));
    // Polja... reads no record, so it is neither guarded nor disabled with the document buttons.
    connect(PoljaButton, &QToolButton::clicked, this, [this] { ShowPolja(this); });
    // Both queries write the picker's date before posting, so a new template and a stored one each
    // get it.
    connect(AllSablonQuery, &RowSet::beforePost, this, [this] { QueryBeforePost(AllSablonQuery); });
    connect(SablonQuery, &RowSet::beforePost, this, [this] { QueryBeforePost(SablonQuery); });
    // After a post the form reloads entirely, refreshing its title, date and buttons.
    connect(SablonQuery, &RowSet::afterPost, this, &TSablonForm::SablonQueryAfterPost);
    connect(SablonQuery, &RowSet::afterCancel, this, &TSablonForm::SablonQueryAfterCancel);
    // Kept values over a record changed elsewhere: the pickers show the row, as after a cancel.
    connect(SablonQuery, &RowSet::afterRebase, this, &TSablonForm::SablonQueryAfterCancel);
}

void TSablonForm::LoadData()
{
    closeQueries();
    // Mode 1 means a stored template identified by RecordId; any other mode starts a new one.
    if (Mode == 1) {
        // If the stored row cannot be opened, the form stays with its queries closed and its title
        // unchanged.
        if (!openStoredRecord())
            return;
        enableDocumentButtons(true);
        setWindowTitle(QStringLiteral("Sablon: ") + SablonQuery->value(QStringLiteral("Ime_sablona")).toString());
        setPickerDate(DateTimePicker, SablonQuery->value(QStringLiteral("Datum_kreiranja")).toDateTime().date());
    } else {
        startNewRecord();
        enableDocumentButtons(false);
        setWindowTitle(QStringLiteral("Dodavanje novog sablona"));
        // A new template's date defaults to today by the program's clock.
        setPickerDate(DateTimePicker, Clock::today());
        DataSourceStateChange();
    }
}

void TSablonForm::enableDocumentButtons(bool enabled)
{
    TextButton->setEnabled(enabled);
    AttachButton->setEnabled(enabled);
}

// The document commands work on a stored template only, and not while it is
// being edited: its row must be saved or discarded first.
void TSablonForm::SablonDataSourceStateChange()
{
    // For example, typing in the name of a stored template leaves browsing state and disables both
    // buttons until the row is posted or cancelled. In a new record they stay disabled throughout.
    enableDocumentButtons(Mode == 1 && SablonQuery->state() == RowSet::State::Browsing);
}

void TSablonForm::DateTimePickerChange()
{
    // In a stored record, moving the date puts the row into editing so the change can be posted; a
    // new record is already being inserted.
    if (Mode == 1)
        m_dataSource->edit();
}

void TSablonForm::QueryBeforePost(RowSet *query)
{
    query->setValue(QStringLiteral("Datum_kreiranja"), DateTimePicker->date());
}

void TSablonForm::SablonQueryAfterCancel()
{
    // Brings the picker back to the row's stored date, discarding a date that was picked but never
    // posted.
    setPickerDate(DateTimePicker, SablonQuery->value(QStringLiteral("Datum_kreiranja")).toDateTime().date());
}

void TSablonForm::TextButtonClick()
{
    // The id is read from the open row's Id_Sablona column.
    const int sablonId = SablonQuery->value(QStringLiteral("Id_Sablona")).toInt();
    const DPodnesakLogic logic = DPodnesakLogic::CreateForSablon(sablonId, context().options.PUTANJA_PROGRAMA);
    DocumentCommands::openDocument(logic, context().connection, 1, RecordId, this);
}

void TSablonForm::AttachButtonClick()
{
    const DPodnesakLogic logic = DPodnesakLogic::CreateForSablon(RecordId, context().options.PUTANJA_PROGRAMA);
    // The four texts are the question asked before replacing an existing template, the search
    // title, an empty text, and the success message.
    DocumentCommands::attachDocument(logic,
                                     {QStringLiteral("Sablon vec postoji! Da li ste sigurni da zelite da vezete "
                                                     "novi sablon?"),
                                      QStringLiteral("Pronadji sablon"), QString(),
                                      QStringLiteral("Sablon je uspesno povezan.")},
                                     this);
}
