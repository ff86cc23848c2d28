// The find-in-database window as a new user reaches it: the program's whole install list, the demo
// connection as the demo set-up saves it (no saved password), the schema menu's Find in Schema.
// With KORVANE_SCREENSHOT_DIR set, a picture of the window with results is saved there.

#include "tools/DatabaseFindWindow.h"
#include "DemoProgramFixture.h"
#include "KorvaneMainResourcesLookups.h"
#include "mainwindow/StoredWindowFrame.h"
#include "model/SavedConnectionKeys.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "program/InstallHooks.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneScintillaView.h"
#include "query/window/QueryView.h"
#include "support/CallBound.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"
#include "tests/grid/GridLookups.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <set>

namespace {

class DatabaseFindInProgram : public DemoProgramWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoProgramWindow::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void TearDown() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<DatabaseFindWindow *>(window))
                window->close();
        DemoProgramWindow::TearDown();
    }
    // Opens the demo connection (answering the password prompt), selects its schema and sends the
    // schema menu's Find in Schema; answers the window it opened.
    void openDemoConnection()
    {
        m_answer = std::make_unique<PasswordPromptAnswer>(QString("demo"));
        main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
        main->OpenConnection(nullptr);
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000))
            << "the connection to open";
    }
    DatabaseFindWindow *openFindInSchema()
    {
        openDemoConnection();
        return findInDemoSchema();
    }
    // Find in Schema on the demo schema of the open connection.
    DatabaseFindWindow *findInDemoSchema()
    {
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex row = ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO"), "DEMO");
        EXPECT_TRUE(row.isValid());
        main->connectionTree()->setCurrentIndex(row);
        main->didSelectConnectionTree();
        QCoreApplication::processEvents();
        threadsBeforeFind = threadsOfProcess();
        PerformResourcesAction(main->resources(), "FindInSchema:", nullptr); // as the menu item sends it
        return shownWindow();
    }
    static DatabaseFindWindow *shownWindow()
    {
        QCoreApplication::processEvents();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *find = qobject_cast<DatabaseFindWindow *>(window); find && find->isVisible())
                return find;
        return nullptr;
    }
    static void waitForEnd(DatabaseFindWindow *window)
    {
        RunEventsUntil([window] { return !window->isFinding(); }, 20000);
        EXPECT_FALSE(window->isFinding());
    }
    static void search(DatabaseFindWindow *window, const QString &text, int mode)
    {
        auto *field = window->findChild<QLineEdit *>("txtSearchField");
        field->setText(text);
        window->findChild<QComboBox *>("popSearchOption")->setCurrentIndex(mode);
        QTest::keyClick(field, Qt::Key_Return);
        waitForEnd(window);
    }
    static QStringList listed(DatabaseFindWindow *window)
    {
        QStringList out;
        auto *list = window->findChild<QListWidget *>("resultgrid");
        for (int r = 0; r < list->count(); ++r)
            out << list->item(r)->text();
        return out;
    }
    static QString countText(DatabaseFindWindow *window)
    {
        return window->findChild<QLabel *>("lblNumOfMatches")->text();
    }
    QueryView *openedTab(int before)
    {
        RunEventsUntil(
            [before] { return TabControlViewManager::sharedInstance()->allTabs().size() != before; }, 20000);
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *query = qobject_cast<QueryView *>(item->identifier()))
                return query;
        return nullptr;
    }

    // The ids of the process's threads now.
    static std::set<QString> threadsOfProcess()
    {
        const QStringList ids =
            QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return {ids.begin(), ids.end()};
    }

    std::unique_ptr<PasswordPromptAnswer> m_answer;
    std::set<QString> threadsBeforeFind; // as the find window was about to open
};

} // namespace

