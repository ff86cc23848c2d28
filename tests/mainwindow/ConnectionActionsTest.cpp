// Duplicating and removing saved connections from the main window.

#include "FakeConnectionCloud.h"
#include "MainWindowFixture.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMain.h"
#include "model/TAdmProject.h"
#include "ui/controls/ColorOutlineView.h"

#include "platform/Localized.h"
#include "support/FileInPlaceOfFolder.h"
#include "support/RowMenu.h"
#include "support/RunEventsUntil.h"
#include "support/WhenModal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace {

// Drives the connection commands of a main window over saved connections and a fake cloud that
// records its calls. Commands that open a message box do not return until it is answered, so the
// answer is scheduled on a timer first and fires inside the box's own event loop. The server and
// project lists are static and outlive the window, which is why tests compare sizes with a count
// taken earlier and remove the projects they added. The window is destroyed before the base
// fixture is torn down.
class ConnectionActions : public MainWindow
{
protected:
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    // Exact, case-sensitive match on the live list, first hit wins. Null means no such connection,
    // which the tests use to check that a removal took place.
    TAdmServerPtr server(const QString &name) const
    {
        for (const TAdmServerPtr &s : TAdmServer::servers()) {
            if (s->name() == name)
                return s;
        }
        return nullptr;
    }
    // Answers the next confirmation with the button of that title.
    void answerConfirmation(const QString &button, const QString &name = "rusureremoveconn")
    {
        // The lambda copies both strings, since this function has returned long before the timer
        // fires. With no message box up at that moment the ASSERT fails the test, but it leaves
        // only the lambda, not the test body.
        QTimer::singleShot(20, [button, name] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            EXPECT_EQ(box->objectName(), name);
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == button)
                    b->click();
            }
        });
    }
    // Answers the next error box about a taken name.
    void answerNameTaken(int *shown)
    {
        // Unlike answerConfirmation, it stays quiet when no such box is up; the caller judges by
        // the counter. The counter is held by pointer and must outlive the timer.
        QTimer::singleShot(20, [shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->objectName() == "connectionnameexist") {
                ++*shown;
                box->buttons().first()->click();
            }
        });
    }
    std::unique_ptr<KorvaneMain> main;
};

} // namespace

TEST_F(ConnectionActions, ADuplicateTakesTheFirstFreeCopyNameOfItsOwnName)
{
    saveConnection("db", "scott");
    saveConnection("db_copy", "scott");
    main = started<KorvaneMain>();
    const qsizetype before = TAdmServer::servers().size();
    const TAdmServerPtr copy = main->duplicateServer(server("db"));
    ASSERT_TRUE(copy);
    // With db and db_copy both saved, the first free name is db_copy2. The rule starts from the
    // full name of the source, so duplicating db_copy gives db_copy_copy and does not continue
    // db's numbering.
    EXPECT_EQ(copy->name(), "db_copy2");
    EXPECT_EQ(main->duplicateServer(server("db_copy"))->name(), "db_copy_copy");
    EXPECT_EQ(TAdmServer::servers().size(), before) << "a duplicate joins no list until its dialog saves it";
    EXPECT_EQ(copy->sqlConnection()->address()->host(), "127.0.0.1") << "the saved settings are copied";
    // A null source is allowed and gives a null result.
    EXPECT_EQ(main->duplicateServer(nullptr), nullptr);
}

TEST_F(ConnectionActions, RemovingAsksFirstAndOnlyOkRemoves)
{
    saveConnection("db", "scott");
    saveConnection("other", "scott");
    main = started<KorvaneMain>();
    main->selection().selectServerWithName("db", QString());
    ASSERT_TRUE(main->GetSelectedServer());
    ASSERT_EQ(main->GetSelectedServer()->name(), "db");

    // Scheduled before the command, because PerformNamedAction comes back only after the box is
    // closed. Cancel has to leave the connection in place, so the second round can remove the same
    // one.
    answerConfirmation(Localized("cancel"));
    main->PerformNamedAction("RemoveConnection:", nullptr);
    EXPECT_TRUE(server("db"));

    answerConfirmation(Localized("ok"));
    main->PerformNamedAction("RemoveConnection:", nullptr);
    EXPECT_FALSE(server("db"));
    EXPECT_TRUE(server("other"));
}

