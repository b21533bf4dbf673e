#pragma once
#include <QJsonArray>
#include <QString>

#include "Measure.h"

// The benchmark's table on stdout and the same figures as JSON.
class Report
{
public:
    // `limitMs` < 0 when the figure has no statement-level limit.
    void add(const QString &what, double ms, double limitMs, qint64 rows, const QString &goal = QString());
    // A figure measured cold and warm, beside its limit measured the same way
    // (a negative limit: none).
    void add(const QString &what, Measure::Timing ms, Measure::Timing limit, qint64 rows,
             const QString &goal = QString());
    // A view's first screenful: until it was painted, beside until its last
    // row was read (both from the start of the switch); `rows` it showed.
    void addFirstScreen(const QString &what, Measure::Timing painted, Measure::Timing rowsRead, qint64 rows);
    void note(const QString &what, const QString &value);
    void print() const;
    bool writeJson(const QString &path, const QString &database) const;

private:
    QJsonArray m_rows;
};
