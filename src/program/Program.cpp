#include "Program.h"

#include "CalendarCommands.h"
#include "EditorFactory.h"
#include "OfficeSession.h"
#include "backup/BackupUnit.h"
#include "chooser/ChooseUnit.h"
#include "conflicts/ConflictWatch.h"
#include "dashboard/main.h"
#include "data/DbError.h"
#include "data/LinkState.h"
#include "editors/DForm.h"
#include "lists/Frame.h"
#include "settings/DOptions.h"
#include "shell/main_B.h"
#include "ui/DijalogUnit.h"
#include "ui/SlotGuard.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTimer>

namespace Program {

namespace {

// Holds what the windows share for as long as the dashboard lives: the
// editors' context on the session's connection and the conflict watch.
class CompositionRoot : public QObject
{
public:
    CompositionRoot(OfficeSession &session, TMainForm *dashboard, DOptions &options, QMdiArea &area)
        : QObject(dashboard), m_context{options, session.connection(), area,
                                        [this](ListViewType kind, quint8 mode, int id) {
                                            return m_conflicts.watch(MakeEditor(m_context, kind, mode, id));
                                        }},
          m_conflicts(&session.connection(), area.window())
    {
        // The conflict lists open the cases they name.
        connect(&m_conflicts, &ConflictWatch::caseRequested, this,
                guarded([this](int id) { OpenRecordEditor(m_context, ListViewType::Predmet, id); }));
    }