// A removal or a rename from the connection's menu that the settings file cannot take holds in the
// window for this run, and the user is told once that it is not saved; the file keeps what it had.
TEST_F(ConnectionActions, AChangeTheSettingsFileCannotTakeIsToldOnceAndHoldsForTheRun)
{
    saveConnection("db", "scott");
    saveConnection("other", "scott");
    const QString file = PlistManager::defaultManager().settingsFilePath();
    // Reads the file anew at each call, so the comparison at the end of a case is with the disk
    // and not with anything held in memory.
    const auto bytes = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    const struct Case
    {
        const char *item;
        // Names expected in the window afterwards, in sorted order because the list is sorted
        // before it is compared.
        QStringList shown;
    } cases[] = {
        {"removeconnection", {"other"}},
        {"rename", {"db2", "other"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // A fresh window over the file as it is on disk.
        main.reset();
        // The previous case changed the in-memory list but not the file. Emptying both lists and
        // loading again brings db back; without this the rename case would find no db row after
        // the removal case.
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        PlistManager::defaultManager().loadPlistSetting(true);
        main = started<KorvaneMain>();
        const QModelIndex row = ChildNamed(main->connectionTreeModel(), {}, "db");
        ASSERT_TRUE(row.isValid());
        main->connectionTree()->setCurrentIndex(row);
        QStringList told;
        // Registered before the change is made, so the notice is answered whenever it comes up.
        // Each answer adds its text to told, which gives both the wording and the number of
        // notices.
        WhenModal("connectionsnotwritten", [&](QWidget *modal) {
            told << qobject_cast<QMessageBox *>(modal)->text();
            qobject_cast<QMessageBox *>(modal)->accept();
        });
        // Put in place only after the window has started, so loading still sees the real folder
        // and just the write that follows fails.
        FileInPlaceOfFolder unwritable(CompanyApplicationSupportFolder());
        ASSERT_TRUE(unwritable.ok());
        const QPoint at = main->connectionTree()->visualRect(row).center();
        if (QString(c.item) == "rename") {
            TriggerRowMenuItem(main->connectionTree(), at, c.item);
            // The name is edited in the tree itself, so the editor is a child of the viewport;
            // Return commits it the way a user would.
            auto *editor = main->connectionTree()->viewport()->findChild<QLineEdit *>();
            ASSERT_TRUE(editor) << "the name opens an editor";
            editor->setText("db2");
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            // The removal asks before it acts, so its answer is scheduled ahead of the menu item.
            // Renaming has no such question.
            answerConfirmation(Localized("ok"));
            TriggerRowMenuItem(main->connectionTree(), at, c.item);
        }
        ASSERT_TRUE(RunEventsUntil([&] { return !told.isEmpty(); }, 10000)) << "the failed write is told";
        // The notice has to name the settings file by its full path.
        EXPECT_TRUE(told.value(0).contains(file)) << told.value(0).toStdString();
        QStringList shown;
        for (const TAdmServerPtr &s : TAdmServer::servers())
            shown << s->name();
        shown.sort();
        EXPECT_EQ(shown, c.shown) << "the change holds for this run";
        // The folder must be back before the file is read, or the comparison with the earlier
        // bytes would have nothing to read.
        ASSERT_TRUE(unwritable.restore());
        EXPECT_EQ(bytes(), before) << "the file as it was";
        // Lets whatever is still queued run before the notices are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(told.size(), 1) << "told once";
    }
}

TEST_F(ConnectionActions, TheConnectionButtonsMenuCreatesEditsDeletesAndRefreshes)
{
    saveConnection("db", "scott");
    main = started<KorvaneMain>();
    auto *menu = main->window()->findChild<QMenu *>("connectionbuttonmenu");
    ASSERT_TRUE(menu);
    QStringList items;
    // Each entry becomes its title, a slash and its data value, so one comparison covers wording,
    // identifiers, order and the absence of further items.
    for (QAction *item : menu->actions())
        items << item->text() + "/" + item->data().toString();
    EXPECT_EQ(items, QStringList({Localized("newconnection") + "…/3", Localized("editconnection") + "…/105",
                                  Localized("deleteconnection") + "…/104",
                                  Localized("refreshconnection") + "/106"}));

    // Delete removes the selected connection after asking.
    const auto item = [&](const char *name) { return menu->findChild<QAction *>(name); };
    main->selection().selectServerWithName("db", QString());
    // The menu is never opened here; sending the signal by hand gives its listeners the chance to
    // bring the items up to date for the selection just made.
    emit menu->aboutToShow();
    EXPECT_TRUE(item("deleteconnectionaction")->isEnabled());
    answerConfirmation(Localized("ok"));
    item("deleteconnectionaction")->trigger();
    EXPECT_FALSE(server("db"));
}

TEST_F(ConnectionActions, CopyingIntoAProjectThatHoldsTheNameCopiesNothing)
{
    saveConnection("db", "scott");
    main = started<KorvaneMain>();
    const qsizetype before = TAdmServer::servers().size();
    auto cloud = std::make_shared<FakeConnectionCloud>();
    main->setConnectionCloudOperations(cloud);
    const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setQcxProjectUUID("p1");
    project->setName("Team");

    // A connection of that name, in other letter case, already in the project.
    auto taken = TAdmServer::GetInstanceByServerType(3);
    // DB against db shows that the name check ignores letter case. The sync flag and project
    // identifier are set as temporary values and take effect with the commit, which therefore has
    // to come before the entry joins the list.
    taken->setName("DB");
    taken->setQcxSyncTmp(true);
    taken->setQcxProjectUUIDTmp("p1");
    taken->qcxCommitTmp();
    TAdmServer::servers() << taken;
    int refusals = 0;
    answerNameTaken(&refusals);
    EXPECT_FALSE(main->_copyConnection(server("db"), project));
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(cloud->calls.isEmpty()) << "nothing reaches the cloud";
    // The one extra entry is the connection added by hand above, so the refused copy added none.
    EXPECT_EQ(TAdmServer::servers().size(), before + 1);

    // Free in the project: the copy keeps its name and joins the list once the cloud copied it.
    TAdmServer::servers().removeAll(taken);
    // The same call now succeeds with the name free. The recorded calls hold exactly one entry,
    // which again shows that the refused attempt never got as far as the cloud.
    EXPECT_TRUE(main->_copyConnection(server("db"), project));
    EXPECT_EQ(cloud->calls, QStringList{"copyToProject db p1"});
    EXPECT_EQ(TAdmServer::servers().size(), before + 1);
    EXPECT_EQ(TAdmServer::servers().last()->name(), "db");

    // A failed copy while offline shows the network error, and nothing else, and adds nothing.
    cloud->result = 1;
    cloud->online = false;
    // Drops the copy made a moment ago, so the name is free again and the failure can only come
    // from the cloud's result, not from the name check.
    TAdmServer::servers().removeLast();
    EXPECT_FALSE(main->_copyConnection(server("db"), project));
    EXPECT_EQ(TakeShownSheets("QCXNetworkError", 1).size(), 1);
    // Offline, the network sheet replaces the general failure sheet; showing both would tell the
    // user twice.
    EXPECT_TRUE(TakeShownSheets("QCXFailure").isEmpty());
    EXPECT_EQ(TAdmServer::servers().size(), before);
}

TEST_F(ConnectionActions, CopyAndMoveIntoANewProjectNeedTheAccountAndAddOnlyWhatTheCloudTook)
{
    saveConnection("db", "scott");
    main = started<KorvaneMain>();
    auto cloud = std::make_shared<FakeConnectionCloud>();
    main->setConnectionCloudOperations(cloud);
    // Baselines for the whole table below; they are not taken again between cases.
    const qsizetype servers = TAdmServer::servers().size(), projects = TAdmProject::projects().size();

    // The sign-in state is read through this replaceable function, so the test can switch it
    // without an account.
    main->treeDataSource().isLogin = [] { return false; };
    EXPECT_FALSE(main->_copyConnectionToNewProjectWithName(server("db"), "Fresh"));
    EXPECT_FALSE(main->_moveConnectionToNewProjectWithName(server("db"), "Fresh"));
    EXPECT_TRUE(cloud->calls.isEmpty()) << "signed out, nothing reaches the cloud";

    main->treeDataSource().isLogin = [] { return true; };
    const struct
    {
        const char *name;
        bool copy;
        int result;
        const char *call;
        // Totals since the start of the test, so the rows depend on their order. The successful
        // copy brings them to 1 and 1, the failed move leaves them there, and the successful move
        // adds a project but no connection: 1 and 2.
        int newServers, newProjects;
    } cases[] = {
        {"a failed copy adds nothing", true, 1, "copyToNewProject db db Fresh", 0, 0},
        {"a copy keeps the source's name", true, 0, "copyToNewProject db db Fresh", 1, 1},
        {"a failed move adds nothing", false, 1, "moveToNewProject db Fresh", 1, 1},
        {"a move adds the project only", false, 0, "moveToNewProject db Fresh", 1, 2},
    };
    for (const auto &c : cases) {
        // The record is emptied for each case, so the comparison below sees the calls of this case
        // alone.
        cloud->calls.clear();
        cloud->result = c.result;
        // After the successful copy two connections are named db. The lookup returns the first,
        // which is the saved one, as copies join at the end of the list.
        const bool done = c.copy ? main->_copyConnectionToNewProjectWithName(server("db"), "Fresh")
                                 : main->_moveConnectionToNewProjectWithName(server("db"), "Fresh");
        EXPECT_EQ(done, c.result == 0) << c.name;
        // Online, a failure the cloud gave is told once, naming the connection.
        const QStringList told = TakeShownSheets("QCXFailure", c.result != 0 ? 1 : 0);
        EXPECT_EQ(told.size(), c.result != 0 ? 1 : 0) << c.name;
        for (const QString &text : told)
            EXPECT_TRUE(text.startsWith(Localized("failedtosaveserver") + "|db")) << text.toStdString();
        EXPECT_EQ(cloud->calls, QStringList{c.call}) << c.name;
        EXPECT_EQ(TAdmServer::servers().size(), servers + c.newServers) << c.name;
        EXPECT_EQ(TAdmProject::projects().size(), projects + c.newProjects) << c.name;
    }
    EXPECT_EQ(TAdmProject::projects().last()->name(), "Fresh");
    // The project list outlives this test; the two projects named Fresh would otherwise show up in
    // later ones.
    while (TAdmProject::projects().size() > projects)
        TAdmProject::projects().removeLast();
}

TEST_F(ConnectionActions, TheCopyAndMoveItemsReachTheirProjectAndMovingAsksFirst)
{
    saveConnection("db", "scott");
    main = started<KorvaneMain>();
    auto cloud = std::make_shared<FakeConnectionCloud>();
    main->setConnectionCloudOperations(cloud);
    const qsizetype projects = TAdmProject::projects().size();
    for (const char *uuid : {"p1", "p2"}) {
        const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
        project->setQcxProjectUUID(uuid);
        project->setName(QString("Team ") + uuid);
        // The projects have to be in the shared list, since the menu item hands over only an
        // identifier and the command must find the project by it.
        TAdmProject::projects() << project;
    }
    // The connection menu's copy and move items (their titles are the resources' table) carry their
    // project's identifier and reach these commands on the selected connection; moving asks first.
    const auto itemFor = [](const char *uuid) {
        auto item = std::make_unique<QAction>();
        item->setProperty("representedObject", QString::fromLatin1(uuid));
        return item;
    };
    main->selection().selectServerWithName("db", QString());
    ASSERT_TRUE(main->GetSelectedServer());
    // Moving uses a confirmation with another object name than removing, so the default of
    // answerConfirmation does not fit here.
    answerConfirmation(Localized("cancel"), "rusuremoveconn");
    main->action_moveConnectionTo(itemFor("p2").get());
    EXPECT_TRUE(cloud->calls.isEmpty()) << "a cancelled move sends nothing";
    // No answer is scheduled: copying goes straight to the cloud, and the record holding this
    // single call also confirms that the cancelled move sent nothing.
    main->action_copyConnectionTo(itemFor("p2").get());
    EXPECT_EQ(cloud->calls, QStringList{"copyToProject db p2"});
    answerConfirmation(Localized("ok"), "rusuremoveconn");
    main->action_moveConnectionTo(itemFor("p1").get());
    // The fake's record of a move carries only the connection's name, so the target p1 does not
    // appear in it.
    EXPECT_EQ(cloud->calls.last(), "moveToProject db");

    while (TAdmProject::projects().size() > projects)
        TAdmProject::projects().removeLast();
}

TEST_F(ConnectionActions, SavedQueriesOpenInTheChosenEditorAfterTheWarningUntilItIsSuppressed)
{
    const QString home = QDir::homePath();
    saveConnection("db", "scott", {{"savepath", home + "/queries"}});
    main = started<KorvaneMain>();
    // The test process shares its home: another test's saved query would be listed too.
    QDir(home + "/queries").removeRecursively();
    ASSERT_TRUE(QDir().mkpath(home + "/queries"));
    // The editor writes the arguments it was given, one a line.
    const QString editor = home + "/editor.sh", written = home + "/editor-args.txt";
    {
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + written + "'; done\n").toUtf8());
    }
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A file name a shell would read as two commands reaches the editor as it is.
    const QString name = "q1; touch pwned";
    {
        QFile query(home + "/queries/" + name + ".sql");
        ASSERT_TRUE(query.open(QIODevice::WriteOnly));
        query.write("SELECT 1 FROM DUAL");
    }
    // The existing preferences are read first and put back with one key changed, so the other
    // settings survive.
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert("ExternalEditorPath", editor);
    SetUserDefaultValue("preferences", preferences);

    main->selection().selectServerWithName("db", QString());
    {
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
    }
    ASSERT_TRUE(selectedOpenServer(*main));
    ASSERT_TRUE(main->PerformNamedAction("QueryButton:", nullptr));
    QCoreApplication::processEvents();
    ColorOutlineView *list = main->majoroutlineview();
    ASSERT_EQ(list->model()->rowCount(), 1) << "the saved query is listed";
    list->setFocus();
    // The editor command works on the selection, so the one listed query must be selected before
    // it is called.
    list->selectRowAlone(0);

    // The warning first; ticking its box spares the next time.
    int warned = 0;
    // Does nothing if the warning is not up when the timer fires, so it can also be scheduled
    // where none is expected: a warning that did appear would be counted and closed instead of
    // blocking the test.
    const auto answerWarning = [&warned](bool suppress) {
        QTimer::singleShot(20, [&warned, suppress] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "changeswontsync")
                return;
            ++warned;
            box->checkBox()->setChecked(suppress);
            box->buttons().first()->click();
        });
    };
    // The editor is a process of its own and writes after the command has returned, so the file is
    // polled while events keep running. Each start adds one line, as the editor is given a single
    // argument.
    const auto waitForLines = [&written](int lines) {
        return RunEventsUntil(
            [&] {
                QFile file(written);
                return file.open(QIODevice::ReadOnly) && file.readAll().count('\n') >= lines;
            },
            20000);
    };

    // Three rounds: box left unticked, so the warning returns; box ticked, which still shows this
    // time; then no warning. The counter goes 1, 2, 2 while the editor starts all three times.
    answerWarning(false);
    ASSERT_TRUE(main->PerformNamedAction("OpenDialogBeforeExternalEditor:", nullptr));
    EXPECT_EQ(warned, 1);
    ASSERT_TRUE(waitForLines(1));
    answerWarning(true);
    main->PerformNamedAction("OpenDialogBeforeExternalEditor:", nullptr);
    EXPECT_EQ(warned, 2);
    answerWarning(true);
    main->PerformNamedAction("OpenDialogBeforeExternalEditor:", nullptr);
    EXPECT_EQ(warned, 2) << "suppressed";
    ASSERT_TRUE(waitForLines(3));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString path = home + "/queries/" + name + ".sql";
    // Three identical lines, each the full path. Had the name been split at its spaces, every
    // start would have written several shorter lines and the texts would differ.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringList(3, path).join('\n') + '\n');
    EXPECT_FALSE(QFileInfo::exists(home + "/queries/pwned")) << "no shell ran the name";
}
