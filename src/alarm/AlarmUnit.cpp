#include "AlarmUnit.h"

#include "data/DbError.h"
#include "data/RowSet.h"
#include "ui/DijalogUnit.h"
#include "ui/SoundPlayer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const CaptionProperty = "valueCaption";

// A label that shows a value. A screen reader reads its name, so the name is
// the caption with the value ("Predmet: Naknada stete"), set with the value.
QLabel *dataText(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty(CaptionProperty, caption);
    label->setAccessibleName(caption);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void showValue(QLabel *label, const QString &value)
{
    label->setText(value);
    const QString caption = label->property(CaptionProperty).toString();
    label->setAccessibleName(value.isEmpty() ? caption : caption + QStringLiteral(": ") + value);
}

QLabel *caption(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QFont verdana(int points, bool bold = false)
{
    QFont font(QStringLiteral("Verdana"), points);
    font.setBold(bold);
    return font;
}

} // namespace

QString AlarmSoundFile() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Notify.wav")); }

TAlarmForm::TAlarmForm(RowSet *dataSource, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), DataSource(dataSource)
{
    setObjectName(QStringLiteral("AlarmForm"));
    setWindowTitle(QStringLiteral("Alarm"));
    setFixedSize(427, 280);
    setFont(verdana(8));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(97);
    Panel1->setAutoFillBackground(true);
    QPalette shadow = Panel1->palette();
    shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
    Panel1->setPalette(shadow);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/dashboard/rocista.png")));
    Image1->setFixedSize(48, 48);
    AlarmCaption = caption(QStringLiteral("AlarmCaption"), QStringLiteral("ALARM"), Panel1);
    AlarmCaption->setFont(verdana(12, true));
    AlarmCaption->setStyleSheet(QStringLiteral("color: white;"));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addStretch();
    panelLayout->addWidget(Image1, 0, Qt::AlignHCenter);
    panelLayout->addWidget(AlarmCaption, 0, Qt::AlignHCenter);
    panelLayout->addStretch();

    VremeLabel = dataText(QStringLiteral("VremeLabel"), QStringLiteral("Vreme rocista"), this);
    VremeLabel->setFont(verdana(10, true));
    VremeLabel->setMargin(2);
    VremeLabel->setAutoFillBackground(true);
    VremeLabel->setBackgroundRole(QPalette::ToolTipBase);
    VremeLabel->setForegroundRole(QPalette::ToolTipText);
    VremeLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    GroupBox = new QGroupBox(QStringLiteral("Detalji"), this);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    Label4 = caption(QStringLiteral("Label4"), QStringLiteral("Predmet:"), GroupBox);
    PredmetLabel = dataText(QStringLiteral("PredmetLabel"), QStringLiteral("Predmet"), GroupBox);
    Label1 = caption(QStringLiteral("Label1"), QStringLiteral("Sudija:"), GroupBox);
    SudijaLabel = dataText(QStringLiteral("SudijaLabel"), QStringLiteral("Sudija"), GroupBox);
    Label2 = caption(QStringLiteral("Label2"), QStringLiteral("Nadlezni sud:"), GroupBox);
    SudLabel = dataText(QStringLiteral("SudLabel"), QStringLiteral("Nadlezni sud"), GroupBox);
    Label3 = caption(QStringLiteral("Label3"), QStringLiteral("Klijent:"), GroupBox);
    KlijentLabel = dataText(QStringLiteral("KlijentLabel"), QStringLiteral("Klijent"), GroupBox);
    auto *details = new QFormLayout(GroupBox);
    details->setContentsMargins(8, 4, 8, 4);
    details->setVerticalSpacing(2);
    details->addRow(Label4, PredmetLabel);
    details->addRow(Label1, SudijaLabel);
    details->addRow(Label2, SudLabel);
    details->addRow(Label3, KlijentLabel);

    GroupBox1 = new QGroupBox(QStringLiteral("Opis rocista"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    OpisDBEdit = new QLineEdit(GroupBox1);
    OpisDBEdit->setObjectName(QStringLiteral("OpisDBEdit"));
    OpisDBEdit->setAccessibleName(QStringLiteral("Opis rocista"));
    OpisDBEdit->setReadOnly(true);
    OpisDBEdit->setFont(verdana(8, true));
    QPalette face = OpisDBEdit->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    OpisDBEdit->setPalette(face);
    auto *opis = new QVBoxLayout(GroupBox1);
    opis->setContentsMargins(8, 4, 8, 4);
    opis->addWidget(OpisDBEdit);

    Label5 = caption(QStringLiteral("Label5"), QStringLiteral("Podseti me opet"), this);
    RemindAgain = new QComboBox(this);
    RemindAgain->setObjectName(QStringLiteral("RemindAgain"));
    RemindAgain->setEditable(true);
    RemindAgain->setInsertPolicy(QComboBox::NoInsert);
    RemindAgain->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                           QStringLiteral("25"), QStringLiteral("30")});
    RemindAgain->setCurrentText(QStringLiteral("5"));
    RemindAgain->setAccessibleName(QStringLiteral("Podseti me opet, minuta pre rocista"));
    // The focus stops in the box's text field: a screen reader reads that one's name.
    RemindAgain->lineEdit()->setAccessibleName(RemindAgain->accessibleName());
    Label5->setBuddy(RemindAgain);
    Label6 = caption(QStringLiteral("Label6"), QStringLiteral("minuta pre rocista"), this);

    ZatvoriButton = new QPushButton(QStringLiteral("&Zatvori"), this);
    ZatvoriButton->setObjectName(QStringLiteral("ZatvoriButton"));
    ZatvoriButton->setDefault(true);
    OpozoviButton = new QPushButton(QStringLiteral("Zatvori i &opozovi"), this);
    OpozoviButton->setObjectName(QStringLiteral("OpozoviButton"));

    auto *remind = new QHBoxLayout;
    remind->addWidget(Label5);
    remind->addWidget(RemindAgain);
    remind->addWidget(Label6);
    remind->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ZatvoriButton);
    buttons->addWidget(OpozoviButton);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(8, 8, 8, 8);
    right->setSpacing(4);
    right->addWidget(VremeLabel, 0, Qt::AlignLeft);
    right->addWidget(GroupBox);
    right->addWidget(GroupBox1);
    right->addLayout(remind);
    right->addStretch();
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addLayout(right);

    setTabOrder(RemindAgain, ZatvoriButton);
    setTabOrder(ZatvoriButton, OpozoviButton);
    setTabOrder(OpozoviButton, OpisDBEdit);
    RemindAgain->setFocus();

    connect(ZatvoriButton, &QPushButton::clicked, this, &TAlarmForm::ZatvoriButtonClick);
    connect(OpozoviButton, &QPushButton::clicked, this, &TAlarmForm::OpozoviButtonClick);

    ShowRow();
    FormCreate();
}

