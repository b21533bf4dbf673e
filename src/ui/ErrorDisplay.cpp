/*
 * Passes the message, its detail and the parent on to StandardBox::Error.
 */
#include "ErrorDisplay.h"

#include "DijalogUnit.h"

namespace ErrorDisplay {

void show(const QString &message, const QString &detail, QWidget *parent)
{
    StandardBox::Error(message, detail, parent);
}

} // namespace ErrorDisplay
