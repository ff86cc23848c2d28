// The activity panel against the started service, signed in as a member of a project another member
// works in: the project's feed shown, answers of a project no longer shown dropped, the load-more row,
// change notifications, the member grid and a member's picture fetched after it, and the query mode
// with a tab that closes under it.

#include "SyncServiceSuite.h"
#include "cloud/QCXActivity.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/QCXCenterSyncData.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"
#include "ui/controls/ImageViewWithLink.h"
#include "ui/controls/TextViews.h"
#include "ui/tabstrip/TBXProgressIndicator.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kPanelPassword = "copper kettle 12 lanterns";
constexpr qint64 kPanelWaitMs = 30000;

std::string g_panelQueryObject, g_panelQueryProject;
void PanelQueryByPointer(struct_qcx_data *, void *, void *, struct_qcx_file_record *record)
{
    qcx_string_set(record->connection_uuid, g_panelQueryObject.c_str());
    qcx_string_set(record->project_uuid, g_panelQueryProject.c_str());
}

// The main window's answers: the tree's selection, its connections, and what it opens.
class MainWindowAnswers : public QObject,
                          public QCXActivityDataSource,
                          public QCXActivityGetObjectInfo,
                          public QCXActivityOpenObjects,
                          public QCXActivityOpenProjectMembers
{
public:
    QString qcxActivityTableViewControllerFindServerTypeWithConnID(QCXActivityTableViewController *,
                                                                   const QString &connID) override
    {
        return kinds.value(connID, QStringLiteral("Removed"));
    }
    QString qcxActivityTableViewControllerFindServerNameWithConnID(QCXActivityTableViewController *,
                                                                   const QString &connID) override
    {
        return names.value(connID);
    }
    void qcxActivityTableViewControllerOpenObjectWithType(QCXActivityTableViewController *, int type,
                                                          const QString &name, const QString &projectUUID,
                                                          const QString &connID, const QString &catalogName,
                                                          const QString &schemaName) override
    {
        opened << QStringList{QString::number(type), name, projectUUID, connID, catalogName, schemaName};
    }
    void
    openProjectMemberPropertiesForQCXActivityTableViewController(QCXActivityTableViewController *) override
    {
        ++membersWindows;
    }
    std::shared_ptr<TAdmProject>
    selectedProjectForQCXActivityTableViewController(QCXActivityTableViewController *) override
    {
        return selected;
    }
    std::optional<bool> isKorvaneMainObjectListTabSelected() override { return objectListTab; }
    std::shared_ptr<TAdmProject> selected;
    bool objectListTab = true;
    QHash<QString, QString> kinds, names;
    QList<QStringList> opened;
    int membersWindows = 0;
};

class QueryTab : public QObject, public QCXActivityQueryTab
{
public:
    std::shared_ptr<TAdmQuery> activityQuery() const override { return query; }
    TAdmServer *activityServer() const override { return server.get(); }
    std::shared_ptr<TAdmQuery> query = std::make_shared<TAdmQuery>();
    std::shared_ptr<TAdmServer> server = TAdmServer::GetInstanceByServerType(3);
    void syncServer()
    {
        server->setQcxSyncTmp(true);
        server->qcxCommitTmp();
    }
};

