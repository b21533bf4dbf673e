#include "DatabaseLocation.h"

#include "data/PgLink.h"

#include <QUrl>

DatabaseLocation DatabaseLocation::fromSetting(const QString &setting)
{
    DatabaseLocation location;
    if (!PgLink::isServerUri(setting))
        return location;
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return location;
    location.host = url.host();
    // A Unix socket folder travels as ?host=/run/postgresql, as libpq reads it.
    if (location.host.isEmpty()) {
        const QString query = url.query(QUrl::FullyDecoded);
        for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts))
            if (pair.startsWith(QLatin1String("host=")))
                location.host = pair.mid(5);
    }
    location.port = url.port(5432);
    location.database = url.path(QUrl::FullyDecoded).mid(1);
    location.user = url.userName(QUrl::FullyDecoded);
    return location;
}

QString DatabaseLocation::toSetting() const
{
    const auto encoded = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString authority = encoded(user) + u'@';
    // A socket folder cannot stand in the authority part of a URI.
    if (host.startsWith(u'/'))
        return QStringLiteral("postgresql://%1/%2?host=%3").arg(authority, encoded(database), encoded(host));
    const QString hostPart = host.contains(u':') ? u'[' + host + u']' : encoded(host);
    // One pass over the pattern: an encoded "%3A" in a name is not a place holder.
    return QStringLiteral("postgresql://%1%2:%3/%4").arg(authority, hostPart, QString::number(port), encoded(database));
}

bool DatabaseLocation::isComplete() const
{
    return !host.trimmed().isEmpty() && !database.trimmed().isEmpty() && !user.trimmed().isEmpty() && port > 0 &&
           port <= 65535;
}

QString DatabaseLocation::displayName() const
{
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}
