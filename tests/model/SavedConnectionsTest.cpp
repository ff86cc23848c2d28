// Saved connections: the saved connection dictionary key by key through the settings store, local
// drop, rename and duplicate, password handling, activation on the scripted socket double.
#include "ModelFixtures.h"

#include "access/DBSocketAddress.h"
#include "app/PlistManager.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>
#include <thread>

using namespace korvane::test;

namespace {

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. If the
// file cannot be read, the failure is recorded and the caller gets an empty map, so the checks
// that follow fail as well.
QVariantMap fixture()
{
    QVariant doc;
    const QString path =
        qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/tests/model/data/saved-connections.plist";
    EXPECT_TRUE(ReadPlistFile(path, &doc)) << path.toStdString();
    return doc.toMap();
}

// Returns one top-level entry of the settings for server type 3. Tests go through here after a
// save, rename or drop, because a value taken from memory would not show whether the change was
// written.
QVariant storedEntry(const QString &key)
{
    PlistManager::defaultManager().loadPlistSetting(true); // what the file holds
    return GetUserDefaultValueFromPreferenceByServerType(3, key);
}

// Compares in both directions. The first loop catches lost or changed values, a missing key
// reading as an invalid QVariant; the second catches keys that the save added. Either loop alone
// would let one kind of difference pass.
void expectSameKeys(const QVariantMap &expected, const QVariantMap &actual, const QString &what)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value())
            << what.toStdString() << " key " << it.key().toStdString() << " "
            << PlistToData(actual.value(it.key())).toStdString() << PlistToData(it.value()).toStdString();
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        EXPECT_TRUE(expected.contains(it.key()))
            << what.toStdString() << " extra key " << it.key().toStdString();
}

// Each test starts from the fixture's entries, written to the settings and then loaded into the
// static lists of TAdmServer. The helper members are built before SetUp and destroyed after
// TearDown, so the lists are filled and emptied while the scripted connections and the password
// store are still in place.
class SavedConnections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These lists are static and outlive a test, so whatever an earlier one left in them would
        // change the counts checked below.
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        TAdmServer::deletedServers().clear();
        const QVariantMap doc = fixture();
        SetUserDefaultValueToPreferenceByServerType(3, "servers", doc.value("servers"));
        SetUserDefaultValueToPreferenceByServerType(3, "cloudprojectservers",
                                                    doc.value("cloudprojectservers"));
        // Cloud entries are filed under the account id and then the project id. The login has to
        // name "acc-1", the account used in the fixture, before loading and saving, as the tests
        // look for the cloud connection under that id.
        SetLoginDataSettings(QVariantMap{{"id", "acc-1"}, {"tgt", "ticket"}});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // settings that were not written.
        ASSERT_TRUE(SynchronizeSettings());
        PlistManager::defaultManager().loadPlistSetting(true);
        TAdmServer::loadServerFromPlist();
    }
    void TearDown() override
    {
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        TAdmServer::deletedServers().clear();
    }
    // The comparison is exact, including letter case, so a test can tell "HR local" from "hr
    // LOCAL" after a rename. Returns null when no listed connection has the name; callers assert
    // on it before using the pointer.
    TAdmServerPtr server(const QString &name) const
    {
        for (const TAdmServerPtr &s : TAdmServer::servers())
            if (s->name() == name)
                return s;
        return nullptr;
    }

    ScriptedConnections connections;
    ReversiblePasswordStore passwords;
    AlertCatcher alerts;
};

