#pragma once
#include <QApplication>

// The application object. Errors that an event handler does not deal with
// are caught at the handler's own boundary (SlotGuard), never here: no
// exception may cross Qt's event loop.
class TVestaraApplication : public QApplication
{
    Q_OBJECT
public:
    TVestaraApplication(int &argc, char **argv);
};
