// The designers' statements on a slow server: the save of a sequence, the compile of a procedure, the
// save of a table and the run of a unit go as jobs on the connection's worker, so the window keeps
// answering while the server takes its time; a second save or run drops the first one's late
// answer; a tab closed during a save or a run waits for its end and leaves the object whole. The
// foreign keys page reads its lists the same way.
#include "support/DesignerJobs.h"
#include "SourceDesignerDriving.h"
#include "TableDesignerOnDemo.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "support/DemoUnits.h"
#include "support/SlowServer.h"

#include "access/SQLResult.h"
#include "designers/objects/JavaDesign.h"
#include "designers/source/ParameterWindow.h"
#include "designers/source/SourceDesigners.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "designers/table/TableForeignKeysPage.h"
#include "grid/TableView.h"
#include "query/editor/KRVQueryEditor.h"
#include "tests/grid/GridLookups.h"
#include "tools/ServerMonitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardItemModel>

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr uint32_t kSlowMilliseconds = 1500;

class DesignerJobs : public TableDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableDesignerOnDemo::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    QStringList beforeStart() const override
    {
        return DemoUnitStatements() << "CREATE SEQUENCE TAKEN_SEQ"
                                    << "CREATE TABLE FK_P (ID NUMBER CONSTRAINT PK_FK_P PRIMARY KEY, "
                                       "CODE VARCHAR2(4) CONSTRAINT UQ_FK_P UNIQUE)";
    }
    void SetUp() override
    {
        TableDesignerOnDemo::SetUp();
        InstallSourceDesigners();
        InstallServerMonitor();
    }
    void TearDown() override
    {
        server->setFaults({});
        TableDesignerOnDemo::TearDown();
    }
    // Slows every statement holding the text; the statements it slowed since the last call.
    int slow(const char *text, uint32_t milliseconds = kSlowMilliseconds)
    {
        standin::StatementDelay delay;
        delay.milliseconds = milliseconds;
        delay.text = text;
        return server->setFaults({}, delay);
    }
    // Asked once the designers' jobs ended, on the session they share with the main window.
    int objectsNamed(const QString &name) const
    {
        auto connection = main->GetSelectedServer()->sqlConnection();
        auto result = connection->queryString("SELECT COUNT(*) FROM ALL_OBJECTS WHERE OWNER = 'DEMO' AND "
                                              "OBJECT_NAME = '" +
                                              name + "'");
        const int count = result ? result->fetchRowAsArray().toList().value(0).toInt() : -1;
        if (result)
            result->fetchIsOver();
        return count;
    }

public:
    void showTables() { listKind(1); }
    // The listed object opened by a double click, as the user does; its tab at once.
    TableView *openListed(const QString &name)
    {
        selectListed(name);
        DoubleClickCurrentRow(main->majoroutlineview());
        const QList<TableView *> tabs = openTabs<TableView>();
        return tabs.isEmpty() ? nullptr : tabs.last();
    }
    // The Connection menu's Server Monitor.
    ServerMonitor *openMonitor()
    {
        if (!OpenServerMonitor())
            return nullptr;
        QCoreApplication::processEvents();
        QList<ServerMonitor *> monitors = openTabs<ServerMonitor>();
        return monitors.isEmpty() ? nullptr : monitors.last();
    }
    // The connection's box checked as a click does.
    static void checkMonitored(ServerMonitor *monitor, const QString &connection)
    {
        QList<QStandardItem *> pending{monitor->outlineModel()->invisibleRootItem()};
        while (!pending.isEmpty()) {
            QStandardItem *item = pending.takeFirst();
            if (item->isCheckable() && item->text() == connection) {
                item->setCheckState(Qt::Checked);
                return;
            }
            for (int r = 0; r < item->rowCount(); ++r)
                pending << item->child(r);
        }
        ADD_FAILURE() << connection.toStdString() << " is not in the monitor's list";
    }
    // The designers the cases open, filled so that their save creates one object.
    ObjectDesignerTab *newSequence()
    {
        listKind(22);
        if (!main->PerformNamedAction("NewSequence:", nullptr) || openTabs<SequenceDesign_oracle>().isEmpty())
            return nullptr;
        return openTabs<SequenceDesign_oracle>().last();
    }
    ObjectDesignerTab *newProcedure()
    {
        listKind(6);
        WhenModal("parameterWindow", [](QWidget *modal) {
            static_cast<ParameterWindow *>(modal)->nameTextField()->setText("JOB_PROC");
            modal->findChild<QPushButton *>("okButton")->click();
        });
        if (!main->PerformNamedAction("NewStoredProc:", nullptr) ||
            openTabs<StoredProcedureView_oracle>().isEmpty())
            return nullptr;
        StoredProcedureView_oracle *designer = openTabs<StoredProcedureView_oracle>().last();
        designer->editorView()->setString("CREATE OR REPLACE PROCEDURE JOB_PROC AS\nBEGIN\n  NULL;\nEND;");
        return designer;
    }
    ObjectDesignerTab *newJavaSource()
    {
        listKind(70);
        if (!main->PerformNamedAction("NewJava:", nullptr) || openTabs<JavaDesign>().isEmpty())
            return nullptr;
        JavaDesign *designer = openTabs<JavaDesign>().last();
        const int plain = designer->popFrom()->findText(Localized("plainsource"));
        designer->popFrom()->setCurrentIndex(plain);
        emit designer->popFrom()->activated(plain);
        designer->editor()->setString("public class JobJava { }");
        return designer;
    }
    ObjectDesignerTab *newTableWithAField()
    {
        TableDesign_oracle *designer = newTable();
        if (!designer)
            return nullptr;
        typeAndTab(designer, "ID");
        designer->fieldsgrid()->endEditing();
        return designer;
    }
};

