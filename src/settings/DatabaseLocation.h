#pragma once
#include <QString>

// Where the office's data is: a database file (one desk) or a database on a
// PostgreSQL server (several desks). The settings keep it in one value,
// PUTANJA_BAZE: a file path as before, or a libpq URI without a password,
//     postgresql://korisnik@server.kancelarija.rs:5432/vestara
// The password is never part of it: it is asked at login or read from the
// desktop's keyring.
struct DatabaseLocation
{
    QString host;
    int port = 5432;
    QString database;
    QString user;

    // The server's parts; an empty location when the setting is a file (see
    // PgLink::isServerUri) or cannot be read as a URI.
    static DatabaseLocation fromSetting(const QString &setting);
    // The URI the setting stores; names are percent-encoded, so a user name
    // or database name cannot add options to the connection.
    QString toSetting() const;
    // Every part the connection needs is there.
    bool isComplete() const;
    // For people: "korisnik@server:5432/vestara".
    QString displayName() const;
};
