// The cloud activity panel of the main window, signed in to a started sync service as ada, who shares
// her project with bo: the project's members and feed when she selects it in the tree, bo's changes
// arriving by push, and the query tab of bo's saved query with its size, who made and changed it and
// its feed; links in the lines open the query's tab and the connection.

#include "Common/ObjectTypeId.h"
#include "MainWindowFixture.h"
#include "ScreenshotIfAsked.h"
#include "cloud/AddMemberTextView.h"
#include "cloud/ProjectMemberProperties.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/cloud/QCXConnectionCloudOperations.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "query/window/QueryView.h"
#include "query/window/QueryWindowInstall.h"
#include "query/window/ViewDesign.h"
#include "support/CenterSignIn.h"
#include "support/RunEventsUntil.h"
#include "support/SyncServiceProcess.h"
#include "support/WhenModal.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/ImageViewWithLink.h"
#include "ui/controls/TextViews.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Drives the real main window against a sync service running in its own process, and checks what
// the cloud activity panel shows for a project and for a query. The fixture's SetUp empties the
// service, makes the accounts of ada and bo, signs ada in and only then starts the window. A test
// next makes the shared project and, where it needs them, shows the panel and selects the
// project's row; selecting relies on the project that the sharing step found. bo has no window:
// his changes are posted to the service with his own ticket. Results arrive through the event
// loop, so checks wait for the expected lines, avatars or title rather than reading them once.
constexpr const char *kPanelWindowPassword = "seven 7 copper lanterns";
// An upper limit and not a delay: a wait ends as soon as its condition holds, so a generous value
// costs time just when something fails.
constexpr int kPanelWindowWaitMs = 20000;