TEST_F(DatabaseFindInProgram, FindInSchemaListsTheDemoTablesAndOpensTheMatchesInAQueryTab)
{
    DatabaseFindWindow *window = openFindInSchema();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle().left(Localized("databasefind").size()), Localized("databasefind"));
    auto *find = window->findChild<QPushButton *>("btnSearch");
    EXPECT_FALSE(find->isEnabled()) << "an empty field leaves Find disabled";
    // The stand-in reports 11.2: four modes and the case box.
    EXPECT_EQ(window->findChild<QComboBox *>("popSearchOption")->count(), 4);
    EXPECT_FALSE(window->findChild<QCheckBox *>("btnCaseInsensitive")->isHidden());

    // EMP_DETAILS is the demo's view joining both tables.
    search(window, "SALES", DatabaseFind::kContains);
    EXPECT_EQ(listed(window), QStringList({"DEPT (1)", "EMP (2)", "EMP_DETAILS (3)"}));
    EXPECT_EQ(countText(window), LocalizedWithArguments("numofmatches", {"6"}));
    saveScreenshot(window, "databasefind-results");

    search(window, "SALES", DatabaseFind::kWholeValue);
    EXPECT_EQ(listed(window), QStringList({"DEPT (1)", "EMP_DETAILS (3)"}));
    EXPECT_EQ(countText(window), LocalizedWithArguments("numofmatches", {"4"}));

    search(window, "NOWHERE", DatabaseFind::kContains);
    EXPECT_TRUE(listed(window).isEmpty());
    EXPECT_EQ(countText(window), Localized("notFound"));

    // The text and mode as they stand at the double click, not those of the search.
    search(window, "SALES", DatabaseFind::kContains);
    window->findChild<QLineEdit *>("txtSearchField")->setText("SALESMAN");
    window->findChild<QComboBox *>("popSearchOption")->setCurrentIndex(DatabaseFind::kWholeValue);
    const int before = int(TabControlViewManager::sharedInstance()->allTabs().size());
    auto *list = window->findChild<QListWidget *>("resultgrid");
    const QRect rect = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QueryView *tab = openedTab(before);
    ASSERT_TRUE(tab);
    RunEventsUntil([tab] { return !tab->isRunningSQL() && !tab->isWorkerBusy(); }, 20000);
    RunPostedCalls(); // the tab's queued updates of the run
    EXPECT_TRUE(tab->sqlString().contains("'SALESMAN'")) << tab->sqlString().toStdString();
    EXPECT_FALSE(tab->sqlString().contains("%")) << tab->sqlString().toStdString();
    ASSERT_TRUE(ContainedGrid(tab->currentResultDatasetView()));
    EXPECT_EQ(GridModel(ContainedGrid(tab->currentResultDatasetView()))->rowCount(), 2);
    // The statement shows from its start, not scrolled to the end of its longest line.
    using SB = QsciScintillaBase;
    KorvaneScintillaView *editor = tab->editor()->scintillaView();
    EXPECT_EQ(editor->getGeneralProperty(SB::SCI_GETXOFFSET), 0);
    EXPECT_EQ(editor->getGeneralProperty(SB::SCI_GETFIRSTVISIBLELINE), 0);
    saveScreenshot(tab->view()->window(), "databasefind-query-tab");
}

// Per cent and underscore are wildcards of the search; a backslash before one finds it as it stands.
TEST_F(DatabaseFindInProgram, PerCentAndUnderscoreMatchAnyTextUnlessABackslashEscapesThem)
{
    DatabaseFindWindow *window = openFindInSchema();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->findChild<QLabel *>("txtEscapeChar")->isHidden());
    const struct
    {
        const char *text;
        int mode;
        QStringList found;
        const char *matches; // none: not found
    } cases[] = {
        {"S_LES", DatabaseFind::kWholeValue, {"DEPT (1)", "EMP_DETAILS (3)"}, "4"},
        {"SAL%S", DatabaseFind::kWholeValue, {"DEPT (1)", "EMP_DETAILS (3)"}, "4"},
        {"S\\_LES", DatabaseFind::kWholeValue, {}, nullptr},
        {"SALES\\%", DatabaseFind::kStartsWith, {}, nullptr},
        {"'_%", DatabaseFind::kContains, {}, nullptr},
    };
    for (const auto &c : cases) {
        search(window, c.text, c.mode);
        EXPECT_EQ(listed(window), c.found) << c.text;
        EXPECT_EQ(countText(window),
                  c.matches ? LocalizedWithArguments("numofmatches", {c.matches}) : Localized("notFound"))
            << c.text;
    }
}

