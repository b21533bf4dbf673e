#pragma once
#include <QApplication>

// The application object. Errors that an event handler does not deal with
// are caught at the handler's own boundary (SlotGuard), never here: no
// exception may cross Qt's event loop.
class VestaraApplication : public QApplication
{
    Q_OBJECT
public:
    VestaraApplication(int &argc, char **argv);
};
