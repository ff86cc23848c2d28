// The connection dialog with a signed-in cloud account (a scripted sync backend, or the started sync
// service for new projects): the add-to menu, new projects, both save paths with their cloud add and update,
// and the error window.

#include "Common/ServerType.h"
#include "ConnectionDialogFixture.h"
#include "ExchangeFileFixture.h"
#include "KorvaneMainResourcesLookups.h"
#include "MainWindowFixture.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "cloud/QCXCenter.h"
#include "connection/ConnectionDialogs.h"
#include "connection/ExpiredPassword.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MainWindowUnderTest.h"
#include "model/TAdmFileNames.h"
#include "platform/Localized.h"
#include "platform/PropertyList.h"
#include "support/CenterSignIn.h"
#include "support/CloudAccount.h"
#include "support/FileInPlaceOfFolder.h"
#include "support/KilledChild.h"
#include "support/RunEventsUntil.h"
#include "support/SyncServiceProcess.h"
#include "support/TestHome.h"
#include "ui/controls/ColorOutlineView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>

namespace {

// The sync library's answers, one code per call (0 when none is left).
class ScriptedCloud : public QCXCenterBackend
{
public:
    CloudAccount signedIn{"ACCOUNT-1", "me", "", true};
    std::deque<int> codes;
    std::atomic<int> adds{0}, updates{0};

    int addServer(TAdmServer &server) override
    {
        ++adds;
        const int code = next();
        if (code == 0) {
            server.setQcxUUIDTmp(QStringLiteral("QCX-%1").arg(adds.load()));
            server.setQcxLastRetrievedHashTmp(QStringLiteral("hash-1"));
            server.setQcxLoginUserUUID(QStringLiteral("ACCOUNT-1"));
            server.setQcxSyncTmp(true);
            server.qcxCommitTmp();
        }
        return code;
    }
    int updateServer(TAdmServer &server, const QString &) override
    {
        ++updates;
        const int code = next();
        if (code == 0) {
            server.setQcxLastRetrievedHashTmp(QStringLiteral("hash-2"));
            server.setQcxUUIDTmp(server.qcxUUID());
            server.setQcxSyncTmp(true);
            server.setQcxProjectUUIDTmp(server.qcxProjectUUID());
            server.qcxCommitTmp();
        }
        return code;
    }

private:
    int next()
    {
        if (codes.empty())
            return 0;
        const int code = codes.front();
        codes.pop_front();
        return code;
    }
};

TAdmProjectPtr project(const QString &uuid, const QString &name, const QString &owner, const QString &ownerId,
                       const QString &role)
{
    TAdmProjectPtr p = TAdmProject::initWithAdmObject();
    p->setQcxProjectUUID(uuid);
    p->setName(name);
    p->setQcxOwnerUserUUID(owner);
    p->setQcxOwnerKorvaneID(ownerId);
    p->setQcxRole(role);
    return p;
}

// Answers the next name box: with a name, or cancelled with none.
void answerNameBox(const std::optional<QString> &name)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *field = modal ? modal->findChild<QLineEdit *>("getinfofield") : nullptr;
        if (!field)
            return;
        timer->stop();
        timer->deleteLater();
        if (name) {
            field->setText(*name);
            modal->findChild<QPushButton *>("GetInfoOKButton")->click();
        } else {
            modal->findChild<QPushButton *>("GetInfoCancelButton")->click();
        }
    });
    timer->start();
}

// Both save actions: the Save button's, and the step-built one that no control triggers (called).
void runSave(Connection &d, bool steps)
{
    if (steps)
        d.SaveButton_DS();
    else
        QTest::mouseClick(d.savebutton, Qt::LeftButton);
}

class CloudDialog : public ConnectionDialog
{
protected:
    void SetUp() override
    {
        ConnectionDialog::SetUp();
        cloud = std::make_shared<ScriptedCloud>();
        QCXCenter::defaultCenter()->setBackend(cloud);
        cloud->signedIn.activate();
        SetCloudCenter(QCXCenter::defaultCenter());
        // A sign-in leaves the account in the login data, where the model looks for it.
        PlistManager::defaultManager().setUserIdToLoginData("ACCOUNT-1");
        TAdmProject::projects() = {project("P1", "Team", "ACCOUNT-1", "me", "owner")};
    }
    void TearDown() override
    {
        TAdmProject::projects().clear();
        QCXCenter::defaultCenter()->setBackend(nullptr);
        cloud->signedIn.deactivate();
        SetCloudCenter(nullptr);
        ConnectionDialog::TearDown();
    }
    static QVariantMap cloudStored(const QString &projectUUID)
    {
        PlistManager::defaultManager().loadPlistSetting(true);
        return GetAllServersSettingsByServerTypeAndUUID(3, "ACCOUNT-1")
            .value("KorvaneCloud")
            .toMap()
            .value(projectUUID)
            .toMap();
    }
    static QStringList menuTexts(const QComboBox *menu)
    {
        QStringList texts;
        for (int i = 0; i < menu->count(); ++i)
            texts << (menu->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator"
                          ? QStringLiteral("---")
                          : menu->itemText(i));
        return texts;
    }
    // A cloud connection of P1 in the store and in the list, as a finished sync leaves it.
    TAdmServerPtr storedCloudConnection(const QString &name)
    {
        QVariantMap settings{{"connectionname", name},
                             {"username", "scott"},
                             {"host", "127.0.0.1"},
                             {"port", "1521"},
                             {"defaultdatabase", "ORCL"},
                             {"savepassword", 0},
                             {"qcxSync", true},
                             {"qcxID", "QCX-9"},
                             {"qcxProjectUUID", "P1"},
                             {"qcxLastRetrievedHash", "hash-0"},
                             {"qcxLoginUserUUID", "ACCOUNT-1"}};
        TAdmServerPtr s = TAdmServer::CreateServerFromServerDictionary(settings, 3);
        TAdmServer::servers() << s;
        TAdmServer::saveOneServerToPlist(s.get());
        return s;
    }
    std::shared_ptr<ScriptedCloud> cloud;
};

TEST_F(CloudDialog, TheAddToMenuListsTheProjectsInTheirOrder)
{
    const QString myConnections = Localized("myconnections");
    const QString newProject = Localized("newproject") + QStringLiteral("…");
    const struct
    {
        const char *name;
        bool signedIn;
        QList<TAdmProjectPtr> projects;
        QStringList texts;
        bool hidden;
    } cases[] = {
        {"signed out", false, {}, {myConnections}, true},
        {"signed in without projects", true, {}, {myConnections, "---", newProject}, false},
        {"owned first, then by owner id, then by name",
         true,
         {project("U1", "Shared", "OTHER-2", "zed", "member"),
          project("U2", "beta", "ACCOUNT-1", "me", "OWNER"), project("U3", "Team", "OTHER-1", "amy", "admin"),
          project("U4", "alpha 10", "ACCOUNT-1", "me", ""),
          project("U5", "alpha 9", "ACCOUNT-1", "me", "owner")},
         {myConnections, "---", "alpha 9", "alpha 10", "beta", "Team (amy)", "Shared (zed)", "---",
          newProject},
         false},
    };
    for (const auto &c : cases) {
        cloud->signedIn = c.signedIn;
        TAdmProject::projects() = c.projects;
        auto d = openNew();
        EXPECT_EQ(menuTexts(d->addToPopupbutton), c.texts) << c.name;
        EXPECT_EQ(d->addToPopupbutton->isHidden(), c.hidden) << c.name;
        if (c.projects.size() > 1) {
            EXPECT_EQ(d->addToPopupbutton->itemData(2).toString(), "U5") << "items carry the project UUID";
            EXPECT_EQ(TAdmProject::projects().first()->name(), "alpha 9") << "the list itself is sorted";
        }
    }
}

