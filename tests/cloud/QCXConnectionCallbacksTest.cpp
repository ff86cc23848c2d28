// The host's connection table called as the sync library calls it: the connections as JSON, one
// connection into the library's record, its JSON file, the lock and sync tests, the rename and the
// field setters.

#include "cloud/QCXConnectionCallbacks.h"
#include "cloud/QCXCenter.h"
#include "model/TAdmServer.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class ConnectionTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = QCXCenter::defaultCenter()->korvaneSyncData();
        kept = TAdmServer::servers();
        TAdmServer::servers().clear();
        TAdmServer::deletedServers().clear();
    }
    void TearDown() override
    {
        TAdmServer::servers() = kept;
        TAdmServer::deletedServers().clear();
    }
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
    static nlohmann::json Connections(void (*write)(struct_qcx_data *, struct_qcx_json *),
                                      struct_qcx_data *data)
    {
        struct_qcx_json *out = qcx_json_new();
        write(data, out);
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
    EXPECT_EQ(Connections(korvane_sync_client_get_obj_connections_json, data),
              nlohmann::json::parse(R"({"connections": [{"client_obj": )" +
                                    std::to_string(reinterpret_cast<uint64_t>(synced.get())) +
                                    R"(, "conn_type": "ORA", "sync": true, "conn_id": "c-CLOUDY",
                                        "conn_name": "CLOUDY", "hash": "h-CLOUDY", "dirty": true,
                                        "local_path": "", "s3_url": "", "proj_id": "p-1"}]})"));
    TAdmServer::deletedServers() << TAdmServer::servers().first();
    const nlohmann::json deleted = Connections(korvane_sync_client_get_obj_deleted_connections_json, data);
    ASSERT_EQ(deleted["connections"].size(), 1u) << "every deleted one, synced or not";
    EXPECT_EQ(deleted["connections"][0]["conn_name"], "LOCAL");
    EXPECT_TRUE(Connections(korvane_sync_client_get_obj_connections_json, nullptr).is_null());
}

TEST_F(ConnectionTable, TheRecordAndTheJsonFileDescribeTheConnection)
{
    const TAdmServerPtr server = Listed("CLOUDY", true);
    struct_qcx_connection_record record{};
    for (struct_qcx_string **text : {&record.uuid, &record.name, &record.hash, &record.local_path,
                                     &record.storage_url, &record.project_uuid})
        *text = qcx_string_new();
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
    EXPECT_EQ(QString::fromUtf8(written.readAll()), server->qcxSaveJson());
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json(data, server.get(), nullptr), QCX_FAILED);
    server->setName("");
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json(data, server.get(), "/tmp/x.json"), QCX_FAILED)
        << "no name";

    struct_qcx_string *out = qcx_string_new();
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json_template(data, 3, out), QCX_OK);
    EXPECT_EQ(nlohmann::json::parse(qcx_string_get(out))["conntype"], "Oracle");
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json_template(data, 4, out), QCX_OK);
    EXPECT_FALSE(qcx_string_valid(out)) << "a type without a connection class empties the text";
    EXPECT_EQ(korvane_sync_client_gen_obj_connection_json_template(nullptr, 3, out), QCX_FAILED);
    qcx_string_free(out);
}

TEST_F(ConnectionTable, LocksRenamesAndSettersChangeWhatTheyName)
{
    const TAdmServerPtr local = Listed("LOCAL", false);
    const TAdmServerPtr synced = Listed("CLOUDY", true);
    korvane_sync_client_lock_connections(data);
    EXPECT_TRUE(synced->qcxLocked());
    EXPECT_FALSE(local->qcxLocked()) << "only the synced ones";
    korvane_sync_client_unlock_connections(data);
    EXPECT_FALSE(synced->qcxLocked());

    EXPECT_EQ(korvane_sync_client_can_obj_connection_sync(data, synced.get()), 1) << "closed";
    EXPECT_EQ(korvane_sync_client_check_can_sync_and_set_obj_connection_lock(data, synced.get()), 1);
    EXPECT_TRUE(synced->qcxLocked());
    EXPECT_EQ(korvane_sync_client_can_obj_connection_sync(data, nullptr), 0);
    EXPECT_EQ(korvane_sync_client_check_can_sync_and_set_obj_connection_lock(nullptr, synced.get()), 0);

    struct_qcx_string *name = qcx_string_new();
    qcx_string_set(name, "RENAMED");
    synced->setOldName("CLOUDY");
    EXPECT_EQ(korvane_sync_client_rename_obj_connection(data, synced.get(), name), QCX_OK);
    EXPECT_EQ(synced->name(), "RENAMED");
    EXPECT_EQ(synced->oldName(), "RENAMED") << "no rename left for the next upload";
    EXPECT_EQ(korvane_sync_client_rename_obj_connection(data, synced.get(), nullptr), QCX_FAILED);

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
        int32_t flag;
        bool set;
    } flags[] = {{1, true}, {0, false}, {0x100, false}, {0x1ff, true}};
    for (const auto &f : flags) {
        korvane_sync_client_update_obj_connection_sync(data, synced.get(), f.flag);
        korvane_sync_client_update_obj_connection_dirty(data, synced.get(), f.flag);
        korvane_sync_client_update_obj_connection_lock(data, synced.get(), f.flag);
        EXPECT_EQ(synced->qcxSyncTmp(), f.set) << f.flag;
        EXPECT_EQ(synced->qcxDirtyFlag(), f.set) << f.flag;
        EXPECT_EQ(synced->qcxLocked(), f.set) << f.flag;
    }
}

} // namespace