// What the user typed and what the server answered show as typed and as answered, never as markup:
// the line naming the search, the count line with the server's message, the results.
TEST_F(DatabaseFindInProgram, TheSearchTextAndTheServersMessagesShowAsPlainText)
{
    DatabaseFindWindow *window = openFindInSchema();
    ASSERT_TRUE(window);
    const struct
    {
        const char *text;
        int mode;
        const char *label; // the label that shows the text or the server's answer
        const char *shows;
    } rows[] = {
        {"<b>red</b>", DatabaseFind::kContains, "lblFindResult", "<b>red</b>"},
        {"<i>(</i>", DatabaseFind::kRegularExpression, "lblNumOfMatches", "ORA-"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.text) + " " + row.label);
        search(window, row.text, row.mode);
        auto *label = window->findChild<QLabel *>(row.label);
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->text().contains(row.shows)) << label->text().toStdString();
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    for (QLabel *label : window->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    saveScreenshot(window, "databasefind-markup");
}

TEST_F(DatabaseFindInProgram, CountsEveryTableListsFailuresAndStops)
{
    runAsDemo({"create table T1 (S varchar2(20))", "create table T2 (S varchar2(20), N number)",
               "insert into T1 values ('needle 1')", "insert into T1 values ('a needle')",
               "insert into T1 values ('needles')", "insert into T2 values ('NEEDLE', 1)",
               "insert into T2 values ('needle', 2)", "insert into T2 values ('xneedlex', 3)",
               "insert into T2 values ('needle', 4)", "insert into T2 values ('hay', 5)"});
    DatabaseFindWindow *window = openFindInSchema();
    ASSERT_TRUE(window);
    search(window, "needle", DatabaseFind::kContains);
    const QStringList found = listed(window);
    EXPECT_EQ(found, QStringList({"T1 (3)", "T2 (3)"})); // letter case counts
    EXPECT_EQ(countText(window), LocalizedWithArguments("numofmatches", {"6"}));

    // An expression the server refuses is one clear line, not an error per object and "Not found".
    search(window, "(", DatabaseFind::kRegularExpression);
    EXPECT_TRUE(listed(window).isEmpty()) << listed(window).join("; ").toStdString();
    EXPECT_TRUE(countText(window).startsWith(LocalizedWithArguments("findbadpattern", {"ORA-12725"})))
        << countText(window).toStdString();

    window->findChild<QCheckBox *>("btnCaseInsensitive")->setChecked(true);
    search(window, "needle", DatabaseFind::kContains);
    EXPECT_EQ(listed(window).value(1), "T2 (4)");
    EXPECT_EQ(countText(window), LocalizedWithArguments("numofmatches", {"7"}));
    const QStringList full = listed(window);

    // Escape stops before the next object; what was found by then stays listed.
    auto *field = window->findChild<QLineEdit *>("txtSearchField");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(window->isFinding());
    EXPECT_EQ(window->findChild<QPushButton *>("btnSearch")->text(), Localized("stopfind"));
    QTest::keyClick(window, Qt::Key_Escape);
    waitForEnd(window);
    const QStringList stopped = listed(window);
    EXPECT_LT(stopped.size(), full.size()) << stopped.join("; ").toStdString();
    for (int i = 0; i < stopped.size(); ++i)
        EXPECT_EQ(stopped[i], full[i]);
    EXPECT_EQ(window->findChild<QPushButton *>("btnSearch")->text(), Localized("find"));
    EXPECT_TRUE(field->isEnabled());
    // With no search running Escape closes the window, as a dialog's would.
    QPointer<DatabaseFindWindow> open(window);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(RunEventsUntil([&] { return !open || !open->isVisible(); }, 5000));
}

