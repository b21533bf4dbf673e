/*
 * Line edit, memo and check box controls bound to one field of a DDataSource. Each one refreshes
 * from the row on rowChanged. A user change asks the source to edit and then writes the value into
 * the row. A failed write makes the control show the stored value again. Each control keeps its
 * own refresh from being taken back as user input.
 */
#include "DBControls.h"

#include "DataSource.h"
#include "ui/SlotGuard.h"

#include <QSignalBlocker>

namespace {
// Empty text becomes a null value, not an empty string.
QVariant textValue(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }
} // namespace

DDBEdit::DDBEdit(QWidget *parent) : QLineEdit(parent)
{
    // Only typing emits textEdited. Programmatic setText does not, so refreshing never writes.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { userEdited(text); });
}

void DDBEdit::bind(DDataSource *source, const QString &field)
{
    m_source = source;
    m_field = field;
    connect(source, &DDataSource::rowChanged, this, &DDBEdit::showValue);
    showValue();
}

void DDBEdit::showValue()
{
    const QString text = m_source->value(m_field).toString();
    // The write echoes back through fieldChanged into rowChanged. Skipping an equal text keeps the
    // cursor where the user is typing.
    if (text != this->text())
        setText(text);
}

void DDBEdit::userEdited(const QString &text)
{
    const bool written = SlotGuard::run([&] {
        if (m_source->edit())
            m_source->setValue(m_field, textValue(text));
        else
            showValue(); // nothing to edit: the control keeps showing the row
    });
    // A false result from the guarded run restores the row's value in the control.
    if (!written)
        showValue();
}

DDBMemo::DDBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true); // Tab moves on, as in every other field
    // setPlainText emits textChanged as well, hence the m_showing flag.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            userEdited();
    });
}

void DDBMemo::bind(DDataSource *source, const QString &field)
{
    m_source = source;
    m_field = field;
    connect(source, &DDataSource::rowChanged, this, &DDBMemo::showValue);
    showValue();
}

void DDBMemo::showValue()
{
    const QString text = m_source->value(m_field).toString();
    if (text == toPlainText())
        return;
    // The flag spans only the programmatic setPlainText call.
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

void DDBMemo::userEdited()
{
    const bool written = SlotGuard::run([&] {
        if (m_source->edit())
            m_source->setValue(m_field, textValue(toPlainText()));
        else
            showValue();
    });
    if (!written)
        showValue();
}

DDBCheckBox::DDBCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { userClicked(checked); });
}

void DDBCheckBox::bind(DDataSource *source, const QString &field)
{
    m_source = source;
    m_field = field;
    connect(source, &DDataSource::rowChanged, this, &DDBCheckBox::showValue);
    showValue();
}

void DDBCheckBox::showValue()
{
    // Signals are blocked while following the row, so a refresh never looks like a click.
    const QSignalBlocker quiet(this);
    setChecked(m_source->value(m_field).toBool());
}

void DDBCheckBox::userClicked(bool checked)
{
    const bool written = SlotGuard::run([&] {
        if (m_source->edit())
            m_source->setValue(m_field, checked ? 1 : 0);
        else
            showValue();
    });
    if (!written)
        showValue();
}
