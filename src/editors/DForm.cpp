#include "DForm.h"

#include "lists/Frame.h"
#include "ui/SlotGuard.h"
#include "ui/WindowFont.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

DForm::DForm(const EditorContext &context, ListViewType kind, quint8 mode, int id) : m_context(context), m_kind(kind)
{
    Mode = mode;
    if (mode == 1)
        RecordId = id;
    else
        ParentId = id;
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());
    connect(&m_context.mdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow *window) { subWindowActivated(window); });
}

DForm::~DForm() = default;

void DForm::showInFrame(const QSize &designSize)
{
    QMdiArea &area = m_context.mdiArea;
    m_subWindow = area.addSubWindow(this);
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_subWindow->setObjectName(objectName() + QStringLiteral("Window"));
    m_subWindow->setWindowIcon(windowIcon());
    // The design size, grown to what the content needs (a font or a style
    // larger than the design's would cut it off), within the frame's area.
    const QRect room = area.viewport()->rect();
    const QSize size = designSize.expandedTo(m_subWindow->minimumSizeHint()).boundedTo(room.size());
    m_subWindow->resize(size);
    m_subWindow->move(qMax(0, (room.width() - size.width()) / 2), qMax(0, (room.height() - size.height()) / 2));
    m_subWindow->show();
    area.setActiveSubWindow(m_subWindow);
    // The area may have made it active while adding it, before it was shown.
    if (area.activeSubWindow() == m_subWindow)
        subWindowActivated(m_subWindow);
}

void DForm::closeWindow()
{
    if (m_subWindow)
        m_subWindow->close();
    else
        close();
}

void DForm::openRecordsFrom(TDFrame *frame)
{
    connect(frame, &TDFrame::openRecordRequested, this,
            guarded([this](ListViewType kind, int id) { OpenRecordEditor(m_context, kind, id); }));
}

void DForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    SlotGuard::run([this] { FormShow(); });
}

void DForm::subWindowActivated(QMdiSubWindow *window)
{
    if (!window)
        return; // a dialog or another program has the focus: not a change of child window
    if (window != m_subWindow) {
        m_wasActive = false;
        return;
    }
    if (m_wasActive || !m_shown)
        return;
    m_wasActive = true;
    // The first activation fills what the window shows beside its record
    // (lists, the chooser's stage); later changes come through reloadFromDatabase.
    if (!std::exchange(m_filled, true))
        SlotGuard::run([this] { reloadFromDatabase(); });
    SlotGuard::run([this] { FormActivate(); });
}

void DForm::closeEvent(QCloseEvent *event)
{
    // A question that failed on an error (already shown) keeps the window:
    // what it holds is not dropped on the way.
    bool mayClose = false;
    if (!SlotGuard::run([&] { mayClose = FormCloseQuery(); }) || !mayClose) {
        event->ignore();
        return;
    }
    SlotGuard::run([this] { FormClose(); });
    QWidget::closeEvent(event);
}

namespace {

QMdiSubWindow *openEditorOf(QMdiArea &area, ListViewType kind, int id)
{
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::CreationOrder)) {
        auto *form = qobject_cast<DForm *>(window->widget());
        if (form && form->editorKind() == kind && form->RecordId == id)
            return window;
    }
    return nullptr;
}

} // namespace

void OpenRecordEditor(const EditorContext &context, ListViewType kind, int id)
{
    QMdiArea &area = context.mdiArea;
    if (QMdiSubWindow *open = openEditorOf(area, kind, id)) {
        if (open->isMinimized()) {
            open->showNormal();
            return;
        }
        area.setActiveSubWindow(open);
        open->raise();
        return;
    }
    const QMdiSubWindow *active = area.currentSubWindow();
    const Qt::WindowStates state =
        active ? active->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowNoState;
    DForm *form = context.makeEditor ? context.makeEditor(kind, 1, id) : nullptr;
    if (!form)
        return;
    form->showInFrame(form->size());
    if (state & Qt::WindowMinimized)
        form->subWindow()->showMinimized();
    else if (state & Qt::WindowMaximized)
        form->subWindow()->showMaximized();
}

void OpenNewRecordEditor(const EditorContext &context, ListViewType kind, int parentId)
{
    if (DForm *form = context.makeEditor ? context.makeEditor(kind, 0, parentId) : nullptr)
        form->showInFrame(form->size());
}