TEST_F(CloudDialog, TheAddToMenuAsAUserSeesIt)
{
    TAdmProject::projects() << project("U3", "Finance", "OTHER-1", "amy", "member");
    auto d = openNew();
    d->setWindowTitle(Localized("newconnection") + " - Oracle");
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->addToPopupbutton->showPopup();
    RunEventsUntil([&] { return d->addToPopupbutton->view()->isVisible(); }, 10000);
    EXPECT_TRUE(d->addToPopupbutton->view()->isVisible());
    screenshot("connection-addto.png");
    d->addToPopupbutton->hidePopup();
    d->close();
}

TEST_F(CloudDialog, TheCloudFlagFollowsTheMenuAndTheConnection)
{
    auto fresh = openNew();
    EXPECT_FALSE(fresh->isAddToOrFromCloud()) << "item 0: the local list";
    fresh->addToPopupbutton->setCurrentIndex(2);
    EXPECT_TRUE(fresh->isAddToOrFromCloud());

    cloud->signedIn = false;
    auto signedOut = openNew();
    EXPECT_FALSE(signedOut->isAddToOrFromCloud()) << "a hidden menu keeps a new connection local";
    cloud->signedIn = true;

    auto edited = open(storedCloudConnection("Shared DB"), false);
    EXPECT_TRUE(edited->addToPopupbutton->isHidden());
    EXPECT_TRUE(edited->isAddToOrFromCloud()) << "an edited cloud connection stays a cloud one";

    // The main window's selected project is preselected.
    auto s = TAdmServer::GetInstanceByServerType(3);
    std::unique_ptr<Connection> preselected(Connection::GetInstanceByContext(s->sqlConnection()));
    preselected->server = s;
    preselected->newServer = true;
    preselected->addToInitialSelection = "P1";
    preselected->PrepareShow();
    EXPECT_EQ(preselected->addToPopupbutton->currentData().toString(), "P1");
}

// The dialog signed in at a started sync service instead of the scripted backend.
class CloudDialogAtService : public CloudDialog
{
protected:
    static void SetUpTestSuite()
    {
        service = std::make_unique<korvane::test::SyncServiceProcess>("dialog-cloud-projects");
        ASSERT_TRUE(service->start());
    }
    static void TearDownTestSuite() { service.reset(); }
    void SetUp() override
    {
        CloudDialog::SetUp();
        QCXCenter::defaultCenter()->setBackend(nullptr);
        cloud->signedIn.deactivate();
        ASSERT_EQ(service->post("/_test/reset", "{}").first, 200);
        ASSERT_EQ(
            service->post("/_test/account", R"({"name": "me@example.com", "password": "nine oaks 7 lanes"})")
                .first,
            200);
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "me@example.com", "nine oaks 7 lanes"),
                  QCX_OK);
    }
    void TearDown() override
    {
        QCXCenter::defaultCenter()->setNetworkProbe({});
        korvane::test::SignOutCenter();
        CloudDialog::TearDown();
    }
    // How many requests the service has had for the path.
    static int requestsSeen(const std::string &path)
    {
        const std::string requests = service->post("/_test/requests", "{}").second;
        int count = 0;
        for (size_t at = requests.find(path); at != std::string::npos; at = requests.find(path, at + 1))
            ++count;
        return count;
    }
    static inline std::unique_ptr<korvane::test::SyncServiceProcess> service;
};

TEST_F(CloudDialogAtService, ANewProjectIsMadeFromTheMenu)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    auto d = openNew();
    d->addToPopupbutton->setCurrentIndex(d->addToPopupbutton->count() - 1);
    answerNameBox(std::nullopt);
    d->NewProject();
    EXPECT_EQ(d->addToPopupbutton->currentIndex(), 0) << "cancelled: back to the local list";
    EXPECT_EQ(TAdmProject::projects().size(), 1);

    // A project named like the local list is selected at its own item, never at item 0.
    answerNameBox(Localized("myconnections"));
    d->NewProject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return TAdmProject::projects().size() == 2; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->addToPopupbutton->currentIndex() >= 2; }, 3000));
    EXPECT_EQ(d->addToPopupbutton->currentText(), Localized("myconnections"));
    TAdmProjectPtr made;
    for (const TAdmProjectPtr &p : TAdmProject::projects())
        if (p->name() == Localized("myconnections"))
            made = p;
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->qcxProjectUUID().isEmpty());
    EXPECT_EQ(d->addToPopupbutton->currentData().toString(), made->qcxProjectUUID());
    EXPECT_EQ(made->qcxOwnerUserUUID(), center->uuid());

    // A project the service cannot be asked for (offline) changes nothing.
    center->setNetworkProbe([] { return false; });
    answerNameBox(QStringLiteral("Refused"));
    d->NewProject();
    QTest::qWait(100); // the refused project's operation is queued on a later turn
    center->operationQueue().waitUntilAllOperationsAreFinished();
    QTest::qWait(50); // a project added by its answer would show within it
    EXPECT_EQ(TAdmProject::projects().size(), 2);
    EXPECT_EQ(d->addToPopupbutton->findText("Refused"), -1);
}

// A saved connection may count against the account's quota: the save asks for the quota again.
TEST_F(CloudDialogAtService, SavingAConnectionReadsTheQuotaAgain)
{
    const auto quotaAsked = [] { return requestsSeen("/v1/account/quota"); };
    const int before = quotaAsked();
    auto d = openNew();
    fillBasic(*d);
    d->connectionnamefield->setText("Local");
    d->show();
    QTest::mouseClick(d->savebutton, Qt::LeftButton);
    ASSERT_EQ(d->userAction(), 1);
    EXPECT_TRUE(RunEventsUntil([&] { return quotaAsked() > before; }, 10000));
}