// A read the server cut is never a count: the window says the search failed (once, in place of the
// total) or lists the object that could not be counted with its error, and the total says so. Each row
// cuts one read of the search, as a dropped session and as a failed fetch on a live one; the window is
// opened fresh and its Find button clicked.
TEST_F(DatabaseFindInProgram, ACutReadIsAnErrorNeverACount)
{
    runAsDemo({"drop view EMP_DETAILS", "drop table EMP", "drop table DEPT",
               "create table T1 (S varchar2(20))", "create table T2 (S varchar2(20))",
               "create table T3 (S varchar2(20))", "insert into T1 values ('needle')",
               "insert into T1 values ('needles')", "insert into T2 values ('a needle')",
               "insert into T3 values ('needle')", "insert into T3 values ('needle 2')",
               "insert into T3 values ('hay')"});
    struct Row
    {
        const char *name;
        const char *fetchText; // the read cut
        QStringList listed;    // the session dropped is opened again for the next object
        const char *total;     // the matches of the objects that were counted
    };
    const QString failed = "ORA-";
    const Row rows[] = {
        {"the catalogue, before its first row", "ALL_TABLES", {}, ""},
        {"the middle table's count", "\"T2\"", {"T1 (2)", "T2 (" + failed, "T3 (2)"}, "4"},
        {"the last table's count", "\"T3\"", {"T1 (2)", "T2 (1)", "T3 (" + failed}, "3"},
    };
    openDemoConnection();
    for (const Row &row : rows) {
        for (const bool drop : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (drop ? ", session dropped" : ", fetch failed"));
            DatabaseFindWindow *window = findInDemoSchema();
            ASSERT_TRUE(window);
            window->findChild<QLineEdit *>("txtSearchField")->setText("needle");
            standin::FaultSwitches faults;
            faults.dropAfterFetches = 0;
            faults.fetchText = row.fetchText;
            faults.fetchFailCode = drop ? 0 : 1555;
            ASSERT_EQ(server->setFaults(faults), 0);
            QTest::mouseClick(window->findChild<QPushButton *>("btnSearch"), Qt::LeftButton);
            waitForEnd(window);
            EXPECT_GT(server->setFaults({}), 0) << "the fault struck";
            const QStringList found = listed(window);
            const QStringList expected = row.listed;
            ASSERT_EQ(found.size(), expected.size()) << found.join("; ").toStdString();
            for (int i = 0; i < found.size(); ++i)
                EXPECT_TRUE(found[i].startsWith(expected[i])) << found[i].toStdString();
            if (!expected.isEmpty()) {
                EXPECT_TRUE(found.join(' ').contains(drop ? "ORA-03113" : "ORA-01555"));
            }
            const QString count = countText(window);
            EXPECT_NE(count, Localized("notFound"));
            EXPECT_FALSE(count.contains(LocalizedWithArguments("numofmatches", {"0"})));
            if (row.listed.isEmpty()) {
                // One line for the search that could not go on, whatever it had found before.
                EXPECT_TRUE(count.startsWith(LocalizedWithArguments("findfailed", {"ORA-"})))
                    << count.toStdString();
            } else {
                EXPECT_EQ(count, LocalizedWithArguments("findpartial", {row.total, "1"}));
            }
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The server killed while a count waits on it: that object is listed with its error and the search
    // ends with the next one's, once; what was counted before stays listed.
    {
        DatabaseFindWindow *window = findInDemoSchema();
        ASSERT_TRUE(window);
        window->findChild<QLineEdit *>("txtSearchField")->setText("needle");
        standin::StatementDelay held;
        held.milliseconds = 600000;
        held.text = "\"T2\"";
        ASSERT_EQ(server->setFaults({}, held), 0);
        QTest::mouseClick(window->findChild<QPushButton *>("btnSearch"), Qt::LeftButton);
        // Set again, the same delay keeps the statement held and answers whether it struck.
        int struck = 0;
        ASSERT_TRUE(RunEventsUntil(
            [&] {
                struck += std::max(0, server->setFaults({}, held));
                return struck > 0;
            },
            20000))
            << "the count of T2 waiting on the server";
        const int port = server->port();
        server->kill();
        waitForEnd(window);
        // The cut count names its object; the search goes no further than the session.
        const QStringList found = listed(window);
        ASSERT_EQ(found.size(), 2) << found.join("; ").toStdString();
        EXPECT_EQ(found[0], "T1 (2)");
        EXPECT_TRUE(found[1].startsWith("T2 (ORA-")) << found[1].toStdString();
        EXPECT_TRUE(countText(window).startsWith(LocalizedWithArguments("findfailed", {"ORA-"})))
            << countText(window).toStdString();
        ASSERT_TRUE(server->start(port));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The server gone before the search: the window says so, once, and lists nothing.
    DatabaseFindWindow *window = findInDemoSchema();
    ASSERT_TRUE(window);
    window->findChild<QLineEdit *>("txtSearchField")->setText("needle");
    server->kill();
    QTest::mouseClick(window->findChild<QPushButton *>("btnSearch"), Qt::LeftButton);
    waitForEnd(window);
    EXPECT_TRUE(listed(window).isEmpty()) << listed(window).join("; ").toStdString();
    EXPECT_TRUE(countText(window).startsWith(LocalizedWithArguments("findfailed", {"ORA-"})))
        << countText(window).toStdString();
}

TEST_F(DatabaseFindInProgram, AnEmptySchemaEndsAtOnce)
{
    runAsDemo({"drop view EMP_DETAILS", "drop table EMP", "drop table DEPT"});
    DatabaseFindWindow *window = openFindInSchema();
    ASSERT_TRUE(window);
    search(window, "x", DatabaseFind::kContains);
    EXPECT_TRUE(listed(window).isEmpty());
    // Worded as a search of tables that found nothing.
    EXPECT_EQ(countText(window), Localized("notFound"));
}

// The search's threads (its worker, what its connection started) end with the window: none is left
// to touch the connection after the window went, or to outlive the program.
TEST_F(DatabaseFindInProgram, ClosingDuringASearchEndsTheSearchWithTheWindow)
{
    DatabaseFindWindow *window = openFindInSchema();
    ASSERT_TRUE(window);
    QPointer<DatabaseFindWindow> guard(window);
    // Held for ten minutes: only a break ends the count within the test's bounds.
    standin::StatementDelay slow;
    slow.milliseconds = 600000;
    slow.text = "SLOW_ONE";
    ASSERT_EQ(server->setFaults({}, slow), 0);
    window->findChild<QLineEdit *>("txtSearchField")->setText("SLOW_ONE");
    window->FindButton();
    ASSERT_TRUE(window->isFinding());
    QTest::qWait(300); // the count reaches the server, which holds it

    std::set<QString> started;
    for (const QString &thread : threadsOfProcess())
        if (!threadsBeforeFind.count(thread))
            started.insert(thread);
    ASSERT_FALSE(started.empty());
    {
        korvane::test::CallBound bound(60000, "the close to break the running count",
                                       [&] { server->kill(); });
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(guard.isNull());
    const std::set<QString> after = threadsOfProcess();
    for (const QString &thread : started)
        EXPECT_FALSE(after.count(thread)) << "thread " << thread.toStdString() << " outlives the window";
    server->setFaults({});
    // Late answers find no window; the program goes on.
    QTest::qWait(200); // the time in which a late answer would come

    main->NewQuery(nullptr);
    EXPECT_FALSE(TabControlViewManager::sharedInstance()->allTabs().isEmpty());
}

TEST_F(DatabaseFindInProgram, FindInDatabaseOnAConnectionRowSearchesTheLoginUsersSchema)
{
    main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
    main->didSelectConnectionTree();
    const auto connectionMenuItem = [&]() -> QAction * {
        QMenu *menu = main->connectionTree()->colorDelegate().menuForRow(
            main->connectionTree(),
            main->connectionTree()->rowForIndex(main->connectionTree()->currentIndex()));
        if (!menu)
            return nullptr;
        for (QAction *action : menu->findChildren<QAction *>())
            if (action->text().startsWith(Localized("findindatabase")))
                return action;
        return nullptr;
    };
    // Closed, the connection has no schema to search: the user is told, no window opens.
    QAction *item = connectionMenuItem();
    ASSERT_TRUE(item);
    item->trigger();
    EXPECT_EQ(shownWindow(), nullptr);
    QMessageBox *prompt = nullptr;
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName() == "selectionPrompt")
            prompt = qobject_cast<QMessageBox *>(widget);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->text(), Localized("msgOpenConnectionFirst"));
    prompt->close();

    openDemoConnection();
    main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
    main->didSelectConnectionTree();
    item = connectionMenuItem();
    ASSERT_TRUE(item);
    item->trigger();
    DatabaseFindWindow *window = shownWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->windowTitle().contains("DEMO")) << window->windowTitle().toStdString();
    search(window, "SALES", DatabaseFind::kContains);
    EXPECT_EQ(listed(window), QStringList({"DEPT (1)", "EMP (2)", "EMP_DETAILS (3)"}));
}

