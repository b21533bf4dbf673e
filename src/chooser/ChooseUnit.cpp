/*
 * Runs the two-stage chooser. Stage 1 lists clients, optionally filtered through the client search
 * panel. Stage 2 lists the chosen client's cases. Next then opens the new-record editor for the
 * target and closes the chooser. StageRefresh() is the one place that resets header, buttons and
 * panel for m_stage and reloads the list. Selecting a row fills m_chosenClient or m_chosenCase and
 * the read-only choice field. m_klijentSql carries the base or search statement between loads, and
 * m_refreshing tells the list to keep its selected row during a database reload.
 */
#include "ChooseUnit.h"

#include "dashboard/ColumnWidth.h"
#include "dashboard/SearchFilters.h"
#include "dashboard/SlidePanel.h"
#include "lists/Frame.h"
#include "ui/SlotGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SearchFilters;

namespace {

const QColor EmptyFieldColour(180, 180, 180); // the border colour of an active window
const QColor ChosenFieldColour(0, 0, 128);    // navy

// Stage 2's statement gives every case of the client bound to :Klijent_Id. The case name is
// aliased to "Naziv predmeta", the caption cellUnder() looks up when a case is chosen.
const char *const CasesOfClientSql =
    "SELECT [ID_Predmeta], [Poslovni_broj] as [Poslovni broj], [Predmet].[Naziv] AS [Naziv predmeta], [Ime], "
    "[Prezime], [Klijent].[Naziv] AS [Naziv klijenta], [Zavrsen], [Izmirene_obaveze]\n"
    "FROM Klijent, Predmet\n"
    "WHERE Klijent.[ID_Klijenta]=Predmet.[ID_Klijenta] AND Klijent.[ID_Klijenta]=:Klijent_Id\n"
    "ORDER BY Predmet.[Poslovni_broj];";

// A chosen client or case: white text; grey and disabled while empty, navy once filled.
void showChoice(QLineEdit *field, const QString &text)
{
    field->setText(text);
    // An empty field is disabled as well as grey, so Tab skips it until something is chosen.
    field->setEnabled(!text.isEmpty());
    QPalette palette = field->palette();
    // The same colours go into all three colour groups, so the field looks the same whether the
    // window is active or inactive and whether the field is enabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, text.isEmpty() ? EmptyFieldColour : ChosenFieldColour);
        palette.setColor(group, QPalette::Text, Qt::white);
    }
    field->setPalette(palette);
}

QLineEdit *choiceField(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(true);
    showChoice(field, QString());
    return field;
}

QPushButton *stageButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // Stage buttons start disabled. StageRefresh() and FrameListViewSelectItem() enable them once
    // the stage or a choice allows it.
    button->setEnabled(false);
    return button;
}

// The text of the row's cell under the column captioned `caption`.
QString cellUnder(const DListView *list, int row, const QString &caption)
{
    // The column is found by caption, not by position. A caption the list lacks gives an empty
    // string.
    for (int column = 0; column < list->columnCount(); ++column)
        if (list->columnCaption(column) == caption)
            return list->cellText(row, column);
    return QString();
}

} // namespace

