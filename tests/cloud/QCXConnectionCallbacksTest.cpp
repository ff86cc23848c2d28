// The host's connection table called as the sync library calls it: the connections as JSON, one
// connection into the library's record, its JSON file, the lock and sync tests, the rename and the
// field setters, and the add, update and remove of connections the cloud announced.

#include "cloud/QCXConnectionCallbacks.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "cloud/QCXCenter.h"
#include "model/TAdmServer.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

// The connection lists belong to the whole process, so each test starts from empty ones and
// TearDown puts the connections found at the start back. The deleted list is only emptied, so
// whatever it held before a test is not brought back.
class ConnectionTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = QCXCenter::defaultCenter()->korvaneSyncData();
        // Copied before the clear, because servers() hands out the live list itself and the next
        // line empties it.
        kept = TAdmServer::servers();
        TAdmServer::servers().clear();
        TAdmServer::deletedServers().clear();
    }
    void TearDown() override
    {
        TAdmServer::servers() = kept;
        TAdmServer::deletedServers().clear();
    }
    // Fills the pending (Tmp) fields and commits nothing, so the plain getters stay at their
    // defaults until a finish of the sync. Listed("CLOUDY", true) gets uuid "c-CLOUDY" and hash
    // "h-CLOUDY". An unsynced one has no uuid but still gets a hash and a project, which lets a
    // test notice a commit that should not happen. The connection joins servers() but not
    // serversRemained().
    static TAdmServerPtr Listed(const QString &name, bool synced)
    {
        TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
        server->setName(name);
        server->setQcxSyncTmp(synced);
        server->setQcxUUIDTmp(synced ? "c-" + name : QString());
        server->setQcxLastRetrievedHashTmp("h-" + name);
        server->setQcxProjectUUIDTmp("p-1");
        server->setQcxDirtyFlag(true);
        TAdmServer::servers() << server;
        return server;
    }
    // Runs one of the library's JSON writers and parses what it wrote. Empty text gives a null
    // value instead of a parse error, so a writer that wrote nothing can be told from one that
    // wrote an empty list.
    static nlohmann::json Connections(void (*write)(struct_qcx_data *, struct_qcx_json *),
                                      struct_qcx_data *data)
    {
        struct_qcx_json *out = qcx_json_new();
        write(data, out);
        // Taken into a string of its own, because the JSON object is freed before the text is
        // parsed.
        const std::string text = qcx_json_get_string(out);
        qcx_json_free(out);
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    struct_qcx_data *data = nullptr;
    TAdmServerList kept;
};

TEST_F(ConnectionTable, TheJsonListsTheSyncedConnectionsAndTheDeletedOnes)
{
    EXPECT_EQ(Connections(korvane_sync_client_get_obj_connections_json, data),
              nlohmann::json::parse(R"({"connections": []})"));
    Listed("LOCAL", false);
    const TAdmServerPtr synced = Listed("CLOUDY", true);
    // The library knows a connection by its address, so client_obj is the pointer written as a
    // number and has to be built at run time. Both sides are compared as parsed JSON, so spacing
    // and key order do not matter. The other values are the pending ones, since nothing was
    // committed here.
    EXPECT_EQ(Connections(korvane_sync_client_get_obj_connections_json, data),
              nlohmann::json::parse(R"({"connections": [{"client_obj": )" +
                                    std::to_string(reinterpret_cast<uint64_t>(synced.get())) +
                                    R"(, "conn_type": "ORA", "sync": true, "conn_id": "c-CLOUDY",
                                        "conn_name": "CLOUDY", "hash": "h-CLOUDY", "dirty": true,
                                        "local_path": "", "s3_url": "", "proj_id": "p-1"}]})"));
    // The first connection is LOCAL, the unsynced one that the list above left out. The deleted
    // list has no such filter.
    TAdmServer::deletedServers() << TAdmServer::servers().first();
    const nlohmann::json deleted = Connections(korvane_sync_client_get_obj_deleted_connections_json, data);
    ASSERT_EQ(deleted["connections"].size(), 1u) << "every deleted one, synced or not";
    EXPECT_EQ(deleted["connections"][0]["conn_name"], "LOCAL");
    // Without the library's data the result is null, not the empty list that an empty table gives.
    EXPECT_TRUE(Connections(korvane_sync_client_get_obj_connections_json, nullptr).is_null());
}