// Holds the signed-in window and the objects the tests share. cloud and project stay null until
// makeSharedProject has run, and panel is obtained from main, so it may be used only while main
// exists.
class CloudActivityPanel : public MainWindow
{
protected:
    static void SetUpTestSuite()
    {
        // One process serves the whole suite; the reset in SetUp is what keeps one test's accounts
        // and projects out of the next.
        service = std::make_unique<korvane::test::SyncServiceProcess>("window-activity-panel");
        ASSERT_TRUE(service->start());
    }
    static void TearDownTestSuite() { service.reset(); }
    void SetUp() override
    {
        MainWindow::SetUp();
        // The order matters: the reset comes before the accounts are made, and the accounts before
        // the sign-in that uses one of them.
        ASSERT_EQ(service->post("/_test/reset", "{}").first, 200);
        // The first and last names are needed as well as the address, because the feed's lines are
        // written with them, as in "Bo Stone left the project."
        for (const auto &[name, first, last] :
             {std::tuple{"ada@example.com", "Ada", "Lane"}, std::tuple{"bo@example.com", "Bo", "Stone"}})
            ASSERT_EQ(service
                          ->post("/_test/account", json{{"name", name},
                                                        {"password", kPanelWindowPassword},
                                                        {"first_name", first},
                                                        {"last_name", last}}
                                                       .dump())
                          .first,
                      200);
        center = QCXCenter::defaultCenter();
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kPanelWindowPassword),
                  QCX_OK);
        // The project list is shared by the whole process, so its length is noted here for
        // TearDown to cut it back to.
        projectsBefore = TAdmProject::projects().size();
        // Saved before the window starts; the tests then look this local connection up by name and
        // copy it into the project.
        saveConnection("KORVANE_DEMO", "scott");
        InstallQueryTabs();
        main = started<KorvaneMain>();
        main->window()->resize(1200, 760);
        main->setConnectionCloudOperations(std::make_shared<QCXConnectionCloudOperations>());
        panel = main->activityTableViewController();
        ASSERT_TRUE(panel);
    }
    void TearDown() override
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *tab = qobject_cast<QueryView *>(item->identifier())) {
                // Marked as unedited first, so the tab closes as one that has nothing left to
                // save.
                tab->setSqlEdited(false);
                item->tabView()->tabControl()->closeTab(item);
            }
        // Objects given to deleteLater wait for such an event. Sending the events here destroys
        // what the closed tabs left behind while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window goes before the sign-out, so that it is no longer there to react to it.
        main.reset();
        korvane::test::SignOutCenter();
        // Removes from the end, on the understanding that a test's own projects were appended
        // after those counted in SetUp.
        while (TAdmProject::projects().size() > projectsBefore)
            TAdmProject::projects().removeLast();
        MainWindow::TearDown();
    }

    // ada's project P with her connection, shared with bo as a member.
    void makeSharedProject()
    {
        // Copying the local connection creates project P and puts a second, synchronised
        // connection in it; the local one stays and is used later to move the selection away from
        // the project.
        ASSERT_TRUE(
            main->_copyConnectionToNewProjectWithName(main->selection().FindServer("KORVANE_DEMO"), "P"));
        // Of the two connections just the copy is synchronised, so this flag finds it without
        // relying on the name, which both share.
        for (const TAdmServerPtr &s : TAdmServer::servers())
            if (s->qcxSync())
                cloud = s;
        ASSERT_TRUE(cloud);
        project = main->findProject(cloud->qcxProjectUUID());
        ASSERT_TRUE(project);
        // bo is made a member directly through the service's test address, with no invitation to
        // accept. The parse does not throw: an answer that is not JSON gives a discarded value,
        // which contains no "proj_id" and fails the assertion below with its text.
        const json members = json::parse(
            service
                ->post("/_test/project", json{{"owner", "ada@example.com"},
                                              {"proj_id", project->qcxProjectUUID().toStdString()},
                                              {"members", {{"bo@example.com", "member"}}}}
                                             .dump())
                .second,
            nullptr, false);
        ASSERT_TRUE(members.contains("proj_id")) << members.dump();
    }
    json asBo(const std::string &path, json body) const
    {
        // The body is taken by value, so adding the ticket does not touch the caller's object. The
        // ticket is what makes the service treat the request as bo's.
        body["ticket"] = service->ticketFor("bo@example.com");
        return json::parse(service->post(path, body.dump()).second, nullptr, false);
    }
    // bo saves a query in SCOTT of ada's connection, as his client uploads it.
    json boSavesQuery(const std::string &name, const QByteArray &text, int64_t baseVersion = 0) const
    {
        // The text travels as hex while the MD5 is taken over the raw bytes. A base version of 0
        // stands for a new query; to change an existing one, pass the version that the previous
        // answer returned.
        return asBo("/v1/queries/upload",
                    {{"proj_id", project->qcxProjectUUID().toStdString()},
                     {"conn_id", cloud->qcxUUID().toStdString()},
                     {"catalog_name", "default"},
                     {"schema_name", "SCOTT"},
                     {"file_name", name},
                     {"content", text.toHex().toStdString()},
                     {"md5", QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toStdString()},
                     {"base_version", baseVersion}});
    }
    std::string boUuid() const
    {
        // Asked with bo's own ticket, so this has to run while he is still a member. An empty
        // string means that he was not in the list.
        const json listed =
            asBo("/v1/projects/members", {{"proj_id", project->qcxProjectUUID().toStdString()}});
        for (const json &member : listed.value("project_members", json::array()))
            if (member.value("email", "") == "bo@example.com")
                return member.value("user_id", "");
        return {};
    }
    void showPanel()
    {
        // The action switches the panel on and off, so it is triggered only when the panel is not
        // showing; triggering it regardless would hide an open panel.
        QAction *item = main->resources()->mainShowProjectActivityLog;
        if (!main->activityLogViewIsShown())
            item->trigger();
        ASSERT_TRUE(panel->view()->isVisibleTo(main->window()));
        // The lines take clicks in the key window only.
        main->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main->window()));
    }
    // The project's row, coming from the local connection's as the user clicks from one to the other.
    void selectProject()
    {
        // Setting a row that is already current changes nothing and sends no signal, so the
        // selection is first moved elsewhere to make sure that the panel hears of the project.
        selectInTree(main->selection().FindServer("KORVANE_DEMO"));
        selectInTree(project);
        ASSERT_EQ(main->GetSelectedProject(), project);
    }
    void selectInTree(const TAdmObjectPtr &object)
    {
        // Reloaded and expanded first, so that the object's row exists; its index is looked up
        // afterwards because an index from before the reload may no longer be valid.
        main->reloadConnectionTreeItem(nullptr);
        main->connectionTree()->expandAll();
        main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(object)));
    }
    QList<QWidget *> cells() const
    {
        // Gathers the widgets placed in the list's rows, from top to bottom, skipping rows that
        // have none.
        QList<QWidget *> shown;
        auto *table = panel->tableView();
        for (int row = 0; row < table->flatModel()->rowCount(); ++row)
            if (QWidget *cell = table->indexWidget(table->flatModel()->index(row, 0)))
                shown << cell;
        return shown;
    }
    QList<LinkedTextView *> lineViews() const
    {
        // Asks isHidden and not isVisible, so a line counts unless it was hidden itself, even when
        // the panel around it is not on screen.
        QList<LinkedTextView *> views;
        for (QWidget *cell : cells())
            if (auto *line = cell->findChild<LinkedTextView *>(QStringLiteral("tvl"));
                line && !line->isHidden())
                views << line;
        return views;
    }
    QStringList lines() const
    {
        QStringList shown;
        // Keeps just the first line of each entry, the sentence, so the expected texts need not
        // know what stands beneath it.
        for (LinkedTextView *line : lineViews())
            shown << line->toPlainText().section(u'\n', 0, 0);
        return shown;
    }
    bool linesShow(const QString &line) const
    {
        // The lines are collected again at every try, since the rows may be rebuilt while waiting.
        return QTest::qWaitFor([&] { return lines().contains(line); }, kPanelWindowWaitMs);
    }
    QString title() const { return panel->view()->findChild<QLabel *>("projectLbl")->text(); }
    QWidget *informationRow() const
    {
        // The second row describes what is selected: the grid of members for a project, the
        // created, modified and size labels for a query. It may be null while the list is being
        // filled.
        return panel->tableView()->indexWidget(panel->tableView()->flatModel()->index(1, 0));
    }
    int memberAvatars() const
    {
        // Answers -1 when the row is not a member grid, which keeps that case apart from a grid
        // that holds no avatars yet.
        QWidget *grid = informationRow();
        return grid && grid->objectName() == "memberGrid"
                   ? int(grid->findChildren<RoundedImageViewWithLink *>("memberAvatar").size())
                   : -1;
    }
    QString information(const char *name) const
    {
        QWidget *row = informationRow();
        auto *label = row ? row->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // A click on the text in the line that holds it, as the user clicks a link there.
    void clickOn(const QString &line, const QString &text)
    {
        main->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main->window()));
        for (LinkedTextView *view : lineViews()) {
            if (view->toPlainText().section(u'\n', 0, 0) != line)
                continue;
            // Finds the text's place on screen through a cursor set before its first character.
            // Two pixels are added because the cursor stands on the edge of that character, and
            // the click has to land inside it.
            QTextCursor cursor(view->document());
            cursor.setPosition(int(view->toPlainText().indexOf(text)));
            // What the press opens may rebuild the lines: the release goes to the view only if it is still
            // there.
            const QPoint at = view->cursorRect(cursor).center() + QPoint(2, 0);
            QPointer<QWidget> viewport = view->viewport();
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            if (viewport)
                QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
            // Stops at the first matching line; the views collected before the press may be gone
            // by now and must not be looked at again.
            return;
        }
        ADD_FAILURE() << "no line " << line.toStdString();
    }
    static QueryView *selectedQueryTab()
    {
        // Goes through the tabs of all tab windows and returns the first query tab that is the
        // selected one in its own window, or null when there is none.
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *tab = qobject_cast<QueryView *>(item->identifier());
                tab && item->tabView()->selectedTabViewItem() == item)
                return tab;
        return nullptr;
    }

    // Static because one process outlives the single tests; TearDownTestSuite ends it.
    static inline std::unique_ptr<korvane::test::SyncServiceProcess> service;
    QCXCenter *center = nullptr;
    std::unique_ptr<KorvaneMain> main;
    QCXActivityTableViewController *panel = nullptr;
    TAdmServerPtr cloud;
    TAdmProjectPtr project;
    qsizetype projectsBefore = 0;
};

