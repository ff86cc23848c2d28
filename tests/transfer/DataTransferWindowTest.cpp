// The Data Transfer tab as a new user reaches it: the program's whole install list, the demo
// connection as the demo set-up saves it (no saved password), the schema row's context menu and the
// Tools menu. With KORVANE_SCREENSHOT_DIR set, a picture of the window after a run is saved there.

#include "transfer/DataTransferWindow.h"
#include "access/QueryLog.h"
#include "app/ApplicationFolders.h"
#include "platform/Localized.h"
#include "support/SlowServer.h"
#include "tests/transfer/TransferTabInProgram.h"
#include "transfer/SchemaBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <cstdio>

namespace {

class DataTransferInProgram : public TransferTabInProgram<DataTransferWindow>
{
protected:
    DataTransferInProgram() : TransferTabInProgram("copy", "COPY_TARGET") {}
    QMenu *toolsMenu() { return MainMenuTitled(*main, "tools"); }
    // Triggers the Data Transfer item of the menu as a click does; answers the tab it opened.
    DataTransferWindow *openFrom(QMenu *menu)
    {
        return openTabFrom(menu, kTagDataTransfer, Localized("datatransfer") + QString::fromUtf8("\u2026"));
    }
    static QString readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The same on a server whose statements can be made slow.
class DataTransferOnSlowServer : public OnSlowServer<DataTransferInProgram>
{
protected:
    // The tab on the demo schema, set to write the dump file of that name into the test's folder.
    DataTransferWindow *toFile(const QString &name)
    {
        SelectDemoSchema(main.get());
        DataTransferWindow *window = openFrom(schemaRowMenu());
        if (!window)
            return nullptr;
        window->view()->findChild<QRadioButton *>("toFile")->setChecked(true);
        set(window, "filePath", folder() + "/" + name);
        return window;
    }
    void start(DataTransferWindow *window)
    {
        window->view()->findChild<QPushButton *>("startButton")->click();
    }
};

// The demo connections as the demo set-up saves them: KORVANE_DEMO (demo) and KORVANE_DEMO_ADMIN
// (demoadmin, with the DBA role) through the net service name, no password saved.
class DataTransferOnTheDemoConnections : public DataTransferInProgram
{
protected:
    void saveMoreConnections() override { SaveDemoConnection("KORVANE_DEMO_ADMIN", "demoadmin"); }
    // Opens the administrator's connection from its tree row, answering its password.
    void openAdminConnection()
    {
        PasswordPromptAnswer answer(QString("demoadmin"));
        main->connectionTree()->setCurrentIndex(
            ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO_ADMIN"));
        main->OpenConnection(nullptr);
        const TAdmServerPtr admin = main->FindServer("KORVANE_DEMO_ADMIN");
        ASSERT_TRUE(admin);
        ASSERT_TRUE(WaitFor([admin] { return admin->Active(); }));
    }
    static QComboBox *box(DataTransferWindow *window, const char *name)
    {
        return window->view()->findChild<QComboBox *>(name);
    }
    // Picks the connection in the box as the arrow keys do.
    static void chooseByKeys(QComboBox *connections, const QString &name)
    {
        const int wanted = connections->findText(name);
        ASSERT_GE(wanted, 0) << name.toStdString();
        connections->setFocus();
        for (int step = 0; step < connections->count() && connections->currentIndex() != wanted; ++step)
            QTest::keyClick(connections, connections->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(connections->currentText(), name);
    }
};

} // namespace

// A schema chosen on one target connection is not kept for another that cannot say it has it: the
// administrator's connection is closed, as the demo set-up leaves it, so nothing is listed and the
// field is empty; Start then asks for a schema instead of running into ORA-01435 on the target.
TEST_F(DataTransferOnTheDemoConnections, ChangingTheTargetConnectionDropsTheSchemaChosenOnTheOther)
{
    SelectDemoSchema(main.get());
    DataTransferWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    EXPECT_TRUE(schemasListedIn(window, "targetSchema").contains("COPY"));
    set(window, "targetSchema", "COPY");
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(box(window, "targetConnection"), "KORVANE_DEMO_ADMIN"));
    EXPECT_EQ(schemasListedIn(window, "targetSchema"), QStringList());
    EXPECT_EQ(box(window, "targetSchema")->currentText(), "") << "the schema of the other connection went";
    ConfirmationAnswer answer("none");
    QTimer::singleShot(0, [window] { window->view()->findChild<QPushButton *>("startButton")->click(); });
    ASSERT_TRUE(WaitFor([&] { return !answer.alerts.isEmpty(); }, 5000));
    EXPECT_FALSE(window->isRunning());
    EXPECT_TRUE(logOf(window).isEmpty()) << "nothing ran";
}

// The lists are the server's users when the window opens and when a connection is chosen, not the
// ones the tree read at its connect: a user made since is listed, one dropped since is not, and a
// chosen schema the newly chosen connection does not list goes.
TEST_F(DataTransferOnTheDemoConnections, SchemaListsAreTheServersUsersOfNow)
{
    SelectDemoSchema(main.get());
    ASSERT_NO_FATAL_FAILURE(openAdminConnection());
    ASSERT_NO_FATAL_FAILURE(SelectDemoSchema(main.get()));
    runAsAdmin({"CREATE USER FRESH IDENTIFIED BY fresh"});
    DataTransferWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    for (const char *name : {"sourceSchema", "targetSchema"})
        EXPECT_TRUE(schemasListedIn(window, name).contains("FRESH"))
            << name << ": " << schemasListedIn(window, name).join(", ").toStdString();
    EXPECT_EQ(box(window, "sourceSchema")->currentText(), "DEMO") << "the schema of the tree's row stays";
    EXPECT_TRUE(WaitFor([&] { return window->listed(DataTransferChoice::Tables).contains("EMP"); }));

    set(window, "targetSchema", "FRESH");
    runAsAdmin({"DROP USER FRESH"});
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(box(window, "targetConnection"), "KORVANE_DEMO_ADMIN"));
    const QStringList listed = schemasListedIn(window, "targetSchema");
    EXPECT_TRUE(listed.contains("DEMOADMIN")) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains("FRESH")) << listed.join(", ").toStdString();
    EXPECT_EQ(box(window, "targetSchema")->currentText(), "") << "a schema the server no longer has went";

