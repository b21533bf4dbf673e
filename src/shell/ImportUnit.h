#pragma once
#include "import/OfficeImport.h"

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <functional>

class DOptions;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class BackgroundTask;

// The transfer of an office's data from the older program's Access file
// into a new database, as a modal window: progress while it runs (the copy
// runs as a background task, the window stays live), "&Odustani" stops it
// and leaves nothing; at the end it shows the rows per table, the report
// and the documents, and "&Otvori novu bazu" (or "&Zatvori" after a failure).
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens the source on the copying thread; nullptr and a message when it cannot.
    using SourceOpener = std::function<std::unique_ptr<AccessSource>(QString *message)>;

    ImportDialog(SourceOpener opener, OfficeImport::Options options, QWidget *parent = nullptr);
    ~ImportDialog() override;

    bool running() const;
    const OfficeImport::Result &result() const { return m_result; }

    QLabel *StatusLabel;
    QProgressBar *ProgressBar;
    QPlainTextEdit *ResultText;
    QPushButton *CancelButton;
    QPushButton *OKButton;
    QPushButton *CloseButton;

signals:
    // The copy's progress, on the window's thread.
    void progressed(qint64 done, qint64 total);

public slots:
    // Escape, the title bar's close and "&Odustani": while it runs, stop it first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void finished();

    SourceOpener m_opener;
    OfficeImport::Options m_options;
    OfficeImport::Result m_result;
    QPointer<BackgroundTask> m_task; // while the copy runs
    bool m_started = false;
};

namespace AccessImport {

// At start-up, when PUTANJA_BAZE names an Access file: offers
// "Prenesi podatke u novu bazu", runs the transfer and points PUTANJA_BAZE
// at the new database (saved at once, so that the next start does not offer
// it again). False when the user declines, cancels or the transfer fails:
// the program then ends. The file is read through libmdb unless another
// opener is given.
bool offer(DOptions &options, const ImportDialog::SourceOpener &opener = {});

} // namespace AccessImport
