// The sync centre as the program reaches it (defaultCenter): the tables it hands the library at
// start, the account read from the library's records, the guard of a running sync, the weak delegate
// registries, the notifications and the maintenance flag.

#include "cloud/QCXCenter.h"
#include "cloud/sync/SyncState.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "support/CloudAccount.h"
#include "support/HeldQueue.h"
#include "support/PostedCalls.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <atomic>
#include <deque>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The operations the seam still carries.
class HeldBackend : public QCXCenterBackend
{
public:
    int addServer(TAdmServer &) override { return 0; }
    int updateServer(TAdmServer &, const QString &) override { return 0; }
    bool networkConnected() const override { return online; }
    // Offline a query sync hands over the local files only and counts as done.
    std::atomic<bool> online{true};
};

QStringList g_calledDelegates;

class QueryDelegate : public QObject, public QCXCenterQCXQueryDelegate
{
public:
    explicit QueryDelegate(QString name) : m_name(std::move(name)) {}
    void willSyncQueryWithCenter(QCXCenter *, const QCXCenterSyncData &) override
    {
        g_calledDelegates << m_name + " will";
    }
    void didSyncQueryWithCenter(QCXCenter *, bool success, bool, const QCXCenterSyncData &data) override
    {
        g_calledDelegates << QString("%1 did %2 %3").arg(m_name).arg(success).arg(data.serverName());
    }

private:
    QString m_name;
};

