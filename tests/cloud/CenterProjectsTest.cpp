// The centre's project and member operations against the started service, signed in as a user is:
// what a second list sync while one runs does, what reaches delegates and observers, the member
// list's two reports, a stale load of the same tag dropped, what each call does offline, the
// maintenance flag, and the members' missing pictures downloaded for the delegate that asked while it
// lives.

#include "SyncServiceSuite.h"
#include "app/CloudCenter.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/HeldQueue.h"
#include "support/PostedCalls.h"

#include <QFile>
#include <QObject>
#include <QTest>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kProjectsPassword = "copper kettle 8 whistles";

// Every call a project delegate hears, in order.
class ProjectListener : public QObject, public QCXCenterQCXProjectDelegate
{
public:
    void willSyncProjectWithCenter(QCXCenter *) override { heard << "will sync"; }
    void didSyncProjectWithCenter(QCXCenter *, bool success, bool changed) override
    {
        heard << QString("did sync %1 %2").arg(success).arg(changed);
    }
    void willAddOrUpdateProjectWithCenter(QCXCenter *) override { heard << "will add"; }
    void didAddOrUpdateProjectWithCenter(QCXCenter *, bool success) override
    {
        heard << QString("did add %1").arg(success);
    }
    void willDeleteProjectWithCenter(QCXCenter *) override { heard << "will delete"; }
    void didDeleteProjectWithCenter(QCXCenter *, bool success) override
    {
        heard << QString("did delete %1").arg(success);
    }
    QStringList heard;
};

// What an avatar delegate hears; the interface second, so its address is not the object's.
class AvatarListener : public QObject, public QCXCenterAvatarsAsyncDownloadDelegate
{
public:
    struct Heard
    {
        bool success, onMainThread;
        QString json;
    };
    void didAsyncDownloadAvatars(bool success, const QString &json) override
    {
        heard.push_back({success, IsMainThread(), json});
    }
    std::vector<Heard> heard;
};

class CenterProjects : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite() { StartService("center-projects"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        for (const char *name : {"ada@example.com", "bob@example.com"})
            ASSERT_TRUE(MakeAccount({{"name", name}, {"password", kProjectsPassword}}));
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kProjectsPassword),
                  QCX_OK);
        kept = TAdmProject::projects();
        TAdmProject::projects().clear();
        center->addQCXProjectDelegate(&listener);
        // What earlier tests posted for later is not this test's.
        Settle();
        notices.clear();
    }
    void TearDown() override
    {
        center->removeQCXProjectDelegate(&listener);
        center->setNetworkProbe({});
        ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/projects/list"})").first, 200);
        korvane::test::SignOutCenter();
        TAdmProject::projects() = kept;
    }
    // Runs the main thread until the serial queue is idle and what it posted has arrived.
    void Settle()
    {
        center->operationQueue().waitUntilAllOperationsAreFinished();
        EXPECT_TRUE(WaitForDispatchedWork(20000)) << "the centre's background work";
        EXPECT_TRUE(RunPostedCalls());
    }
    int RequestsTo(const std::string &path) const
    {
        int count = 0;
        const json seen = json::parse(service->post("/_test/requests", "{}").second)["requests"];
        for (const json &request : seen)
            count += request["path"] == path;
        return count;
    }
    std::string MakeProject(const std::string &name)
    {
        const std::string ticket = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
        return json::parse(
                   service->post("/v1/projects/create", json{{"ticket", ticket}, {"name", name}}.dump())
                       .second)
            .value("proj_id", "");
    }
    // P of ada's with bob as a member whose picture the service has and this computer not yet; bob's
    // uuid.
    std::string ProjectWithBobsPicture(std::string &project)
    {
        project = MakeProject("P");
        EXPECT_TRUE(SetMembers(project, "ada@example.com", {{"bob@example.com", "member"}}));
        const json body{{"ticket", service->ticketFor("bob@example.com")},
                        {"avatar", PictureOfColour(Qt::magenta).toHex().toStdString()}};
        EXPECT_EQ(service->post("/v1/account/avatar", body.dump()).first, 200);
        const json me =
            json::parse(service->post("/v1/account/info", json{{"ticket", body["ticket"]}}.dump()).second,
                        nullptr, false);
        return me.is_object() && me.value("user", json()).is_object() ? me["user"].value("user_uuid", "")
                                                                      : "";
    }
    QCXCenter *center = nullptr;
    ProjectListener listener;
    NoticeRecorder recorder{{QCXObjectWillSyncNotification, QCXObjectDidSyncNotification,
                             QCXObjectWillAddOrUpdateNotification, QCXObjectDidAddOrUpdateNotification,
                             QCXObjectWillDeleteNotification, QCXObjectDidDeleteNotification},
                            QCX_NOTIFY_KEY_OBJECT_TYPE,
                            QCX_NOTIFY_KEY_SYNC_RESULT};
    QStringList &notices = recorder.notices;
    QList<TAdmProjectPtr> kept;
};

