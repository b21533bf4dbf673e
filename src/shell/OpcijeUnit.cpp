/*
 * Options window that edits a DOptions object in place: watch days and minutes, backup days,
 * office name, password, and the database for the next start. FillFields loads the stored values
 * and disables OK and Cancel; any text change enables them again through FieldChange, and Cancel
 * reloads. OKButtonClick validates every field, writes them into the options and saves. The
 * database choice goes into NEXT_DATABASE only when the user touched a database control, and the
 * password only when typed. These are tracked by m_databaseEdited and m_passwordEdited. The window
 * deletes itself when closed.
 */
#include "OpcijeUnit.h"

#include "data/PgLink.h"
#include "settings/DOptions.h"
#include "settings/DatabaseLocation.h"
#include "ui/DijalogUnit.h"
#include "ui/RadioArrows.h"
#include "ui/WindowFont.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// Upper limit for the alarm minutes in OKButtonClick; its error message repeats the number.
constexpr int MaxMinutes = 180;

// Trims and parses in base 10. " 15 " gives 15, "-3" gives -3, and an empty or "15a" text gives
// nullopt.
std::optional<qint32> integerOf(const QLineEdit *edit)
{
    bool ok = false;
    const qint32 value = edit->text().trimmed().toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

QToolButton *flatButton(const QString &name, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoRaise(true);
    button->setFixedHeight(44);
    return button;
}

// The label becomes the edit's buddy, so its mnemonic moves focus to the edit.
QLineEdit *field(const QString &name, QLabel *label, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    label->setBuddy(edit);
    // Read out as the label says it, without the colon.
    edit->setAccessibleName(QString(label->text()).remove(u'&').remove(u':'));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

} // namespace

TOpcijeForm::TOpcijeForm(DOptions &options, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_options(options)
{
    setObjectName(QStringLiteral("OpcijeForm"));
    setWindowTitle(QStringLiteral("Podesavanje opcija"));
    // Closing deletes the window, which is why ShowOpcije can create it with new and never free
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(97);
    Panel1->setAutoFillBackground(true);
    // The left panel is filled with the dialog's own Dark palette colour.
    QPalette shadow = Panel1->palette();
    shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
    Panel1->setPalette(shadow);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/shell/options48.png")));
    Image1->setFixedSize(48, 48);
    Label4 = new QLabel(QStringLiteral("Podesavanja"), Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(Image1, 0, Qt::AlignHCenter);
    panelLayout->addWidget(Label4, 0, Qt::AlignHCenter);
    panelLayout->addStretch();

    OKButton = flatButton(QStringLiteral("OKButton"), QStringLiteral("Potvrdi izmene"), this);
    OKButton->setIcon(QIcon(QStringLiteral(":/icons/shell/ok.png")));
    OKButton->setAccessibleName(QStringLiteral("Potvrdi izmene"));
    CancelButton = flatButton(QStringLiteral("CancelButton"), QStringLiteral("Ponisti izmene"), this);
    CancelButton->setIcon(QIcon(QStringLiteral(":/icons/shell/undo.png")));
    CancelButton->setAccessibleName(QStringLiteral("Ponisti izmene"));
    for (QToolButton *b : {OKButton, CancelButton}) {
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(24, 24));
        b->setFixedWidth(56);
    }
    ExitButton = flatButton(QStringLiteral("ExitButton"), QStringLiteral("Zatvori prozor"), this);
    ExitButton->setText(QStringLiteral("&Zatvori"));
    ExitButton->setFixedWidth(80);

    GroupBox1 = new QGroupBox(QStringLiteral("Opcije"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = new QLabel(QStringLiteral("Lozinka:"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    PassEdit = field(QStringLiteral("PassEdit"), Label1, GroupBox1);
    PassEdit->setEchoMode(QLineEdit::Password);
    Label2 = new QLabel(QStringLiteral("Broj dana do hitnog roka:"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    DAYS_TO_WATCH_EDIT = field(QStringLiteral("DAYS_TO_WATCH_EDIT"), Label2, GroupBox1);
    Label3 = new QLabel(QStringLiteral("Broj minuta za alarmiranje rocista:"), GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    MINUTES_TO_WATCH_Edit = field(QStringLiteral("MINUTES_TO_WATCH_Edit"), Label3, GroupBox1);
    BackupDaysLabel = new QLabel(QStringLiteral("Dana cuvanja rezervnih kopija:"), GroupBox1);
    BackupDaysLabel->setObjectName(QStringLiteral("Label4"));
    BACKUP_DAYS_Edit = field(QStringLiteral("BACKUP_DAYS_Edit"), BackupDaysLabel, GroupBox1);
    OfficeNameLabel = new QLabel(QStringLiteral("Naziv kancelarije:"), GroupBox1);
    OfficeNameLabel->setObjectName(QStringLiteral("Label5"));
    NAZIV_KANCELARIJE_Edit = field(QStringLiteral("NAZIV_KANCELARIJE_Edit"), OfficeNameLabel, GroupBox1);
    NAZIV_KANCELARIJE_Edit->setMaxLength(100);
    auto *fields = new QFormLayout(GroupBox1);
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(Label1, PassEdit);
    fields->addRow(Label2, DAYS_TO_WATCH_EDIT);
    fields->addRow(Label3, MINUTES_TO_WATCH_Edit);
    fields->addRow(BackupDaysLabel, BACKUP_DAYS_Edit);
    fields->addRow(OfficeNameLabel, NAZIV_KANCELARIJE_Edit);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(ExitButton);
    buttons->addStretch();
    BuildDatabaseGroup();
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 8, 8, 8);
    right->addLayout(buttons);
    right->addWidget(GroupBox1);
    right->addWidget(DatabaseGroup);
    right->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addLayout(right);

    // Tab goes through the option fields first, then the database kind and its fields.
    setTabOrder(PassEdit, DAYS_TO_WATCH_EDIT);
    setTabOrder(DAYS_TO_WATCH_EDIT, MINUTES_TO_WATCH_Edit);
    setTabOrder(MINUTES_TO_WATCH_Edit, BACKUP_DAYS_Edit);
    setTabOrder(BACKUP_DAYS_Edit, NAZIV_KANCELARIJE_Edit);
    setTabOrder(NAZIV_KANCELARIJE_Edit, FileRadio);
    setTabOrder(FileRadio, ServerRadio);
    setTabOrder(ServerRadio, FileEdit);
    setTabOrder(FileEdit, HostEdit);
    setTabOrder(HostEdit, PortEdit);
    setTabOrder(PortEdit, DatabaseNameEdit);
    setTabOrder(DatabaseNameEdit, UserEdit);

    for (QLineEdit *edit : {PassEdit, DAYS_TO_WATCH_EDIT, MINUTES_TO_WATCH_Edit, BACKUP_DAYS_Edit,
                            NAZIV_KANCELARIJE_Edit, FileEdit, HostEdit, PortEdit, DatabaseNameEdit, UserEdit})
        connect(edit, &QLineEdit::textChanged, this, &TOpcijeForm::FieldChange);
    // Exclusive radios toggle ServerRadio on either choice, so this one connection covers both
    // switches.
    connect(ServerRadio, &QRadioButton::toggled, this, [this] {
        ShowDatabaseKind();
        FieldChange();
    });
    // clicked and textEdited fire only on user action and not on setChecked or setText, so loading
    // fields never marks the database as edited.
    for (QRadioButton *radio : {FileRadio, ServerRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { m_databaseEdited = true; });
    for (QLineEdit *edit : {FileEdit, HostEdit, PortEdit, DatabaseNameEdit, UserEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_databaseEdited = true; });
    connect(PassEdit, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
    connect(OKButton, &QToolButton::clicked, this, &TOpcijeForm::OKButtonClick);
    // Cancel discards unsaved edits by reloading every field from the options.
    connect(CancelButton, &QToolButton::clicked, this, &TOpcijeForm::FillFields);
    connect(ExitButton, &QToolButton::clicked, this, &QWidget::close);

    FillFields();
    // Fixed at 491 wide, with the height the laid-out contents ask for.
    setFixedSize(491, sizeHint().height());
    PassEdit->setFocus();
}

void TOpcijeForm::BuildDatabaseGroup()
{
    DatabaseGroup = new QGroupBox(QStringLiteral("Baza podataka"), this);
    DatabaseGroup->setObjectName(QStringLiteral("DatabaseGroup"));
    FileRadio = new QRadioButton(QStringLiteral("&Datoteka na ovom racunaru"), DatabaseGroup);
    FileRadio->setObjectName(QStringLiteral("FileRadio"));
    ServerRadio = new QRadioButton(QStringLiteral("&Server (vise racunara)"), DatabaseGroup);
    ServerRadio->setObjectName(QStringLiteral("ServerRadio"));
    const auto labelled = [this](QLabel *&label, const QString &caption, const QString &name) {
        label = new QLabel(caption, DatabaseGroup);
        label->setObjectName(name + QStringLiteral("Label"));
        return field(name + QStringLiteral("Edit"), label, DatabaseGroup);
    };
    FileEdit = labelled(FileLabel, QStringLiteral("Datoteka:"), QStringLiteral("File"));
    HostEdit = labelled(HostLabel, QStringLiteral("Server:"), QStringLiteral("Host"));
    PortEdit = labelled(PortLabel, QStringLiteral("Port:"), QStringLiteral("Port"));
    DatabaseNameEdit = labelled(DatabaseNameLabel, QStringLiteral("Naziv baze:"), QStringLiteral("DatabaseName"));
    UserEdit = labelled(UserLabel, QStringLiteral("Korisnik:"), QStringLiteral("User"));
    auto *note = new QLabel(QStringLiteral("Izmena baze vazi od sledeceg pokretanja programa. Lozinka za server "
                                           "se unosi pri prijavi."),
                            DatabaseGroup);
    note->setObjectName(QStringLiteral("DatabaseNote"));
    note->setWordWrap(true);
    // Tab passes the note by: the kinds carry it for a screen reader.
    for (QRadioButton *radio : {FileRadio, ServerRadio})
        radio->setAccessibleDescription(note->text());

    new RadioArrows({FileRadio, ServerRadio}, DatabaseGroup);
    auto *kind = new QHBoxLayout;
    kind->addWidget(FileRadio);
    kind->addWidget(ServerRadio);
    auto *fields = new QFormLayout(DatabaseGroup);
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(kind);
    fields->addRow(FileLabel, FileEdit);
    fields->addRow(HostLabel, HostEdit);
    fields->addRow(PortLabel, PortEdit);
    fields->addRow(DatabaseNameLabel, DatabaseNameEdit);
    fields->addRow(UserLabel, UserEdit);
    fields->addRow(note);
}

void TOpcijeForm::FillDatabaseFields()
{
    // A pending NEXT_DATABASE is shown over the current PUTANJA_BAZE, so the user sees what the
    // next start will use.
    const QString setting = m_options.NEXT_DATABASE.isEmpty() ? m_options.PUTANJA_BAZE : m_options.NEXT_DATABASE;
    const bool server = PgLink::isServerUri(setting);
    const DatabaseLocation location = DatabaseLocation::fromSetting(setting);
    FileEdit->setText(server ? QString() : setting);
    HostEdit->setText(location.host);
    // A file setting still fills the port with 5432, ready if the user switches to a server.
    PortEdit->setText(QString::number(server ? location.port : 5432));
    DatabaseNameEdit->setText(location.database);
    UserEdit->setText(location.user);
    (server ? ServerRadio : FileRadio)->setChecked(true);
    ShowDatabaseKind();
}

void TOpcijeForm::ShowDatabaseKind()
{
    const bool server = ServerRadio->isChecked();
    FileEdit->setEnabled(!server);
    for (QLineEdit *edit : {HostEdit, PortEdit, DatabaseNameEdit, UserEdit})
        edit->setEnabled(server);
}

// An empty return means invalid input; the error has already been shown, so callers just stop.
QString TOpcijeForm::ChosenDatabase()
{
    if (!ServerRadio->isChecked()) {
        const QString file = FileEdit->text().trimmed();
        if (file.isEmpty())
            Dijalog::Greska(QStringLiteral("Unesite putanju datoteke baze podataka."), this);
        return file;
    }
    DatabaseLocation location;
    location.host = HostEdit->text().trimmed();
    location.database = DatabaseNameEdit->text().trimmed();
    location.user = UserEdit->text().trimmed();
    // A port that is not a number becomes 0, which is left to isComplete to judge.
    location.port = integerOf(PortEdit).value_or(0);
    if (!location.isComplete()) {
        Dijalog::Greska(QStringLiteral("Za bazu na serveru unesite server, port (od 1 do 65535), naziv baze i "
                                       "korisnika."),
                        this);
        return QString();
    }
    return location.toSetting();
}

void TOpcijeForm::FillFields()
{
    // Each setText here fires textChanged and so FieldChange; the disabling lines at the end undo
    // that and must stay last.
    DAYS_TO_WATCH_EDIT->setText(QString::number(m_options.DAYS_TO_WATCH));
    MINUTES_TO_WATCH_Edit->setText(QString::number(m_options.MINUTES_TO_WATCH));
    BACKUP_DAYS_Edit->setText(QString::number(m_options.BACKUP_DAYS));
    NAZIV_KANCELARIJE_Edit->setText(m_options.NAZIV_KANCELARIJE);
    FillDatabaseFields();
    PassEdit->clear(); // the stored password is never shown
    // Cleared so the reloaded values are not taken for user edits.
    m_passwordEdited = false;
    m_databaseEdited = false;
    OKButton->setEnabled(false);
    CancelButton->setEnabled(false);
}

void TOpcijeForm::FieldChange()
{
    OKButton->setEnabled(true);
    CancelButton->setEnabled(true);
}

// Checks run in this order: minutes, days, backup days, database. The first failure returns before
// anything is written to the options.
void TOpcijeForm::OKButtonClick()
{
    const auto minutes = integerOf(MINUTES_TO_WATCH_Edit);
    if (!minutes) {
        // A minutes field that is not a number reloads every field, so all unsaved edits are lost.
        InvalidInput();
        return;
    }
    if (*minutes > MaxMinutes) {
        Dijalog::Greska(QStringLiteral("Broj minuta ne sme biti veci od 180!"), this);
        // Too many minutes clears only that field and keeps the other edits.
        MINUTES_TO_WATCH_Edit->clear();
        return;
    }
    const auto days = integerOf(DAYS_TO_WATCH_EDIT);
    if (!days) {
        InvalidInput();
        return;
    }
    const auto backupDays = integerOf(BACKUP_DAYS_Edit);
    if (!backupDays || *backupDays < 0 || *backupDays > 366) {
        Dijalog::Greska(QStringLiteral("Broj dana cuvanja rezervnih kopija mora biti ceo broj od 0 do 366."), this);
        // An invalid backup count is put back to the stored value.
        BACKUP_DAYS_Edit->setText(QString::number(m_options.BACKUP_DAYS));
        return;
    }
    bool databaseChanged = false;
    if (m_databaseEdited) {
        const QString database = ChosenDatabase();
        if (database.isEmpty())
            return; // what was typed stays, to be completed
        // Compared against the database now in effect. For example, with PUTANJA_BAZE "a" and
        // NEXT_DATABASE "b", choosing "a" counts as a change and clears NEXT_DATABASE.
        databaseChanged =
            database != (m_options.NEXT_DATABASE.isEmpty() ? m_options.PUTANJA_BAZE : m_options.NEXT_DATABASE);
        m_options.NEXT_DATABASE = database == m_options.PUTANJA_BAZE ? QString() : database;
    }
    m_options.DAYS_TO_WATCH = *days;
    m_options.BACKUP_DAYS = *backupDays;
    m_options.MINUTES_TO_WATCH = *minutes;
    m_options.NAZIV_KANCELARIJE = NAZIV_KANCELARIJE_Edit->text().trimmed();
    if (m_passwordEdited)
        m_options.SetPassword(PassEdit->text()); // empty: no password from now on
    PassEdit->clear();
    m_passwordEdited = false;
    m_databaseEdited = false;
    OKButton->setEnabled(false);
    CancelButton->setEnabled(false);
    // The options in memory are already changed when saving fails; only the message tells the
    // user.
    if (!m_options.Save())
        Dijalog::Greska(DOptions::SaveFailedMessage(), this);
    else if (databaseChanged)
        Dijalog::Informacija(QStringLiteral("Program ce raditi sa izabranom bazom podataka od sledeceg pokretanja."),
                             this);
}

void TOpcijeForm::InvalidInput()
{
    Dijalog::Greska(QStringLiteral("Nekorektni podaci!"), this);
    FillFields();
}

// The window deletes itself on close; the result is true only when it ends as Accepted.
bool ShowOpcije(DOptions &options, QWidget *parent)
{
    auto *dialog = new TOpcijeForm(options, parent);
    return dialog->exec() == QDialog::Accepted;
}
