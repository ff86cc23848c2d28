/*
 * Checks the settings store: a map held in memory and saved as a property list, with passwords and
 * the sign-in ticket diverted to a secret store. The default manager is one object shared by the
 * tests, and the free functions read and change its map. A change is visible in memory at once but
 * reaches the file only with a save, so tests of lasting effects save, force a reload and look
 * again. The fixture resets the file and the map before each test, while files kept aside as
 * corrupt are deleted by the tests that cause them.
 */
#include "app/PlistManager.h"
#include "app/ApplicationFolders.h"
#include "app/Startup.h"
#include "platform/PropertyList.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "support/HostilePlists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The folder comes from the program's own lookup, so the tests look at the very file the store
// writes.
QString SettingsFile()
{
    return CompanyApplicationSupportFolder() + "/preference.plist";
}

// A file that cannot be opened reads as empty. Finding a text therefore also proves that the file
// exists, while not finding it does not.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts bytes in place without going through the store's writer, so unreadable or older content can
// be staged. The store in memory knows nothing of it until the next forced load.
void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// lstat examines the path itself and does not follow a symbolic link. The mask keeps the
// permission and special bits and drops the file type. The failure value -1 equals no mode a test
// expects.
int ModeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Starts from an empty store on disk and in memory.
class Settings : public ::testing::Test
{
protected:
    // The file has to go before the load, or the load would bring back what the previous test
    // saved. The argument true forces a fresh read although the shared manager already holds
    // settings.
    void SetUp() override
    {
        QFile::remove(SettingsFile());
        PlistManager::defaultManager().loadPlistSetting(true);
    }
};

TEST_F(Settings, SaveKilledHalfWayLeavesThePreviousFileReadable)
{
    // A writer process saves large settings over and over; it is killed at random moments.
    std::mt19937 random(12345);
    // Writes the generation into each item and into an entry of its own, so a file mixing two
    // saves would give itself away. The 4000 items make a save long enough for a kill to land
    // inside it.
    const auto fill = [](int generation) {
        QVariantList payload;
        for (int i = 0; i < 4000; ++i)
            payload << QStringLiteral("generation %1 item %2").arg(generation).arg(i);
        LoadSettings().insert("payload", payload);
        LoadSettings().insert("generation", generation);
    };
    // Saved before the first fork, so a child killed before it finishes a single save still leaves
    // a complete file to read.
    fill(-1);
    ASSERT_TRUE(SynchronizeSettings());
    // Each round waits from 20 ms to just under 100 ms before the kill. The generator has a fixed
    // seed, so the waits are the same in each run.
    for (int round = 0; round < 12; ++round) {
        // The child works on its own copy of the memory, so the parent's settings stay at
        // generation -1. Parent and child meet only in the files.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child never runs on into the checks below; the kill is
            // what ends it.
            for (int generation = 0;; ++generation) {
                fill(generation);
                SynchronizeSettings();
            }
        }
        ::usleep(useconds_t(20000 + random() % 80000));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it has stopped writing before the folder is inspected,
        // and leaves no zombie process behind.
        int status = 0;
        ::waitpid(child, &status, 0);

        // A copy the kill left behind holds the whole settings: its owner's alone.
        const QFileInfoList left =
            QDir(CompanyApplicationSupportFolder()).entryInfoList({"preference.plist.tmp-*"}, QDir::Files);
        for (const QFileInfo &copy : left) {
            EXPECT_EQ(ModeOf(copy.absoluteFilePath()), 0600) << copy.fileName().toStdString();
            // Removed so that the next round judges only the copies its own kill left.
            QFile::remove(copy.absoluteFilePath());
        }
        EXPECT_EQ(ModeOf(SettingsFile()), 0600);

        QVariant value;
        ASSERT_TRUE(ReadPlistFile(SettingsFile(), &value)) << "round " << round;
        const QVariantMap map = value.toMap();
        const QVariantList payload = map.value("payload").toList();
        // Stops the test on a short payload, as last() below needs a list that is not empty.
        ASSERT_EQ(payload.size(), 4000);
        const QString generation = QString::number(map.value("generation").toLongLong());
        // The space after the number matters: without it, "generation 1" would also match an item
        // of generation 12.
        EXPECT_TRUE(payload.last().toString().startsWith("generation " + generation + " "));
    }
}

