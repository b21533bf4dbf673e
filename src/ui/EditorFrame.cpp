/*
 * Builds the widgets that every editor window shares, plus helpers that set them. Each factory
 * parents its widget to `parent`, so Qt deletes the widget with its window, and gives it a fixed
 * object name that lookups can find it by. The pickers take their display formats from
 * DisplayFormat, so they show what the lists show. setPickerDate and setPickerTime change a picker
 * without it reporting a change, and paintEditing switches a set of fields between the editing
 * colour and the application's normal colour.
 */
#include "EditorFrame.h"

#include "DisplayFormat.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace EditorFrame {

QWidget *sidePanel(QWidget *parent, const QString &kindName, const QString &iconPath)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedWidth(97);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    // The background takes the palette's Dark colour. autoFillBackground is needed for the Window
    // colour to be painted at all.
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    panel->setPalette(palette);
    auto *image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    // The icon is scaled into 48 by 48 pixels keeping its aspect ratio, and the label is fixed at
    // that size, so a missing or odd-sized picture does not shift the layout. The accessible name
    // lets a screen reader name the picture.
    image->setPixmap(QPixmap(iconPath).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setFixedSize(48, 48);
    image->setAccessibleName(kindName);
    auto *name = new QLabel(kindName, panel);
    name->setObjectName(QStringLiteral("Label3"));
    name->setStyleSheet(QStringLiteral("color: white; font: bold 13px 'Verdana';"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 12, 8, 8);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return panel;
}

QToolButton *closeButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("&Zatvori"));
    button->setToolTip(QStringLiteral("Zatvori prozor"));
    button->setStatusTip(button->toolTip());
    button->setAccessibleDescription(button->toolTip());
    button->setAutoRaise(true);
    return button;
}

QLabel *headerCaption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("font: bold 13px 'Verdana';"));
    return label;
}

QLabel *headerValue(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("font: bold 13px 'Verdana'; color: palette(dark);"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(DisplayFormat::shortDateFormat());
    return picker;
}

QTimeEdit *timePicker(QWidget *parent, const char *name)
{
    auto *picker = new QTimeEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(DisplayFormat::longTimeFormat());
    return picker;
}

void setPickerDate(QDateEdit *picker, const QDate &date)
{
    // The blocker suppresses the picker's signals until this function returns, so dateChanged
    // never reaches a handler that would treat the change as the user's.
    const QSignalBlocker quiet(picker);
    picker->setDate(date);
}

void setPickerTime(QTimeEdit *picker, const QTime &time)
{
    const QSignalBlocker quiet(picker);
    picker->setTime(time);
}

void paintEditing(const QList<QWidget *> &fields, bool editing)
{
    for (QWidget *field : fields) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base,
                         editing ? QColor(0, 255, 255) : QApplication::palette(field).color(QPalette::Base));
        field->setPalette(palette);
    }
}

QString clientText(const QVariant &ime, const QVariant &prezime, const QVariant &naziv, int spaces)
{
    // A null QVariant gives empty text. For example, ime "A", a null prezime, 2 spaces and naziv
    // "X" give "A" + blank + "" + two blanks + "X", which is "A   X" with three blanks.
    return ime.toString() + u' ' + prezime.toString() + QString(spaces, u' ') + naziv.toString();
}

QLabel *fieldLabel(QWidget *parent, const char *name, const QString &text, QWidget *field)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    // The accessible name is the caption with '&' and ':' removed, so "&Datum:" gives "Datum".
    field->setAccessibleName(QString(text).remove(u'&').remove(u':'));
    return label;
}

} // namespace EditorFrame
