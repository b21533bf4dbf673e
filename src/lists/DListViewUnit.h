#pragma once
#include "ListContent.h"
#include "ListViewType.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTreeView>
#include <memory>

class ReadQuery;
class ListRowModel;
class QToolBar;

// The one list control of the program: the rows of a query in a report
// list, one column per shown field, a row image for the kind of record, a
// state image where the kind's rule says the record needs attention, and
// an optional first row that invites adding a record. Rows live in a
// compact model, so lists of 100,000 rows fill and sort quickly. The list
// only reads and shows; deleting a record is the frame's (TDFrame).
//
//     list->setListType(ListViewType::Rok);
//     list->setQuery(&rokQuery);
//     list->setHeaderCounter(1);
//     list->setDaysToWatch(options.daysToWatch);
//     list->fillFromQuery(QStringList(), 120, 100);
namespace DisplayFormat {
class Formatter;
}

class DListView : public QTreeView
{
    Q_OBJECT
public:
    explicit DListView(QWidget *parent = nullptr);
    ~DListView() override;

    void setListType(ListViewType type) { m_listType = type; }
    ListViewType listType() const { return m_listType; }
    void setQuery(ReadQuery *query) { m_query = query; }
    ReadQuery *query() const { return m_query; }
    // Leading rows that are not records: 0 or 1 (a larger value counts as 1).
    void setHeaderCounter(int count) { m_headerCounter = qBound(0, count, 1); }
    int headerCounter() const { return m_headerCounter; }
    void setDaysToWatch(int days) { m_daysToWatch = days; }
    int daysToWatch() const { return m_daysToWatch; }
    // The toolbar of the frame around the list; only kept.
    void setToolBar(QToolBar *toolBar) { m_toolBar = toolBar; }
    QToolBar *toolBar() const { return m_toolBar; }

    // Opens the query and shows its rows. Fields named in the hidden list
    // get no column; fields 0 and 1 are always shown. The caption column is `firstWidth` wide, the others
    // `otherWidth`, except a column the user has resized, which keeps the
    // user's width in every later fill of the same kind; the last column
    // takes the room that is left. A list that still holds rows is emptied first.
    void fillFromQuery(const QStringList &hiddenFieldNames, int firstWidth, int otherWidth);
    // Whether a fill of a list that is on the screen shows (lays out and
    // paints) its first screenful before it reads the rest, once the fill
    // has run for earlyPaintAfterMs() and rows are still coming (a list that
    // ends by then, or within 1,000 rows after its first screenful, is
    // painted once): right only when the list opens at its top in the order
    // read, with no sort to apply afterwards. A list shown again in place
    // passes the rows it keeps: its top row (-1: the top) must be the first
    // one read, and its selected row (-1: none) one of the rows shown,
    // selected there.
    void setFirstScreenEarly(bool early, qint64 keptTopId = -1, qint64 keptSelectedId = -1)
    {
        m_firstScreenEarly = early;
        m_keptTopId = keptTopId;
        m_keptSelectedId = keptSelectedId;
    }
    // Half the 50 ms in which a first screenful should be on the screen.
    static constexpr int DefaultEarlyPaintAfterMs = 25;
    void setEarlyPaintAfterMs(int ms) { m_earlyPaintAfterMs = ms; }
    int earlyPaintAfterMs() const { return m_earlyPaintAfterMs; }

    // Takes out the row of a record that is gone (deleted by the frame);
    // no other row is selected in its place.
    void removeRecordRow(int row);

    // Removes every row and column.
    void clearList();

    int rowCount() const;
    int selectedRow() const; // -1 if none
    void selectRow(int row);
    bool isRecordRow(int row) const { return row >= m_headerCounter && row < rowCount(); }
    // The row's record key (0 for a row that is not a record).
    int rowId(int row) const;
    // The row of the record with key `id`, or -1.
    int rowOfId(qint64 id) const;
    // The first row (in the order shown) of the earliest date in `column`
    // that falls on `day` or later, or -1.
    int firstRowFrom(int column, const QDate &day) const;

    QString captionText(int row) const { return cellText(row, 0); }
    QString cellText(int row, int column) const;
    int rowImage(int row) const;
    int stateImage(int row) const;            // -1: none
    int cellImage(int row, int column) const; // 8 for a true boolean, else -1
    int columnCount() const;
    QString columnCaption(int column) const;
    // The column captioned `caption`, or -1.
    int columnOf(const QString &caption) const;
    // "Obrisati klijenta Ana Petrovic?": the delete question for a record row.
    QString deleteQuestion(int row) const;

    // Sorting on behalf of the frame: a stable sort by one column
    // (direction 1 ascending, -1 descending) and the header's arrow image.
    void sortRows(int column, int direction);
    int compareRows(int first, int second, int column, int direction) const;
    void setSortImage(int column, int image);
    int headerImage(int column) const;

    ListRowModel *rowModel() const { return m_model; }

private:
    void applyColumnWidths();
    int rowsInView() const;
    bool opensAtTop(const ListContent &read) const;
    void showFirstScreen(ListContent firstRows, const QString &addNewCaption);
    void columnResized(int column, int newWidth);
    static QString widthKey(ListViewType kind, const QString &caption);

    ListRowModel *m_model;
    // Buffers of the rows last shown, emptied, for the next fill to write into.
    ListContent m_spare;
    // Kept from fill to fill: switching back to a list formats no date again.
    std::unique_ptr<DisplayFormat::Formatter> m_format;
    ListViewType m_listType = ListViewType::Klijent;
    ReadQuery *m_query = nullptr;
    QToolBar *m_toolBar = nullptr;
    int m_headerCounter = 0;
    int m_daysToWatch = 0;
    // Widths the user gave columns, by kind and caption.
    QHash<QString, int> m_userWidths;
    // True while the list sets widths itself, so only the user's resizes are kept.
    bool m_settingWidths = false;
    bool m_firstScreenEarly = false;
    qint64 m_keptTopId = -1;
    qint64 m_keptSelectedId = -1;
    int m_earlyPaintAfterMs = DefaultEarlyPaintAfterMs;
};
