/*
 * Two icon buttons that post or cancel the bound source's current row. follow enables both only
 * while the source reports editing, and it runs at construction, on bind and on every stateChanged
 * of the source.
 */
#include "RecordBar.h"

#include "BindingSource.h"
#include "ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {
// Makes a flat 28×25 icon button. Its hint serves as tooltip, status tip and accessible name.
QToolButton *barButton(QWidget *parent, const char *name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAccessibleName(hint); // icon only: the hint names it
    button->setAutoRaise(true);
    button->setFixedSize(28, 25);
    return button;
}
} // namespace

RecordBar::RecordBar(QWidget *parent) : QWidget(parent)
{
    m_post = barButton(this, "PostButton", QStringLiteral("Potvrdi izmene"), QStyle::SP_DialogApplyButton);
    m_cancel = barButton(this, "CancelButton", QStringLiteral("Ponisti izmene"), QStyle::SP_DialogCancelButton);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_post);
    layout->addWidget(m_cancel);
    // The click does nothing when no source or no row set is bound.
    connect(m_post, &QToolButton::clicked, this, guarded([this] {
                if (m_source && m_source->dataSet())
                    m_source->dataSet()->post();
            }));
    connect(m_cancel, &QToolButton::clicked, this, guarded([this] {
                if (m_source && m_source->dataSet())
                    m_source->dataSet()->cancel();
            }));
    // Runs before any bind, with no source yet, so both buttons start disabled.
    follow();
}

void RecordBar::bind(BindingSource *source)
{
    m_source = source;
    // Each state change of the source re-evaluates the buttons.
    connect(source, &BindingSource::stateChanged, this, &RecordBar::follow);
    follow();
}

void RecordBar::follow()
{
    const bool editing = m_source && m_source->isEditing();
    m_post->setEnabled(editing);
    m_cancel->setEnabled(editing);
}