TEST_F(SavedConnections, LoadReadsEveryKey)
{
    // Two local connections and one from the cloud part; both parts end up in the same list.
    ASSERT_EQ(TAdmServer::servers().size(), 3);
    EXPECT_EQ(TAdmServer::serversRemained().size(), 3);
    auto hr = server("HR local");
    ASSERT_TRUE(hr);
    const DBSocketAddress *a = hr->sqlConnection()->address();
    EXPECT_EQ(a->host(), "db.example.com");
    EXPECT_EQ(a->mode(), 0);
    EXPECT_EQ(a->serviceName(), "ORCLPDB1");
    // The passwords come back as plain text because the fixture installs the reversible store.
    // With the default store, a saved dictionary holds no password at all, as
    // PlaceholderStoreKeepsNothing shows.
    EXPECT_EQ(a->password(), "tiger");
    ASSERT_TRUE(hr->options.sshParam);
    EXPECT_EQ(hr->options.sshParam->password, "ssh-secret");
    EXPECT_EQ(hr->options.sshParam->port, 2222u);
    EXPECT_EQ(hr->sqlConnection()->timeoutValue(), 240);
    EXPECT_TRUE(hr->options.httpParam.encodeBase64);
    // With eight digits QColor reads alpha first: ff is opaque, followed by red 11, green 22 and
    // blue 33.
    EXPECT_EQ(hr->color(), QColor("#ff112233"));
    EXPECT_TRUE(hr->autoconnect);

    auto sales = server("Sales TNS");
    ASSERT_TRUE(sales);
    // In mode 1 the service name is the net service name, here "SALES"; in mode 0, as for "HR
    // local", it is the database's own service. ReadingEdgeCases goes through the choice between
    // the two.
    EXPECT_EQ(sales->sqlConnection()->address()->mode(), 1);
    EXPECT_EQ(sales->sqlConnection()->address()->serviceName(), "SALES");
    EXPECT_EQ(sales->sqlConnection()->address()->password(), "") << "no saved password";
    EXPECT_FALSE(sales->ShouldAskPasswordBeforeConnect()) << "operating-system authentication asks for none";
    EXPECT_TRUE(hr->ShouldAskPasswordBeforeConnect() == false);

    auto cloud = server("Cloud HR");
    ASSERT_TRUE(cloud);
    EXPECT_TRUE(cloud->qcxSync());
    EXPECT_EQ(cloud->qcxProjectUUID(), "proj-1");
    EXPECT_EQ(cloud->qcxLastRetrievedHash(), "hash-7");
}

TEST_F(SavedConnections, SaveWritesBackEqualKeyByKeyWithCloudKeptApart)
{
    // Nothing of the stored entries may survive unless the save writes it again.
    SetUserDefaultValueToPreferenceByServerType(3, "servers", QVariantMap());
    TAdmServer::saveAllServersToPlist();

    const QVariantMap doc = fixture();
    const QVariantMap expectedLocal = doc.value("servers").toMap();
    const QVariantMap local = storedEntry("servers").toMap();
    // QMap returns its keys sorted, so the two lists can be compared directly whatever order the
    // connections were saved in. An extra key here would be the cloud connection written to the
    // wrong part.
    EXPECT_EQ(local.keys(), expectedLocal.keys()) << "the cloud connection stays out of the local part";
    for (const QString &name : expectedLocal.keys())
        expectSameKeys(expectedLocal.value(name).toMap(), local.value(name).toMap(), name);

    const QVariantMap account = storedEntry("cloudprojectservers").toMap().value("acc-1").toMap();
    // The account's map holds this id beside the maps of its projects, so code that walks the map
    // cannot take each value for a project.
    EXPECT_EQ(account.value("korvaneid").toString(), "kid-9");
    const QVariantMap expectedCloud =
        doc.value("cloudprojectservers").toMap().value("acc-1").toMap().value("proj-1").toMap();
    const QVariantMap cloud = account.value("proj-1").toMap();
    EXPECT_EQ(cloud.keys(), expectedCloud.keys());
    // Whole entries are compared, so a key that is read on loading but forgotten on saving shows
    // up by name in the failure message.
    expectSameKeys(expectedCloud.value("Cloud HR").toMap(), cloud.value("Cloud HR").toMap(), "Cloud HR");
    // The folder of a cloud connection is kept in a separate entry, under the id "cid-1", so a
    // save has to write this third place too.
    EXPECT_EQ(storedEntry("qcxMappedConnectionsFolders").toMap().value("cid-1").toString(),
              "/home/user/KorvaneDesk/Cloud HR");
}