// OK on a cloud connection another member changed meanwhile, while the service fails the list that
// would show their version: the dialog stays open and says once, on its own sheet, why.
TEST_F(CloudDialogAtService, AnUpdateTheServiceFailsAfterAConflictIsToldOnce)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    const TAdmProjectPtr project = center->draftOwnedProject(QStringLiteral("Team"));
    std::optional<bool> made;
    center->asyncAddToSyncWithAdmProject(project, [&made](bool success, int) { made = success; });
    ASSERT_TRUE(RunEventsUntil([&] { return made.has_value(); }, 10000));
    ASSERT_TRUE(*made);
    TAdmProject::projects() << project;
    TAdmServer::servers().clear();
    auto added = openNew();
    fillBasic(*added);
    added->connectionnamefield->setText("Shared");
    added->addToPopupbutton->setCurrentIndex(added->addToPopupbutton->findData(project->qcxProjectUUID()));
    added->show();
    QTest::mouseClick(added->savebutton, Qt::LeftButton);
    ASSERT_EQ(added->userAction(), 1);
    const TAdmServerPtr shared = added->server;
    added.reset();
    ASSERT_FALSE(shared->qcxUUID().isEmpty());
    // Changed there by another member: this copy's hash is old now.
    QJsonObject theirs = QJsonDocument::fromJson(shared->qcxSaveJson().toUtf8()).object();
    theirs["host"] = "theirs";
    const QJsonObject change{{"proj_id", project->qcxProjectUUID()},
                             {"conn_id", shared->qcxUUID()},
                             {"json", QString::fromUtf8(QJsonDocument(theirs).toJson())}};
    ASSERT_EQ(service->post("/_test/connection", QJsonDocument(change).toJson().toStdString()).first, 200);
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/connections/list", "status": 500})").first, 200);
    const auto listsSeen = [] { return requestsSeen("/v1/connections/list"); };
    const int listsBefore = listsSeen();

    auto d = open(shared, false);
    d->show();
    d->hostfield->setText("elsewhere");
    QTest::mouseClick(d->savebutton, Qt::LeftButton);
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/connections/list"})").first, 200);
    EXPECT_GT(listsSeen(), listsBefore) << "the fault struck the list after the conflict";
    EXPECT_EQ(d->userAction(), 0) << "the dialog stays open";
    QStringList told;
    for (QMessageBox *box : d->findChildren<QMessageBox *>())
        if (box->isVisible() && box->objectName() == "QCXFailure")
            told << box->text() + "|" + box->informativeText();
    ASSERT_EQ(told.size(), 1) << "the failure is told once";
    EXPECT_TRUE(told.first().startsWith(Localized("failedtosaveserver") + "|Shared\n"))
        << told.first().toStdString();
    EXPECT_GT(told.first().size(), (Localized("failedtosaveserver") + "|Shared\n").size())
        << "with the reason";
}

// A project of the signed-in account made at the service, listed as the tree lists it.
TAdmProjectPtr projectAtService(const QString &name)
{
    const TAdmProjectPtr made = QCXCenter::defaultCenter()->draftOwnedProject(name);
    std::optional<bool> added;
    QCXCenter::defaultCenter()->asyncAddToSyncWithAdmProject(
        made, [&added](bool success, int) { added = success; });
    if (!RunEventsUntil([&] { return added.has_value(); }, 10000) || !*added)
        return nullptr;
    TAdmProject::projects() << made;
    return made;
}

// Every way a save ends leaves no snapshot of the settings held: the demo connection edited and saved,
// and a new connection whose upload the service fails (told on the dialog, which stays open, and nothing
// written), then saved once the service takes it.
TEST_F(CloudDialogAtService, ASaveEndingAnyWayHoldsNoSnapshotAndWritesOnlyWhatWasSaved)
{
    PlistManager &plist = PlistManager::defaultManager();
    const TAdmProjectPtr team = projectAtService(QStringLiteral("Team"));
    ASSERT_TRUE(team);
    const QString teamId = team->qcxProjectUUID();
    // The project's part of the store, in memory or as the file holds it.
    const auto cloudPart = [&](const QString &name, bool fromFile) {
        if (fromFile)
            plist.loadPlistSetting(true);
        return GetServerFromAllServers(
                   name, true,
                   GetAllServersSettingsByServerTypeAndUUID(3, QCXCenter::defaultCenter()->uuid()), teamId)
            .toMap();
    };
    for (const bool steps : {false, true}) {
        SCOPED_TRACE(steps ? "the step-built save" : "the Save button");
        TAdmServer::servers().clear();
        SaveDemoConnection();
        plist.loadPlistSetting(true);
        TAdmServer::loadServerFromPlist();
        const TAdmServerPtr demo = TAdmServer::findServer("KORVANE_DEMO", 3, QString());
        ASSERT_TRUE(demo);

        // (a) The demo connection with another user.
        auto edited = open(demo, false);
        edited->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(edited.get()));
        edited->usernamefield->setFocus();
        edited->usernamefield->selectAll();
        QTest::keyClicks(edited->usernamefield, "demoadmin");
        runSave(*edited, steps);
        EXPECT_EQ(edited->userAction(), 1);
        EXPECT_TRUE(plist.settingsSnapshot().isEmpty()) << "a written save holds no snapshot";
        const QVariantMap saved = stored().value("KORVANE_DEMO").toMap();
        EXPECT_EQ(saved.value("username").toString(), "demoadmin");
        EXPECT_EQ(saved.value("netservicename").toString(), "KORVANE_DEMO");
        edited.reset();

        // (b) A new connection into the project, its upload failed by the service.
        const QString name = steps ? QStringLiteral("Upload steps") : QStringLiteral("Upload button");
        const QByteArray before = settingsFile();
        const int uploads = requestsSeen("/v1/connections/upload");
        ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/connections/upload", "status": 500})").first,
                  200);
        auto added = openNew();
        fillBasic(*added);
        added->connectionnamefield->setText(name);
        added->addToPopupbutton->setCurrentIndex(added->addToPopupbutton->findData(teamId));
        added->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(added.get()));
        runSave(*added, steps);
        ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/connections/upload"})").first, 200);
        EXPECT_GT(requestsSeen("/v1/connections/upload"), uploads) << "the fault struck the upload";
        const QStringList told = TakeShownSheets("QCXFailure", 1);
        ASSERT_EQ(told.size(), 1) << told.join(" / ").toStdString();
        EXPECT_TRUE(told.first().startsWith(Localized("failedtosaveserver") + "|" + name + "\n"))
            << told.first().toStdString();
        EXPECT_EQ(added->userAction(), 0) << "not reported as saved";
        EXPECT_TRUE(added->isVisible()) << "the dialog stays open";
        EXPECT_TRUE(plist.settingsSnapshot().isEmpty()) << "a failed save holds no snapshot";
        EXPECT_TRUE(cloudPart(name, false).isEmpty()) << "nothing half-saved in the store";
        EXPECT_EQ(settingsFile(), before) << "nothing written";
        EXPECT_FALSE(TAdmServer::servers().contains(added->server));

        // The service takes it now: the same dialog saves it into the project.
        runSave(*added, steps);
        EXPECT_EQ(added->userAction(), 1);
        EXPECT_TRUE(plist.settingsSnapshot().isEmpty());
        const QVariantMap there = cloudPart(name, true);
        EXPECT_EQ(there.value("qcxProjectUUID").toString(), teamId);
        EXPECT_TRUE(there.value("qcxSync").toBool());
        EXPECT_FALSE(stored().contains(name)) << "not into the local part";
    }
}