TEST_F(CloudActivityPanel, TheSelectedProjectShowsItsMembersAndFeedAndFollowsBosChangesByPush)
{
    // The listener has to be running before bo changes anything, since the lines expected below
    // come by push, with no click to fetch them.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return qcx_push_listener_running(center->korvaneSyncData()) != 0; }, 5000));
    makeSharedProject();
    showPanel();

    // Selecting P in the tree is all it takes.
    selectProject();
    ASSERT_TRUE(linesShow("Ada Lane added the connection KORVANE_DEMO.")) << lines().join('|').toStdString();
    EXPECT_EQ(title(), "P");
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::ProjectMode);
    EXPECT_TRUE(QTest::qWaitFor([this] { return memberAvatars() == 2; }, kPanelWindowWaitMs))
        << "ada and bo, from the service: " << memberAvatars() << " "
        << QJsonDocument(panel->projectMembers()).toJson().toStdString();
    EXPECT_TRUE(informationRow()->findChild<ImageViewWithLink *>("Button_Add_Member"));

    // bo saves a query in the project: the line arrives with no click.
    ASSERT_TRUE(boSavesQuery("bo report", "select * from emp").contains("version"));
    EXPECT_TRUE(linesShow("Bo Stone added the query bo report.")) << lines().join('|').toStdString();
    EXPECT_EQ(lines().first(), "Bo Stone added the query bo report.") << "newest first";

    // bo leaves: the grid follows, with no click either.
    const json left =
        asBo("/v1/projects/members/remove", {{"proj_id", project->qcxProjectUUID().toStdString()},
                                             {"project_members", {{{"user_id", boUuid()}}}}});
    ASSERT_FALSE(left.contains("error")) << left.dump();
    EXPECT_TRUE(QTest::qWaitFor([this] { return memberAvatars() == 1; }, kPanelWindowWaitMs))
        << memberAvatars();
    EXPECT_TRUE(linesShow("Bo Stone left the project.")) << lines().join('|').toStdString();
    SaveScreenshotIfAsked(main->window(), "activity-panel-project-in-window");
}

// ada invites cy from the members window the grid's add button opens: once the window is closed the
// grid shows the invitation beside ada and bo, with no other click (the service tells only the others).
TEST_F(CloudActivityPanel, AnInvitationFromTheMembersWindowJoinsTheGridWhenItCloses)
{
    makeSharedProject();
    showPanel();
    selectProject();
    ASSERT_TRUE(QTest::qWaitFor([this] { return memberAvatars() == 2; }, kPanelWindowWaitMs))
        << memberAvatars();
    // Looked up once both avatars are there, because the grid and its button are built when the
    // members arrive.
    auto *add = informationRow()->findChild<ImageViewWithLink *>("Button_Add_Member");
    ASSERT_TRUE(add);

    // The window is driven while it runs: the address typed and Add pressed, then Close once the
    // invitation is listed; it is closed after 15 s at the latest.
    bool invited = false, closed = false;
    QTimer poll;
    // The click that opens the members window may not return until that window closes, so the
    // timer has to be running beforehand. Each tick does one step: with ada and bo listed it types
    // the address, later ticks wait for the third entry, and then the window is closed.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *members = qobject_cast<ProjectMemberProperties *>(QApplication::activeModalWidget());
        if (!members || members->memberList().count() < 2)
            return;
        if (!invited) {
            // Set before the clicks, so the address is entered once however many ticks follow.
            invited = true;
            members->findChild<QPushButton *>("addMemberButton")->click();
            QTest::keyClicks(members->findChild<AddMemberTextView *>("addMemberInput"), "cy@example.com");
            members->findChild<QPushButton *>("addMemberAddButton")->click();
        } else if (members->memberList().count() == 3) {
            poll.stop();
            closed = true;
            members->findChild<QPushButton *>("applyOrCloseButton")->click();
        }
    });
    poll.start(10);
    // Closes a window in which the invitation never appears, so that the test fails at the wait
    // below instead of hanging inside the window.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto *members = qobject_cast<ProjectMemberProperties *>(QApplication::activeModalWidget()))
            members->close();
    });
    giveUp.start(15000);
    QTest::mouseClick(add, Qt::LeftButton);
    // closed alone is set just before the button is clicked, so the wait also asks that no modal
    // window is left.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kPanelWindowWaitMs))
        << "invited " << invited;

    EXPECT_TRUE(QTest::qWaitFor([this] { return memberAvatars() == 3; }, kPanelWindowWaitMs))
        << memberAvatars() << " " << QJsonDocument(panel->projectMembers()).toJson().toStdString();
    EXPECT_EQ(main->GetSelectedProject(), project) << "the tree kept its selection";
}