class ActivityPanel : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite() { StartService("activity-panel"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        for (const char *name : {"ada@example.com", "eve@example.com"})
            ASSERT_TRUE(MakeAccount(
                {{"name", name}, {"password", kPanelPassword}, {"first_name", "Ada"}, {"last_name", "L"}}));
        projectP = makeProject("P");
        projectQ = makeProject("Q");
        connection = addConnection(projectP, "Sales");
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "eve@example.com", kPanelPassword), QCX_OK);
        g_panelQueryObject = connection;
        g_panelQueryProject = projectP;
        qcx_callback_client_file files{};
        files.get_obj_file_by_ptr = PanelQueryByPointer;
        qcx_global_init_callback_client_file(&files);

        panel = std::make_unique<QCXActivityTableViewController>();
        panel->setDataSource(&tree);
        panel->setDelegate(&tree);
        panel->view()->resize(5 * 36 + 8, 600);
        panel->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->view()));
        panel->view()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel->view()));
    }
    void TearDown() override
    {
        panel.reset();
        Drain();
        korvane::test::SignOutCenter();
        QCXRegisterHostCallbackTables();
    }
    std::string post(const char *path, json body)
    {
        body["ticket"] = service->ticketFor("ada@example.com");
        return service->post(path, body.dump()).second;
    }
    std::string makeProject(const char *name)
    {
        const std::string uuid =
            json::parse(post("/v1/projects/create", {{"name", name}}), nullptr, false).value("proj_id", "");
        EXPECT_TRUE(SetMembers(uuid, "ada@example.com", {{"eve@example.com", "member"}}));
        return uuid;
    }
    std::string addConnection(const std::string &project, const char *name)
    {
        return json::parse(post("/v1/connections/upload", {{"proj_id", project},
                                                           {"conn_id", ""},
                                                           {"conn_name", name},
                                                           {"conn_type", "ORA"},
                                                           {"json", "{}"},
                                                           {"base_hash", ""}}),
                           nullptr, false)
            .value("conn_id", "");
    }
    static std::shared_ptr<TAdmProject> Project(const std::string &uuid, const char *name)
    {
        auto project = TAdmProject::initWithAdmObject();
        project->setQcxProjectUUID(QString::fromStdString(uuid));
        project->setName(QString::fromLatin1(name));
        return project;
    }
    void Drain()
    {
        QCXCenter *center = QCXCenter::defaultCenter();
        RunEventsUntil([center] { return center->operationQueue().operationCount() == 0; }, kPanelWaitMs);
        EXPECT_TRUE(WaitForDispatchedWork(kPanelWaitMs)) << "the center's background work";
        EXPECT_TRUE(RunPostedCalls()) << "what the work posted";
    }
    void select(const std::shared_ptr<TAdmProject> &project)
    {
        tree.selected = project;
        panel->loadProjectMemberAndActivityLog();
    }
    // The cells of the table's rows, in order.
    QList<QWidget *> cells() const
    {
        QList<QWidget *> shown;
        auto *table = panel->tableView();
        for (int row = 0; row < table->flatModel()->rowCount(); ++row)
            if (QWidget *cell = table->indexWidget(table->flatModel()->index(row, 0)))
                shown << cell;
        return shown;
    }
    // The feed lines shown, in order.
    QStringList lines() const
    {
        QStringList shown;
        for (QWidget *cell : cells())
            if (auto *line = cell->findChild<LinkedTextView *>(QStringLiteral("tvl"));
                line && !line->isHidden())
                shown << line->toPlainText().section(u'\n', 0, 0);
        return shown;
    }
    bool loadMoreShown() const
    {
        for (QWidget *cell : cells())
            if (auto *text = cell->findChild<QLabel *>(QStringLiteral("textField"));
                text && text->text() == Localized("loadmore"))
                return true;
        return false;
    }
    QString title() const { return panel->view()->findChild<QLabel *>("projectLbl")->text(); }
    // Which of the three visual states the panel is in.
    QString state() const
    {
        QWidget *view = panel->view();
        const bool table = panel->tableView()->isVisibleTo(view);
        const bool loading = view->findChild<QLabel *>("loadingLbl")->isVisibleTo(view);
        const bool nothing = panel->noProjectSelectedLbl()->isVisibleTo(view);
        const bool header = panel->headerTableView()->isVisibleTo(view);
        if (table && header && !loading && !nothing)
            return "loaded";
        if (loading && header && !table && !nothing)
            return "loading";
        if (nothing && !table && !header && !loading)
            return "nothing";
        return "mixed";
    }
    // The first section's row: the member grid or the query information.
    QWidget *informationRow() const
    {
        return panel->tableView()->indexWidget(panel->tableView()->flatModel()->index(1, 0));
    }
    qint64 flatRows() const { return panel->tableView()->flatModel()->rowCount(); }

    // Where the text starts in the feed row's line, in the window's coordinates.
    QPoint pointOn(int row, const QString &text)
    {
        LinkedTextView *line = lineView(row);
        const int at = line->toPlainText().indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        QTextCursor cursor(line->document());
        cursor.setPosition(at);
        // A pixel apart each time: a movement to the same place is no movement.
        jiggle = jiggle == 2 ? 3 : 2;
        return line->cursorRect(cursor).center() + QPoint(jiggle, 0);
    }
    LinkedTextView *lineView(int row) const
    {
        QList<LinkedTextView *> views;
        for (QWidget *cell : cells())
            if (auto *line = cell->findChild<LinkedTextView *>(QStringLiteral("tvl"));
                line && !line->isHidden())
                views << line;
        return views.value(row);
    }
    // The table builds its rows' views again 150 ms after its last resize (a queued reload), and places
    // new views at its next layout pass. A pointer aimed before that meets another row, so every aim
    // waits until no reload is due or queued and every shown row view sits on its row.
    void settle() const
    {
        SectionWithNoExtraSeparatorTableView *table = panel->tableView();
        auto *timer = table->findChild<QTimer *>(QStringLiteral("resizeSettle"));
        ASSERT_TRUE(timer);
        const auto placed = [table, timer] {
            QCoreApplication::sendPostedEvents();
            if (timer->isActive())
                return false;
            for (int row = 0; row < table->flatModel()->rowCount(); ++row) {
                const QModelIndex index = table->flatModel()->index(row, 0);
                const QWidget *view = table->indexWidget(index);
                if (view && view->isVisibleTo(table) &&
                    view->geometry().top() != table->visualRect(index).top())
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(RunEventsUntil(placed, 10000)) << "the activity table's rows were not placed";
    }
    void moveOver(int row, const QString &text)
    {
        settle();
        QTest::mouseMove(lineView(row)->viewport(), pointOn(row, text));
    }
    void click(int row, const QString &text)
    {
        settle();
        QTest::mouseClick(lineView(row)->viewport(), Qt::LeftButton, {}, pointOn(row, text));
    }
    QString cardText(const char *field) const
    {
        QFrame *card = panel->shownCard();
        auto *label = card ? card->findChild<QLabel *>(QString::fromLatin1(field)) : nullptr;
        return label && !label->isHidden() ? label->text() : QStringLiteral("<none>");
    }
    // In the query mode with a live tab, the feed the centre posts.
    void showPostedFeed(QueryTab &tab, const QString &json)
    {
        tree.objectListTab = false;
        tab.syncServer();
        panel->loadObjectActivityLog(&tab);
        Drain();
        NotificationCenter::defaultCenter().postNotification(
            QCXObjectDidFetchCloudActivityNotification, {},
            {{QCX_NOTIFY_KEY_SYNC_RESULT, 0}, {QCX_NOTIFY_KEY_RESULT_JSON, json}});
        EXPECT_TRUE(RunPostedCalls()) << "what the notice's handlers posted";
    }

    int jiggle = 2;
    MainWindowAnswers tree;
    std::unique_ptr<QCXActivityTableViewController> panel;
    std::string projectP, projectQ, connection;
};

TEST_F(ActivityPanel, AProjectShowsItsFeedAndAgainDoesNothing)
{
    EXPECT_EQ(state(), "nothing");
    select(Project(projectP, "P"));
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::ProjectMode);
    EXPECT_EQ(panel->currentProjectUUID(), QString::fromStdString(projectP));
    ASSERT_TRUE(RunEventsUntil([&] { return lines().size() == 2; }, kPanelWaitMs));
    Drain();
    EXPECT_EQ(state(), "loaded");
    EXPECT_EQ(title(), "P");
    EXPECT_EQ(lines(), QStringList({"Ada L added the connection Sales.", "Ada L created the project."}));
    // Header, member grid, header, two entries and the load-more row.
    EXPECT_EQ(flatRows(), 6);
    EXPECT_TRUE(loadMoreShown());
    SaveWindowPicture("activity-panel-project", panel->view());

    // The same project again asks nothing: a change made meanwhile does not appear.
    addConnection(projectP, "Orders");
    select(Project(projectP, "P"));
    Drain();
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(ActivityPanel, AnotherProjectBeforeTheFirstOnesAnswersShowsOnlyTheSecond)
{
    tree.selected = Project(projectP, "P");
    panel->loadProjectMemberAndActivityLog();
    // Q is selected before any answer of P arrives.
    select(Project(projectQ, "Q"));
    Drain();
    EXPECT_EQ(title(), "Q");
    EXPECT_EQ(panel->currentProjectUUID(), QString::fromStdString(projectQ));
    EXPECT_EQ(lines(), QStringList({"Ada L created the project."}));
}

TEST_F(ActivityPanel, NoProjectOrAnotherTabShowsNothing)
{
    select(Project(projectP, "P"));
    Drain();
    ASSERT_EQ(state(), "loaded");
    select(nullptr);
    EXPECT_EQ(state(), "nothing");
    EXPECT_TRUE(panel->currentProjectUUID().isEmpty());

    // With another tab in front the tree's selection is not shown.
    tree.objectListTab = false;
    select(Project(projectP, "P"));
    Drain();
    EXPECT_EQ(state(), "nothing");
    EXPECT_TRUE(panel->currentProjectUUID().isEmpty());
    EXPECT_TRUE(lines().isEmpty() || !panel->tableView()->isVisibleTo(panel->view()));

    // A project shown stays while another tab is in front and the tree selects another.
    tree.objectListTab = true;
    select(Project(projectP, "P"));
    Drain();
    ASSERT_EQ(state(), "loaded");
    tree.objectListTab = false;
    select(Project(projectQ, "Q"));
    Drain();
    EXPECT_EQ(title(), "P");
    EXPECT_EQ(panel->currentProjectUUID(), QString::fromStdString(projectP));
    EXPECT_EQ(lines().size(), 2) << "P's two entries, not Q's one";
}

TEST_F(ActivityPanel, TheLastEmptyOlderPageRemovesTheLoadMoreRowUntilTheFeedIsRebuilt)
{
    select(Project(projectP, "P"));
    Drain();
    ASSERT_TRUE(loadMoreShown());
    settle();
    const QModelIndex more = panel->tableView()->flatModel()->index(int(flatRows()) - 1, 0);
    const QRect row = panel->tableView()->visualRect(more);
    QTest::mouseClick(panel->tableView()->viewport(), Qt::LeftButton, {}, row.center());
    auto *indicator = panel->tableView()->findChild<TBXProgressIndicator *>("loadMoreIndicator");
    ASSERT_TRUE(indicator) << "the busy indicator replaces the row's text while the page loads";
    EXPECT_EQ(indicator->size(), QSize(16, 16));
    EXPECT_TRUE(indicator->isAnimating());
    Drain();
    EXPECT_TRUE(panel->noMoreActivities());
    EXPECT_FALSE(loadMoreShown());
    EXPECT_FALSE(panel->tableView()->findChild<TBXProgressIndicator *>("loadMoreIndicator"));
    EXPECT_EQ(flatRows(), 5);
    EXPECT_EQ(lines().size(), 2);

    // A change of the project's activities at the service rebuilds the feed: the row is back.
    addConnection(projectP, "Orders");
    NotificationCenter::defaultCenter().postNotification(
        "QCXActivityDidChangedNotification", {},
        {{QCX_NOTIFY_KEY_USERDATA,
          QVariant::fromValue(std::shared_ptr<const QCXCenterSyncData>(
              QCXCenterSyncData::syncDataWithUUID({}, 0, {}, {}, {}, QString::fromStdString(projectP))))}});
    ASSERT_TRUE(RunEventsUntil([&] { return lines().size() == 3; }, kPanelWaitMs));
    Drain();
    EXPECT_EQ(lines().first(), "Ada L added the connection Orders.");
    EXPECT_FALSE(panel->noMoreActivities());
    EXPECT_TRUE(loadMoreShown());
}

TEST_F(ActivityPanel, ChangesOfAnotherProjectAreNotLoaded)
{
    select(Project(projectP, "P"));
    Drain();
    addConnection(projectP, "Orders");
    for (const char *name : {"QCXActivityDidChangedNotification", "QCXProjectMemberDidChangedNotification"})
        NotificationCenter::defaultCenter().postNotification(
            name, {},
            {{QCX_NOTIFY_KEY_USERDATA, QVariant::fromValue(std::shared_ptr<const QCXCenterSyncData>(
                                           QCXCenterSyncData::syncDataWithUUID(
                                               {}, 0, {}, {}, {}, QString::fromStdString(projectQ))))}});
    Drain();
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(ActivityPanel, MemberGridTakesMembersInOrderThenTheAddButton)
{
    select(Project(projectP, "P"));
    Drain();
    json members = json::array();
    for (int i = 0; i < 9; ++i) {
        json member{{"user_id", "u" + std::to_string(i)},
                    {"email", "m" + std::to_string(i) + "@example.com"}};
        if (i != 3) // a member without a picture path leaves its place empty
            member["avatar_local_path"] = "/nonexistent/avatar.png";
        members.push_back(member);
    }
    const QString text = QString::fromStdString(json{{"project_members", members}}.dump());
    const QString uuid = QString::fromStdString(projectP);
    panel->projectMembersAnswer(uuid, true, true, text);
    QWidget *grid = informationRow();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->objectName(), "memberGrid");
    EXPECT_EQ(grid->height(), 84);
    const auto avatars = grid->findChildren<RoundedImageViewWithLink *>("memberAvatar");
    ASSERT_EQ(avatars.size(), 8);
    EXPECT_EQ(avatars.at(3)->pos(), QPoint(4 * 36 + 8, 8)) << "the fifth member: the fourth drawn";
    EXPECT_EQ(avatars.at(3)->dataObject().value("user_id"), "u4");
    auto *add = grid->findChild<ImageViewWithLink *>("Button_Add_Member");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->pos(), QPoint(4 * 36 + 8, 8 + 36));

    struct Case
    {
        const char *name;
        QString uuid;
        bool success, fromService;
        QString json;
        qsizetype membersAfter;
    };
    const Case cases[] = {
        {"a failed answer", uuid, false, true, text, 9},
        {"another project's answer", QString::fromStdString(projectQ), true, true, "{}", 9},
        {"a cached text that does not parse", uuid, true, false, "not json", 9},
        {"a service text that does not parse empties the grid", uuid, true, true, "not json", 0},
    };
    for (const Case &c : cases) {
        panel->projectMembersAnswer(c.uuid, c.success, c.fromService, c.json);
        EXPECT_EQ(panel->projectMembers().value("project_members").toArray().size(), c.membersAfter)
            << c.name;
    }
    grid = informationRow();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->findChildren<RoundedImageViewWithLink *>("memberAvatar").isEmpty());
    EXPECT_TRUE(grid->findChild<ImageViewWithLink *>("Button_Add_Member"));
}