    // One the new connection lists stays.
    set(window, "targetSchema", "COPY");
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(box(window, "targetConnection"), "KORVANE_DEMO"));
    EXPECT_FALSE(schemasListedIn(window, "targetSchema").contains("FRESH"));
    EXPECT_EQ(box(window, "targetSchema")->currentText(), "COPY");
    saveScreenshot(main->window(), "datatransfer-schemas");
}

TEST_F(DataTransferInProgram, SchemaMenuAndToolsMenuOpenTheTabOnTheSelectedSchema)
{
    SelectDemoSchema(main.get());
    for (QMenu *menu : {schemaRowMenu(), toolsMenu()}) {
        ASSERT_TRUE(menu);
        SCOPED_TRACE(menu->title().toStdString());
        DataTransferWindow *window = openFrom(menu);
        ASSERT_TRUE(window);
        EXPECT_EQ(tabOf(window)->isSelected(), true);
        EXPECT_EQ(window->view()->findChild<QComboBox *>("sourceConnection")->currentText(), "KORVANE_DEMO");
        auto *schema = window->view()->findChild<QComboBox *>("sourceSchema");
        EXPECT_EQ(schema->currentText(), "DEMO");
        // The open connection's schemas are there to choose, on both sides, once the server listed them.
        for (auto *box : {window->view()->findChild<SchemaBox *>("sourceSchema"),
                          window->view()->findChild<SchemaBox *>("targetSchema")}) {
            EXPECT_TRUE(WaitFor([box] { return !box->isListing(); }));
            QStringList listed;
            for (int i = 0; i < box->count(); ++i)
                listed << box->itemText(i);
            EXPECT_TRUE(listed.contains("DEMO"))
                << box->objectName().toStdString() << ": " << listed.join(", ").toStdString();
        }
        EXPECT_EQ(window->tabTitle(), Localized("datatransfer") + " @DEMO");
        // The schema's objects, read off the main thread.
        EXPECT_TRUE(WaitFor([&] { return window->listed(DataTransferChoice::Tables).contains("EMP"); }));
        EXPECT_EQ(window->listed(DataTransferChoice::Tables), QStringList({"DEPT", "EMP"}));
        EXPECT_EQ(window->listed(DataTransferChoice::Views), QStringList({"EMP_DETAILS"}));
    }
    EXPECT_EQ(windows().size(), 2) << "a new tab each time";
}

