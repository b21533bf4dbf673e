/*
 * Lets the user choose, change or switch off the folder where the phone calendar file is written.
 * When a folder is already set, a three-way question offers another folder, switching the calendar
 * off (clearing both the setting and the publisher's folder, leaving the file on disk), or doing
 * nothing. A newly chosen folder is handed to the publisher and written at once, and it is stored
 * in the options and saved only after that write succeeds.
 */
#include "KalendarUnit.h"

#include "calendar/CalendarPublisher.h"
#include "settings/DOptions.h"
#include "ui/DijalogUnit.h"
#include "ui/FileDialogs.h"

#include <QDir>

namespace KalendarUnit {

namespace {

const QString Caption = QStringLiteral("Kalendar za telefon");

void saveSettings(QWidget *parent, DOptions &options)
{
    // A failed save is only reported; the choice already made in `options` stays in effect until
    // the program closes.
    if (!options.Save())
        Dijalog::Greska(QStringLiteral("Podesavanja ne mogu da se sacuvaju; izbor vazi do zatvaranja programa."),
                        parent);
}

} // namespace

void ChooseCalendarFolder(QWidget *parent, DOptions &options, CalendarPublisher &publisher)
{
    const QString current = options.KALENDAR_FOLDER;
    if (!current.isEmpty()) {
        const int answer = MessageDlg(
            QStringLiteral("Kalendar se odrzava u datoteci\n%1\n\nIzaberite drugi folder ili iskljucite kalendar.")
                .arg(QDir::toNativeSeparators(publisher.filePath())),
            mtConfirmation, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            {QStringLiteral("Drugi folder"), QStringLiteral("Iskljuci"), QStringLiteral("Odustani")}, Caption, parent);
        if (answer == mrNo) {
            // Taken before the folder is cleared, so the message can still name the file left
            // behind.
            const QString file = publisher.filePath();
            options.KALENDAR_FOLDER.clear();
            publisher.setFolder(QString());
            saveSettings(parent, options);
            Dijalog::Informacija(QStringLiteral("Kalendar je iskljucen i vise se ne azurira. Datoteka %1 je ostala; "
                                                "obrisite je ako vam ne treba.")
                                     .arg(QDir::toNativeSeparators(file)),
                                 parent);
            return;
        }
        // Any answer other than Yes or No leaves the calendar as it was.
        if (answer != mrYes)
            return;
    }
    const QString folder =
        FileDialogs::getExistingDirectory(parent, QStringLiteral("Kalendar za telefon: izaberite folder"),
                                          current.isEmpty() ? QDir::homePath() : current);
    if (folder.isEmpty())
        return;

    // The office id and name go to the publisher before publish(), so the written file carries
    // them.
    const bool madeId = options.EnsureOfficeId();
    publisher.setOffice(options.KALENDAR_ID, options.NAZIV_KANCELARIJE);
    publisher.setFolder(folder);
    const QString error = publisher.publish();
    if (!error.isEmpty()) {
        // KALENDAR_FOLDER has not been touched yet, so the setting still matches the restored
        // folder.
        publisher.setFolder(current); // the calendar stays where it was
        // An id made just now is saved even though the new folder is not.
        if (madeId)
            saveSettings(parent, options);
        Dijalog::Greska(error, parent);
        return;
    }
    options.KALENDAR_FOLDER = folder;
    saveSettings(parent, options);
    Dijalog::Informacija(QStringLiteral("Kalendar je zapisan u datoteku\n%1\n\nProgram ga azurira pri svakoj izmeni "
                                        "rocista i rokova. Telefon ga prati preko sinhronizovanog foldera ili veb "
                                        "servera (vidi uputstvo).")
                             .arg(QDir::toNativeSeparators(publisher.filePath())),
                         parent);
}

} // namespace KalendarUnit
