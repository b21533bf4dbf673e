#pragma once
#include <QApplication>

// The application object. An exception that leaves an event handler stops
// that handler's operation only: it is caught here and shown by the
// general error display, and the event loop goes on.
class TVestaraApplication : public QApplication
{
    Q_OBJECT
public:
    TVestaraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
