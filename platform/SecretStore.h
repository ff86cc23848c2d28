#pragma once

#include <QByteArray>
#include <QString>

// Generic passwords by service and account (the stand-in for a keychain). Secrets go to the
// Secret Service through libsecret when one answers on the session bus; otherwise to a property
// list of our own at fallbackFile, mode 0600, written atomically.
// Nothing here logs a secret.
class SecretStore
{
public:
    explicit SecretStore(const QString &fallbackFile);

    bool store(const QString &service, const QString &account, const QByteArray &secret);
    // False when there is no such item (or the store cannot be read); *secret is then untouched.
    bool lookup(const QString &service, const QString &account, QByteArray *secret) const;
    // True when the item is gone afterwards (also when there was none).
    bool remove(const QString &service, const QString &account);

    // Whether this process talks to a Secret Service (decided once per process).
    static bool usesSecretService();
    QString fallbackFile() const { return m_fallbackFile; }

private:
    QString m_fallbackFile;
};
