#include "Language.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

namespace Language {

namespace {

// The country of a name like "sr_ME.UTF-8@latin" or "sr-Latn-BA", where it has one.
QLocale::Territory territoryIn(const QString &localeName)
{
    static const QRegularExpression country(QStringLiteral("[_-]([A-Za-z]{2})(?=$|[._@-])"));
    QRegularExpressionMatchIterator it = country.globalMatch(localeName);
    while (it.hasNext()) {
        const QString code = it.next().captured(1);
        const QLocale::Territory territory = QLocale::codeToTerritory(code.toUpper());
        if (territory != QLocale::AnyTerritory)
            return territory;
    }
    return QLocale::AnyTerritory;
}

// Serbian Latin data exists for these; elsewhere (or for a name such as "sr_CS") Serbia's.
QLocale::Territory serbianTerritory(QLocale::Territory territory)
{
    switch (territory) {
    case QLocale::Serbia:
    case QLocale::Montenegro:
    case QLocale::BosniaAndHerzegovina:
    case QLocale::Kosovo: return territory;
    default: return QLocale::Serbia;
    }
}

} // namespace

bool namesSerbian(const QString &localeName)
{
    // "sr" alone or followed by a country, script, code set or modifier; "serbian" as some systems spell it.
    static const QRegularExpression serbian(QStringLiteral("^(sr|srp|serbian)($|[_.@-])"),
                                            QRegularExpression::CaseInsensitiveOption);
    return serbian.match(localeName.trimmed()).hasMatch();
}

QLocale programLocale(const QLocale &system, const QString &localeName)
{
    QLocale::Territory territory = QLocale::AnyTerritory;
    if (namesSerbian(localeName))
        territory = territoryIn(localeName);
    else if (system.language() == QLocale::Serbian)
        territory = system.territory();
    else
        return system;
    if (territory == QLocale::AnyTerritory && system.language() == QLocale::Serbian)
        territory = system.territory();
    return QLocale(QLocale::Serbian, QLocale::LatinScript, serbianTerritory(territory));
}

QString systemLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QLocale::system().name();
}

QString qtTranslationFile() { return QStringLiteral(":/i18n/qt_sr_Latn.qm"); }

bool install(QCoreApplication &app)
{
    // Any other system locale stays the default as it is, with the overrides the system gives it.
    const QLocale system = QLocale::system();
    const QString name = systemLocaleName();
    if (namesSerbian(name) || system.language() == QLocale::Serbian)
        QLocale::setDefault(programLocale(system, name));
    auto *translator = new QTranslator(&app);
    if (!translator->load(qtTranslationFile())) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace Language
