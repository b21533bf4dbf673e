#pragma once
#include <QObject>

// Whether the connection reaches its database. A file is always reached; a
// server's session can be lost while the program runs (the server stopped
// or restarted, the network dropped). The connection does not poll: the
// statement that finds the session gone tries once to make it anew, and
// each statement after a failed try tries again, so the program reconnects
// with the first statement after the server is back (the alarm's check
// once a minute at the latest).
//
// The windows use it so that a lost server is said once: the first failure
// shows its message, the main frame's status bar says the server is not
// reached until it is again, and the checks that run by themselves (the
// alarm's) stay quiet meanwhile instead of showing a box each time.
class LinkState : public QObject
{
    Q_OBJECT
public:
    bool isLost() const { return m_lost; }
    // Each emits its signal only when the state changes.
    void noteLost();
    void noteRestored();

signals:
    void lost();
    void restored();

private:
    bool m_lost = false;
};
