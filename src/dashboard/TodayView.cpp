/*
 * Builds a vertical splitter of two panes, each a caption strip above a TDFrame list, fed by two
 * ReadQuery statements: Rociste rows dated today ordered by time, and Rok rows from today through
 * a day window bound at load time. The split is kept as the first pane's share in thousandths. A
 * user drag recomputes it and emits splitShareChanged; setSplitShare and every resize turn it back
 * into splitter sizes. LoadTodayLists binds the window before both frames show their lists.
 */
#include "TodayView.h"

#include "lists/Frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A 20-pixel strip with an icon and a white bold caption.
QWidget *captionStrip(QWidget *parent, const char *name, const QString &icon, const QString &caption)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QLatin1String(name));
    strip->setFixedHeight(20);
    strip->setAutoFillBackground(true);
    QPalette p = strip->palette();
    // The strip is painted in the palette's Dark colour; autoFillBackground above makes the widget
    // fill it.
    p.setColor(QPalette::Window, p.color(QPalette::Dark));
    strip->setPalette(p);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(2, 0, 2, 0);
    auto *image = new QLabel(strip);
    // Scaled to 16×16 so the icon fits inside the 20-pixel strip.
    image->setPixmap(QIcon(icon).pixmap(16, 16));
    auto *label = new QLabel(caption, strip);
    label->setStyleSheet(QStringLiteral("color: white; font: bold 10pt 'Verdana';"));
    layout->addWidget(image);
    // Stretch 1 gives all spare width to the caption, leaving the icon at its own size.
    layout->addWidget(label, 1);
    return strip;
}

// A caption strip above its list.
QWidget *pane(QWidget *parent, const char *name, QWidget *strip, QWidget *list)
{
    auto *pane = new QWidget(parent);
    pane->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The strip and list were created under other parents; here they move into the pane that holds
    // them from now on.
    strip->setParent(pane);
    list->setParent(pane);
    layout->addWidget(strip);
    layout->addWidget(list, 1);
    return pane;
}

// A TDFrame on the shared connection with its list type set; a child named "ToolBar", when it
// exists, is hidden.
TDFrame *todayFrame(QWidget *parent, const char *name, DatabaseConnection *connection, ListViewType kind)
{
    auto *frame = new TDFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setConnection(connection);
    if (QWidget *toolBar = frame->findChild<QWidget *>(QStringLiteral("ToolBar")))
        toolBar->hide();
    frame->listView()->setListType(kind);
    return frame;
}

} // namespace

