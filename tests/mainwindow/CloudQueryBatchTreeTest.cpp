// The main window signed in to a started sync service: saved queries of a local schema dropped onto the
// schema of the connection's copy in a cloud project go up as one batch under one progress window, and
// the one the service refuses is named in the one sheet at the end.

#include "MainWindowFixture.h"
#include "access/SQLConnectionBase.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/cloud/QCXConnectionCloudOperations.h"
#include "mainwindow/connectiontree/ConnectionTreeDragRules.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "platform/Localized.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// One value both registers the account with the service and signs the center in, so SetUp cannot
// end up with two that differ.
constexpr const char *kBatchPassword = "nine slow ferries 6 dawn";

// Runs a real window against a sync service in a separate process that the whole suite shares.
// SetUp resets the service, registers the account, signs the center in and only then starts the
// window, so the window begins in the signed-in state. While a test runs, the fixture gathers what
// the user would see: sheet texts through the center's question answerer, progress windows through
// an application-wide event filter. The test compares those records with what the service itself
// lists.
class CloudQueryBatchTree : public MainWindow, public QObject
{
protected:
    static void SetUpTestSuite()
    {
        // Started once per suite; the reset at the top of each SetUp is what keeps one test's
        // accounts and files from reaching the next.
        service = std::make_unique<korvane::test::SyncServiceProcess>("window-cloud-batch");
        ASSERT_TRUE(service->start());
    }
    static void TearDownTestSuite() { service.reset(); }
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_EQ(service->post("/_test/reset", "{}").first, 200);
        ASSERT_EQ(service
                      ->post("/_test/account",
                             json{{"name", "ada@example.com"}, {"password", kBatchPassword}}.dump())
                      .first,
                  200);
        center = QCXCenter::defaultCenter();
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kBatchPassword), QCX_OK);
        // Taken before the test makes any project, so TearDown can cut the shared project list
        // back to this length.
        projectsBefore = TAdmProject::projects().size();
        // With the save folder a new connection gets.
        saveConnection("KORVANE_DEMO", "scott",
                       {{SavedConnectionKey::SavePath,
                         SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle),
                                       "KORVANE_DEMO")}});
        main = started();
        main->setConnectionCloudOperations(std::make_shared<QCXConnectionCloudOperations>());
        // Stands in for the user: each sheet is noted and closed with its first button. Without it
        // a modal sheet would wait for a click that never comes.
        center->setQuestionAnswerer([this](QMessageBox *sheet) {
            sheets << sheet->text();
            sheet->buttons().first()->click();
        });
        // The filter sits on the application because the progress window does not exist yet and is
        // created inside the code under test, out of the fixture's reach.
        qApp->installEventFilter(this);
    }
    void TearDown() override
    {
        // The filter and the answerer both point into this fixture, so they go first. The window
        // is then destroyed while the center is still signed in, and the base fixture is torn down
        // last.
        qApp->removeEventFilter(this);
        center->setQuestionAnswerer(nullptr);
        main.reset();
        korvane::test::SignOutCenter();
        // Projects made by a test are at the end of the list, so trimming from the back leaves the
        // earlier ones alone.
        while (TAdmProject::projects().size() > projectsBefore)
            TAdmProject::projects().removeLast();
        MainWindow::TearDown();
    }
    // The progress windows opened, and the titles they showed.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *window = qobject_cast<QDialog *>(object);
        if (window && window->objectName() == QLatin1String("QCXProgressWindow")) {
            // Counts show events and not distinct windows, so hiding and reshowing one window
            // would count twice; a total of one therefore also proves that the window stayed up
            // for the whole batch.
            shown += event->type() == QEvent::Show ? 1 : 0;
            if (event->type() == QEvent::WindowTitleChange && !window->windowTitle().isEmpty())
                titles << window->windowTitle();
        }
        // False lets the event travel on to its receiver; the filter only watches.
        return false;
    }
    // The connection of that cloud state, opened from its tree row as the user opens it.
    TAdmServerPtr openServer(bool inCloud)
    {
        // Takes the first server whose sync flag matches and tries no other. If that one does not
        // open, the failed expectation carries the connection's own error text and the caller
        // receives null, which its ASSERT turns into a stop.
        for (const TAdmServerPtr &s : TAdmServer::servers()) {
            if (s->qcxSync() != inCloud)
                continue;
            main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(s)));
            // The answer has to be in place before OpenConnection, because the password is asked
            // for during that call.
            PasswordPromptAnswer answer(QString("tiger"));
            main->OpenConnection(nullptr);
            EXPECT_TRUE(s->Active()) << inCloud << " " << s->name().toStdString() << ": "
                                     << s->sqlConnection()->getLastErrorMessage().toStdString();
            return s->Active() ? s : nullptr;
        }
        return nullptr;
    }
    // Asks the service directly and not the window's model, so a query the window merely believes
    // it sent does not count. The names come back sorted, which frees the comparison from the
    // service's order; a reply without a file list gives an empty result.
    QStringList cloudNames(const TAdmServerPtr &copy) const
    {
        const json listed =
            json::parse(service
                            ->post("/v1/queries/list",
                                   json{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)},
                                        {"proj_id", copy->qcxProjectUUID().toStdString()},
                                        {"conn_id", copy->qcxUUID().toStdString()},
                                        {"catalog_name", "default"},
                                        {"schema_name", "SCOTT"}}
                                       .dump())
                            .second);
        QStringList names;
        for (const json &file : listed.value("files", json::array()))
            names << QString::fromStdString(file.value("file_name", ""));
        names.sort();
        return names;
    }
    static inline std::unique_ptr<korvane::test::SyncServiceProcess> service;
    QCXCenter *center = nullptr;
    std::unique_ptr<KorvaneMain> main;
    qsizetype projectsBefore = 0;
    QStringList sheets, titles;
    int shown = 0;
};

