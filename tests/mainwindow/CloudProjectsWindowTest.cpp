// The main window's project commands signed in to a started sync service, two accounts taking turns
// on this computer: a project made from New Project, shared with the other account, seen there at
// Refresh with its role, a rename that role may not make refused with the service's reason, a role
// change seen at the next Refresh, and Quit Project; offline, a new project is refused. Manage
// Members opens the members window of the selected project, and leaving there takes it off the tree.

#include "MainWindowFixture.h"
#include "ScreenshotIfAsked.h"
#include "cloud/ProjectMemberProperties.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/commands/MenuModel.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"

#include <QMessageBox>
#include <QTableView>
#include <QToolButton>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kProjectsWindowPassword = "orange 3 canals at dusk";

class CloudProjectsWindow : public MainWindow
{
protected:
    static void SetUpTestSuite()
    {
        service = std::make_unique<korvane::test::SyncServiceProcess>("window-cloud-projects");
        ASSERT_TRUE(service->start());
    }
    static void TearDownTestSuite() { service.reset(); }
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_EQ(service->post("/_test/reset", "{}").first, 200);
        for (const char *name : {"ada@example.com", "bob@example.com"})
            ASSERT_EQ(service
                          ->post("/_test/account",
                                 json{{"name", name}, {"password", kProjectsWindowPassword}}.dump())
                          .first,
                      200);
        center = QCXCenter::defaultCenter();
        kept = TAdmProject::projects();
        TAdmProject::projects().clear();
        signInAs("ada@example.com");
        main = started<KorvaneMain>();
    }
    void TearDown() override
    {
        main.reset();
        center->setNetworkProbe({});
        korvane::test::SignOutCenter();
        TAdmProject::projects() = kept;
        MainWindow::TearDown();
    }
    void signInAs(const char *id)
    {
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), id, kProjectsWindowPassword), QCX_OK);
    }
    // The other account takes this computer: signed out through the main window, then signed in.
    void switchTo(const char *id)
    {
        ASSERT_TRUE(main->QCXLogout(false));
        settle();
        signInAs(id);
    }
    void settle()
    {
        center->operationQueue().waitUntilAllOperationsAreFinished();
        WaitForDispatchedWork(20000);
        RunPostedCalls(); // what the queue's work posted
    }
    void refresh()
    {
        main->refresh().syncAndRefreshConnectionTree(nullptr);
        settle();
    }
    TAdmProjectPtr project(const QString &name) const
    {
        for (const TAdmProjectPtr &p : TAdmProject::projects())
            if (p->name() == name)
                return p;
        return nullptr;
    }
    void selectProject(const TAdmProjectPtr &p)
    {
        main->reloadConnectionTreeItem(nullptr);
        main->connectionTree()->expandAll();
        main->connectionTree()->setFocus();
        main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(p)));
        ASSERT_EQ(main->GetSelectedProject(), p);
    }
    // The project's members as the service lists them for ada: address -> role.
    std::map<std::string, std::string> membersThere(const QString &uuid)
    {
        const json ticket =
            json::parse(service->post("/_test/account", R"({"name": "ada@example.com"})").second);
        const json list =
            json::parse(service
                            ->post("/v1/projects/members",
                                   json{{"ticket", ticket["ticket"]}, {"proj_id", uuid.toStdString()}}.dump())
                            .second)["project_members"];
        std::map<std::string, std::string> members;
        for (const json &m : list)
            members[m["email"]] = m["role"];
        return members;
    }
    bool memberChange(const std::function<void(const QCXCenter::JsonCompletion &)> &call)
    {
        std::optional<bool> done;
        call([&done](bool success, const QString &) { done = success; });
        settle();
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done.has_value(); }, 5000));
        return done.value_or(false);
    }
    // Ada's project "Team" shared with bob in the role given, through the service's test controls.
    std::string teamSharedWithBob(const char *role)
    {
        const json made =
            json::parse(service
                            ->post("/v1/projects/create",
                                   json{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)},
                                        {"name", "Team"}}
                                       .dump())
                            .second);
        const std::string uuid = made.value("proj_id", "");
        const json members{
            {"owner", "ada@example.com"}, {"proj_id", uuid}, {"members", {{"bob@example.com", role}}}};
        EXPECT_EQ(service->post("/_test/project", members.dump()).first, 200);
        return uuid;
    }
    // The selected row's menu item of the tag.
    QAction *rowMenuItem(int tag) const
    {
        ColorOutlineView *tree = main->connectionTree();
        QMenu *menu = tree->colorDelegate().menuForRow(tree, tree->rowForIndex(tree->currentIndex()));
        return menu ? MenuItemWithTag(menu, tag) : nullptr;
    }
    // Manage Members of the selected row's menu.
    QAction *manageMembersItem() const { return rowMenuItem(2804); }
    // The side panel shows the project (its members asked for), then, after `leave`, no longer does.
    void expectPanelLetsGoOf(const QString &uuid, const std::function<void()> &leave)
    {
        QCXActivityTableViewController *panel = main->activityTableViewController();
        ASSERT_NE(panel, nullptr);
        panel->loadProjectMemberAndActivityLog();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->currentProjectUUID() == uuid; }, 5000));
        leave();
        ASSERT_TRUE(QTest::qWaitFor([this] { return project("Team") == nullptr; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->currentProjectUUID() != uuid; }, 5000))
            << "the side panel still shows the project left";
    }
    // Runs the members window modally from the item while `look` sees the modal window every 10 ms;
    // it is closed after 10 s at the latest.
    static void runMembersWindow(QAction *manage,
                                 const std::function<void(QTimer &poll, QWidget *modal)> &look)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { look(poll, QApplication::activeModalWidget()); });
        poll.start(10);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] {
            if (auto *members = qobject_cast<ProjectMemberProperties *>(QApplication::activeModalWidget()))
                members->close();
        });
        giveUp.start(10000);
        manage->trigger();
    }
    // In the members window the account presses the remove button of its own row and answers OK to each
    // question, whose texts go to `questions`; answers whether the button was found and pressed.
    static bool leaveThroughMembersWindow(QAction *manage, const QString &account, QStringList *questions)
    {
        bool pressed = false;
        runMembersWindow(manage, [&](QTimer &, QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                if (questions)
                    *questions << box->informativeText();
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == Localized("ok"))
                        button->click();
                return;
            }
            auto *members = qobject_cast<ProjectMemberProperties *>(modal);
            if (!members || pressed || members->memberList().count() < 2)
                return;
            auto *table = members->findChild<QTableView *>("memberTableView");
            for (int row = 0; row < members->memberList().count(); ++row)
                if (members->memberList().at(row).KorvaneID == account) {
                    pressed = true;
                    // Pressed from the event loop: the question it asks must find this poll running.
                    auto *remove =
                        qobject_cast<QToolButton *>(table->indexWidget(table->model()->index(row, 2)));
                    QTimer::singleShot(0, remove, &QToolButton::click);
                }
        });
        return pressed;
    }
    static inline std::unique_ptr<korvane::test::SyncServiceProcess> service;
    QCXCenter *center = nullptr;
    std::unique_ptr<KorvaneMain> main;
    QList<TAdmProjectPtr> kept;
};