TEST_F(Settings, CorruptFileIsKeptAsideAndNotOverwritten)
{
    // Starts like a proper property list and breaks off inside the servers dictionary, so the
    // failure comes only after some of it was read.
    const QByteArray garbage = "<?xml version=\"1.0\"?><plist><dict><key>servers</key><dict>truncated";
    WriteRaw(SettingsFile(), garbage);
    PlistManager::defaultManager().loadPlistSetting(true);
    EXPECT_TRUE(LoadSettings().isEmpty());

    const QStringList aside =
        QDir(CompanyApplicationSupportFolder()).entryList({"preference.plist.corrupt-*"});
    // Stops the test unless there is exactly one, as first() needs an entry. It also shows that no
    // earlier test left such a file behind.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(CompanyApplicationSupportFolder() + "/" + aside.first()), garbage);

    // An ordinary change and save follow, because a save is the moment at which the kept copy
    // could be overwritten.
    SetServersSettingsByServerType(3, QVariantMap{{"c1", QVariantMap{{"host", "h"}}}});
    ASSERT_TRUE(SynchronizeSettings());
    EXPECT_EQ(ReadAll(CompanyApplicationSupportFolder() + "/" + aside.first()), garbage);
    QFile::remove(CompanyApplicationSupportFolder() + "/" + aside.first());
}

// Files that once stopped every start: each is kept aside whole, the store starts empty, and the
// place it went is there for the start's message.
TEST_F(Settings, UnreadableFilesOfEveryKindAreKeptAsideAndTheStoreStartsEmpty)
{
    using namespace korvane::test;
    struct Row
    {
        const char *name;
        QByteArray content;
    };
    // QByteArrayLiteral keeps the bytes after \0, where building from a plain character pointer
    // would stop at the NUL. The nested rows target a reader that recurses: 30,000 levels can use
    // up a thread's stack.
    const Row rows[] = {
        {"NUL byte in a string",
         XmlPlist(QByteArrayLiteral("<dict><key>Oracle</key><string>a\0b</string></dict>"))},
        {"NUL byte in a key", XmlPlist(QByteArrayLiteral("<dict><key>Ora\0cle</key><dict/></dict>"))},
        {"30,000 nested arrays", NestedXmlArrays(30000)},
        {"30,000 nested binary arrays", NestedBinaryArrays(30000)},
        {"cut short", "<?xml version=\"1.0\"?><plist><dict><key>servers</key><dict>truncated"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        WriteRaw(SettingsFile(), r.content);
        PlistManager::defaultManager().loadPlistSetting(true);
        EXPECT_TRUE(LoadSettings().isEmpty());
        const QString keptAs = PlistManager::defaultManager().unreadableFileKeptAs();
        ASSERT_FALSE(keptAs.isEmpty());
        EXPECT_EQ(ReadAll(keptAs), r.content);
        // The file is moved and not copied, which leaves its name free for the next save.
        EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
        QFile::remove(keptAs);
    }
    // Each load answers for itself, so the path from the last row must not linger once there is no
    // file.
    PlistManager::defaultManager().loadPlistSetting(true);
    EXPECT_TRUE(PlistManager::defaultManager().unreadableFileKeptAs().isEmpty())
        << "no file, nothing to tell";
}

// Unreadable files in quick succession (several starts within one second) each go aside under a
// name of their own; none is left in place to block the next save or overwrites an earlier one.
TEST_F(Settings, UnreadableFilesWithinOneSecondEachKeepTheirOwnName)
{
    QStringList kept;
    // Four loads normally finish well within a second, so names built from a time in whole seconds
    // alone would collide.
    for (int i = 0; i < 4; ++i) {
        const QByteArray garbage = "not a plist " + QByteArray::number(i);
        WriteRaw(SettingsFile(), garbage);
        PlistManager::defaultManager().loadPlistSetting(true);
        const QString keptAs = PlistManager::defaultManager().unreadableFileKeptAs();
        ASSERT_FALSE(keptAs.isEmpty()) << "file " << i << " stayed in place";
        EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
        EXPECT_EQ(ReadAll(keptAs), garbage);
        kept << keptAs;
    }
    // Read again once all four are in place, because a later file could overwrite an earlier one
    // after that one's first check had passed.
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(ReadAll(kept[i]), "not a plist " + QByteArray::number(i)) << "overwritten";
    // Exactly four: each unreadable file produced one kept copy and nothing more.
    EXPECT_EQ(QDir(CompanyApplicationSupportFolder()).entryList({"preference.plist.corrupt-*"}).size(), 4);
    for (const QString &path : kept)
        QFile::remove(path);
}

// A start removes the copies that earlier saves, cut short, left beside the settings; the folder
// holding them is its owner's alone, also when an earlier version left it open.
TEST_F(Settings, StartRemovesStaleCopiesAndKeepsTheFolderPrivate)
{
    const QString folder = CompanyApplicationSupportFolder();
    // 0755 lets other users list the folder; the load below has to bring it back to 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString stale = folder + "/preference.plist.tmp-Ab12Cd";
    // The backup's name begins with a dot, so it needs a case of its own: a QDir listing leaves
    // hidden files out unless it is asked for them.
    const QString staleBackup = folder + "/.preference_backup.plist.tmp-Ef34Gh";
    for (const QString &path : {stale, staleBackup}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<plist>password blobs</plist>");
        // Flushed before the time is set, since writing buffered data later would move the
        // modification time back to now.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
    }
    PlistManager::defaultManager().loadPlistSetting(true);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(staleBackup));
    EXPECT_EQ(ModeOf(CompanyApplicationSupportFolder()), 0700);
}