TEST_F(CenterProjects, ASecondListSyncWhileOneRunsIsDropped)
{
    MakeProject("P");
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/projects/list", "delay_ms": 300})").first, 200);
    int completions = 0;
    bool changed = false;
    center->syncProjectWithQueuedCompletion([&](bool success, bool clientSideChanged) {
        EXPECT_TRUE(success);
        changed = clientSideChanged;
        ++completions;
    });
    center->syncProjectWithQueuedCompletion([&](bool, bool) { ++completions; });
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return completions > 0; }, 5000));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(changed);
    EXPECT_EQ(RequestsTo("/v1/projects/list"), 1);
    EXPECT_EQ(notices,
              (QStringList{"QCXObjectWillSyncNotification 1 -", "QCXObjectDidSyncNotification 1 0"}));
    EXPECT_EQ(listener.heard, (QStringList{"will sync", "did sync 1 1"}));
    ASSERT_EQ(TAdmProject::projects().size(), 1);

    // The key is free again.
    center->syncProjectWithQueuedCompletion([&](bool, bool clientSideChanged) {
        changed = clientSideChanged;
        ++completions;
    });
    Settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return completions == 2; }, 5000));
    EXPECT_FALSE(changed) << "nothing new";
}

TEST_F(CenterProjects, AddRenameAndRemoveTellDelegatesAndObserversAndReachTheService)
{
    const TAdmProjectPtr project = center->draftOwnedProject("Team");
    std::vector<bool> results;
    const auto note = [&](bool success) { results.push_back(success); };
    center->asyncAddToSyncWithAdmProject(project, note);
    Settle();
    ASSERT_EQ(results, std::vector<bool>{true});
    ASSERT_FALSE(project->qcxProjectUUID().isEmpty());
    TAdmProject::projects() << project;

    project->setNameOld("Team");
    project->setName("Renamed");
    center->asyncUpdateToSyncWithAdmProject(project, note);
    center->asyncRemoveFromSyncWithAdmProject(project, note);
    Settle();
    EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(RequestsTo("/v1/projects/rename"), 1);
    EXPECT_TRUE(TAdmProject::projects().isEmpty()) << "removed, it leaves the list";
    const std::string ticket = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
    EXPECT_TRUE(
        json::parse(service->post("/v1/projects/list", json{{"ticket", ticket}}.dump()).second)["projects"]
            .empty());
    // The Will calls come at once on the calling thread, the Did ones when the queue gets there.
    EXPECT_EQ(listener.heard,
              (QStringList{"will add", "did add 1", "will add", "will delete", "did add 1", "did delete 1"}));
    EXPECT_EQ(
        notices,
        (QStringList{"QCXObjectWillAddOrUpdateNotification 1 -", "QCXObjectDidAddOrUpdateNotification 1 0",
                     "QCXObjectWillAddOrUpdateNotification 1 -", "QCXObjectWillDeleteNotification 1 -",
                     "QCXObjectDidAddOrUpdateNotification 1 0", "QCXObjectDidDeleteNotification 1 0"}));
}

TEST_F(CenterProjects, TheMemberListComesTwiceAndAStaleLoadOfTheSameTagNeverRuns)
{
    const QString project = QString::fromStdString(MakeProject("P"));
    struct Report
    {
        int load;
        bool success, fromService;
        QString json;
    };
    std::vector<Report> reports;
    const auto load = [&](int which, long tag) {
        center->loadAsyncProjectMembersJSONWithProjectUUID(
            project, nullptr, tag, [&reports, which](bool success, bool fromService, const QString &json) {
                reports.push_back({which, success, fromService, json});
            });
    };
    // The queue held, two loads of one tag and one of another wait behind the running operation.
    HeldQueue held(center->operationQueue());
    load(1, 7402384);
    load(2, 7402384);
    load(3, 99);
    held.release();
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() >= 4; }, 5000));
    Settle(); // a fifth report would be posted by now
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].load, 2);
    EXPECT_FALSE(reports[0].success) << "nothing cached yet";
    EXPECT_FALSE(reports[0].fromService);
    EXPECT_TRUE(reports[1].success);
    EXPECT_TRUE(reports[1].fromService);
    EXPECT_EQ(json::parse(reports[1].json.toStdString())["project_members"][0]["email"], "ada@example.com");
    EXPECT_EQ(reports[2].load, 3);
    EXPECT_TRUE(reports[2].success) << "the list the service gave is cached";
    EXPECT_EQ(reports[2].json, reports[1].json);

    // The cached list alone, on a background thread.
    std::atomic<bool> cachedOffMain{false}, cachedDone{false};
    QString cachedJson;
    center->asyncGetCachedProjectMembersJsonUsingProjectUUID(project, [&](bool success, const QString &json) {
        cachedOffMain = success && !IsMainThread();
        cachedJson = json;
        cachedDone = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return cachedDone.load(); }, 5000));
    EXPECT_TRUE(cachedOffMain);
    EXPECT_EQ(cachedJson, reports[1].json);

    // Offline: the cached report, then (NO, YES, null).
    reports.clear();
    center->setNetworkProbe([] { return false; });
    load(4, 7402384);
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 2; }, 5000));
    EXPECT_TRUE(reports[0].success);
    EXPECT_FALSE(reports[1].success);
    EXPECT_TRUE(reports[1].fromService);
    EXPECT_TRUE(reports[1].json.isNull());

    // No project: at once, (NO, NO, null).
    reports.clear();
    center->loadAsyncProjectMembersJSONWithProjectUUID({}, nullptr, 1, [&](bool s, bool f, const QString &j) {
        reports.push_back({0, s, f, j});
    });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].success || reports[0].fromService);
}