TEST_F(CloudProjectsWindow, AProjectIsSharedReRoledRefusedARenameAndLeft)
{
    // New Project from the cloud heading's menu in the tree: it joins the list once the service has it.
    {
        ColorOutlineView *tree = main->connectionTree();
        const QModelIndex heading = ChildNamed(main->connectionTreeModel(), {}, Localized("korvanecloud"));
        ASSERT_TRUE(heading.isValid());
        QMenu *menu = tree->colorDelegate().menuForRow(tree, tree->rowForIndex(heading));
        ASSERT_NE(menu, nullptr) << "the cloud heading has a menu";
        QAction *newProject = MenuItemWithTag(menu, 2801);
        ASSERT_NE(newProject, nullptr);
        EXPECT_TRUE(newProject->isEnabled());
        PasswordPromptAnswer name(QString("Team"), "getinfofield");
        newProject->trigger();
    }
    EXPECT_TRUE(TAdmProject::projects().isEmpty()) << "the completion comes later";
    ASSERT_TRUE(QTest::qWaitFor([this] { return project("Team") != nullptr; }, 5000));
    const QString uuid = project("Team")->qcxProjectUUID();
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(project("Team")->qcxOwnerUserUUID(), center->uuid());

    // Shared with bob as the members window invites.
    const QString invitation = R"({"project_members": [{"email": "bob@example.com"}], "role": "member"})";
    ASSERT_TRUE(memberChange([&](const QCXCenter::JsonCompletion &done) {
        center->asyncAddProjectMembersToSyncWithProjectUUID(uuid, invitation, main.get(), done);
    }));

    // Bob on this computer: Refresh brings the project with bob's role.
    switchTo("bob@example.com");
    EXPECT_FALSE(project("Team")) << "ada's projects left with ada";
    ASSERT_EQ(service
                  ->post("/v1/projects/create",
                         json{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)},
                              {"name", "Own"}}
                             .dump())
                  .first,
              200);
    refresh();
    ASSERT_TRUE(project("Team"));
    EXPECT_EQ(project("Team")->qcxRole(), "member");
    EXPECT_EQ(project("Team")->qcxProjectMembersCount(), 2);
    ASSERT_TRUE(project("Own"));
    EXPECT_EQ(project("Own")->qcxRole(), "owner");
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        main->reloadConnectionTreeItem(nullptr);
        main->connectionTree()->expandAll();
        main->window()->resize(1000, 600);
        main->showHideConnectionTree(true, 0);
        QTest::qWait(50); // the tree's painting
        SaveScreenshotIfAsked(main->window(), "cloud-two-projects");
    }

    // A member may not rename: the old name comes back and the service's reason is shown, also when
    // other cloud work queued behind the rename ran (and succeeded) before the window heard of it.
    main->okActionForProjectPropertiesWithProject(project("Team"), "Mine");
    center->syncProjectWithQueuedCompletion(nullptr);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([this] { return project("Team") != nullptr; }, 5000));
    auto *sheet = main->window()->findChild<QMessageBox *>("QCXProjectError");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(), Localized("qcxerrforbidden"));
    sheet->done(0);
    delete sheet;

    // Ada makes bob a guest; bob's next Refresh shows it.
    switchTo("ada@example.com");
    refresh();
    const QString bob = [&] {
        const json ticket =
            json::parse(service->post("/_test/account", R"({"name": "bob@example.com"})").second);
        return QString::fromStdString(
            json::parse(service->post("/v1/account/info", json{{"ticket", ticket["ticket"]}}.dump())
                            .second)["user"]["user_uuid"]);
    }();
    ASSERT_TRUE(memberChange([&](const QCXCenter::JsonCompletion &done) {
        center->asyncUpdateProjectMembersToSyncWithProjectUUID(
            uuid, QString(R"({"project_members": [{"user_id": "%1", "role": "guest"}]})").arg(bob), done);
    }));
    switchTo("bob@example.com");
    refresh();
    ASSERT_TRUE(project("Team"));
    EXPECT_EQ(project("Team")->qcxRole(), "guest");

    // Quit Project: confirmed, bob leaves at the service and the project leaves the tree.
    selectProject(project("Team"));
    {
        ConfirmationAnswer confirm("quitProjectConfirmation");
        main->QuitProject(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return project("Team") == nullptr; }, 5000));
        EXPECT_EQ(confirm.confirmations.size(), 1);
    }
    EXPECT_EQ(membersThere(uuid), (std::map<std::string, std::string>{{"ada@example.com", "owner"}}));
    refresh();
    EXPECT_FALSE(project("Team"));

    // Delete Project on bob's own: gone here and at the service.
    selectProject(project("Own"));
    EXPECT_TRUE(main->statusString().contains("Own")) << main->statusString().toStdString();
    ConfirmationAnswer confirmDelete("deleteProjectConfirmation");
    main->DeleteProject(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return project("Own") == nullptr; }, 5000));
    EXPECT_EQ(confirmDelete.confirmations.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !main->statusString().contains("Own"); }, 5000))
        << "the status line names no removed project: " << main->statusString().toStdString();
    const json listed = json::parse(
        service
            ->post("/v1/projects/list",
                   json{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)}}.dump())
            .second);
    EXPECT_TRUE(listed["projects"].empty()) << listed.dump();
    refresh();
    EXPECT_FALSE(project("Own"));
}