TEST_F(CloudQueryBatchTree, LocalQueriesDroppedOntoTheCloudSchemaGoUpAsOneBatchAndTheRefusedOneIsNamed)
{
    // From here the server list holds two entries for the connection, the local one and its synced
    // copy, and openServer tells them apart by the sync flag.
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(main->FindServer("KORVANE_DEMO"), "P"));
    const TAdmServerPtr copy = openServer(true), local = openServer(false);
    ASSERT_TRUE(copy && local);
    const TAdmObjectSpacePtr cloudScott = copy->FindDatabase("SCOTT"),
                             localScott = local->FindDatabase("SCOTT");
    ASSERT_TRUE(cloudScott && localScott);
    QList<TAdmObjectPtr> items;
    for (const char *name : {"alpha", "beta", "gamma"}) {
        const QString path = TAdmQuery::pathInHolder(localScott.get(), name);
        // QFile::open creates the file but no missing folders, so the holder's folder has to be
        // made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("select 1 from dual") > 0);
    }
    // The files were written behind the model's back; until this reload FindQuery would not know
    // the three names.
    localScott->GetQueriesLocalAndReloadCategories(false);
    for (const char *name : {"alpha", "beta", "gamma"})
        items << localScott->FindQuery(name);
    // Only beta is refused. It is the middle of the three, so the test also shows that the batch
    // carries on past a refusal to gamma.
    ASSERT_EQ(service
                  ->post("/_test/file_fault",
                         json{{"file_name", "beta"}, {"status", 403}, {"error", "forbidden"}}.dump())
                  .first,
              200);

    shown = 0; // the copy of the connection had its own
    titles.clear();
    EXPECT_FALSE(main->dragAndDrop()->copyItems(items, localScott, kDragQueries, cloudScott, true))
        << "one did not go";
    EXPECT_EQ(shown, 1) << "one progress window for the three";
    // Titles follow the order of the dropped items, and beta has its own although it was refused:
    // the title changes when a query's turn comes, not when it has succeeded.
    EXPECT_EQ(titles, (QStringList{LocalizedFormat("updatingtokorvanecloud", "alpha"),
                                   LocalizedFormat("updatingtokorvanecloud", "beta"),
                                   LocalizedFormat("updatingtokorvanecloud", "gamma")}));
    EXPECT_EQ(cloudNames(copy), (QStringList{"alpha", "gamma"}));
    // The sheets were not cleared before the drop, so this one is the only sheet since SetUp, the
    // copying of the connection included.
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first().trimmed(),
              LocalizedWithArguments("cloudbatchnotsent", {"beta", QCXGetErrMessage(QCX_ERR_FORBIDDEN)}));
    // The refused query still exists under the cloud schema in the window, marked dirty, while the
    // service does not list it; alpha went up and its mark is cleared.
    EXPECT_TRUE(cloudScott->FindQuery("beta")->qcxDirtyFlag()) << "the refused copy is still to be sent";
    EXPECT_FALSE(cloudScott->FindQuery("alpha")->qcxDirtyFlag());
}

} // namespace