TEST_F(CenterProjects, OfflineTheListAndAChangeCountAsDoneAndEveryMemberChangeFails)
{
    const QString project = QString::fromStdString(MakeProject("P"));
    const TAdmProjectPtr local = center->draftOwnedProject("Offline");
    center->setNetworkProbe([] { return false; });
    const int before = int(json::parse(service->post("/_test/requests", "{}").second)["requests"].size());
    QStringList outcomes;
    const auto note = [&outcomes](const char *what) {
        return [&outcomes, what](bool success) { outcomes << QString("%1 %2").arg(what).arg(success); };
    };
    const auto noteJson = [&outcomes](const char *what) {
        return [&outcomes, what](bool success, const QString &json) {
            outcomes << QString("%1 %2 %3").arg(what).arg(success).arg(json.isNull() ? "null" : json);
        };
    };
    center->syncProjectWithQueuedCompletion(
        [&](bool success, bool changed) { outcomes << QString("list %1 %2").arg(success).arg(changed); });
    center->asyncAddToSyncWithAdmProject(local, note("add"));
    center->asyncUpdateToSyncWithAdmProject(local, note("change"));
    const QString invitation = R"({"project_members": [{"email": "bob@example.com"}], "role": "member"})";
    center->asyncAddProjectMembersToSyncWithProjectUUID(project, invitation, this, noteJson("invite"));
    center->asyncUpdateProjectMembersToSyncWithProjectUUID(project, "{}", noteJson("re-role"));
    center->asyncRemoveProjectMembersToSyncWithProjectUUID(project, "{}", true, noteJson("leave"));
    center->asyncUpdateProjectMemberWithProjectUUID(
        project, "{}", "{}",
        [&](bool updated, const QString &updateJson, bool removed, const QString &removeJson) {
            outcomes << QString("both %1 %2 %3 %4")
                            .arg(updated)
                            .arg(updateJson.isNull())
                            .arg(removed)
                            .arg(removeJson.isNull());
        });
    Settle();
    EXPECT_EQ(outcomes, (QStringList{"list 1 0", "add 0", "change 1", "invite 0 null", "re-role 0 null",
                                     "leave 0 null", "both 1 1 1 1"}));
    EXPECT_EQ(int(json::parse(service->post("/_test/requests", "{}").second)["requests"].size()), before)
        << "nothing was sent";

    // The removal still asks the library: a project never sent only leaves this computer.
    TAdmProject::projects() << local;
    center->asyncRemoveFromSyncWithAdmProject(local, note("remove"));
    Settle();
    EXPECT_EQ(outcomes.last(), "remove 1");
    EXPECT_TRUE(TAdmProject::projects().isEmpty());
}

TEST_F(CenterProjects, TheCombinedUpdateMakesOnlyTheStepsThatHaveAText)
{
    const QString project = QString::fromStdString(MakeProject("P"));
    QStringList outcomes;
    const auto both = [&](bool updated, const QString &updateJson, bool removed, const QString &removeJson) {
        outcomes << QString("%1 %2 %3 %4")
                        .arg(updated)
                        .arg(!updateJson.isNull())
                        .arg(removed)
                        .arg(!removeJson.isNull());
    };
    center->asyncUpdateProjectMemberWithProjectUUID(project, QString(), QString(), both);
    Settle();
    EXPECT_EQ(outcomes, QStringList{"1 0 1 0"});
    EXPECT_EQ(RequestsTo("/v1/projects/members/update") + RequestsTo("/v1/projects/members/remove"), 0);

    bool invited = false;
    center->asyncAddProjectMembersToSyncWithProjectUUID(
        project, R"({"project_members": [{"email": "bob@example.com"}], "role": "admin"})", this,
        [&](bool success, const QString &) { invited = success; });
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return invited; }, 5000));
    QString bob;
    center->loadAsyncProjectMembersJSONWithProjectUUID(
        project, nullptr, 5, [&](bool ok, bool fromService, const QString &j) {
            if (ok && fromService)
                for (const json &m : json::parse(j.toStdString()).value("project_members", json::array()))
                    if (m["email"] == "bob@example.com")
                        bob = QString::fromStdString(m["user_id"]);
        });
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bob.isEmpty(); }, 5000));
    // Only the removal text: only the removal call.
    center->asyncUpdateProjectMemberWithProjectUUID(
        project, QString(), QString(R"({"project_members": [{"user_id": "%1"}]})").arg(bob), both);
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 2; }, 5000));
    EXPECT_EQ(outcomes[1], "1 0 1 1");
    EXPECT_EQ(RequestsTo("/v1/projects/members/update"), 0);
    EXPECT_EQ(RequestsTo("/v1/projects/members/remove"), 1);
}