TEST_F(DatabaseFindInProgram, TheWindowTakesTheFrameTheUserDefaultsKeepAndNeverWritesIt)
{
    DatabaseFindWindow *first = openFindInSchema();
    ASSERT_TRUE(first);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(first->geometry().center().x() - screen.center().x()), 2) << "centred without a frame";
    first->move(first->pos() + QPoint(7, 9));
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(StoredWindowFrame("databasefind").has_value());

    StoreWindowFrame("databasefind", QRect(40, 50, 520, 480));
    PerformResourcesAction(main->resources(), "FindInSchema:", nullptr);
    DatabaseFindWindow *second = shownWindow();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), QSize(520, 480));
    EXPECT_EQ(second->pos(), QPoint(40, 50));
}

// Ignore case holds for the rows the double click opens too: the query tab's own session has none of
// the search's letter-case rule.
TEST_F(DatabaseFindInProgram, ADoubleClickWithIgnoreCaseOpensTheRowsTheCountFound)
{
    DatabaseFindWindow *window = openFindInSchema();
    ASSERT_TRUE(window);
    const struct
    {
        int mode;
        const char *text;
        const char *table;
        int rows;
    } cases[] = {
        {DatabaseFind::kContains, "sales", "EMP (2)", 2},
        {DatabaseFind::kWholeValue, "salesman", "EMP (2)", 2},
        {DatabaseFind::kRegularExpression, "^sales", "DEPT (1)", 1},
    };
    auto *ignoreCase = window->findChild<QCheckBox *>("btnCaseInsensitive");
    QTest::mouseClick(ignoreCase, Qt::LeftButton, {}, QPoint(4, ignoreCase->height() / 2));
    ASSERT_TRUE(ignoreCase->isChecked());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        search(window, c.text, c.mode);
        auto *list = window->findChild<QListWidget *>("resultgrid");
        const int row = int(listed(window).indexOf(c.table));
        ASSERT_GE(row, 0) << listed(window).join(", ").toStdString();
        const int before = int(TabControlViewManager::sharedInstance()->allTabs().size());
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QueryView *tab = nullptr;
        ASSERT_TRUE(RunEventsUntil(
            [&] {
                for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
                    if (auto *query = qobject_cast<QueryView *>(item->identifier());
                        query && int(TabControlViewManager::sharedInstance()->allTabs().size()) > before)
                        tab = query;
                return tab && !tab->isRunningSQL() && !tab->isWorkerBusy() &&
                       ContainedGrid(tab->currentResultDatasetView());
            },
            10000))
            << "the query tab with its rows";
        EXPECT_EQ(GridModel(ContainedGrid(tab->currentResultDatasetView()))->rowCount(), c.rows)
            << tab->sqlString().toStdString();
        tab->setSqlEdited(false);
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == tab && item->tabView())
                item->tabView()->tabControl()->closeTab(item);
    }
}

