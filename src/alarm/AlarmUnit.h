#pragma once
#include <QDialog>
#include <QString>

class RowSet;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The alarm window: one due hearing with a sound and its details. The user
// snoozes it ("&Zatvori", the minutes before the hearing at which to be
// reminded again) or cancels its alarm for good ("Zatvori i &opozovi").
// The window changes only the row's Alarm and writes it back as it closes.
//
// It has no title-bar buttons. Escape and a close request from the window
// system (Alt+F4) both reach reject(), which acts as "&Zatvori": an alarm is
// never dismissed without its row being written, and a user who just wants
// it gone gets the usual snooze.
class TAlarmForm : public QDialog
{
    Q_OBJECT
public:
    // `dataSource` is the monitor's query, standing on the hearing to show.
    explicit TAlarmForm(RowSet *dataSource, QWidget *parent = nullptr);

    QWidget *Panel1;               // the side panel
    QLabel *Image1;                // its picture
    QLabel *AlarmCaption;          // "ALARM"
    QLabel *VremeLabel;            // Vreme
    QGroupBox *GroupBox;           // "Detalji"
    QLabel *Label4, *PredmetLabel; // "Predmet:", Naziv
    QLabel *Label1, *SudijaLabel;  // "Sudija:", Sudija
    QLabel *Label2, *SudLabel;     // "Nadlezni sud:", Nadlezni_sud
    QLabel *Label3, *KlijentLabel; // "Klijent:", Klijent
    QGroupBox *GroupBox1;          // "Opis rocista"
    QLineEdit *OpisDBEdit;         // Opis, read-only
    QLabel *Label5;                // "Podseti me opet"
    QComboBox *RemindAgain;        // the minutes written into Alarm by "&Zatvori"
    QLabel *Label6;                // "minuta pre rocista"
    QPushButton *ZatvoriButton;
    QPushButton *OpozoviButton;

    void ZatvoriButtonClick();
    void OpozoviButtonClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void BringToFront();
    void ShowRow();
    void SetAlarmAndClose(int minutes);
    void FormClose();

    RowSet *DataSource;
};

// Where the alarm sound is looked for: "Notify.wav" beside the program file.
QString AlarmSoundFile();