// A stored connection whose drop, once armed, stops between reading the store and writing it back until
// it is told to go on, or a second has passed (a drop that holds the store keeps the save waiting).
class PausingEntry : public TAdmServer_oracle
{
public:
    // The drop asks for the project id while it works on the store, which makes this getter a
    // place to stop it. exchange clears the flag in the same step, so one call pauses and later
    // calls go straight through. The wait has a limit because a drop that holds the store keeps
    // the main thread from ever reaching its release of goOn; without the limit both threads would
    // wait for each other.
    QString qcxProjectUUID() const override
    {
        if (armed.exchange(false)) {
            read.release();
            goOn.try_acquire_for(std::chrono::seconds(1));
        }
        return TAdmServer_oracle::qcxProjectUUID();
    }
    // Mutable because the overridden getter is const. Both semaphores start at zero, so an acquire
    // waits until the other thread has released: "read" says that the drop has arrived, "goOn"
    // lets it continue.
    mutable std::atomic<bool> armed{false};
    mutable std::binary_semaphore read{0};
    mutable std::binary_semaphore goOn{0};
};

// The cloud's bookkeeping queue drops the entry of a connection's old name while the main thread saves
// every connection: whichever comes first, the other's change stays (the drop wrote back the map it
// had read, and the connection the save had just written was gone).
TEST_F(SavedConnections, ADropOnAnotherThreadAndASaveOfAllKeepBothChanges)
{
    // The steps of binding, init and initWithServerType are done by hand because the factory makes
    // its own class and could not return this one.
    auto old = std::make_shared<PausingEntry>();
    old->bindWithContext(nullptr);
    ASSERT_TRUE(old->init() && old->initWithServerType(3));
    old->setName("Cloud HR old");
    old->setQcxSyncTmp(true);
    old->setQcxProjectUUIDTmp("proj-1");
    // The sync flag and project id set above are Tmp values and are committed before the save,
    // which must file the entry under proj-1. The check on stored() makes sure of that before the
    // threads start.
    old->qcxCommitTmp();
    // Saved but not added to servers(): the later save of all connections therefore has no object
    // from which to write this entry again, and its absence at the end is the work of the drop.
    TAdmServer::saveOneServerToPlist(old.get());
    auto stored = [] {
        return storedEntry("cloudprojectservers").toMap().value("acc-1").toMap().value("proj-1").toMap();
    };
    ASSERT_TRUE(stored().contains("Cloud HR old"));
    // This connection exists in memory alone until the save of all writes it. Finding it in the
    // store at the end proves that the drop did not put back an older map.
    TAdmServerPtr fresh = TAdmServer::GetInstanceByServerType(3);
    fresh->setName("Fresh");
    TAdmServer::servers().append(fresh);

    // Armed after the entry was stored, so that the pause is left for the drop and not used up by
    // a call on this thread.
    old->armed = true;
    std::thread drop([&] { TAdmServer::dropOneServerFromPlist(old.get()); });
    // The result is kept and asserted after the join. Returning from the test here would destroy a
    // thread that can still be joined, which ends the whole process.
    const bool paused = old->read.try_acquire_for(std::chrono::seconds(20));
    // If the drop paused without holding the store, this save runs in the middle of it. If the
    // drop holds the store, the save waits until the pause of one second has passed. Both orders
    // have to give the same result below.
    TAdmServer::saveAllServersToPlist();
    old->goOn.release();
    drop.join();
    ASSERT_TRUE(paused) << "the drop reached the store";

    EXPECT_EQ(storedEntry("servers").toMap().keys(), (QStringList{"Fresh", "HR local", "Sales TNS"}));
    EXPECT_EQ(stored().keys(), QStringList{"Cloud HR"});
}

