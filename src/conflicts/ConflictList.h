#pragma once
#include "data/ConflictCheck.h"

#include <QTreeWidget>

// The rows of a conflict-of-interest check, one per matching case (a
// matching client without a case has one row of its own): how well the name
// matches, whether it is a client or an opposing party, the name, the case
// number and name, the case's client and whether the case is finished.
// Double-click or Enter on a row with a case asks for that case.
class ConflictList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ConflictList(QWidget *parent = nullptr);

    void setMatches(const QList<ConflictMatch> &matches);
    const QList<ConflictMatch> &matches() const { return m_matches; }

    // The list as a page to print: the heading, then a table of the rows.
    QString html(const QString &heading) const;
    // Shows the page in the print preview, from where it is printed.
    void printPreview(const QString &heading);

    static QString rankText(NameMatch::Rank rank);
    static QString sourceText(ConflictMatch::Source source);
    static QString statusText(const ConflictMatch &match);

signals:
    void caseRequested(int predmetId);

private:
    QList<ConflictMatch> m_matches;
};
