#pragma once
#include <QString>
#include <functional>

class QWidget;

// The main frame's commands that save the office's data and bring it back.
namespace BackupUnit {

// "Rezervna kopija...": the database, "dokumenti" and "sabloni" into a folder
// the user chooses, under "vestara-kopija-<date and time>", with a progress
// dialog that can be cancelled. Everything is written under a temporary name
// first, so a cancelled or failed copy leaves nothing under the final one.
// Returns the folder written, or an empty string.
// On a server the database part is the server's dump ("vestara-<moment>.dump",
// pg_dump's custom format), taken with the desk's login password.
QString MakeBackup(QWidget *parent, const QString &databasePath, const QString &programFolder,
                   const QString &serverPassword = QString());

// What restoring needs of the program around it.
struct RestoreSteps
{
    // Closes every editor and chooser window; the dashboard stays.
    std::function<void()> closeWindows;
    // Lets go of the database file, and opens it again (showing today).
    std::function<void()> closeDatabase;
    std::function<bool()> reopenDatabase;
};

// "Vrati iz rezervne kopije...": the user picks a copy (a regular file); it is
// read through the engine into a new file beside the database, on a thread
// of its own with a progress dialog, and must be a sound database of the
// program before anything changes. A copy in a "Rezervna kopija" folder
// offers to bring back its "dokumenti" and "sabloni" too (the current ones
// are renamed aside). After the user agrees, the copy's counters are moved
// past every document in place, the current database is copied into
// "rezervne_kopije", the windows close, the database is replaced by one
// rename and opened again. True when it was replaced.
// On a server: a dump ("*.dump") is checked, the user agrees, the current
// rows are dumped into "rezervne_kopije", and the server puts the dump's rows
// in place in one transaction (the documents are not in a dump and stay).
bool RestoreBackup(QWidget *parent, const QString &databasePath, const QString &programFolder,
                   const RestoreSteps &steps, const QString &serverPassword = QString());

} // namespace BackupUnit