TEST_F(ConnectionTable, TheRecordAndTheJsonFileDescribeTheConnection)
{
    const TAdmServerPtr server = Listed("CLOUDY", true);
    // The callback fills texts that already exist, so the caller creates all six handles first and
    // frees them afterwards.
    struct_qcx_connection_record record{};
    for (struct_qcx_string **text : {&record.uuid, &record.name, &record.hash, &record.local_path,
                                     &record.storage_url, &record.project_uuid})
        *text = qcx_string_new();
    // The connection has no local path. The stale text shows that an empty value overwrites the
    // field instead of being skipped.
    qcx_string_set(record.local_path, "/left/over");
    korvane_sync_client_get_obj_connection_by_ptr(data, server.get(), &record);
    EXPECT_EQ(record.server_type, 3);
    EXPECT_EQ(record.sync, 1);
    EXPECT_EQ(record.dirty, 1);
    EXPECT_STREQ(qcx_string_get(record.uuid), "c-CLOUDY");
    EXPECT_STREQ(qcx_string_get(record.name), "CLOUDY");
    EXPECT_STREQ(qcx_string_get(record.hash), "h-CLOUDY");
    EXPECT_STREQ(qcx_string_get(record.project_uuid), "p-1");
    EXPECT_FALSE(qcx_string_valid(record.local_path)) << "emptied";
    for (struct_qcx_string *text :
         {record.uuid, record.name, record.hash, record.local_path, record.storage_url, record.project_uuid})
        qcx_string_free(text);

    // The file goes where the library says, into folders made for it, over an older one.
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/lib-tmp/new/c.json";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer text that must not stay behind");
    old.close();
    EXPECT_EQ(
        korvane_sync_client_gen_obj_connection_json(data, server.get(), QFile::encodeName(path).constData()),
        QCX_OK);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Comparing the whole file with the connection's JSON also catches a tail of the older text
    // left behind by a write that did not truncate.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), server->qcxSaveJson());
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json(data, server.get(), nullptr), QCX_FAILED);
    server->setName("");
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json(data, server.get(), "/tmp/x.json"), QCX_FAILED)
        << "no name";

    // One text serves all three calls, and their order matters: type 3 fills it, so that type 4,
    // which also answers QCX_OK, has something to empty. A caller therefore can't take QCX_OK
    // alone to mean that there is a template.
    struct_qcx_string *out = qcx_string_new();
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json_template(data, 3, out), QCX_OK);
    EXPECT_EQ(nlohmann::json::parse(qcx_string_get(out))["conntype"], "Oracle");
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json_template(data, 4, out), QCX_OK);
    EXPECT_FALSE(qcx_string_valid(out)) << "a type without a connection class empties the text";
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json_template(nullptr, 3, out), QCX_FAILED);
    qcx_string_free(out);
}

// Committing copies the pending fields into the ones the plain getters read, and the pending sync
// flag decides which connections take part. LOCAL carries the pending hash "h-LOCAL" and project
// "p-1", yet both plain getters must still answer an empty text.
TEST_F(ConnectionTable, TheFinishOfAWholeSyncCommitsOnlyThePendingCloudConnections)
{
    const TAdmServerPtr local = Listed("LOCAL", false);
    const TAdmServerPtr synced = Listed("CLOUDY", true);
    korvane_sync_client_finish_up_connections(data);
    EXPECT_TRUE(synced->qcxSync());
    EXPECT_EQ(synced->qcxUUID(), "c-CLOUDY");
    EXPECT_EQ(synced->qcxLastRetrievedHash(), "h-CLOUDY");
    EXPECT_FALSE(local->qcxSync());
    EXPECT_EQ(local->qcxLastRetrievedHash(), "") << "a local connection's pending state is not committed";
    EXPECT_EQ(local->qcxProjectUUID(), "");
}