class Center : public ::testing::Test
{
protected:
    void SetUp() override
    {
        center = QCXCenter::defaultCenter();
        backend = std::make_shared<HeldBackend>();
        center->setBackend(backend);
        holder = TAdmServer::GetInstanceByServerType(3);
        holder->setName("ORCL");
        g_calledDelegates.clear();
    }
    void TearDown() override
    {
        center->operationQueue().waitUntilAllOperationsAreFinished();
        center->setBackend(nullptr);
        center->noteSyncResult(0);
        qcx_set_data_ticket_granting_ticket(center->korvaneSyncData(), nullptr, 0);
        qcx_set_data_user_info(center->korvaneSyncData(), nullptr);
    }
    QCXCenterQuerySyncData data() const { return QCXCenterQuerySyncData::querySyncDataByLevelObject(holder); }
    // Syncs the holder's queries from the main thread and waits for the completion there.
    void syncOnce()
    {
        backend->online = false;
        bool done = false;
        center->syncQueryWithData(data(), [&](bool, bool) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }

    QCXCenter *center = nullptr;
    std::shared_ptr<HeldBackend> backend;
    TAdmServerPtr holder;
};

TEST_F(Center, TheFirstUseRegistersTheEightHostTablesInTheLibrarysOrder)
{
    int32_t order[16] = {};
    const int32_t count = qcx_global_callback_registrations(order, 16);
    ASSERT_GE(count, 8);
    const int32_t expected[] = {QCX_TABLE_SYSTEM,
                                QCX_TABLE_URL,
                                QCX_TABLE_AUTH,
                                QCX_TABLE_CLIENT_PROJECT,
                                QCX_TABLE_CLIENT_CONNECTION,
                                QCX_TABLE_CLIENT_FILE,
                                QCX_TABLE_CLIENT_VGROUP,
                                QCX_TABLE_CLIENT_USER_ACTION};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(order[i], expected[i]) << i;
    EXPECT_EQ(center->korvaneSyncData()->client, center) << "the record's client is the centre";
    // The library fetches one object at a time: the parallel-download slot is left empty.
    EXPECT_TRUE(korvanesync::UserActionTable().ask_user_action_for_obj);
    EXPECT_FALSE(korvanesync::UserActionTable().parallel_download_s3_object_async);
}

TEST_F(Center, WithoutAServiceAddressACallAnswersOneWithItsKey)
{
    // A new user: nothing in Preferences, nothing in the environment.
    ASSERT_TRUE(qgetenv("KORVANE_SYNC_SERVICE").isEmpty());
    center->updateServiceAddress();
    std::promise<void> ran;
    std::atomic<bool> called{false};
    center->retrieveDiskQuotaDetailWithCompletion([&] { called = true; });
    center->priorityOperationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(called) << "signed out: nothing is asked";

    CloudAccount account("U-1", "ada", "Ada", true);
    account.activate();
    center->retrieveDiskQuotaDetailWithCompletion([&] {
        called = true;
        ran.set_value();
    });
    ASSERT_EQ(ran.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(called);
    const int64_t errorNo = qcx_get_data_error_no(center->korvaneSyncData());
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxnosyncservice");
    EXPECT_EQ(QCXCenter::errorMessageWithErrorNumber(static_cast<int>(errorNo)),
              Localized("qcxnosyncservice"));
    account.deactivate();
}

TEST_F(Center, SignedOutAnAddOrAnUpdateWaitsPendingForTheNextSync)
{
    center->setBackend(nullptr);
    ASSERT_FALSE(center->isLogin());
    const struct
    {
        const char *name;
        void (*call)(QCXCenter &, TAdmServer &, const std::function<void(int)> &);
    } calls[] = {
        {"add", [](QCXCenter &c, TAdmServer &s,
                   const std::function<void(int)> &done) { c.addToSyncAsyncWithAdmServer(s, done); }},
        {"update",
         [](QCXCenter &c, TAdmServer &s, const std::function<void(int)> &done) {
             c.updateToSyncAsyncWithAdmServer(s, s.name(), done);
         }},
    };
    for (const auto &c : calls) {
        const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
        server->setName("SALES");
        int code = -1;
        c.call(*center, *server, [&](int result) { code = result; });
        EXPECT_EQ(code, 0) << c.name << ": kept, not refused";
        EXPECT_TRUE(server->qcxSync()) << c.name;
        EXPECT_TRUE(server->qcxDirtyFlag()) << c.name << ": sent at the next sync";
    }
}

TEST_F(Center, TheAccountIsReadFromTheLibrarysRecords)
{
    QByteArray png;
    {
        QImage red(3, 2, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    struct Case
    {
        const char *name;
        bool user;
        const char *first, *last;
        int64_t used, total;
        QString fullName, quota;
        float share;
        bool full;
        bool avatar;
    } cases[] = {
        {"no user record", false, nullptr, nullptr, 0, 0, "", Localized("naused"), 0, false, false},
        {"first name only", true, "Ada", nullptr, 0, 0, "", Localized("naused"), 0, false, false},
        {"both names, no total", true, "Ada", "Lovelace", 5, 0, "Ada Lovelace", Localized("naused"), 0, false,
         false},
        {"part used", true, "Ada", "Lovelace", 40, 100, "Ada Lovelace",
         LocalizedWithArguments("numberofusedunits", {"40", "100"}), 0.4f, false, true},
        {"all used", true, "Ada", "", 100, 100, "Ada ",
         LocalizedWithArguments("numberofusedunits", {"100", "100"}), 1.0f, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qcx_user_info_fields fields{};
        fields.user_uuid = "U-7";
        fields.korvane_id = "ada@example.org";
        fields.first_name = c.first;
        fields.last_name = c.last;
        fields.used_units = c.used;
        fields.total_units = c.total;
        fields.plan_type = 2;
        if (c.avatar) {
            fields.avatar = reinterpret_cast<const unsigned char *>(png.constData());
            fields.avatar_size = static_cast<uint64_t>(png.size());
        }
        qcx_set_data_user_info(center->korvaneSyncData(), c.user ? &fields : nullptr);
        EXPECT_EQ(center->name(), c.fullName);
        EXPECT_EQ(center->quotaString(), c.quota);
        EXPECT_FLOAT_EQ(center->percentageOfUsedQuota(), c.share);
        EXPECT_EQ(center->isFullQuota(), c.full);
        EXPECT_EQ(center->uuid(), c.user ? "U-7" : "");
        EXPECT_EQ(center->korvaneID(), c.user ? "ada@example.org" : "");
        EXPECT_EQ(center->planType(), c.user ? 2 : -1);
        const QImage avatar = center->avatar();
        if (c.avatar) {
            EXPECT_EQ(avatar.size(), QSize(3, 2));
            EXPECT_EQ(avatar.pixelColor(0, 0), QColor(Qt::red));
        } else {
            EXPECT_FALSE(avatar.isNull());
            EXPECT_EQ(avatar, QCXCenter::defaultAvatar());
        }
    }
    EXPECT_FALSE(center->isLogin()) << "a user record without a ticket is signed out";
    qcx_set_data_ticket_granting_ticket(center->korvaneSyncData(), "T", 0);
    EXPECT_TRUE(center->isLogin());
    EXPECT_FALSE(center->isLoginExpired());
    qcx_set_data_ticket_granting_ticket(center->korvaneSyncData(), "T", 1);
    EXPECT_TRUE(center->isLoginExpired());
}

TEST_F(Center, ASecondSyncOfAHolderStillSyncingReturnsAtOnceAndNeverCompletes)
{
    QStringList notices;
    QObject context;
    for (const char *name : {QCXObjectWillSyncNotification, QCXObjectDidSyncNotification})
        NotificationCenter::defaultCenter().addObserver(name, &context, [&notices](const Notification &n) {
            const auto named =
                n.userInfo.value(QCX_NOTIFY_KEY_USERDATA).value<std::shared_ptr<const QCXCenterSyncData>>();
            notices << QString("%1 %2 %3 %4")
                           .arg(n.name)
                           .arg(n.userInfo.value(QCX_NOTIFY_KEY_OBJECT_TYPE).toInt())
                           .arg(n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT, "-").toString())
                           .arg(named ? named->serverName() : "none");
        });
    // The serial queue held: the first sync waits behind it, a second of the same holder is dropped.
    backend->online = false;
    HeldQueue held(center->operationQueue());
    int firstDone = 0, secondDone = 0;
    center->syncQueryWithData(data(), [&](bool success, bool changed) {
        EXPECT_TRUE(success) << "offline counts as done";
        EXPECT_FALSE(changed);
        ++firstDone;
    });
    center->syncQueryWithData(data(), [&](bool, bool) { ++secondDone; });
    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstDone == 1; }, 5000));
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(RunPostedCalls()) << "the second sync's answer would be posted by now";
    EXPECT_EQ(secondDone, 0);

    EXPECT_EQ(notices, (QStringList{"QCXObjectWillSyncNotification 5 - ORCL",
                                    "QCXObjectDidSyncNotification 5 0 ORCL"}));

    syncOnce();
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices.size() == 4; }, 5000)) << "the key is free again";
}

