/*
 * Turns a form, page, server type and version into a strings-table key, looks up its address and
 * opens addresses in the browser. urlOfDocument gets the key from documentKey, which joins its
 * parts with underscores or falls back to a default key for the server. openDocumentURL is a
 * separate step that checks whatever address it is given, so a key that came back without an entry
 * is refused there for lack of a scheme and host.
 */
#include "ui/dialogs/OnlineDocument.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"
#include "platform/Localized.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace {

struct ServerWords
{
    int32_t type;
    const char *word;
};

// MSSQL has a page key word but no default page.
constexpr ServerWords kServerWords[] = {
    {1, "MYSQL"}, {6, "MARIADB"}, {2, "PGSQL"}, {3, "ORA"}, {4, "SQLITE"}, {5, "MSSQL"},
};

// An unknown type gives an empty word, which drops the server part from a page key and leaves no
// default key.
QString serverWord(int32_t serverType)
{
    for (const ServerWords &entry : kServerWords)
        if (entry.type == serverType)
            return QString::fromLatin1(entry.word);
    return {};
}

// The first release in each band names the band of the MySQL pages.
QString mysqlSuffix(int32_t version)
{
    struct Band
    {
        int32_t from;
        const char *suffix;
    };
    // The order must stay from newest to oldest because the first match wins: 50173 gives "51",
    // 80000 gives "55", and anything below 50000 gives "41".
    static constexpr Band kBands[] = {{50500, "55"}, {50400, "54"}, {50100, "51"}, {50000, "50"}};
    for (const Band &band : kBands)
        if (version >= band.from)
            return QString::fromLatin1(band.suffix);
    return QStringLiteral("41");
}

QString versionSuffix(int32_t serverType, int32_t v)
{
    switch (serverType) {
    case kServerTypeOracle:
        // 112000 gives "11" and "2", so "112".
        return QString::number(v / 10000) + QString::number((v % 10000) / 1000);
    case kServerTypeSQLite:
        return QString::number(v / 1000000);
    case kServerTypeMySQL:
        return mysqlSuffix(v);
    case kServerTypeSQLServer:
    case kServerTypeMariaDB:
        return {};
    default:
        // The second part is the hundreds digit here, not the thousands digit as for Oracle: 90400
        // gives "94" and 100000 gives "100".
        return QString::number(v / 10000) + QString::number((v % 1000) / 100);
    }
}

QString defaultKey(int32_t serverType)
{
    if (serverType == kServerTypeSQLServer)
        return {};
    const QString word = serverWord(serverType);
    return word.isEmpty() ? QString() : QStringLiteral("DEFAULT_") + word;
}

} // namespace

QString OnlineDocument::documentKey(int32_t serverType, int32_t version, const QString &formName,
                                    const QString &subName)
{
    if (formName.isEmpty() || subName.isEmpty() || version == 0)
        return defaultKey(serverType);
    // Pages shared by every form carry no form name.
    static const QStringList kSharedPages = {"PRIVILEGE", "COMMENT", "MAIN", "SEARCH"};
    // On a MySQL server of version 50173, form "TABLE" with page "DESIGN" gives
    // "TABLE_DESIGN_MYSQL_51", while page "MAIN" gives "MAIN_MYSQL_51" for any form.
    QString key = kSharedPages.contains(subName) ? subName : formName + u'_' + subName;
    if (const QString word = serverWord(serverType); !word.isEmpty())
        key += u'_' + word;
    if (const QString suffix = versionSuffix(serverType, version); !suffix.isEmpty())
        key += u'_' + suffix;
    return key;
}

QString OnlineDocument::urlOfDocument(const SQLContext *connection, const QString &formName,
                                      const QString &subName)
{
    if (!connection)
        return {};
    const QString key = documentKey(connection->serverType(), connection->version, formName, subName);
    return key.isEmpty() ? QString() : Localized(key);
}

bool OnlineDocument::openDocumentURL(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host and scheme tests keep file paths and addresses of other kinds from being handed to
    // the desktop.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return false;
    return QDesktopServices::openUrl(url);
}
