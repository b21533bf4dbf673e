#include "DListViewUnit.h"

#include "ListFill.h"
#include "ListKinds.h"
#include "ListRowModel.h"
#include "data/Clock.h"
#include "data/ReadQuery.h"
#include "ui/DisplayFormat.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// Closes the query however the fill ends.
struct QueryCloser
{
    ReadQuery &query;
    ~QueryCloser() { query.close(); }
};

} // namespace

DListView::DListView(QWidget *parent) : QTreeView(parent), m_model(new ListRowModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    // Room for the state image beside the row image.
    setIconSize(QSize(32, 16));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    // The last column takes the room the others leave, so a wide window shows long texts.
    header()->setStretchLastSection(true);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { columnResized(column, newWidth); });
}

QString DListView::widthKey(ListViewType kind, const QString &caption)
{
    return QString::number(int(kind)) + u'/' + caption;
}

void DListView::columnResized(int column, int newWidth)
{
    // The last column's width is what the stretch leaves it, never the user's choice.
    if (m_settingWidths || column >= columnCount() - 1 || newWidth <= 0)
        return;
    m_userWidths.insert(widthKey(m_listType, columnCaption(column)), newWidth);
}

void DListView::applyColumnWidths()
{
    const QScopedValueRollback<bool> own(m_settingWidths, true);
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, m_userWidths.value(widthKey(m_listType, columnCaption(c)), m_model->columnWidth(c)));
}

DListView::~DListView() = default;

void DListView::fillFromQuery(const QStringList &hiddenFieldNames, int firstWidth, int otherWidth)
{
    // The rows of the last fill are dropped; their memory is written again.
    clearList();
    ListContent content = std::move(m_spare);
    m_spare = ListContent();
    if (!m_query)
        return;
    ReadQuery &query = *m_query;
    QElapsedTimer filling;
    filling.start();
    query.open();
    QueryCloser closer{query};

    ListFillOptions options;
    options.kind = m_listType;
    options.daysToWatch = m_daysToWatch;
    options.today = Clock::today();
    options.firstWidth = firstWidth;
    options.otherWidth = otherWidth;
    options.hidden = hiddenFromNames(query, hiddenFieldNames);
    // A formatter of another locale, or one that has gathered too much, is made anew.
    constexpr qsizetype MaxKeptTexts = 1 << 19;
    if (!m_format || !m_format->isCurrent() || m_format->keptTexts() > MaxKeptTexts)
        m_format = std::make_unique<DisplayFormat::Formatter>();
    options.format = m_format.get();

    content.rowImage = ListKinds::rowImage(m_listType);
    const QString addNew = m_headerCounter > 0 ? ListKinds::addNewCaption(m_listType) : QString();
    auto show = [&] {
        {
            const QScopedValueRollback<bool> own(m_settingWidths, true);
            m_model->setContent(std::move(content), addNew);
        }
        applyColumnWidths();
    };
    try {
        if (m_firstScreenEarly && isVisible()) {
            // The rows after the first screenful are read on, a batch at a
            // time, until the fill has taken the time it may take before
            // something shows; a list that ends by then (or within its first
            // batch) is painted once, at the end, a second paint costing more
            // than its rest.
            constexpr int Batch = 1000;
            const int screen = rowsInView();
            readQueryRows(query, options, content, screen + Batch);
            while (!query.eof() && filling.elapsed() < m_earlyPaintAfterMs)
                readQueryRows(query, options, content, Batch);
            if (!query.eof() && opensAtTop(content))
                showFirstScreen(content.firstRows(screen), addNew);
        }
        readQueryRows(query, options, content);
    } catch (...) {
        // The rows read before the error stay in the list.
        show();
        throw;
    }
    show();
}

// At least the record rows the viewport holds (a row is never lower than a line of text).
int DListView::rowsInView() const { return viewport()->height() / qMax(1, fontMetrics().height()) + 1; }

bool DListView::opensAtTop(const ListContent &read) const
{
    const auto begin = read.ids.begin(), end = read.ids.begin() + qMin<qsizetype>(read.ids.size(), rowsInView());
    if (m_keptTopId >= 0 && (begin == end || *begin != m_keptTopId))
        return false;
    return m_keptSelectedId < 0 || std::find(begin, end, m_keptSelectedId) != end;
}

// A copy of the first rows is shown and painted while the fill reads on
// without the event loop; the whole list replaces it at the end, at the
// same place (and the host selects the kept row again there).
void DListView::showFirstScreen(ListContent firstRows, const QString &addNewCaption)
{
    {
        const QScopedValueRollback<bool> own(m_settingWidths, true);
        m_model->setContent(std::move(firstRows), addNewCaption);
    }
    applyColumnWidths();
    if (m_keptSelectedId >= 0)
        selectRow(rowOfId(m_keptSelectedId));
    doItemsLayout();
    repaint();
}

void DListView::removeRecordRow(int row)
{
    m_model->removeRecordRow(row);
    // The view would hand the selection to a neighbour; a second delete must not hit it unasked.
    selectionModel()->clearSelection();
}

QString DListView::deleteQuestion(int row) const
{
    return ListKinds::deleteQuestion(m_listType, [this, row](const QString &caption) {
        const int column = columnOf(caption);
        return column < 0 ? QString() : cellText(row, column);
    });
}

int DListView::columnOf(const QString &caption) const
{
    for (int column = 0; column < columnCount(); ++column)
        if (columnCaption(column) == caption)
            return column;
    return -1;
}

void DListView::clearList()
{
    const QScopedValueRollback<bool> own(m_settingWidths, true);
    m_spare.absorb(m_model->takeContent());
}

int DListView::rowCount() const { return m_model->rowCount(); }

int DListView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DListView::selectRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int DListView::rowId(int row) const { return isRecordRow(row) ? int(m_model->rowId(row)) : 0; }

int DListView::rowOfId(qint64 id) const { return id < 0 ? -1 : m_model->rowOfId(id); }

int DListView::firstRowFrom(int column, const QDate &day) const
{
    return day.isValid() ? m_model->firstRowFrom(column, momentSortKey(day, QTime(0, 0))) : -1;
}

QString DListView::cellText(int row, int column) const { return m_model->cellText(row, column); }
int DListView::rowImage(int row) const { return m_model->rowImage(row); }
int DListView::stateImage(int row) const { return m_model->stateImage(row); }
int DListView::cellImage(int row, int column) const { return m_model->cellImage(row, column); }
int DListView::columnCount() const { return m_model->columnCount(); }
QString DListView::columnCaption(int column) const { return m_model->columnCaption(column); }

void DListView::sortRows(int column, int direction) { m_model->sortRows(column, direction); }

int DListView::compareRows(int first, int second, int column, int direction) const
{
    return m_model->compareRows(first, second, column, direction);
}

void DListView::setSortImage(int column, int image) { m_model->setHeaderImage(column, image); }
int DListView::headerImage(int column) const { return m_model->headerImage(column); }
