#pragma once
#include <QLocale>
#include <QString>

class QCoreApplication;

// The program speaks Serbian Latin. Where the system asks for Serbian, in
// whatever spelling of the locale's name ("sr_RS.UTF-8@latin", "sr_RS",
// "sr@latin", "sr_Latn_RS", "sr_ME"), dates, month and day names follow
// Serbian Latin, never Cyrillic; any other locale's formats are kept. Qt's
// own texts (file dialogs, the text fields' context menus, message box
// buttons) are given in Serbian Latin whatever the locale, since every
// caption around them is.
namespace Language {

// True when a locale name (as in LANG or LC_ALL, or a BCP 47 tag) names Serbian.
bool namesSerbian(const QString &localeName);

// The locale the program uses on a system whose locale is `system`, named
// `localeName`: Serbian Latin, in the same country, when either says Serbian.
QLocale programLocale(const QLocale &system, const QString &localeName);

// The locale name the system gives for dates: LC_ALL, else LC_TIME, else LANG.
QString systemLocaleName();

// The translation of Qt's own texts, in the program's resources.
QString qtTranslationFile();

// At start-up, before any window: sets the default locale and installs the
// translation of Qt's own texts into `app`. False when the translation
// could not be loaded (the texts stay as Qt has them).
bool install(QCoreApplication &app);

} // namespace Language
