#include "VestaraApplication.h"

#include "ErrorDisplay.h"
#include "data/DbError.h"

TVestaraApplication::TVestaraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TVestaraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &error) {
        ErrorDisplay::show(error.message(), error.detail());
    } catch (const std::exception &error) {
        ErrorDisplay::show(QStringLiteral("Doslo je do neocekivane greske."), QString::fromUtf8(error.what()));
    }
    return false;
}
