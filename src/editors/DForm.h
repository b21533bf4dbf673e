#pragma once
#include "EditorContext.h"
#include "ui/UnconfirmedChanges.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class TDFrame;

// The base of every editor window: the editor of one stored record
// (`Mode` 1, `RecordId` its key) or of a new record under a parent
// (`Mode` 0, `ParentId` the parent's key, `RecordId` 0 until the first save).
//
// An editor lives in a child window of the frame and frees itself when
// closed. FormShow runs once, when it is first shown; FormActivate each time
// it becomes the active child window coming from another child window
// (the first showing included). Returning from a message box, a dialog or
// another program is not an activation: what the user typed stays.
// reloadFromDatabase runs whenever records changed (the session's one
// signal, connected by the composition root).
// Every way of closing (a close button, the close box, Esc, the end of the
// program) first asks FormCloseQuery, which may keep the window open.
class DForm : public QWidget, public UnconfirmedChanges
{
    Q_OBJECT
public:
    DForm(const EditorContext &context, ListViewType kind, quint8 mode, int id);
    ~DForm() override;

    qint32 RecordId = 0;
    qint32 ParentId = 0;
    quint8 Mode = 0;

    ListViewType editorKind() const { return m_kind; }
    QMdiSubWindow *subWindow() const { return m_subWindow; }
    const EditorContext &context() const { return m_context; }

    bool hasUnconfirmedChanges() const override { return false; }
    // Records changed, here or at another desk: read again what is shown;
    // what the user is typing stays.
    virtual void reloadFromDatabase() {}

    // Puts the editor into the frame in a child window of `designSize`,
    // centred, shows it and makes it the active child.
    void showInFrame(const QSize &designSize);
    // Closes the child window (or the window itself, when it has none), as
    // the close box does: FormCloseQuery may keep it open.
    void closeWindow();

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}
    // Whether the window may close; false keeps it open.
    virtual bool FormCloseQuery() { return true; }
    // The window is closing; it is freed afterwards.
    virtual void FormClose() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Opens the editors of the stored records that the list `frame` asks for.
    void openRecordsFrom(TDFrame *frame);

private:
    void subWindowActivated(QMdiSubWindow *window);

    const EditorContext &m_context;
    ListViewType m_kind;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_shown = false;
    bool m_filled = false;
    // Whether this was the last child window to be active; the area reports
    // no active child while a dialog or another program has the focus.
    bool m_wasActive = false;
};

// Brings the open editor of the record `id` of `kind` to the front (restores
// it when minimised), or opens one in the window state of the active child.
void OpenRecordEditor(const EditorContext &context, ListViewType kind, int id);

// Opens one more editor of a new record of `kind` under the parent `parentId`.
void OpenNewRecordEditor(const EditorContext &context, ListViewType kind, int parentId);