// In the main window as a new user has it, every option box and the log are shown at their full
// height: the lists above give way, not the boxes.
TEST_F(DataTransferInProgram, TheOptionsAreShownWholeInTheMainWindowOfANewUser)
{
    SelectDemoSchema(main.get());
    DataTransferWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return window->view()->isVisible(); }));
    QCoreApplication::processEvents();
    const QList<QCheckBox *> boxes = window->view()->findChildren<QCheckBox *>();
    ASSERT_FALSE(boxes.isEmpty());
    for (QCheckBox *box : boxes) {
        EXPECT_TRUE(box->isVisible()) << box->objectName().toStdString();
        EXPECT_GE(box->height(), box->sizeHint().height()) << box->objectName().toStdString();
    }
    auto *log = window->view()->findChild<QPlainTextEdit *>("log");
    ASSERT_TRUE(log);
    EXPECT_GE(log->height(), log->minimumSizeHint().height());
    saveScreenshot(main->window(), "datatransfer-options");
}

// A dropped table waits in the recycle bin under a BIN$ name: it is no table to offer.
TEST_F(DataTransferInProgram, RecycleBinTablesAreNotOffered)
{
    runAsDemo({"CREATE TABLE GONE (ID NUMBER)", "DROP TABLE GONE"});
    SelectDemoSchema(main.get());
    DataTransferWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return window->listed(DataTransferChoice::Tables).contains("EMP"); }));
    EXPECT_EQ(window->listed(DataTransferChoice::Tables), QStringList({"DEPT", "EMP"}));
}

TEST_F(DataTransferInProgram, TheSameSchemaOfTheSameConnectionIsRefused)
{
    SelectDemoSchema(main.get());
    DataTransferWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    set(window, "targetSchema", "DEMO");
    ConfirmationAnswer answer("none");
    QTimer::singleShot(0, [window] { window->view()->findChild<QPushButton *>("startButton")->click(); });
    ASSERT_TRUE(WaitFor([&] { return !answer.alerts.isEmpty(); }, 5000));
    EXPECT_FALSE(window->isRunning());
    EXPECT_TRUE(logOf(window).isEmpty()) << "nothing ran";
}

