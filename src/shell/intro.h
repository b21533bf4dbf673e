#pragma once
#include "FileVersionInfo.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QToolButton;

// The splash shown while the program starts and the about window: a
// picture, the credits and five lines of the program's version data.
class TIntroForma : public QDialog
{
    Q_OBJECT
public:
    // `versionSource` is the file whose version data is shown; empty means
    // the running program (see ProgramVersionInfo).
    explicit TIntroForma(QWidget *parent = nullptr, const QString &versionSource = QString());

    QLabel *Image = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QToolButton *SpeedButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    QString m_versionSource;
};

// The running program's own version data: its file's version resource, or,
// where the program file carries none (any system but Windows), the same
// values the build writes into that resource.
TFileVersionInfo ProgramVersionInfo();

// Creates the splash and shows it without waiting; it frees itself when closed.
TIntroForma *ShowSplash();
// Creates a new about window and shows it modally; it frees itself when closed.
void ShowAbout(QWidget *parent);
