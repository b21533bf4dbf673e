/*
 * Runs the copy of an Access file's data into a new database behind a modal window, and offers
 * that copy at start-up. The dialog starts its background task the first time it is shown. The
 * task opens the source through the given opener and runs OfficeImport::run with the task's cancel
 * flag and a progress callback. Progress reaches the bar through the progressed signal. The result
 * lands in m_result, and finished() then swaps the buttons. While m_task is set, reject() asks the
 * task to stop instead of closing. offer() asks the user, runs the dialog and repoints
 * PUTANJA_BAZE at the new file.
 */
#include "ImportUnit.h"

#include "data/BackgroundTask.h"
#include "import/AccessFile.h"
#include "import/MdbSource.h"
#include "settings/DOptions.h"
#include "ui/DijalogUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Parented to the dialog, so Qt deletes the button together with it.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

ImportDialog::ImportDialog(SourceOpener opener, OfficeImport::Options options, QWidget *parent)
    : QDialog(parent), m_opener(std::move(opener)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Prenos podataka"));
    setModal(true);

    StatusLabel =
        new QLabel(QStringLiteral("Podaci se prenose iz \"%1\" u \"%2\"...")
                       .arg(QDir::toNativeSeparators(m_options.sourceName), QDir::toNativeSeparators(m_options.target)),
                   this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setAccessibleName(QStringLiteral("Preneto redova"));
    ProgressBar->setRange(0, 0); // busy until the first count arrives
    ResultText = new QPlainTextEdit(this);
    ResultText->setObjectName(QStringLiteral("ResultText"));
    ResultText->setAccessibleName(QStringLiteral("Rezultat prenosa"));
    ResultText->setReadOnly(true);
    ResultText->setMinimumSize(480, 180);
    ResultText->hide();
    CancelButton = button(QStringLiteral("CancelButton"), QStringLiteral("&Odustani"), this);
    OKButton = button(QStringLiteral("OKButton"), QStringLiteral("&Otvori novu bazu"), this);
    CloseButton = button(QStringLiteral("CloseButton"), QStringLiteral("&Zatvori"), this);
    OKButton->hide();
    CloseButton->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addWidget(OKButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StatusLabel);
    layout->addWidget(ProgressBar);
    layout->addWidget(ResultText);
    layout->addLayout(buttons);

    connect(CancelButton, &QPushButton::clicked, this, &ImportDialog::reject);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseButton, &QPushButton::clicked, this, &ImportDialog::reject);
    // The first count turns the busy bar into a 0..1000 scale, and the product is taken in qint64
    // before the cast. For example, 250 of 1000 rows gives 250. A total of 0 shows a full bar.
    connect(this, &ImportDialog::progressed, this, [this](qint64 done, qint64 total) {
        ProgressBar->setRange(0, 1000);
        ProgressBar->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
    });
}

// The task is asked to stop and waited for with the window (its child).
ImportDialog::~ImportDialog() { delete m_task.data(); }

// m_task is a QPointer, so this also turns false if the task object is destroyed elsewhere.
bool ImportDialog::running() const { return m_task != nullptr; }

void ImportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show starts the copy, so a later hide and show does not run it twice; by then
    // the window is already on screen.
    if (!m_started)
        start();
}

void ImportDialog::start()
{
    m_started = true;
    // Copies, so the task's lambda works on its own values and not on the dialog's members from
    // the copying thread.
    const OfficeImport::Options base = m_options;
    const SourceOpener opener = m_opener;
    m_task = BackgroundTask::start<OfficeImport::Result>(
        this,
        [base, opener](TaskControl &control) {
            OfficeImport::Options options = base;
            // Each run gets the task's cancel flag and a callback bound to its control; the
            // control is captured by reference for the length of this call.
            options.cancel = control.cancelFlag();
            options.progress = [&control](qint64 done, qint64 total) { control.reportProgress(done, total); };
            OfficeImport::Result result;
            // Nothing may leave the task as an exception.
            try {
                QString message;
                // A null source comes with a message, which becomes the result's error.
                std::unique_ptr<AccessSource> source = opener(&message);
                if (source)
                    result = OfficeImport::run(*source, options);
                else
                    result.error = message;
            } catch (const std::exception &e) {
                // Resets the result so nothing from a partial run stays, and the window takes the
                // failure path.
                result = {};
                result.error = QStringLiteral("Prenos nije uspeo: %1").arg(QString::fromUtf8(e.what()));
            }
            return result;
        },
        [this](OfficeImport::Result result) {
            m_result = std::move(result);
            // Clearing m_task first makes running() false, so "&Zatvori" or Escape now closes the
            // window instead of cancelling.
            m_task = nullptr; // done: the window's buttons close it now
            finished();
        },
        [this](qint64 done, qint64 total) { emit progressed(done, total); });
}