TEST_F(Settings, SignInTicketGoesToTheSecretStoreNotTheFile)
{
    // The ticket is handed over with the ordinary login data. Only the ticket is diverted, so the
    // first name still shows up in the file.
    SetLoginDataSettings(QVariantMap{{"id", "acct-1"}, {"firstname", "Ada"}, {"tgt", "TGT-SECRET-4711"}});
    ASSERT_TRUE(SynchronizeSettings());
    const QByteArray file = ReadAll(SettingsFile());
    EXPECT_TRUE(file.contains("Ada"));
    EXPECT_FALSE(file.contains("TGT-SECRET-4711"));
    // Reading joins the two parts again, so callers see the ticket as if it had been stored with
    // the rest.
    EXPECT_EQ(GetLoginDataSettings().toMap().value("tgt"), QVariant("TGT-SECRET-4711"));
    PlistManager::defaultManager().loadPlistSetting(true);
    EXPECT_EQ(PlistManager::defaultManager().tgtFromLoginData(), QString("TGT-SECRET-4711"));

    // A ticket left in an older file is still read and leaves the file at the next save.
    PlistManager::defaultManager().cleanLoginData();
    // With the first ticket dropped and that state saved, the ticket found after the next load can
    // only come from the older file.
    ASSERT_TRUE(SynchronizeSettings());
    WriteRaw(SettingsFile(),
             PlistToData(QVariantMap{
                 {"Oracle", QVariantMap{{"logindata", QVariantMap{{"id", "a"}, {"tgt", "OLD-TICKET"}}}}}}));
    PlistManager::defaultManager().loadPlistSetting(true);
    EXPECT_EQ(PlistManager::defaultManager().tgtFromLoginData(), QString("OLD-TICKET"));
    ASSERT_TRUE(SynchronizeSettings());
    EXPECT_FALSE(ReadAll(SettingsFile()).contains("OLD-TICKET"));
    // The ticket has left the file but is still answered, so the save moved it instead of dropping
    // it.
    EXPECT_EQ(PlistManager::defaultManager().tgtFromLoginData(), QString("OLD-TICKET"));
    // A backup, if there is one, must not carry a ticket either.
    EXPECT_FALSE(ReadAll(CompanyApplicationSupportFolder() + "/.preference_backup.plist").contains("TICKET"));
}