// A designer the user fills, the object its save makes, the text of its slow statement, and the
// save as the user starts it (the name box answered with name).
struct SlowSave
{
    const char *kind;
    ObjectDesignerTab *(DesignerJobs::*open)();
    const char *name;
    const char *slowText;
    bool asksName;
    const char *titleName = nullptr; // the saved object's name as its tab shows it, when not the name
};

const SlowSave kSlowSaves[] = {
    {"sequence (the shared save road)", &DesignerJobs::newSequence, "JOB_SEQ", "CREATE SEQUENCE", true},
    {"procedure (the source designers' compile)", &DesignerJobs::newProcedure, "JOB_PROC",
     "PROCEDURE JOB_PROC", false},
    {"table (the table designer's save)", &DesignerJobs::newTableWithAField, "JOB_T", "CREATE TABLE", true,
     "JOB_T (Design)"},
    {"Java source (the Java designer's save)", &DesignerJobs::newJavaSource, "JOB_JAVA", "JAVA SOURCE", true},
};

void startSave(ObjectDesignerTab *designer, const SlowSave &save)
{
    if (!save.asksName) {
        designer->saveBtn()->click();
        return;
    }
    NameBoxAnswer answer{QString(save.name)};
    designer->saveBtn()->click();
    EXPECT_EQ(answer.asked, 1);
}

TEST_F(DesignerJobs, TheWindowKeepsAnsweringWhileASaveWaitsForTheServer)
{
    for (const SlowSave &save : kSlowSaves) {
        SCOPED_TRACE(save.kind);
        ObjectDesignerTab *designer = (this->*save.open)();
        ASSERT_TRUE(designer);
        slow(save.slowText);
        // Timer events the loop serves while the save is on its way.
        int servedWhileSaving = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { servedWhileSaving += designer->isProcessing() ? 1 : 0; });
        tick.start(5);
        startSave(designer, save);
        EXPECT_TRUE(designer->isProcessing()) << "Save came back before its statements ran";
        EXPECT_TRUE(WaitForDesignerJobs());
        tick.stop();
        EXPECT_GE(servedWhileSaving, 3) << "the loop turned while the server was slow";
        EXPECT_GE(slow("", 0), 1) << "the save's statement was the slow one";
        ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
        EXPECT_EQ(objectsNamed(save.name), 1);
        EXPECT_EQ(designer->tabTitle(),
                  QString(save.titleName ? save.titleName : save.name) + " @DEMO (KORVANE_DEMO)");
        EXPECT_FALSE(designer->isModified());
    }
}

