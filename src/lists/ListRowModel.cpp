/*
 * Shows a ListContent as a flat Qt table model without moving the content's storage. m_order holds
 * record indexes in display order, and every row number is mapped through it, shifted by one when
 * the add-new row is present. setContent and takeContent reset the whole model and restore or
 * clear that order. sortRows permutes m_order through ListSort and moves persistent indexes so
 * selection follows records. removeRecordRow drops an entry from m_order only. Header decoration
 * is a single column and image pair set by setHeaderImage.
 */
#include "ListRowModel.h"

#include "ListImages.h"
#include "ListSort.h"

#include <numeric>

ListRowModel::ListRowModel(QObject *parent) : QAbstractTableModel(parent) {}

void ListRowModel::setContent(ListContent content, const QString &addNewCaption)
{
    beginResetModel();
    m_content = std::move(content);
    m_addNewCaption = addNewCaption;
    // Rebuilt as 0, 1, ..., recordCount-1, so new content always starts in its stored order.
    m_order.resize(size_t(m_content.recordCount()));
    std::iota(m_order.begin(), m_order.end(), 0);
    // The sort arrow is cleared because the old column may mean something else in the new content.
    m_headerImageColumn = -1;
    m_headerImage = -1;
    endResetModel();
}

void ListRowModel::clear() { setContent(ListContent(), QString()); }

ListContent ListRowModel::takeContent()
{
    beginResetModel();
    ListContent content = std::move(m_content);
    // The moved-from member is reassigned so the model holds a defined empty content when
    // endResetModel lets views read it again.
    m_content = ListContent();
    m_addNewCaption.clear();
    m_order.clear();
    m_headerImageColumn = -1;
    m_headerImage = -1;
    endResetModel();
    // Emptied only after the reset, when the model no longer refers to it, and then handed back to
    // the caller for reuse.
    content.recycle();
    return content;
}

int ListRowModel::rowCount(const QModelIndex &parent) const
{
    // Counted from m_order rather than the content, so rows removed by removeRecordRow drop out of
    // the count.
    return parent.isValid() ? 0 : int(m_order.size()) + (hasAddNewRow() ? 1 : 0);
}

int ListRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_content.columns.size());
}

int ListRowModel::recordOf(int row) const
{
    // With an add-new row, row 0 is that row and row 3 maps to m_order[2]; a negative or too-large
    // position gives -1.
    const int at = row - (hasAddNewRow() ? 1 : 0);
    return at >= 0 && at < int(m_order.size()) ? m_order[size_t(at)] : -1;
}

qint64 ListRowModel::rowId(int row) const
{
    const int record = recordOf(row);
    // 0 stands for no record: the add-new row or a row out of range.
    return record < 0 ? 0 : m_content.ids[size_t(record)];
}

int ListRowModel::rowOfId(qint64 id) const
{
    const int offset = hasAddNewRow() ? 1 : 0;
    // Linear scan in display order; with duplicate ids the first shown row wins, and removed
    // records are not found.
    for (size_t at = 0; at < m_order.size(); ++at)
        if (m_content.ids[size_t(m_order[at])] == id)
            return int(at) + offset;
    return -1;
}

int ListRowModel::firstRowFrom(int column, double key) const
{
    if (column < 0 || column >= columnCount())
        return -1;
    const ListColumn &cells = m_content.columns[size_t(column)];
    int found = -1;
    double best = 0;
    // Keeps the smallest key that is at least `key`, and the strict < lets ties keep the earliest
    // row: keys 5, 3, 3 with key 2 give position 1.
    for (size_t at = 0; at < m_order.size(); ++at) {
        const int record = m_order[at];
        // Cells without a sort key, empty or plain text, are never candidates.
        if (!cells.hasKey(record))
            continue;
        const double value = cells.key(record);
        if (value >= key && (found < 0 || value < best)) {
            found = int(at);
            best = value;
        }
    }
    return found < 0 ? -1 : found + (hasAddNewRow() ? 1 : 0);
}

QString ListRowModel::cellText(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    if (isAddNewRow(row))
        return column == 0 ? m_addNewCaption : QString();
    const int record = recordOf(row);
    return record < 0 ? QString() : m_content.columns[size_t(column)].text(record);
}

int ListRowModel::rowImage(int row) const
{
    if (isAddNewRow(row))
        return ListImages::AddNew;
    return recordOf(row) < 0 ? -1 : m_content.rowImage;
}