TEST_F(ConnectionTable, LocksRenamesAndSettersChangeWhatTheyName)
{
    const TAdmServerPtr local = Listed("LOCAL", false);
    const TAdmServerPtr synced = Listed("CLOUDY", true);
    // Locking and unlocking the whole table goes by the sync flag, which for these two connections
    // is still pending and not committed.
    korvane_sync_client_lock_connections(data);
    EXPECT_TRUE(synced->qcxLocked());
    EXPECT_FALSE(local->qcxLocked()) << "only the synced ones";
    korvane_sync_client_unlock_connections(data);
    EXPECT_FALSE(synced->qcxLocked());

    EXPECT_EQ(korvane_sync_client_can_obj_connection_sync(data, synced.get()), 1) << "closed";
    // Unlike the plain question above, this one also takes the lock when the answer is 1, so the
    // connection stays locked afterwards. A missing connection or missing data answers 0.
    EXPECT_EQ(korvane_sync_client_check_can_sync_and_set_obj_connection_lock(data, synced.get()), 1);
    EXPECT_TRUE(synced->qcxLocked());
    EXPECT_EQ(korvane_sync_client_can_obj_connection_sync(data, nullptr), 0);
    EXPECT_EQ(korvane_sync_client_check_can_sync_and_set_obj_connection_lock(nullptr, synced.get()), 0);

    struct_qcx_string *name = qcx_string_new();
    qcx_string_set(name, "RENAMED");
    // Set to the name before the rename, so that the check of oldName() below proves that the
    // rename moved it along. An old name differing from the name would count as a rename still to
    // be uploaded.
    synced->setOldName("CLOUDY");
    EXPECT_EQ(korvane_sync_client_rename_obj_connection(data, synced.get(), name), QCX_OK);
    EXPECT_EQ(synced->name(), "RENAMED");
    EXPECT_EQ(synced->oldName(), "RENAMED") << "no rename left for the next upload";
    EXPECT_EQ(korvane_sync_client_rename_obj_connection(data, synced.get(), nullptr), QCX_FAILED);

    // The same text goes to three setters, and each is checked through its own getter. The login
    // user's uuid is passed as a plain C string and has no pending twin: it is read back from the
    // plain getter.
    qcx_string_set(name, "value-1");
    korvane_sync_client_update_obj_connection_uuid(data, synced.get(), name);
    korvane_sync_client_update_obj_connection_hash(data, synced.get(), name);
    korvane_sync_client_update_obj_connection_project_properties(data, synced.get(), name);
    korvane_sync_client_update_obj_connection_login_user_uuid(data, synced.get(), "user-9");
    EXPECT_EQ(synced->qcxUUIDTmp(), "value-1");
    EXPECT_EQ(synced->qcxLastRetrievedHashTmp(), "value-1");
    EXPECT_EQ(synced->qcxProjectUUIDTmp(), "value-1");
    EXPECT_EQ(synced->qcxLoginUserUUID(), "user-9");
    korvane_sync_client_update_obj_connection_uuid(data, synced.get(), nullptr);
    EXPECT_EQ(synced->qcxUUIDTmp(), "value-1") << "no value, no change";
    qcx_string_free(name);

    // Flags count by their low byte.
    const struct
    {
        // 0x100 is not zero but its low byte is, so it counts as unset, where a plain comparison
        // with zero would say set. 0x1ff has the low byte 0xff and counts as set.
        int32_t flag;
        bool set;
    } flags[] = {{1, true}, {0, false}, {0x100, false}, {0x1ff, true}};
    // The rows share one connection, so each starts from the state the row before left: 1 switches
    // the three flags on, 0 switches them off, 0x100 leaves them off and 0x1ff switches them on
    // again.
    for (const auto &f : flags) {
        korvane_sync_client_update_obj_connection_sync(data, synced.get(), f.flag);
        korvane_sync_client_update_obj_connection_dirty(data, synced.get(), f.flag);
        korvane_sync_client_update_obj_connection_lock(data, synced.get(), f.flag);
        EXPECT_EQ(synced->qcxSyncTmp(), f.set) << f.flag;
        EXPECT_EQ(synced->qcxDirtyFlag(), f.set) << f.flag;
        EXPECT_EQ(synced->qcxLocked(), f.set) << f.flag;
    }
}

// The library passes connections around as untyped handles. The cast holds only for a handle that
// was made from a TAdmServer pointer, as the one returned by an add is.
TAdmServer *ConnectionOf(void *handle)
{
    return static_cast<TAdmServer *>(handle);
}

