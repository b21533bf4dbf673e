/*
 * Builds the dialog used both as the start-up splash and as the about window. A picture painted to
 * the dialog's size fills a fixed 400x250 frameless dialog, and a read-only text box with the
 * credits and a close button sit on top of it. When the program itself shows the dialog, FormShow
 * appends five version lines, read either from the given file or from the running program.
 * ShowSplash returns at once and ShowAbout waits modally, and both leave the freeing to the
 * dialog's own delete-on-close.
 */
#include "intro.h"

#include "VersionInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>

namespace {

const QStringList Credits{
    QStringLiteral("Vestara 1.0"),
    QStringLiteral("Evidencija klijenata, predmeta, rokova"),
    QStringLiteral("i rocista advokatske kancelarije."),
    QStringLiteral("Izradila Kalvora."),
};

// Paints the picture at the given size: a vertical gradient from top to bottom edge, a rule 30
// pixels in from each side at y 92 (30 to 370 for the 400-pixel dialog), the title in a 64-pixel
// band above the rule and the subtitle in a band just below it.
QPixmap splashPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    sky.setColorAt(1, QColor(0x0b, 0x17, 0x2a));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(QPen(QColor(0xc8, 0xa8, 0x5a), 2));
    painter.drawLine(30, 92, size.width() - 30, 92);
    QFont title(QStringLiteral("Verdana"), 34, QFont::Bold);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 22, size.width(), 64), Qt::AlignCenter, QStringLiteral("Vestara"));
    painter.setFont(QFont(QStringLiteral("Verdana"), 10));
    painter.setPen(QColor(0xdd, 0xe4, 0xee));
    painter.drawText(QRect(0, 98, size.width(), 24), Qt::AlignCenter, QStringLiteral("advokatska kancelarija"));
    return picture;
}

} // namespace

TIntroForma::TIntroForma(QWidget *parent, const QString &versionSource)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_versionSource(versionSource)
{
    setObjectName(QStringLiteral("IntroForma"));
    setWindowTitle(QStringLiteral("Kalvora"));
    // ShowSplash and ShowAbout never delete the dialog; this attribute makes closing it free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 250);

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    // setFixedSize has already run, so the label covers the full 400x250. It is created first, so
    // the memo and button added later are stacked above it.
    Image->setGeometry(rect());
    Image->setScaledContents(true);
    // The picture is painted at the label's own size, so scaled contents does not stretch it.
    Image->setPixmap(splashPicture(size()));

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(QStringLiteral("O programu"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setFont(QFont(QStringLiteral("Verdana"), 7));
    Memo->setGeometry(95, 150, 185, 69);
    // Only the credits go in now; the version lines are appended when the dialog is shown.
    Memo->setPlainText(Credits.join(u'\n'));

    SpeedButton = new QToolButton(this);
    SpeedButton->setObjectName(QStringLiteral("SpeedButton"));
    SpeedButton->setText(QStringLiteral("&Zatvori"));
    SpeedButton->setAutoRaise(true);
    SpeedButton->setStyleSheet(QStringLiteral("QToolButton { color: white; }"));
    SpeedButton->setGeometry(290, 194, 72, 25);
    connect(SpeedButton, &QToolButton::clicked, this, &QWidget::close);

    // With no primary screen the dialog keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TIntroForma::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events from the window system, such as restoring a minimized window, are spontaneous;
    // only the program's own show() appends the version lines, so a restore does not repeat them.
    if (!event->spontaneous())
        FormShow();
}

void TIntroForma::FormShow()
{
    TFileVersionInfo info;
    // An empty source means the running program's data, with its built-in fallback.
    if (m_versionSource.isEmpty())
        info = ProgramVersionInfo();
    else
        ReadFileVersionInfo(m_versionSource, info);
    Memo->appendPlainText(QString());
    Memo->appendPlainText(QStringLiteral("Proizvodjac: ") + info.CompanyName);
    Memo->appendPlainText(QStringLiteral("Ime proizvoda: ") + info.ProductName);
    Memo->appendPlainText(QStringLiteral("Verzija proizvoda: ") + info.ProductVersion);
    Memo->appendPlainText(QStringLiteral("Verzija fajla: ") + info.FileVersion);
    Memo->appendPlainText(QStringLiteral("Komentar: ") + info.Comments);
    // Appending leaves the view at the last line; going back to the start shows the credits first.
    Memo->moveCursor(QTextCursor::Start);
}

TFileVersionInfo ProgramVersionInfo()
{
    TFileVersionInfo info;
    // The program file's own resource wins; the values compiled into the build are used only when
    // it cannot be read.
    if (ReadFileVersionInfo(QCoreApplication::applicationFilePath(), info))
        return info;
    info.CompanyName = QString::fromUtf8(VersionInfo::CompanyName);
    info.ProductName = QString::fromUtf8(VersionInfo::ProductName);
    info.ProductVersion = QString::fromUtf8(VersionInfo::ProductVersion);
    info.FileVersion = QString::fromUtf8(VersionInfo::FileVersion);
    info.Comments = QString::fromUtf8(VersionInfo::Comments);
    return info;
}

TIntroForma *ShowSplash()
{
    auto *splash = new TIntroForma;
    splash->show();
    splash->repaint(); // drawn before the message loop runs
    return splash;
}

void ShowAbout(QWidget *parent)
{
    auto *about = new TIntroForma(parent);
    // exec blocks until the window closes, and delete-on-close then frees it, so `about` must not
    // be used after this.
    about->exec();
}