// Every table of the demo schema onto the schema of another saved connection of the same server, whose
// password is asked for (the tree's connection stays closed), and into a file.
TEST_F(DataTransferInProgram, RunsFromTheWindowOntoAConnectionAndIntoAFile)
{
    // The query log is on: the engine's connections and the window's list reader write nothing to it.
    const QString logPath = folder() + "/QueryExec.log";
    FILE *const previousLog = g_hQueryLogFile;
    const bool previousLogging = g_logQuery;
    g_hQueryLogFile = std::fopen(logPath.toLocal8Bit().constData(), "w");
    g_logQuery = true;
    const auto restoreLog = qScopeGuard([&] {
        std::fclose(g_hQueryLogFile);
        g_hQueryLogFile = previousLog;
        g_logQuery = previousLogging;
    });
    SelectDemoSchema(main.get());
    DataTransferWindow *window = openFrom(toolsMenu());
    ASSERT_TRUE(window);
    window->view()->findChild<QComboBox *>("targetConnection")->setCurrentText("COPY_TARGET");
    set(window, "targetSchema", "COPY");
    {
        PasswordPromptAnswer answer(QString("copy"));
        window->view()->findChild<QPushButton *>("startButton")->click();
        ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }));
        EXPECT_EQ(answer.asked, 1);
    }
    const QString log = logOf(window);
    EXPECT_TRUE(log.contains("[Msg] [Dtf] Start transfer data for table: \"EMP\"")) << log.toStdString();
    EXPECT_FALSE(log.contains("[Err]")) << log.toStdString();
    EXPECT_FALSE(log.contains("copy")) << "no password in the log";
    // The finished line counts the committed rows and names the code that was not transferred.
    const QString finished = window->view()->findChild<QLabel *>("progressLabel")->text();
    EXPECT_TRUE(finished.startsWith(Localized("datatransferfinished") + ". " +
                                    LocalizedWithArguments("datatransferrows", {"10"}) + ". "))
        << finished.toStdString();
    EXPECT_TRUE(finished.endsWith(LocalizedWithArguments(
        "datatransferleftout",
        {"TYPE \"ADDRESS_T\", TYPE BODY \"ADDRESS_T\", PACKAGE \"EMP_PKG\", PACKAGE BODY \"EMP_PKG\""})))
        << finished.toStdString();
    const TAdmServerPtr target = main->FindServer("COPY_TARGET");
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->Active()) << "the engine ran on a copy of its own";
    EXPECT_TRUE(target->sqlConnection()->address()->password().isEmpty())
        << "the password stays with the copy";
    {
        auto check = TAdmServer::GetInstanceByServerType(3);
        check->sqlConnection()->setAddressNoCopy(address("copy", "copy"));
        ASSERT_TRUE(check->Activate());
        std::unique_ptr<SQLResult> result = check->sqlConnection()->queryString("SELECT COUNT(*) FROM EMP");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->fetchRowAsArray().toList().value(0).toString(), "6");
        result->fetchIsOver();
        check->Close();
    }

    const QString path = folder() + "/window-dump.sql";
    window->view()->findChild<QRadioButton *>("toFile")->setChecked(true);
    set(window, "filePath", path);
    window->view()->findChild<QPushButton *>("startButton")->click();
    ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }));
    const QString text = readFile(path);
    EXPECT_TRUE(text.contains("INSERT INTO \"EMP\" VALUES (7839, 'KING'")) << text.toStdString();
    // A file's rows are written there; no server committed them.
    const QString written = window->view()->findChild<QLabel *>("progressLabel")->text();
    EXPECT_TRUE(written.startsWith(Localized("datatransferfinished") + ". " +
                                   LocalizedWithArguments("datatransferrowswritten", {"10"}) + ". "))
        << written.toStdString();
    std::fflush(g_hQueryLogFile);
    const QString queryLog = readFile(logPath);
    EXPECT_FALSE(queryLog.isEmpty()) << "the tree's own connection logs its statements";
    for (const char *unlogged :
         {"INSERT INTO", "CREATE TABLE", "'PROCEDURE', 'FUNCTION', 'SEQUENCE')", "copy"})
        EXPECT_FALSE(queryLog.contains(unlogged)) << unlogged << " in\n" << queryLog.toStdString();
    saveScreenshot(main->window(), "datatransfer-window");
}