// The window closes by its own button, and by Escape when no search runs.
TEST_F(DatabaseFindInProgram, TheCloseButtonAndEscapeCloseTheWindow)
{
    openDemoConnection();
    for (const char *how : {"button", "escape"}) {
        SCOPED_TRACE(how);
        QPointer<DatabaseFindWindow> window = findInDemoSchema();
        ASSERT_TRUE(window);
        if (std::string(how) == "button") {
            auto *close = window->findChild<QPushButton *>("btnClose");
            ASSERT_TRUE(close);
            EXPECT_EQ(close->text(), Localized("close"));
            QTest::mouseClick(close, Qt::LeftButton);
        } else {
            QTest::keyClick(window->findChild<QLineEdit *>("txtSearchField"), Qt::Key_Escape);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

// A long search text, or a long line under the list, wraps inside the window: Find and Close stay
// where the user sees them, and the label's tooltip holds the whole text.
TEST_F(DatabaseFindInProgram, ALongSearchTextNeverWidensTheWindow)
{
    DatabaseFindWindow *window = openFindInSchema();
    ASSERT_TRUE(window);
    const int width = window->width();
    const QString words = QString("long words ").repeated(22);
    const struct
    {
        const char *name;
        QString text;
        int mode;
    } rows[] = {
        {"words", words.left(240), DatabaseFind::kContains},
        {"one word", QString(240, QChar('w')), DatabaseFind::kContains},
        {"a refused expression", QString("(") + words.left(239), DatabaseFind::kRegularExpression},
    };
    auto *field = window->findChild<QLineEdit *>("txtSearchField");
    ASSERT_TRUE(field);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        window->findChild<QComboBox *>("popSearchOption")->setCurrentIndex(row.mode);
        field->clear();
        QTest::keyClicks(field, row.text);
        QTest::keyClick(field, Qt::Key_Return);
        waitForEnd(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(window->width(), width);
        for (const char *button : {"btnSearch", "btnClose"}) {
            auto *widget = window->findChild<QPushButton *>(button);
            EXPECT_LE(widget->mapTo(window, QPoint(widget->width(), 0)).x(), window->width()) << button;
        }
        auto *result = window->findChild<QLabel *>("lblFindResult");
        EXPECT_TRUE(result->toolTip().contains(row.text)) << result->toolTip().toStdString();
        auto *count = window->findChild<QLabel *>("lblNumOfMatches");
        EXPECT_EQ(count->toolTip(), count->text());
    }
    saveScreenshot(window, "databasefind-longtext");
}

namespace {

// The demo server with its administrator login saved beside the demo one, as the demo set-up saves both.
class DatabaseFindOnTheAdministratorLogin : public DatabaseFindInProgram
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DatabaseFindInProgram::serverArgs();
        args.insert(args.end(), {"--user", "demoadmin:demoadmin:dba"});
        return args;
    }
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        SaveDemoConnection("KORVANE_DEMO_ADMIN", "demoadmin");
        InstallHooksOnce();
        main = started();
    }
};

} // namespace

