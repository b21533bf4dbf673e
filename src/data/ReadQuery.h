#pragma once
#include "PreparedStatement.h"

// A read query on the connection: set the statement (lines of the dialect),
// bind parameters by name, open, read the current row, move on.
//
//     ReadQuery q(connection);
//     q.setSql({"SELECT Naziv FROM Predmet", "WHERE ID_Predmeta=:Predmet_Id;"});
//     q.setParam("Predmet_Id", id);
//     for (q.open(); !q.eof(); q.next()) use(q.fieldByName("Naziv"));
class ReadQuery : public PreparedStatement
{
public:
    using PreparedStatement::PreparedStatement;
    using PreparedStatement::setSql;
    void setSql(const QStringList &lines) { setSql(lines.join(u'\n')); }

    void open();
    void close();
    bool isOpen() const { return m_open; }
    bool eof() const { return !hasRow(); }
    void next() { step(); }

    int fieldCount() const { return columnCount(); }
    QString fieldName(int i) const { return columnName(i); }
    QVariant fieldByName(const QString &name) const;

    // Runs a statement that returns no rows (a delete).
    void exec();

private:
    bool m_open = false;
};