TEST_F(CenterProjects, MaintenanceIsNotedAndZeroPagesOfAccountIdsAreAnEmptySuccess)
{
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/projects/list", "maintenance": true})").first,
              200);
    bool listed = true;
    center->syncProjectWithQueuedCompletion([&](bool success, bool) { listed = success; });
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listed; }, 5000));
    EXPECT_TRUE(center->isUnderMaintenance());

    QStringList pages{"x"};
    bool success = false;
    center->asyncGetCachedKorvaneIdsSizeToGetEachTime(250, 0, true, [&](bool ok, const QStringList &got) {
        success = ok;
        pages = got;
    });
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return success; }, 5000));
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_FALSE(center->isUnderMaintenance()) << "the next call sets the flag again";
}

TEST_F(CenterProjects, TheMemberLoadDownloadsMissingPicturesAndTellsTheDelegateOnTheMainThread)
{
    std::string project;
    const std::string bob = ProjectWithBobsPicture(project);
    ASSERT_FALSE(bob.empty());
    AvatarListener avatars;
    QString bobsPath;
    int loads = 0;
    const auto load = [&] {
        center->loadAsyncProjectMembersJSONWithProjectUUID(
            QString::fromStdString(project), &avatars, 12, [&](bool ok, bool fromService, const QString &j) {
                if (!ok || !fromService)
                    return;
                ++loads;
                const json list = json::parse(j.toStdString());
                for (const json &m : list["project_members"])
                    if (m["user_id"] == bob)
                        bobsPath = QString::fromStdString(m["avatar_local_path"]);
            });
    };
    load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 1 && !avatars.heard.empty(); }, 5000));
    ASSERT_FALSE(bobsPath.isEmpty());
    ASSERT_EQ(avatars.heard.size(), 1u);
    EXPECT_TRUE(avatars.heard[0].success);
    EXPECT_TRUE(avatars.heard[0].onMainThread);
    const json got = json::parse(avatars.heard[0].json.toStdString(), nullptr, false);
    EXPECT_EQ(got, json({{"avatars", {{{"user_id", bob}, {"avatar_local_path", bobsPath.toStdString()}}}}}));
    QFile file(bobsPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), PictureOfColour(Qt::magenta));

    // The picture is here now: the next load fetches nothing and tells nobody.
    load();
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 2; }, 5000));
    Settle();
    EXPECT_EQ(RequestsTo("/v1/projects/avatars"), 1);
    EXPECT_EQ(avatars.heard.size(), 1u);
}

TEST_F(CenterProjects, ADelegateGoneBeforeThePicturesArriveIsNotToldNorOneMadeWhereItWas)
{
    std::string project;
    ASSERT_FALSE(ProjectWithBobsPicture(project).empty());
    // The asking delegate goes when the list is in, before its pictures; a new one takes its place.
    alignas(AvatarListener) unsigned char room[sizeof(AvatarListener)];
    AvatarListener *asking = new (room) AvatarListener;
    AvatarListener *successor = nullptr;
    center->loadAsyncProjectMembersJSONWithProjectUUID(QString::fromStdString(project), asking, 13,
                                                       [&](bool, bool fromService, const QString &) {
                                                           if (!fromService)
                                                               return;
                                                           asking->~AvatarListener();
                                                           successor = new (room) AvatarListener;
                                                       });
    ASSERT_TRUE(QTest::qWaitFor([&] { return successor != nullptr; }, 5000));
    ASSERT_EQ(static_cast<QCXCenterAvatarsAsyncDownloadDelegate *>(successor),
              static_cast<QCXCenterAvatarsAsyncDownloadDelegate *>(asking))
        << "the same address";
    ASSERT_TRUE(QTest::qWaitFor([&] { return RequestsTo("/v1/projects/avatars") == 1; }, 5000));
    Settle();
    EXPECT_TRUE(successor->heard.empty());

    successor->~AvatarListener();
}

} // namespace