// A new connection going into a cloud project is refused when the project holds that name in any
// letter case, before anything is uploaded or written; the name is free in another group.
TEST_F(CloudDialogAtService, ANameTheCloudProjectHoldsIsRefusedBeforeTheUpload)
{
    const TAdmProjectPtr team = projectAtService(QStringLiteral("Team"));
    ASSERT_TRUE(team);
    const QString teamId = team->qcxProjectUUID();
    {
        auto first = openNew();
        fillBasic(*first);
        first->connectionnamefield->setText("Shared");
        first->addToPopupbutton->setCurrentIndex(first->addToPopupbutton->findData(teamId));
        first->show();
        runSave(*first, false);
        ASSERT_EQ(first->userAction(), 1);
    }
    const struct
    {
        const char *name;
        bool intoTeam;
        bool steps;
        bool refused;
    } cases[] = {
        {"SHARED", true, false, true},
        {"shared", true, true, true},
        {"Shared", false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.intoTeam ? " into the project" : " locally") +
                     (c.steps ? " (steps)" : ""));
        const QByteArray before = settingsFile();
        const int uploads = requestsSeen("/v1/connections/upload");
        auto d = openNew();
        fillBasic(*d);
        d->connectionnamefield->setText(c.name);
        d->addToPopupbutton->setCurrentIndex(c.intoTeam ? d->addToPopupbutton->findData(teamId) : 0);
        d->show();
        runSave(*d, c.steps);
        EXPECT_EQ(d->userAction(), c.refused ? 0 : 1);
        QMessageBox *refusal = alert(d.get(), "connectionnameexist");
        EXPECT_EQ(refusal != nullptr, c.refused);
        if (refusal) {
            EXPECT_EQ(refusal->text(), LocalizedFormat("connectionnameexist", c.name));
        }
        EXPECT_EQ(requestsSeen("/v1/connections/upload"), uploads) << "nothing goes to the service";
        EXPECT_TRUE(PlistManager::defaultManager().settingsSnapshot().isEmpty());
        if (c.refused)
            EXPECT_EQ(settingsFile(), before);
        else
            EXPECT_TRUE(stored().contains(c.name)) << "kept among the local connections";
    }
}

// The main window's New Connection, the add-to menu's last item chosen from the keyboard: the project
// made there shows under the cloud heading of the tree behind the dialog while the dialog is open.
TEST_F(CloudDialogAtService, ANewProjectFromTheDialogShowsInTheTree)
{
    InstallConnectionDialogs();
    auto main = std::make_unique<MainWindowUnderTest>();
    main->awakeFromNib();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    QAction *command = main->window()->findChild<QAction *>("newconnectionaction");
    ASSERT_TRUE(command);
    QAbstractItemModel *tree = main->connectionTreeModel();
    const auto projectRow = [tree] {
        const QModelIndexList found = tree->match(tree->index(0, 0), Qt::DisplayRole, "Made Here", 1,
                                                  Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    };
    ASSERT_FALSE(projectRow().isValid());

    bool shown = false;
    QString selected;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<Connection *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        ASSERT_FALSE(d->addToPopupbutton->isHidden());
        answerNameBox(QStringLiteral("Made Here"));
        d->addToPopupbutton->setFocus();
        QTest::keyClick(d->addToPopupbutton, Qt::Key_End);
        shown = RunEventsUntil([&] { return projectRow().isValid(); }, 10000);
        selected = d->addToPopupbutton->currentText();
        d->closebutton->click();
    });
    command->trigger();
    EXPECT_TRUE(shown) << "the tree's rows: " << tree->rowCount();
    EXPECT_EQ(selected, "Made Here");
    const QModelIndex row = projectRow();
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.parent().data().toString(), Localized("korvanecloud"));
    main->window()->close();
}

// Imports through the File menu's command into what the tree has selected.
class ImportAtService : public CloudDialogAtService
{
protected:
    void SetUp() override
    {
        CloudDialogAtService::SetUp();
        InstallConnectionDialogs();
        // A project of the account at the service, as the tree lists it at start.
        project = madeAtService(QStringLiteral("P1"));
        ASSERT_TRUE(project);
        // My Connections holds the demo connection, as the demo set-up saves it.
        SaveDemoConnection();
        main = std::make_unique<MainWindowUnderTest>();
        main->awakeFromNib();
        main->treeCloudProjects() = TAdmProject::projects();
        main->reloadConnectionTreeItem(nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    }
    void TearDown() override
    {
        if (main)
            main->window()->close();
        main.reset();
        TAdmProject::projects().clear();
        CloudDialogAtService::TearDown();
    }
    // A project of the account made at the service and known to the window's list (the tree shows it
    // once reloaded); null when the service did not make it.
    static TAdmProjectPtr madeAtService(const QString &name)
    {
        TAdmProjectPtr made = QCXCenter::defaultCenter()->draftOwnedProject(name);
        std::optional<bool> success;
        QCXCenter::defaultCenter()->asyncAddToSyncWithAdmProject(made,
                                                                 [&success](bool ok, int) { success = ok; });
        EXPECT_TRUE(RunEventsUntil([&] { return success.has_value(); }, 10000));
        if (!success.value_or(false))
            return nullptr;
        TAdmProject::projects() << made;
        return made;
    }
    QModelIndex row(const QString &title) const
    {
        QAbstractItemModel *tree = main->connectionTreeModel();
        return tree
            ->match(tree->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    }
    void select(const QString &title)
    {
        const QModelIndex at = row(title);
        ASSERT_TRUE(at.isValid()) << title.toStdString();
        main->connectionTree()->scrollTo(at);
        const QRect cell = main->connectionTree()->visualRect(at);
        QTest::mouseClick(main->connectionTree()->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(main->connectionTree()->currentIndex(), at);
    }
    // The boxes that refused a connection, "text|informative", answered as they show; whileSent runs
    // once, while the centre's progress window of the first upload shows (the service has not answered).
    QStringList import(const QByteArray &text, int boxes, const std::function<void()> &whileSent = {})
    {
        QTimer sending;
        QObject::connect(&sending, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == "QCXProgressWindow" && window->isVisible()) {
                    sending.stop();
                    whileSent();
                    return;
                }
        });
        if (whileSent)
            sending.start(10);
        QTemporaryDir dir;
        const QString path = dir.filePath("in.kcx");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QStringList told;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "failedtosaveserver")
                return;
            told << box->text() + "|" + box->informativeText();
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->done(0);
        });
        answer.start(10);
        QAction *command = nullptr;
        for (QAction *action : ResourcesFileMenu(main->resources())->actions())
            if (action->objectName() == "importconnectionsaction")
                command = action;
        EXPECT_TRUE(command);
        if (!command)
            return told;
        command->trigger();
        auto *panel = main->window()->findChild<QFileDialog *>("importopenpanel");
        EXPECT_TRUE(panel);
        if (!panel)
            return told;
        panel->selectFile(path);
        static_cast<QDialog *>(panel)->accept();
        if (boxes > 0)
            EXPECT_TRUE(RunEventsUntil([&] { return told.size() == boxes; }, 30000))
                << told.join('/').toStdString();
        else
            QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
        QApplication::processEvents();
        return told;
    }
    static QByteArray oneConnection(const char *name)
    {
        return QByteArray("<Connections Ver=\"1.3\"><Connection ConnectionName=\"") + name +
               "\" ConnType=\"ORACLE\" Host=\"h1\"/></Connections>";
    }
    // The stored entry of the name: among the local connections, or in the project.
    bool storedLocally(const QString &name) const
    {
        return GetServerFromAllServers(name, false, storedConnections(), QString()).isValid();
    }
    bool storedInProject(const QString &name) const
    {
        return GetServerFromAllServers(name, true, storedConnections(), project->qcxProjectUUID()).isValid();
    }
    static QVariantMap storedConnections()
    {
        return GetAllServersSettingsByServerTypeAndUUID(kServerTypeOracle,
                                                        QCXCenter::defaultCenter()->uuid());
    }
    TAdmProjectPtr project;
    std::unique_ptr<MainWindowUnderTest> main;
};