// Once the members window is closed, the first click on the grid's add button opens it again: the
// main window is the key window again with no window manager to make it so.
TEST_F(CloudActivityPanel, TheFirstClickAfterTheMembersWindowClosesOpensItAgain)
{
    makeSharedProject();
    showPanel();
    selectProject();
    ASSERT_TRUE(QTest::qWaitFor([this] { return memberAvatars() == 2; }, kPanelWindowWaitMs))
        << memberAvatars();
    int opened = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *members = qobject_cast<ProjectMemberProperties *>(QApplication::activeModalWidget());
        // The mark is kept on the window object: ticks that still find the same window while it
        // closes do not count it twice, whereas a newly opened window has no mark and counts
        // again.
        if (!members || members->memberList().count() < 2 || members->property("seen").toBool())
            return;
        members->setProperty("seen", true);
        ++opened;
        members->findChild<QPushButton *>("applyOrCloseButton")->click();
    });
    poll.start(10);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto *members = qobject_cast<ProjectMemberProperties *>(QApplication::activeModalWidget()))
            members->close();
    });
    // One limit for both rounds, hence longer than a single opening needs.
    giveUp.start(30000);
    // Round 1 expects opened to reach 1 and round 2 expects 2. If the second click did no more
    // than activate the main window, opened would stay at 1 and the wait would run out.
    for (int time = 1; time <= 2; ++time) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return memberAvatars() == 2; }, kPanelWindowWaitMs));
        // The user's click comes once the closed window's events are through; the row may be built
        // again meanwhile, so its button is looked up after them.
        EXPECT_TRUE(QTest::qWaitFor([this] { return main->window()->isActiveWindow(); }, kPanelWindowWaitMs))
            << "the main window is the key window again";
        ASSERT_TRUE(QTest::qWaitFor([this] { return memberAvatars() == 2; }, kPanelWindowWaitMs));
        auto *add = informationRow()->findChild<ImageViewWithLink *>("Button_Add_Member");
        ASSERT_TRUE(add);
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened == time && !QApplication::activeModalWidget(); },
                                    kPanelWindowWaitMs))
            << "click " << time << " opened the window " << opened << " times";
    }
}

// ada renames the project's connection in the tree: the feed shows her rename with no other click (the
// service tells only the other members of a change).
TEST_F(CloudActivityPanel, ARenameInTheTreeShowsInTheProjectsFeed)
{
    makeSharedProject();
    showPanel();
    selectProject();
    ASSERT_TRUE(linesShow("Ada Lane added the connection KORVANE_DEMO.")) << lines().join('|').toStdString();
    // Moves from the project to the connection inside it. The feed must stay that of the project,
    // as a row within a project shows the project's entries.
    selectInTree(cloud);
    ASSERT_EQ(main->GetSelectedServer(), cloud);
    ASSERT_TRUE(linesShow("Ada Lane added the connection KORVANE_DEMO.")) << "the row's project";

    main->RenameConnection(nullptr);
    // Held by a QPointer because the editor is deleted when the edit ends; the pointer turning
    // null is the sign that the rename has been dealt with.
    QPointer<QLineEdit> editor = main->connectionTree()->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor) << "its name is being edited";
    editor->setText("KD2");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&editor] { return editor.isNull(); }, kPanelWindowWaitMs));
    ASSERT_EQ(cloud->name(), "KD2") << "the service took the rename";
    // The entry keeps both names, the old one and the new one, while the earlier line about adding
    // the connection is not checked again.
    EXPECT_TRUE(linesShow("Ada Lane renamed the connection KORVANE_DEMO to KD2."))
        << lines().join('|').toStdString();
    EXPECT_EQ(title(), "P");
}

// A feed longer than the panel scrolls; no line runs under the list's scroll bar.
TEST_F(CloudActivityPanel, FeedLinesEndShortOfTheListsScrollBar)
{
    makeSharedProject();
    // Enough entries to outgrow the panel in a window 760 high, which the scroll bar check below
    // confirms.
    constexpr int kQueries = 16;
    for (int i = 0; i < kQueries; ++i)
        ASSERT_TRUE(
            boSavesQuery("bo report number " + std::to_string(i), "select * from emp").contains("version"));
    showPanel();
    selectProject();
    // Counting starts at 0, so number 15 is the last of the 16, and seeing it means that the
    // newest entry has arrived.
    ASSERT_TRUE(linesShow("Bo Stone added the query bo report number 15."))
        << lines().join('|').toStdString();
    auto *table = panel->tableView();
    ASSERT_TRUE(
        QTest::qWaitFor([table] { return table->verticalScrollBar()->isVisible(); }, kPanelWindowWaitMs))
        << "the feed is longer than the panel";
    const int viewportWidth = table->viewport()->width();
    // Shows that the bar takes width away from the viewport. If it were drawn over the content the
    // two widths would be equal and the comparison below would prove nothing.
    ASSERT_LT(viewportWidth, table->width()) << "the bar takes its room";
    const QList<LinkedTextView *> views = lineViews();
    ASSERT_GE(views.size(), kQueries);
    for (LinkedTextView *line : views) {
        // Each line sits inside its row's widget, so its right edge is first converted to the
        // viewport's coordinates to be comparable with the viewport's width.
        const int right = line->mapTo(table->viewport(), QPoint(line->width(), 0)).x();
        EXPECT_LE(right, viewportWidth) << line->toPlainText().toStdString();
    }
    SaveScreenshotIfAsked(main->window(), "activity-panel-scrolled-feed");
}