// Find in Database on the connection row searches the schema the user chose on that connection, and
// the title says which; with none chosen, the login's own.
TEST_F(DatabaseFindOnTheAdministratorLogin, FindInDatabaseSearchesTheSchemaTheUserChose)
{
    QAbstractItemModel *tree = main->connectionTreeModel();
    const QModelIndex admin = ChildNamed(tree, {}, "KORVANE_DEMO_ADMIN");
    ASSERT_TRUE(admin.isValid());
    PasswordPromptAnswer answer(QString("demoadmin"));
    main->connectionTree()->setCurrentIndex(admin);
    main->OpenConnection(nullptr);
    ASSERT_TRUE(RunEventsUntil(
        [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000));
    const auto findInDatabase = [&]() -> DatabaseFindWindow * {
        main->connectionTree()->setCurrentIndex(ChildNamed(tree, {}, "KORVANE_DEMO_ADMIN"));
        main->didSelectConnectionTree();
        QMenu *menu = main->connectionTree()->colorDelegate().menuForRow(
            main->connectionTree(),
            main->connectionTree()->rowForIndex(main->connectionTree()->currentIndex()));
        if (!menu)
            return nullptr;
        for (QAction *action : menu->findChildren<QAction *>())
            if (action->text().startsWith(Localized("findindatabase")))
                action->trigger();
        return shownWindow();
    };
    DatabaseFindWindow *own = findInDatabase();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->windowTitle().contains("@DEMOADMIN ")) << own->windowTitle().toStdString();
    own->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The user opens DEMO among the other schemas and has its tables in view.
    const QModelIndex adminRow = ChildNamed(tree, {}, "KORVANE_DEMO_ADMIN");
    const QModelIndex others = ChildNamed(tree, adminRow, Localized("otherschemas"));
    ASSERT_TRUE(others.isValid());
    main->connectionTree()->expand(others);
    const QModelIndex demo = ChildNamed(tree, others, "DEMO");
    ASSERT_TRUE(demo.isValid());
    main->connectionTree()->setCurrentIndex(demo);
    main->didSelectConnectionTree();
    PerformResourcesAction(main->resources(), "OpenDatabase:", nullptr);
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            auto schema = std::dynamic_pointer_cast<TAdmSchema>(main->GetSelectedDatabase());
            return schema && schema->Active();
        },
        20000));
    main->didSelectConnectionTree();

    DatabaseFindWindow *window = findInDatabase();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->windowTitle().contains("@DEMO (KORVANE_DEMO_ADMIN)"))
        << window->windowTitle().toStdString();
    search(window, "SALES", DatabaseFind::kContains);
    EXPECT_EQ(listed(window), QStringList({"DEPT (1)", "EMP (2)", "EMP_DETAILS (3)"}));
}
