/*
 * Shows conflict-check matches as a flat list on screen and as a printable HTML table. Both are
 * built from the same cells() row and Columns captions, so screen and page agree. setMatches()
 * keeps the matches for html() and stores each row's case id under Qt::UserRole in column 0.
 * Activation reads that id back and asks for the case only when it is positive.
 */
#include "ConflictList.h"

#include "ui/SlotGuard.h"

#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

const QStringList Columns = {QStringLiteral("Podudaranje"),   QStringLiteral("Ko"),
                             QStringLiteral("Ime ili naziv"), QStringLiteral("Poslovni broj"),
                             QStringLiteral("Predmet"),       QStringLiteral("Klijent"),
                             QStringLiteral("Status")};

// The order must follow Columns, since the tree headers and the printed table both depend on it.
QStringList cells(const ConflictMatch &m)
{
    return {ConflictList::rankText(m.rank),
            ConflictList::sourceText(m.source),
            m.name,
            m.caseNumber,
            m.caseName,
            m.clientName,
            ConflictList::statusText(m)};
}

} // namespace

ConflictList::ConflictList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("SukobLista"));
    setAccessibleName(QStringLiteral("Podudaranja"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHeaderLabels(Columns);
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemActivated, this, guarded([this](QTreeWidgetItem *item, int) {
                // A client matched without a case stores id 0, so activating its row emits
                // nothing.
                const int id = item ? item->data(0, Qt::UserRole).toInt() : 0;
                if (id > 0)
                    emit caseRequested(id);
            }));
}

QString ConflictList::rankText(NameMatch::Rank rank)
{
    return rank == NameMatch::Rank::Same ? QStringLiteral("isto ime") : QStringLiteral("moguce isto ime");
}

QString ConflictList::sourceText(ConflictMatch::Source source)
{
    return source == ConflictMatch::Source::Client ? QStringLiteral("klijent") : QStringLiteral("suprotna strana");
}

QString ConflictList::statusText(const ConflictMatch &match)
{
    // A zero case id means the match is a client with no case.
    if (!match.caseId)
        return QStringLiteral("bez predmeta");
    return match.finished ? QStringLiteral("zavrsen") : QStringLiteral("u radu");
}

void ConflictList::setMatches(const QList<ConflictMatch> &matches)
{
    m_matches = matches;
    clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(matches.size());
    for (const ConflictMatch &m : matches) {
        auto *item = new QTreeWidgetItem(cells(m));
        item->setData(0, Qt::UserRole, m.caseId);
        items << item;
    }
    addTopLevelItems(items);
    // The last column is not resized, because it stretches to fill the header.
    for (int c = 0; c + 1 < columnCount(); ++c)
        resizeColumnToContents(c);
    // The first row is made current, so arrow keys and Enter work at once.
    if (!items.isEmpty())
        setCurrentItem(items.first());
}

QString ConflictList::html(const QString &heading) const
{
    QString out = QStringLiteral("<h3>%1</h3>").arg(heading.toHtmlEscaped());
    if (m_matches.isEmpty())
        return out + QStringLiteral("<p>Nema podudaranja.</p>");
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (const QString &column : Columns)
        out += QStringLiteral("<th>%1</th>").arg(column);
    out += QStringLiteral("</tr>");
    for (const ConflictMatch &m : m_matches) {
        out += QStringLiteral("<tr>");
        for (const QString &cell : cells(m))
            out += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table>");
}

void ConflictList::printPreview(const QString &heading)
{
    QTextDocument page;
    page.setHtml(html(heading));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(heading);
    QPrintPreviewDialog preview(&printer, window());
    preview.setObjectName(QStringLiteral("StampaPregled"));
    preview.setWindowTitle(QStringLiteral("Pregled pre stampe"));
    // The preview asks for painting whenever it needs pages. The lambda prints the prepared page,
    // which outlives the dialog because both are locals of this call and exec() blocks.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&page](QPrinter *target) { page.print(target); });
    preview.exec();
}