TEST_F(DesignerJobs, ATabClosedDuringASaveClosesAfterItWithTheObjectWhole)
{
    for (const SlowSave &save : kSlowSaves) {
        SCOPED_TRACE(save.kind);
        QPointer<ObjectDesignerTab> designer = (this->*save.open)();
        ASSERT_TRUE(designer);
        KRVTabViewItem *item = tabOf(designer);
        ASSERT_TRUE(item);
        slow(save.slowText);
        startSave(designer, save);
        ASSERT_TRUE(designer->isProcessing());
        // Closed as the user closes it, twice; no close question while the save is on its way.
        item->tabView()->tabControl()->closeTab(item);
        item->tabView()->tabControl()->closeTab(item);
        EXPECT_TRUE(tabOf(designer)) << "the tab stays until its save ended";
        EXPECT_EQ(sheets("closeAlert"), 0);
        EXPECT_TRUE(RunEventsUntil([&] { return !designer || !tabOf(designer); }, 60000))
            << "the tab to close";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(designer) << "the closed designer is gone";
        EXPECT_EQ(sheets("closeAlert"), 0) << "the saved tab closes without asking";
        EXPECT_FALSE(saveError());
        slow("", 0);
        EXPECT_EQ(objectsNamed(save.name), 1);
    }
}

// The user saves twice while the server is slow, both refused: the first refusal comes back after the
// second save began and is dropped, so one error sheet shows, not two.
TEST_F(DesignerJobs, ASecondSaveDropsTheFirstOnesLateAnswer)
{
    ObjectDesignerTab *designer = newSequence();
    ASSERT_TRUE(designer);
    slow("CREATE SEQUENCE");
    for (int run = 0; run < 2; ++run) {
        NameBoxAnswer answer{QString("TAKEN_SEQ")};
        designer->saveAsBtn()->click();
        EXPECT_EQ(answer.asked, 1);
        EXPECT_TRUE(designer->isProcessing());
    }
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_EQ(main->window()->findChildren<KRVScrollableAlert *>("saveErrorAlert").size(), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-00955")) << saveErrorText().toStdString();
    EXPECT_EQ(slow("", 0), 2) << "both saves reached the server";
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    dismissSaveError();
}

// Runs the routine as the tab's Execute does, the value typed into the window that asks for it; yes
// in the answer once the window was answered.
std::shared_ptr<bool> executeWith(StoredProcedureView_oracle *designer, const QString &value)
{
    auto answered = std::make_shared<bool>(false);
    WhenModal("paramInputWindow", [value, answered](QWidget *window) {
        window->findChild<QLineEdit *>("paramField0")->setText(value);
        window->findChild<QPushButton *>("paramInputOkButton")->click();
        *answered = true;
    });
    designer->executeBtn()->click();
    return answered;
}

TEST_F(DesignerJobs, ARunOfAUnitKeepsTheWindowAnsweringShowsOnlyTheNewestResultAndAClosedTabWaits)
{
    listKind(6);
    selectListed("DEPT_HEADCOUNT");
    DoubleClickCurrentRow(main->majoroutlineview());
    ASSERT_FALSE(openTabs<StoredProcedureView_oracle>().isEmpty());
    QPointer<StoredProcedureView_oracle> designer = openTabs<StoredProcedureView_oracle>().last();
    slow("Returned value");
    LoopTurnsWhile running([&] { return designer && designer->isProcessing(); });
    executeWith(designer, "30");
    EXPECT_TRUE(designer->isProcessing()) << "Execute came back before the block ran";
    EXPECT_FALSE(designer->resultTextView()) << "a result before the block ran";
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_GE(running.turns(), 3) << "the loop turned while the server was slow";
    EXPECT_EQ(slow("", 0), 1) << "the run's block was the slow statement";
    ASSERT_TRUE(designer->resultTextView());
    EXPECT_EQ(designer->resultTextView()->toPlainText(), "Returned value = 3\n");

    // Run twice while the server is slow: the first one's answer comes after the second began and
    // is dropped, so only the second's shows.
    QStringList shown;
    QObject::connect(designer->resultTextView(), &QPlainTextEdit::textChanged, [&] {
        if (!designer->resultTextView()->toPlainText().isEmpty())
            shown << designer->resultTextView()->toPlainText();
    });
    slow("Returned value");
    const std::shared_ptr<bool> first = executeWith(designer, "30");
    ASSERT_TRUE(RunEventsUntil([&] { return *first && designer->isProcessing(); }, 60000))
        << "the first run's block to be on its way";
    executeWith(designer, "thirty");
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_EQ(slow("", 0), 2) << "both runs reached the server";
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.first().startsWith("ORA-")) << shown.first().toStdString();

    // Closed during a run: the tab stays until the block ended, then goes.
    slow("Returned value");
    const std::shared_ptr<bool> last = executeWith(designer, "30");
    ASSERT_TRUE(RunEventsUntil([&] { return *last && designer->isProcessing(); }, 60000))
        << "the run's block to be on its way";
    KRVTabViewItem *item = tabOf(designer);
    ASSERT_TRUE(item);
    item->tabView()->tabControl()->closeTab(item);
    EXPECT_TRUE(tabOf(designer)) << "the tab stays until its run ended";
    EXPECT_TRUE(RunEventsUntil([&] { return !designer || !tabOf(designer); }, 60000)) << "the tab to close";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(designer);
    EXPECT_EQ(slow("", 0), 1) << "the run reached the server";
}

