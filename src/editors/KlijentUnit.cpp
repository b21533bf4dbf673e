/*
 * Builds and runs the editor window of one client, as a RecordEditor over two row sets: every
 * client, and the one being edited. The constructor sets up the queries and the layout: a
 * read-only heading, a tab of bound fields, and a tab listing the client's cases. LoadData opens
 * the stored client (Mode 1) or starts a new one, and turns the cases tab on only for a stored
 * record. RefreshLists fills that tab from PredmetQuery, keyed by RecordId.
 */
#include "KlijentUnit.h"

#include "binding/BoundControls.h"
#include "binding/RecordBar.h"
#include "lists/Frame.h"
#include "ui/EditorFrame.h"
#include "ui/SlotGuard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace EditorFrame;

// The two row sets are heap objects owned by the window; PredmetQuery is a member object that only
// gets the connection.
TKlijentForm::TKlijentForm(const EditorContext &context, quint8 mode, int id)
    : RecordEditor(context, ListViewType::Klijent, mode, id), AllKlijentQuery(new RowSet(&context.connection, this)),
      KlijentQuery(new RowSet(&context.connection, this)), PredmetQuery(&context.connection)
{
    setObjectName(QStringLiteral("KlijentForm"));
    setWindowTitle(QStringLiteral("Klijent"));
    resize(637, 373);

    AllKlijentQuery->setObjectName(QStringLiteral("AllKlijentQuery"));
    AllKlijentQuery->setSql(QStringLiteral("select * from klijent;"));
    KlijentQuery->setObjectName(QStringLiteral("KlijentQuery"));
    KlijentQuery->setSql(QStringList{
        QStringLiteral(
            "SELECT Klijent.Id_Klijenta,Klijent.Ime, Klijent.Prezime, Klijent.Naziv, Klijent.Broj_licne_karte, "
            "Klijent.Broj_pasosa, Klijent.Adresa, Klijent.Telefon, Klijent.Ziro_racun, Klijent.Napomena"),
        QStringLiteral("FROM Klijent"), QStringLiteral("WHERE Id_Klijenta=:Klijent_id;")});
    // The aliases in this select list ("Naziv klijenta" among them) are the names RefreshLists
    // passes to the list, so renaming one here means changing it there too.
    PredmetQuery.setSql(QStringList{
        QStringLiteral(
            "SELECT [ID_Predmeta], [Poslovni_broj] as [Poslovni broj], [Predmet].[Naziv] AS [Naziv predmeta], "
            "[Ime], [Prezime], [Klijent].[Naziv] AS [Naziv klijenta], [Zavrsen], [Izmirene_obaveze]"),
        QStringLiteral("FROM Klijent, Predmet"),
        QStringLiteral("WHERE Klijent.[ID_Klijenta]=Predmet.[ID_Klijenta] AND Klijent.[ID_Klijenta]=:Klijent_Id;")});
    setUpQueries(AllKlijentQuery, KlijentQuery, QStringLiteral("ID_Klijenta"), QStringLiteral("Klijent_Id"),
                 QStringLiteral("Odustali ste od unosenja novog klijenta. Podaci nisu promenjeni!"));

    KlijentEdit = new QLineEdit(this);
    KlijentEdit->setObjectName(QStringLiteral("KlijentEdit"));
    // The heading is display-only: read-only, frameless, and without focus, so Tab skips it.
    KlijentEdit->setReadOnly(true);
    KlijentEdit->setFrame(false);
    KlijentEdit->setFocusPolicy(Qt::NoFocus);
    KlijentEdit->setAccessibleName(QStringLiteral("Klijent"));
    KlijentEdit->setStyleSheet(QStringLiteral("background: palette(button); font: bold 13px 'Verdana';"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The pages are made without a parent; addTab below makes the tab widget their parent.
    General = new QWidget;
    General->setObjectName(QStringLiteral("General"));
    tabPredmet = new QWidget;
    tabPredmet->setObjectName(QStringLiteral("tabPredmet"));
    PageControl->addTab(General, QStringLiteral("Opsti podaci"));
    PageControl->addTab(tabPredmet, QStringLiteral("Predmeti"));

    // General must already exist here, because boundEdit and these helpers create their widgets
    // inside it.
    DBNavigator1 = recordBar(General, "DBNavigator1");
    ExitButton = closeWindowButton(General, "ExitButton");
    ImeEdit = boundEdit("DBEdit1", QStringLiteral("Ime"));
    PrezimeEdit = boundEdit("DBEdit2", QStringLiteral("Prezime"));
    NazivEdit = boundEdit("DBEdit3", QStringLiteral("Naziv"));
    TelefonEdit = boundEdit("DBEdit4", QStringLiteral("Telefon"));
    AdresaEdit = boundEdit("DBEdit5", QStringLiteral("Adresa"));
    LicnaKartaEdit = boundEdit("DBEdit6", QStringLiteral("Broj_licne_karte"));
    PasosEdit = boundEdit("DBEdit7", QStringLiteral("Broj_pasosa"));
    ZiroRacunEdit = boundEdit("DBEdit8", QStringLiteral("Ziro_racun"));
    NapomenaEdit = boundEdit("DBEdit9", QStringLiteral("Napomena"));

    // Each field under its label, three to a row, in the order Tab visits them.
    struct Cell
    {
        BoundEdit *edit;
        const char *label;
        QString text;
        int row, column, span;
    };
    // Three fields to a row; Napomena alone in row 3, spanning two columns. The array order is
    // also the Tab order.
    const Cell cells[] = {
        {ImeEdit, "Label1", QStringLiteral("Ime"), 0, 0, 1},
        {PrezimeEdit, "Label2", QStringLiteral("Prezime"), 0, 1, 1},
        {NazivEdit, "Label3", QStringLiteral("Naziv"), 0, 2, 1},
        {TelefonEdit, "Label4", QStringLiteral("Telefon"), 1, 0, 1},
        {AdresaEdit, "Label5", QStringLiteral("Adresa"), 1, 1, 1},
        {LicnaKartaEdit, "Label6", QStringLiteral("Broj licne karte"), 1, 2, 1},
        {PasosEdit, "Label7", QStringLiteral("Broj pasosa"), 2, 0, 1},
        {ZiroRacunEdit, "Label8", QStringLiteral("Ziro racun"), 2, 1, 1},
        {NapomenaEdit, "Label9", QStringLiteral("Napomena"), 3, 0, 2},
    };
    auto *grid = new QGridLayout;
    QWidget *previous = nullptr;
    for (const Cell &c : cells) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(fieldLabel(General, c.label, c.text, c.edit));
        box->addWidget(c.edit);
        grid->addLayout(box, c.row, c.column, 1, c.span);
        // Each edit is chained after the one before it, so the first cell only starts the chain.
        if (previous)
            setTabOrder(previous, c.edit);
        previous = c.edit;
    }
    auto *bar = new QHBoxLayout;
    bar->addWidget(DBNavigator1);
    bar->addStretch(1);
    bar->addWidget(ExitButton);
    auto *general = new QVBoxLayout(General);
    general->addLayout(bar);
    general->addLayout(grid);
    general->addStretch(1);

    Frame = new TDFrame(tabPredmet);
    Frame->setConnection(&context.connection);
    Frame->listView()->setListType(ListViewType::Predmet);
    Frame->listView()->setHeaderCounter(1);
    openRecordsFrom(Frame);
    // The add-new row starts a case of this client.
    connect(Frame, &TDFrame::addNewRowActivated, this,
            guarded([this] { OpenNewRecordEditor(this->context(), ListViewType::Predmet, RecordId); }));
    auto *cases = new QVBoxLayout(tabPredmet);
    cases->setContentsMargins(0, 0, 0, 0);
    cases->addWidget(Frame);

    auto *content = new QVBoxLayout;
    content->addWidget(KlijentEdit);
    content->addWidget(PageControl, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(sidePanel(this, QStringLiteral("Klijent"), QStringLiteral(":/icons/dashboard/klijenti.png")));
    layout->addLayout(content, 1);
    setEditingLook({ImeEdit, PrezimeEdit, NazivEdit, TelefonEdit, AdresaEdit, LicnaKartaEdit, PasosEdit, ZiroRacunEdit,
                    NapomenaEdit});

    connect(KlijentQuery, &RowSet::afterPost, this, &TKlijentForm::KlijentQueryAfterPost);
}

// Each edit is created inside General and bound by field name to m_dataSource, the data source the
// base class provides.
BoundEdit *TKlijentForm::boundEdit(const char *name, const QString &field)
{
    auto *edit = new BoundEdit(General);
    edit->setObjectName(QLatin1String(name));
    edit->bind(m_dataSource, field);
    return edit;
}

void TKlijentForm::LoadData()
{
    // The queries are closed before either branch reopens or starts a record, and the window
    // returns to the first tab.
    closeQueries();
    PageControl->setCurrentIndex(0);
    if (Mode == 1) {
        // On failure the method returns early, leaving the heading, title and tab state as they
        // were.
        if (!openStoredRecord())
            return;
        KlijentEdit->setText(clientText(KlijentQuery->value(QStringLiteral("Ime")),
                                        KlijentQuery->value(QStringLiteral("Prezime")),
                                        KlijentQuery->value(QStringLiteral("Naziv")), 2));
        setWindowTitle(QStringLiteral("Klijent: ") + KlijentEdit->text());
        // The cases tab is enabled only for a stored client, since the case list and its add-new
        // row need the client's key.
        PageControl->setTabEnabled(1, true);
    } else {
        startNewRecord();
        setWindowTitle(QStringLiteral("Dodavanje novog klijenta"));
        KlijentEdit->clear();
        PageControl->setTabEnabled(1, false);
        DataSourceStateChange();
    }
}

void TKlijentForm::RefreshLists()
{
    // The client's key becomes the :Klijent_Id parameter of the case query.
    PredmetQuery.setParam(QStringLiteral("Klijent_Id"), RecordId);
    // The four names are columns of PredmetQuery's result, one of them under its alias, so they
    // must keep matching that select list.
    Frame->showList({ListViewType::Predmet,
                     &PredmetQuery,
                     1,
                     {QStringLiteral("Ime"), QStringLiteral("Prezime"), QStringLiteral("Naziv klijenta"),
                      QStringLiteral("Izmirene_obaveze")},
                     150,
                     150,
                     0});
}
