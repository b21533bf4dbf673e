/*
 * Shows a modal list of every template field, each in its braced written form beside its meaning.
 * Copying works three ways: the Kopiraj button, a double-click on a row, or Enter on the list,
 * which the event filter catches. Each of them copies the current row's braced text to the
 * clipboard and echoes it in the status label. ShowPolja builds the dialog and runs it modally,
 * and the dialog deletes itself when it closes.
 */
#include "PoljaUnit.h"

#include "TemplateFields.h"
#include "ui/WindowFont.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TemplateFieldsDialog::TemplateFieldsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PoljaForm"));
    setWindowTitle(QStringLiteral("Polja sablona"));
    // Closing the dialog deletes it, so ShowPolja need not free it, and no caller may touch the
    // pointer once exec returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());
    resize(520, 440);

    auto *intro = new QLabel(QStringLiteral("Upisite polje u sablon oblika .docx ili .odt. Kada se od sablona napravi "
                                            "dokument podneska, polje se zameni podatkom podneska, njegovog predmeta "
                                            "i klijenta; datumi se pisu kao 15.12.2026."),
                             this);
    intro->setObjectName(QStringLiteral("UvodLabel"));
    intro->setWordWrap(true);

    PoljaList = new QTreeWidget(this);
    PoljaList->setObjectName(QStringLiteral("PoljaList"));
    PoljaList->setAccessibleName(QStringLiteral("Polja sablona"));
    PoljaList->setHeaderLabels({QStringLiteral("Polje"), QStringLiteral("Znacenje")});
    PoljaList->setRootIsDecorated(false);
    PoljaList->setSelectionMode(QAbstractItemView::SingleSelection);
    PoljaList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows follow the order of TemplateFields::all(). Column 0 holds the written form, such as
    // {{Danas}}, and that text is what gets copied.
    for (const TemplateFields::Field &field : TemplateFields::all())
        new QTreeWidgetItem(PoljaList, {TemplateFields::written(field.name), field.description});
    PoljaList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The first row starts out current, so Enter or Kopiraj copies at once without a click. On an
    // empty list there is no current item and copying does nothing.
    PoljaList->setCurrentItem(PoljaList->topLevelItem(0));
    // Installing the filter on the list is what lets eventFilter see the list's key presses.
    PoljaList->installEventFilter(this);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    KopirajButton = new QPushButton(QStringLiteral("&Kopiraj"), this);
    KopirajButton->setObjectName(QStringLiteral("KopirajButton"));
    KopirajButton->setToolTip(QStringLiteral("Kopiraj izabrano polje, da ga nalepite u sablon"));
    ZatvoriButton = new QPushButton(QStringLiteral("&Zatvori"), this);
    ZatvoriButton->setObjectName(QStringLiteral("ZatvoriButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(StatusLabel, 1);
    buttons->addWidget(KopirajButton);
    buttons->addWidget(ZatvoriButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(PoljaList, 1);
    layout->addLayout(buttons);

    connect(KopirajButton, &QPushButton::clicked, this, [this] { KopirajButtonClick(); });
    // The clicked item argument is ignored; the copy uses the current item, which the double-click
    // has just made current.
    connect(PoljaList, &QTreeWidget::itemDoubleClicked, this, [this] { KopirajButtonClick(); });
    connect(ZatvoriButton, &QPushButton::clicked, this, &QDialog::accept);
    PoljaList->setFocus();
}

void TemplateFieldsDialog::KopirajButtonClick()
{
    // With no current row, the clipboard and the status label stay as they were.
    const QTreeWidgetItem *item = PoljaList->currentItem();
    if (!item)
        return;
    QGuiApplication::clipboard()->setText(item->text(0));
    // For example, copying the Danas row shows "Kopirano: {{Danas}}".
    StatusLabel->setText(QStringLiteral("Kopirano: ") + item->text(0));
}

bool TemplateFieldsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the list copies, as a double-click does, instead of closing the dialog.
    if (watched == PoljaList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            KopirajButtonClick();
            // Returning true consumes the key, so nothing else handles it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowPolja(QWidget *parent)
{
    auto *form = new TemplateFieldsDialog(parent);
    // The form must not be used after this line, since closing it has deleted it.
    form->exec(); // frees the form
}
