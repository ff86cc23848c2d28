// The full sync when nothing changed: projects of many connections at the local sync service, brought in
// once by a first full sync, then synced again through the centre as Refresh and the launch run it.
// Prints the time of both and checks that the second changed nothing.
//   bench_cloud_full_sync [projects] [connections per project]

#include "app/CloudCenter.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The steady clock does not jump when the system time is changed, so the difference is a real
// span. Counting in double keeps the fraction: 1500 ms gives 1.5.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One full sync through the centre; the result its closing notification carries.
int FullSync(QCXCenter *center)
{
    // -1 means that no closing notification has arrived yet; the loop below ends at the first
    // value of 0 or more.
    int result = -1;
    QObject observer;
    // Registered before sync() starts, so that a notification sent early in the run is not missed.
    // The handler writes to a local variable by reference, so it has to be removed again before
    // this function returns.
    NotificationCenter::defaultCenter().addObserver(
        QCXDidBigSyncNotification, &observer,
        [&result](const Notification &n) { result = n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt(); });
    center->sync();
    center->operationQueue().waitUntilAllOperationsAreFinished();
    // An empty operation queue does not prove that the notification was delivered: it may still be
    // waiting for the main thread's event loop, which has to be turned by hand here because
    // app.exec() is not running.
    while (result < 0)
        QCoreApplication::processEvents();
    NotificationCenter::defaultCenter().removeObservers(&observer);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    // Qt chooses its platform plugin while the QApplication is constructed, so the variable has to
    // be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int projects = argc > 1 ? std::atoi(argv[1]) : 100;
    const int perProject = argc > 2 ? std::atoi(argv[2]) : 20;
    korvane::test::SyncServiceProcess service("bench-full-sync");
    if (!service.start())
        return 1;
    const char *password = "bench 4 words only";
    // The account has to exist before the sign-in: || goes from left to right, so SignInCenter
    // runs only after the service answered 200.
    if (service.post("/_test/account", json{{"name", "bench@example.com"}, {"password", password}}.dump())
                .first != 200 ||
        korvane::test::SignInCenter(service.address(), "bench@example.com", password) != QCX_OK)
        return 1;
    QCXCenter *center = QCXCenter::defaultCenter();
    const std::string ticket = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
    // Made at the service as another computer of the account would have sent them.
    json object = json::parse(TAdmServer::GetInstanceByServerType(3)->qcxSaveJson().toStdString());
    for (int p = 0; p < projects; ++p) {
        const std::string id =
            json::parse(service
                            .post("/v1/projects/create",
                                  json{{"ticket", ticket}, {"name", "Project " + std::to_string(p)}}.dump())
                            .second)
                .value("proj_id", "");
        for (int c = 0; c < perProject; ++c) {
            const std::string name = "connection " + std::to_string(c);
            // Only the name changes between uploads; the other fields come from one template
            // object. The names start again in each project, so with the defaults "connection 0"
            // exists in 100 projects.
            object["connectionname"] = name;
            if (service
                    .post("/v1/connections/upload", json{{"ticket", ticket},
                                                         {"proj_id", id},
                                                         {"conn_id", ""},
                                                         {"conn_name", name},
                                                         {"conn_type", "ORA"},
                                                         {"json", object.dump()},
                                                         {"base_hash", ""}}
                                                        .dump())
                    .first != 200)
                return 1;
        }
    }
    const int total = projects * perProject;
    auto start = std::chrono::steady_clock::now();
    const int first = FullSync(center);
    std::printf("first full sync bringing %d projects of %d connections: %.2f s (result %d)\n", projects,
                perProject, SecondsSince(start), first);
    // The second run measures an unchanged sync only if the first brought everything in: with the
    // defaults, 100 projects and 100 * 20 = 2000 connections.
    if (first != 0 || TAdmServer::servers().size() != total || TAdmProject::projects().size() != projects)
        return 1;
    start = std::chrono::steady_clock::now();
    const int again = FullSync(center);
    std::printf("full sync of %d projects and %d unchanged connections: %.3f s (result %d)\n", projects,
                total, SecondsSince(start), again);
    // Compares the counts after the second sync, and does so before the sign-out, which therefore
    // cannot influence them.
    const bool unchanged =
        TAdmServer::servers().size() == total && TAdmProject::projects().size() == projects;
    korvane::test::SignOutCenter();
    return again == 0 && unchanged ? 0 : 1;
}
