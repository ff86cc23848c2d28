// A sync of all cloud connections when nothing changed: 1,000 connections of one project at the local
// sync service, brought in step through the library and the host's connection table. Prints the time
// of putting them into the project and of the sync that finds nothing to do, and checks that it
// changed nothing.
//   bench_cloud_connection_sync [connections]

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "app/CloudCenter.h"
#include "bench/cloud/CloudBench.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmServer.h"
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

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    korvane::test::SyncServiceProcess service("bench-connections");
    if (!korvane::bench::SignedInAtService(service, "bench 4 words only"))
        return 1;
    struct_qcx_data *data = QCXCenter::defaultCenter()->korvaneSyncData();
    nlohmann::json body{{"name", "Bench"}, {"ticket", qcx_string_get(data->ticket->ticket)}};
    const std::string project =
        nlohmann::json::parse(service.post("/v1/projects/create", body.dump()).second).value("proj_id", "");

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
        server->setName(QStringLiteral("connection %1").arg(i));
        server->sqlConnection()->address()->setHost(QStringLiteral("db%1.example.com").arg(i));
        TAdmServer::servers() << server;
        if (qcx_sync_add_obj_connection_to_sync(data, server.get(), project.c_str()) != QCX_OK)
            return 1;
    }
    std::printf("%d connections put into the project: %.2f s\n", count, korvane::bench::SecondsSince(start));

    start = std::chrono::steady_clock::now();
    int32_t changed = -1;
    const int result = qcx_sync_connection(data, &changed);
    std::printf("sync of %d unchanged connections: %.3f s (result %d, changed %d)\n", count,
                korvane::bench::SecondsSince(start), result, changed);
    korvane::test::SignOutCenter();
    return result == QCX_OK && changed == 0 && TAdmServer::servers().size() == count ? 0 : 1;
}
