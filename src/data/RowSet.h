#pragma once
#include "PreparedStatement.h"

#include <QObject>

class DbError;

// An editable result of one statement, as the editor windows and the alarm
// window use it: a current row and one of the states closed, browsing,
// editing, inserting.
//
// post() raises beforePost, stores the row (an insert or an update of the
// columns that changed, each column written back to the table it comes
// from, so a row of a joined statement can be posted), goes to browsing and
// raises afterPost. A rejected store raises postError, whose handler picks
// what follows: Abort leaves the row in editing or inserting with the
// values entered; Fail (the default) throws the error on.
//
// Several desks (or windows) may edit one row. An update writes only the
// columns whose value differs from what was read, and only while the row
// still holds, in each of them, the value read (compared exactly: letter
// case counts, a null is a null). A change made elsewhere to a column this
// row set does not change is no conflict: both stay. When the update hits
// no row, the row is read again: gone, the post fails as a deleted row
// (DbError::isRowGone); there, as a changed one (DbError::isRowChanged),
// and the row as it now is stays at hand for rebaseOnNewerRow().
class RowSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Closed, Browsing, Editing, Inserting };
    Q_ENUM(State)
    enum class PostErrorAction { Fail, Abort };
    Q_ENUM(PostErrorAction)

    explicit RowSet(DatabaseConnection *connection = nullptr, QObject *parent = nullptr);

    void setConnection(DatabaseConnection *connection) { m_statement.setConnection(connection); }
    void setSql(const QString &jet);
    void setSql(const QStringList &lines) { setSql(lines.join(u'\n')); }
    QString sql() const { return m_statement.sql(); }
    void setParam(const QString &name, const QVariant &value) { m_statement.setParam(name, value); }

    // Reads the whole result at open, so that the row set holds no read of
    // the file while its rows are shown (the engine cannot let this
    // connection write while another program waits to commit and this one
    // still reads); next() then moves through the rows read. For a result
    // of a few rows that stay on screen for long, such as the alarm's.
    void setReadAll(bool readAll) { m_readAll = readAll; }

    void open();
    void close();
    State state() const { return m_state; }
    bool isOpen() const { return m_state != State::Closed; }
    bool isEditing() const { return m_state == State::Editing || m_state == State::Inserting; }
    // True when there is no current row (an empty result, or past the last row).
    bool eof() const { return !m_hasRow; }
    void next();

    int fieldCount() const { return m_statement.columnCount(); }
    QString fieldName(int i) const { return m_statement.columnName(i); }
    int fieldIndex(const QString &name) const { return m_statement.columnIndex(name); }
    FieldKind fieldKind(int i) const { return m_statement.columnKind(i); }

    QVariant value(int i) const { return m_row.value(i); }
    QVariant value(const QString &name) const;
    // Only while editing or inserting.
    void setValue(const QString &name, const QVariant &value);
    void setValue(int i, const QVariant &value);
    // Sets a field that the next post writes whatever the row holds by then:
    // written even when it equals what was read, and not checked.
    void overwriteValue(const QString &name, const QVariant &value);

    void insert();
    void edit();
    // Returns true when the row was stored.
    bool post();
    void cancel();
    // After a post refused as changed elsewhere: the row as it now is
    // becomes the one read, so the next post writes the values entered over
    // it deliberately. Fields not changed here take its values. Raises
    // rowChanged and afterRebase; does nothing without such a row.
    void rebaseOnNewerRow();

signals:
    void beforePost();
    void afterPost();
    void afterCancel();
    // The row took the newer values (rebaseOnNewerRow): controls that are
    // not bound show the row's values again.
    void afterRebase();
    void postError(const DbError &error, RowSet::PostErrorAction *action);
    void stateChanged(RowSet::State state);
    // The current row's values were replaced as a whole (opened, moved,
    // inserted, posted, cancelled, closed), or one field was set.
    void rowChanged();
    void fieldChanged(int field);

private:
    void setState(State state);
    void stepAhead();
    QVector<QVariant> statementRow() const;
    void showRow(const QVector<QVariant> &row, bool hasRow);
    void loadCurrent();
    void store();
    qint64 insertRow(const QString &table);
    void updateRow(const QString &table);
    void reread(const QString &table, qint64 rowid);
    // The columns of `table` in this row set, as "[column] AS [field]"; their places in `targets`.
    QStringList columnsOf(const QString &table, QVector<int> *targets) const;
    // Reads the table's columns of the row with the key as the table now
    // holds them into m_newer; false when the row is gone.
    bool readNewer(const QString &table, const QString &key, const QVariant &keyValue);
    void forgetNewer();
    int fieldIndexOrThrow(const QString &name) const;

    PreparedStatement m_statement;
    State m_state = State::Closed;
    bool m_hasRow = false;
    // The connection's generation when the rows were read (see DatabaseConnection).
    quint64 m_readGeneration = 0;
    QVector<QVariant> m_row;
    QVector<QVariant> m_original;
    QVector<bool> m_modified;
    // Fields set by overwriteValue.
    QVector<bool> m_overwrite;
    // The row as another desk left it, read when a post found it changed;
    // m_newerRead marks the fields it holds.
    QVector<QVariant> m_newer;
    QVector<bool> m_newerRead;
    // The browsing row that an insert covers, brought back by cancel.
    QVector<QVariant> m_covered;
    bool m_coveredHasRow = false;
    bool m_readAll = false;
    QVector<QVector<QVariant>> m_readRows;
    int m_readRow = 0;
};