void ImportDialog::finished()
{
    // A cancelled run closes at once through the base reject, and the dialog does not end as
    // Accepted.
    if (m_result.cancelled) {
        QDialog::reject();
        return;
    }
    CancelButton->hide();
    ResultText->show();
    // The OK button is shown only here; offer() still checks result().ok after accept.
    if (m_result.ok) {
        StatusLabel->setText(
            QStringLiteral("Podaci su preneti u \"%1\".").arg(QDir::toNativeSeparators(m_options.target)));
        ProgressBar->setRange(0, 1000);
        ProgressBar->setValue(1000);
        ResultText->setPlainText(m_result.summary());
        OKButton->show();
        OKButton->setDefault(true);
        OKButton->setFocus();
    } else {
        StatusLabel->setText(QStringLiteral("Podaci nisu preneti; nista nije upisano."));
        ProgressBar->hide();
        ResultText->setPlainText(m_result.error);
        CloseButton->show();
        CloseButton->setDefault(true);
        CloseButton->setFocus();
    }
}

void ImportDialog::reject()
{
    if (running()) {
        // The window stays open until the task's completion runs finished(). If the result then
        // reports cancelled, finished() closes it.
        m_task->cancel();
        CancelButton->setEnabled(false);
        StatusLabel->setText(QStringLiteral("Prenos se prekida..."));
        return; // closes once the thread has cleaned up
    }
    QDialog::reject();
}

namespace AccessImport {

bool offer(DOptions &options, const ImportDialog::SourceOpener &opener)
{
    const QString access = options.PUTANJA_BAZE;
    // The new database's path is derived from the Access path; the format name only feeds the
    // messages.
    const QString target = AccessFile::newDatabasePath(access);
    const QString format = AccessFile::formatName(AccessFile::format(access));
    // An existing target is never written over; the user must change PUTANJA_BAZE or remove the
    // file first.
    if (QFileInfo::exists(target)) {
        Dijalog::Greska(QStringLiteral("Datoteka \"%1\" je baza starijeg programa (%2). Nova baza \"%3\" vec postoji "
                                       "(mozda od ranijeg prenosa); podaci se ne prenose preko nje. Izaberite u "
                                       "podesavanjima novu bazu (PUTANJA_BAZE) ili je uklonite pa pokrenite program "
                                       "ponovo.")
                            .arg(QDir::toNativeSeparators(access), format, QDir::toNativeSeparators(target)));
        return false;
    }
    const int answer = MessageDlg(
        QStringLiteral("Datoteka \"%1\" je baza starijeg programa (%2). Ovaj program je ne otvara, ali "
                       "moze da prenese podatke iz nje u novu bazu \"%3\". Stara datoteka ostaje kakva je.")
            .arg(QDir::toNativeSeparators(access), format, QDir::toNativeSeparators(target)),
        mtConfirmation, QMessageBox::Yes | QMessageBox::No,
        {QStringLiteral("Prenesi podatke u novu bazu"), QStringLiteral("Zatvori")}, QStringLiteral("Potvrda"));
    // Any answer other than Yes, closing the box included, ends the offer with false.
    if (answer != mrYes)
        return false;

    OfficeImport::Options importOptions;
    importOptions.target = target;
    importOptions.programFolder = options.PUTANJA_PROGRAMA;
    importOptions.sourceName = access;
    ImportDialog::SourceOpener open = opener;
    // Without a given opener, the file is read through MdbSource, with the path captured by value
    // for the copying thread.
    if (!open)
        open = [access](QString *message) -> std::unique_ptr<AccessSource> { return MdbSource::open(access, message); };
    ImportDialog form(open, importOptions);
    // Both an accepted window and a successful result are required, so cancelling or a failed copy
    // leaves PUTANJA_BAZE unchanged.
    if (form.exec() != QDialog::Accepted || !form.result().ok)
        return false;
    options.PUTANJA_BAZE = QDir::toNativeSeparators(target);
    // Unsaved, the next start offers the transfer again and finds the new file in its way.
    if (!options.Save())
        Dijalog::Greska(DOptions::SaveFailedMessage());
    return true;
}

} // namespace AccessImport