// The user and the project each become one folder level in the path of a cloud connection, see
// CloudFolder().
constexpr const char *kUser = "0a1b2c3d-0000-4000-8000-00000000beef";
constexpr const char *kProject = "9f8e7d6c-1111-4111-8111-0000000000aa";

// The library's connection record with its texts, as the library fills one.
struct Record
{
    // The handles are created through texts(), the same list the destructor frees, so a text added
    // to that list is covered at both ends. The value is already zeroed when this body runs, which
    // leaves sync and dirty at 0 unless a test sets them.
    Record()
    {
        for (struct_qcx_string **text : texts())
            *text = qcx_string_new();
        value.server_type = 3;
    }
    ~Record()
    {
        for (struct_qcx_string **text : texts())
            qcx_string_free(*text);
    }
    // A copy would hold the same six handles, and the second destructor would free them again.
    Record(const Record &) = delete;
    Record &operator=(const Record &) = delete;
    // Gives the addresses of the handles rather than the handles, so that the constructor can
    // store new ones through them.
    std::array<struct_qcx_string **, 6> texts()
    {
        return {&value.uuid,       &value.name,        &value.hash,
                &value.local_path, &value.storage_url, &value.project_uuid};
    }
    struct_qcx_connection_record value{};
};

// A signed-in account in the library's record, and the cloud copy of a connection as a file the
// library downloaded.
class CloudConnectionTable : public ConnectionTable
{
protected:
    // The base goes first because it fetches the data that the account is written into. The folder
    // mapping is emptied as well, since a leftover entry for a uuid would redirect the folder of
    // an added connection.
    void SetUp() override
    {
        ConnectionTable::SetUp();
        qcx_user_info_fields fields{};
        fields.user_uuid = kUser;
        qcx_set_data_user_info(data, &fields);
        SetCloudCenter(QCXCenter::defaultCenter());
        TAdmServer::serversRemained().clear();
        SetMappedConnectionsSettings(QVariantMap());
    }
    // Takes the cloud state back before the base restores the connection lists. serversRemained()
    // is emptied, not restored.
    void TearDown() override
    {
        SetCloudCenter(nullptr);
        qcx_set_data_user_info(data, nullptr);
        TAdmServer::serversRemained().clear();
        ConnectionTable::TearDown();
    }
    static QString Home() { return QString::fromStdString(korvane::test::TestHomePath()); }
    // The folder expected for a cloud connection: support folder, korvanecloud, user, project,
    // name. The name goes in unchanged, so this fits only names without a slash. The test of names
    // such as "a/b" checks the path piece by piece instead.
    static QString CloudFolder(const QString &name)
    {
        return KorvaneApplicationSupportFolderByServerType(3) + "/korvanecloud/" + kUser + "/" + kProject +
               "/" + name;
    }
    // The JSON the cloud holds for a connection of the name, in a file.
    static QString CloudCopy(const QString &name, const std::function<void(nlohmann::json &)> &change = {})
    {
        // This connection joins no list and is gone when the function returns. Only its JSON
        // stays, as if it came from another computer.
        TAdmServerPtr source = TAdmServer::GetInstanceByServerType(3);
        source->setName(name);
        source->sqlConnection()->address()->setHost("db.example.com");
        source->sqlConnection()->address()->setCloudLogin("scott");
        nlohmann::json object = nlohmann::json::parse(source->qcxSaveJson().toStdString());
        // The caller's change is applied to the parsed object before it is written. The default is
        // an empty function, and calling that would throw.
        if (change)
            change(object);
        // The counter gives every call a file of its own, so two copies of one name within a test
        // do not overwrite each other.
        const QString path = Home() + "/lib-tmp/" + QString::number(++files) + ".json";
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // The file is flushed and closed when it goes out of scope at the return, so the caller
        // gets the path of a complete file.
        file.write(QByteArray::fromStdString(object.dump()));
        return path;
    }
    // Derives the uuid from the name, "cid-Sales" for "Sales", which is the same rule
    // CloudListed() uses. An empty path sets the text to null, meaning no downloaded file. Type,
    // sync and dirty are left alone, and a test that wants another hash sets it after this call.
    static void Fill(Record &record, const QString &name, const QString &path, const char *project = kProject)
    {
        qcx_string_set(record.value.name, name.toUtf8().constData());
        qcx_string_set(record.value.uuid, ("cid-" + name).toUtf8().constData());
        qcx_string_set(record.value.hash, "hash-1");
        qcx_string_set(record.value.project_uuid, project);
        qcx_string_set(record.value.local_path, path.isEmpty() ? nullptr : path.toUtf8().constData());
    }
    // A committed cloud connection of the project, listed.
    static TAdmServerPtr CloudListed(const QString &name)
    {
        // The commit has to follow the pending setters, because it is what makes the sync flag,
        // uuid and project visible through the plain getters. The connection goes into both lists,
        // as an added one does.
        TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
        server->setName(name);
        server->setQcxSyncTmp(true);
        server->setQcxUUIDTmp("cid-" + name);
        server->setQcxProjectUUIDTmp(kProject);
        server->qcxCommitTmp();
        server->setSavepath(CloudFolder(name));
        TAdmServer::servers() << server;
        TAdmServer::serversRemained() << server;
        return server;
    }
    static inline int files = 0;
};

