#pragma once
#include <QMainWindow>
#include <QMap>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

class DOptions;
class QLabel;
class QMdiArea;
class QMenu;
class QToolButton;

// The main frame: a multiple-document window holding the dashboard, the
// editors and the chooser, with the menus, toolbar and status bar. Closing
// it stores the dashboard's size and state, writes the settings and ends
// the program.
class TMain_BForm : public QMainWindow
{
    Q_OBJECT
public:
    // Closes `splash` once the frame exists.
    explicit TMain_BForm(DOptions &options, QWidget *splash = nullptr);
    ~TMain_BForm() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }

    // Makes `dashboard` (a widget or a QMdiSubWindow) the permanent child:
    // added to the frame if it is not in it yet, minimized instead of closed,
    // and the window whose size and state the frame stores when it closes
    // (the size of its child window, frame included).
    QMdiSubWindow *setDashboard(QWidget *dashboard);
    QMdiSubWindow *dashboardWindow() const { return m_dashboard; }

    // The active child window (also while the program is in the background),
    // or the dashboard when none is; and its window state (minimized,
    // maximized or neither; whether it is active is left out).
    QMdiSubWindow *activeChild() const;
    Qt::WindowStates activeChildState() const;

    // Adds one of the new-record commands NoviKlijent, NoviPredmet,
    // NovoRociste, NoviRok, NoviPodnesak, NoviSablon with its caption, hint
    // and icon, in its place in the "&Novi..." menu and the toolbar's
    // drop-down. NoviKlijent also serves the toolbar's New button. Returns
    // nullptr for any other name.
    QAction *addNewRecordCommand(const QString &name, std::function<void()> run);
    // Puts the dashboard's views into the menu "P&regled" (between "&Dokument"
    // and "&Opcije"), in the order given, with the shortcuts Ctrl+1, Ctrl+2, ...
    QMenu *addViewCommands(const QList<QAction *> &views);
    // Adds a command to the "&Dokument" menu, above "Izlaz".
    QAction *addDocumentCommand(const QString &name, const QString &caption, const QString &hint,
                                std::function<void()> run);

    // Shows how many rows the dashboard's list holds, at the right of the status bar.
    void ShowListCount(const QString &text);
    QLabel *ListCountLabel = nullptr;
    // Whether the database server is reached: while it is not, the status
    // bar says so (a label of its own, hidden otherwise); once it is again,
    // a passing message says that.
    void ShowDatabaseReached(bool reached);
    QLabel *ServerLostLabel = nullptr;

    QToolBar *ToolBar2 = nullptr; // "Komande"
    QMenu *NoviMenu = nullptr;    // the toolbar's drop-down
    QMenu *NoviSubMenu = nullptr; // "&Novi..." in the "&Dokument" menu
    QMenu *DokumentMenu = nullptr;
    QMenu *ProzorMenu = nullptr;
    QMenu *PregledMenu = nullptr;
    QToolButton *FileNewButton = nullptr;
    QAction *FileNew1 = nullptr;  // "&Novi..."
    QAction *FileExit1 = nullptr; // "&Izadji"
    QAction *Podesavanja = nullptr;
    QAction *HelpAbout1 = nullptr;            // "&O programu"
    QAction *Uputstvo1 = nullptr;             // "Uputstvo"
    QAction *WindowCascade1 = nullptr;        // "&Kaskadno"
    QAction *WindowTileHorizontal1 = nullptr; // "&Horizontalno"
    QAction *WindowMinimizeAll1 = nullptr;    // "&Minimiziraj sve"

signals:
    // The frame has closed and the settings are written.
    void closed();
    // "Opcije" saved: the lists show what the options say (the days watched).
    void optionsSaved();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *command(const QString &name, const QString &caption, const QString &hint, const QString &icon);
    void buildMenus();
    void buildToolBar();
    void FillWindowList();
    void RebuildNewMenus();
    void FileNew1Execute();
    // False when the user chose to keep one of them open.
    bool closeWindowsWithChanges();
    void focusActivatedChild(QMdiSubWindow *window);

    DOptions &m_options;
    QMdiArea *m_mdiArea = nullptr;
    QPointer<QMdiSubWindow> m_dashboard;
    QSize m_dashboardNormalSize;
    QMap<QString, QAction *> m_newCommands;
    QMap<QString, std::function<void()>> m_newCommandRuns; // what each command does, by name
    QAction *m_newButtonAction = nullptr;
    QAction *m_newSeparator = nullptr;
    QAction *m_documentSeparator = nullptr;
    QMenu *m_opcijeMenu = nullptr;
    QList<QAction *> m_windowListActions;
    bool m_closing = false;
};