TEST_F(SavedConnections, DeletedCloudConnectionsLoadAndSurviveTheNextSave)
{
    // A copy of the fixture's cloud entry with a new name and project, so the deleted connection
    // has a full set of keys and cannot be confused with the live one.
    QVariantMap gone = fixture()
                           .value("cloudprojectservers")
                           .toMap()
                           .value("acc-1")
                           .toMap()
                           .value("proj-1")
                           .toMap()
                           .value("Cloud HR")
                           .toMap();
    gone.insert("connectionname", "Gone HR");
    gone.insert("qcxProjectUUID", "proj-2");
    SetDeletedServersSettingsByServerTypeAndUserInfo(
        3, QVariantMap{{"proj-2", QVariantMap{{"Gone HR", gone}, {"korvaneid", "kid-9"}}}}, "acc-1", "kid-9");
    ASSERT_TRUE(SynchronizeSettings());
    // SetUp has already filled both lists. Emptying them makes the count of three below the result
    // of this load, with the deleted connection in a list of its own.
    TAdmServer::servers().clear();
    TAdmServer::serversRemained().clear();
    TAdmServer::loadServerFromPlist();

    ASSERT_EQ(TAdmServer::deletedServers().size(), 1);
    EXPECT_EQ(TAdmServer::deletedServers().front()->name(), "Gone HR");
    EXPECT_EQ(TAdmServer::servers().size(), 3) << "deleted connections stay out of the tree's list";

    TAdmServer::saveAllDeletedServersToPlist();
    const QVariantMap stored = storedEntry("deletedprojectservers").toMap().value("acc-1").toMap();
    EXPECT_TRUE(stored.value("proj-2").toMap().contains("Gone HR")) << PlistToData(stored).toStdString();
}