TEST_F(Center, OnlyLiveDelegatesOfTheProtocolAreTold)
{
    auto kept = std::make_unique<QueryDelegate>("kept");
    auto *released = new QueryDelegate("released");
    QObject bystander;
    center->addQCXQueryDelegate(kept.get());
    center->addQCXQueryDelegate(released);
    center->addQCXQueryDelegate(&bystander);
    center->addQCXQueryDelegate(kept.get());
    delete released;
    EXPECT_EQ(center->delegates(QCXCenter::Query), (QList<QObject *>{kept.get(), &bystander}));
    syncOnce();
    EXPECT_EQ(g_calledDelegates, (QStringList{"kept will", "kept did 1 ORCL"}));

    center->removeQCXQueryDelegate(kept.get());
    g_calledDelegates.clear();
    syncOnce();
    EXPECT_TRUE(g_calledDelegates.isEmpty());
    center->removeQCXQueryDelegate(&bystander);
}

// The one who asked for a sign-in is told of it on the main thread, however the answer comes back;
// the answer decides the maintenance flag before the delegate hears it.
TEST_F(Center, TheSignInsDelegateIsToldOnTheMainThreadAfterTheFlagFollowsTheResult)
{
    struct Told : QCXCenterLoginDelegate
    {
        void willQcxLoginWithCenter(QCXCenter *center) override
        {
            lines << QString("will main %1").arg(QThread::currentThread() == qApp->thread());
            EXPECT_EQ(center, QCXCenter::defaultCenter());
        }
        void didQcxLoginWithCenter(QCXCenter *center, int result, int errorNo) override
        {
            lines << QString("did %1 %2 main %3 maintenance %4")
                         .arg(result)
                         .arg(errorNo)
                         .arg(QThread::currentThread() == qApp->thread())
                         .arg(center->isUnderMaintenance());
        }
        QStringList lines;
    } told;
    const struct
    {
        int result;
        int64_t errorNo;
        bool maintenance;
    } rows[] = {{7, 0, true}, {1, 1002, false}, {7, 0, true}, {0, 0, false}};
    for (const auto &r : rows) {
        told.lines.clear();
        // From a worker thread, as a completion queued elsewhere would come.
        auto worker = std::async(std::launch::async, [&] {
            center->willQcxLoginWithDelegate(&told);
            center->didQcxLoginWithResult(r.result, r.errorNo, &told);
        });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000))
            << "the worker waits for the main thread to tell the delegate";
        EXPECT_EQ(
            told.lines,
            (QStringList{
                "will main 1",
                QString("did %1 %2 main 1 maintenance %3").arg(r.result).arg(r.errorNo).arg(r.maintenance)}))
            << r.result;
        EXPECT_EQ(center->isUnderMaintenance(), r.maintenance) << r.result;
    }
    // Nobody to tell: the flag still follows.
    center->didQcxLoginWithResult(7, 0, nullptr);
    EXPECT_TRUE(center->isUnderMaintenance());
    center->willQcxLoginWithDelegate(nullptr);
}

TEST_F(Center, TheMainControllerIsSetOnceAndTheDeviceIsDescribed)
{
    QObject first, second;
    center->setMainController(&first);
    EXPECT_THROW(center->setMainController(&second), std::logic_error);
    EXPECT_EQ(center->mainController(), &first);
    const QString version = QString::fromUtf8(qcx_string_get(center->korvaneSyncData()->device_os_version));
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(version).hasMatch())
        << version.toStdString();
    EXPECT_EQ(center->korvaneSyncData()->started, 1);
    center->removeFromAllDelegates(&first);
    EXPECT_EQ(center->mainController(), nullptr);
    center->setMainController(&second);
    center->removeFromAllDelegates(&second);
}

} // namespace
