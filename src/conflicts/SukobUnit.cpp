/*
 * Shows a conflict warning's message above a ConflictList filled once from matches that arrive
 * ready; nothing is queried here. The dialog frees itself on close and forwards the list's
 * caseRequested as its own.
 */
#include "SukobUnit.h"

#include "ConflictList.h"
#include "ui/SlotGuard.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConflictCasesDialog::ConflictCasesDialog(const QString &message, const QList<ConflictMatch> &matches, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SukobForm"));
    setWindowTitle(QStringLiteral("Sukob interesa"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 420);

    PorukaLabel = new QLabel(message, this);
    PorukaLabel->setObjectName(QStringLiteral("PorukaLabel"));
    PorukaLabel->setWordWrap(true);
    // Making the text selectable lets the warning be copied.
    PorukaLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Lista = new ConflictList(this);
    Lista->setMatches(matches);
    // The message is also the list's accessible description, so a screen reader on the focused
    // list still hears the warning.
    Lista->setAccessibleDescription(message);

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("Dugmad"));
    StampaButton = buttons->addButton(QStringLiteral("&Stampa..."), QDialogButtonBox::ActionRole);
    StampaButton->setObjectName(QStringLiteral("StampaButton"));
    ZatvoriButton = buttons->addButton(QStringLiteral("&Zatvori"), QDialogButtonBox::RejectRole);
    ZatvoriButton->setObjectName(QStringLiteral("ZatvoriButton"));
    // With neither button auto-default, Enter on the focused list goes to the list, which opens a
    // case, instead of pressing a button.
    ZatvoriButton->setAutoDefault(false);
    StampaButton->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PorukaLabel);
    layout->addWidget(Lista, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(StampaButton, &QPushButton::clicked, this,
            guarded([this] { Lista->printPreview(QStringLiteral("Sukob interesa")); }));
    connect(Lista, &ConflictList::caseRequested, this, &ConflictCasesDialog::caseRequested);
    // Focus starts in the list, so the arrow keys and Enter work on the cases at once.
    Lista->setFocus();
}