TEST_F(SavedConnections, ANameThatWouldNotStandAsAFolderNameIsRefusedBeforeAnythingMoves)
{
    auto sales = server("Sales TNS");
    ASSERT_TRUE(sales);
    // The folder has the connection's name, which is the case in which a rename moves it. A
    // refusal that came too late would therefore show on disk.
    const QString folder = QDir::homePath() + "/conns/Sales TNS";
    ASSERT_TRUE(QDir().mkpath(folder));
    sales->setSavepath(folder);
    // Put together from pieces, because a QString made from a plain C string would end at the zero
    // character.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const QString refused[] = {"a/b", "..", ".", "../Sales", nul, "back\\slash"};
    for (const QString &name : refused) {
        EXPECT_FALSE(sales->rename(name)) << name.toStdString();
        EXPECT_EQ(sales->name(), "Sales TNS");
    }
    // One alert is expected for each refused name, six in all, each with the same text. A name
    // that was refused silently or reported twice would change the list.
    EXPECT_TRUE(alerts.waitFor(std::size(refused)));
    EXPECT_EQ(alerts.texts(), QStringList(std::size(refused), "connnamehasinvalidchars"));
    EXPECT_TRUE(storedEntry("servers").toMap().contains("Sales TNS"));
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the folder stays where it was";
    // Lists the parent folder to catch a folder created under a refused name, which the check on
    // the old folder alone would miss. It needs "conns" to hold nothing else when the test starts.
    EXPECT_EQ(QDir(QDir::homePath() + "/conns").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Sales TNS"});
}

TEST_F(SavedConnections, TheSavedQueryFolderFollowsTheNameAndNeverReplacesAnother)
{
    auto sales = server("Sales TNS");
    ASSERT_TRUE(sales);
    const QString conns = QDir::homePath() + "/conns";
    ASSERT_TRUE(QDir().mkpath(conns + "/Sales TNS"));
    ASSERT_TRUE(QDir().mkpath(conns + "/Taken"));
    // An empty file that marks the folder: wherever q.sql is found later, that is where the
    // original folder went.
    QFile query(conns + "/Sales TNS/q.sql");
    ASSERT_TRUE(query.open(QIODevice::WriteOnly));
    query.close();
    sales->setSavepath(conns + "/Sales TNS");

    // The folder's last part equals the old name, so it is moved along. The new path has to reach
    // the object and the stored entry alike, or the next load would look in a folder that is gone.
    ASSERT_TRUE(sales->rename("Sales"));
    EXPECT_EQ(sales->savepath(), conns + "/Sales");
    EXPECT_TRUE(QFileInfo::exists(conns + "/Sales/q.sql"));
    EXPECT_EQ(storedEntry("servers").toMap().value("Sales").toMap().value("savepath").toString(),
              conns + "/Sales");

    // A case-only change moves the folder too.
    ASSERT_TRUE(sales->rename("SALES"));
    EXPECT_EQ(sales->savepath(), conns + "/SALES");
    EXPECT_TRUE(QFileInfo::exists(conns + "/SALES/q.sql"));

    // Another folder at the target stays as it is; the connection keeps its own.
    ASSERT_TRUE(sales->rename("Taken"));
    EXPECT_EQ(sales->name(), "Taken");
    EXPECT_EQ(sales->savepath(), conns + "/SALES");
    EXPECT_TRUE(QFileInfo::exists(conns + "/SALES/q.sql"));
    EXPECT_FALSE(QFileInfo::exists(conns + "/Taken/q.sql"));

    // A folder chosen by the user under another name is left where it is.
    ASSERT_TRUE(QDir().mkpath(conns + "/chosen"));
    sales->setSavepath(conns + "/chosen");
    ASSERT_TRUE(sales->rename("Other"));
    EXPECT_EQ(sales->savepath(), conns + "/chosen");
    EXPECT_TRUE(QFileInfo(conns + "/chosen").isDir());
}

TEST_F(SavedConnections, LocalDropRenameAndDuplicateChangeTheStore)
{
    auto sales = server("Sales TNS");
    auto hr = server("HR local");
    // Letter case is ignored when looking for a clash with other connections, but the connection
    // itself is left out of the comparison; otherwise the change to "SALES tns" below would be
    // refused as well.
    EXPECT_FALSE(sales->rename("hr LOCAL")) << "another connection has that name ignoring case";
    EXPECT_EQ(sales->name(), "Sales TNS");
    EXPECT_TRUE(alerts.waitFor(1));
    EXPECT_EQ(alerts.texts(), QStringList{"connectionnameexist"}) << "the refusal is shown";
    EXPECT_EQ(alerts.titles(), QStringList{"warning"}) << "a name the user chose is warned of, not an error";
    EXPECT_TRUE(sales->rename("SALES tns")) << "a connection may change the case of its own name";
    EXPECT_TRUE(sales->rename("Sales"));
    // This map is a copy taken now. It has to be read again after the duplicate, or it would still
    // show the earlier state.
    QVariantMap local = storedEntry("servers").toMap();
    EXPECT_TRUE(local.contains("Sales"));
    EXPECT_FALSE(local.contains("Sales TNS"));
    EXPECT_FALSE(local.contains("SALES tns"));
    EXPECT_EQ(local.value("Sales").toMap().value("connectionname").toString(), "Sales");
    EXPECT_TRUE(local.contains("HR local"));

    EXPECT_TRUE(hr->duplicate());
    auto copy = server("HR local_copy");
    ASSERT_TRUE(copy);
    // The copy gets no folder, and the stored entry leaves the key out altogether, so original and
    // copy do not share one folder of saved queries.
    EXPECT_EQ(copy->savepath(), "");
    local = storedEntry("servers").toMap();
    ASSERT_TRUE(local.contains("HR local_copy"));
    EXPECT_FALSE(local.value("HR local_copy").toMap().contains("savepath"));
    EXPECT_EQ(local.value("HR local_copy").toMap().value("host").toString(), "db.example.com");
    // "HR local_copy" is taken by now, so the second copy gets the next free name, "HR
    // local_copy2".
    EXPECT_TRUE(hr->duplicate());
    EXPECT_TRUE(server("HR local_copy2"));

    // Dropping removes the connection from the list and from the store. The object itself lives on
    // as long as this test holds the pointer.
    EXPECT_TRUE(copy->drop());
    EXPECT_FALSE(server("HR local_copy"));
    EXPECT_FALSE(storedEntry("servers").toMap().contains("HR local_copy"));
    // Dropping nothing by a null pointer reports failure, while dropping an empty list counts as
    // done.
    EXPECT_FALSE(TAdmServer::dropOneServerFromPlist(nullptr));
    EXPECT_TRUE(TAdmServer::dropServers({}));
}

TEST_F(SavedConnections, RenameCarriesTheViewSettingsToTheNewName)
{
    const struct
    {
        QString name, renamed;
    } cases[] = {{"Sales TNS", "Sales"}, {"Cloud HR", "Cloud HR 2"}, {"HR local", "hr LOCAL"}};
    // The cases cover a local connection, a cloud connection whose settings are also filed by
    // account and project, and a change of letter case alone. In the last one the old spelling has
    // to disappear, since keys differing in case are different keys.
    const QString frame = "10 10 400 300";
    const auto stored = [](const TAdmServer &s, const QString &name) {
        return GetServerPrefsUserDefaultValue(3, name, s.qcxSync(), "acc-1", s.qcxProjectUUID(), QString(),
                                              "SCOTT", "EMP", 2, "frame");
    };
    for (const auto &c : cases) {
        auto s = server(c.name);
        ASSERT_TRUE(s) << c.name.toStdString();
        SetServerPrefsUserDefaultValue(3, c.name, s->qcxSync(), "acc-1", s->qcxProjectUUID(), QString(),
                                       QString(), "SCOTT", "EMP", 2, "frame", frame);
        // Shows that the setting can be found under the old name; without this, its absence there
        // after the rename would prove nothing.
        ASSERT_EQ(stored(*s, c.name).toString(), frame);
        ASSERT_TRUE(s->rename(c.renamed)) << c.name.toStdString();
        PlistManager::defaultManager().loadPlistSetting(true); // what the file holds
        EXPECT_EQ(stored(*s, c.renamed).toString(), frame) << c.renamed.toStdString();
        EXPECT_FALSE(stored(*s, c.name).isValid()) << "left under " << c.name.toStdString();
    }
    // The later renames leave the first one's settings alone.
    EXPECT_EQ(stored(*server("Sales"), "Sales").toString(), frame);
}

TEST(SavedConnectionPasswords, PlaceholderStoreKeepsNothing)
{
    // No password store is installed here, so the default one is in use. Both save flags are set
    // below, which makes the store alone responsible for the missing keys.
    ScriptedConnections connections;
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->setName("plain");
    s->savepassword = true;
    auto address = std::make_shared<DBSocketAddress>();
    address->setLogin("scott");
    address->setPassword("tiger-secret");
    s->sqlConnection()->setAddressNoCopy(address);
    SSHParam ssh;
    ssh.host = "jump";
    ssh.login = "me";
    ssh.password = "ssh-secret";
    ssh.savepwd = true;
    s->options.sshParam = ssh;
    const QVariantMap d = s->userPreference();
    EXPECT_FALSE(d.contains("key"));
    EXPECT_FALSE(d.contains("sshpass"));
    // Searches the whole serialized dictionary, so a password that slipped in under some other key
    // is found too.
    const QByteArray all = PlistToData(d);
    EXPECT_FALSE(all.contains("tiger-secret"));
    EXPECT_FALSE(all.contains("ssh-secret"));
}

TEST(SavedConnectionPasswords, TooLongPasswordsAreRefusedWithAMessage)
{
    ScriptedConnections connections;
    ReversiblePasswordStore passwords;
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->setName("long");
    s->savepassword = true;
    auto address = std::make_shared<DBSocketAddress>();
    address->setLogin("scott");
    // One character above the limit of 128. The password is left out of the dictionary and the
    // warning names the limit, but must not repeat the password.
    address->setPassword(QString(129, 'p'));
    s->sqlConnection()->setAddressNoCopy(address);
    QVariantMap d = s->userPreference();
    EXPECT_FALSE(d.contains("key"));
    EXPECT_TRUE(s->lastSettingsWarning().contains("128")) << s->lastSettingsWarning().toStdString();
    EXPECT_FALSE(s->lastSettingsWarning().contains(QString(129, 'p')));

    // The connection keeps this very address object, so changing it here changes what the next
    // userPreference call sees. A save with nothing to refuse also clears the earlier warning.
    address->setPassword(QString(128, 'p'));
    d = s->userPreference();
    EXPECT_TRUE(d.contains("key"));
    EXPECT_TRUE(s->lastSettingsWarning().isEmpty());
    // Passing null makes a new connection from the dictionary, so the password has to survive
    // being stored and read back at its full 128 characters.
    auto back = TAdmServer::setServerAttributes(d, nullptr, 3);
    EXPECT_EQ(back->sqlConnection()->address()->password(), QString(128, 'p'));
}

TEST(SavedConnectionPasswords, SSHPasswordStaysInMemoryWhenNotSaved)
{
    ScriptedConnections connections;
    ReversiblePasswordStore passwords;
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->setName("ssh");
    SSHParam ssh;
    ssh.host = "jump";
    ssh.login = "me";
    ssh.password = "typed-at-connect";
    ssh.savepwd = false;
    s->options.sshParam = ssh;
    s->usetunnel = true;
    const QVariantMap d = s->userPreference();
    EXPECT_FALSE(d.contains("sshpass"));
    // The tunnel settings are also written as a list, and its position 3 must not carry the
    // password that was kept out of "sshpass".
    EXPECT_EQ(d.value("tunnel_param").toList().value(3).toString(), "");
    EXPECT_EQ(s->options.sshParam->password, "typed-at-connect");

    // Reading the stored settings back into the open connection keeps the typed password too.
    TAdmServer::setServerAttributes(d, s, 3);
    EXPECT_EQ(s->options.sshParam->password, "typed-at-connect");
}

TEST(SavedConnectionRules, ReadingEdgeCases)
{
    ScriptedConnections connections;
    // A new connection's order depends on the connections already listed, so the list must be
    // empty at the start.
    TAdmServer::servers().clear();
    struct Row
    {
        const char *what;
        QVariantMap dictionary;
        int mode;
        QString service;
        QString instance;
        QString port;
    } rows[] = {
        {"neither mode nor tns",
         {{"connectionname", "a"}, {"defaultdatabase", "XE"}},
         0,
         "XE",
         "SERVICE_NAME",
         ""},
        {"tns",
         {{"connectionname", "b"}, {"netservicename", "T"}, {"instancetype", "SID"}},
         1,
         "T",
         "SID",
         ""},
        {"mode",
         {{"connectionmode", 2}, {"servicename", "S"}, {"netservicename", "T"}},
         2,
         "S",
         "SERVICE_NAME",
         ""},
        {"bad mode", {{"connectionmode", "x"}, {"port", 1521}}, 0, "", "SERVICE_NAME", "1521"},
    };
    for (const Row &r : rows) {
        auto s = TAdmServer::setServerAttributes(r.dictionary, nullptr, 3);
        const DBSocketAddress *a = s->sqlConnection()->address();
        EXPECT_EQ(a->mode(), r.mode) << r.what;
        EXPECT_EQ(a->serviceName(), r.service) << r.what;
        EXPECT_EQ(a->instanceType(), r.instance) << r.what;
        EXPECT_EQ(a->port(), r.port) << r.what;
        const QVariantMap written = s->userPreference();
        // On writing, the mode decides which key holds the service: the net service name for modes
        // 1 and 2, the default database for mode 0. Exactly one of the two may appear, or reading
        // the entry back could pick another mode.
        EXPECT_EQ(written.contains("netservicename"), r.mode != 0) << r.what;
        EXPECT_EQ(written.contains("defaultdatabase"), r.mode == 0) << r.what;
    }
    // Accounts given as a list belong to the names by position. Two names with one account cannot
    // be matched, so the accounts are dropped while reading.
    auto accounts = TAdmServer::setServerAttributes(
        {{"advdatabasenames", QStringList{"A", "B"}}, {"advdatabaseaccounts", QVariantList{QVariantMap()}}},
        nullptr, 3);
    EXPECT_FALSE(accounts->advdatabaseaccounts.isValid()) << "a shorter account list is dropped";
    auto url = TAdmServer::GetInstanceByServerType(3);
    url->options.httpParam.url = "http://h/a b.php";
    EXPECT_EQ(url->userPreference().value("http_param").toList().value(0).toString(), "http://h/a%20b.php");

    // "x" holds order 5 in the list, so "y", which asks for 5 as well, gets 5 + 1 = 6.
    TAdmServer::servers() << TAdmServer::setServerAttributes({{"connectionname", "x"}, {"order", 5}}, nullptr,
                                                             3);
    auto second = TAdmServer::setServerAttributes({{"connectionname", "y"}, {"order", 5}}, nullptr, 3);
    EXPECT_EQ(second->order, 6) << "a taken order becomes the largest plus one";
    TAdmServer::servers().clear();

    // Types 4 and 5 have no connection class and give null, so callers must check the result; type
    // 6 is served by the same class as type 3.
    EXPECT_FALSE(TAdmServer::GetInstanceByServerType(4));
    EXPECT_FALSE(TAdmServer::GetInstanceByServerType(5));
    EXPECT_TRUE(std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(6)));
}

