#pragma once
#include <QString>

// Secrets that belong to one installation, never to the program's code or
// to the user's settings key: the database password and the fallback login
// password. They are read from "vestara.ini" beside the program file,
//     [Vestara]
//     DatabasePassword=...
//     FallbackPassword=...   (a password record, or the password itself)
// and an environment variable VESTARA_DB_PASSWORD / VESTARA_FALLBACK_PASSWORD
// overrides the file's value when it is set.
struct Installation
{
    QString databasePassword;
    // Empty when none is configured.
    QString fallbackPassword;

    static QString fileName() { return QStringLiteral("vestara.ini"); }
    // Reads `folder`/vestara.ini and the environment.
    static Installation read(const QString &folder);
    // The same for the folder of the running program file.
    static Installation forProgram();
};
