#include "ServerPasswords.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Vestara");

// Runs a keychain job to its end; the keyring answers over D-Bus, so the
// job is asynchronous even where the caller needs the answer at once.
bool runToEnd(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // no keyring: remember nothing, never a file in clear
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

class Keyring final : public ServerPasswords
{
public:
    std::optional<QString> read(const QString &location) override
    {
        QKeychain::ReadPasswordJob job(Service);
        job.setKey(location);
        if (!runToEnd(job))
            return std::nullopt;
        return job.textData();
    }
    bool store(const QString &location, const QString &password) override
    {
        QKeychain::WritePasswordJob job(Service);
        job.setKey(location);
        job.setTextData(password);
        return runToEnd(job);
    }
    void forget(const QString &location) override
    {
        QKeychain::DeletePasswordJob job(Service);
        job.setKey(location);
        runToEnd(job);
    }
};

ServerPasswords *replacement = nullptr;

} // namespace

ServerPasswords &ServerPasswords::instance()
{
    static Keyring keyring;
    return replacement ? *replacement : keyring;
}

void ServerPasswords::setInstanceForTesting(ServerPasswords *passwords) { replacement = passwords; }
