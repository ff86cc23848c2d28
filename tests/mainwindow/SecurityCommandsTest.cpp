// The user, role, event and inert commands of the main window against the stand-in: the event
// scheduler panel on a server that has none, entry points without behaviour, renaming an object
// found in the other list, and the selected item's cloud project.

#include "MainWindowFixture.h"
#include "access/ConnectionWorker.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMain.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"

#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"

#include <QDialog>

namespace {

class SecurityCommands : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        saveConnection("db", "scott");
        main = started<KorvaneMain>();
    }
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    TAdmServerPtr openSelected()
    {
        main->selection().selectServerWithName("db", QString());
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
        return selectedOpenServer(*main);
    }
    // The command's statement ran on the connection's worker and its answer was handed over.
    static bool answered(const TAdmServerPtr &server)
    {
        SerialWorker &worker = WorkerOfConnection(*server->sqlConnection());
        const bool idle = RunEventsUntil([&] { return worker.pending() == 0; }, 60000);
        QCoreApplication::processEvents();
        return idle;
    }
    std::unique_ptr<KorvaneMain> main;
};

using SlowSecurityCommands = OnSlowServer<SecurityCommands>;

} // namespace

TEST_F(SecurityCommands, TheEventSchedulerPanelStaysClosedWhereTheServerRefusesItsStatement)
{
    const TAdmServerPtr server = openSelected();
    ASSERT_TRUE(server);
    ASSERT_GE(server->sqlConnection()->_getVersion(), 50106) << "past the version check";
    ASSERT_TRUE(main->PerformNamedAction("SetEventScheduler:", nullptr));
    ASSERT_TRUE(answered(server)) << "the read of the scheduler's state";
    EXPECT_EQ(server->sqlConnection()->getLastErrorNumber(), 900) << "Oracle has no such variable";
    EXPECT_FALSE(main->eventSchedulerPanel()) << "no panel without the server's state";
    EXPECT_FALSE(QApplication::activeModalWidget()) << "and no message";
    // OK without a state read sends nothing.
    main->EventSchedulerOKButton(nullptr);
    EXPECT_EQ(server->sqlConnection()->getLastErrorNumber(), 900);
}

TEST_F(SlowSecurityCommands, TheSchedulerStateIsReadWhileTheLoopTurnsAndAClosedWindowDropsIt)
{
    const TAdmServerPtr server = openSelected();
    ASSERT_TRUE(server);
    SerialWorker &worker = WorkerOfConnection(*server->sqlConnection());
    ASSERT_GE(SlowStatements(*this->server, "event_scheduler", 1500), 0);
    ASSERT_TRUE(main->PerformNamedAction("SetEventScheduler:", nullptr));
    EXPECT_TRUE(worker.isBusy()) << "the command returned with its read on the way";
    LoopTurnsWhile turns([&] { return worker.isBusy(); });
    ASSERT_TRUE(answered(server));
    EXPECT_GT(turns.turns(), 0);
    EXPECT_EQ(server->sqlConnection()->getLastErrorNumber(), 900);
    EXPECT_FALSE(main->eventSchedulerPanel());
    // The window goes while the read is on its way: the late answer finds nobody and the session
    // serves the next statement.
    ASSERT_TRUE(main->PerformNamedAction("SetEventScheduler:", nullptr));
    main.reset();
    ASSERT_TRUE(answered(server));
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(SlowStatements(*this->server, "", 0), 2);
    server->sqlConnection()->queryString("SELECT 1 FROM DUAL");
    EXPECT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
}

TEST_F(SecurityCommands, EntryPointsWithoutBehaviourAnswerAsRunAndChangeNothing)
{
    ASSERT_TRUE(openSelected());
    const int tabs = main->mainTabControlView()->tabView()->numberOfTabViewItems();
    const char *const inert[] = {"NewSchedule:",     "OpenModel:",          "RestoreBackup:",
                                 "DesignEvent:",     "DesignDatabaseRole:", "NewVirtualGroup:",
                                 "RenameModel:",     "OpenBackupDevice:",   "GoBackFromVirtualGroup:",
                                 "NewDatabaseUser:", "NewAssembly:"};
    for (const char *action : inert) {
        EXPECT_TRUE(main->PerformNamedAction(action, nullptr)) << action;
        QCoreApplication::processEvents();
        EXPECT_EQ(main->mainTabControlView()->tabView()->numberOfTabViewItems(), tabs) << action;
    }
    // Nothing selected of the database users: the lookup of a new one's database, nothing opens.
    EXPECT_FALSE(main->DesignSecurityObject(115, nullptr));
    EXPECT_FALSE(main->isSenderOnCloud());
    EXPECT_TRUE(main->_getNewCategoryNameInObject(nullptr, 1, 0).isNull());
}

TEST_F(SecurityCommands, AnObjectShownOnlyInTheTreeIsRenamedThere)
{
    const TAdmServerPtr server = openSelected();
    ASSERT_TRUE(server);
    EXPECT_EQ(main->senderProjectUUID(), "") << "a local connection";
    main->connectionTree()->clearSelection();
    main->majoroutlineview()->setFocus();
    main->_editCategory(server);
    ColorOutlineView *tree = main->connectionTree();
    EXPECT_EQ(tree->currentIndex().data().toString(), "db");
    EXPECT_TRUE(tree->selectionModel()->isSelected(tree->currentIndex()));
    auto *editor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor) << "its name is being edited";
    EXPECT_EQ(editor->text(), "db");
    main->_editCategory(nullptr); // nothing to find
}
