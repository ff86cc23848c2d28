#pragma once

#include <QString>
#include <cstdint>

class SQLContext;

// Help addresses of forms: a key built from the form, its page, the server type and version is looked
// up in the strings table, which maps keys to manual pages (and one default page per server type).
class OnlineDocument
{
public:
    // The table's entry for the form's key; the key itself when the table has none; "" without a
    // connection or without a default page for its server type.
    static QString urlOfDocument(const SQLContext *connection, const QString &formName,
                                 const QString &subName);

    // The lookup key alone (the default page's key when a name is missing or the version is unknown);
    // "" when there is nothing to look up.
    static QString documentKey(int32_t serverType, int32_t version, const QString &formName,
                               const QString &subName);

    // Opens a help address in the desktop's browser when it is a web address; answers whether it did.
    static bool openDocumentURL(const QString &address);
};