TEST_F(CloudConnectionTable, AnAddedConnectionJoinsTheListsWithItsPendingStateAndItsCloudFolder)
{
    Record record;
    Fill(record, "Sales", CloudCopy("Sales"));
    // Two separate answers: added receives a new connection, existing the one that stood in the
    // way. At most one of them is set in the calls below.
    void *added = nullptr, *existing = nullptr;
    ASSERT_EQ(korvane_sync_client_add_obj_connection(data, &record.value, &added, &existing), QCX_OK);
    ASSERT_EQ(TAdmServer::servers().size(), 1);
    const TAdmServerPtr server = TAdmServer::servers().first();
    EXPECT_EQ(added, server.get());
    EXPECT_EQ(existing, nullptr);
    EXPECT_EQ(TAdmServer::serversRemained(), TAdmServer::servers());
    EXPECT_EQ(server->name(), "Sales");
    EXPECT_EQ(server->sqlConnection()->address()->host(), "db.example.com");
    EXPECT_EQ(server->sqlConnection()->address()->login(), "scott") << "a new one signs in as named";
    EXPECT_TRUE(server->qcxSyncTmp());
    EXPECT_FALSE(server->qcxDirtyFlag());
    EXPECT_EQ(server->qcxUUIDTmp(), "cid-Sales");
    EXPECT_EQ(server->qcxLastRetrievedHashTmp(), "hash-1");
    EXPECT_EQ(server->qcxProjectUUIDTmp(), kProject);
    // The cloud copy brings no passwords, so the connection is set to ask whether to save one, and
    // nothing is marked as saved yet.
    EXPECT_TRUE(server->shouldasksavepassword);
    EXPECT_FALSE(server->savepassword || server->options.httpParam.savepwd);
    EXPECT_EQ(server->savepath(), CloudFolder("Sales"));

    // The same name in the project (any letter case) hands back the one there.
    server->setQcxSyncTmp(true);
    // Committed as the finish of a sync would do, so the second add meets an established cloud
    // connection of the project.
    server->qcxCommitTmp();
    Record again;
    Fill(again, "SALES", CloudCopy("SALES"));
    // Reset, because added still holds the pointer from the first call and would hide whether the
    // refused one left it alone.
    added = existing = nullptr;
    EXPECT_EQ(korvane_sync_client_add_obj_connection(data, &again.value, &added, &existing), QCX_REFUSED);
    EXPECT_EQ(existing, server.get());
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(TAdmServer::servers().size(), 1);

    // A folder the user chose for the connection wins over the cloud folder.
    SetMappedConnectionsSettings(QVariantMap{{"cid-Mapped", Home() + "/my/folder"}});
    Record mapped;
    // Fill() makes the uuid "cid-Mapped", which is the key of the mapping set above. The mapping
    // goes by uuid, not by name.
    Fill(mapped, "Mapped", CloudCopy("Mapped"));
    ASSERT_EQ(korvane_sync_client_add_obj_connection(data, &mapped.value, &added, &existing), QCX_OK);
    EXPECT_EQ(ConnectionOf(added)->savepath(), Home() + "/my/folder");
}

