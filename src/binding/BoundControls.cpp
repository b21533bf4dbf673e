/*
 * Line edit, memo and check box controls, each bound to one field of a BindingSource. A control
 * shows the field on every rowChanged. A user change calls edit() on the source and writes the
 * value into the row, and if that fails the control shows the row's value again. Each control
 * keeps its own echo of a programmatic update from being taken as user input.
 */
#include "BoundControls.h"

#include "BindingSource.h"
#include "ui/SlotGuard.h"

#include <QSignalBlocker>

namespace {
// Empty text is stored as null, never as an empty string.
QVariant textValue(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }
} // namespace

BoundEdit::BoundEdit(QWidget *parent) : QLineEdit(parent)
{
    // textEdited fires only for typing, not for setText, so showValue never writes back into the
    // row.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { userEdited(text); });
}

void BoundEdit::bind(BindingSource *source, const QString &field)
{
    m_source = source;
    m_field = field;
    connect(source, &BindingSource::rowChanged, this, &BoundEdit::showValue);
    showValue();
}

void BoundEdit::showValue()
{
    const QString text = m_source->value(m_field).toString();
    // Writing the value makes the row emit fieldChanged and thus rowChanged. Skipping an equal
    // text keeps setText from moving the cursor while the user types.
    if (text != this->text())
        setText(text);
}

void BoundEdit::userEdited(const QString &text)
{
    const bool written = SlotGuard::run([&] {
        if (m_source->edit())
            m_source->setValue(m_field, textValue(text));
        else
            showValue(); // nothing to edit: the control keeps showing the row
    });
    // When the guarded run reports false, the control drops its text and shows the row's value
    // again.
    if (!written)
        showValue();
}

BoundMemo::BoundMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true); // Tab moves on, as in every other field
    // textChanged also fires for setPlainText, so m_showing marks updates that come from the row.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            userEdited();
    });
}

void BoundMemo::bind(BindingSource *source, const QString &field)
{
    m_source = source;
    m_field = field;
    connect(source, &BindingSource::rowChanged, this, &BoundMemo::showValue);
    showValue();
}

void BoundMemo::showValue()
{
    const QString text = m_source->value(m_field).toString();
    if (text == toPlainText())
        return;
    // m_showing is raised only around setPlainText, so only the row's own updates are ignored.
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

void BoundMemo::userEdited()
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

BoundCheckBox::BoundCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { userClicked(checked); });
}

void BoundCheckBox::bind(BindingSource *source, const QString &field)
{
    m_source = source;
    m_field = field;
    connect(source, &BindingSource::rowChanged, this, &BoundCheckBox::showValue);
    showValue();
}

void BoundCheckBox::showValue()
{
    // The blocker silences the box's change signals while it follows the row. Only a user click
    // leads to a write.
    const QSignalBlocker quiet(this);
    setChecked(m_source->value(m_field).toBool());
}

void BoundCheckBox::userClicked(bool checked)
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
