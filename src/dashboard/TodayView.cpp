#include "TodayView.h"

#include "lists/Frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A 20-pixel strip with an icon and a white bold caption.
QWidget *captionStrip(QWidget *parent, const char *name, const QString &icon, const QString &caption)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QLatin1String(name));
    strip->setFixedHeight(20);
    strip->setAutoFillBackground(true);
    QPalette p = strip->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Dark));
    strip->setPalette(p);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(2, 0, 2, 0);
    auto *image = new QLabel(strip);
    image->setPixmap(QIcon(icon).pixmap(16, 16));
    auto *label = new QLabel(caption, strip);
    label->setStyleSheet(QStringLiteral("color: white; font: bold 10pt 'Verdana';"));
    layout->addWidget(image);
    layout->addWidget(label, 1);
    return strip;
}

TDFrame *todayFrame(QWidget *parent, const char *name, DConnection *connection, ListViewType kind)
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

TTodayView::TTodayView(DConnection *connection, QWidget *parent)
    : QWidget(parent), TodayRocisteQuery(connection), TodayRokQuery(connection)
{
    setObjectName(QStringLiteral("TodayBackGroundPanel"));
    TodayRocisteQuery.setSql(QStringList{
        "SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[Opis], [Predmet].[Sudija], "
        "[Predmet].[Poslovni_broj] AS [Poslovni broj predmeta], [Rociste].[Odrzano]",
        "FROM Predmet, Rociste", "WHERE [Predmet].[ID_Predmeta]=[Rociste].[ID_Predmeta] ",
        "AND DatePart(\"d\",[Rociste].[Datum])=DatePart(\"d\",Date())",
        "AND DatePart(\"m\",[Rociste].[Datum])=DatePart(\"m\",Date())",
        "AND DatePart(\"yyyy\",[Rociste].[Datum])=DatePart(\"yyyy\",Date())", "ORDER BY Rociste.[Vreme];"});
    TodayRokQuery.setSql(
        QStringList{"SELECT [Rok].[ID_Roka], [Rok].[Datum], [Rok].[Opis], [Rok].[Status], [Predmet].[Poslovni_broj] AS "
                    "[Poslovni broj], [Predmet].[Naziv] AS [Naziv predmeta]",
                    "FROM Predmet, Rok",
                    "WHERE [Predmet].[ID_Predmeta]=[Rok].[ID_Predmeta] AND [Rok].[Datum]>= Date() AND [Rok].[Datum]<= "
                    "DateAdd(\"d\",1+:daysToWatch, Date())",
                    "ORDER BY [Rok].[Datum];"});

    RocisteFrame = todayFrame(this, "RocisteFrame", connection, ListViewType::Rociste);
    RocisteFrame->setFixedHeight(208);
    RokFrame = todayFrame(this, "RokFrame", connection, ListViewType::Rok);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(captionStrip(this, "RocistePanel", QStringLiteral(":/icons/dashboard/rociste16.png"),
                                   QStringLiteral("Rocista")));
    layout->addWidget(RocisteFrame);
    layout->addWidget(
        captionStrip(this, "RokPanel", QStringLiteral(":/icons/dashboard/rokovi.png"), QStringLiteral("Rokovi")));
    layout->addWidget(RokFrame, 1);
}

void TTodayView::DisableActions()
{
    RokFrame->disableActions();
    RocisteFrame->disableActions();
}

void TTodayView::TodayRokQueryBeforeOpen(int daysToWatch)
{
    TodayRokQuery.setParam(QStringLiteral("daysToWatch"), daysToWatch);
}

void TTodayView::LoadTodayLists(int daysToWatch)
{
    TodayRokQueryBeforeOpen(daysToWatch);
    RokFrame->showList({ListViewType::Rok, &TodayRokQuery, 0, {}, 120, 100, daysToWatch});
    RocisteFrame->showList({ListViewType::Rociste, &TodayRocisteQuery, 0, {}, 120, 100, 0});
}
