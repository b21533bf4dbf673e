#pragma once
#include <QString>

class QWidget;

// The application's general error display: an error that the operation
// itself did not handle is shown here, in Serbian with the engine's detail
// beneath; the operation has stopped and the program goes on.
namespace ErrorDisplay {
void show(const QString &message, const QString &detail = QString(), QWidget *parent = nullptr);
}