// The foreign keys page's lookups of a referenced table's constraints and of a constraint's columns
// go as the designer's jobs: the page answers meanwhile, a newer choice drops the older answer, and a
// tab closed during a lookup goes at once, its late answer dropped.
TEST_F(DesignerJobs, TheForeignKeyPageReadsConstraintsAndColumnsWhileItStaysUsable)
{
    QPointer<TableDesign_oracle> designer = newTable();
    ASSERT_TRUE(designer);
    typeAndTab(designer, "P_ID");
    designer->fieldsgrid()->endEditing();
    TableForeignKeysPage *page = designer->foreignKeysPage();
    ASSERT_TRUE(page);
    designer->AddForeignKey();
    page->foreignkeysgrid->endEditing();
    ASSERT_EQ(designer->foreignkeydefs().size(), 1);
    const TAdmForeignKeyDefPtr key = designer->foreignkeydefs().first();
    ForeignKeysGridModel *model = page->model;
    const auto choose = [model](int column, const char *value) {
        EXPECT_TRUE(model->setData(model->index(0, column), QString(value), Qt::EditRole)) << value;
    };
    choose(ForeignKeysGridModel::ReferDatabase, "DEMO");
    // The referenced columns as the grid shows them, each time its row changed.
    QStringList shown;
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] {
        const QString fields = model->index(0, ForeignKeysGridModel::ReferenceFieldNames).data().toString();
        if (!fields.isEmpty())
            shown << fields;
    });

    slow("CONSTRAINT_TYPE IN");
    {
        LoopTurnsWhile turns([&] { return designer->isProcessing(); });
        choose(ForeignKeysGridModel::ReferTable, "FK_P");
        EXPECT_TRUE(designer->isProcessing()) << "the constraints were read before the choice came back";
        EXPECT_EQ(page->references().constraintList(), QStringList());
        EXPECT_TRUE(WaitForDesignerJobs());
        EXPECT_GE(turns.turns(), 3) << "the loop turned while the server was slow";
    }
    EXPECT_EQ(slow("", 0), 1) << "the constraints' lookup was the slow statement";
    EXPECT_EQ(page->references().constraintList(), (QStringList{"PK_FK_P", "UQ_FK_P"}));

    // Two constraints chosen while the server is slow: the first one's columns never show.
    slow("ALL_CONS_COLUMNS");
    choose(ForeignKeysGridModel::ReferenceConstraint, "PK_FK_P");
    choose(ForeignKeysGridModel::ReferenceConstraint, "UQ_FK_P");
    EXPECT_EQ(key->referenceFields, QStringList()) << "columns before the answer";
    // The page takes edits meanwhile.
    choose(ForeignKeysGridModel::Name, "FK_JOB");
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_EQ(slow("", 0), 2) << "both lookups reached the server";
    EXPECT_EQ(key->name(), "FK_JOB");
    EXPECT_EQ(key->referenceFields, QStringList{"CODE"});
    EXPECT_EQ(shown, QStringList{"CODE"});

    // Closed during a lookup, without saving: the tab goes at once and the answer finds nothing.
    slow("ALL_CONS_COLUMNS");
    choose(ForeignKeysGridModel::ReferenceConstraint, "PK_FK_P");
    ASSERT_TRUE(designer->isProcessing());
    const std::shared_ptr<SQLConnectionBase> connection = designer->sqlConnection();
    tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
    QCoreApplication::processEvents();
    const QList<QMessageBox *> asks = main->window()->findChildren<QMessageBox *>("closeAlert");
    ASSERT_EQ(asks.size(), 1);
    for (QAbstractButton *button : asks.first()->buttons())
        if (button->text() == Localized("donotsave"))
            button->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(designer) << "the tab waited for its lookup";
    EXPECT_TRUE(WorkerIdle(*connection));
    EXPECT_EQ(slow("", 0), 1) << "the lookup reached the server";
    EXPECT_EQ(key->referenceFields, QStringList()) << "a closed page's key took the late answer";
    EXPECT_EQ(shown, QStringList{"CODE"});
}

