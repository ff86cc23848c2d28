// The centre's handling of a pushed message as the library hands it over, and the virtual-group and
// user-action entries of the host's tables: profile folders, the plan question's answer and a group's
// record.

#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXVGroupCallbacks.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/NotificationCenter.h"
#include "support/PostedCalls.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What the centre told a push delegate and posted.
class PushRecorder : public QObject, public QCXCenterQCXPushDelegate
{
public:
    explicit PushRecorder(QCXCenter *center) : m_center(center)
    {
        center->addQCXPushDelegate(this);
        NotificationCenter &nc = NotificationCenter::defaultCenter();
        nc.addObserver(QCXDidReceivedPushNotification, this,
                       [this](const Notification &n) { pushPosted.push_back(n.userInfo); });
        nc.addObserver(QCXActivityDidChangedNotification, this, [this](const Notification &n) {
            const auto data =
                n.userInfo.value(QCX_NOTIFY_KEY_USERDATA).value<std::shared_ptr<const QCXCenterSyncData>>();
            activityFor.push_back(data && data->projectUUID() ? QString::fromUtf8(data->projectUUID())
                                                              : QString());
        });
    }
    ~PushRecorder() override
    {
        m_center->removeQCXPushDelegate(this);
        NotificationCenter::defaultCenter().removeObservers(this);
    }
    void didReceivePushNotificationWithData(const QCXCenterPushNotificationData *data) override
    {
        told.push_back(data ? data->affected_obj_type : -1);
    }
    std::vector<int> told; // -1: none
    std::vector<QVariantMap> pushPosted;
    QStringList activityFor;

private:
    QCXCenter *m_center;
};

class CenterPush : public ::testing::Test
{
protected:
    void SetUp() override
    {
        center = QCXCenter::defaultCenter();
        kept = TAdmProject::projects();
        project = TAdmProject::initWithAdmObject();
        project->setName("P");
        project->setQcxProjectUUID("6a3e0c1e-0000-4000-8000-00000000000p");
        TAdmProject::projects() = {project};
    }
    void TearDown() override
    {
        center->operationQueue().waitUntilAllOperationsAreFinished();
        center->setNetworkProbe({});
        qcx_set_data_ticket_granting_ticket(center->korvaneSyncData(), nullptr, 0);
        TAdmProject::projects() = kept;
    }
    // Hands the message over as the library's listener does, and lets the queues and posts run.
    void Push(const std::string &message)
    {
        korvane_sync_client_notify_incoming_push(center->korvaneSyncData(), message.c_str());
        bool drained = false;
        center->operationQueue().addOperation([&drained] { drained = true; });
        ASSERT_TRUE(QTest::qWaitFor([&drained] { return drained; }, 5000));
        ASSERT_TRUE(RunPostedCalls()) << "the posts queued on the main thread";
    }
    QCXCenter *center = nullptr;
    TAdmProjectPtr project;
    QList<TAdmProjectPtr> kept;
};

TEST_F(CenterPush, EachMessageIsToldAndPostedAsTheSignInAndTheNetworkAllow)
{
    const std::string id = project->qcxProjectUUID().toStdString();
    const std::string activity = R"({"kind": "activity", "proj_id": ")" + id + R"("})";
    struct Case
    {
        const char *what;
        bool signedIn, online;
        std::string message;
        std::vector<int> told;
        size_t posted;
        QStringList activityFor;
    };
    const std::vector<Case> cases = {
        {"signed out", false, true, activity, {}, 0, {}},
        // Offline the library is not asked: the delegates hear of nothing, no project is named.
        {"offline", true, false, activity, {-1}, 1, {}},
        // The project's activities changed: nothing the tree shows, but its feed is told.
        {"activity of a held project", true, true, activity, {-1}, 1, {project->qcxProjectUUID()}},
        {"activity of another project",
         true,
         true,
         R"({"kind": "activity", "proj_id": "elsewhere"})",
         {-1},
         1,
         {}},
        {"not a message", true, true, "{", {-1}, 1, {}},
    };
    for (const Case &c : cases) {
        qcx_set_data_ticket_granting_ticket(center->korvaneSyncData(), c.signedIn ? "T" : nullptr, 0);
        center->setNetworkProbe([online = c.online] { return online; });
        PushRecorder recorder(center);
        Push(c.message);
        EXPECT_EQ(recorder.told, c.told) << c.what;
        ASSERT_EQ(recorder.pushPosted.size(), c.posted) << c.what;
        for (const QVariantMap &info : recorder.pushPosted)
            EXPECT_TRUE(info.isEmpty()) << c.what << ": no push data, an empty user info";
        EXPECT_EQ(recorder.activityFor, c.activityFor) << c.what;
    }
}

