#pragma once
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QScrollArea;
class QToolBar;
class QToolButton;

// The HTML view of the manual. A page that cannot be found is answered with
// a short notice instead of an empty view.
class ManualBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl &name) override;
};

// The manual viewer: the pages in "uputstvo" under the program folder, with
// back and forward. Each opening is an independent window with its own history.
class TUputstvoForma : public QWidget
{
    Q_OBJECT
public:
    // `programFolder` is the PUTANJA_PROGRAMA setting. An owner keeps the
    // viewer above the program's other windows; it is still a window of its own.
    explicit TUputstvoForma(const QString &programFolder, QWidget *owner = nullptr);

    QToolBar *ToolBar1 = nullptr; // back and forward
    QToolButton *NazadDugme = nullptr;
    QToolButton *NapredDugme = nullptr;
    QScrollArea *ScrollBox1 = nullptr; // holds the page view IE
    ManualBrowser *IE = nullptr;

private:
    void ShowStartPage();
    void NazadDugmeClick();
    void NapredDugmeClick();

    QUrl m_startPage;
};

// Creates a new viewer and shows it (maximized) without waiting.
TUputstvoForma *ShowUputstvo(const QString &programFolder, QWidget *owner = nullptr);
