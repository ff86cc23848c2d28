// A schema with many saved queries in a cloud connection, against the local sync service: the host's
// file list JSON of the schema, the first sync (every query goes up), the sync that finds nothing
// changed and the dirty-flag update after it, each timed; checks that the second sync changed nothing
// and that every query is clean.
//   bench_cloud_query_sync [queries]

#include "access/SQLConnectionBase.h"
#include "bench/cloud/CloudBench.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXFileCallbacks.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    korvane::test::SyncServiceProcess service("bench-queries");
    if (!korvane::bench::SignedInAtService(service, "bench 5 words only now"))
        return 1;
    QCXCenter *center = QCXCenter::defaultCenter();
    struct_qcx_data *data = center->korvaneSyncData();
    const TAdmServerPtr server = korvane::bench::BenchCloudConnection(
        service, QString::fromStdString(korvane::test::TestHomePath()) + "/bench/ORCL");
    const std::string project = server->qcxProjectUUID().toStdString();
    auto schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
    schema->setName("SCOTT");
    schema->setServer(server);
    // QFile creates a missing file but not a missing folder, so the path has to exist before the
    // loop. mkpath also makes the parents and accepts a folder that is already there.
    QDir().mkpath(server->savepath() + "/SCOTT");
    for (int i = 0; i < count; ++i) {
        // Each file gets its own text, such as "select 7 from dual" in "query 7.sql". The
        // destructor closes and flushes it at the end of each pass, so all are complete on disk
        // before the schema loads its queries.
        QFile file(server->savepath() + QStringLiteral("/SCOTT/query %1.sql").arg(i));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray("select ") + QByteArray::number(i) + " from dual") < 0)
            return 1;
    }
    // Has to follow the writing of the files and precede the timed steps, which work on the
    // queries the schema holds.
    schema->GetQueriesLocalAndReloadCategories(false);

    auto start = std::chrono::steady_clock::now();
    struct_qcx_json *out = qcx_json_new();
    korvane_sync_client_get_obj_files_json(data, 0, project.c_str(), server.get(), nullptr, schema.get(),
                                           out);
    // The number is taken out while the JSON object still exists; it is freed on the next line.
    // The exit check compares it with count.
    const size_t listed = nlohmann::json::parse(qcx_json_get_string(out))["files"].size();
    qcx_json_free(out);
    std::printf("file list JSON of %d queries: %.3f s (%zu listed)\n", count,
                korvane::bench::SecondsSince(start), listed);

    const auto data0 = QCXCenterQuerySyncData::querySyncDataByLevelObject(schema);
    // Turns the callback into a blocking call: qWaitFor processes events until done is set or an
    // hour (3600 * 1000 ms) has passed. The result is true only when the callback came and
    // reported success.
    const auto sync = [&](bool &changed) {
        bool done = false, success = false;
        center->syncQueryWithData(data0, [&](bool s, bool c) {
            success = s;
            changed = c;
            done = true;
        });
        return QTest::qWaitFor([&] { return done; }, 3600 * 1000) && success;
    };
    // Both syncs write to this variable and the second overwrites the first, so the exit check
    // sees the answer of the unchanged sync alone.
    bool changed = false;
    start = std::chrono::steady_clock::now();
    if (!sync(changed))
        return 1;
    std::printf("first sync of %d queries (all sent): %.2f s\n", count, korvane::bench::SecondsSince(start));
    start = std::chrono::steady_clock::now();
    if (!sync(changed))
        return 1;
    std::printf("sync of %d unchanged queries: %.3f s (changed %d)\n", count,
                korvane::bench::SecondsSince(start), changed);

    // Every flag is set by hand so that the update has work to do; otherwise a count of 0 dirty
    // queries at the end would not show that it cleared anything.
    for (const auto &query : schema->queries())
        query->setQcxDirtyFlag(true);
    bool flagged = false;
    start = std::chrono::steady_clock::now();
    center->updateQueryDirtyFlagAsyncWithData(data0, true, [&] { flagged = true; });
    if (!QTest::qWaitFor([&] { return flagged; }, 3600 * 1000))
        return 1;
    std::printf("dirty-flag update of %d queries: %.3f s\n", count, korvane::bench::SecondsSince(start));
    int dirty = 0;
    for (const auto &query : schema->queries())
        dirty += query->qcxDirtyFlag() ? 1 : 0;
    korvane::test::SignOutCenter();
    return !changed && dirty == 0 && listed == size_t(count) ? 0 : 1;
}
