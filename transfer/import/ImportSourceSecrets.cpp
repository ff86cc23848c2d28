/*
 * Keeps passwords out of source addresses by storing them in the secret store under the address
 * without its password, and puts them back when the address is used.
 */
#include "transfer/import/ImportSourceSecrets.h"

#include "app/PlistManager.h"
#include "platform/SecretStore.h"
#include "transfer/import/DownloadManager.h"

namespace {

// Part of the key of stored passwords: with another text, those already kept would no longer be
// found.
const QString &Service()
{
    static const QString service = QStringLiteral("KorvaneDesk import source passwords");
    return service;
}

} // namespace

QString AddressWithoutPassword(const QUrl &address)
{
    return address.toString(QUrl::RemovePassword);
}

QString SourceTextWithoutPassword(const QString &text)
{
    const std::optional<QUrl> address = getURL(text);
    return address && !address->password().isEmpty() ? AddressWithoutPassword(*address) : text;
}

bool KeepAddressPassword(const QUrl &address)
{
    if (address.password().isEmpty())
        return true;
    return SettingsSecretStore().store(Service(), AddressWithoutPassword(address),
                                       address.password().toUtf8());
}

QUrl AddressWithKeptPassword(const QUrl &address)
{
    // Without a user name nothing is looked up, and a password already in the address wins over
    // the kept one.
    if (address.userName().isEmpty() || !address.password().isEmpty())
        return address;
    QByteArray secret;
    if (!SettingsSecretStore().lookup(Service(), AddressWithoutPassword(address), &secret))
        return address;
    QUrl withPassword = address;
    withPassword.setPassword(QString::fromUtf8(secret));
    return withPassword;
}