// Imported with a project selected, the connection goes to that project: no refusal, listed and stored
// under it and known to the service; the heading alone names no project and keeps it local.
TEST_F(ImportAtService, AnImportIntoASelectedProjectAddsItThere)
{
    select(QStringLiteral("P1"));
    EXPECT_EQ(import(oneConnection("NEWC"), 0), QStringList());
    const TAdmServerPtr added = main->FindServer("NEWC", 3);
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->qcxSync());
    EXPECT_EQ(added->qcxProjectUUID(), project->qcxProjectUUID());
    EXPECT_FALSE(added->qcxUUID().isEmpty()) << "the service gave it its id";
    const QModelIndex listed = row("NEWC");
    ASSERT_TRUE(listed.isValid());
    EXPECT_EQ(listed.parent().data().toString(), "P1");
    EXPECT_TRUE(storedInProject("NEWC"));
    EXPECT_FALSE(storedLocally("NEWC")) << "it lives in the project, not twice";
    const std::string requests = service->post("/_test/requests", "{}").second;
    EXPECT_NE(requests.find("/v1/connections/upload"), std::string::npos);

    // The same file again: the project's connection of that name is updated in place, not doubled.
    const QString id = added->qcxUUID();
    ConflictAnswers answers({{"replace"}});
    EXPECT_EQ(import(oneConnection("NEWC"), 0), QStringList());
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(answers.places.value(0), LocalizedFormat("replacesprojectconnection", "P1"));
    const TAdmServerPtr again = main->FindServer("NEWC", 3);
    ASSERT_TRUE(again);
    EXPECT_NE(again, added);
    EXPECT_EQ(again->qcxUUID(), id);
    EXPECT_EQ(again->qcxProjectUUID(), project->qcxProjectUUID());
    int named = 0;
    for (const TAdmServerPtr &s : TAdmServer::servers())
        named += s->name() == "NEWC";
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(storedInProject("NEWC"));
    EXPECT_FALSE(storedLocally("NEWC"));

    select(Localized("korvanecloud"));
    EXPECT_EQ(import(oneConnection("HEADED"), 0), QStringList());
    const TAdmServerPtr kept = main->FindServer("HEADED", 3);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->qcxSync());
    EXPECT_EQ(row("HEADED").parent().data().toString(), Localized("myconnections"));
    EXPECT_TRUE(storedLocally("HEADED"));
}

// Imported into a project, each connection the service refuses is told by its name, as plain text,
// and is left nowhere: neither in the tree nor in the settings.
TEST_F(ImportAtService, ImportedConnectionsTheCloudRefusesAreNamedAndLeftOut)
{
    select(QStringLiteral("P1"));
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/connections/upload", "status": 500})").first,
              200);
    const QStringList told =
        import("<Connections Ver=\"1.3\">"
               "<Connection ConnectionName=\"first\" ConnType=\"ORACLE\" Host=\"h1\"/>"
               "<Connection ConnectionName=\"R&amp;amp;D\" ConnType=\"ORACLE\" Host=\"h2\"/>"
               "</Connections>",
               2);
    const QString text = Localized("failedtosaveserver");
    EXPECT_EQ(told, (QStringList{text + "|first", text + "|R&amp;D"})) << told.join('/').toStdString();
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/connections/upload"})").first, 200);
    for (const QString &name : {QStringLiteral("first"), QStringLiteral("R&amp;D")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(main->FindServer(name, 3));
        EXPECT_FALSE(row(name).isValid());
        EXPECT_FALSE(storedLocally(name));
        EXPECT_FALSE(storedInProject(name));
    }
}

namespace {

// The Oracle part of the settings file at path, read from the disk as the next start reads it.
QVariantMap OracleSettingsInFile(const QString &path)
{
    QVariant file;
    if (!ReadPlistFile(path, &file))
        return {};
    return file.toMap().value(PreferenceKeyNameByServerType(kServerTypeOracle)).toMap();
}

// The local demo connection and its view settings in the settings file at path, as JSON.
std::string LocalDemoInFile(const QString &path)
{
    const QVariantMap oracle = OracleSettingsInFile(path);
    const QVariantMap demo{{"settings", oracle.value("servers").toMap().value("KORVANE_DEMO")},
                           {"view", oracle.value("serverspreferences").toMap().value("KORVANE_DEMO")}};
    return QJsonDocument(QJsonObject::fromVariantMap(demo)).toJson(QJsonDocument::Compact).toStdString();
}

// The host of the project's connection named KORVANE_DEMO in the settings file ("": none).
QString ProjectDemoHostInFile(const QString &path, const QString &account, const QString &projectUUID)
{
    return OracleSettingsInFile(path)
        .value("cloudprojectservers")
        .toMap()
        .value(account)
        .toMap()
        .value(projectUUID)
        .toMap()
        .value("KORVANE_DEMO")
        .toMap()
        .value("host")
        .toString();
}

QByteArray DemoNamedFile(const char *host)
{
    return QByteArray(
               "<Connections Ver=\"1.3\"><Connection ConnectionName=\"KORVANE_DEMO\" ConnType=\"ORACLE\" "
               "Host=\"") +
           host + "\"/></Connections>";
}

// The demo connection's view settings, as the query builder keeps a record limit for a table.
void GiveTheDemoViewSettings()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    SetServerPrefsUserDefaultValue(kServerTypeOracle, "KORVANE_DEMO", false, center->uuid(), QString(),
                                   center->korvaneID(), "", "", "EMP", 2, "limitrecord", "500");
}

} // namespace

// Imported into a project, a connection named like a local one never passes through the local
// connections: while its upload is under way (what a kill -9 then leaves), once the service refused
// it, added or updated it, the settings file holds the local connection as it was, its view settings
// included, and the project's entry only once the service holds it.
TEST_F(ImportAtService, AnImportIntoAProjectNeverWritesOverTheLocalConnectionOfItsName)
{
    const QString settings = PlistManager::defaultManager().settingsFilePath();
    const QString account = QCXCenter::defaultCenter()->uuid(), p1 = project->qcxProjectUUID();
    GiveTheDemoViewSettings();
    // As the window saves its connections after any change the service tells of: what the local
    // connection itself writes is what it should keep.
    TAdmServer::saveAllServersToPlist();
    const std::string before = LocalDemoInFile(settings);
    ASSERT_NE(before.find("limitrecord"), std::string::npos) << before;
    ASSERT_NE(before.find("KORVANE_DEMO"), std::string::npos) << before;
    const QString refused = Localized("failedtosaveserver") + "|KORVANE_DEMO";
    const struct
    {
        const char *what;
        const char *fault; // on the upload, for this import
        const char *host;
        const char *answer;      // to the question about the project's connection of that name
        bool told;               // the refusal box
        const char *projectHost; // stored in the project afterwards ("": nothing)
    } cases[] = {
        {"a new one, refused", R"({"path": "/v1/connections/upload", "status": 500, "delay_ms": 500})", "h1",
         nullptr, true, ""},
        {"a new one, taken", R"({"path": "/v1/connections/upload", "delay_ms": 500})", "h2", nullptr, false,
         "h2"},
        {"in place of the project's one, refused",
         R"({"path": "/v1/connections/upload", "status": 500, "delay_ms": 500})", "h3", "replace", true,
         "h2"},
        {"in place of the project's one, taken", R"({"path": "/v1/connections/upload", "delay_ms": 500})",
         "h4", "replace", false, "h4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        select(QStringLiteral("P1"));
        ASSERT_EQ(service->post("/_test/fault", c.fault).first, 200);
        const int uploads = requestsSeen("/v1/connections/upload");
        std::optional<ConflictAnswers> answers;
        if (c.answer)
            answers.emplace(QList<ConflictAnswers::Answer>{{c.answer}});
        bool whileSent = false;
        const QStringList told = import(DemoNamedFile(c.host), c.told ? 1 : 0, [&] {
            // The service holds the upload: what a kill -9 at this moment leaves.
            whileSent = true;
            EXPECT_EQ(LocalDemoInFile(settings), before) << "while the upload is under way";
            EXPECT_NE(ProjectDemoHostInFile(settings, account, p1), QString::fromLatin1(c.host));
        });
        EXPECT_TRUE(whileSent) << "no upload was seen under way";
        EXPECT_EQ(told, c.told ? QStringList{refused} : QStringList()) << told.join('/').toStdString();
        if (answers) {
            EXPECT_EQ(answers->asked, 1);
        }
        EXPECT_EQ(requestsSeen("/v1/connections/upload"), uploads + 1) << "the upload went to the service";
        EXPECT_EQ(LocalDemoInFile(settings), before);
        EXPECT_EQ(ProjectDemoHostInFile(settings, account, p1).toStdString(), c.projectHost);
        int local = 0;
        for (const TAdmServerPtr &s : TAdmServer::servers())
            local += s->name() == "KORVANE_DEMO" && !s->qcxSync();
        EXPECT_EQ(local, 1) << "the window's local one stays, alone";
    }
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/connections/upload"})").first, 200);
}

