/*
 * Checks the tables that turn a server type number into folder, identifier and program names, the
 * creation and migration of the data folders, and the reading of settings from an older property
 * list. The migration tests steer the lookup by pointing XDG_DATA_HOME at a folder under the test
 * home and put the saved value back afterwards. The variable belongs to the whole process, so a
 * test that left it changed would redirect the tests after it. Each test uses a subfolder of its
 * own, which keeps a moved or blocked folder out of the others' sight.
 */
#include "app/ApplicationFolders.h"
#include "platform/MainBundle.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(ApplicationFolders, ServerTypeTables)
{
    // The type goes in and the other members are the expected answers of four lookups. The numbers
    // run from 1 to 6 and then jump to 50.
    const struct
    {
        int type;
        const char *folder, *appId;
        bool catalog;
        const char *executable;
    } rows[] = {
        {1, "Korvane for MySQL", "com.tovra.Korvane", false, "Korvane Corelite for MySQL"},
        {2, "Korvane for PostgreSQL", "com.tovra.KorvanePG", true, "Korvane Corelite for PostgreSQL"},
        {3, "Korvane for Oracle", "com.tovra.KorvaneORA", false, "Korvane Corelite for Oracle"},
        {4, "Korvane for SQLite", "com.tovra.KorvaneSQLite", false, "Korvane Corelite for SQLite"},
        {5, "Korvane for SQL Server", "com.tovra.KorvaneMSSQL", true, "Korvane Corelite for SQL Server"},
        {6, "Korvane for MariaDB", "com.tovra.KorvaneMariaDB", false, "Korvane Corelite for MariaDB"},
        {50, "Korvane Zenith", "com.tovra.KorvaneZenith", false, "Korvane Zenith Corelite"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(AppFolderNameByServerType(row.type), QString(row.folder));
        EXPECT_EQ(AppIDByServerType(row.type), QString(row.appId));
        EXPECT_EQ(CatalogExistForServerType(row.type), row.catalog);
        EXPECT_EQ(AppNameByServerType(row.type), QString(row.executable));
    }
    // Unknown types answer a null QString. The probes sit at the edges of the table: 7 and 0 just
    // outside 1 to 6, and 49 just below 50.
    EXPECT_TRUE(AppFolderNameByServerType(7).isNull());
    EXPECT_TRUE(AppIDByServerType(0).isNull());
    EXPECT_TRUE(AppNameByServerType(49).isNull());
    EXPECT_EQ(GetServerTypeForCurrentApp(), 3);
    // One program binary serves the build: its server type's application name is the name it shows.
    EXPECT_EQ(MainBundle::displayName(), AppNameByServerType(GetServerTypeForCurrentApp()));
}

TEST(ApplicationFolders, CreateDirectoriesStopsAtAnOrdinaryFile)
{
    const QString base = QString::fromStdString(korvane::test::TestHomePath()) + "/dirs";
    // None of the three levels exists yet, so missing parents have to be created as well. Mode
    // 0700 gives others no access, which the permission check confirms for the innermost folder.
    EXPECT_TRUE(CreateDirectories(base + "/a/b/c", 0700));
    EXPECT_TRUE(QFileInfo(base + "/a/b/c").isDir());
    EXPECT_EQ(QFileInfo(base + "/a/b/c").permissions() & QFile::ReadOther, QFile::Permissions());
    QFile file(base + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder cannot be made below an ordinary file, so the call must fail and leave that file in
    // place.
    EXPECT_FALSE(CreateDirectories(base + "/plain/x/y"));
    EXPECT_TRUE(QFileInfo(base + "/plain").isFile());
}

TEST(ApplicationFolders, OldCompanyFolderIsMovedAndFoldersLieUnderXdg)
{
    const QString data = QString::fromStdString(korvane::test::TestHomePath()) + "/otherdata";
    // Builds the old layout with one file inside. Finding that file under the new name later
    // proves that the content moved, not just that an empty folder was created.
    QDir().mkpath(data + "/Korvane/Korvane for Oracle");
    QFile old(data + "/Korvane/Korvane for Oracle/vgroup.xml");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("<groups/>");
    old.close();

    // Copied into a std::string before the variable changes, because setenv may invalidate the
    // pointer getenv returned. The variable must be set beforehand, as a std::string cannot be
    // built from null.
    const std::string saved = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", data.toUtf8().constData(), 1);
    // Asking for the company folder is what triggers the move, so this call has to come before the
    // checks on the old and the new path.
    EXPECT_EQ(CompanyApplicationSupportFolder(), data + "/Loftwick Marrowind");
    EXPECT_FALSE(QFileInfo::exists(data + "/Korvane"));
    EXPECT_TRUE(QFileInfo::exists(KorvaneApplicationSupportFolder() + "/vgroup.xml"));
    // The old tree had no folder for type 2; asking for it creates it, as the next check shows.
    EXPECT_EQ(KorvaneApplicationSupportFolderByServerType(2),
              data + "/Loftwick Marrowind/Korvane for PostgreSQL");
    EXPECT_TRUE(QFileInfo(KorvaneApplicationSupportFolderByServerType(2)).isDir());
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);

    EXPECT_TRUE(
        KorvaneCachesFolder().startsWith(QString::fromStdString(korvane::test::TestHomePath()) + "/.cache/"));
}

// An old folder that cannot be moved stays where it is, and the log says why in the system's words.
TEST(ApplicationFolders, AnOldFolderThatCannotMoveIsLoggedWithTheReason)
{
    const QString data = QString::fromStdString(korvane::test::TestHomePath()) + "/blockeddata";
    QDir().mkpath(data + "/Korvane");
    // A link to nowhere where the company folder goes: absent to the program, and no folder can
    // take its name.
    ASSERT_TRUE(QFile::link(data + "/nowhere", data + "/Loftwick Marrowind"));

    const std::string saved = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", data.toUtf8().constData(), 1);
    // The reason for the failure is looked for in the log, so stderr is captured around this one
    // call.
    testing::internal::CaptureStderr();
    CompanyApplicationSupportFolder();
    const std::string log = testing::internal::GetCapturedStderr();
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    // The expected reason is built with strerror, so the check does not depend on the C library's
    // wording for ENOTDIR.
    EXPECT_NE(log.find("error when migrating ~/Library/Application Support/Korvane to ~/Library/Application "
                       "Support/Loftwick Marrowind: " +
                       std::string(std::strerror(ENOTDIR))),
              std::string::npos)
        << log;
    EXPECT_TRUE(QFileInfo(data + "/Korvane").isDir());
}

TEST(ApplicationFolders, ValuesByServerTypeFromOldDefaultsAreConverted)
{
    // The old place of such settings: the defaults of the edition's own identifier.
    const QString file =
        QString::fromStdString(korvane::test::TestHomePath()) + "/.config/com.tovra.KorvaneMSSQL.plist";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // One entry of each stored kind: a boolean, an integer, an array and a string, so that the
    // rows can ask for each in a fitting and an unfitting form.
    out.write(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>flag</key><true/><key>count</key><integer>12</integer>"
        "<key>list</key><array><string>a</string></array><key>text</key><string>t</string></dict></plist>");
    out.close();
    const struct
    {
        // The kind says which form the caller wants. Kind 2 answers text, so true becomes "1" and
        // 12 becomes "12", but a list is refused. Kinds 1 and 3 answer the list and refuse the
        // text. A refusal is an invalid QVariant, the same as for a missing key.
        int kind;
        const char *key;
        QVariant expected;
    } rows[] = {
        {2, "flag", "1"},
        {2, "count", "12"},
        {2, "text", "t"},
        {2, "list", QVariant()},
        {1, "list", QVariantList{"a"}},
        {3, "list", QVariantList{"a"}},
        {3, "text", QVariant()},
        {1, "text", QVariant()},
        {4, "text", QVariant()},
        {2, "missing", QVariant()},
    };
    for (const auto &row : rows)
        EXPECT_EQ(GetUserDefaultValueByServerType(5, row.kind, row.key), row.expected) << row.kind << row.key;
    // The same key and kind that work for type 5 give an invalid value for a type that has no
    // defaults file.
    EXPECT_FALSE(GetUserDefaultValueByServerType(9, 2, "flag").isValid());
}

} // namespace
