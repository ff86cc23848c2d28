/*
 * Checks the rules that turn the numbers and names of an activity entry into labels, message keys
 * and file paths, and the filter that picks a project's elements from a list. Most checks are
 * tables of input and expected answer run in a loop, with the input or the row's name in the
 * failure message. The path rules are tested twice: on names alone, with a save folder that need
 * not exist, and on real folders where a link leads outside. An entry that may not be turned into
 * a path must give no value at all, not an empty string.
 */
#include "mainwindow/cloud/CloudActivityRules.h"
#include "cloud/QCXCenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CloudActivityRules, ServerTypeLabelsAndRemovedMessages)
{
    struct Case
    {
        int serverType;
        const char *want;
    } cases[] = {{1, "MySQL Connection"},
                 {2, "PostgreSQL Connection"},
                 {3, "Oracle Connection"},
                 {4, "SQLite Connection"},
                 {5, "SQL Server Connection"},
                 {6, "MariaDB Connection"},
                 {0, "(Removed)"},
                 {7, "(Removed)"}};
    // 1 to 6 have labels of their own; 0 and 7, just outside, fall back to the text for a removed
    // connection.
    for (const Case &c : cases)
        EXPECT_EQ(CloudActivityServerTypeLabel(c.serverType), QString::fromLatin1(c.want)) << c.serverType;
    EXPECT_EQ(CloudActivityRemovedMessageKey(1), "queryremoved");
    EXPECT_EQ(CloudActivityRemovedMessageKey(2), "modelremoved");
    EXPECT_EQ(CloudActivityRemovedMessageKey(3), "connectionremoved");
    // 4 and 0 border the kinds 1 to 3 and have no message, which is told by an empty key.
    EXPECT_EQ(CloudActivityRemovedMessageKey(4), "");
    EXPECT_EQ(CloudActivityRemovedMessageKey(0), "");
}

// The path is put together as save folder, catalog, schema and query name plus ".sql", with empty
// parts left out: "sales", "public" and "q" give sales/public/q.sql. Server type 3 drops the
// catalog even when one is given. A part that is a dot name or holds a slash, backslash or colon
// refuses the whole path.
TEST(CloudActivityRules, QueryPathStaysInTheSaveFolder)
{
    const QString save = QStringLiteral("/home/u/conn");
    struct Case
    {
        const char *name;
        int serverType;
        const char *catalog, *schema, *query;
        const char *want; // empty: no path
    } cases[] = {
        {"connection's own query", 3, "", "", "monthly", "/home/u/conn/monthly.sql"},
        {"schema's subfolder", 3, "", "HR", "monthly", "/home/u/conn/HR/monthly.sql"},
        {"Oracle keeps no catalog", 3, "db", "HR", "monthly", "/home/u/conn/HR/monthly.sql"},
        {"catalog then schema", 2, "sales", "public", "q", "/home/u/conn/sales/public/q.sql"},
        {"catalog alone", 5, "sales", "", "q", "/home/u/conn/sales/q.sql"},
        {"query leaving the folder", 3, "", "", "../x", ""},
        {"schema leaving the folder", 3, "", "..", "x", ""},
        {"schema of one dot", 3, "", ".", "x", ""},
        {"query of two dots", 3, "", "", "..", ""},
        {"catalog with a slash", 2, "a/b", "", "x", ""},
        {"backslash", 3, "", "", "a\\b", ""},
        {"colon", 3, "", "", "a:b", ""},
        {"no query name", 3, "", "", "", ""},
    };
    for (const Case &c : cases) {
        const std::optional<QString> got =
            CloudActivityQueryPath(save, c.serverType, QString::fromLatin1(c.catalog),
                                   QString::fromLatin1(c.schema), QString::fromLatin1(c.query));
        // Looks at the first character of the expected text: an empty string in the table means
        // that no path may be returned.
        if (*c.want)
            EXPECT_EQ(got, std::optional<QString>(QString::fromLatin1(c.want))) << c.name;
        else
            EXPECT_EQ(got, std::nullopt) << c.name;
    }
    EXPECT_EQ(CloudActivityQueryPath(QString(), 3, {}, {}, QStringLiteral("q")), std::nullopt)
        << "no save folder";
}

TEST(CloudActivityRules, QueryPathThroughALinkOutOfTheFolderIsRefused)
{
    QTemporaryDir temp;
    const QString save = temp.path() + QStringLiteral("/conn");
    ASSERT_TRUE(QDir().mkpath(save));
    ASSERT_TRUE(QDir().mkpath(temp.path() + QStringLiteral("/elsewhere")));
    // "HR" is a harmless name as text, and just following the link on disk shows that it ends in
    // the folder next to the save folder.
    ASSERT_TRUE(QFile::link(temp.path() + QStringLiteral("/elsewhere"), save + QStringLiteral("/HR")));
    EXPECT_EQ(CloudActivityQueryPath(save, 3, {}, QStringLiteral("HR"), QStringLiteral("q")), std::nullopt);
    ASSERT_TRUE(QDir().mkpath(save + QStringLiteral("/SCOTT")));
    // A real subfolder is accepted although no q.sql was written there, so a path can be given for
    // a query whose file does not exist yet.
    EXPECT_EQ(CloudActivityQueryPath(save, 3, {}, QStringLiteral("SCOTT"), QStringLiteral("q")),
              std::optional<QString>(save + QStringLiteral("/SCOTT/q.sql")));
}

TEST(CloudActivityRules, RetrieveArrayKeepsTheProjectsElements)
{
    // Offers nothing but the one method the filter asks its elements for.
    struct Element
    {
        QString project;
        QString qcxProjectUUID() const { return project; }
    };
    using List = QList<std::shared_ptr<Element>>;
    const auto a = std::make_shared<Element>(Element{"p1"}), b = std::make_shared<Element>(Element{"p2"}),
               c = std::make_shared<Element>(Element{"p1"}), none = std::make_shared<Element>(Element{""});
    // Holds a null pointer as well, which the filter must pass over without calling through it.
    // The matches come back in list order, a before c.
    const List all{a, b, c, none, nullptr};
    EXPECT_EQ(QCXCenter::retrieveArray(all, "p1"), (List{a, c}));
    EXPECT_EQ(QCXCenter::retrieveArray(all, "p3"), List{});
    EXPECT_EQ(QCXCenter::retrieveArray(all, ""), List{}) << "no UUID: none, not the elements without one";
    EXPECT_EQ(QCXCenter::retrieveArray(List{}, "p1"), List{});
}