// The child's half of the test below: imports a connection named like the demo into the project while
// the service holds the upload, says where its settings are, and waits there to be killed.
TEST_F(ImportAtService, HeldImportChild)
{
    if (qEnvironmentVariableIsEmpty("KORVANE_HELD_IMPORT_CHILD"))
        GTEST_SKIP()
            << "started by ImportIntoAProject.KilledMidwayLeavesTheLocalConnectionOfItsNameWhole only";
    GiveTheDemoViewSettings();
    TAdmServer::saveAllServersToPlist();
    const QString settings = PlistManager::defaultManager().settingsFilePath();
    QFile::remove(settings + ".before");
    ASSERT_TRUE(QFile::copy(settings, settings + ".before"));
    select(QStringLiteral("P1"));
    ASSERT_EQ(
        service->post("/_test/fault", R"({"path": "/v1/connections/upload", "delay_ms": 120000})").first,
        200);
    import(DemoNamedFile("h1"), 0, [&] {
        SayHeld(settings);
});
} // namespace

// Killed (-9) while the upload of a connection imported into a project is under way, the program
// leaves the local connection of the same name in the settings file whole, its view settings included.
TEST(ImportIntoAProject, KilledMidwayLeavesTheLocalConnectionOfItsNameWhole)
{
    const KilledChild child = KillOnceHeld(QStringLiteral("ImportAtService.HeldImportChild"),
                                           QStringLiteral("KORVANE_HELD_IMPORT_CHILD"));
    ASSERT_FALSE(child.settings.isEmpty()) << child.told;
    EXPECT_TRUE(child.killed);
    const QString home = child.home, settings = child.settings;
    const std::string before = LocalDemoInFile(settings + ".before");
    EXPECT_NE(before.find("limitrecord"), std::string::npos) << before;
    EXPECT_NE(before.find("KORVANE_DEMO"), std::string::npos) << before;
    EXPECT_EQ(LocalDemoInFile(settings), before);
    const auto localNames = [](const QString &path) {
        return OracleSettingsInFile(path).value("servers").toMap().keys();
    };
    EXPECT_EQ(localNames(settings), localNames(settings + ".before"))
        << "nothing of the import among the local connections";
    if (home.contains("korvane-test-"))
        QDir(home).removeRecursively();
}

namespace {

// A file of one connection written in the project given, as an export from there writes it.
QByteArray FromProject(const QByteArray &name, const QString &projectUUID, const char *host)
{
    return "<Connections Ver=\"1.3\"><Connection ConnectionName=\"" + name + "\" ProjectUUID=\"" +
           projectUUID.toUtf8() + "\" ConnType=\"ORACLE\" Host=\"" + host + "\"/></Connections>";
}

} // namespace

