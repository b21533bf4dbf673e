/*
 * Shows a modal critical message box with an optional detail text, parented to the given widget or
 * else to the active window.
 */
#include "ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

namespace ErrorDisplay {

void show(const QString &message, const QString &detail, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Greska"), message, QMessageBox::Ok,
                    parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorDisplay"));
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    box.exec();
}

} // namespace ErrorDisplay
