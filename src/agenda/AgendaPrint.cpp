/*
 * Prints an agenda of one or more sections, each with a title, column captions and rows of text,
 * on A4 pages, either in a print preview or straight to a PDF file. sectionOf and dateRangeOf turn
 * a list view into that data. paint builds a Layout that splits the page width among each
 * section's columns and has paginate assign titles, headers and rows to pages. It then draws each
 * page with a head, the items and a page-number footer. preview calls paint whenever its dialog
 * asks for pages and adds a button that saves the same agenda through savePdf, which writes a
 * temporary file beside the target and renames it into place.
 */
#include "AgendaPrint.h"

#include "lists/DListViewUnit.h"
#include "ui/DijalogUnit.h"
#include "ui/FileDialogs.h"
#include "ui/SlotGuard.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QToolBar>
#include <numeric>

namespace AgendaPrint {

namespace {

// A day's hearings on one page: 9 points is readable and leaves room for
// about 50 one-line rows of A4.
constexpr int BodyPoints = 9;
// Point size of the first head line on every page; section titles use BodyPoints + 1 in bold.
constexpr int TitlePoints = 12;

QFont font(int points, bool bold = false)
{
    // The family is asked for by name with a sans-serif hint, so a system without it falls back to
    // another sans-serif font.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// One thing on a page: a section's title, its header row, a row, or the note
// that a section is empty.
struct Item
{
    // height is measured in device pixels during pagination, and paint adds it to y in the same
    // order, so each page is drawn as paginate measured it; row indexes the section's rows for Row
    // items and is -1 otherwise.
    enum Kind { Title, Header, Row, Empty } kind;
    int section;
    int row;
    int height;
};

class Layout
{
public:
    Layout(const Agenda &agenda, QPaintDevice *device) : m_device(device)
    {
        const int width = device->width();
        // Each side of a cell is padded by a quarter of the body line's height on this device.
        m_pad = QFontMetrics(font(BodyPoints), device).height() / 4;
        for (const Section &section : agenda.sections) {
            const int total = std::max(1, std::accumulate(section.widths.begin(), section.widths.end(), 0));
            QVector<int> columns;
            int used = 0;
            for (int i = 0; i < section.widths.size(); ++i) {
                // Columns share the page width in proportion to the list's widths, and the last
                // one takes the remainder, so integer division cannot leave a gap: widths 100, 100
                // and 100 on 1000 px give 333, 333 and 334; a total of at least 1 avoids dividing
                // by zero when all widths are 0.
                const int w = i + 1 == section.widths.size() ? width - used : width * section.widths[i] / total;
                columns << w;
                used += w;
            }
            m_columns << columns;
        }
    }

    int pad() const { return m_pad; }
    const QVector<int> &columns(int section) const { return m_columns[section]; }

    // The height of a row of cells, each wrapped within its column.
    int rowHeight(int section, const QStringList &cells, bool bold) const
    {
        const QFontMetrics metrics(font(BodyPoints, bold), m_device);
        int height = metrics.height();
        // Cells beyond the section's column count are ignored, and the height is at least one line
        // even when there are no cells.
        for (int c = 0; c < cells.size() && c < m_columns[section].size(); ++c) {
            const QRect bound = metrics.boundingRect(
                QRect(0, 0, std::max(1, m_columns[section][c] - 2 * m_pad), 100000), Qt::TextWordWrap, cells[c]);
            height = std::max(height, bound.height());
        }
        return height + 2 * m_pad;
    }

    // A title is 1.5 lines of bold BodyPoints + 1 text; half of that height also separates one
    // section from the next.
    int titleHeight() const { return QFontMetrics(font(BodyPoints + 1, true), m_device).height() * 3 / 2; }

private:
    QPaintDevice *m_device;
    int m_pad = 0;
    QVector<QVector<int>> m_columns;
};

QVector<QVector<Item>> paginate(const Agenda &agenda, const Layout &layout, int bodyHeight)
{
    QVector<QVector<Item>> pages(1);
    int y = 0;
    // An item starts a new page when it would overflow, together with the next item's height if it
    // keeps with that item; the y > 0 test lets an item taller than the body go alone onto an
    // empty page.
    const auto place = [&](const Item &item, bool keepWithNext, int nextHeight) {
        const int needed = item.height + (keepWithNext ? nextHeight : 0);
        if (y > 0 && y + needed > bodyHeight) {
            pages.append(QVector<Item>());
            y = 0;
        }
        pages.last().append(item);
        y += item.height;
    };
    for (int s = 0; s < agenda.sections.size(); ++s) {
        const Section &section = agenda.sections[s];
        const Item header{Item::Header, s, -1, layout.rowHeight(s, section.captions, true)};
        // An empty section is followed by the note, which takes the header's height, so that is
        // the height the title and header keep with.
        const int firstRow = section.rows.isEmpty() ? header.height : layout.rowHeight(s, section.rows.first(), false);
        if (!section.title.isEmpty())
            place({Item::Title, s, -1, layout.titleHeight()}, true, header.height + firstRow);
        place(header, true, firstRow);
        if (section.rows.isEmpty())
            place({Item::Empty, s, -1, header.height}, false, 0);
        for (int r = 0; r < section.rows.size(); ++r) {
            const Item row{Item::Row, s, r, layout.rowHeight(s, section.rows[r], false)};
            // A row that does not fit opens the new page here, so the column header can be
            // repeated before it; place's own page break would not repeat the header.
            if (y > 0 && y + row.height > bodyHeight) {
                pages.append(QVector<Item>());
                y = 0;
                place(header, false, 0); // the columns again on the new page
            }
            place(row, false, 0);
        }
        // Half a title's height separates sections; it may push y past the body height, and then
        // the next place opens a new page.
        y += layout.titleHeight() / 2;
    }
    return pages;
}

void paintCells(QPainter &painter, const Layout &layout, int section, const QStringList &cells, int y, int height,
                bool header)
{
    painter.setFont(font(BodyPoints, header));
    const QVector<int> &columns = layout.columns(section);
    int x = 0;
    // The header row gets a light grey background as wide as the sum of the column widths.
    if (header)
        painter.fillRect(QRect(0, y, std::accumulate(columns.begin(), columns.end(), 0), height),
                         QColor(225, 225, 225));
    for (int c = 0; c < columns.size(); ++c) {
        const QRect cell(x + layout.pad(), y + layout.pad(), columns[c] - 2 * layout.pad(), height - 2 * layout.pad());
        // cells.value(c) gives an empty string when a row has fewer cells than there are columns.
        painter.drawText(cell, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells.value(c));
        x += columns[c];
    }
    // A zero-width pen is cosmetic, so the rule under each row is one device pixel thick at any
    // resolution.
    painter.setPen(QPen(QColor(150, 150, 150), 0));
    painter.drawLine(0, y + height, x, y + height);
    painter.setPen(Qt::black);
}

// A4 upright; the preview's own buttons may turn it afterwards.
void setUpPage(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Margins are 15 mm left and right and 12 mm top and bottom; printer.width() and height() in
    // paint measure the area inside them.
    printer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
}

} // namespace

Section sectionOf(const QString &title, const DListView &list)
{
    Section section;
    section.title = title;
    QVector<int> shown;
    for (int c = 0; c < list.columnCount(); ++c) {
        // Only visible columns with a positive width are printed; shown keeps their indices so
        // each row's cells line up with the captions.
        if (list.isColumnHidden(c) || list.columnWidth(c) <= 0)
            continue;
        shown << c;
        section.captions << list.columnCaption(c);
        section.widths << list.columnWidth(c);
    }
    for (int r = 0; r < list.rowCount(); ++r) {
        if (!list.isRecordRow(r))
            continue;
        QStringList cells;
        for (int c : shown) {
            QString text = list.cellText(r, c);
            // A cell that shows only an image prints the word "da", so its mark is not lost on
            // paper.
            if (text.isEmpty() && list.cellImage(r, c) >= 0)
                text = QStringLiteral("da");
            cells << text;
        }
        // A row with a state image gets "! " before its first cell.
        if (!cells.isEmpty() && list.stateImage(r) >= 0)
            cells.first().prepend(QStringLiteral("! "));
        section.rows << cells;
    }
    return section;
}

QString dateRangeOf(const DListView &list)
{
    int column = -1;
    // When several columns are captioned "Datum", the last one is used.
    for (int c = 0; c < list.columnCount(); ++c)
        if (list.columnCaption(c) == QLatin1String("Datum"))
            column = c;
    int first = -1, last = -1;
    for (int r = 0; column >= 0 && r < list.rowCount(); ++r) {
        if (!list.isRecordRow(r) || list.cellText(r, column).isEmpty())
            continue;
        // first and last become the rows that compareRows ranks lowest and highest in that column,
        // not the first and last rows of the list.
        if (first < 0 || list.compareRows(r, first, column, 1) < 0)
            first = r;
        if (last < 0 || list.compareRows(r, last, column, 1) > 0)
            last = r;
    }
    if (first < 0)
        return QString();
    const QString from = list.cellText(first, column), to = list.cellText(last, column);
    // Equal ends give one date and different ends give "from - to"; with no "Datum" column, or no
    // record row with a date, the range is empty.
    return from == to ? from : from + QStringLiteral(" - ") + to;
}

bool paint(const Agenda &agenda, QPrinter &printer)
{
    printer.setDocName(agenda.title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const Layout layout(agenda, &printer);
    const QFontMetrics titleMetrics(font(TitlePoints, true), &printer);
    const QFontMetrics bodyMetrics(font(BodyPoints), &printer);
    // The head takes the title line plus two body lines, of which the subtitle fills 1.5, and the
    // foot reserves two body lines; paginate gets the height that remains.
    const int headTop = titleMetrics.height() + bodyMetrics.height() * 2;
    const int footHeight = bodyMetrics.height() * 2;
    const int width = printer.width();
    const QVector<QVector<Item>> pages = paginate(agenda, layout, printer.height() - headTop - footHeight);

    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        painter.setFont(font(TitlePoints, true));
        painter.drawText(QRect(0, 0, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         agenda.office.isEmpty() ? agenda.title : agenda.office);
        painter.setFont(font(BodyPoints + 1));
        // Without an office, the title heads the page and the subtitle is only the range; with
        // one, the office heads it and the subtitle joins title and range, or is the title alone
        // when there is no range.
        const QString subtitle = agenda.office.isEmpty()  ? agenda.range
                                 : agenda.range.isEmpty() ? agenda.title
                                                          : agenda.title + QStringLiteral(": ") + agenda.range;
        painter.drawText(QRect(0, titleMetrics.height(), width, bodyMetrics.height() * 3 / 2),
                         Qt::AlignLeft | Qt::AlignVCenter, subtitle);
        int y = headTop;
        for (const Item &item : pages[p]) {
            const Section &section = agenda.sections[item.section];
            switch (item.kind) {
            case Item::Title:
                painter.setFont(font(BodyPoints + 1, true));
                painter.drawText(QRect(0, y, width, item.height), Qt::AlignLeft | Qt::AlignBottom, section.title);
                break;
            case Item::Header: paintCells(painter, layout, item.section, section.captions, y, item.height, true); break;
            case Item::Row:
                paintCells(painter, layout, item.section, section.rows[item.row], y, item.height, false);
                break;
            case Item::Empty:
                painter.setFont(font(BodyPoints));
                painter.drawText(QRect(layout.pad(), y, width, item.height), Qt::AlignLeft | Qt::AlignVCenter,
                                 QStringLiteral("Nema zapisa."));
                break;
            }
            y += item.height;
        }
        painter.setFont(font(BodyPoints));
        // The footer sits at the bottom edge of the printable area and shows, for example, "Strana
        // 2 od 3".
        painter.drawText(QRect(0, printer.height() - bodyMetrics.height(), width, bodyMetrics.height()),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Strana %1 od %2").arg(p + 1).arg(pages.size()));
    }
    return painter.end();
}

QString savePdf(const Agenda &agenda, const QString &path)
{
    const QFileInfo target(path);
    const QString failure = QStringLiteral("PDF ne moze da se sacuva u %1.").arg(QDir::toNativeSeparators(path));
    // The PDF is written to a dot-named temporary file in the target's folder, so a file appears
    // under path only once it is complete and renamed.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.XXXXXX.pdf.part"));
    if (!part.open())
        return failure;
    // Closed before the printer writes to its name; QTemporaryFile still removes that file on
    // destruction unless auto-removal is turned off after the rename.
    part.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(part.fileName());
    printer.setCreator(QStringLiteral("Vestara"));
    setUpPage(printer);
    if (!paint(agenda, printer))
        return failure;
    // An existing target is removed first because QFile::rename does not overwrite.
    if (target.exists() && !QFile::remove(path))
        return failure;
    if (!QFile::rename(part.fileName(), path))
        return failure;
    part.setAutoRemove(false);
    // An empty string means success; every failure returns the same message naming the path.
    return QString();
}

void preview(const Agenda &agenda, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("StampaDialog"));
    dialog.setWindowTitle(QStringLiteral("Stampa: ") + agenda.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&agenda](QPrinter *target) { paint(agenda, *target); });
    // The save button is added only when the dialog has a toolbar.
    if (auto *toolBar = dialog.findChild<QToolBar *>()) {
        toolBar->addSeparator();
        QAction *save = toolBar->addAction(QStringLiteral("Sacuvaj kao PDF"));
        save->setObjectName(QStringLiteral("SacuvajPdf"));
        save->setToolTip(QStringLiteral("Sacuvaj kao PDF dokument"));
        QObject::connect(save, &QAction::triggered, &dialog, guarded([&agenda, &dialog] {
                             const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
                             QString path = FileDialogs::getSaveFileName(
                                 &dialog, QStringLiteral("Sacuvaj kao PDF"), folder,
                                 (agenda.fileName.isEmpty() ? agenda.title : agenda.fileName) + QStringLiteral(".pdf"),
                                 QStringLiteral("PDF dokument (*.pdf)|*.pdf"));
                             if (path.isEmpty())
                                 return;
                             // .pdf is appended when the chosen name does not already end with it
                             // in any letter case.
                             if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                                 path += QStringLiteral(".pdf");
                             const QString error = savePdf(agenda, path);
                             if (!error.isEmpty())
                                 Dijalog::Greska(error, &dialog);
                         }));
    }
    dialog.exec();
}

} // namespace AgendaPrint