// The library adds and removes connections from threads of its own while the window changes the same
// lists on the main thread: the lists change there, never beside it.
TEST_F(CloudConnectionTable, AddsAndRemovalsFromTheLibrarysThreadsChangeTheListsOnTheMainThread)
{
    const TAdmServerPtr gone = CloudListed("Gone");
    Record record;
    Fill(record, "Sales", CloudCopy("Sales"));
    void *added = nullptr, *existing = nullptr;
    const struct
    {
        const char *name;
        // Runs on the library's thread, while the check in changed runs on the main thread after
        // the call has answered.
        std::function<int32_t()> call;
        std::function<bool()> changed;
    } changes[] = {
        {"an added connection",
         [&] { return korvane_sync_client_add_obj_connection(data, &record.value, &added, &existing); },
         [&] { return TAdmServer::servers().size() == 2 && TAdmServer::servers().last().get() == added; }},
        {"a removed connection", [&] { return korvane_sync_client_remove_obj_connection(data, gone.get()); },
         [&] {
             return !TAdmServer::servers().contains(gone) && !TAdmServer::serversRemained().contains(gone);
         }},
    };
    // The order of the rows matters: the add expects two connections, Gone and the new one, so
    // Gone may be removed only afterwards.
    for (const auto &change : changes) {
        SCOPED_TRACE(change.name);
        // A copy, so that it keeps the old contents while the live list changes.
        const TAdmServerList before = TAdmServer::servers();
        std::promise<int32_t> answered;
        std::future<int32_t> answer = answered.get_future();
        std::thread library([&] { answered.set_value(change.call()); });
        // A pause of the busy main thread: a change made beside it would show meanwhile. What is
        // checked is the list, not the time.
        answer.wait_for(std::chrono::milliseconds(300));
        // The main thread has served no events so far, so a call that hands its change over to it
        // must still be waiting and the list must be as before.
        EXPECT_EQ(TAdmServer::servers(), before);
        // Serving events lets the waiting change run. The wait of zero seconds only asks whether
        // the answer is there, without blocking the loop that has to produce it.
        EXPECT_TRUE(RunEventsUntil(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000))
            << "the change once the main thread serves it";
        // The thread uses locals of this round by reference, so it has to end before they go.
        // Destroying a thread that was not joined would end the program, which is also why the
        // checks above are EXPECT and not ASSERT.
        library.join();
        EXPECT_EQ(answer.get(), QCX_OK);
        EXPECT_TRUE(change.changed());
    }
}