TEST_F(CloudProjectsWindow, OfflineANewProjectShowsTheNetworkSheetAndNothingJoins)
{
    center->setNetworkProbe([] { return false; });
    {
        PasswordPromptAnswer name(QString("Other"), "getinfofield");
        main->NewProject(nullptr);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return main->window()->findChild<QMessageBox *>("QCXNetworkError"); }, 5000));
    EXPECT_TRUE(TAdmProject::projects().isEmpty());
}

// The Delete key on the owner's project row asks what the row's Delete Project asks: Cancel keeps the
// project, OK removes it here and at the service.
TEST_F(CloudProjectsWindow, TheDeleteKeyOnAnOwnProjectRowAsksAndDeletesIt)
{
    teamSharedWithBob("member");
    refresh();
    ASSERT_TRUE(project("Team"));
    ColorOutlineView *tree = main->connectionTree();
    const QString question = FillFormat(Localized("rusuredelproject"), {"Team"});
    {
        selectProject(project("Team"));
        ConfirmationAnswer cancel("deleteProjectConfirmation", "cancel");
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(cancel.confirmations, QStringList{question});
    }
    settle();
    ASSERT_TRUE(project("Team")) << "Cancel keeps the project";
    {
        selectProject(project("Team"));
        ConfirmationAnswer confirm("deleteProjectConfirmation");
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(confirm.confirmations, QStringList{question});
        EXPECT_TRUE(QTest::qWaitFor([this] { return project("Team") == nullptr; }, 5000));
    }
    refresh();
    EXPECT_FALSE(project("Team")) << "gone at the service too";
}