TEST_F(CloudActivityPanel, BosQueryOpensFromItsLinkAndItsTabShowsWhoMadeItAndItsFeed)
{
    makeSharedProject();
    const json saved = boSavesQuery("bo report", "select * from emp");
    ASSERT_TRUE(saved.contains("version")) << saved.dump();
    // The second save names the version the first one returned, so it counts as a change of the
    // same query and gives the feed a "modified" line.
    ASSERT_TRUE(boSavesQuery("bo report", "select ename from emp", saved["version"]).contains("version"));
    showPanel();
    selectProject();
    ASSERT_TRUE(linesShow("Bo Stone modified the query bo report.")) << lines().join('|').toStdString();
    // The query's link brings bo's file down and opens its tab; the panel turns to the query.
    PasswordPromptAnswer answer(QString("tiger"));
    clickOn("Bo Stone modified the query bo report.", "bo report");
    ASSERT_TRUE(QTest::qWaitFor([] { return selectedQueryTab() != nullptr; }, kPanelWindowWaitMs))
        << "the query's tab";
    QueryView *tab = selectedQueryTab();
    EXPECT_EQ(tab->query()->name(), "bo report");
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::ObjectMode);
    // Both the title and the count are waited for, since they may change at different moments. Two
    // lines mean that the project's entry about the connection is no longer among them.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return title() == "bo report" && lines().size() == 2; }, kPanelWindowWaitMs))
        << title().toStdString() << ": " << lines().join('|').toStdString();
    EXPECT_EQ(lines(),
              QStringList({"Bo Stone modified the query bo report.", "Bo Stone added the query bo report."}))
        << "only the query's own entries";
    // Just the ending is compared, because the text in front of the name varies with the time of
    // the run.
    EXPECT_TRUE(QTest::qWaitFor([this] { return information("createdValueLbl").endsWith(" by Bo Stone"); },
                                kPanelWindowWaitMs))
        << information("createdValueLbl").toStdString();
    EXPECT_TRUE(information("modifiedValueLbl").endsWith(" by Bo Stone"))
        << information("modifiedValueLbl").toStdString();
    EXPECT_EQ(information("filetypeValueLbl"), Localized("query"));
    EXPECT_EQ(information("filesizeValueLbl"), "1 KB") << "21 bytes, in whole kilobytes rounded up";
    SaveScreenshotIfAsked(main->window(), "activity-panel-query-in-window");

    // Back on the object list the project shows again; its connection's link opens the connection.
    TabControlView *tabs = main->mainTabControlView();
    TabControlViewManager::sharedInstance()->selectMainTab();
    ASSERT_TRUE(tabs->isKorvaneMainObjectListTab());
    // At least three lines: the connection added, the query added and the query modified.
    EXPECT_TRUE(QTest::qWaitFor([this] { return title() == "P" && lines().size() >= 3; }, kPanelWindowWaitMs))
        << title().toStdString();
    // Puts the selection back on the project's row, so that finding the connection's row current
    // afterwards can be credited to the link.
    selectInTree(project);
    clickOn("Ada Lane added the connection KORVANE_DEMO.", "KORVANE_DEMO");
    EXPECT_EQ(main->treeIndexOf(ConnectionTreeItem::forObject(cloud)), main->connectionTree()->currentIndex())
        << "the connection's row selected alone";
}

// Each press of the tab's Save button after typing goes to the service, and the feed beside the tab then
// shows it: the first as the query's adding, the next as its change.
TEST_F(CloudActivityPanel, EverySaveFromTheTabShowsInTheQuerysFeed)
{
    makeSharedProject();
    showPanel();
    selectProject();
    ASSERT_TRUE(linesShow("Ada Lane added the connection KORVANE_DEMO."));
    // An empty text on the project's connection gives a tab with no query behind it yet; the first
    // save creates the query.
    QueryView *tab = QueryView::initWithSQLHolder(QString(), cloud);
    TabControlViewManager::sharedInstance()->addTabByViewController(tab);
    ASSERT_EQ(selectedQueryTab(), tab);
    // Answers the question for a name in place of the window that would otherwise ask the user.
    tab->saveNameAnswer = [] { return std::optional<QString>("ada notes"); };
    // The tab's own Save button, in the strip under its editor.
    QToolButton *save = nullptr;
    // The button is searched for within this tab's own view, found by its identifier, because
    // other tabs may have a button of the same name.
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == tab)
            save = item->view()->findChild<QToolButton *>("save");
    ASSERT_TRUE(save);

    // The rows build on each other and must run in this order. The typed text adds up, so the
    // second save holds "select 1 from dual -- twice", and the feed then lists the change above
    // the adding.
    const struct
    {
        const char *text;
        QStringList feed;
    } saves[] = {
        {"select 1 from dual", {"Ada Lane added the query ada notes."}},
        {" -- twice", {"Ada Lane modified the query ada notes.", "Ada Lane added the query ada notes."}},
    };
    for (const auto &step : saves) {
        SCOPED_TRACE(step.text);
        QTest::keyClicks(tab->editor()->scintillaView(), step.text);
        save->click();
        // The whole list is compared, so an entry shown twice fails as much as one that never
        // came.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lines() == step.feed; }, kPanelWindowWaitMs))
            << lines().join('|').toStdString();
    }
    EXPECT_EQ(title(), "ada notes");
}

