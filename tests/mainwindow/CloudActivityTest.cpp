// The main window's answers to the cloud activity panel, with a fake cloud centre, the stand-in
// server and a connection folder in the temporary home.

#include "MainWindowFixture.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/cloud/MainWindowCloudActivity.h"
#include "model/TAdmQuery.h"
#include "platform/Localized.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVViews.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>

namespace {

// Runs the sync blocks at once and records what it was asked to sync.
class FakeCenter : public QCXCenter
{
public:
    // The block runs on the caller's stack, so whatever it does has finished when this returns.
    // That lets the tests check titles, holders and opened straight after an open call, without
    // running the event loop.
    void progressBarWithTitle(const QString &title, const std::function<void()> &codeBlock) override
    {
        titles << title;
        codeBlock();
    }
    // afterSync runs before completion, so code waiting on the completion already sees whatever
    // the hook changed on disk or in the model, as it would after a real sync.
    void syncQueryWithData(const QCXCenterQuerySyncData &data, const SyncCompletion &completion) override
    {
        holders << data.holder;
        if (afterSync)
            afterSync(data.holder);
        completion(true, false);
    }
    QStringList titles;
    QList<TAdmObjectPtr> holders;
    std::function<void(const TAdmObjectPtr &)> afterSync;
};

// The ASSERT leaves only this helper when the file can't be opened: the failure is recorded, but
// the calling test carries on.
void WriteQuery(const QString &path)
{
    // QFile::open creates no directories, so the connection folder, or a schema folder such as
    // SCOTT below it, has to be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("select * from emp");
}

class CloudActivity : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // Saved before the window starts, because FindServer below expects the started window to
        // know the connection already.
        saveConnection("KORVANE_DEMO", "scott");
        main = started<KorvaneMain>();
        main->cloudActivity().setActivityCloudCenter(&center);
        demo = main->selection().FindServer("KORVANE_DEMO");
        ASSERT_TRUE(demo);
        demo->setQcxUUIDTmp("conn-1"); // the cloud id the lookups read
        demo->setQcxUUID("conn-1");
        // The test's name is part of the path one level above KORVANE_DEMO, so files written in
        // the folder, or right beside it, can't be found by another test.
        folder = QDir::homePath() + "/activity-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/KORVANE_DEMO";
        demo->setSavepath(folder);
        // Takes the place of opening a real query tab and keeps the query for inspection. The
        // lambda holds this fixture's pointer, so TearDown has to take it out again.
        SetQueryTabOpener([this](const QueryTabRequest &request) {
            opened << request.query;
            return true;
        });
    }
    void TearDown() override
    {
        SetQueryTabOpener(nullptr);
        // The window was given the address of center, so it is destroyed while that member still
        // exists.
        main.reset();
        MainWindow::TearDown();
    }
    // The text of the removed-object sheet on the main window, empty when none shows.
    QString removedSheet() const
    {
        // findChild also returns a box that was closed but not yet deleted, hence the visibility
        // test.
        auto *box = main->window()->findChild<QMessageBox *>("removedObjectAlert");
        return box && box->isVisible() ? box->text() : QString();
    }
    void dismissSheet()
    {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>("removedObjectAlert"))
            box->close();
        // Carries out pending deleteLater calls now. A closed box left among the children could be
        // the one findChild returns next time, and removedSheet would then report nothing although
        // a newer sheet shows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asks for a query (type 1; the connection tests pass 3) of the connection "conn-1". The
    // password answer lives for the whole call, so a connection that has to be opened first gets
    // its password. An empty schema means the query belongs to the connection itself.
    void openQuery(const QString &name, const QString &schema, const QString &project = "some-project")
    {
        PasswordPromptAnswer answer(QString("tiger"));
        QCXActivityTableViewController *panel = main->activityTableViewController();
        panel->objectOpener()->qcxActivityTableViewControllerOpenObjectWithType(panel, 1, name, project,
                                                                                "conn-1", QString(), schema);
    }

    FakeCenter center;
    std::unique_ptr<KorvaneMain> main;
    TAdmServerPtr demo;
    QString folder;
    QList<std::shared_ptr<TAdmQuery>> opened;
};

} // namespace

TEST_F(CloudActivity, DescribesConnectionsByTheirCloudId)
{
    QCXActivityTableViewController *panel = main->activityTableViewController();
    ASSERT_TRUE(panel->objectInfo());
    ASSERT_TRUE(panel->objectOpener());
    EXPECT_EQ(panel->objectInfo()->qcxActivityTableViewControllerFindServerTypeWithConnID(panel, "conn-1"),
              "Oracle Connection");
    EXPECT_EQ(panel->objectInfo()->qcxActivityTableViewControllerFindServerNameWithConnID(panel, "conn-1"),
              "KORVANE_DEMO");
    // An unknown id gets a placeholder as its type but an empty name.
    EXPECT_EQ(panel->objectInfo()->qcxActivityTableViewControllerFindServerTypeWithConnID(panel, "gone"),
              "(Removed)");
    EXPECT_EQ(panel->objectInfo()->qcxActivityTableViewControllerFindServerNameWithConnID(panel, "gone"), "");
}

TEST_F(CloudActivity, ADeletedConnectionShowsTheSheetAndChangesNothing)
{
    const QModelIndex before = main->connectionTree()->currentIndex();
    // Name and project are those of the existing connection and only the id differs, so falling
    // back to a match by name would open KORVANE_DEMO and fail the checks below.
    main->activityTableViewController()->objectOpener()->qcxActivityTableViewControllerOpenObjectWithType(
        main->activityTableViewController(), 3, "KORVANE_DEMO", demo->qcxProjectUUID(), "deleted-id", {}, {});
    EXPECT_EQ(removedSheet(), Localized("connectionremoved"));
    EXPECT_FALSE(demo->Active());
    EXPECT_EQ(main->connectionTree()->currentIndex(), before);
    EXPECT_TRUE(center.titles.isEmpty());
}