// A connection saved without its password: opened from the tree (its password typed at the prompt),
// the run logs on with the password its session holds, asking nothing more; closed, the run asks for
// it once, for the target as for the source; a cancelled prompt runs nothing and says why.
TEST_F(DataTransferInProgram, AConnectionWithoutItsSavedPasswordIsAskedForOnceOrTakenFromItsSession)
{
    const struct
    {
        const char *what;
        const char *source;
        const char *sourceSchema;
        const char *target;
        const char *targetSchema;
        bool targetOpenedInTree;
        std::optional<QString> answer;
        int asked;
        bool runs;
    } cases[] = {
        {"the target opened in the tree", "KORVANE_DEMO", "DEMO", "COPY_TARGET", "COPY", true, std::nullopt,
         0, true},
        {"the target closed, the prompt answered", "KORVANE_DEMO", "DEMO", "COPY_TARGET", "COPY", false,
         QString("copy"), 1, true},
        {"the target closed, the prompt cancelled", "KORVANE_DEMO", "DEMO", "COPY_TARGET", "COPY", false,
         std::nullopt, 1, false},
        {"the source closed, the prompt cancelled", "COPY_TARGET", "COPY", "KORVANE_DEMO", "DEMO", false,
         std::nullopt, 1, false},
        {"the source closed, the prompt answered", "COPY_TARGET", "COPY", "KORVANE_DEMO", "DEMO", false,
         QString("copy"), 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TAdmServerPtr copyTarget = main->FindServer("COPY_TARGET");
        ASSERT_TRUE(copyTarget);
        if (c.targetOpenedInTree) {
            PasswordPromptAnswer typed(QString("copy"));
            main->connectionTree()->setCurrentIndex(
                ChildNamed(main->connectionTreeModel(), {}, "COPY_TARGET"));
            main->OpenConnection(nullptr);
            ASSERT_TRUE(WaitFor([&] { return copyTarget->Active(); }));
            EXPECT_EQ(typed.asked, 1);
        } else if (copyTarget->Active()) {
            main->CloseConnection(copyTarget.get());
            ASSERT_FALSE(copyTarget->Active());
        }
        SelectDemoSchema(main.get());
        DataTransferWindow *window = openFrom(toolsMenu());
        ASSERT_TRUE(window);
        window->view()->findChild<QComboBox *>("sourceConnection")->setCurrentText(c.source);
        set(window, "sourceSchema", c.sourceSchema);
        window->view()->findChild<QComboBox *>("targetConnection")->setCurrentText(c.target);
        set(window, "targetSchema", c.targetSchema);
        int asked = 0;
        {
            PasswordPromptAnswer answer(c.answer);
            window->view()->findChild<QPushButton *>("startButton")->click();
            ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }));
            asked = answer.asked;
        }
        EXPECT_EQ(asked, c.asked);
        const QString log = logOf(window);
        const QString finished = window->view()->findChild<QLabel *>("progressLabel")->text();
        if (c.runs) {
            EXPECT_FALSE(log.contains("[Err]")) << log.toStdString();
            EXPECT_TRUE(log.contains("Start transfer data for table: \"EMP\"")) << log.toStdString();
            EXPECT_TRUE(finished.startsWith(Localized("datatransferfinished") + ". " +
                                            LocalizedWithArguments("datatransferrows", {"10"})))
                << finished.toStdString();
            if (c.asked == 1) {
                // Asked again in the same tab and cancelled: nothing of the run before stays on show.
                PasswordPromptAnswer cancel(std::nullopt);
                window->view()->findChild<QPushButton *>("startButton")->click();
                ASSERT_TRUE(WaitFor([&] { return cancel.asked == 1 && !window->isRunning(); }));
                EXPECT_TRUE(logOf(window).isEmpty()) << logOf(window).toStdString();
                EXPECT_EQ(window->view()->findChild<QProgressBar *>("progressBar")->value(), -1);
                EXPECT_EQ(window->view()->findChild<QLabel *>("progressLabel")->text().toStdString(),
                          LocalizedWithArguments("datatransfernopassword", {"COPY_TARGET"}).toStdString());
            }
        } else {
            EXPECT_TRUE(log.isEmpty()) << log.toStdString();
            EXPECT_EQ(finished.toStdString(),
                      LocalizedWithArguments("datatransfernopassword", {"COPY_TARGET"}).toStdString());
        }
        EXPECT_FALSE(copyTarget->Active() && !c.targetOpenedInTree) << "the tree's connection stays closed";
    }
}

// Pause holds the run; closing the tab asks, No keeps it running, Yes stops it and closes.
TEST_F(DataTransferInProgram, PauseResumeAndClosingMidRunAsksFirst)
{
    QStringList fill{"CREATE TABLE T_MANY (ID NUMBER, NAME VARCHAR2(40))"};
    for (int i = 0; i < 100; ++i)
        fill << QString("INSERT INTO T_MANY VALUES (%1, 'row %1')").arg(i);
    for (int step = 100; step < 3200; step *= 2)
        fill << QString("INSERT INTO T_MANY SELECT ID + %1, NAME FROM T_MANY").arg(step);
    runAsDemo(fill);
    SelectDemoSchema(main.get());
    DataTransferWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    const QString path = folder() + "/paused.sql";
    window->view()->findChild<QRadioButton *>("toFile")->setChecked(true);
    set(window, "filePath", path);
    window->view()->findChild<QPushButton *>("startButton")->click();
    auto *pause = window->view()->findChild<QPushButton *>("pauseButton");
    ASSERT_TRUE(WaitFor([pause] { return pause->isEnabled(); })) << "Pause waits for the engine to begin";
    pause->click();
    EXPECT_TRUE(window->isPaused());
    EXPECT_EQ(window->view()->findChild<QPushButton *>("pauseButton")->text(), Localized("resume"));
    QTest::qWait(300); // a run going on would end within it
    EXPECT_TRUE(window->isRunning()) << "a paused run does not end";
    const QString held = logOf(window);
    QTest::qWait(200); // a run going on would log within it
    EXPECT_EQ(logOf(window), held) << "nothing moves while paused";

    ASSERT_NO_FATAL_FAILURE(
        closeWhileRunning(window, "datatransferclosealert", "datatransferrunning", [window] {
            window->view()->findChild<QPushButton *>("pauseButton")->click(); // resume
            EXPECT_FALSE(window->isPaused());
        }));
}

