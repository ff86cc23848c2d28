// The centre's one-file query operations while offline, the guard of container syncs across schemas,
// the dirty-flag report without a synced list, and which query holder a dirty-flag report redraws.

#include "QueryTold.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXQueryHolders.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/NotificationCenter.h"
#include "support/CloudAccount.h"
#include "support/HeldQueue.h"
#include "support/PostedCalls.h"

#include <QTest>
#include <future>
#include <gtest/gtest.h>

namespace {

// Offline: the seam's network answer.
class OfflineBackend : public QCXCenterBackend
{
public:
    int addServer(TAdmServer &) override { return 0; }
    int updateServer(TAdmServer &, const QString &) override { return 0; }
    bool networkConnected() const override { return false; }
};

class CenterQueryOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        center = QCXCenter::defaultCenter();
        center->setBackend(std::make_shared<OfflineBackend>());
        server = TAdmServer::GetInstanceByServerType(3);
        server->setName("ORCL");
        server->setQcxSyncTmp(true);
        server->setQcxUUIDTmp("C-1");
        server->setQcxProjectUUIDTmp("P-1");
        server->qcxCommitTmp();
        for (const char *name : {"SCOTT", "HR"}) {
            auto schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
            schema->setName(name);
            schema->setServer(server);
            schemas.push_back(schema);
        }
        query = std::make_shared<TAdmQuery>();
        query->init();
        query->setHolder(schemas[0]);
        query->setName("report");
        for (const char *name : {QCXObjectWillAddOrUpdateNotification, QCXObjectDidAddOrUpdateNotification,
                                 QCXObjectWillDeleteNotification, QCXObjectDidDeleteNotification,
                                 QCXObjectWillRenameNotification, QCXObjectDidRenameNotification})
            NotificationCenter::defaultCenter().addObserver(name, &context, [this](const Notification &n) {
                notices << QString("%1 %2 %3")
                               .arg(n.name)
                               .arg(n.userInfo.value(QCX_NOTIFY_KEY_OBJECT_TYPE).toInt())
                               .arg(n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT, "-").toString());
            });
    }
    void TearDown() override
    {
        center->operationQueue().waitUntilAllOperationsAreFinished();
        center->setBackend(nullptr);
    }
    QCXCenter *center = nullptr;
    TAdmServerPtr server;
    std::vector<std::shared_ptr<TAdmSchema>> schemas;
    std::shared_ptr<TAdmQuery> query;
    QObject context;
    QStringList notices;
};

TEST_F(CenterQueryOperations, OfflineEachOperationRunsTheWindowCallsNothingAndReportsFailure)
{
    QueryTold delegate;
    center->addQCXQueryDelegate(&delegate);
    const struct
    {
        const char *name;
        std::function<void(const std::function<void(bool)> &)> run;
        QStringList told, notices;
    } cases[] = {
        {"add or update",
         [&](const auto &done) { center->addOrUpdateToSyncAsyncWithAdmFile(query, done); },
         {"will add", "did add 0"},
         {"QCXObjectWillAddOrUpdateNotification 5 -", "QCXObjectDidAddOrUpdateNotification 5 -1",
          "QCXObjectDidAddOrUpdateNotification 3 -1"}},
        {"remove",
         [&](const auto &done) { center->removeFromSyncAndDeleteAsyncWithAdmFile(query, done); },
         {"will delete", "did delete 0"},
         {"QCXObjectWillDeleteNotification 5 -", "QCXObjectDidDeleteNotification 5 -1",
          "QCXObjectDidAddOrUpdateNotification 3 -1"}},
        {"rename",
         [&](const auto &done) { center->renameInSyncAsyncWithAdmFile(query, "monthly", done); },
         {"will rename", "did rename 0"},
         {"QCXObjectWillRenameNotification 5 -", "QCXObjectDidRenameNotification 5 -1",
          "QCXObjectDidAddOrUpdateNotification 3 -1"}},
    };
    for (const auto &c : cases) {
        delegate.told.clear();
        notices.clear();
        int completions = 0;
        bool success = true;
        c.run([&](bool s) {
            ++completions;
            success = s;
        });
        EXPECT_EQ(completions, 1) << c.name << ": before the call returns";
        EXPECT_FALSE(success) << c.name;
        EXPECT_EQ(delegate.told, c.told) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.size() == 3; }, 5000)) << c.name;
        EXPECT_EQ(notices, c.notices) << c.name;
    }
    EXPECT_EQ(query->name(), "report") << "nothing renamed";
    center->removeQCXQueryDelegate(&delegate);
}

TEST_F(CenterQueryOperations, ASyncOfAnotherSchemaIsQueuedAndADirtyFlagReportWithoutAListStillCompletes)
{
    HeldQueue held(center->operationQueue());
    QStringList done, posted;
    NotificationCenter::defaultCenter().addObserver(
        QCXObjectDidSyncNotification, &context, [&](const Notification &n) {
            posted << QString("%1 %2")
                          .arg(n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt())
                          .arg(n.userInfo.value(QCX_NOTIFY_KEY_CLIENT_SIDE_CHANGED).toBool());
        });
    for (int i : {0, 0, 1})
        center->syncQueryWithData(QCXCenterQuerySyncData::querySyncDataByLevelObject(schemas[size_t(i)]),
                                  [&, i](bool success, bool changed) {
                                      done << QString("%1 %2 %3").arg(i).arg(success).arg(changed);
                                  });
    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 2 && posted.size() == 2; }, 5000));
    // The dropped sync would have answered by the time the queue is idle and its posts have run.
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(RunPostedCalls());

    EXPECT_EQ(done, (QStringList{"0 1 0", "1 1 0"}))
        << "the second of SCOTT was dropped, HR's ran; offline is success with nothing changed here";
    EXPECT_EQ(posted, (QStringList{"0 0", "0 0"}));

    // Nothing synced for this container: no list, and still the completion and the report.
    int results = -1;
    bool completed = false;
    NotificationCenter::defaultCenter().addObserver(
        QCXObjectDidUpdateDirtyFlagNotification, &context,
        [&](const Notification &n) { results = n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt(); });
    center->updateQueryDirtyFlagAsyncWithData(QCXCenterQuerySyncData::querySyncDataByLevelObject(schemas[1]),
                                              true, [&] { completed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed && results == 0; }, 5000));
}

