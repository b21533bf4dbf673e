/*
 * Shows a modal list of templates to start a new document from, and reports the choice through the
 * file-level NoviResult because the dialog deletes itself when it closes. SelectSablon creates the
 * form, sets Mode and ExcludedId before exec, and reads NoviResult afterwards. The constructor
 * resets that result to -1, and OKButtonClick is the only code that sets it to a choice. The list
 * is filled each time the dialog is shown, from the Sablon table, with the blank document first.
 * Enter on the list or a double-click chooses just as OK does, while Escape is swallowed by
 * handleDialogKey.
 */
#include "NoviUnit.h"

#include "DialogKeys.h"

#include "ui/SlotGuard.h"
#include "ui/WindowFont.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The dialog's result, read by SelectSablon after the dialog has freed itself.
int NoviResult = -1;

QIcon sablonIcon() { return QIcon(QStringLiteral(":/icons/dashboard/sabloni.png")); }
} // namespace

// The window flags leave only a title bar, so besides a choice the way out is Odustani.
TNoviForm::TNoviForm(DatabaseConnection &connection, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Query(&connection)
{
    // Reset on every construction, so a cancelled dialog returns -1 rather than the previous run's
    // choice.
    NoviResult = -1;
    setObjectName(QStringLiteral("NoviForm"));
    setWindowTitle(QStringLiteral("Izaberi tip dokumenta"));
    // The form frees itself when exec ends, so no member may be read after that; this is why the
    // result lives outside the class.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());
    resize(501, 385);
    Query.setSql(
        QStringList{QStringLiteral("SELECT Sablon.ID_Sablona, Sablon.Ime_sablona"), QStringLiteral("FROM Sablon;")});

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumHeight(305);
    ListView = new QListWidget(panel);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setAccessibleName(QStringLiteral("Naziv sablona"));
    ListView->setViewMode(QListView::IconMode);
    ListView->setIconSize(QSize(48, 48));
    ListView->setResizeMode(QListView::Adjust);
    ListView->setMovement(QListView::Static);
    ListView->setWordWrap(true);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->installEventFilter(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(ListView);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OdustaniButton = new QPushButton(QStringLiteral("Odustani"), this);
    OdustaniButton->setObjectName(QStringLiteral("OdustaniButton"));
    // No default button: Enter presses only the button that has the focus.
    for (QPushButton *button : {OKButton, OdustaniButton})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(OdustaniButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(ListView, &QListWidget::itemDoubleClicked, this, [this] { OKButtonClick(); });
    connect(OdustaniButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TNoviForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // If SlotGuard::run reports a failure while filling the list, the dialog rejects itself. The
    // reject is queued so that it runs after the show event has finished.
    if (!SlotGuard::run([this] { FormShow(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TNoviForm::FormShow()
{
    ListView->clear();
    auto *blank = new QListWidgetItem(sablonIcon(), QStringLiteral("Prazan dokument"), ListView);
    // The id is stored as text, like the ids of the database rows, and OKButtonClick reads it back
    // with toInt.
    blank->setData(Qt::UserRole, QStringLiteral("0"));
    for (Query.open(); !Query.eof(); Query.next()) {
        const QVariant id = Query.fieldByName(QStringLiteral("ID_Sablona"));
        // With Mode 1 and ExcludedId 5, the row whose ID is 5 is skipped; any other Mode lists
        // every row.
        if (Mode == 1 && id.toInt() == ExcludedId)
            continue;
        auto *item =
            new QListWidgetItem(sablonIcon(), Query.fieldByName(QStringLiteral("Ime_sablona")).toString(), ListView);
        item->setData(Qt::UserRole, id.toString());
    }
    Query.close();
    // With the blank entry selected and the list focused, pressing Enter straight away returns 0.
    ListView->setCurrentItem(blank);
    ListView->setFocus();
}

void TNoviForm::OKButtonClick()
{
    const QList<QListWidgetItem *> selected = ListView->selectedItems();
    // With no selection the dialog stays open and NoviResult stays at -1.
    if (selected.isEmpty())
        return;
    NoviResult = selected.constFirst()->data(Qt::UserRole).toString().toInt();
    accept();
}

void TNoviForm::keyPressEvent(QKeyEvent *event)
{
    if (!handleDialogKey(this, event))
        QDialog::keyPressEvent(event);
}

bool TNoviForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the list chooses, as a double-click does.
    if (watched == ListView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true keeps the list from handling the same Enter itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int SelectSablon(DatabaseConnection &connection, quint8 mode, int excludedId, QWidget *parent)
{
    auto *form = new TNoviForm(connection, parent);
    form->Mode = mode;
    form->ExcludedId = excludedId;
    form->exec(); // frees the form
    // Holds -1 after Odustani, or the chosen id after OK.
    return NoviResult;
}