    const EditorContext &context() const { return m_context; }
    ConflictWatch &conflicts() { return m_conflicts; }

private:
    EditorContext m_context;
    ConflictWatch m_conflicts;
};

void newRecordRequested(const EditorContext &context, ListViewType kind)
{
    switch (kind) {
    case ListViewType::Klijent: OpenNewRecordEditor(context, ListViewType::Klijent, 0); return;
    case ListViewType::Sablon: OpenNewRecordEditor(context, ListViewType::Sablon, 0); return;
    case ListViewType::Predmet:
    case ListViewType::Rok:
    case ListViewType::Rociste:
    case ListViewType::Podnesak:
        // A case needs a client, the others a case: the chooser leads to them first.
        OpenChooser(context, kind);
        return;
    default: return;
    }
}

// The frame's new-record commands that go through the chooser.
struct ChooserCommand
{
    const char *name;
    ListViewType target;
};
const ChooserCommand ChooserCommands[] = {
    {"NoviPredmet", ListViewType::Predmet},
    {"NovoRociste", ListViewType::Rociste},
    {"NoviRok", ListViewType::Rok},
    {"NoviPodnesak", ListViewType::Podnesak},
};

// "Rezervna kopija..." and "Vrati iz rezervne kopije..." in the "&Dokument" menu.
void addBackupCommands(TMain_BForm *frame, TMainForm *dashboard, DOptions &options, OfficeSession *session)
{
    frame->addDocumentCommand(
        QStringLiteral("RezervnaKopija"), QStringLiteral("&Rezervna kopija..."),
        QStringLiteral("Sacuvaj bazu podataka i dokumente u izabrani folder"), [frame, &options, session] {
            session->hold();
            const QScopeGuard released([session] { session->release(); });
            BackupUnit::MakeBackup(frame, options.PUTANJA_BAZE, options.PUTANJA_PROGRAMA, options.DatabasePassword());
        });
    frame->addDocumentCommand(QStringLiteral("VratiKopiju"), QStringLiteral("&Vrati iz rezervne kopije..."),
                              QStringLiteral("Zameni bazu podataka izabranom rezervnom kopijom"),
                              [frame, dashboard, &options, session] {
                                  const BackupUnit::RestoreSteps steps{
                                      [frame] {
                                          for (QMdiSubWindow *window : frame->mdiArea()->subWindowList())
                                              if (window != frame->dashboardWindow())
                                                  window->close();
                                          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                                      },
                                      [session] { session->closeForRestore(); },
                                      [frame, dashboard, session] {
                                          if (!session->reopenAfterRestore(frame))
                                              return false;
                                          dashboard->FormCreate(); // the today view, as at start-up
                                          return true;
                                      }};
                                  // Nothing else reads the database while it is replaced.
                                  session->hold();
                                  const QScopeGuard released([session] { session->release(); });
                                  BackupUnit::RestoreBackup(frame, options.PUTANJA_BAZE, options.PUTANJA_PROGRAMA,
                                                            steps, options.DatabasePassword());
                              });
}

} // namespace

void reloadEveryWindow(DatabaseConnection &connection, QMdiArea &area, TMainForm *dashboard)
{
    const auto reload = [&connection](const std::function<void()> &read) {
        if (connection.linkState()->isLost())
            return;
        SlotGuard::run([&read] {
            try {
                read();
            } catch (const DbError &error) {
                if (!error.isLinkLost())
                    throw; // any other failure is said as ever
            }
        });
    };
    if (dashboard)
        reload([dashboard] { dashboard->reload(); });
    for (QMdiSubWindow *window : area.subWindowList())
        if (auto *form = qobject_cast<DForm *>(window->widget()))
            reload([form] { form->reloadFromDatabase(); });
}

QWidget *CreateWindows(TMain_BForm *frame, DOptions &options)
{
    // The session comes first and goes last: a child of the frame made after
    // its window area, so it is freed after every window.
    auto *session = new OfficeSession(options, frame);
    if (!session->open(frame)) {
        delete session;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return nullptr;
    }
    auto *dashboard = new TMainForm(options, session->connection(), frame->mdiArea());
    auto *program = new CompositionRoot(*session, dashboard, options, *frame->mdiArea());
    dashboard->FormCreate();
    const EditorContext &context = program->context();
    QObject::connect(session, &OfficeSession::recordsChanged, program, guarded([session, dashboard, frame] {
                         reloadEveryWindow(session->connection(), *frame->mdiArea(), dashboard);
                     }));
    // Saved options (the days watched) show at once, as a change of records does.
    QObject::connect(frame, &TMain_BForm::optionsSaved, program, guarded([session, dashboard, frame] {
                         reloadEveryWindow(session->connection(), *frame->mdiArea(), dashboard);
                     }));
    QObject::connect(dashboard, &TMainForm::listCountChanged, frame, &TMain_BForm::ShowListCount);
    // A lost server is said in the status bar until it is reached again.
    LinkState *link = session->connection().linkState();
    QObject::connect(link, &LinkState::lost, frame, [frame] { frame->ShowDatabaseReached(false); });
    QObject::connect(link, &LinkState::restored, frame, [frame] { frame->ShowDatabaseReached(true); });
    frame->ShowListCount(dashboard->listCountText());
    // The dashboard's lists open stored records here; an add-new row asks the dashboard for a new one.
    for (TDFrame *list : dashboard->listFrames())
        QObject::connect(list, &TDFrame::openRecordRequested, program,
                         guarded([&context](ListViewType kind, int id) { OpenRecordEditor(context, kind, id); }));
    QObject::connect(dashboard, &TMainForm::newRecordRequested, program,
                     guarded([&context](ListViewType kind) { newRecordRequested(context, kind); }));
    frame->addNewRecordCommand(QStringLiteral("NoviKlijent"),
                               [&context] { OpenNewRecordEditor(context, ListViewType::Klijent, 0); });
    frame->addNewRecordCommand(QStringLiteral("NoviSablon"),
                               [&context] { OpenNewRecordEditor(context, ListViewType::Sablon, 0); });

    frame->addViewCommands(dashboard->ViewCommands);
    addCalendarFeed(frame, session->calendar(), options);
    addBackupCommands(frame, dashboard, options, session);
    addPrintCommands(dashboard, options);
    frame->addDocumentCommand(QStringLiteral("ProveraSukoba"), QStringLiteral("Provera &sukoba interesa..."),
                              QStringLiteral("Uporedi ime sa klijentima i suprotnim stranama u predmetima"),
                              [program] { program->conflicts().openCheck(); });
    for (const ChooserCommand &command : ChooserCommands)
        frame->addNewRecordCommand(QLatin1String(command.name),
                                   [&context, target = command.target] { OpenChooser(context, target); });

    // Once the main window is up: the daily copy beside the program, then
    // the alarm's first check (which may show an alarm over the windows).
    QTimer::singleShot(0, session, guarded([session, dashboard] {
                           session->startDailyCopy(dashboard);
                           session->startAlarm();
                       }));

    // The benchmark times a whole start-up: it ends the run once the today view is up.
    if (qEnvironmentVariableIsSet("VESTARA_EXIT_WHEN_SHOWN"))
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return dashboard;
}

} // namespace Program
