/*
 * Finds the sync service address and, as a separate question, judges whether an address may be
 * used.
 */
#include "app/CloudServiceAddress.h"

#include "app/ApplicationFolders.h"

#include <QUrl>

bool IsAcceptableCloudServiceAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "https")
        return true;
    // QUrl::host() gives an IPv6 literal without its brackets, hence the plain "::1".
    const QString host = url.host().toLower();
    return scheme == "http" && (host == "127.0.0.1" || host == "::1" || host == "localhost");
}

QString CloudServiceAddress()
{
    const QString stored = GetPreferencesDictionary().value("CloudServiceAddress").toString().trimmed();
    return stored.isEmpty() ? qEnvironmentVariable("KORVANE_SYNC_SERVICE").trimmed() : stored;
}