TEST(SavedConnectionActivation, ActivateCloseAndActivateAgain)
{
    ScriptedConnections connections;
    ScriptedReply users;
    users.columns = {"USERNAME", "ISCURRENTUSER"};
    users.rows = {{QByteArray("HR"), QByteArray("0")}, {QByteArray("SCOTT"), QByteArray("1")}};
    // The reply belongs to this statement text. If the query for the schemas changes, the text
    // here has to change with it.
    connections.server->script(
        "SELECT USERNAME, CASE WHEN (USERNAME = USER) THEN 1 ELSE 0 END ISCURRENTUSER FROM SYS.ALL_USERS",
        users);
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->setName("local");
    ASSERT_TRUE(s->Activate());
    EXPECT_TRUE(s->Active());
    s->GetDatabases(false);
    ASSERT_EQ(s->schemas().size(), 2);
    for (const TAdmObjectSpacePtr &schema : s->schemas()) {
        EXPECT_EQ(schema->sharedConnection(), s->sqlConnection()) << "object spaces share the connection";
        EXPECT_EQ(schema->serverObject(), s.get());
    }
    // Held by the test on purpose: the pointer shows that a reload returns the same object, and it
    // keeps the schema alive after Close so that its lost link to the server can be checked.
    auto hr = s->FindDatabase("HR");
    EXPECT_TRUE(hr);
    s->GetDatabases(false);
    EXPECT_EQ(s->FindDatabase("HR"), hr) << "a reload keeps the schema objects";

    EXPECT_TRUE(s->Close());
    EXPECT_FALSE(s->Active());
    EXPECT_FALSE(s->sqlConnection()->isConnected());
    EXPECT_TRUE(s->schemas().isEmpty());
    EXPECT_EQ(hr->serverObject(), nullptr) << "closed schemas are detached";
    ASSERT_TRUE(s->Activate());
    // One connect for each activation; reloading the schemas in between opened no further one.
    EXPECT_EQ(connections.server->connects.load(), 2);

    s->Close();
    // Set after closing, so it affects the next activation alone, which must report the failure
    // and leave the connection inactive.
    connections.server->connectFails = true;
    EXPECT_FALSE(s->Activate());
    EXPECT_FALSE(s->Active());
}

} // namespace

TEST(SavedConnectionRules, ProfileFlagIsApartFromProfilingAndNeverSaved)
{
    ScriptedConnections connections;
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->setName("p");
    EXPECT_FALSE(s->allowProfile());
    // Taken with the flag off; the same dictionary is expected with the flag on.
    const QVariantMap before = s->userPreference();
    s->setAllowProfile(true);
    EXPECT_TRUE(s->allowProfile());
    EXPECT_FALSE(s->allowProfiling) << "the two flags are separate fields";
    EXPECT_EQ(s->userPreference(), before) << "the flag is not part of the saved dictionary";
    s->initWithServerType(3);
    EXPECT_FALSE(s->allowProfile()) << "initialisation clears it";
}
