/*
 * Places the search widgets at fixed positions in panels that start hidden at height 0; the
 * header's OpenHeight constants give each panel's open height. ClientSearchPanel builds the client
 * fields and turns them into a Statement through SearchFilters::BuildKlijentFilter. SearchPanels
 * adds the case fields and the hearing calendar on the same parent. Enter in any text field clicks
 * its panel's search button, so every search starts from the button's clicked signal.
 */
#include "SearchPanels.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QWidget *panel(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setFixedHeight(0);
    w->hide(); // closed: hidden, so its fields take no Tab focus
    return w;
}

// The columns the fields search hold at most this many characters (Ime,
// Prezime, Naziv of a client, Poslovni_broj and Naziv of a case); a longer
// text could match nothing and only makes the search slow.
constexpr int SearchedColumnLength = 50;

QLineEdit *edit(QWidget *panel, const char *name, const QString &caption, int left, int top)
{
    auto *label = new QLabel(caption, panel);
    // Each label sits 16 pixels above its field, at the same left edge.
    label->move(left, top - 16);
    auto *e = new QLineEdit(panel);
    e->setObjectName(QLatin1String(name));
    // The fields are 121 wide, and the client fields' left edges 12, 148 and 284 are 136 apart,
    // leaving 15 pixels between fields.
    e->setGeometry(left, top, 121, 21);
    e->setMaxLength(SearchedColumnLength);
    label->setBuddy(e);
    // "Poslovni broj:" becomes the accessible name "Poslovni broj".
    e->setAccessibleName(QString(caption).remove(u':'));
    return e;
}

QToolButton *searchButton(QWidget *panel, const char *name, int left, int top)
{
    auto *b = new QToolButton(panel);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("Pretrazi"));
    b->setAccessibleName(QStringLiteral("Pretrazi"));
    b->setIcon(QIcon(QStringLiteral(":/icons/dashboard/pretrazi.png")));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setGeometry(left, top, 57, 57);
    return b;
}

// Enter in a field runs the search, as "Pretrazi" does.
void searchOnEnter(std::initializer_list<QLineEdit *> fields, QToolButton *search)
{
    for (QLineEdit *field : fields)
        QObject::connect(field, &QLineEdit::returnPressed, search, &QToolButton::click);
}

} // namespace

ClientSearchPanel::ClientSearchPanel(QWidget *parent, const QString &activeCaption)
{
    KlijentSearchPanel = panel(parent, "KlijentSearchPanel");
    KlijentImeEdit = edit(KlijentSearchPanel, "KlijentImeEdit", QStringLiteral("Ime:"), 12, 32);
    KlijentPrezimeEdit = edit(KlijentSearchPanel, "KlijentPrezimeEdit", QStringLiteral("Prezime:"), 148, 32);
    KlijentNazivEdit = edit(KlijentSearchPanel, "KlijentNazivEdit", QStringLiteral("Naziv:"), 284, 32);
    AktivanKlijent = new QCheckBox(activeCaption, KlijentSearchPanel);
    AktivanKlijent->setObjectName(QStringLiteral("AktivanKlijent"));
    AktivanKlijent->setGeometry(12, 64, 141, 17);
    // adjustSize replaces the width of 141 with the caption's own size, because the caption
    // differs between the two windows.
    AktivanKlijent->adjustSize();
    SearchKlijentButton = searchButton(KlijentSearchPanel, "SearchKlijentButton", 448, 16);
    searchOnEnter({KlijentImeEdit, KlijentPrezimeEdit, KlijentNazivEdit}, SearchKlijentButton);
}

void ClientSearchPanel::reset()
{
    for (QLineEdit *field : {KlijentImeEdit, KlijentPrezimeEdit, KlijentNazivEdit})
        field->clear();
    // Only clears the fields; it runs no search.
    AktivanKlijent->setChecked(false);
}

SearchFilters::Statement ClientSearchPanel::filter() const
{
    return SearchFilters::BuildKlijentFilter(KlijentImeEdit->text(), KlijentPrezimeEdit->text(),
                                             KlijentNazivEdit->text(), AktivanKlijent->isChecked());
}

// The dashboard passes its own caption for the check box.
SearchPanels::SearchPanels(QWidget *parent) : ClientSearchPanel(parent, QStringLiteral("Samo klijenti u radu"))
{
    PredmetSearchPanel = panel(parent, "PredmetSearchPanel");
    PredmetPosBrojEdit = edit(PredmetSearchPanel, "PredmetPosBrojEdit", QStringLiteral("Poslovni broj:"), 24, 32);
    PredmetNazivEdit = edit(PredmetSearchPanel, "PredmetNazivEdit", QStringLiteral("Naziv:"), 168, 32);
    SearchPredmetButton = searchButton(PredmetSearchPanel, "SearchPredmetButton", 448, 8);
    searchOnEnter({PredmetPosBrojEdit, PredmetNazivEdit}, SearchPredmetButton);

    // The hearing panel has no text field or search button; the calendar is its only control. At
    // top 8 and 154 high, it ends at 162, inside the 168 open height.
    RocisteSearchPanel = panel(parent, "RocisteSearchPanel");
    MonthCalendar = new QCalendarWidget(RocisteSearchPanel);
    MonthCalendar->setObjectName(QStringLiteral("MonthCalendar"));
    MonthCalendar->setAccessibleName(QStringLiteral("Kalendar rocista"));
    MonthCalendar->setGeometry(24, 8, 241, 154);
    // Dropping the vertical header removes the week-number column.
    MonthCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar->setFirstDayOfWeek(Qt::Monday);
}
