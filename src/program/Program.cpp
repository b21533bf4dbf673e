#include "Program.h"

#include "CalendarCommands.h"
#include "EditorFactory.h"
#include "alarm/DAlarm.h"
#include "backup/BackupUnit.h"
#include "backup/DailyBackup.h"
#include "calendar/CalendarPublisher.h"
#include "chooser/ChooseUnit.h"
#include "conflicts/ConflictWatch.h"
#include "dashboard/main.h"
#include "editors/DForm.h"
#include "lists/Frame.h"
#include "settings/DOptions.h"
#include "shell/main_B.h"
#include "ui/DijalogUnit.h"
#include "ui/SlotGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace Program {

namespace {

// Holds what the windows share for as long as the dashboard (and with it the
// connection) lives.
class CompositionRoot : public QObject
{
public:
    CompositionRoot(TMainForm *dashboard, DOptions &options, QMdiArea &area)
        : QObject(dashboard), m_context{options, *dashboard->Connection(), area,
                                        [this](ListViewType kind, quint8 mode, int id) {
                                            return m_conflicts.watch(MakeEditor(m_context, kind, mode, id));
                                        }},
          m_conflicts(dashboard->Connection(), area.window())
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

// Opens the database put back from a copy; the calendar follows it.
bool reopenDatabase(TMainForm *dashboard, CalendarPublisher *calendar)
{
    const bool opened = dashboard->FormCreate();
    if (opened)
        calendar->refresh();
    return opened;
}

// "Rezervna kopija..." and "Vrati iz rezervne kopije..." in the "&Dokument" menu.
void addBackupCommands(TMain_BForm *frame, TMainForm *dashboard, DOptions &options, CalendarPublisher *calendar)
{
    frame->addDocumentCommand(QStringLiteral("RezervnaKopija"), QStringLiteral("&Rezervna kopija..."),
                              QStringLiteral("Sacuvaj bazu podataka i dokumente u izabrani folder"), [frame, &options] {
                                  BackupUnit::MakeBackup(frame, options.PUTANJA_BAZE, options.PUTANJA_PROGRAMA,
                                                         options.DatabasePassword());
                              });
    frame->addDocumentCommand(QStringLiteral("VratiKopiju"), QStringLiteral("&Vrati iz rezervne kopije..."),
                              QStringLiteral("Zameni bazu podataka izabranom rezervnom kopijom"),
                              [frame, dashboard, &options, calendar] {
                                  const BackupUnit::RestoreSteps steps{
                                      [frame] {
                                          for (QMdiSubWindow *window : frame->mdiArea()->subWindowList())
                                              if (window != frame->dashboardWindow())
                                                  window->close();
                                          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                                      },
                                      [dashboard] { dashboard->Connection()->close(); },
                                      [dashboard, calendar] { return reopenDatabase(dashboard, calendar); }};
                                  BackupUnit::RestoreBackup(frame, options.PUTANJA_BAZE, options.PUTANJA_PROGRAMA,
                                                            steps, options.DatabasePassword());
                              });
}

} // namespace

QWidget *CreateWindows(TMain_BForm *frame, DOptions &options)
{
    auto *dashboard = new TMainForm(options, frame->mdiArea());
    auto *program = new CompositionRoot(dashboard, options, *frame->mdiArea());
    // The alarm monitor belongs to the dashboard; its first check comes before the today view.
    const auto startAlarm = [dashboard] {
        auto *alarm = new DAlarm(dashboard->Connection(), DAlarm::DefaultSql(), 60000, dashboard);
        alarm->start();
    };
    if (!dashboard->FormCreate(startAlarm)) {
        delete dashboard->subWindow();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return nullptr;
    }
    const EditorContext &context = program->context();
    QObject::connect(dashboard, &TMainForm::listCountChanged, frame, &TMain_BForm::ShowListCount);
    // A lost server is said in the status bar until it is reached again.
    LinkState *link = dashboard->Connection()->linkState();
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
    CalendarPublisher *calendar = addCalendarFeed(frame, dashboard, options);
    addBackupCommands(frame, dashboard, options, calendar);
    addPrintCommands(dashboard, options);
    frame->addDocumentCommand(QStringLiteral("ProveraSukoba"), QStringLiteral("Provera &sukoba interesa..."),
                              QStringLiteral("Uporedi ime sa klijentima i suprotnim stranama u predmetima"),
                              [program] { program->conflicts().openCheck(); });

    // The daily copy of the database runs beside the program; a failure is said once.
    auto *dailyCopy = new DailyBackup(options.PUTANJA_BAZE, options.BACKUP_DAYS, dashboard);
    dailyCopy->setServerLogin(options.DatabasePassword(),
                              QDir(options.PUTANJA_PROGRAMA).filePath(QStringLiteral("rezervne_kopije")));
    QObject::connect(dailyCopy, &DailyBackup::finished, dashboard, [dashboard](const QString &error) {
        if (!error.isEmpty())
            Dijalog::Greska(error, dashboard);
    });
    dailyCopy->start();
    for (const ChooserCommand &command : ChooserCommands)
        frame->addNewRecordCommand(QLatin1String(command.name),
                                   [&context, target = command.target] { OpenChooser(context, target); });

    // The benchmark times a whole start-up: it ends the run once the today view is up.
    if (qEnvironmentVariableIsSet("VESTARA_EXIT_WHEN_SHOWN"))
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return dashboard;
}

} // namespace Program