// An imported connection lands where the tree's selection says (a project, or My Connections), and its
// name clashes there, whatever project the file says it came from: a name free there comes in without
// a question, a name taken there is asked about, naming that place, before anything is replaced.
TEST_F(ImportAtService, ANameClashesWhereTheImportLandsNotWhereTheFileCameFrom)
{
    const TAdmProjectPtr other = madeAtService(QStringLiteral("P2"));
    ASSERT_TRUE(other);
    main->treeCloudProjects() = TAdmProject::projects();
    main->reloadConnectionTreeItem(nullptr);
    const QString p1 = project->qcxProjectUUID(), p2 = other->qcxProjectUUID();
    const QString mine = Localized("myconnections");
    // Alpha lives in P1, Gamma and "it's ours" in P2, each imported with its project selected.
    select(QStringLiteral("P1"));
    ASSERT_EQ(import(oneConnection("Alpha"), 0), QStringList());
    select(QStringLiteral("P2"));
    ASSERT_EQ(import(oneConnection("Gamma"), 0), QStringList());
    ASSERT_EQ(import(oneConnection("it's ours"), 0), QStringList());
    const TAdmServerPtr gamma = main->FindServer("Gamma", 3);
    ASSERT_TRUE(gamma && !gamma->qcxUUID().isEmpty());

    const auto childrenOf = [this](const QString &title) {
        QStringList names;
        const QModelIndex parent = row(title);
        for (int r = 0; r < main->connectionTreeModel()->rowCount(parent); ++r)
            names << main->connectionTreeModel()->index(r, 0, parent).data().toString();
        names.sort();
        return names;
    };
    // The host stored for the name in the place (empty: My Connections), read from the settings file.
    const auto storedHost = [](const QString &name, const QString &place) {
        PlistManager::defaultManager().loadPlistSetting(true);
        return GetServerFromAllServers(name, !place.isEmpty(), storedConnections(), place)
            .toMap()
            .value("host")
            .toString();
    };
    const auto reportShown = [this] {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>("importconnectionsreport"))
            if (box->isVisible())
                return box;
        return static_cast<QMessageBox *>(nullptr);
    };
    // The tree's connections under P1, P2 and My Connections.
    const auto tree = [&] {
        return QStringList{childrenOf("P1").join(','), childrenOf("P2").join(','), childrenOf(mine).join(',')}
            .join(" | ");
    };
    ASSERT_EQ(tree().toStdString(), "Alpha | Gamma,it's ours | KORVANE_DEMO");
    const struct
    {
        const char *what;
        QString selected, landing;
        const char *name, *answer;
        bool asked;
        const char *host; // stored where it landed
        QString tree;
    } cases[] = {
        {"free in the selected project, taken in the file's", "P2", p2, "Alpha", "skip", false, "new",
         "Alpha | Alpha,Gamma,it's ours | KORVANE_DEMO"},
        {"taken in the selected project, skipped", "P2", p2, "Gamma", "skip", true, "h1",
         "Alpha | Alpha,Gamma,it's ours | KORVANE_DEMO"},
        {"taken in the selected project, replaced", "P2", p2, "Gamma", "replace", true, "new",
         "Alpha | Alpha,Gamma,it's ours | KORVANE_DEMO"},
        {"My Connections selected, taken only in the file's project", mine, "", "Alpha", "skip", false, "new",
         "Alpha | Alpha,Gamma,it's ours | Alpha,KORVANE_DEMO"},
        {"My Connections selected, the demo taken there", mine, "", "KORVANE_DEMO", "skip", true, "",
         "Alpha | Alpha,Gamma,it's ours | Alpha,KORVANE_DEMO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selected);
        ConflictAnswers answers({{c.answer}});
        // Every file says it was written in P1.
        EXPECT_EQ(import(FromProject(c.name, p1, "new"), 0), QStringList());
        EXPECT_EQ(answers.asked, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(answers.texts.value(0),
                      Localized("connectionalreadyexist").replace("%@", QString::fromUtf8(c.name)));
            EXPECT_EQ(answers.places.value(0),
                      c.landing.isEmpty() ? Localized("replaceslocalconnection")
                                          : LocalizedFormat("replacesprojectconnection", c.selected));
        }
        EXPECT_FALSE(reportShown());
        EXPECT_EQ(tree().toStdString(), c.tree.toStdString());
        EXPECT_EQ(storedHost(c.name, c.landing).toStdString(), c.host);
        EXPECT_EQ(storedHost("Alpha", p1).toStdString(), "h1") << "the file's project keeps its connection";
    }
    const TAdmServerPtr replaced = main->FindServer("Gamma", 3);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->qcxUUID(), gamma->qcxUUID()) << "updated in place at the service";
    EXPECT_EQ(replaced->qcxProjectUUID(), p2);

    // A file with a name of quotes and one with a newline, landing in P2: the first is refused, the
    // second taken without its newline and asked about where it lands; the window says both.
    select(QStringLiteral("P2"));
    {
        ConflictAnswers answers({{"replace"}});
        EXPECT_EQ(import("<Connections Ver=\"1.3\">\n"
                         "<Connection ConnectionName=\"say &quot;hi&quot;&#10;\" ProjectUUID=\"" +
                             p1.toUtf8() +
                             "\" ConnType=\"ORACLE\" Host=\"new\"/>\n"
                             "<Connection ConnectionName=\"it's&#10; ours\" ProjectUUID=\"" +
                             p1.toUtf8() + "\" ConnType=\"ORACLE\" Host=\"new\"/>\n</Connections>",
                         0),
                  QStringList());
        EXPECT_EQ(answers.asked, 1);
        EXPECT_EQ(answers.texts.value(0), Localized("connectionalreadyexist").replace("%@", "it's ours"));
        EXPECT_EQ(answers.places.value(0), LocalizedFormat("replacesprojectconnection", "P2"));
        QMessageBox *report = reportShown();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->text(), Localized("importedoneconnection"));
        EXPECT_TRUE(report->informativeText().contains(
            "in.kcx, line 2: the name \"say \"hi\"\" cannot be a connection name"))
            << report->informativeText().toStdString();
        EXPECT_TRUE(report->informativeText().contains(Localized("importcleanedonename")));
        report->close();
        EXPECT_EQ(tree().toStdString(), "Alpha | Alpha,Gamma,it's ours | Alpha,KORVANE_DEMO");
        EXPECT_EQ(storedHost("it's ours", p2), "new");
        EXPECT_EQ(storedHost("it's ours", ""), "") << "not left among the local connections";
    }

    // A file that cannot be read, an export cut short, changes nothing: the tree, the settings file and
    // the service keep what they had, and the window says why.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("cut.kcx");
        const QByteArray whole = FromProject("Gamma", p1, "new");
        writeFile(path, whole.left(whole.indexOf("ConnType")));
        const QByteArray before = readAll(PlistManager::defaultManager().settingsFilePath());
        const int uploads = requestsSeen("/v1/connections/upload");
        ConflictAnswers answers({{"replace"}});
        ASSERT_TRUE(ImportThroughTheFileMenu(main->resources(), main->window(), path));
        QMessageBox *report = reportShown();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->text(), "0 connections were imported.");
        EXPECT_TRUE(report->informativeText().startsWith("cut.kcx, line 1: "))
            << report->informativeText().toStdString();
        report->close();
        EXPECT_EQ(answers.asked, 0);
        EXPECT_EQ(tree().toStdString(), "Alpha | Alpha,Gamma,it's ours | Alpha,KORVANE_DEMO");
        EXPECT_EQ(readAll(PlistManager::defaultManager().settingsFilePath()), before);
        EXPECT_EQ(requestsSeen("/v1/connections/upload"), uploads);
    }
}

// Both save actions, each with the same cloud cases.
struct SaveCase
{
    const char *name;
    std::deque<int> codes;
    bool saved;
};

TEST_F(CloudDialog, ANewCloudConnectionIsAddedOrLeftOut)
{
    const SaveCase cases[] = {{"added", {0}, true}, {"refused", {9}, false}};
    for (const bool stepwise : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stepwise ? " (steps)" : ""));
            TAdmServer::servers().clear();
            const QByteArray before = settingsFile();
            cloud->codes = c.codes;
            auto d = openNew();
            fillBasic(*d);
            const QString name = QStringLiteral("Cloudy %1 %2").arg(c.name).arg(stepwise);
            d->connectionnamefield->setText(name);
            d->addToPopupbutton->setCurrentIndex(2);
            if (stepwise)
                d->SaveButton_DS();
            else
                d->savebutton->click();
            EXPECT_EQ(d->userAction(), c.saved ? 1 : 0);
            EXPECT_EQ(TAdmServer::servers().contains(d->server), c.saved);
            const QVariantMap entry = cloudStored("P1").value(name).toMap();
            if (!c.saved) {
                EXPECT_EQ(settingsFile(), before) << "nothing is written";
                if (stepwise) {
                    EXPECT_EQ(d->server->name(), "") << "the connection is restored from its backup";
                }
                continue;
            }
            EXPECT_EQ(entry.value("qcxSync").toBool(), true);
            EXPECT_EQ(entry.value("qcxProjectUUID"), "P1");
            EXPECT_EQ(entry.value("qcxID").toString(), QStringLiteral("QCX-%1").arg(cloud->adds.load()));
            EXPECT_FALSE(stored().contains(name)) << "not in the local part";
            EXPECT_TRUE(d->server->savepath().contains("/korvanecloud/ACCOUNT-1/P1/"));
        }
    }
}

// A connection moved into the cloud keeps its folder; a new local connection of its name saved with no
// folder chosen gets one of its own, so that it never lists or changes the cloud connection's queries.
TEST_F(CloudDialog, ANewLocalConnectionNamedLikeAMovedCloudOneGetsAFolderOfItsOwn)
{
    for (const bool stepwise : {false, true}) {
        const QString name = stepwise ? "Costs" : "Sales";
        SCOPED_TRACE(name.toStdString());
        const QString localDefault = ConnectionSavePath(KorvaneApplicationSupportFolderByServerType(3), name);
        const TAdmServerPtr moved = storedCloudConnection(name);
        moved->setSavepath(localDefault);
        auto d = openNew();
        fillBasic(*d);
        d->connectionnamefield->setText(name);
        d->addToPopupbutton->setCurrentIndex(0);
        if (stepwise)
            d->SaveButton_DS();
        else
            d->savebutton->click();
        ASSERT_EQ(d->userAction(), 1);
        EXPECT_EQ(d->server->savepath(), localDefault + " 2");
        EXPECT_EQ(stored().value(name).toMap().value("savepath").toString(), localDefault + " 2");
        EXPECT_EQ(moved->savepath(), localDefault) << "the cloud connection keeps its folder";
    }
}