TEST_F(ActivityPanel, AMembersPictureFetchedAfterTheListShowsInTheGrid)
{
    const QColor colour(200, 120, 20);
    const QByteArray bytes = PictureOfColour(colour);
    ASSERT_FALSE(bytes.isEmpty());
    post("/v1/account/avatar", {{"avatar", bytes.toHex().toStdString()}});
    // The colour in the middle of the member's picture in the grid.
    const auto shown = [this](const char *address) {
        QWidget *grid = informationRow();
        for (auto *avatar : grid ? grid->findChildren<RoundedImageViewWithLink *>("memberAvatar")
                                 : QList<RoundedImageViewWithLink *>())
            if (avatar->dataObject().value("email") == QLatin1String(address)) {
                const QImage image = avatar->pixmap().toImage();
                return image.pixelColor(image.width() / 2, image.height() / 2);
            }
        return QColor();
    };

    select(Project(projectP, "P"));
    ASSERT_TRUE(RunEventsUntil([&] { return shown("ada@example.com") == colour; }, kPanelWaitMs))
        << "ada's picture, fetched after the list, is drawn";
    EXPECT_TRUE(shown("eve@example.com").isValid());
    EXPECT_NE(shown("eve@example.com"), colour) << "eve has none: the stand-in picture";
}