TEST(UserActionCallbacks, TheProfileFolderOfEachServerType)
{
    struct_qcx_data *data = QCXCenter::defaultCenter()->korvaneSyncData();
    const QString profiles = QCXCenter::profileDirectory();
    EXPECT_TRUE(profiles.endsWith("/Profiles"));
    const std::pair<int32_t, QString> cases[] = {
        {3, "/ORA"}, {1, "/MYSQL"}, {2, "/PGSQL"}, {4, "/SQLITE"}, {5, "/MSSQL"}, {6, "/MARIADB"}, {9, "/"}};
    struct_qcx_string *out = qcx_string_new();
    for (const auto &[type, tail] : cases) {
        korvane_sync_client_get_profiles_directory_with_conn_type(data, type, out);
        EXPECT_EQ(QString::fromUtf8(qcx_string_get(out)), profiles + tail) << type;
    }
    korvane_sync_client_get_profiles_directory(data, out);
    EXPECT_EQ(QString::fromUtf8(qcx_string_get(out)), profiles);
    qcx_string_set(out, "kept");
    korvane_sync_client_get_profiles_directory_with_conn_type(nullptr, 3, out);
    EXPECT_STREQ(qcx_string_get(out), "kept") << "nothing without the record";
    korvane_sync_client_get_vgroup_json_file_name(data, out);
    EXPECT_STREQ(qcx_string_get(out), "vgroup.json");
    // A group's temporary folder is made, under the name in its precomposed form.
    korvane_sync_client_get_obj_vgroup_temp_path(data, "Re\u0301sume\u0301", out);
    const QString temp = CompanyApplicationSupportFolder() + QString::fromUtf8("/.tmp/R\u00e9sum\u00e9");
    EXPECT_EQ(QString::fromUtf8(qcx_string_get(out)), temp);
    EXPECT_TRUE(QFileInfo(temp).isDir());
    qcx_string_free(out);
}

TEST(UserActionCallbacks, OnlyAnUpgradeOrPlanAnswerAsksForThePlanPageOnce)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    int asked = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(QCXDidRequestManagingPlanNotification, &observer,
                                                    [&asked](const Notification &) { ++asked; });
    struct_qcx_obj_record record{};
    struct_qcx_obj obj{2, &record};
    const std::pair<int32_t, int> cases[] = {{QCX_ACTION_MANAGE_PLAN, 1},
                                             {QCX_ACTION_UPGRADE, 1},
                                             {QCX_ACTION_KEEP_LOCAL, 0},
                                             {QCX_ACTION_GIVE_UP, 0}};
    for (const auto &[action, posts] : cases) {
        asked = 0;
        korvane_sync_client_do_user_action_for_obj(center->korvaneSyncData(), &obj, action);
        EXPECT_TRUE(RunPostedCalls()) << action;

        EXPECT_EQ(asked, posts) << action;
    }
    NotificationCenter::defaultCenter().removeObservers(&observer);
}

// A group of objects as the library may be handed one.
class TestGroup : public QCXVirtualGroup
{
public:
    explicit TestGroup(TAdmObject *parent) : m_parent(parent) {}
    QString name() const override { return QStringLiteral("Reports"); }
    int qcxTypeId() const override { return 12; }
    QString qcxProjectUUID() const override { return QStringLiteral("proj-1"); }
    TAdmObject *parent() const override { return m_parent; }
    void setQcxDirtyFlag(bool dirty) override { this->dirty = dirty; }
    bool dirty = false;

private:
    TAdmObject *m_parent;
};

TEST(VGroupCallbacks, AGroupsRecordNamesItsConnectionDatabaseAndSchema)
{
    struct_qcx_data *data = QCXCenter::defaultCenter()->korvaneSyncData();
    TAdmServerPtr connection = TAdmServer::GetInstanceByServerType(3);
    connection->setName("ORCL");
    connection->setQcxUUIDTmp("conn-9");
    auto schema = TAdmSchema::GetInstanceByContext(connection->sqlConnection());
    schema->setName("HR");
    schema->setServer(connection);
    const auto text = [](const struct_qcx_string *s) { return std::string(qcx_string_get(s)); };
    struct Case
    {
        const char *what;
        TAdmObject *parent;
        int32_t serverType;
        std::string connectionName, connectionUuid, catalog, schemaName;
    };
    const Case cases[] = {
        {"a schema directly under the connection", schema.get(), 3, "ORCL", "conn-9", "default", "HR"},
        {"the connection itself", connection.get(), 3, "ORCL", "conn-9", "", ""},
        {"no parent", nullptr, 0, "", "", "", ""},
    };
    for (const Case &c : cases) {
        TestGroup group(c.parent);
        struct_qcx_vgroup_record record{};
        korvane_sync_client_get_obj_vgroup_by_ptr(data, &group, &record);
        EXPECT_EQ(record.group, &group) << c.what;
        EXPECT_EQ(record.type, 12) << c.what;
        EXPECT_EQ(text(record.name), "Reports") << c.what;
        EXPECT_EQ(text(record.project_uuid), "proj-1") << c.what;
        EXPECT_EQ(record.server_type, c.serverType) << c.what;
        EXPECT_EQ(text(record.connection_name), c.connectionName) << c.what;
        EXPECT_EQ(text(record.connection_uuid), c.connectionUuid) << c.what;
        EXPECT_EQ(text(record.catalog_name), c.catalog) << c.what;
        EXPECT_EQ(text(record.schema_name), c.schemaName) << c.what;
        for (struct_qcx_string *field :
             {record.name, record.project_uuid, record.connection_name, record.connection_uuid,
              record.catalog_name, record.schema_name, record.reserved3[0], record.reserved3[1]})
            qcx_string_free(field);
    }
    TestGroup group(schema.get());
    korvane_sync_client_update_obj_vgroup_dirty(data, &group, 1);
    EXPECT_TRUE(group.dirty);
}

} // namespace
