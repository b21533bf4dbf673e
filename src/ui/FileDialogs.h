#pragma once
#include <QString>

class QWidget;

// The open-file dialog. Qt's own dialog (not the platform's) is used
// everywhere, so that it looks the same on every system and tests can
// drive it like any other modal window.
namespace FileDialogs {

// Filters in the form "opis (*.ext)|*.ext|drugi opis|*.x;*.y" as the
// program's windows write them.
QString qtFilter(const QString &filter);

// Shows the dialog modally; returns the chosen file's full path, or an empty
// string when the user cancelled. A typed name need not exist.
QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
// Names a file to write, with `name` proposed in `folder`; asks before
// replacing an existing file. An empty string when the user cancelled.
QString getSaveFileName(QWidget *parent, const QString &title, const QString &folder, const QString &name,
                        const QString &filter);
// Chooses an existing folder; an empty string when the user cancelled.
QString getExistingDirectory(QWidget *parent, const QString &title, const QString &folder);

} // namespace FileDialogs
