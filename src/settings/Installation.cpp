/*
 * Builds an Installation from the ini file in a given folder, letting each set environment
 * variable win over the file's value; forProgram points it at the running program's folder.
 */
#include "Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {
QString fromEnvironment(const char *name, const QString &otherwise)
{
    // A variable that is set but empty still counts as set, so it overrides the file's value with
    // empty text.
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : otherwise;
}
} // namespace

Installation Installation::read(const QString &folder)
{
    const QSettings file(QDir(folder).filePath(fileName()), QSettings::IniFormat);
    Installation result;
    result.databasePassword =
        fromEnvironment("VESTARA_DB_PASSWORD", file.value(QStringLiteral("Vestara/DatabasePassword")).toString());
    result.fallbackPassword =
        fromEnvironment("VESTARA_FALLBACK_PASSWORD", file.value(QStringLiteral("Vestara/FallbackPassword")).toString());
    return result;
}

Installation Installation::forProgram() { return read(QCoreApplication::applicationDirPath()); }