TEST_F(CloudProjectsWindow, ManageMembersOnAProjectRowOpensItsMembersWindow)
{
    teamSharedWithBob("member");
    refresh();
    ASSERT_TRUE(project("Team"));
    selectProject(project("Team"));
    QAction *manage = manageMembersItem();
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->text(), Localized("collaboratewith") + "…") << "one ellipsis";
    EXPECT_FALSE(manage->text().contains("...")) << manage->text().toStdString();

    // Looked at while it runs, then closed with its Close button.
    QString title;
    QStringList addresses;
    runMembersWindow(manage, [&](QTimer &poll, QWidget *modal) {
        auto *members = qobject_cast<ProjectMemberProperties *>(modal);
        if (!members || members->memberList().count() < 2)
            return;
        poll.stop();
        title = members->windowTitle();
        for (int row = 0; row < members->memberList().count(); ++row)
            addresses << members->memberList().at(row).KorvaneID;
        SaveScreenshotIfAsked(members, "cloud-project-members");
        members->findChild<QPushButton *>("applyOrCloseButton")->click();
    });
    EXPECT_EQ(title, FillFormat(Localized("collaborateprojectwith"), {"Team"}));
    EXPECT_EQ(addresses, (QStringList{"ada@example.com", "bob@example.com"}));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(CloudProjectsWindow, AnAdminLeavingFromTheMembersWindowTakesTheProjectOutOfTheTree)
{
    const std::string uuid = teamSharedWithBob("admin");
    switchTo("bob@example.com");
    refresh();
    ASSERT_TRUE(project("Team"));
    selectProject(project("Team"));

    // In the window bob presses the remove button of his own row and confirms.
    QStringList questions;
    EXPECT_TRUE(leaveThroughMembersWindow(manageMembersItem(), "bob@example.com", &questions));
    EXPECT_EQ(questions, QStringList{FillFormat(Localized("rusurequitproject"), {"Team"})});
    EXPECT_FALSE(project("Team")) << "gone from this computer at once";
    EXPECT_EQ(membersThere(QString::fromStdString(uuid)),
              (std::map<std::string, std::string>{{"ada@example.com", "owner"}}));
}

TEST_F(CloudProjectsWindow, LeavingFromTheTreesMenuItemClearsTheSidePanel)
{
    const QString uuid = QString::fromStdString(teamSharedWithBob("member"));
    switchTo("bob@example.com");
    refresh();
    ASSERT_TRUE(project("Team"));
    selectProject(project("Team"));
    expectPanelLetsGoOf(uuid, [this] {
        QAction *quit = rowMenuItem(2805);
        ASSERT_NE(quit, nullptr);
        ConfirmationAnswer confirm("quitProjectConfirmation");
        quit->trigger();
        settle();
    });
}

TEST_F(CloudProjectsWindow, LeavingFromTheMembersWindowClearsTheSidePanel)
{
    const QString uuid = QString::fromStdString(teamSharedWithBob("admin"));
    switchTo("bob@example.com");
    refresh();
    ASSERT_TRUE(project("Team"));
    selectProject(project("Team"));
    expectPanelLetsGoOf(uuid, [this] {
        EXPECT_TRUE(leaveThroughMembersWindow(manageMembersItem(), "bob@example.com", nullptr));
    });
}

} // namespace
