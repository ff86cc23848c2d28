#pragma once
// What the cloud benchmarks share: their clock and a signed-in account at a started local service.

#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmServer.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace korvane::bench {

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Starts the service, makes bench@example.com and signs the centre in to it; false when any step fails.
inline bool SignedInAtService(korvane::test::SyncServiceProcess &service, const char *password)
{
    return service.start() &&
           service.post("/_test/account",
                        nlohmann::json{{"name", "bench@example.com"}, {"password", password}}.dump())
                   .first == 200 &&
           korvane::test::SignInCenter(service.address(), "bench@example.com", password) == QCX_OK;
}

// A project "Bench" of the signed-in account holding the connection ORCL, made at the service, and the
// program's model of that connection (Oracle, saving into the folder), listed among the connections.
inline TAdmServerPtr BenchCloudConnection(const korvane::test::SyncServiceProcess &service,
                                          const QString &folder)
{
    const std::string ticket = qcx_string_get(QCXCenter::defaultCenter()->korvaneSyncData()->ticket->ticket);
    const std::string project =
        nlohmann::json::parse(
            service.post("/v1/projects/create", nlohmann::json{{"name", "Bench"}, {"ticket", ticket}}.dump())
                .second)
            .value("proj_id", "");
    const nlohmann::json upload{{"ticket", ticket},
                                {"proj_id", project},
                                {"conn_name", "ORCL"},
                                {"conn_type", "ORA"},
                                {"json", "{}"}};
    const std::string connection =
        nlohmann::json::parse(service.post("/v1/connections/upload", upload.dump()).second)
            .value("conn_id", "");
    const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    server->setName("ORCL");
    server->setSavepath(folder);
    server->setQcxSyncTmp(true);
    server->setQcxUUIDTmp(QString::fromStdString(connection));
    server->setQcxProjectUUIDTmp(QString::fromStdString(project));
    server->qcxCommitTmp();
    server->holder = server.get();
    TAdmServer::servers() << server;
    return server;
}

} // namespace korvane::bench