TodayView::TodayView(DatabaseConnection *connection, QWidget *parent)
    : QWidget(parent), TodayRocisteQuery(connection), TodayRokQuery(connection)
{
    setObjectName(QStringLiteral("TodayBackGroundPanel"));
    // Day, month and year are compared separately with DatePart, so a row matches on today's
    // calendar date whatever time of day its Datum holds.
    TodayRocisteQuery.setSql(QStringList{
        "SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[Opis], [Predmet].[Sudija], "
        "[Predmet].[Poslovni_broj] AS [Poslovni broj predmeta], [Rociste].[Odrzano]",
        "FROM Predmet, Rociste", "WHERE [Predmet].[ID_Predmeta]=[Rociste].[ID_Predmeta] ",
        "AND DatePart(\"d\",[Rociste].[Datum])=DatePart(\"d\",Date())",
        "AND DatePart(\"m\",[Rociste].[Datum])=DatePart(\"m\",Date())",
        "AND DatePart(\"yyyy\",[Rociste].[Datum])=DatePart(\"yyyy\",Date())", "ORDER BY Rociste.[Vreme];"});
    // The range runs from Date() through Date() + 1 + :daysToWatch; with daysToWatch 7, rows up to
    // eight days ahead are listed.
    TodayRokQuery.setSql(
        QStringList{"SELECT [Rok].[ID_Roka], [Rok].[Datum], [Rok].[Opis], [Rok].[Status], [Predmet].[Poslovni_broj] AS "
                    "[Poslovni broj], [Predmet].[Naziv] AS [Naziv predmeta]",
                    "FROM Predmet, Rok",
                    "WHERE [Predmet].[ID_Predmeta]=[Rok].[ID_Predmeta] AND [Rok].[Datum]>= Date() AND [Rok].[Datum]<= "
                    "DateAdd(\"d\",1+:daysToWatch, Date())",
                    "ORDER BY [Rok].[Datum];"});

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("TodaySplitter"));
    Splitter->setChildrenCollapsible(false); // a pane is never squeezed out of sight
    // Both frames start as children of this view and are reparented into their panes below.
    RocisteFrame = todayFrame(this, "RocisteFrame", connection, ListViewType::Rociste);
    RokFrame = todayFrame(this, "RokFrame", connection, ListViewType::Rok);
    Splitter->addWidget(pane(Splitter, "RocistePane",
                             captionStrip(this, "RocistePanel", QStringLiteral(":/icons/dashboard/rociste16.png"),
                                          QStringLiteral("Rocista")),
                             RocisteFrame));
    Splitter->addWidget(
        pane(Splitter, "RokPane",
             captionStrip(this, "RokPanel", QStringLiteral(":/icons/dashboard/rokovi.png"), QStringLiteral("Rokovi")),
             RokFrame));
    // Recomputes the share from the pane sizes after the handle moves.
    connect(Splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = Splitter->sizes();
        // QList::value returns 0 for a missing entry, so a splitter without two sizes gives total
        // 0 and the share is left alone.
        const int total = sizes.value(0) + sizes.value(1);
        if (total <= 0)
            return;
        // The multiplication is done in 64 bits. Sizes 300 and 100 give 300 × 1000 / 400 = 750.
        m_splitShare = int(qint64(sizes.value(0)) * 1000 / total);
        emit splitShareChanged(m_splitShare);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Splitter);
}

void TodayView::setSplitShare(int share)
{
    // Share 20 becomes 50 and 990 becomes 950; anything in between is kept.
    m_splitShare = qBound(50, share, 950);
    applySplitShare();
}

void TodayView::applySplitShare()
{
    // The handle's width is not shared out. Before the first layout the height can be 0 or less;
    // the next resizeEvent then applies the share.
    const int total = Splitter->height() - Splitter->handleWidth();
    if (total <= 0)
        return;
    // Height 405 with a 5-pixel handle gives total 400; share 750 gives 300 and 100.
    const int hearings = int(qint64(total) * m_splitShare / 1000);
    Splitter->setSizes({hearings, total - hearings});
}

// The panes keep their shares whatever the window's height.
void TodayView::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, then the stored share is laid out again on the new height.
    QWidget::resizeEvent(event);
    applySplitShare();
}

void TodayView::TodayRokQueryBeforeOpen(int daysToWatch)
{
    // A window wider than a few thousand years watches every deadline there
    // is (or none, when negative). Bounded, 1 + days stays within a server's
    // integer and the last day within the four-digit years that stored dates
    // compare with as text, on both engines alike.
    constexpr int Widest = 1000000;
    TodayRokQuery.setParam(QStringLiteral("daysToWatch"), std::clamp(daysToWatch, -Widest, Widest));
}

void TodayView::LoadTodayLists(int daysToWatch, bool refresh)
{
    TodayRokQueryBeforeOpen(daysToWatch);
    // The parameter is bound before the Rok frame opens its query. Only the Rok list is given
    // daysToWatch; the Rociste list gets 0.
    RokFrame->showList({ListViewType::Rok, &TodayRokQuery, 0, {}, 120, 100, daysToWatch, refresh});
    RocisteFrame->showList({ListViewType::Rociste, &TodayRocisteQuery, 0, {}, 120, 100, 0, refresh});
}
