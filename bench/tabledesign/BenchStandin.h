#pragma once

// What the table designer's benchmarks share: the stand-in server started with the bench user
// logged in on it, and the process's peak memory.

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "standins/StandinServerProcess.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

inline long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Starts the process and logs the user "bench" in on it; null after a message on stderr.
inline std::shared_ptr<TAdmServer_oracle> LogInToBenchServer(korvane::test::StandinServerProcess &process)
{
    if (!process.start()) {
        fprintf(stderr, "cannot start the stand-in server\n");
        return nullptr;
    }
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    auto server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
    server->setName("bench");
    server->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        QString("bench"), QString("127.0.0.1"), QString::number(process.port()), QString(""), 0,
        QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("bench"),
        QString("bench"), QString(""), QByteArray(), false, QString("")));
    if (!server->Activate()) {
        fprintf(stderr, "cannot log in\n");
        return nullptr;
    }
    return server;
}

// The bench schema's table of that name as the schema lists it; null after a message on stderr.
inline std::shared_ptr<TAdmTable> FindBenchTable(const std::shared_ptr<TAdmServer_oracle> &server,
                                                 const char *name)
{
    server->GetSchemas(true);
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase("BENCH"));
    if (!schema || !schema->Activate() || !schema->GetTables()) {
        fprintf(stderr, "cannot list the tables\n");
        return nullptr;
    }
    std::shared_ptr<TAdmTable> table = schema->FindTable(name);
    if (!table)
        fprintf(stderr, "no table %s\n", name);
    return table;
}