TEST(QueryHolderRefresh, OnlyTheNamedHolderOfItsOwnContainerIsRedrawn)
{
    TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    server->setName("ORCL");
    server->setQcxProjectUUIDTmp("P-1");
    server->qcxCommitTmp();
    auto scott = TAdmSchema::GetInstanceByContext(server->sqlConnection());
    scott->setName("SCOTT");
    scott->setServer(server);
    TAdmServerPtr other = TAdmServer::GetInstanceByServerType(3);
    other->setName("OTHER");
    const auto queryData = [](const TAdmObjectPtr &holder) {
        return QVariant::fromValue(
            std::shared_ptr<const QCXCenterSyncData>(std::make_shared<QCXCenterQuerySyncData>(
                QCXCenterQuerySyncData::querySyncDataByLevelObject(holder))));
    };
    // A report about SCOTT whose data names another holder's container.
    auto foreign =
        std::make_shared<QCXCenterQuerySyncData>(QCXCenterQuerySyncData::querySyncDataByLevelObject(other));
    foreign->holder = scott;
    const QVariant plain = QVariant::fromValue(std::shared_ptr<const QCXCenterSyncData>(
        QCXCenterSyncData::syncDataWithUUID("C-1", 3, "ORCL", "default", "SCOTT", "P-1")));
    const struct
    {
        const char *name;
        int type;
        QVariant data;
        TAdmObjectPtr redrawn;
    } cases[] = {
        {"the schema", 5, queryData(scott), scott},
        {"the connection", 5, queryData(server), server},
        {"a data of another container", 5,
         QVariant::fromValue(std::shared_ptr<const QCXCenterSyncData>(foreign)), nullptr},
        {"not a query sync data", 5, plain, nullptr},
        {"no data", 5, QVariant(), nullptr},
        {"a virtual group report", 3, queryData(scott), nullptr},
        {"a model report", 4, queryData(scott), nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            QueryHolderToRefresh({{QCX_NOTIFY_KEY_OBJECT_TYPE, c.type}, {QCX_NOTIFY_KEY_USERDATA, c.data}}),
            c.redrawn)
            << c.name;
}

TEST(CachedQueryInfo, AuthorsTimesAndSizeComeFromTheObjectOfTheQuerysName)
{
    const auto query = std::make_shared<TAdmQuery>();
    query->init();
    // Stored decomposed on disk; the library names it in NFC.
    query->setName(QStringLiteral("Cafe") + QChar(0x0301));
    const std::string name = "Caf\u00e9";
    const auto answer = [&](const std::string &info) {
        return R"({"objects": [{"object_name": "other", "object_info": {"file_size": 9}}, {"object_name": ")" +
               name + R"(", "object_info": )" + info + "}]}";
    };
    const std::string full =
        R"({"created_user_info": {"first_name": "Ada", "last_name": "Lovelace", "email": "ada@x"},
            "modified_user_info": {"first_name": "Bob", "email": "bob@x"},
            "created_timestamp": 1700000000, "modified_timestamp": 1700000100, "file_size": 17})";
    const struct
    {
        const char *what;
        std::string answer;
        bool taken;
        QString created, modified; // after the answer, from "old"
        int64_t createdAt, size;
    } cases[] = {
        {"both names, a first name alone", answer(full), true, "Ada Lovelace", "Bob", 1700000000, 17},
        {"a last name alone, no names",
         answer(R"({"created_user_info": {"last_name": "Lovelace", "email": "a@x"},
                    "modified_user_info": {"email": "bob@x"}})"),
         true, "Lovelace", "bob@x", 0, 0},
        {"no user information, no numbers", answer("{}"), true, "", "", 0, 0},
        {"information that is no object", answer("[1]"), true, "", "", 0, 0},
        {"no information", R"({"objects": [{"object_name": ")" + name + R"("}]})", false, "old", "old", -5,
         -5},
        {"another query only", R"({"objects": [{"object_name": "other", "object_info": {}}]})", false, "old",
         "old", -5, -5},
        {"a name that is no text", R"({"objects": [{"object_name": 7, "object_info": {}}]})", false, "old",
         "old", -5, -5},
        {"not JSON", "objects", false, "old", "old", -5, -5},
    };
    for (const auto &c : cases) {
        query->setQcxCreatedUser("old");
        query->setQcxModifiedUser("old");
        query->setQcxCreatedTimestamp(-5);
        query->setQcxFileSize(-5);
        EXPECT_EQ(TakeCachedQueryInfo(*query, c.answer), c.taken) << c.what;
        EXPECT_EQ(query->qcxCreatedUser(), c.created) << c.what;
        EXPECT_EQ(query->qcxModifiedUser(), c.modified) << c.what;
        EXPECT_EQ(query->qcxCreatedTimestamp(), c.createdAt) << c.what;
        EXPECT_EQ(query->qcxFileSize(), c.size) << c.what;
    }
}

} // namespace