TEST_F(ActivityPanel, AResizeLaysTheMemberGridOutAgainForTheNewWidth)
{
    select(Project(projectP, "P"));
    Drain();
    panel->projectMembersAnswer(QString::fromStdString(projectP), true, true, R"({"project_members": [
        {"user_id": "u1", "email": "a@example.com", "avatar_local_path": ""},
        {"user_id": "u2", "email": "b@example.com", "avatar_local_path": ""}]})");
    // Five places a row: the two members and the add button fill one.
    ASSERT_TRUE(informationRow());
    EXPECT_EQ(informationRow()->height(), 4 * 0 + 32 * 1 + 16);
    // Two places a row once the panel is narrower: two rows, once the resize has ended.
    panel->view()->resize(2 * 36 + 8, 600);
    EXPECT_TRUE(RunEventsUntil(
        [&] { return informationRow() && informationRow()->height() == 4 + 32 * 2 + 16; }, kPanelWaitMs))
        << (informationRow() ? informationRow()->height() : -1);
    EXPECT_EQ(informationRow()->findChild<ImageViewWithLink *>("Button_Add_Member")->pos(), QPoint(8, 8 + 36))
        << "the add button starts the second row";
}

TEST_F(ActivityPanel, QueryTabsShowTheirInformationAndFeed)
{
    tree.objectListTab = false;
    // A tab that is no query tab: nothing to show.
    QObject designer;
    panel->loadObjectActivityLog(&designer);
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::NothingShown);
    EXPECT_EQ(state(), "nothing");

    // A query of a connection that is not synced leaves the panel as it was.
    QueryTab unsynced;
    unsynced.query->setName("Local");
    panel->loadObjectActivityLog(&unsynced);
    Drain();
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::ObjectMode);
    EXPECT_EQ(state(), "nothing");

    // A new query of a synced connection: untitled, no entries.
    QueryTab fresh;
    fresh.syncServer();
    panel->loadObjectActivityLog(&fresh);
    EXPECT_EQ(state(), "loaded");
    EXPECT_EQ(title(), Localized("untitled"));
    EXPECT_TRUE(lines().isEmpty());
    ASSERT_TRUE(informationRow());
    EXPECT_EQ(informationRow()->objectName(), "objectInformation");
    EXPECT_EQ(informationRow()->height(), 169);
    auto *size = informationRow()->findChild<QLabel *>("filesizeValueLbl");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->text(), "N/A");

    // A saved one: its feed from the service.
    QueryTab saved;
    saved.syncServer();
    saved.query->setName("Sales by region");
    panel->loadObjectActivityLog(&saved);
    ASSERT_TRUE(RunEventsUntil([&] { return !lines().isEmpty(); }, kPanelWaitMs));
    Drain();
    EXPECT_EQ(title(), "Sales by region");
    EXPECT_EQ(lines().first(), "Ada L added the connection Sales.");
    SaveWindowPicture("activity-panel-query", panel->view());
    ASSERT_TRUE(informationRow());
    EXPECT_EQ(informationRow()->findChild<QLabel *>("createdLbl")->text(), Localized("created"));
    EXPECT_NE(informationRow()->findChild<QLabel *>("filesizeValueLbl")->text(), "N/A");
}

