/*
 * Wires calendar publishing and agenda printing into the main windows. addCalendarFeed reports
 * publisher failures as error dialogs, sets up the publisher and queues a refresh when a folder is
 * set, and adds a command for choosing the folder. addPrintCommands adds one print action to the
 * dashboard's shared list frame, visible only for the deadline and hearing views, and another to
 * the today view's two lists. Both build an AgendaPrint::Agenda from list views and open its
 * preview. The lambdas hold `options` by reference, so that DOptions object must outlive the
 * frames and actions.
 */
#include "CalendarCommands.h"

#include "agenda/AgendaPrint.h"
#include "agenda/KalendarUnit.h"
#include "calendar/CalendarPublisher.h"
#include "dashboard/TodayView.h"
#include "dashboard/main.h"
#include "data/Clock.h"
#include "lists/Frame.h"
#include "settings/DOptions.h"
#include "shell/main_B.h"
#include "ui/DijalogUnit.h"
#include "ui/DisplayFormat.h"
#include "ui/SlotGuard.h"

#include <QMenu>
#include <QTimer>
#include <QToolBar>

namespace Program {

void addCalendarFeed(TMain_BForm *frame, CalendarPublisher *publisher, DOptions &options)
{
    // Connected before any refresh is queued, so a failure of the first refresh is already
    // reported.
    QObject::connect(publisher, &CalendarPublisher::failed, frame,
                     [frame](const QString &message) { Dijalog::Greska(message, frame); });
    // With no folder set nothing is published at start, but the folder command is still added
    // below.
    if (!options.KALENDAR_FOLDER.isEmpty()) {
        // Unsaved, the id is made again at the next start and every phone
        // sees the office's events as new ones.
        if (options.EnsureOfficeId() && !options.Save())
            Dijalog::Greska(DOptions::SaveFailedMessage(), frame);
        // Office and folder are set before the queued refresh, so it runs with both.
        publisher->setOffice(options.KALENDAR_ID, options.NAZIV_KANCELARIJE);
        publisher->setFolder(options.KALENDAR_FOLDER);
        // After the today view is up: the start-up does not wait for it.
        QTimer::singleShot(0, publisher, guarded([publisher] { publisher->refresh(); }));
    }
    frame->addDocumentCommand(
        QStringLiteral("KalendarZaTelefon"), QStringLiteral("&Kalendar za telefon..."),
        QStringLiteral("Rocista i rokovi u kalendaru telefona (iCalendar datoteka)"),
        [frame, publisher, &options] { KalendarUnit::ChooseCalendarFolder(frame, options, *publisher); });
}

namespace {

// The WidgetWithChildrenShortcut context makes Print fire only while focus is inside the owner, so
// the dashboard's and the today view's actions can share the key.
QAction *printAction(const char *name, QWidget *shortcutOwner)
{
    auto *action = new QAction(QStringLiteral("Stampaj..."), shortcutOwner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(QStringLiteral("Pregled pred stampu i PDF"));
    action->setShortcut(QKeySequence::Print);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Added to the owner so its shortcut works even when the action is on no visible menu or
    // toolbar.
    shortcutOwner->addAction(action);
    return action;
}

} // namespace

void addPrintCommands(TMainForm *dashboard, DOptions &options)
{
    // The deadline and hearing lists share the dashboard's one list frame.
    TDFrame *frame = dashboard->Frame;
    QAction *printList = printAction("StampajListu", frame);
    // Hidden until viewShown reports the deadline or hearing view.
    printList->setVisible(false);
    frame->toolBar()->addAction(printList);
    frame->popupMenu()->addSeparator();
    frame->popupMenu()->addAction(printList);
    QObject::connect(dashboard, &TMainForm::viewShown, printList, [printList, dashboard](QAction *view) {
        printList->setVisible(view == dashboard->ShowRok || view == dashboard->ShowRociste);
    });
    QObject::connect(printList, &QAction::triggered, dashboard, guarded([dashboard, frame, &options] {
                         // ShowRok gives the title "Rokovi"; any other current view prints as
                         // "Rocista".
                         const bool deadlines = dashboard->CurrentView == dashboard->ShowRok;
                         AgendaPrint::Agenda agenda;
                         agenda.office = options.NAZIV_KANCELARIJE;
                         agenda.title = deadlines ? QStringLiteral("Rokovi") : QStringLiteral("Rocista");
                         agenda.range = AgendaPrint::dateRangeOf(*frame->listView());
                         // The title, a blank and today's date in ISO form.
                         agenda.fileName = agenda.title + u' ' + Clock::today().toString(Qt::ISODate);
                         agenda.sections << AgendaPrint::sectionOf(QString(), *frame->listView());
                         AgendaPrint::preview(agenda, dashboard);
                     }));

    // The today view: the day's hearings and the deadlines due, on one agenda.
    TodayView *today = dashboard->Today;
    // One action for both list menus of the today view, owned by the view so its shortcut covers
    // both lists.
    QAction *printToday = printAction("StampajDanas", today);
    for (TDFrame *list : {today->RocisteFrame, today->RokFrame}) {
        list->popupMenu()->addSeparator();
        list->popupMenu()->addAction(printToday);
    }
    QObject::connect(
        printToday, &QAction::triggered, dashboard, guarded([dashboard, today, &options] {
            const QDate day = Clock::today();
            AgendaPrint::Agenda agenda;
            agenda.office = options.NAZIV_KANCELARIJE;
            agenda.title = QStringLiteral("Danas");
            // The deadline end is DAYS_TO_WATCH + 1 days ahead, widened to qint64 before adding
            // because addDays takes that type.
            agenda.range = QStringLiteral("%1 (rokovi do %2)")
                               .arg(DisplayFormat::dateText(day),
                                    DisplayFormat::dateText(day.addDays(qint64(options.DAYS_TO_WATCH) + 1)));
            agenda.fileName = QStringLiteral("Danas ") + day.toString(Qt::ISODate);
            // Hearings come first on the agenda, then deadlines, each from its own list frame.
            agenda.sections << AgendaPrint::sectionOf(QStringLiteral("Rocista"), *today->RocisteFrame->listView())
                            << AgendaPrint::sectionOf(QStringLiteral("Rokovi"), *today->RokFrame->listView());
            AgendaPrint::preview(agenda, dashboard);
        }));
}

} // namespace Program