int ListRowModel::stateImage(int row) const
{
    const int record = recordOf(row);
    return record < 0 ? -1 : m_content.states[size_t(record)];
}

int ListRowModel::cellImage(int row, int column) const
{
    const int record = recordOf(row);
    // Column 0 carries the row decoration, so check marks are looked up from column 1 on.
    if (record < 0 || column < 1 || column >= columnCount())
        return -1;
    return m_content.columns[size_t(column)].isChecked(record) ? ListImages::Check : -1;
}

QString ListRowModel::columnCaption(int column) const
{
    return column >= 0 && column < columnCount() ? m_content.columns[size_t(column)].caption() : QString();
}

int ListRowModel::columnWidth(int column) const
{
    return column >= 0 && column < columnCount() ? m_content.columns[size_t(column)].width() : 0;
}

QVariant ListRowModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and any with a parent, since this flat table has no children.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return cellText(row, column);
    case Qt::DecorationRole:
        // Column 0 joins the row image and the state image into one decoration.
        if (column == 0)
            return ListImages::rowDecoration(rowImage(row), stateImage(row));
        if (cellImage(row, column) >= 0)
            return ListImages::smallImage(ListImages::Check);
        return QVariant();
    case Qt::ToolTipRole:
        if (column == 0 && stateImage(row) == ListImages::ObligationsOpen)
            return QStringLiteral("Obaveze nisu izmirene");
        if (column == 0 && stateImage(row) == ListImages::DueNow)
            return QStringLiteral("Rok je blizu");
        return QVariant();
    case Qt::AccessibleTextRole:
        // A check mark alone says nothing to a screen reader.
        if (cellImage(row, column) >= 0)
            return QStringLiteral("Da");
        return cellText(row, column);
    default: return QVariant();
    }
}

QVariant ListRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return columnCaption(section);
    if (role == Qt::DecorationRole && section == m_headerImageColumn)
        return ListImages::smallImage(m_headerImage);
    return QVariant();
}

Qt::ItemFlags ListRowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListRowModel::setHeaderImage(int column, int image)
{
    // A negative image also clears the column, so headerImage then gives -1 for every column.
    m_headerImageColumn = image < 0 ? -1 : column;
    m_headerImage = image;
    // All sections are announced because the arrow may have left a different column.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ListRowModel::headerImage(int column) const { return column == m_headerImageColumn ? m_headerImage : -1; }

int ListRowModel::compareRows(int first, int second, int column, int direction) const
{
    const int a = recordOf(first);
    const int b = recordOf(second);
    if (a < 0 || b < 0 || column < 0 || column >= columnCount())
        return 0;
    // Descending only flips the sign of the ascending comparison.
    return (direction < 0 ? -1 : 1) * ListSort::compareCells(m_content.columns[size_t(column)], a, b);
}

void ListRowModel::sortRows(int column, int direction)
{
    // An invalid column or fewer than two records leaves the order alone and emits no layout
    // signals.
    if (column < 0 || column >= columnCount() || m_order.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The old order maps each persistent row back to the record it showed before the sort.
    const std::vector<int> before = m_order;
    ListSort::sortRows(m_order, m_content.columns[size_t(column)], direction);

    // Selection and current row follow their records.
    const int offset = hasAddNewRow() ? 1 : 0;
    // Indexed by record, giving that record's new row; records no longer in m_order keep -1.
    std::vector<int> newPosition(m_content.ids.size(), -1);
    for (size_t at = 0; at < m_order.size(); ++at)
        newPosition[size_t(m_order[at])] = int(at) + offset;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from) {
        const int at = index.row() - offset;
        // Indexes on the add-new row stay put, since that row never moves.
        if (at < 0) {
            to << index;
            continue;
        }
        // Old row, through `before`, gives the record and then its new row: with an add-new row,
        // an index at row 1 whose record moved to position 4 goes to row 5.
        to << this->index(newPosition[size_t(before[size_t(at)])], index.column());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListRowModel::removeRecordRow(int row)
{
    if (recordOf(row) < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // Only the order entry is erased; the record stays in m_content, so ids and cells keep their
    // indexes.
    m_order.erase(m_order.begin() + (row - (hasAddNewRow() ? 1 : 0)));
    endRemoveRows();
}