// Names from the service and the user are shown as they are written, never read as markup: the query's
// title, who made and changed it, and the card of its link.
TEST_F(ActivityPanel, NamesShowAsTheyAreWrittenNeverAsMarkup)
{
    QueryTab tab;
    tab.query->setName("<b>Q"); // a file name holds no slash
    tab.query->setQcxCreatedUser("<i>Ann</i>");
    tab.query->setQcxModifiedUser("<u>Bo</u>");
    const json link{
        {"action", "query"}, {"conn_id", "demo"}, {"conn_name", "<s>C</s>"}, {"schema_name", "S"}};
    const json feed{
        {"activities",
         json::array(
             {{{"template", "[o] changed"},
               {"o", {{"tag_details", json::array({{{"value", "<b>Q"}, {"action_param", link}}})}}}}})}};
    showPostedFeed(tab, QString::fromStdString(feed.dump()));
    ASSERT_EQ(lines().size(), 1);
    ASSERT_TRUE(informationRow());
    moveOver(0, "<b>Q");
    moveOver(0, "<b>Q");
    ASSERT_TRUE(panel->shownCard());

    const struct
    {
        QLabel *label;
        const char *shown;
    } cases[] = {
        {panel->view()->findChild<QLabel *>("projectLbl"), "<b>Q"},
        {informationRow()->findChild<QLabel *>("createdValueLbl"), "<i>Ann</i>"},
        {informationRow()->findChild<QLabel *>("modifiedValueLbl"), "<u>Bo</u>"},
        {panel->shownCard()->findChild<QLabel *>("m_objectNameTextField"), "<b>Q"},
        {panel->shownCard()->findChild<QLabel *>("m_extraInfoTextField"), "/<s>C</s>/S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(c.label);
        EXPECT_TRUE(c.label->text().contains(QString::fromLatin1(c.shown))) << c.label->text().toStdString();
        EXPECT_EQ(c.label->textFormat(), Qt::PlainText);
    }
}

TEST_F(ActivityPanel, AClosedQueryTabLeavesNothingToRead)
{
    tree.objectListTab = false;
    auto tab = std::make_unique<QueryTab>();
    tab->syncServer();
    tab->query->setName("Sales by region");
    panel->loadObjectActivityLog(tab.get());
    Drain();
    ASSERT_EQ(state(), "loaded");
    tab.reset();
    for (const char *name :
         {QCXObjectDidFetchCacheActivityNotification, QCXObjectDidFetchCloudActivityNotification})
        NotificationCenter::defaultCenter().postNotification(
            name, {},
            {{QCX_NOTIFY_KEY_SYNC_RESULT, 0}, {QCX_NOTIFY_KEY_RESULT_JSON, R"({"activities": []})"}});
    Drain();
    EXPECT_EQ(panel->activityLogMode(), QCXActivityTableViewController::NothingShown);
    EXPECT_EQ(state(), "nothing");
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(ActivityPanel, ACardOpensOnTheSecondMovementOverALinkAndClosesOffIt)
{
    // The panel's data source answers for a tree that includes the connection.
    tree.kinds.insert(QString::fromStdString(connection), "Oracle Connection");
    tree.names.insert(QString::fromStdString(connection), "Sales");
    select(Project(projectP, "P"));
    Drain();
    ASSERT_EQ(lines().first(), "Ada L added the connection Sales.");
    settle();
    const Qt::CursorShape plain = lineView(0)->viewport()->cursor().shape();
    ASSERT_NE(plain, Qt::PointingHandCursor);

    moveOver(0, "Sales");
    EXPECT_FALSE(panel->shownCard()) << "the first movement over a link shows nothing";
    moveOver(0, "Sales");
    ASSERT_TRUE(panel->shownCard());
    EXPECT_EQ(panel->shownCard()->objectName(), "objectPopUpView");
    EXPECT_TRUE(panel->shownCard()->isWindow());
    EXPECT_EQ(panel->shownCard()->parentWidget(), panel->view()->window());
    EXPECT_EQ(cardText("m_objectNameTextField"), "Sales");
    EXPECT_EQ(cardText("m_extraInfoTextField"), "Oracle Connection");
    EXPECT_EQ(cardText("m_queryTextField"), "<none>");
    const QRect screen = panel->view()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(panel->shownCard()->frameGeometry())) << "kept on the screen";
    moveOver(0, "Sales");
    EXPECT_TRUE(panel->shownCard()) << "further movements within the link leave it";

    EXPECT_EQ(lineView(0)->viewport()->cursor().shape(), Qt::PointingHandCursor) << "a link shows the hand";
    moveOver(0, "added");
    EXPECT_FALSE(panel->shownCard()) << "off the link in the same line";
    EXPECT_EQ(lineView(0)->viewport()->cursor().shape(), plain) << "plain words show no hand";
    moveOver(0, "Sales");
    EXPECT_TRUE(panel->shownCard()) << "back onto the same link: at the first movement";

    // A member link: its own key, so the first movement only closes the object card.
    moveOver(0, "Ada");
    EXPECT_FALSE(panel->shownCard());
    moveOver(0, "Ada");
    ASSERT_TRUE(panel->shownCard());
    EXPECT_EQ(panel->shownCard()->objectName(), "userPopUpView");
    EXPECT_EQ(cardText("m_emailInPopUpView"), "ada@example.com");
    EXPECT_EQ(cardText("m_idInPopUpView"), "Ada L");
    auto *avatar = panel->shownCard()->findChild<QLabel *>("m_ivInPopUpView");
    ASSERT_TRUE(avatar);
    EXPECT_FALSE(avatar->pixmap().isNull()) << "an empty avatar path shows the default picture";
    EXPECT_EQ(panel->view()->window()->findChildren<QFrame *>("userPopUpView").size() +
                  panel->view()->window()->findChildren<QFrame *>("objectPopUpView").size(),
              1)
        << "one card at a time";

    // Scrolling the list closes the card.
    QWheelEvent wheel(QPointF(5, 5), lineView(0)->viewport()->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lineView(0)->viewport(), &wheel);
    EXPECT_FALSE(panel->shownCard());
}

TEST_F(ActivityPanel, ClicksOpenWhatTheLinkNamesThroughTheDelegate)
{
    const QString id = QString::fromStdString(connection);
    tree.kinds.insert(id, "Oracle Connection");
    tree.names.insert(id, "Sales (renamed)");
    select(Project(projectP, "P"));
    Drain();
    click(0, "Sales");
    ASSERT_EQ(tree.opened.size(), 1);
    EXPECT_EQ(tree.opened.at(0),
              QStringList({"3", "Sales (renamed)", QString::fromStdString(projectP), id, "", ""}))
        << "the connection's current name";
    // A click beside the links reaches the delegate as an object of no kind.
    click(0, "added");
    ASSERT_EQ(tree.opened.size(), 2);
    EXPECT_EQ(tree.opened.at(1).first(), "-1");

    // A removed connection: "Removed" on its card and no name when clicked.
    tree.kinds.clear();
    tree.names.clear();
    moveOver(0, "Sales");
    moveOver(0, "Sales");
    EXPECT_EQ(cardText("m_extraInfoTextField"), "Removed");
    EXPECT_EQ(cardText("m_objectNameTextField"), "Sales") << "the stored name on the card";
    click(0, "Sales");
    EXPECT_FALSE(panel->shownCard()) << "a click closes the card";
    ASSERT_EQ(tree.opened.size(), 3);
    EXPECT_TRUE(tree.opened.at(2).at(1).isNull());

    // The add button opens the members window; without a delegate nothing does.
    auto *add = informationRow()->findChild<ImageViewWithLink *>("Button_Add_Member");
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(tree.membersWindows, 0) << "opened once the press is over";
    EXPECT_TRUE(RunEventsUntil([this] { return tree.membersWindows == 1; }, kPanelWaitMs));
    panel->setDelegate(nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    click(0, "Sales");
    EXPECT_TRUE(RunPostedCalls());
    EXPECT_EQ(tree.membersWindows, 1);
    EXPECT_EQ(tree.opened.size(), 3);
}

TEST_F(ActivityPanel, ObjectCardsSayWhereTheObjectLives)
{
    tree.kinds = {
        {"my", "MySQL Connection"}, {"pg", "PostgreSQL Connection"}, {"ms", "SQL Server Connection"}};
    const auto entry = [](const char *object, json param) {
        return json{{"template", "[o] changed"},
                    {"o", {{"tag_details", json::array({{{"value", object}, {"action_param", param}}})}}}};
    };
    const json feed{
        {"activities",
         json::array(
             {entry("Q1", {{"action", "query"},
                           {"conn_id", "my"},
                           {"conn_name", "C"},
                           {"catalog_name", "D"},
                           {"schema_name", "S"}}),
              entry("Q2", {{"action", "query"},
                           {"conn_id", "pg"},
                           {"conn_name", "C"},
                           {"catalog_name", "D"},
                           {"schema_name", "S"}}),
              entry("Q3",
                    {{"action", "query"}, {"conn_id", "ms"}, {"conn_name", "C"}, {"catalog_name", "D"}}),
              entry("M1", {{"action", "model"}, {"model_type", "physical"}}),
              // As the service links a query: no connection name, the connection known here by its id.
              entry("Q4", {{"action", "query"}, {"conn_id", "demo"}, {"schema_name", "DEMO"}})})}};
    tree.names = {{"demo", "KORVANE_DEMO"}};
    QueryTab tab;
    tab.query->setName("Sales by region");
    showPostedFeed(tab, QString::fromStdString(feed.dump()));
    ASSERT_EQ(lines().size(), 5);

    struct Case
    {
        int row;
        const char *link, *location, *queryLabel;
    };
    const Case cases[] = {
        {0, "Q1", "/C/S", "query"},   // the database is no part of a MySQL location
        {1, "Q2", "/C/D/S", "query"}, // PostgreSQL
        {2, "Q3", "/C/D/", "query"},  // SQL Server, no schema
        {3, "M1", "Physical Model", "<none>"},
        {4, "Q4", "/KORVANE_DEMO/DEMO", "query"},
    };
    for (const Case &c : cases) {
        moveOver(c.row, c.link);
        moveOver(c.row, c.link);
        ASSERT_TRUE(panel->shownCard()) << c.link;
        EXPECT_EQ(cardText("m_objectNameTextField"), c.link);
        EXPECT_EQ(cardText("m_extraInfoTextField"), c.location) << c.link;
        EXPECT_EQ(cardText("m_queryTextField"),
                  c.queryLabel == std::string("query") ? Localized("query") : "<none>")
            << c.link;
        // Laid out from the card's bottom: the location 10 up, a query's label 2 above it, the name 18
        // above the highest of them.
        const auto field = [&](const char *name) {
            return panel->shownCard()->findChild<QLabel *>(name)->geometry();
        };
        const QRect nameField = field("m_objectNameTextField");
        const QRect extraField = field("m_extraInfoTextField");
        const QRect queryField = field("m_queryTextField");
        const bool query = c.queryLabel == std::string("query");
        EXPECT_EQ(panel->shownCard()->height() - (extraField.y() + extraField.height()), 10) << c.link;
        if (query) {
            EXPECT_EQ(extraField.y() - (queryField.y() + queryField.height()), 2) << c.link;
        }
        EXPECT_EQ((query ? queryField : extraField).y() - (nameField.y() + nameField.height()), 18) << c.link;
    }
    // A query card is taller by its query label.
    moveOver(0, "Q1");
    moveOver(0, "Q1");
    const int queryHeight = panel->shownCard()->height();
    moveOver(3, "M1");
    moveOver(3, "M1");
    EXPECT_EQ(queryHeight - panel->shownCard()->height(), 20);
}

// A query renamed after a line named it: the line keeps the old name, its card and its click give the
// name the query has now, as this client's last sync of the query's schema learnt it.
TEST_F(ActivityPanel, AQueryLinkGivesTheNameTheQueryHasNow)
{
    QCXRegisterHostCallbackTables(); // the real file table: this client syncs the schema's queries
    const TAdmServerList kept = TAdmServer::servers();
    TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    server->setName("Sales");
    server->setSavepath(QString::fromStdString(korvane::test::TestHomePath()) + "/panel-renamed-query");
    QDir(server->savepath()).removeRecursively();
    server->setQcxSyncTmp(true);
    server->setQcxProjectUUIDTmp(QString::fromStdString(projectP));
    server->setQcxUUIDTmp(QString::fromStdString(connection));
    auto schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
    schema->setName("SCOTT");
    schema->setServer(server);
    TAdmServer::servers() = TAdmServerList{server};
    struct_qcx_data *record = QCXCenter::defaultCenter()->korvaneSyncData();
    const auto syncSchema = [&] {
        schema->GetQueriesLocalAndReloadCategories(false);
        EXPECT_EQ(
            qcx_prepare_new_files_meta(record, 0, projectP.c_str(), server.get(), 0, nullptr, schema.get()),
            QCX_OK);
        int32_t changed = -1;
        EXPECT_EQ(qcx_sync_file(record, 0, projectP.c_str(), connection.c_str(), 3, "Sales", "default",
                                "SCOTT", &changed),
                  QCX_OK);
    };
    const json container{{"proj_id", projectP},
                         {"conn_id", connection},
                         {"catalog_name", "default"},
                         {"schema_name", "SCOTT"}};
    const QByteArray bytes = "select * from emp";
    json upload = container;
    upload.update({{"file_name", "report"},
                   {"content", bytes.toHex().toStdString()},
                   {"md5", QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString()},
                   {"base_version", 0}});
    ASSERT_FALSE(json::parse(post("/v1/queries/upload", upload), nullptr, false).contains("error"));
    syncSchema();
    json rename = container;
    rename.update({{"file_name", "report"}, {"new_name", "monthly"}});
    ASSERT_FALSE(json::parse(post("/v1/queries/rename", rename), nullptr, false).contains("error"));
    syncSchema();
    TAdmServer::servers() = kept;

    select(Project(projectP, "P"));
    ASSERT_TRUE(RunEventsUntil([&] { return lines().size() == 4; }, kPanelWaitMs))
        << "the feed of four lines";
    Drain();
    ASSERT_EQ(lines().at(1), "Ada L added the query report.");
    moveOver(1, "report");
    moveOver(1, "report");
    ASSERT_TRUE(panel->shownCard());
    EXPECT_EQ(cardText("m_objectNameTextField"), "monthly");
    click(1, "report");
    ASSERT_EQ(tree.opened.size(), 1);
    EXPECT_EQ(tree.opened.at(0), QStringList({"1", "monthly", QString::fromStdString(projectP),
                                              QString::fromStdString(connection), "default", "SCOTT"}));
}

TEST_F(ActivityPanel, AGridAvatarShowsItsMembersCard)
{
    select(Project(projectP, "P"));
    Drain();
    panel->projectMembersAnswer(QString::fromStdString(projectP), true, true, R"({"project_members": [
        {"user_id": "u1", "first_name": "Eve", "last_name": "Stone", "email": "eve@example.com",
         "avatar_local_path": "/nonexistent.png"}]})");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the grid it replaced is gone

    settle();
    auto *avatar = informationRow()->findChild<RoundedImageViewWithLink *>("memberAvatar");
    ASSERT_TRUE(avatar);
    QTest::mouseMove(avatar, QPoint(10, 10));
    EXPECT_FALSE(panel->shownCard());
    QTest::mouseMove(avatar, QPoint(12, 10));
    ASSERT_TRUE(panel->shownCard());
    EXPECT_EQ(cardText("m_idInPopUpView"), "Eve Stone");
    EXPECT_EQ(cardText("m_emailInPopUpView"), "eve@example.com");
    // The texts stand out from the card's background.
    const QImage picture = panel->shownCard()->grab().toImage();
    const QRect nameArea = panel->shownCard()->findChild<QLabel *>("m_idInPopUpView")->geometry();
    int dark = 0;
    for (int y = nameArea.top(); y <= nameArea.bottom(); ++y)
        for (int x = nameArea.left(); x <= nameArea.right(); ++x)
            dark += qGray(picture.pixel(x * picture.width() / panel->shownCard()->width(),
                                        y * picture.height() / panel->shownCard()->height())) < 128;
    EXPECT_GT(dark, 0);
    SaveWindowPicture("activity-panel-member-card", panel->shownCard());
}

} // namespace
