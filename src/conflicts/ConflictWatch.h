#pragma once
#include "data/ConflictCheck.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class DatabaseConnection;
class DForm;
class RecordEditor;
class QWidget;
class ConflictCheckDialog;

// The conflict-of-interest check beside the editors. A client saved new or
// renamed is compared with the cases' opposing parties, a case saved with a
// new or changed opposing party with the office's clients; a match is
// warned about after the save, which it never stops, and the warning opens
// the list of the matching cases. It also opens the check dialog ("Provera
// sukoba interesa..."). Every list asks for a case with caseRequested.
class ConflictWatch : public QObject
{
    Q_OBJECT
public:
    ConflictWatch(DatabaseConnection *connection, QWidget *dialogParent, QObject *parent = nullptr);

    // Watches the saves of a client or case editor; other editors pass as they are.
    DForm *watch(DForm *editor);
    // Opens the check dialog, or brings the open one to the front.
    void openCheck();

signals:
    void caseRequested(int predmetId);

private:
    void recordSaved(RecordEditor *editor);
    QString storedName(const DForm *editor);
    void warn(RecordEditor *editor, const QString &name, const QList<ConflictMatch> &matches);

    DatabaseConnection *m_connection;
    QWidget *m_dialogParent;
    ConflictCheck m_check;
    ReadQuery m_name;
    // The name each watched editor's record had when last checked (or opened).
    QHash<const DForm *, QString> m_checkedNames;
    QPointer<ConflictCheckDialog> m_checkDialog;
};