void TAlarmForm::FormCreate()
{
    // Once per window; the player returns at once and the window shows while it plays.
    SoundPlayer::play(AlarmSoundFile());
}

void TAlarmForm::ShowRow()
{
    try {
        showValue(VremeLabel, DataSource->value(QStringLiteral("Vreme")).toString());
        VremeLabel->adjustSize();
        showValue(PredmetLabel, DataSource->value(QStringLiteral("Naziv")).toString());
        showValue(SudijaLabel, DataSource->value(QStringLiteral("Sudija")).toString());
        showValue(SudLabel, DataSource->value(QStringLiteral("Nadlezni_sud")).toString());
        showValue(KlijentLabel, DataSource->value(QStringLiteral("Klijent")).toString());
        OpisDBEdit->setText(DataSource->value(QStringLiteral("Opis")).toString());
        OpisDBEdit->setCursorPosition(0);
    } catch (const DbError &error) {
        // A statement without one of the columns: the window still shows, and closes.
        Dijalog::Greska(error.message(), error.detail());
    }
}

void TAlarmForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once the window system has the window mapped.
    QTimer::singleShot(0, this, &TAlarmForm::BringToFront);
}

// An alarm must be seen even when the program is minimised or behind another
// one: to the front, active, and the window system asked for attention (where
// it refuses to hand over the focus, the task bar entry flashes).
void TAlarmForm::BringToFront()
{
    raise();
    activateWindow();
    QApplication::alert(this);
}

// Any whole number the lead time column holds (32 bits) is stored as typed:
// 0 or less brings no new reminder, more than the minutes left before the
// hearing brings it at the next check. A longer number is said to be one,
// not taken for text, and is never cut to fit.
void TAlarmForm::ZatvoriButtonClick()
{
    const QString text = RemindAgain->currentText();
    const QString number = text.trimmed();
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const int minutes = number.toInt(&ok, 10);
    QString refusal;
    if (!wholeNumber.match(number).hasMatch())
        refusal = QStringLiteral("\"%1\" nije ceo broj. Upisite broj minuta pre rocista.").arg(text);
    else if (!ok)
        refusal = QStringLiteral("\"%1\" je prevelik broj. Upisite broj minuta pre rocista.").arg(text);
    if (!refusal.isEmpty()) {
        Dijalog::Greska(refusal, this);
        RemindAgain->setFocus();
        RemindAgain->lineEdit()->selectAll();
        return;
    }
    SetAlarmAndClose(minutes);
}

void TAlarmForm::OpozoviButtonClick() { SetAlarmAndClose(0); }

void TAlarmForm::reject() { ZatvoriButtonClick(); }

void TAlarmForm::SetAlarmAndClose(int minutes)
{
    try {
        DataSource->edit();
        DataSource->setValue(QStringLiteral("Alarm"), minutes);
    } catch (const DbError &error) {
        Dijalog::Greska(error.message(), error.detail(), this);
    }
    FormClose();
}

// The row is written as the window closes. When the database refuses, the
// change is dropped and reported: the hearing keeps its lead time, so it
// comes back at the next check and no reminder is lost; and the window
// closes anyway, as the user has no other way out of it.
void TAlarmForm::FormClose()
{
    try {
        DataSource->post();
    } catch (const DbError &error) {
        DataSource->cancel();
        Dijalog::Greska(error.message(), error.detail(), this);
    }
    accept();
}
