#pragma once
#include "ListContent.h"

#include <QAbstractTableModel>
#include <vector>

// The rows of a list as a table model: an optional add-new row first, then
// the record rows in their current order. The content itself never moves;
// sorting and deleting only rearrange the order.
class ListRowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ListRowModel(QObject *parent = nullptr);

    // Replaces everything shown; `addNewCaption` empty means no add-new row.
    void setContent(ListContent content, const QString &addNewCaption);
    // Empties the model and hands its content back, emptied, for reuse.
    ListContent takeContent();
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool hasAddNewRow() const { return !m_addNewCaption.isEmpty(); }
    bool isAddNewRow(int row) const { return hasAddNewRow() && row == 0; }
    // The index into the content of a record row; -1 for the add-new row or a row out of range.
    int recordOf(int row) const;

    qint64 rowId(int row) const;
    // The row of the record with key `id`, or -1.
    int rowOfId(qint64 id) const;
    // The first row, in the order shown, of the smallest sort key of `column`
    // that is at least `key` (the first deadline from today on), or -1.
    int firstRowFrom(int column, double key) const;
    QString cellText(int row, int column) const;
    int rowImage(int row) const;
    int stateImage(int row) const;
    int cellImage(int row, int column) const; // the check mark of a true boolean, else -1
    QString columnCaption(int column) const;
    int columnWidth(int column) const;

    // Header images: the sort arrow of one column; -1 clears every header.
    void setHeaderImage(int column, int image);
    int headerImage(int column) const;

    // Stable sort of the record rows by a column; the add-new row stays first.
    void sortRows(int column, int direction);
    // Compares two rows as sortRows does (0 when either is the add-new row).
    int compareRows(int first, int second, int column, int direction) const;
    void removeRecordRow(int row);

private:
    ListContent m_content;
    QString m_addNewCaption;
    std::vector<int> m_order;
    int m_headerImageColumn = -1;
    int m_headerImage = -1;
};
