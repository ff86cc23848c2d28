// Saved queries of a local schema copied into a cloud connection's schema as one batch, through the
// saved-query model, against the local sync service; then the copies dropped as one batch. Each is
// timed, and each must keep one progress window up from its first file to its last.
//   bench_cloud_batch_upload [queries]

#include "access/SQLConnectionBase.h"
#include "bench/cloud/CloudBench.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

// Counts how often the progress window opens, and how often its title changed (once per file).
class ProgressCount : public QObject
{
public:
    int shown = 0, titles = 0;

protected:
    // Installed on the application object, so it sees the events of every object in the GUI
    // thread, not just those of one window.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The name alone is not enough: the cast keeps out an object of that name that isn't a
        // dialog, so each opening adds one to shown.
        if (object->objectName() == QLatin1String("QCXProgressWindow") && qobject_cast<QDialog *>(object)) {
            shown += event->type() == QEvent::Show ? 1 : 0;
            titles += event->type() == QEvent::WindowTitleChange ? 1 : 0;
        }
        // False passes the event on; true would swallow it, and the window would never handle its
        // own show or title change.
        return false;
    }
};

// Both ends of the copy get a schema of the same name, so the listing below can ask for SCOTT.
std::shared_ptr<TAdmSchema> SchemaOf(const TAdmServerPtr &server)
{
    auto schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
    schema->setName("SCOTT");
    schema->setServer(server);
    return schema;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    // Must be set before QApplication is constructed, because the platform plugin is chosen there;
    // no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that isn't a number, which the count < 1 test below turns into exit
    // code 1 before the service is started.
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    korvane::test::SyncServiceProcess service("bench-batch");
    if (count < 1 || !korvane::bench::SignedInAtService(service, "bench 5 words only now"))
        return 1;
    QCXCenter *center = QCXCenter::defaultCenter();
    // Read only after signing in, since it is the signed-in account's ticket; the listing request
    // below sends it.
    const std::string ticket = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
    const QString home = QString::fromStdString(korvane::test::TestHomePath());
    const TAdmServerPtr cloud = korvane::bench::BenchCloudConnection(service, home + "/bench/ORCL");
    const std::string project = cloud->qcxProjectUUID().toStdString();
    const std::string connection = cloud->qcxUUID().toStdString();
    const TAdmServerPtr local = TAdmServer::GetInstanceByServerType(3);
    local->setName("LOCAL");
    local->setSavepath(home + "/bench/LOCAL");
    TAdmServer::servers() << local;
    auto owned = TAdmProject::initWithAdmObject();
    owned->setQcxProjectUUID(QString::fromStdString(project));
    TAdmProject::projects() << owned;
    const auto cloudSchema = SchemaOf(cloud), localSchema = SchemaOf(local);
    // QFile creates a missing file but not a missing folder, so the schema's folder has to exist
    // before the loop.
    QDir().mkpath(local->savepath() + "/SCOTT");
    for (int i = 0; i < count; ++i) {
        // With a count of 3 this writes "query 0.sql" to "query 2.sql", the last holding "select 2
        // from dual". Each file is closed at the end of its pass, so its text is on disk before
        // the schema reads the folder.
        QFile file(local->savepath() + QStringLiteral("/SCOTT/query %1.sql").arg(i));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray("select ") + QByteArray::number(i) + " from dual") < 0)
            return 1;
    }
    // Fills the list that duplicateQueries copies from, so it has to follow the loop; it also
    // stays outside the timed part.
    localSchema->GetQueriesLocalAndReloadCategories(false);

    ProgressCount upload;
    app.installEventFilter(&upload);
    QList<std::shared_ptr<TAdmQuery>> copies;
    auto start = std::chrono::steady_clock::now();
    const bool uploaded = TAdmQuery::duplicateQueries(localSchema->queries(), cloudSchema, &copies);
    std::printf("batch upload of %d queries: %.2f s (%d progress window, %d titles)\n", count,
                korvane::bench::SecondsSince(start), upload.shown, upload.titles);
    app.removeEventFilter(&upload);
    // The count comes from the service's own answer, not from the program's model, and must be
    // taken before the removal empties the schema.
    const nlohmann::json listed =
        nlohmann::json::parse(service
                                  .post("/v1/queries/list", nlohmann::json{{"ticket", ticket},
                                                                           {"proj_id", project},
                                                                           {"conn_id", connection},
                                                                           {"catalog_name", "default"},
                                                                           {"schema_name", "SCOTT"}}
                                                                .dump())
                                  .second);
    // An answer without "files" counts as 0 and so fails the final check.
    const size_t inCloud = listed.value("files", nlohmann::json::array()).size();

    ProgressCount removal;
    app.installEventFilter(&removal);
    start = std::chrono::steady_clock::now();
    const bool removed = TAdmQuery::dropQueries(copies);
    std::printf("batch removal of %d queries: %.2f s (%d progress window)\n", count,
                korvane::bench::SecondsSince(start), removal.shown);
    app.removeEventFilter(&removal);
    korvane::test::SignOutCenter();
    // A window closed and reopened between files would make shown 2 and fail the run. Titles need
    // only reach the count, so 501 changes for 500 queries still pass.
    const bool ok = uploaded && removed && inCloud == size_t(count) && upload.shown == 1 &&
                    upload.titles >= count && removal.shown == 1 && cloudSchema->queries().isEmpty();
    return ok ? 0 : 1;
}
