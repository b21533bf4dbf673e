/*
 * Runs the conflict check for a typed name. The constructor lays out the name field, "Proveri", a
 * result line, the match list and the print and close buttons, then connects them.
 * ProveriButtonClick passes the name to ConflictCheck::findName, fills the list from the result
 * and writes a count of the matches. The dialog deletes itself when closed. The list's
 * caseRequested is forwarded unchanged as the dialog's own signal.
 */
#include "ProveraSukobaUnit.h"

#include "ConflictList.h"
#include "ui/SlotGuard.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ConflictCheckDialog::ConflictCheckDialog(DatabaseConnection *connection, QWidget *parent)
    : QDialog(parent), m_check(connection)
{
    setObjectName(QStringLiteral("ProveraSukobaForm"));
    setWindowTitle(QStringLiteral("Provera sukoba interesa"));
    // Closing frees the dialog, so whoever holds it must hold it through a QPointer, as
    // ConflictWatch does with m_checkDialog.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 460);

    auto *imeLabel = new QLabel(QStringLiteral("&Ime ili naziv:"), this);
    imeLabel->setObjectName(QStringLiteral("ImeLabel"));
    ImeEdit = new QLineEdit(this);
    ImeEdit->setObjectName(QStringLiteral("ImeEdit"));
    ImeEdit->setMaxLength(255);
    imeLabel->setBuddy(ImeEdit);
    ProveriButton = new QPushButton(QStringLiteral("&Proveri"), this);
    ProveriButton->setObjectName(QStringLiteral("ProveriButton"));
    // Being the default button, Proveri is pressed by Enter typed in the name field.
    ProveriButton->setDefault(true);
    RezultatLabel = new QLabel(this);
    RezultatLabel->setObjectName(QStringLiteral("RezultatLabel"));
    Lista = new ConflictList(this);

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("Dugmad"));
    StampaButton = buttons->addButton(QStringLiteral("&Stampa..."), QDialogButtonBox::ActionRole);
    StampaButton->setObjectName(QStringLiteral("StampaButton"));
    // Stampa stays disabled until a check returns at least one match.
    StampaButton->setEnabled(false);
    ZatvoriButton = buttons->addButton(QStringLiteral("&Zatvori"), QDialogButtonBox::RejectRole);
    ZatvoriButton->setObjectName(QStringLiteral("ZatvoriButton"));
    // With autoDefault off, focusing Stampa or Zatvori never takes the default away from Proveri.
    StampaButton->setAutoDefault(false);
    ZatvoriButton->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(imeLabel, 0, 0);
    layout->addWidget(ImeEdit, 0, 1);
    layout->addWidget(ProveriButton, 0, 2);
    layout->addWidget(RezultatLabel, 1, 0, 1, 3);
    layout->addWidget(Lista, 2, 0, 1, 3);
    layout->addWidget(buttons, 3, 0, 1, 3);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);

    connect(ProveriButton, &QPushButton::clicked, this, guarded(this, &ConflictCheckDialog::ProveriButtonClick));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The print title carries the trimmed name, so the printed list says which name was checked.
    connect(StampaButton, &QPushButton::clicked, this, guarded([this] {
                Lista->printPreview(QStringLiteral("Provera sukoba interesa: ") + ImeEdit->text().trimmed());
            }));
    connect(Lista, &ConflictList::caseRequested, this, &ConflictCheckDialog::caseRequested);
    ImeEdit->setFocus();
}

void ConflictCheckDialog::ProveriButtonClick()
{
    // The untrimmed text goes to findName; NameMatch::NameKey alone decides below whether anything
    // usable was typed.
    const QString name = ImeEdit->text();
    const QList<ConflictMatch> matches = m_check.findName(name);
    // The list and Stampa are updated before the blank-name test, so a blank name still replaces
    // the previous check's matches with whatever findName returned for it.
    Lista->setMatches(matches);
    StampaButton->setEnabled(!matches.isEmpty());
    // With no name key the prompt replaces any count, even if matches came back.
    if (NameMatch::NameKey(name).isEmpty()) {
        RezultatLabel->setText(QStringLiteral("Upisite ime i prezime ili naziv."));
        return;
    }
    if (matches.isEmpty()) {
        RezultatLabel->setText(QStringLiteral("Nema klijenta ni suprotne strane sa tim imenom."));
        return;
    }
    // Every match that is not Rank::Same counts as a possible match. For example, 5 matches with 2
    // Same read "Podudaranja: 5 (isto ime: 2, moguce isto ime: 3).".
    const auto same = std::count_if(matches.cbegin(), matches.cend(),
                                    [](const ConflictMatch &m) { return m.rank == NameMatch::Rank::Same; });
    RezultatLabel->setText(QStringLiteral("Podudaranja: %1 (isto ime: %2, moguce isto ime: %3).")
                               .arg(matches.size())
                               .arg(same)
                               .arg(matches.size() - same));
}