TChooseForm::TChooseForm(const EditorContext &context, ListViewType target)
    : DForm(context, target, 0, 0), Search(nullptr, QStringLiteral("Samo aktivni klijenti")),
      KlijentQuery(&context.connection), PredmetQuery(&context.connection), m_target(target),
      m_klijentSql(QLatin1String(KlijentBaseSql) + QLatin1String(KlijentOrder))
{
    setObjectName(QStringLiteral("ChooseForm"));
    setWindowTitle(QStringLiteral("Izbor klijenta"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/shell/klijent.png")));
    resize(DesignWidth, DesignHeight);
    // The case statement is fixed. Only its :Klijent_Id parameter changes, on each stage-2 load.
    PredmetQuery.setSql(QLatin1String(CasesOfClientSql));
    buildLayout();
    connectHandlers();
}

void TChooseForm::buildLayout()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    KlijentEdit = choiceField(header, "KlijentEdit");
    PredmetEdit = choiceField(header, "PredmetEdit");
    KlijentLabel = new QLabel(QStringLiteral("Klijent:"), header);
    KlijentLabel->setBuddy(KlijentEdit);
    KlijentEdit->setAccessibleName(QStringLiteral("Klijent"));
    PredmetLabel = new QLabel(QStringLiteral("Predmet:"), header);
    PredmetLabel->setBuddy(PredmetEdit);
    PredmetEdit->setAccessibleName(QStringLiteral("Predmet"));
    PreviusButton = stageButton(header, "PreviusButton", QStringLiteral("<<&Nazad"));
    NextButton = stageButton(header, "NextButton", QStringLiteral("Da&lje>>"));

    auto *fields = new QGridLayout;
    fields->addWidget(KlijentLabel, 0, 0);
    fields->addWidget(KlijentEdit, 0, 1);
    fields->addWidget(PredmetLabel, 1, 0);
    fields->addWidget(PredmetEdit, 1, 1);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(PreviusButton);
    headerLayout->addLayout(fields, 1);
    headerLayout->addWidget(NextButton);

    // Made without a parent, so that Tab reaches it after the stage buttons.
    Search.KlijentSearchPanel->setParent(this);
    // The panel starts collapsed to zero height. The search button opens it.
    SetPanelHeight(Search.KlijentSearchPanel, 0);

    Frame = new TDFrame(this);
    Frame->setConnection(&context().connection);
    // As a toggle, the button shows whether the client search panel is open.
    Frame->searchButton()->setCheckable(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(Search.KlijentSearchPanel);
    layout->addWidget(Frame, 1);
    // The chooser opens, and comes back, with the focus in its list.
    setFocusProxy(Frame->listView());
}

void TChooseForm::connectHandlers()
{
    connect(NextButton, &QPushButton::clicked, this, guarded(this, &TChooseForm::NextButtonClick));
    connect(PreviusButton, &QPushButton::clicked, this, guarded(this, &TChooseForm::PreviusButtonClick));
    connect(Frame->searchButton(), &QToolButton::clicked, this, guarded(this, &TChooseForm::FramePretragaButtonClick));
    connect(Search.SearchKlijentButton, &QToolButton::clicked, this,
            guarded(this, &TChooseForm::SearchKlijentButtonClick));
    // A record row opens the record's own editor; the chooser stays.
    openRecordsFrom(Frame);
    connect(Frame, &TDFrame::addNewRowActivated, this, guarded(this, &TChooseForm::FrameAddNewRowActivated));
    // Connected after the frame's own handler, so that runs first.
    connect(Frame->listView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FrameListViewSelectItem(); });
    // The choice may have gone with the deleted row.
    connect(Frame, &TDFrame::recordDeleted, this, guarded(this, &TChooseForm::StageRefresh));
    // Enter on a row does what a double-click does, so the add-new rows are reached by keyboard.
    // Esc leaves the chooser, which holds nothing typed that could be lost.
    auto *leave = new QAction(this);
    leave->setObjectName(QStringLiteral("ZatvoriAction"));
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    leave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(leave, &QAction::triggered, this, [this] { closeWindow(); });
    addAction(leave);
}

void TChooseForm::StageRefresh()
{
    // Back in stage 1, both choice fields are cleared and both buttons disabled. The panel reopens
    // to full height if a search was open, and the list is rebuilt from m_klijentSql, so the
    // search in force still applies.
    if (m_stage == 1) {
        PreviusButton->setEnabled(false);
        NextButton->setEnabled(false);
        showChoice(KlijentEdit, QString());
        showChoice(PredmetEdit, QString());
        setWindowTitle(QStringLiteral("Izbor klijenta"));
        SetPanelHeight(Search.KlijentSearchPanel, m_searchOpen ? ClientSearchPanel::OpenHeight : 0);
        LoadKlijentList();
    } else {
        // Stage 2 disables Next until a case is chosen, keeps Back enabled and clears only the
        // case field, so the chosen client stays shown.
        NextButton->setEnabled(false);
        PreviusButton->setEnabled(true);
        showChoice(PredmetEdit, QString());
        setWindowTitle(QStringLiteral("Izbor predmeta"));
        // The search stays set for the way back to the clients.
        SetPanelHeight(Search.KlijentSearchPanel, 0);
        LoadPredmetList();
    }
}

void TChooseForm::reloadFromDatabase()
{
    // m_refreshing is true only while StageRefresh() runs and is restored even if it throws. So
    // only a reload asks showList() to keep the selected row.
    const QScopedValueRollback<bool> refresh(m_refreshing, true);
    StageRefresh();
}

void TChooseForm::LoadKlijentList()
{
    // The statement in force, base or search, goes through withClientStatus on every load. Status
    // is marked boolean before the frame shows it.
    KlijentQuery.setSql(withClientStatus(m_klijentSql));
    KlijentQuery.setColumnKind(QStringLiteral("Status"), FieldKind::Boolean);
    Frame->showList({ListViewType::Klijent,
                     &KlijentQuery,
                     1,
                     {QStringLiteral("Status")},
                     firstColumnWidth(Frame->listView(), ListViewType::Klijent, 150),
                     100,
                     0,
                     m_refreshing});
    // After each client load, the search button is checked and enabled to match m_searchOpen.
    Frame->searchButton()->setChecked(m_searchOpen);
    Frame->searchButton()->setEnabled(true);
}

void TChooseForm::LoadPredmetList()
{
    // Bound before showList(), so the list reads only the client chosen in stage 1.
    PredmetQuery.setParam(QStringLiteral("Klijent_Id"), m_chosenClient);
    Frame->showList({ListViewType::Predmet,
                     &PredmetQuery,
                     1,
                     {QStringLiteral("Ime"), QStringLiteral("Prezime"), QStringLiteral("Naziv klijenta"),
                      QStringLiteral("Izmirene_obaveze")},
                     firstColumnWidth(Frame->listView(), ListViewType::Predmet, 150),
                     120,
                     0,
                     m_refreshing});
}

void TChooseForm::FrameListViewSelectItem()
{
    const DListView *list = Frame->listView();
    const int row = list->selectedRow();
    if (row < 0 || !list->isRecordRow(row))
        return; // the add-new row, or nothing: the choice stays as it was
    if (list->listType() == ListViewType::Klijent) {
        // Ime, Prezime and Naziv are joined with spaces, so a person and a firm both show in the
        // one field.
        m_chosenClient = list->rowId(row);
        showChoice(KlijentEdit, QStringList{cellUnder(list, row, QStringLiteral("Ime")),
                                            cellUnder(list, row, QStringLiteral("Prezime")),
                                            cellUnder(list, row, QStringLiteral("Naziv"))}
                                    .join(u' '));
    } else {
        m_chosenCase = list->rowId(row);
        showChoice(PredmetEdit, cellUnder(list, row, QStringLiteral("Naziv predmeta")));
    }
    // Any record row enables Next, in either stage.
    NextButton->setEnabled(true);
}

void TChooseForm::NextButtonClick()
{
    // A new case needs only a client. For the Predmet target, Next in stage 1 opens the editor at
    // once with m_chosenClient. The other targets pass through stage 2 and open with m_chosenCase.
    if (m_target == ListViewType::Predmet) {
        OpenNewRecordEditor(context(), ListViewType::Predmet, m_chosenClient);
        closeWindow();
    } else if (m_stage == 1) {
        m_stage = 2;
        StageRefresh();
        // Focus returns to the list, so choosing goes on by keyboard in the new stage.
        Frame->listView()->setFocus(Qt::OtherFocusReason);
    } else {
        OpenNewRecordEditor(context(), m_target, m_chosenCase);
        closeWindow();
    }
}

void TChooseForm::PreviusButtonClick()
{
    m_stage = 1;
    StageRefresh();
    Frame->listView()->setFocus(Qt::OtherFocusReason);
}

void TChooseForm::FrameAddNewRowActivated()
{
    // The add-new row follows the list's type, not m_stage. A client list creates a client (id 0);
    // a case list creates a case of m_chosenClient.
    if (Frame->listView()->listType() == ListViewType::Klijent)
        OpenNewRecordEditor(context(), ListViewType::Klijent, 0);
    else
        OpenNewRecordEditor(context(), ListViewType::Predmet, m_chosenClient);
}

void TChooseForm::FramePretragaButtonClick()
{
    // Search applies only to clients, so the button does nothing in stage 2.
    if (m_stage != 1)
        return;
    m_searchOpen = !m_searchOpen;
    Frame->searchButton()->setChecked(m_searchOpen);
    if (m_searchOpen) {
        SlidePanel(Search.KlijentSearchPanel, 0, ClientSearchPanel::OpenHeight);
        Search.KlijentImeEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Closing the search clears its fields and restores the base statement, so the full client
    // list comes back.
    Search.reset();
    SlidePanel(Search.KlijentSearchPanel, ClientSearchPanel::OpenHeight, 0);
    m_klijentSql = QLatin1String(KlijentBaseSql) + QLatin1String(KlijentOrder);
    LoadKlijentList();
}

void TChooseForm::SearchKlijentButtonClick()
{
    const Statement search = Search.filter();
    // Kept in m_klijentSql, so later stage refreshes, such as returning from stage 2, apply the
    // same search again.
    m_klijentSql = search.sql;
    KlijentQuery.setParams(search.params);
    LoadKlijentList();
}

TChooseForm *OpenChooser(const EditorContext &context, ListViewType target)
{
    // Only one chooser stays open: any existing one is closed before the new one is made.
    for (QMdiSubWindow *window : context.mdiArea.subWindowList(QMdiArea::CreationOrder))
        if (qobject_cast<TChooseForm *>(window->widget()))
            window->close();
    auto *chooser = new TChooseForm(context, target);
    chooser->showInFrame(QSize(TChooseForm::DesignWidth, TChooseForm::DesignHeight));
    return chooser;
}