// Uploaded, but the settings file cannot be written: the dialog stays open and the list keeps no
// nameless connection; the cloud keeps the one it took.
TEST_F(CloudDialog, ANewCloudConnectionTheFileCannotKeepLeavesTheListAsItWas)
{
    for (const bool steps : {false, true}) {
        SCOPED_TRACE(steps ? "the step-built save" : "the Save button");
        TAdmServer::servers().clear();
        cloud->adds = 0;
        cloud->codes = {0};
        auto d = openNew();
        d->show();
        fillBasic(*d);
        const QString name = steps ? "Cloudy steps" : "Cloudy";
        d->connectionnamefield->setText(name);
        d->addToPopupbutton->setCurrentIndex(2);
        FileInPlaceOfFolder unwritable(CompanyApplicationSupportFolder());
        ASSERT_TRUE(unwritable.ok());
        runSave(*d, steps);
        EXPECT_EQ(cloud->adds.load(), 1);
        EXPECT_TRUE(alert(d.get(), "settingsnotwritten")) << "the failed write is told";
        EXPECT_EQ(d->userAction(), 0) << "not reported as saved";
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(TAdmServer::servers().isEmpty());
        EXPECT_TRUE(PlistManager::defaultManager().settingsSnapshot().isEmpty());
        // The Save button's store keeps what the cloud took (the next sync brings it); the step-built
        // save puts the store back as it was when the save began.
        EXPECT_EQ(GetServerFromAllServers(name, true,
                                          GetAllServersSettingsByServerTypeAndUUID(3, "ACCOUNT-1"), "P1")
                      .isValid(),
                  !steps);
        ASSERT_TRUE(unwritable.restore());

        runSave(*d, steps);
        EXPECT_EQ(d->userAction(), 1) << "saved once the file can be written";
        EXPECT_TRUE(cloudStored("P1").contains(name));
    }
}

TEST_F(CloudDialog, AFailedUpdateRestoresTheConnection)
{
    for (const bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise ? "steps" : "form");
        TAdmServer::servers().clear();
        cloud->updates = 0;
        TAdmServerPtr s = storedCloudConnection("Shared DB");
        const QByteArray before = settingsFile();
        cloud->codes = {9};
        auto d = open(s, false);
        d->hostfield->setText("elsewhere");
        stepwise ? d->SaveButton_DS() : d->savebutton->click();
        EXPECT_EQ(d->userAction(), 0);
        EXPECT_EQ(cloud->updates, 1);
        EXPECT_EQ(s->sqlConnection()->address()->host(), "127.0.0.1") << "the connection is as it was stored";
        EXPECT_EQ(settingsFile(), before);

        cloud->codes = {0};
        d->savebutton->click();
        EXPECT_EQ(d->userAction(), 1);
        EXPECT_EQ(cloudStored("P1").value("Shared DB").toMap().value("host"), "elsewhere");
        EXPECT_EQ(cloudStored("P1").value("Shared DB").toMap().value("qcxLastRetrievedHash"), "hash-2");
    }
}

TEST_F(CloudDialog, TheStepwiseSaveStoresTheConnectionsOwnSettings)
{
    // A local connection, neither dirty nor synchronised: no cloud call at all.
    saveNew("db1", "db1");
    saveNew("PROD", "db1");
    auto d = openNew();
    fillBasic(*d);
    d->connectionnamefield->clear();
    d->hostfield->setText("db1");
    d->SaveButton_DS();
    EXPECT_EQ(d->userAction(), 1);
    EXPECT_EQ(d->server->name(), "db1 2") << "numbered in the local group, not taken and then refused";
    const QVariantMap entry = stored().value("db1 2").toMap();
    QString password;
    ASSERT_TRUE(
        DecryptSavedPassword("korvanedb1 2", "scott", entry.value("key").toByteArray(), 128, &password));
    EXPECT_EQ(password, "tiger");
    EXPECT_FALSE(entry.contains("loginkey")) << "the stored dictionary is the connection's own";
    EXPECT_EQ(cloud->adds + cloud->updates, 0);
    EXPECT_TRUE(TAdmServer::servers().contains(d->server));

    // Rename: the old entry goes; a name differing only in case from another is refused.
    auto renamed = open(d->server, false);
    renamed->connectionnamefield->setText("Prod");
    renamed->SaveButton_DS();
    EXPECT_EQ(renamed->userAction(), 0);
    EXPECT_TRUE(alert(renamed.get(), "connectionnameexist"));
    renamed->connectionnamefield->setText("db1 renamed");
    renamed->SaveButton_DS();
    EXPECT_EQ(renamed->userAction(), 1);
    EXPECT_TRUE(stored().contains("db1 renamed"));
    EXPECT_FALSE(stored().contains("db1 2"));
    EXPECT_EQ(cloud->adds + cloud->updates, 0);

    // A synchronised connection renamed: its project's entry moves to the new name with its cloud
    // keys, the old name's entry goes.
    cloud->codes = {0};
    auto shared = open(storedCloudConnection("Shared DB"), false);
    shared->connectionnamefield->setText("Shared DB renamed");
    shared->SaveButton_DS();
    EXPECT_EQ(shared->userAction(), 1);
    EXPECT_EQ(cloud->updates, 1);
    const QVariantMap part = cloudStored("P1");
    EXPECT_FALSE(part.contains("Shared DB"));
    const QVariantMap moved = part.value("Shared DB renamed").toMap();
    EXPECT_TRUE(moved.value("qcxSync").toBool());
    EXPECT_EQ(moved.value("qcxID"), "QCX-9");
    EXPECT_EQ(moved.value("qcxProjectUUID"), "P1");
    EXPECT_EQ(moved.value("qcxLoginUserUUID"), "ACCOUNT-1");
    EXPECT_FALSE(moved.value("qcxLastRetrievedHash").toString().isEmpty());
    EXPECT_FALSE(stored().contains("Shared DB renamed")) << "not into the local part";
}

TEST_F(CloudDialog, AChangedPasswordGoesBackIntoItsProjectsPart)
{
    TAdmServerPtr s = storedCloudConnection("Shared DB");
    s->savepassword = true;
    TAdmServer::saveOneServerToPlist(s.get());
    ChangeConnectionPassword(3, "Shared DB", "fresh");
    EXPECT_EQ(s->sqlConnection()->address()->password(), "fresh");
    QString password;
    ASSERT_TRUE(DecryptSavedPassword("korvaneShared DB", "scott",
                                     cloudStored("P1").value("Shared DB").toMap().value("key").toByteArray(),
                                     128, &password));
    EXPECT_EQ(password, "fresh");
    EXPECT_FALSE(stored().contains("Shared DB")) << "not into the local part";
}

TEST_F(CloudDialog, TheOpenDialogShowsTheCentresErrors)
{
    QWidget main;
    EXPECT_EQ(QCXCenter::defaultCenter()->windowForErrors(&main), &main);
    {
        auto d = openNew();
        EXPECT_EQ(QCXCenter::defaultCenter()->windowForErrors(&main), d.get());
        d->OpenPanelErrMsg("the service said no");
        EXPECT_TRUE(alert(d.get(), "OpenPanelErrMsg"));
    }
    EXPECT_EQ(QCXCenter::defaultCenter()->windowForErrors(&main), &main);
}

} // namespace
