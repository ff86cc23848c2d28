/*
 * Follows a help request through its three steps: a key is built from form, page, server type and
 * version, the key is looked up in a strings table, and the answer is opened only if it is a web
 * address. A failed lookup answers the key itself, so the last step also has to refuse plain keys.
 */
#include "ui/dialogs/OnlineDocument.h"

#include "access/SQLContext.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    int32_t serverType;
    int32_t version;
    const char *form;
    const char *sub;
    const char *key;
};

TEST(OnlineDocument, BuildsKeysFromFormServerAndVersion)
{
    // How the version is shortened depends on the server. For type 3 it is divided by 1000: 112040
    // gives 112. Types 1 and 2 join major and minor digits: 50100 gives 51 and 90603 gives 96, but
    // 80030 on type 1 gives 55. Type 4 keeps the major number, and types 5 and 6 add no version.
    // Type 5 has no default page, so its fallback key is empty.
    const KeyCase cases[] = {
        {3, 112040, "SEQUENCEDESIGN", "GENERAL", "SEQUENCEDESIGN_GENERAL_ORA_112"},
        {3, 121020, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_ORA_121"},
        {3, 90201, "TABLEDESIGN", "INDEX", "TABLEDESIGN_INDEX_ORA_90"},
        // Shared pages drop the form name.
        {3, 112040, "TABLEDESIGN", "COMMENT", "COMMENT_ORA_112"},
        {3, 112040, "PRIVILEGE", "PRIVILEGE", "PRIVILEGE_ORA_112"},
        {3, 112040, "USERDESIGN", "SEARCH", "SEARCH_ORA_112"},
        {1, 50099, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_MYSQL_50"},
        {1, 50100, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_MYSQL_51"},
        {1, 40100, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_MYSQL_41"},
        {1, 50400, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_MYSQL_54"},
        {1, 80030, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_MYSQL_55"},
        {2, 90603, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_PGSQL_96"},
        {4, 3031001, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_SQLITE_3"},
        {6, 100311, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_MARIADB"},
        {5, 130000, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_MSSQL"},
        // An unknown server type gets neither word nor a type of its own.
        {9, 90603, "TABLEDESIGN", "FIELD", "TABLEDESIGN_FIELD_96"},
        // A missing name or an unread version falls back to the default page.
        {3, 0, "SEQUENCEDESIGN", "GENERAL", "DEFAULT_ORA"},
        {3, 112040, nullptr, "GENERAL", "DEFAULT_ORA"},
        {3, 112040, "SEQUENCEDESIGN", nullptr, "DEFAULT_ORA"},
        {1, 0, nullptr, nullptr, "DEFAULT_MYSQL"},
        {6, 0, nullptr, nullptr, "DEFAULT_MARIADB"},
        {2, 0, nullptr, nullptr, "DEFAULT_PGSQL"},
        {4, 0, nullptr, nullptr, "DEFAULT_SQLITE"},
        {5, 0, nullptr, nullptr, ""},
        {0, 0, nullptr, nullptr, ""},
    };
    // A null C string becomes a null QString, which compares equal to an empty one. The messages
    // print "nil" because a null pointer must not be streamed as text.
    for (const KeyCase &c : cases)
        EXPECT_EQ(OnlineDocument::documentKey(c.serverType, c.version, QString::fromLatin1(c.form),
                                              QString::fromLatin1(c.sub)),
                  QString::fromLatin1(c.key))
            << c.serverType << " " << c.version << " " << (c.form ? c.form : "nil") << " "
            << (c.sub ? c.sub : "nil");
}

TEST(OnlineDocument, LooksTheKeyUpInTheStringsTable)
{
    // The stubs supply just the server type and the version, which is what the key needs from a
    // connection.
    SQLContextStub oracle;
    oracle.setServerType(3);
    oracle.version = 112040;
    SQLContextStub sqlServer;
    sqlServer.setServerType(5);
    sqlServer.version = 130000;
    struct Case
    {
        const SQLContext *connection;
        const char *form;
        const char *sub;
        const char *answer;
    } cases[] = {
        {&oracle, "SEQUENCEDESIGN", "GENERAL", "https://help.example.org/oracle/112/sequence.html"},
        {&oracle, nullptr, nullptr, "https://help.example.org/oracle/index.html"},
        // No entry: the key itself, which the help command tells from an address.
        {&oracle, "DBLINKDESIGN", "GENERAL", "DBLINKDESIGN_GENERAL_ORA_112"},
        {&sqlServer, nullptr, nullptr, ""},
        {nullptr, "SEQUENCEDESIGN", "GENERAL", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OnlineDocument::urlOfDocument(c.connection, QString::fromLatin1(c.form),
                                                QString::fromLatin1(c.sub)),
                  QString::fromLatin1(c.answer))
            << (c.form ? c.form : "nil");
}

TEST(OnlineDocument, OpensOnlyWebAddresses)
{
    // Nothing here reaches a browser: each answer is refused before the desktop is asked.
    for (const char *address : {"", "DBLINKDESIGN_GENERAL_ORA_112", "file:///etc/passwd",
                                "javascript:alert(1)", "mailto:dba@example.org", "https://"})
        EXPECT_FALSE(OnlineDocument::openDocumentURL(QString::fromLatin1(address))) << address;
}

} // namespace