TEST_F(CloudConnectionTable, AnAddIsRefusedForMissingPartsAndForNamesLeadingOutOfTheCloudFolder)
{
    const struct
    {
        const char *name;
        int type;
        const char *project;
        bool withFile;
        int32_t answer;
        const char *folder; // the last component of the folder when added
    } cases[] = {
        {"a/b", 3, kProject, true, QCX_OK, "a:b"},
        {"../../x", 3, kProject, true, QCX_OK, "..:..:x"},
        {".", 3, kProject, true, QCX_FAILED, nullptr},
        {"..", 3, kProject, true, QCX_FAILED, nullptr},
        {"", 3, kProject, true, QCX_FAILED, nullptr},
        {"Sales", 3, "../../../elsewhere", true, QCX_FAILED, nullptr},
        {"Sales", 3, "", true, QCX_FAILED, nullptr},
        {"Sales", 4, kProject, true, QCX_FAILED, nullptr},  // no connection class for the type
        {"Sales", 3, kProject, false, QCX_FAILED, nullptr}, // no file named
    };
    const QString root = KorvaneApplicationSupportFolderByServerType(3) + "/korvanecloud/";
    // The lists are emptied for each row, because several rows use the name Sales and a refusal is
    // proved by lists that stay empty.
    for (const auto &c : cases) {
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        Record record;
        record.value.server_type = c.type;
        Fill(record, c.name, c.withFile ? CloudCopy(c.name) : QString(), c.project);
        void *added = nullptr, *existing = nullptr;
        EXPECT_EQ(korvane_sync_client_add_obj_connection(data, &record.value, &added, &existing), c.answer)
            << c.name << " " << c.project;
        // A failed add leaves nothing behind: no entry in either list and no pointer handed out.
        if (c.answer != QCX_OK) {
            EXPECT_TRUE(TAdmServer::servers().isEmpty() && TAdmServer::serversRemained().isEmpty()) << c.name;
            EXPECT_EQ(added, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(added, nullptr);
        const QString folder = ConnectionOf(added)->savepath();
        // The prefix alone proves little, since root + "../../x" starts with root too. The last
        // component and its parent settle it: "../../x" becomes the single component "..:..:x"
        // directly below the project's folder.
        EXPECT_TRUE(folder.startsWith(root)) << folder.toStdString();
        EXPECT_EQ(QFileInfo(folder).fileName(), c.folder);
        EXPECT_EQ(QFileInfo(folder).dir().dirName(), kProject);
    }
    void *added = nullptr, *existing = nullptr;
    Record record;
    Fill(record, "Sales", CloudCopy("Sales"));
    EXPECT_EQ(korvane_sync_client_add_obj_connection(nullptr, &record.value, &added, &existing), QCX_FAILED);
    EXPECT_EQ(korvane_sync_client_add_obj_connection(data, &record.value, nullptr, &existing), QCX_FAILED);
}

TEST_F(CloudConnectionTable, AnUpdateTakesTheCloudCopyAndKeepsWhatOnlyThisComputerKnows)
{
    const TAdmServerPtr server = CloudListed("Sales");
    // Values that exist only on this computer. The cloud copy below names another SSH host, so the
    // test can tell the field that is replaced from the password and its saved flag, which are
    // kept.
    SSHParam ssh;
    ssh.host = "jump.example.com";
    ssh.login = "local-ssh";
    ssh.password = "ssh secret";
    ssh.savepwd = true;
    server->options.sshParam = ssh;
    Record record;
    Fill(record, "Sales", CloudCopy("Sales", [](nlohmann::json &object) {
             object["host"] = "moved.example.com";
             object["ssh_host"] = "jump2.example.com";
         }));
    // Replaces the "hash-1" that Fill() wrote. Each later step brings a hash of its own, so the
    // pending hash shows which update was the last one taken.
    qcx_string_set(record.value.hash, "hash-2");
    record.value.sync = 1;
    EXPECT_EQ(korvane_sync_client_update_obj_connection(data, server.get(), &record.value), QCX_OK);
    EXPECT_EQ(server->sqlConnection()->address()->host(), "moved.example.com");
    EXPECT_EQ(server->qcxLastRetrievedHashTmp(), "hash-2");
    ASSERT_TRUE(server->options.sshParam);
    EXPECT_EQ(server->options.sshParam->host, "jump2.example.com");
    EXPECT_EQ(server->options.sshParam->password, "ssh secret") << "the saved password survives";
    EXPECT_TRUE(server->options.sshParam->savepwd);

    // A rename onto another connection of the project, or one of letter case only, is refused.
    CloudListed("Other");
    // "other" collides with the listed "Other" because case is ignored. "SALES" differs from the
    // connection's own name in case only.
    for (const char *name : {"other", "SALES"}) {
        Record rename;
        Fill(rename, name, CloudCopy(name));
        qcx_string_set(rename.value.hash, "hash-3");
        EXPECT_EQ(korvane_sync_client_update_obj_connection(data, server.get(), &rename.value), QCX_REFUSED)
            << name;
        EXPECT_EQ(server->name(), "Sales");
        // A refused rename takes nothing from the record, so "hash-3" must not show up.
        EXPECT_EQ(server->qcxLastRetrievedHashTmp(), "hash-2") << name;
    }

    // An open connection is never changed, not even its pending fields.
    server->sqlConnection()->setIsConnecting(true);
    qcx_string_set(record.value.hash, "hash-4");
    EXPECT_EQ(korvane_sync_client_update_obj_connection(data, server.get(), &record.value), QCX_REFUSED);
    EXPECT_EQ(server->qcxLastRetrievedHashTmp(), "hash-2");
    // Closed again, or the next update would be refused for being open before it got to the
    // missing file.
    server->sqlConnection()->setIsConnecting(false);

    // Without a file the pending fields still change, and the answer is 1.
    qcx_string_set(record.value.local_path, nullptr);
    record.value.dirty = 1;
    EXPECT_EQ(korvane_sync_client_update_obj_connection(data, server.get(), &record.value), QCX_FAILED);
    // QCX_FAILED does not mean that nothing changed: "hash-4", turned away while the connection
    // was open, is now taken, and so is the dirty flag. Only QCX_REFUSED left the pending fields
    // as they were.
    EXPECT_EQ(server->qcxLastRetrievedHashTmp(), "hash-4");
    EXPECT_TRUE(server->qcxDirtyFlag());
    EXPECT_EQ(korvane_sync_client_update_obj_connection(data, nullptr, &record.value), QCX_FAILED);
}

TEST_F(CloudConnectionTable, ARemovalDeletesOnlyTheConnectionsOwnCloudFolder)
{
    const QString outside = Home() + "/mine";
    const QString link = CloudFolder("Linked");
    QDir().mkpath(outside);
    QDir().mkpath(QFileInfo(link).absolutePath());
    // The link sits exactly where the cloud folder of "Linked" belongs, so comparing path texts
    // would accept it. Its target lies outside.
    ASSERT_TRUE(QFile::link(outside, link));
    const struct
    {
        const char *name;
        QString folder;
        // Tells whether the folder and its query.sql go with the connection. Only a folder that is
        // really the connection's own cloud folder does; in the other rows just the list entries
        // and the mapping go.
        bool deleted;
    } cases[] = {
        {"Sales", CloudFolder("Sales"), true},
        {"Mapped", outside, false},              // a folder the user chose elsewhere
        {"Other", CloudFolder("Sales2"), false}, // another connection's folder
        {"Linked", link, false},                 // leads elsewhere through a link
    };
    for (const auto &c : cases) {
        const TAdmServerPtr local = Listed("LOCAL", false);
        const TAdmServerPtr server = CloudListed(c.name);
        // Replaces the folder CloudListed() derived from the name. That is how "Other" comes to
        // point at the folder of "Sales2".
        server->setSavepath(c.folder);
        TAdmServer::deletedServers() << server;
        QDir().mkpath(c.folder);
        // The file stands for the user's work in the folder, and its presence after the removal
        // shows whether the folder was deleted. In the "Linked" row it is created through the link
        // and so lands in the outside folder.
        QFile kept(c.folder + "/query.sql");
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.close();
        // Each row has a mapping for its uuid, so the check below shows that a removal drops the
        // entry whether or not the folder is deleted.
        SetMappedConnectionsSettings(QVariantMap{{server->qcxUUID(), c.folder}});

        EXPECT_EQ(korvane_sync_client_remove_obj_connection(data, server.get()), QCX_OK) << c.name;
        EXPECT_EQ(TAdmServer::servers(), TAdmServerList{local}) << c.name;
        EXPECT_TRUE(TAdmServer::serversRemained().isEmpty());
        EXPECT_TRUE(TAdmServer::deletedServers().isEmpty());
        EXPECT_TRUE(GetMappedConnectionsSettings().toMap().isEmpty());
        EXPECT_EQ(QFileInfo::exists(c.folder + "/query.sql"), !c.deleted) << c.name;
        // Removes this round's LOCAL, since the next round compares the list with its own LOCAL
        // alone.
        TAdmServer::servers().clear();
    }
    EXPECT_TRUE(QFileInfo::exists(outside + "/query.sql"));

    // A connection the cloud knows no uuid of takes no other connection with it.
    const TAdmServerPtr local = Listed("LOCAL", false);
    const TAdmServerPtr pending = Listed("PENDING", false);
    // LOCAL has no uuid either, so a removal that matched by uuid alone would find the two equal
    // and take both.
    pending->setQcxUUIDTmp("");
    EXPECT_EQ(korvane_sync_client_remove_obj_connection(data, pending.get()), QCX_OK);
    EXPECT_EQ(TAdmServer::servers(), TAdmServerList{local});

    local->sqlConnection()->setIsConnecting(true);
    // An open connection is refused and stays listed, the same rule the update follows.
    EXPECT_EQ(korvane_sync_client_remove_obj_connection(data, local.get()), QCX_REFUSED);
    EXPECT_EQ(TAdmServer::servers(), TAdmServerList{local});
    local->sqlConnection()->setIsConnecting(false);
    EXPECT_EQ(korvane_sync_client_remove_obj_connection(data, nullptr), QCX_FAILED);
}

} // namespace