TEST_F(CloudActivity, AConnectionEntryOpensAndSelectsTheConnection)
{
    PasswordPromptAnswer answer(QString("tiger"));
    main->activityTableViewController()->objectOpener()->qcxActivityTableViewControllerOpenObjectWithType(
        main->activityTableViewController(), 3, "renamed elsewhere", "another-project", "conn-1", {}, {});
    EXPECT_TRUE(demo->Active());
    EXPECT_EQ(main->GetSelectedServer(), demo) << "the connection ID alone decides";
    EXPECT_EQ(removedSheet(), "");
}

TEST_F(CloudActivity, AnOracleQueryWithoutSchemaIsTheConnectionsOwn)
{
    WriteQuery(folder + "/monthly.sql");
    openQuery("monthly", "");
    EXPECT_EQ(removedSheet(), "");
    // Fatal on purpose: first() must not be called on an empty list.
    ASSERT_EQ(center.holders.size(), 1);
    EXPECT_EQ(center.holders.first(), demo);
    EXPECT_EQ(center.titles, QStringList{Localized("syncing")});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->name(), "monthly");
    EXPECT_EQ(opened.first()->path(), folder + "/monthly.sql");
    EXPECT_EQ(main->GetSelectedServer(), demo);
}

TEST_F(CloudActivity, AnOracleQueryWithASchemaLooksInItsSubfolder)
{
    WriteQuery(folder + "/monthly.sql"); // the connection's, not the schema's
    // The path looked for is KORVANE_DEMO/SCOTT/monthly.sql, so the file of the same name one
    // level up must not be opened in its place.
    openQuery("monthly", "SCOTT");
    EXPECT_EQ(removedSheet(), Localized("queryremoved")) << "no file in the schema's folder";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(center.holders.size(), 1) << "the sync was asked first: it might have brought the file";

    dismissSheet();
    // Cleared so that the count of one below belongs to the second open alone.
    center.holders.clear();
    WriteQuery(folder + "/SCOTT/weekly.sql");
    openQuery("weekly", "SCOTT");
    ASSERT_EQ(center.holders.size(), 1);
    // With a schema the sync is asked for the schema object, where a query without one syncs the
    // server.
    EXPECT_EQ(center.holders.first(), demo->FindDatabase("SCOTT"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->path(), folder + "/SCOTT/weekly.sql");
    EXPECT_EQ(main->GetSelectedDatabase(), demo->FindDatabase("SCOTT"));
}

TEST_F(CloudActivity, AFileGoneFromTheHolderAfterTheSyncShowsTheSheet)
{
    WriteQuery(folder + "/monthly.sql");
    // The cast holds because a query without a schema has the server as its holder. With a schema
    // it would give null, and the next line would dereference it.
    center.afterSync = [](const TAdmObjectPtr &holder) {
        auto server = std::dynamic_pointer_cast<TAdmServer>(holder);
        QFile::remove(server->savepath() + "/monthly.sql");
        server->GetQueriesLocalAndReloadCategories(false); // the sync removed it from the holder
    };
    openQuery("monthly", "");
    EXPECT_EQ(center.holders.size(), 1);
    EXPECT_EQ(removedSheet(), Localized("queryremoved"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CloudActivity, NamesLeavingTheConnectionFolderAreTreatedAsRemoved)
{
    WriteQuery(QFileInfo(folder).absolutePath() + "/x.sql"); // exists, but outside the folder
    for (const auto &[query, schema] : {std::pair<QString, QString>{"../x", ""}, {"x", ".."}, {"x", "."}}) {
        // Without this a sheet left from the previous pair could satisfy the check for this one.
        dismissSheet();
        openQuery(query, schema);
        EXPECT_EQ(removedSheet(), Localized("queryremoved"))
            << query.toStdString() << " in " << schema.toStdString();
    }
    EXPECT_TRUE(center.holders.isEmpty()) << "nothing was synced";
    EXPECT_TRUE(opened.isEmpty());
    // openQuery had a password ready, so the closed connection shows that the names were refused
    // before any attempt to open it.
    EXPECT_FALSE(demo->Active()) << "the connection was not even opened";
}

TEST_F(CloudActivity, ShowCloudActivityShowsThePanelBesideTheTree)
{
    QAction *item = main->resources()->mainShowProjectActivityLog;
    ASSERT_TRUE(item);
    // The ampersand that marks the menu's keyboard shortcut is taken out before comparing.
    EXPECT_EQ(item->text().remove(u'&'), Localized("showkorvanecloudactivity"));
    QWidget *panel = main->activityTableViewController()->view();
    ASSERT_EQ(panel->parentWidget(), main->activityLogView());
    item->trigger();
    EXPECT_TRUE(main->activityLogViewIsShown());
    // isVisibleTo asks whether the panel would show if the window did, so the check doesn't depend
    // on the window being on screen.
    EXPECT_TRUE(panel->isVisibleTo(main->window()));
    EXPECT_GE(main->activityLogView()->width(), 5 * 36 + 8) << "its side of the split opened to five avatars";
    // Signed out no project is selected: the panel says so.
    EXPECT_TRUE(main->activityTableViewController()->noProjectSelectedLbl()->isVisibleTo(main->window()));
    // The same item works as a toggle: the second trigger hides what the first one showed.
    item->trigger();
    EXPECT_FALSE(main->activityLogViewIsShown());
    EXPECT_FALSE(panel->isVisibleTo(main->window()));
}