// A command the user starts while the server takes 3 seconds for one statement (the one holding
// slowText), and how to tell that it ended.
struct SlowCommand
{
    const char *name;
    const char *slowText;
    std::function<bool()> (*start)(DesignerJobs &);
};

std::function<bool()> saveTableDesign(DesignerJobs &test)
{
    QPointer<ObjectDesignerTab> designer = test.newTableWithAField();
    EXPECT_TRUE(designer);
    if (!designer)
        return [] { return true; };
    NameBoxAnswer answer{QString("SLOW_T")};
    designer->saveBtn()->click();
    return [designer] { return !designer || !designer->isProcessing(); };
}

std::function<bool()> openTable(DesignerJobs &test)
{
    test.showTables();
    TableView *data = test.openListed("DEPT");
    EXPECT_TRUE(data);
    QPointer<TableView> shown = data;
    return [shown] { return !shown || (shown->datasetView() && GridRowCount(shown->datasetView()) > 0); };
}

std::function<bool()> runMonitor(DesignerJobs &test)
{
    QPointer<ServerMonitor> monitor = test.openMonitor();
    EXPECT_TRUE(monitor);
    if (!monitor)
        return [] { return true; };
    // The connection open in the main window lends the monitor's session its password: no prompt
    // comes to close the menu (one that came would be answered).
    auto password = std::make_shared<PasswordPromptAnswer>(QString("demo"));
    test.checkMonitored(monitor, "KORVANE_DEMO");
    // Ended once the fetch the checked box started is over.
    auto began = std::make_shared<bool>(false);
    return [monitor, began, password] {
        if (!monitor)
            return true;
        *began = *began || monitor->isFetching();
        return *began && !monitor->isFetching();
    };
}

const SlowCommand kSlowCommands[] = {
    {"saving a table design", "CREATE TABLE", &saveTableDesign},
    {"opening a table", "\"DEPT\"", &openTable},
    {"running the monitor", "V$SESSION", &runMonitor},
};

// With KORVANE_SCREENSHOT_DIR set (under xvfb-run), a picture of the screen with the File menu open
// while the statement waits is saved there per command.
TEST_F(DesignerJobs, MenusOpenWhileTheServerTakesThreeSecondsForAStatement)
{
    main->window()->resize(1100, 700);
    main->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    for (const SlowCommand &command : kSlowCommands) {
        SCOPED_TRACE(command.name);
        // Held until the test has seen the menu, however loaded the machine (three seconds at most
        // for a user; here as long as the test looks).
        slow(command.slowText, 600000);
        const std::function<bool()> ended = command.start(*this);
        // Setting the same delay again keeps the statement held and counts it once it is: on a loaded
        // machine the command's earlier statements alone can take a while.
        int held = 0;
        ASSERT_TRUE(
            RunEventsUntil([&] { return (held += slow(command.slowText, 600000)) > 0 || ended(); }, 60000))
            << "the command's statement reaching the server";
        EXPECT_GE(held, 1) << "the command's statement was the slow one";
        EXPECT_FALSE(ended()) << "the command came back before its statement ran";
        QMenu *menu = MainMenuTitled(*main, "file");
        ASSERT_TRUE(menu);
        menu->popup(main->window()->mapToGlobal(QPoint(40, 40)));
        EXPECT_TRUE(RunEventsUntil([&] { return menu->isVisible() || ended(); }, 10000));
        EXPECT_TRUE(menu->isVisible() && !ended()) << "the menu opened while the statement waited";
        int served = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { served += ended() ? 0 : 1; });
        tick.start(5);
        RunEventsUntil([&] { return served >= 10 || ended(); }, 10000);
        const QByteArray dir = qgetenv("KORVANE_SCREENSHOT_DIR");
        if (!dir.isEmpty() && QGuiApplication::primaryScreen())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString::fromUtf8(dir) + "/slow-" + QString(command.name).replace(' ', '-') + ".png");
        menu->hide();
        tick.stop();
        EXPECT_GE(served, 3) << "the loop turned while the statement waited";
        slow("", 0); // lets the statement go
        EXPECT_TRUE(RunEventsUntil(ended, 60000)) << "the command to end";
        WaitForDesignerJobs();
    }
    EXPECT_EQ(objectsNamed("SLOW_T"), 1);
}

} // namespace
