/*
 * Records which tables each committed write touched and announces them once the event loop runs
 * again. SQLite's hooks, or the note methods for an engine without hooks, add names to m_pending;
 * a commit moves them into m_committed, and a rollback drops them. A queued flag allows one
 * pending announce per turn of the loop, and that announce emits the names sorted and empties the
 * set. Tables reported by another desk go through their own set and flag in the same way.
 */
#include "TableChanges.h"

#include <QMetaObject>
#include <algorithm>
#include <sqlite3.h>

void TableChanges::attach(sqlite3 *handle)
{
    m_pending.clear();
    sqlite3_update_hook(
        handle,
        [](void *self, int, const char *, const char *table, sqlite3_int64) {
            // The hook fires once per changed row, but the set keeps one entry per table.
            static_cast<TableChanges *>(self)->m_pending.insert(QString::fromUtf8(table));
        },
        this);
    // Called as a transaction commits (every statement outside BEGIN...COMMIT
    // is one); returning 0 lets it commit.
    sqlite3_commit_hook(
        handle,
        [](void *arg) {
            static_cast<TableChanges *>(arg)->noteCommitted();
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        handle, [](void *self) { static_cast<TableChanges *>(self)->m_pending.clear(); }, this);
}

void TableChanges::noteCommitted()
{
    if (m_pending.isEmpty())
        return;
    m_committed.unite(m_pending);
    m_pending.clear();
    // For example, three commits in one turn give one queued call and one committed signal with
    // all their tables.
    if (!m_announceQueued) {
        m_announceQueued = true;
        QMetaObject::invokeMethod(this, &TableChanges::announce, Qt::QueuedConnection);
    }
}

namespace {

// The tables gathered so far, in name order (the order listeners are told them), emptied.
QStringList takeSorted(QSet<QString> &tables)
{
    QStringList sorted(tables.begin(), tables.end());
    std::sort(sorted.begin(), sorted.end());
    tables.clear();
    return sorted;
}

} // namespace

void TableChanges::announce()
{
    // The flag is reset and the set emptied before the emit, so a commit made by a listener during
    // the signal queues a fresh announce.
    m_announceQueued = false;
    if (m_committed.isEmpty())
        return;
    emit committed(takeSorted(m_committed));
}

void TableChanges::noteElsewhere(const QStringList &tables)
{
    if (tables.isEmpty())
        return;
    for (const QString &table : tables)
        m_elsewhere.insert(table);
    if (!m_elsewhereQueued) {
        m_elsewhereQueued = true;
        QMetaObject::invokeMethod(this, &TableChanges::announceElsewhere, Qt::QueuedConnection);
    }
}

void TableChanges::announceElsewhere()
{
    m_elsewhereQueued = false;
    if (m_elsewhere.isEmpty())
        return;
    emit changedElsewhere(takeSorted(m_elsewhere));
}
