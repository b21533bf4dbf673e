#pragma once
// Shared helpers of the list tests: the dashboard's list statements and a
// frame filled from them.
#include "Records.h"
#include "TestSupport.h"
#include "dashboard/SearchFilters.h"
#include "lists/Frame.h"

#include <QStringList>

namespace ListTest {

inline QString quoted(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Stored date text of a day (time of day 00:00:00).
inline QString day(const QDate &date) { return quoted(date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))); }

// Fills a frame's list from `sql` as a host does, through the frame's one call.
inline void fillFrame(TDFrame &frame, ReadQuery &query, ListViewType kind, const QStringList &sql, int headerCounter)
{
    query.setSql(sql);
    frame.showList({kind, &query, headerCounter, {}, 120, 100, 0});
}

// The dashboard's own statements of the lists, line by line, so a changed statement is tested as it is.
inline QStringList lines(const char *sql) { return QString::fromUtf8(sql).split(u'\n'); }
inline QStringList predmetSql() { return lines(SearchFilters::PredmetSql); }
inline QStringList rokSql() { return lines(SearchFilters::RokSql); }
inline QStringList rocisteSql() { return lines(SearchFilters::RocisteSql); }
inline QStringList podnesakSql() { return lines(SearchFilters::PodnesakSql); }
inline QStringList sablonSql() { return lines(SearchFilters::SablonSql); }
// The client list with its status mark computed in the statement.
inline QStringList klijentSql()
{
    return {SearchFilters::withClientStatus(QString::fromUtf8(SearchFilters::KlijentSql))};
}

} // namespace ListTest