// The link of a closed connection inside a collapsed project opens it, and the project stays expanded
// with the connection's row selected once the tree's queued reloads have run.
TEST_F(CloudActivityPanel, AClosedConnectionsLinkInACollapsedProjectOpensExpandsAndSelectsIt)
{
    makeSharedProject();
    showPanel();
    selectProject();
    ASSERT_TRUE(linesShow("Ada Lane added the connection KORVANE_DEMO.")) << lines().join('|').toStdString();
    ASSERT_FALSE(cloud->Active());
    const QModelIndex projectRow = main->treeIndexOf(ConnectionTreeItem::forObject(project));
    // Collapsed while the project is selected, so its own row stays current and the connection's
    // row is out of sight when the link is clicked.
    main->connectionTree()->collapse(projectRow);
    ASSERT_FALSE(main->connectionTree()->isExpanded(projectRow));
    ASSERT_EQ(main->GetSelectedProject(), project);
    PasswordPromptAnswer answer(QString("tiger"));
    clickOn("Ada Lane added the connection KORVANE_DEMO.", "KORVANE_DEMO");
    ASSERT_TRUE(QTest::qWaitFor([this] { return cloud->Active(); }, kPanelWindowWaitMs));
    // Both indexes are looked up at each call, since the tree may be reloaded in between. The
    // current row and the selected rows are separate things in Qt, so both are checked: the row
    // has to be current and the only one selected.
    const auto shown = [this] {
        const QModelIndex projectIndex = main->treeIndexOf(ConnectionTreeItem::forObject(project));
        const QModelIndex row = main->treeIndexOf(ConnectionTreeItem::forObject(cloud));
        return main->connectionTree()->isExpanded(projectIndex) && row.isValid() &&
               main->connectionTree()->isExpanded(row) && main->connectionTree()->currentIndex() == row &&
               main->connectionTree()->selectionModel()->selectedRows() == QModelIndexList{row};
    };
    EXPECT_TRUE(RunEventsUntil(shown, kPanelWindowWaitMs))
        << "the project and the connection expanded, the connection alone selected";
    // Runs the calls still waiting in the queue and looks again, because a reload arriving late
    // could collapse the project or drop the selection after the first check had passed.
    RunPostedCalls(3);
    EXPECT_TRUE(shown()) << "and it stays so after the tree's queued reloads";
    EXPECT_EQ(main->GetSelectedServer(), cloud);
}

TEST_F(CloudActivityPanel, AConnectionLinkWhoseServerIsGoneOnlyTellsWhyItDidNotOpen)
{
    makeSharedProject();
    showPanel();
    selectProject();
    ASSERT_TRUE(linesShow("Ada Lane added the connection KORVANE_DEMO.")) << lines().join('|').toStdString();
    ASSERT_FALSE(cloud->Active());
    const QModelIndex before = main->connectionTree()->currentIndex();
    // Stopping the database server makes the opening fail, although the connection itself still
    // exists in the project.
    server->kill();
    // Records the boxes that come up: alerts should hold the reason for the failure, while
    // confirmations must stay empty.
    ConfirmationAnswer told("removedObjectAlert");
    PasswordPromptAnswer answer(QString("tiger"));
    clickOn("Ada Lane added the connection KORVANE_DEMO.", "KORVANE_DEMO");
    // Waits for the failure to be told before looking at the tree; checked earlier, an unchanged
    // tree would prove nothing.
    EXPECT_TRUE(RunEventsUntil([&] { return !told.alerts.isEmpty(); }, kPanelWindowWaitMs))
        << "the connection's own box says why it did not open";
    RunPostedCalls(3);
    EXPECT_EQ(told.confirmations, QStringList()) << "the connection is there: it is not called removed";
    EXPECT_FALSE(cloud->Active());
    EXPECT_EQ(main->connectionTree()->currentIndex(), before) << "nothing expanded or selected";
}