TEST_F(Settings, AcceptedKeysAndTopLevelRedirection)
{
    // Inserted directly into the map, past the setter, so the value is really there and the
    // getter's invalid answer is a refusal of the key.
    LoadSettings().insert("Oracle", QVariantMap{{"notaccepted", "x"}});
    EXPECT_FALSE(GetUserDefaultValueFromPreferenceByServerType(3, "notaccepted").isValid());
    SetUserDefaultValueToPreferenceByServerType(3, "notaccepted", "y");
    // The setter drops an unaccepted key without a word: "x" stays and "y" is lost.
    EXPECT_EQ(LoadSettings().value("Oracle").toMap().value("notaccepted"), QVariant("x"));

    // With server type 0 this key lands at the top level of the map and not inside the entry of
    // one type.
    SetUserDefaultValueToPreferenceByServerType(0, "commondetailviews", "columns");
    EXPECT_EQ(LoadSettings().value("commondetailviews"), QVariant("columns"));
    EXPECT_EQ(GetCommonDetailViewsSettings(), QVariant("columns"));

    LoadSettings().clear();
    SetServersSettingsByServerType(3, QVariantMap{{"a", 1}});
    // The map was just emptied, so the setter has to create the "Oracle" entry for type 3 itself.
    EXPECT_TRUE(LoadSettings().value("Oracle").toMap().contains("servers"));
    EXPECT_FALSE(GetUserDefaultValueFromPreferenceByServerType(7, "servers").isValid())
        << "type without a name";
}

