/*
 * Edits one filing (Podnesak) row in a RecordEditor and offers the document commands for it. Mode
 * 1 loads the stored row through PodnesakQuery, and any other mode starts a new row. The date
 * picker is not bound to the row, so the beforePost handlers copy its date into the row, and
 * afterCancel and afterRebase copy the row's date back into the picker. For a new row,
 * AllpodnesakQuery's beforePost also writes the case id held in ParentId. Each document button
 * builds a fresh DPodnesakLogic for the filing and hands it to DocumentCommands. "-> Sablon"
 * stores a new Sablon row first and then copies the document under that row's new id.
 */
#include "PodnesakUnit.h"

#include "DPodnesakLogicUnit.h"
#include "DocumentCommands.h"
#include "PodnesakToSablonUnit.h"
#include "binding/BoundControls.h"
#include "binding/RecordBar.h"
#include "data/Clock.h"
#include "editors/CaseHeader.h"
#include "settings/DOptions.h"
#include "ui/DijalogUnit.h"
#include "ui/EditorFrame.h"
#include "ui/SlotGuard.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using namespace EditorFrame;

// The three RowSets are children of the form, while the case, client and temporary queries are
// members; all of them use the context's connection.
TpodnesakForm::TpodnesakForm(const EditorContext &context, quint8 mode, int id)
    : RecordEditor(context, ListViewType::Podnesak, mode, id), AllpodnesakQuery(new RowSet(&context.connection, this)),
      PodnesakQuery(new RowSet(&context.connection, this)), NewSablonQuery(new RowSet(&context.connection, this)),
      PredmetQuery(&context.connection), KlijentQuery(&context.connection), TempQuery(&context.connection)
{
    setObjectName(QStringLiteral("podnesakForm"));
    setWindowTitle(QStringLiteral("Podnesak"));
    resize(531, 224);

    AllpodnesakQuery->setObjectName(QStringLiteral("AllpodnesakQuery"));
    AllpodnesakQuery->setSql(QStringLiteral("SELECT * from Podnesak;"));
    PodnesakQuery->setObjectName(QStringLiteral("PodnesakQuery"));
    PodnesakQuery->setSql(QStringList{QStringLiteral("SELECT ID_Podneska, Ime_podneska, Datum_kreiranja, ID_Predmeta"),
                                      QStringLiteral("FROM Podnesak"),
                                      QStringLiteral("WHERE Id_Podneska=:Podnesak_Id;")});
    NewSablonQuery->setObjectName(QStringLiteral("NewSablonQuery"));
    // The -1 filter keeps existing templates from being loaded; this query is opened only to
    // insert a new template row.
    NewSablonQuery->setSql(QStringList{QStringLiteral("SELECT * FROM Sablon"), QStringLiteral("WHERE Id_Sablona=-1;")});
    PredmetQuery.setSql(CaseHeader::predmetSql());
    KlijentQuery.setSql(CaseHeader::klijentSql());
    setUpQueries(AllpodnesakQuery, PodnesakQuery, QStringLiteral("Id_podneska"), QStringLiteral("Podnesak_Id"),
                 QStringLiteral("Odustali ste od unosenja novog zapisa. Podaci nisu promenjeni!"));

    auto *content = new QGridLayout;
    CaseHeader::addLabels(this, content, 1, &KlijentLabel, &PredmetLabel);
    DBNavigator1 = recordBar(this, "DBNavigator1");
    AttachButton = DocumentCommands::attachButton(this, "AttachButton");
    FolderButton = DocumentCommands::folderButton(this, "FolderButton");
    SaveAsSablonButton = new QToolButton(this);
    SaveAsSablonButton->setObjectName(QStringLiteral("SaveAsSablonButton"));
    SaveAsSablonButton->setText(QStringLiteral("-> Sablon"));
    SaveAsSablonButton->setToolTip(QStringLiteral("Prebaci u sablon"));
    SaveAsSablonButton->setStatusTip(SaveAsSablonButton->toolTip());
    SaveAsSablonButton->setAccessibleName(QStringLiteral("Prebaci u sablon"));
    SaveAsSablonButton->setAutoRaise(true);
    SpeedButton1 = closeWindowButton(this, "SpeedButton1");

    GroupBox1 = new QGroupBox(QStringLiteral("Podaci"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The picker is not bound to a field, which is why the handlers below copy its date to and
    // from the row.
    DateTimePicker = datePicker(GroupBox1, "DateTimePicker");
    DBEdit2 = new BoundEdit(GroupBox1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->bind(m_dataSource, QStringLiteral("Ime_podneska"));
    DokumentButton = DocumentCommands::documentButton(GroupBox1, "DokumentButton", QStringLiteral("&Dokument..."));
    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(fieldLabel(GroupBox1, "Label1", QStringLiteral("Datum:"), DateTimePicker), 0, 0);
    fields->addWidget(DateTimePicker, 0, 1);
    fields->addWidget(fieldLabel(GroupBox1, "Label2", QStringLiteral("Ime podneska:"), DBEdit2), 1, 0);
    fields->addWidget(DBEdit2, 1, 1);
    fields->addWidget(DokumentButton, 0, 2, 2, 1);
    fields->setColumnStretch(1, 1);

    auto *bar = new QHBoxLayout;
    bar->addWidget(DBNavigator1);
    bar->addWidget(AttachButton);
    bar->addWidget(FolderButton);
    bar->addWidget(SaveAsSablonButton);
    bar->addStretch(1);
    bar->addWidget(SpeedButton1);
    content->addLayout(bar, 2, 0, 1, 2);
    content->addWidget(GroupBox1, 3, 0, 1, 2);
    content->setColumnStretch(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(sidePanel(this, QStringLiteral("Podnesak"), QStringLiteral(":/icons/dashboard/podnesci.png")));
    layout->addLayout(content, 1);
    setTabOrder(DateTimePicker, DBEdit2);
    setTabOrder(DBEdit2, DokumentButton);
    setEditingLook({DateTimePicker, DBEdit2});

    connect(m_dataSource, &BindingSource::stateChanged, this, guarded([this] { podnesakDataSourceStateChange(); }));
    connect(DateTimePicker, &QDateEdit::dateChanged, this, guarded([this] { DateTimePickerChange(); }));
    connect(DokumentButton, &QToolButton::clicked, this, guarded([this] { DokumentButtonClick(); }));
    connect(AttachButton, &QToolButton::clicked, this, guarded([this] { AttachButtonClick(); }));
    connect(FolderButton, &QToolButton::clicked, this, guarded([this] { FolderButtonClick(); }));
    connect(SaveAsSablonButton, &QToolButton::clicked, this, guarded([this] { SaveAsSablonButtonClick(); }));
    // Both beforePost handlers write the picker's date, because neither query gets it from a
    // binding.
    connect(AllpodnesakQuery, &RowSet::beforePost, this, &TpodnesakForm::AllpodnesakQueryBeforePost);
    connect(PodnesakQuery, &RowSet::beforePost, this, &TpodnesakForm::PodnesakQueryBeforePost);
    connect(PodnesakQuery, &RowSet::afterPost, this, &TpodnesakForm::PodnesakQueryAfterPost);
    connect(PodnesakQuery, &RowSet::afterCancel, this, &TpodnesakForm::PodnesakQueryAfterCancel);
    // Kept values over a record changed elsewhere: the pickers show the row, as after a cancel.
    connect(PodnesakQuery, &RowSet::afterRebase, this, &TpodnesakForm::PodnesakQueryAfterCancel);
    connect(NewSablonQuery, &RowSet::afterPost, this, &TpodnesakForm::NewSablonQueryAfterPost);
    connect(NewSablonQuery, &RowSet::postError, this, &TpodnesakForm::QueryPostError);
}

QString TpodnesakForm::loadCaseHeader()
{
    return CaseHeader::show(PredmetLabel, KlijentLabel, PredmetQuery, KlijentQuery, ParentId);
}

void TpodnesakForm::LoadData()
{
    closeQueries();
    // Mode 1 edits a stored filing; if its row cannot be opened, nothing else is loaded.
    if (Mode == 1) {
        if (!openStoredRecord())
            return;
        enableDocumentButtons(true);
        setWindowTitle(QStringLiteral("Podnesak: ") + PodnesakQuery->value(QStringLiteral("Ime_podneska")).toString());
        setPickerDate(DateTimePicker, PodnesakQuery->value(QStringLiteral("Datum_kreiranja")).toDateTime().date());
        // ParentId is set from the row before loadCaseHeader, which shows the case and the client
        // for that id.
        ParentId = PodnesakQuery->value(QStringLiteral("ID_Predmeta")).toInt();
        loadCaseHeader();
    } else {
        startNewRecord();
        // A new filing has no stored id yet, so the document commands stay disabled.
        enableDocumentButtons(false);
        setWindowTitle(QStringLiteral("Dodavanje novog podneska"));
        loadCaseHeader();
        // A new filing starts dated today.
        setPickerDate(DateTimePicker, Clock::today());
        DataSourceStateChange();
    }
}

void TpodnesakForm::enableDocumentButtons(bool enabled)
{
    for (QToolButton *button : {DokumentButton, AttachButton, FolderButton, SaveAsSablonButton})
        button->setEnabled(enabled);
}

// The document commands work on a stored filing only, and not while it is
// being edited: its row must be saved or discarded first.
void TpodnesakForm::podnesakDataSourceStateChange()
{
    // For example, a stored filing being edited disables the buttons, and once the row is posted
    // or cancelled and back to Browsing they are enabled again.
    enableDocumentButtons(Mode == 1 && PodnesakQuery->state() == RowSet::State::Browsing);
}

void TpodnesakForm::DateTimePickerChange()
{
    // Changing the date of a stored filing puts its row into editing; otherwise the change would
    // never reach a post.
    if (Mode == 1)
        m_dataSource->edit();
}

void TpodnesakForm::AllpodnesakQueryBeforePost()
{
    // A new row gets both its case id and its date here. The stored row in PodnesakQuery already
    // holds its ID_Predmeta, so only its date is written below.
    AllpodnesakQuery->setValue(QStringLiteral("ID_Predmeta"), ParentId);
    AllpodnesakQuery->setValue(QStringLiteral("Datum_kreiranja"), DateTimePicker->date());
}

void TpodnesakForm::PodnesakQueryBeforePost()
{
    PodnesakQuery->setValue(QStringLiteral("Datum_kreiranja"), DateTimePicker->date());
}

void TpodnesakForm::PodnesakQueryAfterCancel()
{
    // The picker shows the row's date again, which drops any unsaved change made in it.
    setPickerDate(DateTimePicker, PodnesakQuery->value(QStringLiteral("Datum_kreiranja")).toDateTime().date());
}

void TpodnesakForm::DokumentButtonClick()
{
    // The id comes from the current row; mode 0 and id 0 make SelectSablon list every template.
    const int podnesakId = PodnesakQuery->value(QStringLiteral("Id_Podneska")).toInt();
    const DPodnesakLogic logic =
        DPodnesakLogic::CreateForPodnesak(podnesakId, TempQuery, context().options.PUTANJA_PROGRAMA);
    DocumentCommands::openDocument(logic, context().connection, 0, 0, this);
}

void TpodnesakForm::FolderButtonClick()
{
    const DPodnesakLogic logic =
        DPodnesakLogic::CreateForPodnesak(RecordId, TempQuery, context().options.PUTANJA_PROGRAMA);
    DocumentCommands::showDocumentFolder(logic, this);
}

void TpodnesakForm::AttachButtonClick()
{
    const DPodnesakLogic logic =
        DPodnesakLogic::CreateForPodnesak(RecordId, TempQuery, context().options.PUTANJA_PROGRAMA);
    // The replace question is asked only when a document already exists; the last text is shown
    // after a successful copy.
    DocumentCommands::attachDocument(
        logic,
        {QStringLiteral("Podnesak vec postoji! Da li ste sigurni da zelite da vezete novi podnesak?"),
         QStringLiteral("Pronadji podnesak"), QStringLiteral("Dokumenti (*.doc *.docx *.odt)|*.doc;*.docx;*.odt"),
         QStringLiteral("Podnesak je uspesno povezan.")},
        this);
}

void TpodnesakForm::SaveAsSablonButtonClick()
{
    const DPodnesakLogic logic =
        DPodnesakLogic::CreateForPodnesak(RecordId, TempQuery, context().options.PUTANJA_PROGRAMA);
    // Both folders are needed: the filing's document is read from one and copied into the other.
    if (!DocumentCommands::folderIsThere(logic, this) ||
        !DocumentCommands::folderIsThere(DPodnesakLogic::CreateForSablon(0, logic.BasePath), this))
        return;
    // The filing's document must already exist to be copied; unlike openDocument, no template is
    // offered to make it.
    if (!logic.DocumentExists()) {
        Dijalog::Greska(QStringLiteral("Morate najpre otvoriti zeljeni podnesak klikom na dugme Dokument, pa tek onda "
                                       "pokusati da od tog podneska kreirate Sablon!"),
                        this);
        return;
    }
    const QString name = EnterSablonName(this);
    // An empty name means the dialog was cancelled, and no template row is written.
    if (name.isEmpty())
        return;

    // The template row comes first: its new key names the file.
    m_newSablonId = 0;
    // The query is opened on every save and closed right after the post, so no template row is
    // left pending between clicks.
    NewSablonQuery->open();
    NewSablonQuery->insert();
    NewSablonQuery->setValue(QStringLiteral("Ime_sablona"), name);
    NewSablonQuery->setValue(QStringLiteral("Datum_kreiranja"), Clock::now());
    const bool stored = NewSablonQuery->post();
    // A rejected row is dropped here rather than left pending.
    NewSablonQuery->close();
    // m_newSablonId was reset to 0 before the post, and only NewSablonQueryAfterPost sets it. A
    // failed post, or one that yields no positive key, therefore stops here without copying a
    // file.
    if (!stored || m_newSablonId <= 0)
        return;

    // If the copy fails, the template row stays stored, and the message tells the user to make its
    // document from the template's window.
    if (logic.CopyToSablon(m_newSablonId))
        Dijalog::Informacija(QStringLiteral("Podnesak je zapamcen kao sablon!"), this);
    else
        Dijalog::Greska(QStringLiteral("Sablon \"%1\" je zapamcen, ali dokument podneska nije kopiran u njega. "
                                       "Dokument sablona mozete napraviti iz njegovog prozora.")
                            .arg(name),
                        this);
}

void TpodnesakForm::NewSablonQueryAfterPost()
{
    // Reads the key of the template row that was just posted; SaveAsSablonButtonClick uses it to
    // name the file.
    m_newSablonId = NewSablonQuery->value(QStringLiteral("Id_Sablona")).toInt();
}