// The engine's statements wait for a slow server on the run's thread: the loop keeps turning, a
// second Start during the run starts nothing, and the one run's end shows once.
TEST_F(DataTransferOnSlowServer, TheWindowAnswersWhileTheRunWaitsAndRunsOneAtATime)
{
    DataTransferWindow *window = toFile("slow.sql");
    ASSERT_TRUE(window);
    ASSERT_GE(SlowStatements(*server, "\"EMP\"", 1500), 0);
    LoopTurnsWhile served([window] { return window->isRunning(); });
    start(window);
    EXPECT_TRUE(window->isRunning()) << "Start came back before the engine's statements ran";
    start(window);
    ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }, 60000)) << "the run to end";
    EXPECT_GE(served.turns(), 3) << "the loop turned while the server was slow";
    EXPECT_GE(SlowStatements(*server, "", 0), 1) << "a statement of the run was the slow one";
    EXPECT_EQ(logOf(window).count("Start transfer data for table: \"EMP\""), 1)
        << logOf(window).toStdString();
    EXPECT_TRUE(window->view()
                    ->findChild<QLabel *>("progressLabel")
                    ->text()
                    .startsWith(Localized("datatransferfinished")));
    EXPECT_TRUE(readFile(folder() + "/slow.sql").contains("INSERT INTO \"EMP\" VALUES (7839, 'KING'"));
}

