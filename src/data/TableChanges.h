#pragma once
#include <QObject>
#include <QSet>
#include <QStringList>

struct sqlite3;

// Tells which tables a committed write changed, whoever wrote them (an
// editor's row set, a list's delete, the alarm window). The engine reports
// each changed row of a table while a statement runs; the names are kept
// until the transaction commits (dropped when it rolls back) and announced
// once the event loop runs again, so a listener may read the database at
// once, and several writes in one turn of the loop are announced together.
class TableChanges : public QObject
{
    Q_OBJECT
public:
    // Installs the engine's hooks on a freshly opened handle.
    void attach(sqlite3 *handle);

    // The same steps for an engine without hooks (the server's connection
    // reports them as its statements complete).
    void noteWritten(const QString &table) { m_pending.insert(table); }
    void noteCommitted();
    void noteRolledBack() { m_pending.clear(); }

    // Tables another desk changed (the server's notifications); announced
    // like this connection's own, once the event loop runs again.
    void noteElsewhere(const QStringList &tables);

signals:
    // Table names as the schema spells them ("Rociste", "Rok", ...).
    void committed(const QStringList &tables);
    // Tables that another desk's committed writes changed, on a database on
    // a server; never this connection's own writes (those are `committed`).
    void changedElsewhere(const QStringList &tables);

private:
    void announce();
    void announceElsewhere();

    QSet<QString> m_pending;
    QSet<QString> m_committed;
    bool m_announceQueued = false;
    QSet<QString> m_elsewhere;
    bool m_elsewhereQueued = false;
};