TEST_F(CloudActivityPanel, ANewQueryIsUntitledAndATabOfNoQueryShowsNothing)
{
    makeSharedProject();
    showPanel();
    selectProject();
    ASSERT_TRUE(linesShow("Ada Lane added the connection KORVANE_DEMO."));

    // A new query on the project's connection, from the tab opener the program installs.
    QueryView *fresh = QueryView::initWithSQLHolder(QString(), cloud);
    TabControlViewManager::sharedInstance()->addTabByViewController(fresh);
    ASSERT_EQ(selectedQueryTab(), fresh);
    // The panel turns to the query as soon as its tab is in front, even though nothing has been
    // saved. There is nothing to fetch, so it shows the placeholder title, no lines and N/A for
    // the size.
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::ObjectMode);
    EXPECT_EQ(title(), Localized("untitled"));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(information("filesizeValueLbl"), "N/A");

    // Saved under a name: the tab's feed is fetched for the panel, which names the query.
    fresh->saveNameAnswer = [] { return std::optional<QString>("ada notes"); };
    // Set directly in the editor instead of being typed, then saved as a new file, which gives the
    // tab its query and its name.
    fresh->setSQLEditorString("select 1 from dual");
    ASSERT_TRUE(fresh->saveAsNewFile(false));
    EXPECT_TRUE(QTest::qWaitFor([this] { return title() == "ada notes"; }, kPanelWindowWaitMs))
        << title().toStdString();
    EXPECT_TRUE(linesShow("Ada Lane added the query ada notes.")) << lines().join('|').toStdString();

    // A view designer in front: nothing.
    PasswordPromptAnswer answer(QString("tiger"));
    // The view designer needs a schema, and that is looked up only once the connection is open.
    main->OpenConnection(cloud.get());
    ASSERT_TRUE(QTest::qWaitFor([this] { return cloud->Active(); }, kPanelWindowWaitMs));
    // The cast gives null if what is found under this name is not an object space, and the
    // assertion stops the test before the designer is built on it.
    const auto scott = std::dynamic_pointer_cast<TAdmObjectSpace>(cloud->FindDatabase("SCOTT"));
    ASSERT_TRUE(scott);
    TabControlViewManager::sharedInstance()->addTabByViewController(
        ViewDesign::initWithSQLHolder(QString(), scott));
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::NothingShown);
    EXPECT_TRUE(panel->noProjectSelectedLbl()->isVisibleTo(main->window()));

    // A query selected in a tab window of its own turns the panel to it too.
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    TabControlView *other = manager->createTabControlWindow();
    // A new tab goes to the current tab window, so this one is made current before the query is
    // added.
    manager->setCurrentTabControlView(other);
    QueryView *elsewhere = QueryView::initWithSQLHolder(QString(), cloud);
    manager->addTabByViewController(elsewhere);
    ASSERT_EQ(other->tabView()->selectedTabViewItem()->identifier(), elsewhere);
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::ObjectMode);
    EXPECT_EQ(title(), Localized("untitled"));
    // The manager is one object for the whole process, so its current window is set back to the
    // main one before the test ends.
    manager->setCurrentTabControlView(main->mainTabControlView());
}

} // namespace

// The project renamed from its row's menu shows its new name in the pane's title as in the tree, and
// again after the user looks at another connection and comes back to it.
TEST_F(CloudActivityPanel, ARenamedProjectShowsItsNewNameInThePanesTitle)
{
    makeSharedProject();
    showPanel();
    selectProject();
    ASSERT_TRUE(QTest::qWaitFor([this] { return title() == project->name(); }, kPanelWindowWaitMs));
    // Asks for the menu that belongs to a project's row, without clicking on the tree.
    QMenu *menu = main->resources()->GetEntityMenuByContext(nullptr, kTypeIdProject, project.get());
    ASSERT_TRUE(menu);
    QAction *rename = nullptr;
    for (QAction *item : menu->actions())
        if (MenuTag(item) == 2803)
            rename = item;
    ASSERT_TRUE(rename && rename->isEnabled());
    // Set up before the action is triggered, because the box runs as a modal window and the code
    // after the trigger would come too late to fill it in.
    WhenModal([](QWidget *box) {
        box->findChild<QLineEdit *>("getinfofield")->setText("Renamed 'P'");
        box->findChild<QPushButton *>("GetInfoOKButton")->click();
    });
    rename->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return project->name() == "Renamed 'P'"; }, kPanelWindowWaitMs));
    // Asks for another project sync after the rename, so that the title is checked with the
    // service's view of the project having had its chance to replace the name.
    center->syncProjectWithQueuedCompletion(nullptr);
    QCoreApplication::processEvents();
    const struct
    {
        // The steps run in turn on the same window: the first does nothing and checks the title as
        // the rename left it, the second selects another connection and then the project again.
        const char *what;
        std::function<void()> step;
    } rows[] = {{"after the rename", [] {}},
                {"after another connection and back", [this] { selectProject(); }}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        r.step();
        EXPECT_TRUE(QTest::qWaitFor([this] { return title() == "Renamed 'P'"; }, kPanelWindowWaitMs))
            << title().toStdString();
    }
}