// Closing the tab while the engine waits for the server stops the run; the tab goes once the run
// ended, and the stopped run leaves no dump file (nor a temporary beside it).
TEST_F(DataTransferOnSlowServer, ClosingDuringASlowRunStopsItAndLeavesNoFile)
{
    DataTransferWindow *window = toFile("closed.sql");
    ASSERT_TRUE(window);
    // Every statement slow: the close comes while the engine waits for one.
    ASSERT_GE(SlowStatements(*server, "", 1000), 0);
    start(window);
    ASSERT_TRUE(window->isRunning());
    auto *pause = window->view()->findChild<QPushButton *>("pauseButton");
    ASSERT_TRUE(WaitFor([pause] { return pause->isEnabled(); }, 60000)) << "the engine to begin";
    ASSERT_NO_FATAL_FAILURE(closeWhileRunning(window, "datatransferclosealert", "datatransferrunning"));
    EXPECT_GE(SlowStatements(*server, "", 0), 1) << "the run was waiting for the server";
    const QStringList left = QDir(folder()).entryList({"closed*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

// A run cut while the rows of a table go into the new table made beside the target's: stopped, it drops
// that table again; with the server killed it cannot, and its last lines name the table left on the
// target. The list of what was not done names each part once.
TEST_F(DataTransferOnSlowServer, ACutRunNamesWhatItLeftOnTheTarget)
{
    QStringList fill{"CREATE TABLE BIGT (ID NUMBER PRIMARY KEY, V VARCHAR2(30))"};
    for (int i = 0; i < 50; ++i)
        fill << QString("INSERT INTO BIGT VALUES (%1, 'row %1')").arg(i);
    for (int step = 50; step < 400; step *= 2)
        fill << QString("INSERT INTO BIGT SELECT ID + %1, V FROM BIGT").arg(step);
    runAsDemo(fill);
    // The reading waits for the writing after every row: a cut finds it inside the table.
    StorePreferencesDictionary({{"DataTransferPreferences", QVariantMap{{"bufferLimit", 0}}}});
    const auto restore = qScopeGuard([] { StorePreferencesDictionary({}); });
    SelectDemoSchema(main.get());
    const struct
    {
        const char *name;
        bool kill;
        QString label;
        QStringList leftTables;
    } cases[] = {
        {"stopped",
         false,
         Localized("datatransferstopped") + ". " + LocalizedWithArguments("datatransferrows", {"0"}),
         {}},
        {"server killed",
         true,
         Localized("datatransferstoppedaterror") + ". " + LocalizedWithArguments("datatransferrows", {"0"}) +
             ". " + LocalizedWithArguments("datatransferleftontarget", {"\"KRV$NEW$1\""}),
         {"KRV$NEW$1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataTransferWindow *window = openFrom(toolsMenu());
        ASSERT_TRUE(window);
        window->view()->findChild<QComboBox *>("targetConnection")->setCurrentText("COPY_TARGET");
        set(window, "targetSchema", "COPY");
        // BIGT alone.
        ASSERT_TRUE(WaitFor([&] { return window->listed(DataTransferChoice::Tables).contains("BIGT"); }));
        for (int kind = 0; kind < DataTransferChoice::KindCount; ++kind)
            window->view()->findChild<QCheckBox *>(QString("all%1").arg(kind))->click();
        auto *tables = window->view()->findChild<QListWidget *>("objects0");
        for (int row = 0; row < tables->count(); ++row)
            if (tables->item(row)->text() == "BIGT")
                tables->item(row)->setCheckState(Qt::Checked);
        ASSERT_GE(SlowStatements(*server, "INSERT INTO", 20), 0);
        {
            PasswordPromptAnswer answer(QString("copy"));
            start(window);
            ASSERT_TRUE(
                WaitFor([&] { return logOf(window).contains("Start transfer data for table"); }, 60000))
                << logOf(window).toStdString();
        }
        if (c.kill)
            server->kill();
        else
            window->view()->findChild<QPushButton *>("stopButton")->click();
        ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }, 60000));
        if (c.kill) {
            ASSERT_TRUE(server->start(server->port()));
        }
        ASSERT_GE(SlowStatements(*server, "", 0), 0);
        const QString log = logOf(window);
        EXPECT_EQ(window->view()->findChild<QLabel *>("progressLabel")->text().toStdString(),
                  c.label.toStdString())
            << log.toStdString();
        // The log says what the label says: stopped, or stopped at an error.
        const QString closing = log.mid(log.lastIndexOf(c.kill ? "The run stopped at an error before its end."
                                                               : "The run stopped before its end."));
        ASSERT_FALSE(closing.isEmpty()) << log.toStdString();
        const qsizetype notDone = closing.indexOf("Not done: ") + 10;
        QStringList parts = closing.mid(notDone, closing.indexOf(". Rows committed") - notDone).split(", ");
        // Once, as failed where the server was lost under it.
        EXPECT_TRUE(parts.contains(c.kill ? "table BIGT with the transferred rows (failed)"
                                          : "table BIGT with the transferred rows"))
            << closing.toStdString();
        EXPECT_EQ(parts.filter("table BIGT with the transferred rows").size(), 1) << closing.toStdString();
        EXPECT_FALSE(parts.contains("table BIGT")) << "named twice: " << closing.toStdString();
        EXPECT_EQ(parts.removeDuplicates(), 0) << closing.toStdString();
        EXPECT_EQ(closing.contains("Left on the target, to be dropped: \"KRV$NEW$1\"."), c.kill)
            << closing.toStdString();

        // What the target holds: the fault struck after the new table was made.
        auto check = TAdmServer::GetInstanceByServerType(3);
        check->sqlConnection()->setAddressNoCopy(address("copy", "copy"));
        ASSERT_TRUE(check->Activate());
        QStringList left;
        std::unique_ptr<SQLResult> result = check->sqlConnection()->queryString(
            "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'COPY' AND TABLE_NAME LIKE 'KRV%'");
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray())
            left << row.toList().value(0).toString();
        result.reset();
        EXPECT_EQ(left, c.leftTables);
        for (const QString &table : left)
            check->sqlConnection()->queryString("DROP TABLE \"" + table + "\" PURGE");
        check->Close();
        saveScreenshot(main->window(), c.kill ? "datatransfer-left-on-target" : "datatransfer-stopped");
    }
}

// A work table a killed run left beside its target (KRV$NEW$1 in COPY) is named in the log as soon as the
// window reaches that target through its open connection, before any run; a target schema without one
// gets no such line.
TEST_F(DataTransferInProgram, AWorkTableAnEarlierRunLeftIsNamedWhenTheWindowReachesTheTarget)
{
    {
        auto copy = TAdmServer::GetInstanceByServerType(3);
        copy->sqlConnection()->setAddressNoCopy(address("copy", "copy"));
        ASSERT_TRUE(copy->Activate());
        copy->sqlConnection()->queryString("CREATE TABLE \"KRV$NEW$1\" (ID NUMBER)");
        ASSERT_EQ(copy->sqlConnection()->getLastErrorMessage(), "");
        copy->Close();
    }
    const TAdmServerPtr copyTarget = main->FindServer("COPY_TARGET");
    ASSERT_TRUE(copyTarget);
    {
        PasswordPromptAnswer typed(QString("copy"));
        main->connectionTree()->setCurrentIndex(ChildNamed(main->connectionTreeModel(), {}, "COPY_TARGET"));
        main->OpenConnection(nullptr);
        ASSERT_TRUE(WaitFor([&] { return copyTarget->Active(); }));
    }
    const struct
    {
        const char *connection;
        const char *schema;
        bool named;
    } cases[] = {{"KORVANE_DEMO", "DEMO", false}, {"COPY_TARGET", "COPY", true}};
    const QString line = "Left on the target in schema COPY by an earlier run that did not end: new table "
                         "KRV$NEW$1; drop it there with DROP TABLE \"COPY\".\"KRV$NEW$1\" PURGE";
    SelectDemoSchema(main.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.connection);
        DataTransferWindow *window = openFrom(toolsMenu());
        ASSERT_TRUE(window);
        auto *connections = window->view()->findChild<QComboBox *>("targetConnection");
        connections->setCurrentText(c.connection);
        schemasListedIn(window, "targetSchema");
        QLineEdit *schema = window->view()->findChild<SchemaBox *>("targetSchema")->lineEdit();
        schema->selectAll();
        QTest::keyClicks(schema, c.schema);
        QTest::keyClick(schema, Qt::Key_Return);
        EXPECT_TRUE(window->isReadingTarget()) << "the target is read off the GUI thread";
        EXPECT_TRUE(WaitFor([&] { return !window->isReadingTarget(); }, 30000));
        EXPECT_EQ(logOf(window).trimmed().toStdString(), c.named ? line.toStdString() : "");
        KRVTabViewItem *item = nullptr;
        for (KRVTabViewItem *tab : TabControlViewManager::sharedInstance()->allTabs())
            if (tab->identifier() == window)
                item = tab;
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The server gone when the run starts: the demo connection reaches it by its net service name, which
// the log names.
TEST_F(DataTransferInProgram, ALostServerIsNamedAsTheConnectionReachesIt)
{
    SelectDemoSchema(main.get());
    DataTransferWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    window->view()->findChild<QRadioButton *>("toFile")->setChecked(true);
    set(window, "filePath", folder() + "/lost.sql");
    server->kill();
    window->view()->findChild<QPushButton *>("startButton")->click();
    ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }, 60000));
    const QString log = logOf(window);
    EXPECT_TRUE(log.contains("[Err] [Dtf] Failed to connect to server \"KORVANE_DEMO\": ORA-12541"))
        << log.toStdString();
    EXPECT_EQ(window->view()->findChild<QLabel *>("progressLabel")->text().toStdString(),
              (Localized("datatransferstoppedaterror") + ". " +
               LocalizedWithArguments("datatransferrowswritten", {"0"}))
                  .toStdString());
    ASSERT_TRUE(server->start(server->port()));
}
