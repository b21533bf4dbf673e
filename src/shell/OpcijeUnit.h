#pragma once
#include <QDialog>

class DOptions;
class QGroupBox;
class QRadioButton;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The options dialog: password, days for urgent deadlines, alarm lead time,
// and where the office's data is (a file or a server).
// It keeps no copy of the settings; a confirmed change is written at once.
class TOpcijeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TOpcijeForm(DOptions &options, QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr; // the side panel
    QLabel *Image1 = nullptr;  // its picture
    QLabel *Label4 = nullptr;  // its caption "Podesavanja"
    QToolButton *OKButton = nullptr;
    QToolButton *CancelButton = nullptr;
    QToolButton *ExitButton = nullptr;
    QGroupBox *GroupBox1 = nullptr; // "Opcije"
    QLabel *Label1 = nullptr;       // "Lozinka:"
    QLineEdit *PassEdit = nullptr;
    QLabel *Label2 = nullptr; // "Broj dana do hitnog roka:"
    QLineEdit *DAYS_TO_WATCH_EDIT = nullptr;
    QLabel *Label3 = nullptr; // "Broj minuta za alarmiranje rocista:"
    QLineEdit *MINUTES_TO_WATCH_Edit = nullptr;
    QLabel *BackupDaysLabel = nullptr;
    QLineEdit *BACKUP_DAYS_Edit = nullptr;
    QLabel *OfficeNameLabel = nullptr;
    QLineEdit *NAZIV_KANCELARIJE_Edit = nullptr;
    // Where the data is: a file, or a database on a server (PUTANJA_BAZE).
    QGroupBox *DatabaseGroup = nullptr;
    QRadioButton *FileRadio = nullptr;
    QRadioButton *ServerRadio = nullptr;
    QLabel *FileLabel = nullptr;
    QLineEdit *FileEdit = nullptr;
    QLabel *HostLabel = nullptr;
    QLineEdit *HostEdit = nullptr;
    QLabel *PortLabel = nullptr;
    QLineEdit *PortEdit = nullptr;
    QLabel *DatabaseNameLabel = nullptr;
    QLineEdit *DatabaseNameEdit = nullptr;
    QLabel *UserLabel = nullptr;
    QLineEdit *UserEdit = nullptr;

private:
    void FillFields();
    void FieldChange();
    void OKButtonClick();
    void InvalidInput();
    void BuildDatabaseGroup();
    void FillDatabaseFields();
    void ShowDatabaseKind();
    // The chosen database as PUTANJA_BAZE stores it; empty after telling
    // the user what is missing.
    QString ChosenDatabase();

    DOptions &m_options;
    bool m_passwordEdited = false;
    bool m_databaseEdited = false; // by the user, not by filling the fields
};

// Creates the dialog, shows it modally and returns when it closes.
// True when the user saved the options.
bool ShowOpcije(DOptions &options, QWidget *parent = nullptr);