TEST(SettingsNumbering, MapsServerTypesDatabaseTypesAndNames)
{
    const struct
    {
        // One number is fed to lookups that count differently, so a row does not describe one
        // database. Number 3, for example, is Oracle as a preference name, SQL Server as a
        // database type and PostgreSQL as an edition. The two converters swap 3 and 5, and for an
        // unknown number one answers -1 and the other 0.
        int number, dbTypeOfServerType, serverTypeOfDbType;
        const char *dbTypeName, *editionName, *preferenceName;
    } rows[] = {
        {1, 1, 1, "MySQL", "Zenith", "MySQL"},
        {2, 2, 2, "PostgreSQL", "MySQL", "PostgreSQL"},
        {3, 5, 5, "SQL Server", "PostgreSQL", "Oracle"},
        {4, 4, 4, "SQLite", "SQL Server", "SQLite"},
        {5, 3, 3, "Oracle", "SQLite", "SQL Server"},
        {6, 6, 6, "MariaDB", "Oracle", "MariaDB"},
        {7, -1, 0, "Shaper", "MariaDB", ""},
        {8, -1, 0, "", "Shaper", ""},
        {50, -1, 0, "", "", "Zenith"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(PlistManager::dbTypeValueOfServerType(row.number), row.dbTypeOfServerType);
        EXPECT_EQ(PlistManager::DBSPvalueOfPlistDBType(row.number), row.serverTypeOfDbType);
        EXPECT_EQ(PlistManager::stringValueOfDBType(row.number), QString(row.dbTypeName));
        EXPECT_EQ(PlistManager::stringValueOfEdition(row.number), QString(row.editionName));
        EXPECT_EQ(PreferenceKeyNameByServerType(row.number), QString(row.preferenceName));
        // A type without a name has nothing to look up in reverse, so the way back is checked only
        // where a name exists.
        if (*row.preferenceName) {
            EXPECT_EQ(ServerTypeByPreferenceKeyName(row.preferenceName), row.number);
        }
    }
    EXPECT_EQ(ServerTypeByPreferenceKeyName("Nothing"), 0);
}

TEST_F(Settings, MergeAndSplitOfLocalAndCloudConnections)
{
    // Cloud entries nest by account, then project, then connection. The korvaneid value sits among
    // the projects of an account without being one.
    SetUserDefaultValueToPreferenceByServerType(
        3, "cloudprojectservers",
        QVariantMap{
            {"acct", QVariantMap{{"korvaneid", "me@x"}, {"p1", QVariantMap{{"cloud1", QVariantMap()}}}}},
            {"other", QVariantMap{{"p9", QVariantMap()}}}});
    SetServersSettingsByServerType(3, QVariantMap{{"local1", QVariantMap{{"host", "h"}}}});

    // The merged map holds local connections under "MyConnections" and the account's projects
    // under "KorvaneCloud". With an empty account there is no cloud part at all.
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(3, "acct");
    EXPECT_TRUE(all.value("MyConnections").toMap().contains("local1"));
    EXPECT_EQ(all.value("KorvaneCloud").toMap().keys(), QStringList{"p1"}) << "korvaneid is left out";
    EXPECT_FALSE(GetAllServersSettingsByServerTypeAndUUID(3, "").contains("KorvaneCloud"));

    // These edits touch only the merged copy; the store changes when that copy is split up again
    // two lines below. Project p2 does not exist yet and is created on the way.
    SetServerToAllServers("cloud2", true, QVariantMap{{"host", "c"}}, all, "p2");
    RemoveServerFromAllServers("local1", false, all, "");
    SetAllServersSettingsByServerTypeAndUserInfo(3, all, "acct", "me@x");
    const QVariantMap cloud = GetUserDefaultValueFromPreferenceByServerType(3, "cloudprojectservers").toMap();
    EXPECT_TRUE(cloud.value("acct").toMap().value("p2").toMap().contains("cloud2"));
    // The merged map left this value out, so the split has to put it back from its own argument.
    EXPECT_EQ(cloud.value("acct").toMap().value("korvaneid"), QVariant("me@x"));
    EXPECT_TRUE(cloud.contains("other")) << "other accounts are kept";
    // local1 was removed from the merged copy, so the local part is written back empty.
    EXPECT_TRUE(GetServersSettingsByServerType(3).toMap().isEmpty());

    // An empty cloud part keeps what the account has stored.
    SetAllServersSettingsByServerTypeAndUserInfo(3, QVariantMap{{"KorvaneCloud", QVariantMap()}}, "acct",
                                                 "me@x");
    // The whole map is compared, so the projects, the id and the other account all have to
    // survive.
    EXPECT_EQ(GetUserDefaultValueFromPreferenceByServerType(3, "cloudprojectservers").toMap(), cloud);
}

TEST_F(Settings, DeletedServersKeepOnlyTheLastAccount)
{
    SetDeletedServersSettingsByServerTypeAndUserInfo(3, QVariantMap{{"p", QVariantMap{{"c", 1}}}}, "first",
                                                     "f@x");
    SetDeletedServersSettingsByServerTypeAndUserInfo(3, QVariantMap{{"q", QVariantMap{{"d", 1}}}}, "second",
                                                     "s@x");
    // The second write replaced the first although the accounts differ. Asking for the earlier
    // account, or for an empty one, gives an invalid value and not the other account's list.
    EXPECT_FALSE(GetDeletedServersSettingsByServerTypeAndUUID(3, "first").isValid());
    EXPECT_EQ(GetDeletedServersSettingsByServerTypeAndUUID(3, "second").toMap().keys(), QStringList{"q"});
    EXPECT_FALSE(GetDeletedServersSettingsByServerTypeAndUUID(3, "").isValid());
}

TEST_F(Settings, ViewSettingsTreeWithAndWithoutSchema)
{
    // No database and no schema are named, so the value is filed below a "." entry: conn, ".",
    // EMP, limitrecord, as the stored tree below shows.
    SetServerPrefsUserDefaultValue(3, "conn", false, "", "", "", "", "", "EMP", 2, "limitrecord", "500");
    EXPECT_EQ(GetServerPrefsUserDefaultValue(3, "conn", false, "", "", "", "", "EMP", 2, "limitrecord"),
              QVariant("500"));
    // The same object name under schema HR is another path in the tree, so the value saved without
    // a schema is not found there.
    EXPECT_FALSE(GetServerPrefsUserDefaultValue(3, "conn", false, "", "", "", "HR", "EMP", 2, "limitrecord")
                     .isValid());
    const QVariantMap stored = GetUserDefaultValueFromPreferenceByServerType(3, "serverspreferences").toMap();
    EXPECT_EQ(stored.value("conn").toMap().value(".").toMap().value("EMP").toMap().value("limitrecord"),
              QVariant("500"));

    // The setter takes one more text before the database name than the getter does, so an argument
    // list cannot be carried over from one to the other unchanged.
    SetServerPrefsUserDefaultValue(3, "conn", false, "", "", "", "DB", "HR", "EMP", 3, "showcolumns",
                                   QVariantList{"A"});
    EXPECT_EQ(GetServerPrefsUserDefaultValue(3, "conn", false, "", "", "DB", "HR", "EMP", 3, "showcolumns"),
              QVariant(QVariantList{"A"}));
    EXPECT_FALSE(GetServerPrefsUserDefaultValue(3, "conn", false, "", "", "DB", "HR", "EMP", 1, "showcolumns")
                     .isValid())
        << "a list is not answered as a dictionary";
    // No save was asked for in this test.
    EXPECT_TRUE(ReadAll(SettingsFile()).contains("showcolumns")) << "the setter saves";
}

// A setting given with its key is kept whatever kind the caller names; it is read back as a plain value.
TEST_F(Settings, AViewSettingWithAKeyIsKeptForAnyKind)
{
    // Each kind is used for writing, while reading back always asks for kind 2. The key carries
    // the kind, so a pass cannot find the value an earlier pass left. The value must come back as
    // a boolean, not as text.
    for (int kind : {0, 2, 4}) {
        SCOPED_TRACE(kind);
        const QString key = QString("switch%1").arg(kind);
        SetServerPrefsUserDefaultValue(3, "conn", false, "", "", "", "", "SCOTT", "_query_q1", kind, key,
                                       true);
        EXPECT_EQ(GetServerPrefsUserDefaultValue(3, "conn", false, "", "", "", "SCOTT", "_query_q1", 2, key),
                  QVariant(true));
    }
}

// The least a server has to provide for the manager: type 3, local unless m_cloud is set, with its
// name as its one preference.
class FakeServer : public PlistServerInfo
{
public:
    QString m_name;
    QString m_project;
    bool m_cloud = false;
    QString name() const override { return m_name; }
    int serverType() const override { return 3; }
    bool qcxSync() const override { return m_cloud; }
    QString qcxProjectUUID() const override { return m_project; }
    QVariantMap userPreference() override { return {{"connectionname", m_name}}; }
};

TEST_F(Settings, ServerEntriesAndNameCheck)
{
    PlistManager &manager = PlistManager::defaultManager();
    FakeServer server;
    server.m_name = "Production";
    // Files the server's preferences under its name. Setting "key" afterwards adds to that entry
    // and must not displace the connectionname already in it.
    manager.addServerInfoIntoPlist(server);
    manager.setObjectForKeyForServer("blob", "key", server);
    const QVariantMap stored = GetServersSettingsByServerType(3).toMap().value("Production").toMap();
    EXPECT_EQ(stored.value("key"), QVariant("blob"));
    EXPECT_EQ(stored.value("connectionname"), QVariant("Production"));

    // The last argument chooses a comparison that ignores case: "production" finds "Production"
    // only when it is true.
    EXPECT_TRUE(manager.checkExistenceOfDbsp(3, "production", "", true));
    EXPECT_FALSE(manager.checkExistenceOfDbsp(3, "production", "", false));
    EXPECT_TRUE(manager.checkExistenceOfDbsp(3, "Production", "", false));

    // The key goes before the server does, since after the server's removal the check for the
    // missing key would pass whatever this call did.
    manager.removeObjectForKeyForServer("key", server);
    EXPECT_FALSE(GetServersSettingsByServerType(3).toMap().value("Production").toMap().contains("key"));
    manager.removeServerInfoFromPlist(server);
    EXPECT_TRUE(GetServersSettingsByServerType(3).toMap().isEmpty());
}

TEST_F(Settings, BackupAndRestore)
{
    // Begins with byte 0x01 and ends with 0xff, so it is not valid UTF-8 and must be kept as
    // bytes. The length is 1 + 12 + 1 = 14. The literal is split because the B after \x01 would
    // otherwise count as a hex digit.
    const QByteArray blob("\x01"
                          "BLOB-OF-KEPT\xff",
                          14);
    SetServersSettingsByServerType(3, QVariantMap{{"kept", QVariantMap{{"key", blob}}}});
    ASSERT_TRUE(SynchronizeSettings());
    // Taken between the two saves, so the backup knows "kept" and not "later", and a restore has
    // to swap them back.
    ASSERT_TRUE(BackupSettings());
    SetServersSettingsByServerType(3, QVariantMap{{"later", QVariantMap{{"key", QByteArray("LATER-BLOB")}}}});
    ASSERT_TRUE(SynchronizeSettings());
    // A successful restore uses up the backup file, which is why the second call at the end has
    // nothing to work with.
    EXPECT_TRUE(RestoreSettings());
    EXPECT_FALSE(QFileInfo::exists(CompanyApplicationSupportFolder() + "/.preference_backup.plist"));
    EXPECT_TRUE(ReadAll(SettingsFile()).contains("kept"));
    EXPECT_FALSE(ReadAll(SettingsFile()).contains("later"));
    // An XML property list writes binary data as base64, so that is the form in which a password
    // left in the file would be found.
    EXPECT_FALSE(ReadAll(SettingsFile()).contains(blob.toBase64()));
    // The restored file's password comes back from the secret store.
    PlistManager::defaultManager().loadPlistSetting(true);
    EXPECT_EQ(GetServersSettingsByServerType(3).toMap().value("kept").toMap().value("key"), QVariant(blob));
    EXPECT_FALSE(RestoreSettings()) << "no backup left";
}

// The snapshot a connection save holds: every top-level entry as it was, put back only when asked,
// written only with the flag, and nothing to put back once destroyed or never taken.
TEST_F(Settings, SnapshotKeepsTheTopLevelEntriesUntilDestroyed)
{
    PlistManager &manager = PlistManager::defaultManager();
    // Looks at the file and not at the map, which tells a snapshot that was only applied from one
    // that was also saved.
    const auto fileHolds = [](const char *text) { return ReadAll(SettingsFile()).contains(text); };
    SetServersSettingsByServerType(3, QVariantMap{{"first", QVariantMap{{"host", "h1"}}}});
    SetCommonDetailViewsSettings(QVariantMap{{"width", 120}});
    SetMappedConnectionsSettings(QVariantMap{{"QCX-1", "/folder"}});

    manager.applySnapshot(true);
    EXPECT_TRUE(manager.setting().contains("Oracle")) << "no snapshot taken: nothing is put back";
    EXPECT_FALSE(QFileInfo::exists(SettingsFile())) << "and nothing is written";

    // A copy that later edits of the store do not reach: Qt's maps share their data only until one
    // of them changes.
    const QVariantMap taken = manager.setting();
    manager.takeSnapshot();
    // The keys of a QVariantMap come in sorted order, and uppercase sorts before lowercase, hence
    // "Oracle" first.
    EXPECT_EQ(manager.settingsSnapshot().keys(),
              (QStringList{"Oracle", "commondetailviews", "qcxMappedConnectionsFolders"}));
    EXPECT_EQ(manager.settingsSnapshot(), taken);

    const struct
    {
        bool save;
        bool written;
    } applies[] = {{false, false}, {true, true}};
    // The pass without a save has to come first. Once the second pass has written the file,
    // "first" would be found there whatever the other did.
    for (const auto &c : applies) {
        SCOPED_TRACE(c.save ? "applied and saved" : "applied only");
        SetServersSettingsByServerType(3, QVariantMap{{"later", QVariantMap{{"host", "h2"}}}});
        // An entry the snapshot does not know must vanish when it is applied, so the map is
        // replaced and not merged.
        manager.setting().insert("dropped", 1);
        manager.applySnapshot(c.save);
        EXPECT_EQ(manager.setting(), taken);
        EXPECT_EQ(fileHolds("first"), c.written);
        EXPECT_FALSE(fileHolds("later"));
    }
    EXPECT_EQ(manager.settingsSnapshot(), taken) << "applying keeps the snapshot";

    manager.destroySnapshot();
    EXPECT_TRUE(manager.settingsSnapshot().isEmpty());
    // The bytes are compared later because applying without a snapshot must not even save the map
    // as it now stands.
    const QByteArray before = ReadAll(SettingsFile());
    SetServersSettingsByServerType(3, QVariantMap{{"after", QVariantMap{}}});
    manager.applySnapshot(true);
    EXPECT_TRUE(GetServersSettingsByServerType(3).toMap().contains("after")) << "nothing left to put back";
    EXPECT_EQ(ReadAll(SettingsFile()), before);

    {
        // The snapshot is taken by the constructor and given up at the closing brace, so an early
        // return cannot leave one behind.
        const PlistManager::SnapshotScope scope(manager);
        EXPECT_EQ(manager.settingsSnapshot(), manager.setting());
    }
    EXPECT_TRUE(manager.settingsSnapshot().isEmpty()) << "a scope's snapshot goes with it";
}

TEST_F(Settings, PasswordsStayInTheFileWhileTheSecretStoreCannotKeepThem)
{
    // A folder at this path keeps the store from writing its file even when the test runs as root,
    // where taking away write permission would not help. The old file must go first, as mkpath
    // cannot replace it.
    const QString secrets = SettingsSecretStore().fallbackFile();
    QFile::remove(secrets);
    ASSERT_TRUE(QDir().mkpath(secrets)); // a folder where the store's file would be
    const QByteArray blob("BLOB-KEPT-IN-FILE");
    const auto saved = [] {
        return GetServersSettingsByServerType(3).toMap().value("c").toMap().value("key");
    };
    SetServersSettingsByServerType(3, QVariantMap{{"c", QVariantMap{{"key", blob}}}});
    // The save still reports success: a password the secret store cannot take stays in the
    // settings file and is not lost.
    EXPECT_TRUE(SynchronizeSettings());
    EXPECT_TRUE(ReadAll(SettingsFile()).contains(blob.toBase64()));
    PlistManager::defaultManager().loadPlistSetting(true);
    EXPECT_EQ(saved(), QVariant(blob));

    // Once the store works again, the next start moves them there.
    ASSERT_TRUE(QDir(secrets).removeRecursively());
    PlistManager::defaultManager().loadPlistSetting(true);
    // No save was called since the folder went away, so the load itself moved the password and
    // rewrote the file.
    EXPECT_FALSE(ReadAll(SettingsFile()).contains(blob.toBase64()));
    EXPECT_EQ(saved(), QVariant(blob));
    // The file no longer holds the password, so this load has to fetch it from the secret store.
    PlistManager::defaultManager().loadPlistSetting(true);
    EXPECT_EQ(saved(), QVariant(blob));
}

TEST_F(Settings, MigrationCopiesOldTopLevelEntries)
{
    // The user defaults are outside what the fixture resets, so the entry is removed at the end;
    // otherwise a later migration would pick it up.
    UserDefaults::standard().setValue("servers", QVariantMap{{"old", QVariantMap{{"host", "h"}}}});
    migrate_settings();
    const QVariantMap oracle = LoadSettings().value("Oracle").toMap();
    EXPECT_TRUE(oracle.value("servers").toMap().contains("old"));
    // Old entries that do not exist are created as empty maps and not left out.
    for (const char *key : {"serverspreferences", "servermonitor", "dumpsql"})
        EXPECT_EQ(oracle.value(key), QVariant(QVariantMap())) << key;
    EXPECT_TRUE(QFileInfo::exists(SettingsFile())) << "the store is saved";

    // A second run leaves an existing "Oracle" entry alone.
    UserDefaults::standard().setValue("servers", QVariantMap{{"other", 1}});
    migrate_settings();
    EXPECT_FALSE(LoadSettings().value("Oracle").toMap().value("servers").toMap().contains("other"));
    UserDefaults::standard().removeValue("servers");
}

TEST_F(Settings, PerTypeEntriesOfLocalAndCloudConnections)
{
    PlistManager &manager = PlistManager::defaultManager();
    // Database type 5 is the entry the running program's server type 3 reads.
    manager.localServersEntryOfDBType_Korvane(5).insert("kept", QVariantMap{{"host", "h"}});
    // The insert went straight into the stored map with no setter in between. Database type 5 and
    // server type 3 are the same entry, as in the numbering table above.
    EXPECT_TRUE(GetServersSettingsByServerType(3).toMap().contains("kept"));
    EXPECT_FALSE(manager.localServersEntryOfDBType_Korvane(3).contains("kept")) << "type 3 is another entry";

    // One named account and one with an empty name, stored alike for two server types, so the
    // checks can tell both which account and which type a removal touched.
    const QVariantMap accounts{{"acct", QVariantMap{{"p1", QVariantMap{{"c", QVariantMap()}}}}},
                               {"", QVariantMap{{"p0", QVariantMap()}}}};
    SetUserDefaultValueToPreferenceByServerType(3, "cloudprojectservers", accounts);
    SetUserDefaultValueToPreferenceByServerType(2, "cloudprojectservers", accounts);
    // Signed out, the account is the empty text: only that entry goes, and only in the type asked.
    manager.cleancloudServersOfCurrentAccount_Korvane(5);
    EXPECT_EQ(GetUserDefaultValueFromPreferenceByServerType(3, "cloudprojectservers").toMap().keys(),
              QStringList{"acct"});
    EXPECT_EQ(GetUserDefaultValueFromPreferenceByServerType(2, "cloudprojectservers").toMap(), accounts);
    // Takes no type and reaches the entry of type 2 that the call above left alone; the named
    // account stays here as well.
    manager.cleanAllCloudServersOfCurrentAccount();
    EXPECT_EQ(GetUserDefaultValueFromPreferenceByServerType(2, "cloudprojectservers").toMap().keys(),
              QStringList{"acct"});
}

} // namespace
