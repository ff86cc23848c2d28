// Structure comparison of two stand-in schemas of 500 tables (or the count given) of 20 columns, each
// with a primary key, an index and every tenth with a trigger; 5% of the target's tables differ (a
// column wider, one more, an index on another column). Prints the comparison time (set-up and the
// walk), the script time (collecting and writing the statements), the statement count and the peak
// memory (getrusage).
//   bench_structuresync [tables]
// On the stand-in server (one core, 2026-12-19): 500 tables compare in 113 s (50 in 5.0 s, 100 in 14.4 s:
// every part enters and leaves its schema on both connections), the script of 100 statements takes
// 0.09 s, peak memory 60 MiB.

#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "model/TAdmServer.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using korvane::test::StandinServerProcess;

TAdmServerPtr Login(int port, const QString &login)
{
    auto server = TAdmServer::GetInstanceByServerType(3);
    server->setName(login);
    server->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        login, QString("127.0.0.1"), QString::number(port), QString(""), 0, QString("ORCL"),
        QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), login, login, QString(""),
        QByteArray(), false, QString("")));
    return server->Activate() ? server : nullptr;
}

bool Run(SQLConnectionBase &connection, const QString &statement)
{
    connection._clearErrorBuffer();
    connection.queryString(statement);
    if (connection.getLastErrorMessage().isEmpty())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(connection.getLastErrorMessage()));
    return false;
}

// The schema's tables; in the target every twentieth one differs.
bool Fill(SQLConnectionBase &connection, int tables, bool target)
{
    for (int t = 0; t < tables; ++t) {
        const bool differs = target && t % 20 == 0;
        QStringList columns{QString("ID NUMBER(10) CONSTRAINT PK_T%1 PRIMARY KEY").arg(t)};
        for (int c = 1; c < 20; ++c)
            columns << QString("C%1 VARCHAR2(%2)").arg(c).arg(differs && c == 1 ? 60 : 30);
        if (differs)
            columns << QStringLiteral("EXTRA NUMBER(4)");
        if (!Run(connection, QString("CREATE TABLE T%1 (%2)").arg(t).arg(columns.join(", "))) ||
            !Run(connection, QString("CREATE INDEX IX_T%1 ON T%1 (%2)").arg(t).arg(differs ? "C3" : "C2")))
            return false;
        if (t % 10 == 0 &&
            !Run(connection, QString("CREATE OR REPLACE TRIGGER TR_T%1 BEFORE INSERT ON T%1 FOR EACH ROW "
                                     "BEGIN :NEW.C1 := 'x'; END;")
                                 .arg(t)))
            return false;
    }
    return true;
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    const int tables = argc > 1 ? std::atoi(argv[1]) : 500;
    korvane::test::IsolateHome();
    const std::string home = korvane::test::TestHomePath();
    setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1);
    StandinServerProcess server(home + "/server", {"--user", "src:src", "--user", "tgt:tgt"});
    if (!server.start()) {
        std::fprintf(stderr, "cannot start the stand-in server\n");
        return 1;
    }
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    const TAdmServerPtr source = Login(server.port(), "src"), target = Login(server.port(), "tgt");
    if (!source || !target || !Fill(*source->sqlConnection(), tables, false) ||
        !Fill(*target->sqlConnection(), tables, true))
        return 1;

    StructureSyncOptions options;
    options.compareTables = options.comparePrimaryKeys = options.compareIndexes = options.compareForeignKeys =
        true;
    options.compareTriggers = options.compareUniques = options.compareChecks = options.compareViews = true;
    options.compareProcFunc = options.compareSequences = true;
    options.syncMode = SyncModeDeleteInsertModify;
    options.sourceDatabaseName = "SRC";
    options.targetDatabaseName = "TGT";
    const double before = PeakMiB();
    QElapsedTimer clock;
    clock.start();
    auto generator = StructureSyncSQLGenerator::GetInstanceByServerType(3, nullptr);
    QString message;
    if (!generator->ResetResourcesAndAlgoInit(options, source, target, &message)) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    generator->synchronizeWithReordering();
    const double compared = clock.nsecsElapsed() / 1e9;
    clock.restart();
    generator->setupSyncObjectsTrees(generator->delegate());
    generator->createDBObjectSynchronizationSQL();
    const double scripted = clock.nsecsElapsed() / 1e9;
    std::printf("%8s %14s %12s %11s %14s %10s\n", "tables", "compare s", "script s", "statements", "peak MiB",
                "before MiB");
    std::printf("%8d %14.3f %12.3f %11lld %14.1f %10.1f\n", tables, compared, scripted,
                static_cast<long long>(generator->lastSyncQueries().size()), PeakMiB(), before);
    if (std::getenv("KORVANE_BENCH_SCRIPT"))
        for (const SyncStructQueryPtr &q : generator->lastSyncQueries())
            std::printf("%s\n", qPrintable(q->querySql()));
    const QString logs = generator->delegate()->logs();
    if (logs.contains("[Err]"))
        std::fprintf(stderr, "%s\n", qPrintable(logs));
    generator->disconnectSynchronizerDelegate();
    return 0;
}