namespace {

// A save from the tab whose upload the service fails or whose line drops: the query is saved here, and
// the tab says once that it did not reach the cloud and why.
TEST_F(CloudActivityPanel, ASaveWhoseUploadFailsIsToldOnce)
{
    makeSharedProject();
    QueryView *tab = QueryView::initWithSQLHolder(QString(), cloud);
    TabControlViewManager::sharedInstance()->addTabByViewController(tab);
    ASSERT_EQ(selectedQueryTab(), tab);
    tab->saveNameAnswer = [] { return std::optional<QString>("ada notes"); };
    QToolButton *save = nullptr;
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == tab)
            save = item->view()->findChild<QToolButton *>("save");
    ASSERT_TRUE(save);
    const std::string path = "/v1/queries/upload";
    // The two ways of failing: the service answers with status 500, or it drops the line without
    // an answer. The second round saves the query that the first one created and could not send.
    for (const json &fault : {json{{"status", 500}}, json{{"drop", true}}}) {
        SCOPED_TRACE(fault.dump());
        json set = fault;
        set["path"] = path;
        ASSERT_EQ(service->post("/_test/fault", set.dump()).first, 200);
        // Made anew in each round, so the count of alerts starts at zero.
        ConfirmationAnswer said("none");
        // Typing makes the tab edited again. The text adds up over the rounds, which is why the
        // file is later checked by its ending and not as a whole.
        QTest::keyClicks(tab->editor()->scintillaView(), " -- again");
        save->click();
        ASSERT_TRUE(RunEventsUntil([&] { return !said.alerts.isEmpty(); }, kPanelWindowWaitMs))
            << "the failed upload is told";
        ASSERT_EQ(service->post("/_test/fault", json{{"path", path}}.dump()).first, 200);
        // This wait is expected to run out, so its result is not used: it leaves 300 ms in which a
        // second alert could turn up and fail the count below.
        RunEventsUntil([&] { return said.alerts.size() > 1; }, 300); // nothing more comes for it
        ASSERT_EQ(said.alerts.size(), 1) << said.alerts.join('|').toStdString();
        // The message filled with an empty reason gives the fixed beginning; the real one must
        // start with it and be longer by more than one character.
        const QString start = LocalizedWithArguments("cloudbatchnotsent", {"ada notes", QString()});
        EXPECT_TRUE(said.alerts[0].startsWith(start)) << said.alerts[0].toStdString();
        EXPECT_GT(said.alerts[0].size(), start.size() + 1) << "with the reason";
        ASSERT_TRUE(tab->query());
        // Read from disk and not from the editor, to show that the save itself went through
        // although the upload failed.
        QFile file(tab->query()->path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().endsWith(" -- again")) << "saved here all the same";
        EXPECT_TRUE(tab->query()->qcxDirtyFlag()) << "still to be sent";
    }
}

// Two queries of the cloud schema duplicated at once from their menu, the service refusing one copy:
// the copy that went shows in the project's feed.
TEST_F(CloudActivityPanel, ABatchThatPartlyWentShowsWhatWentInTheFeed)
{
    makeSharedProject();
    for (const char *name : {"alpha", "beta"}) {
        // The two files are put into the connection's own folder, under its schema, before the
        // connection is opened, and later appear as rows in the list of queries.
        const QString path = cloud->savepath() + "/SCOTT/" + name + ".sql";
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("select 1 from dual");
    }
    showPanel();
    selectInTree(cloud);
    {
        // The answer lives only in this block, which covers the opening that asks for the
        // password.
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return cloud->Active(); }, kPanelWindowWaitMs));
    const TAdmObjectSpacePtr schema = cloud->FindDatabase("SCOTT");
    ASSERT_TRUE(schema);
    selectInTree(schema);
    ASSERT_TRUE(main->PerformNamedAction("QueryButton:", nullptr));
    ColorOutlineView *list = main->majoroutlineview();
    // Builds the map again at each call: an index from before the list was rebuilt may no longer
    // be valid. Two rows of the same name would fall together into one entry.
    const auto rowsNamed = [&] {
        QMap<QString, QModelIndex> rows;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            rows.insert(list->model()->index(r, 0).data().toString(), list->model()->index(r, 0));
        return rows;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsNamed().size() == 2; }, kPanelWindowWaitMs));
    // What the opening sent is in the feed before the duplicates.
    center->operationQueue().waitUntilAllOperationsAreFinished();
    selectProject();
    ASSERT_TRUE(linesShow("Ada Lane added the connection KORVANE_DEMO.")) << lines().join('|').toStdString();
    // Goes back to the schema's queries, since selecting the project for its feed left that list.
    selectInTree(schema);
    ASSERT_TRUE(main->PerformNamedAction("QueryButton:", nullptr));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsNamed().size() == 2; }, kPanelWindowWaitMs));
    // The refusal is tied to one file name: beta_copy gets a 403 while alpha_copy, sent by the
    // same command, goes through.
    ASSERT_EQ(service
                  ->post("/_test/file_fault",
                         json{{"file_name", "beta_copy"}, {"status", 403}, {"error", "forbidden"}}.dump())
                  .first,
              200);
    QStringList sheets;
    // Collects the questions and messages the center puts up into sheets, so that nothing waits
    // for a user.
    korvane::test::AnswerCenterSheetsInto(center, sheets);
    list->setFocus();
    // Both rows selected, as a click and a Ctrl-click leave them.
    list->setCurrentIndex(rowsNamed().value("alpha"));
    // setCurrentIndex has selected alpha alone; Select without a clear adds beta's row to it.
    list->selectionModel()->select(rowsNamed().value("beta"),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QPoint at = list->visualRect(rowsNamed().value("alpha")).center();
    // Sent straight to the viewport, at the middle of a row that is already selected. The menu is
    // then waited for as the active popup.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &event);
    QMenu *menu = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); },
                        kPanelWindowWaitMs));
    QAction *duplicate = nullptr;
    for (QAction *item : menu->actions())
        if (item->text().startsWith(Localized("duplicatequery")))
            duplicate = item;
    ASSERT_TRUE(duplicate && duplicate->isEnabled());
    // Closed before the command runs, so the popup is not in the way of what the command may open.
    menu->close();
    duplicate->trigger();
    // The answerer writes into sheets, a local variable, so it is taken off before the test ends.
    center->setQuestionAnswerer(nullptr);
    service->post("/_test/file_fault", json{{"file_name", "beta_copy"}}.dump());
    EXPECT_EQ(sheets.size(), 1) << "the refused copy is named: " << sheets.join('|').toStdString();
    // One refused copy must not hold back the news of the other: alpha_copy has to appear in the
    // feed although the batch as a whole did not succeed.
    EXPECT_TRUE(linesShow("Ada Lane added the query alpha_copy.")) << lines().join('|').toStdString();
}

} // namespace
