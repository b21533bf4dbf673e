/*
 * Shows the program's HTML manual in a window of its own. ShowUputstvo creates a TUputstvoForma,
 * whose constructor builds a toolbar with back and forward buttons above a scroll area holding a
 * ManualBrowser, then loads uputstvo/index.htm from the program folder. The buttons move through
 * the browser's history and fall back to that start page at either end. ManualBrowser swaps a
 * missing local HTML page for a notice, and the window deletes itself when closed.
 */
#include "UputstvoUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

QVariant ManualBrowser::loadResource(int type, const QUrl &name)
{
    // Only HTML pages given as local files that do not exist are replaced; images and other
    // resources go to QTextBrowser unchanged. The path is HTML-escaped so that a name containing <
    // or & shows as written.
    if (type == QTextDocument::HtmlResource && name.isLocalFile() && !QFileInfo(name.toLocalFile()).isFile()) {
        return QStringLiteral("<h2>Stranica nije pronadjena</h2><p>Stranica uputstva <b>%1</b> ne postoji. "
                              "Proverite da li je folder \"uputstvo\" instaliran pored programa.</p>")
            .arg(QDir::toNativeSeparators(name.toLocalFile()).toHtmlEscaped());
    }
    return QTextBrowser::loadResource(type, name);
}

namespace {
QToolButton *navigationButton(const QString &name, const QString &caption, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    // 56 x 36 at the least; a larger font makes it taller rather than cutting the caption.
    button->setMinimumSize(56, 36);
    return button;
}
} // namespace

TUputstvoForma::TUputstvoForma(const QString &programFolder, QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("UputstvoForma"));
    setWindowTitle(QStringLiteral("Uputstvo"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/shell/manual48.png")));
    // The window deletes itself on close, so a pointer returned by ShowUputstvo is no longer valid
    // once the user closes it.
    setAttribute(Qt::WA_DeleteOnClose);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    NazadDugme = navigationButton(QStringLiteral("NazadDugme"), QStringLiteral("&Nazad"),
                                  QStringLiteral(":/icons/shell/back.png"), ToolBar1);
    NapredDugme = navigationButton(QStringLiteral("NapredDugme"), QStringLiteral("N&apred"),
                                   QStringLiteral(":/icons/shell/forward.png"), ToolBar1);
    ToolBar1->addWidget(NazadDugme);
    ToolBar1->addWidget(NapredDugme);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Made without a parent; setWidget hands it to the scroll area, which then owns it.
    IE = new ManualBrowser;
    IE->setObjectName(QStringLiteral("IE"));
    IE->setAccessibleName(QStringLiteral("Uputstvo"));
    ScrollBox1->setWidget(IE);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ScrollBox1);

    connect(NazadDugme, &QToolButton::clicked, this, &TUputstvoForma::NazadDugmeClick);
    connect(NapredDugme, &QToolButton::clicked, this, &TUputstvoForma::NapredDugmeClick);

    resize(781, 474);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The folder is joined without a separator, so it must end in one. For example, "C:\Vestara\"
    // gives C:/Vestara/uputstvo/index.htm.
    m_startPage = QUrl::fromLocalFile(QDir::fromNativeSeparators(programFolder) + QStringLiteral("uputstvo/index.htm"));
    ShowStartPage();
}

void TUputstvoForma::ShowStartPage()
{
    // Showing the page already shown would change nothing, so load it anew.
    if (IE->source() == m_startPage)
        IE->reload();
    else
        IE->setSource(m_startPage);
}

// With no page to go back to, the start page is shown again rather than nothing happening.
void TUputstvoForma::NazadDugmeClick()
{
    if (IE->isBackwardAvailable())
        IE->backward();
    else
        ShowStartPage();
}

void TUputstvoForma::NapredDugmeClick()
{
    if (IE->isForwardAvailable())
        IE->forward();
    else
        ShowStartPage();
}

TUputstvoForma *ShowUputstvo(const QString &programFolder, QWidget *owner)
{
    auto *viewer = new TUputstvoForma(programFolder, owner);
    viewer->showMaximized();
    // In front, with the page under the keyboard (arrows and Page Down scroll it).
    viewer->activateWindow();
    viewer->raise();
    viewer->IE->setFocus(Qt::ActiveWindowFocusReason);
    return viewer;
}
