// The Data Synchronization tab as a new user reaches it: the program's whole install list, the demo
// connection as the demo set-up saves it (no saved password), the schema row's context menu and the
// Tools menu; and the rules of its choice. With KORVANE_SCREENSHOT_DIR set, a picture of the window
// after a run is saved there.

#include "transfer/sync/DataSynchronizeWindow.h"
#include "platform/Localized.h"
#include "tests/transfer/TransferTabInProgram.h"
#include "transfer/sync/DBRecordsSyncDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace {

// Tests data synchronization first as a plain choice with its refusals, paths and delegate
// settings, then as a tab in the running program against a server. The window tests follow one
// course: seedCopy fills COPY, SelectDemoSchema selects the source, openFrom opens the tab from a
// menu, widgets found by object name are set and pressed, and WaitFor waits until isRunning turns
// false. Outcomes are read from the window's log, label and results table, and from the database
// through separate logins. The seed differs from DEMO by one changed, one missing and one extra
// row, hence the counts of one.
TEST(DataSynchronizeChoice, RefusalsPathsAndTheDelegatesSettings)
{
    // The least that runs: a connection and two different schemas, everything else at its default.
    // Each case below alters a copy of it, so no case builds on another.
    const DataSynchronizeChoice ready = [] {
        DataSynchronizeChoice c;
        c.sourceConnection = "KORVANE_DEMO";
        c.sourceSchema = "DEMO";
        c.targetSchema = "COPY";
        return c;
    }();
    const struct
    {
        const char *name;
        std::function<void(DataSynchronizeChoice &)> change;
        const char *refusalKey; // null: runs
    } cases[] = {
        {"ready", [](DataSynchronizeChoice &) {}, nullptr},
        {"no source schema", [](DataSynchronizeChoice &c) { c.sourceSchema.clear(); }, "datasyncnosource"},
        {"no connection", [](DataSynchronizeChoice &c) { c.sourceConnection.clear(); }, "datasyncnosource"},
        {"no target", [](DataSynchronizeChoice &c) { c.targetSchema.clear(); }, "datasyncnotarget"},
        {"same schema", [](DataSynchronizeChoice &c) { c.targetSchema = "DEMO"; }, "datasyncsameschema"},
        {"same name over a link",
         [](DataSynchronizeChoice &c) {
             // Over a link the same schema name means a schema reached elsewhere, so equal names
             // are no longer refused.
             c.targetSchema = "DEMO";
             c.databaseLink = "LOOP";
         },
         nullptr},
        {"no kind of change", [](DataSynchronizeChoice &c) { c.insert = c.update = c.remove = false; },
         "datasyncnomode"},
        {"neither applied nor scripted", [](DataSynchronizeChoice &c) { c.apply = false; },
         "datasyncnooutput"},
        {"scripted only",
         [](DataSynchronizeChoice &c) {
             // With apply off, a script path alone is output enough for the choice to run.
             c.apply = false;
             c.scriptPath = "/tmp/x.sql";
         },
         nullptr},
    };
    for (const auto &c : cases) {
        DataSynchronizeChoice choice = ready;
        c.change(choice);
        // An accepted choice answers an empty string, a refused one the localized reason.
        EXPECT_EQ(DataSynchronizeRefusal(choice), c.refusalKey ? Localized(c.refusalKey) : QString())
            << c.name;
    }

    DataSynchronizeChoice linked = ready;
    linked.databaseLink = "LOOP";
    // The link, when there is one, comes before the schema; without it the path is the schema
    // alone.
    EXPECT_EQ(linked.targetPath(), QStringList({"LOOP", "COPY"}));
    EXPECT_EQ(ready.targetPath(), QStringList({"COPY"}));
    // One pair per line: a single name pairs with itself, '=' or a blank separates two names,
    // outer blanks are trimmed and an empty line gives no pair.
    EXPECT_EQ(ParseTablePairs("EMP\n\n  DEPT = DEPT_COPY \nA B\n"),
              (QList<QPair<QString, QString>>{{"EMP", "EMP"}, {"DEPT", "DEPT_COPY"}, {"A", "B"}}));

    DataSynchronizeChoice chosen = ready;
    chosen.remove = false;
    chosen.bothDirections = true;
    chosen.commitOnError = true;
    chosen.tablePairs = {{"DEPT", "DEPT_COPY"}};
    DBRecordsSyncDelegate delegate;
    ConfigureRecordSync(delegate, chosen);
    // Switching remove off leaves the delete flag out of the mode, while insert and update stay on
    // by default.
    EXPECT_EQ(delegate.mainSynchronizeMode(), SyncModeModify | SyncModeInsert);
    EXPECT_TRUE(delegate.synchronizesInBothDirection());
    EXPECT_TRUE(delegate.reallyDoSynchronization());
    EXPECT_TRUE(delegate.commitsOnError());
    // The pair is flattened into consecutive entries, source name first and target name second.
    EXPECT_EQ(delegate.tablesCorrespondences(), QVariantList({"DEPT", "DEPT_COPY"}));
}

class DataSynchronizeInProgram : public TransferTabInProgram<DataSynchronizeWindow>
{
protected:
    DataSynchronizeInProgram() : TransferTabInProgram("copy") {}
    // Triggers the Data Synchronization item of the menu as a click does; answers the tab it opened.
    DataSynchronizeWindow *openFrom(QMenu *menu)
    {
        // The item's title ends in the single ellipsis character, so the literal is decoded as
        // UTF-8.
        return openTabFrom(menu, kTagDataSynchronize, QString::fromUtf8("Data Synchronization\u2026"));
    }
    // One string per table row, its cells joined by '|', as in "DEPT|1|1|1". Every cell must hold
    // an item, since QTableWidget::item answers null for one never set.
    static QStringList resultsOf(DataSynchronizeWindow *window)
    {
        QStringList rows;
        auto *table = window->view()->findChild<QTableWidget *>("results");
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells << table->item(row, column)->text();
            rows << cells.join('|');
        }
        return rows;
    }
    // The target schema COPY: DEPT with one row changed, one missing and one of its own; the demo
    // user may do to it what the grant says.
    void seedCopy(const char *grant = "GRANT SELECT, INSERT, UPDATE, DELETE ON DEPT TO DEMO")
    {
        // Logs in as COPY itself, the owner of the table, so that it can also give the grant.
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("copy", "copy"));
        // ASSERT macros return from the enclosing function and so need it to be void; copyRows
        // returns a value and uses EXPECT instead.
        ASSERT_TRUE(s->Activate());
        // Rows 10 and 30 equal DEMO's, 20 says AUSTIN where DEMO has DALLAS, 50 exists only here
        // and 40 is missing. The grant is run as an ordinary statement, so a caller may pass any
        // other in its place. The closing COMMIT makes the rows visible to other sessions.
        for (const char *statement :
             {"CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14), LOC VARCHAR2(13))",
              "INSERT INTO DEPT VALUES (10, 'ACCOUNTING', 'NEW YORK')",
              "INSERT INTO DEPT VALUES (20, 'RESEARCH', 'AUSTIN')",
              "INSERT INTO DEPT VALUES (30, 'SALES', 'CHICAGO')",
              "INSERT INTO DEPT VALUES (50, 'LAB', 'RENO')", grant, "COMMIT"}) {
            s->sqlConnection()->queryString(statement);
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement;
        }
        s->Close();
    }
    QStringList copyRows()
    {
        // A login of its own sees what the run committed, not changes still pending in the run's
        // session.
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("copy", "copy"));
        EXPECT_TRUE(s->Activate());
        QStringList rows;
        // Ordered by DEPTNO, so the tests can compare the rows as a fixed list.
        std::unique_ptr<SQLResult> result = s->sqlConnection()->queryString("SELECT * FROM DEPT ORDER BY 1");
        // An invalid variant marks the end of the rows; a query that gave no result ends the loop
        // at once with an empty list.
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray()) {
            QStringList values;
            for (const QVariant &v : row.toList())
                values << v.toString();
            rows << values.join('|');
        }
        // The result is released before the connection it was read from is closed.
        result.reset();
        s->Close();
        return rows;
    }
};

} // namespace

TEST_F(DataSynchronizeInProgram, SchemaMenuAndToolsMenuOpenTheTabOnTheSelectedSchema)
{
    SelectDemoSchema(main.get());
    // Made after the connection opened: the tabs list what the server has when they open.
    runAsAdmin({"CREATE USER FRESH IDENTIFIED BY fresh"});
    // Each pass leaves its tab open, which is why two windows are counted after the loop.
    for (QMenu *menu : {schemaRowMenu(), MainMenuTitled(*main, "tools")}) {
        ASSERT_TRUE(menu);
        SCOPED_TRACE(menu->title().toStdString());
        DataSynchronizeWindow *window = openFrom(menu);
        ASSERT_TRUE(window);
        EXPECT_TRUE(tabOf(window)->isSelected());
        EXPECT_EQ(window->view()->findChild<QComboBox *>("connection")->currentText(), "KORVANE_DEMO");
        EXPECT_EQ(window->view()->findChild<QComboBox *>("sourceSchema")->currentText(), "DEMO");
        EXPECT_EQ(window->tabTitle(), Localized("datasynchronize") + " @DEMO");
        for (const char *name : {"sourceSchema", "targetSchema"})
            EXPECT_TRUE(schemasListedIn(window, name).contains("FRESH")) << name;
        // Asked again because listing the schemas must not move the source already chosen.
        EXPECT_EQ(window->view()->findChild<QComboBox *>("sourceSchema")->currentText(), "DEMO");
    }
    EXPECT_EQ(windows().size(), 2) << "a new tab each time";
}

// The administrator's connection saved as the demo set-up saves it, closed.
class DataSynchronizeOnTheDemoConnections : public DataSynchronizeInProgram
{
protected:
    // Gives the connection box a second entry for the arrow key to move to.
    void saveMoreConnections() override { SaveDemoConnection("KORVANE_DEMO_ADMIN", "demoadmin"); }
};

// Both schemas were chosen on the other connection: another connection chosen with the arrow keys
// empties them, and the tab's title follows.
TEST_F(DataSynchronizeOnTheDemoConnections, AnotherConnectionTakesTheSchemasChosenOnTheOther)
{
    SelectDemoSchema(main.get());
    DataSynchronizeWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    // Shows that the list was filled beforehand, so that finding it empty later proves a change.
    EXPECT_TRUE(schemasListedIn(window, "targetSchema").contains("COPY"));
    set(window, "targetSchema", "COPY");
    auto *connection = window->view()->findChild<QComboBox *>("connection");
    // Focus and a real key press, since QComboBox sends activated only when the user makes the
    // choice, not for one set by code.
    connection->setFocus();
    // The direction depends on where the administrator's entry stands: at index 1 with the current
    // one at 0 it takes Down, the other way round Up. One press moves one entry, and the assertion
    // below confirms where it landed.
    QTest::keyClick(connection, connection->findText("KORVANE_DEMO_ADMIN") > connection->currentIndex()
                                    ? Qt::Key_Down
                                    : Qt::Key_Up);
    ASSERT_EQ(connection->currentText(), "KORVANE_DEMO_ADMIN");
    for (const char *name : {"sourceSchema", "targetSchema"}) {
        EXPECT_EQ(schemasListedIn(window, name), QStringList()) << name;
        EXPECT_EQ(window->view()->findChild<QComboBox *>(name)->currentText(), "") << name;
    }
    // No "@DEMO" is left, neither in the window's title nor on the tab's label.
    EXPECT_EQ(window->tabTitle(), Localized("datasynchronize"));
    EXPECT_EQ(tabOf(window)->label(), Localized("datasynchronize"));
}

TEST_F(DataSynchronizeInProgram, ARefusedChoiceRunsNothing)
{
    SelectDemoSchema(main.get());
    DataSynchronizeWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    set(window, "targetSchema", "DEMO");
    // In place before the click so that it can record the alert. The target DEMO equals the
    // source, which is the same-schema refusal.
    ConfirmationAnswer answer("none");
    // Queued for the event loop rather than called, so an alert that blocks inside click() cannot
    // keep the test from reaching the wait.
    QTimer::singleShot(0, [window] { window->view()->findChild<QPushButton *>("startButton")->click(); });
    ASSERT_TRUE(WaitFor([&] { return !answer.alerts.isEmpty(); }, 5000));
    EXPECT_FALSE(window->isRunning());
    EXPECT_TRUE(logOf(window).isEmpty());
}

// DEMO's DEPT onto COPY's, applied and scripted; EMP, only in DEMO, is left alone.
TEST_F(DataSynchronizeInProgram, RunsFromTheWindowWithLogResultsAndScript)
{
    seedCopy();
    SelectDemoSchema(main.get());
    DataSynchronizeWindow *window = openFrom(MainMenuTitled(*main, "tools"));
    ASSERT_TRUE(window);
    set(window, "targetSchema", "COPY");
    // Apply stays at its default, so the one run both changes the table and writes the script.
    const QString script = folder() + "/datasync.sql";
    set(window, "scriptPath", script);
    window->view()->findChild<QPushButton *>("startButton")->click();
    // Checked straight after the click: were the window not yet marked as running, the wait below
    // would end before the run had begun.
    EXPECT_TRUE(window->isRunning());
    ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }));
    const QString log = logOf(window);
    // The three counts come from the seed: row 50 is deleted, row 20 updated and row 40 inserted.
    EXPECT_TRUE(log.contains("[Msg] [Dsy] 1 records deleted from \"COPY\".\"DEPT\"")) << log.toStdString();
    EXPECT_TRUE(log.contains("[Msg] [Dsy] 1 records updated to \"COPY\".\"DEPT\"")) << log.toStdString();
    EXPECT_TRUE(log.contains("[Msg] [Dsy] 1 records inserted to \"COPY\".\"DEPT\"")) << log.toStdString();
    EXPECT_FALSE(log.contains("[Err]")) << log.toStdString();
    // One line for the one table both schemas hold. All three counts are equal, so this does not
    // tell which column is which.
    EXPECT_EQ(resultsOf(window), QStringList({"DEPT|1|1|1"}));
    EXPECT_EQ(window->view()->findChild<QLabel *>("progressLabel")->text(), Localized("datasyncfinished"));
    EXPECT_EQ(copyRows(), QStringList({"10|ACCOUNTING|NEW YORK", "20|RESEARCH|DALLAS", "30|SALES|CHICAGO",
                                       "40|OPERATIONS|BOSTON"}));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The script has to open with the delete, ahead of the other changes, and finds the row by its
    // primary key.
    EXPECT_TRUE(text.startsWith("DELETE FROM \"COPY\".\"DEPT\" WHERE \"DEPTNO\"='50';\n\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("INSERT INTO \"COPY\".\"DEPT\"")) << text.toStdString();
    const TAdmServerPtr demo = main->FindServer("KORVANE_DEMO");
    ASSERT_TRUE(demo);
    // An open connection may hold its password, so an empty one is demanded only while the
    // program's own server object is inactive.
    EXPECT_TRUE(demo->sqlConnection()->address()->password().isEmpty() || demo->Active())
        << "the run's password stays with its copy";
    saveScreenshot(main->window(), "datasynchronize-window");
}

// Both directions without deletes: the row only COPY holds goes into DEMO's table, the row only DEMO
// holds into COPY's, and each log line names the table its rows went into.
TEST_F(DataSynchronizeInProgram, BothDirectionsNameTheTableEachRowWentInto)
{
    seedCopy("GRANT SELECT, INSERT, UPDATE, DELETE ON DEPT TO DEMO");
    SelectDemoSchema(main.get());
    DataSynchronizeWindow *window = openFrom(MainMenuTitled(*main, "tools"));
    ASSERT_TRUE(window);
    set(window, "targetSchema", "COPY");
    // The boxes are toggled, not set: delete goes off and bothDirections goes on. If either
    // default changed, the same clicks would ask for the opposite run.
    for (const char *name : {"delete", "bothDirections"}) {
        auto *box = window->view()->findChild<QCheckBox *>(name);
        ASSERT_TRUE(box) << name;
        const bool was = box->isChecked();
        // Clicks near the left edge, on the indicator. The widget's centre, where mouseClick aims
        // by default, can lie beyond the text, where a check box does not react.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ASSERT_NE(box->isChecked(), was) << name;
    }
    QTest::mouseClick(window->view()->findChild<QPushButton *>("startButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }));
    const QString log = logOf(window);
    EXPECT_FALSE(log.contains("[Err]")) << log.toStdString();
    // Row 20 differs on both sides and still goes from DEMO to COPY: both directions adds the
    // missing rows to the source but does not reverse an update.
    EXPECT_TRUE(log.contains("[Msg] [Dsy] 1 records updated to \"COPY\".\"DEPT\"\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("[Msg] [Dsy] 1 records inserted to \"COPY\".\"DEPT\"\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("[Msg] [Dsy] 1 records inserted to \"DEMO\".\"DEPT\"\n")) << log.toStdString();
    EXPECT_FALSE(log.contains("deleted")) << log.toStdString();
    // Row 50 survives because deletes are off, and 40 arrives from DEMO.
    EXPECT_EQ(copyRows(), QStringList({"10|ACCOUNTING|NEW YORK", "20|RESEARCH|DALLAS", "30|SALES|CHICAGO",
                                       "40|OPERATIONS|BOSTON", "50|LAB|RENO"}));
    // Reads DEMO's table through a fresh login, so that only a committed row counts.
    auto demo = TAdmServer::GetInstanceByServerType(3);
    demo->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(demo->Activate());
    std::unique_ptr<SQLResult> result =
        demo->sqlConnection()->queryString("SELECT DNAME FROM DEPT WHERE DEPTNO = 50");
    ASSERT_TRUE(result);
    // A missing row gives an invalid variant, then an empty list and an empty string, so it fails
    // the comparison instead of crashing.
    EXPECT_EQ(result->fetchRowAsArray().toList().value(0).toString(), "LAB") << "the source got COPY's row";
    result.reset();
    demo->Close();
}

// Tables without a primary key in both schemas are each named once in the window's log.
TEST_F(DataSynchronizeInProgram, TablesWithoutAKeyAreEachNamedOnceInTheLog)
{
    seedCopy();
    // The tables go into both schemas so that they pair up by name. No COMMIT is needed, as CREATE
    // TABLE and GRANT commit themselves in Oracle.
    for (const char *user : {"demo", "copy"}) {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address(user, user));
        ASSERT_TRUE(s->Activate());
        // The demo login sees the target's tables it may read.
        for (const char *statement : {"CREATE TABLE NOTES (N NUMBER)", "CREATE TABLE MEMOS (M NUMBER)",
                                      "GRANT SELECT ON NOTES TO DEMO", "GRANT SELECT ON MEMOS TO DEMO"}) {
            // DEMO owns its own tables, and Oracle refuses a grant to oneself, which would fail
            // the check below.
            if (std::string(user) == "demo" && std::string(statement).starts_with("GRANT"))
                continue;
            s->sqlConnection()->queryString(statement);
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement;
        }
        s->Close();
    }
    SelectDemoSchema(main.get());
    DataSynchronizeWindow *window = openFrom(MainMenuTitled(*main, "tools"));
    ASSERT_TRUE(window);
    set(window, "targetSchema", "COPY");
    window->view()->findChild<QPushButton *>("startButton")->click();
    ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }));
    const QString log = logOf(window);
    for (const char *table : {"NOTES", "MEMOS"}) {
        // Exactly one line, though the key is missing on both sides of the pair.
        EXPECT_EQ(
            log.count(
                QString("[Msg] [Dsy] Table %1 is ignored since it does not have primary key\n").arg(table)),
            1)
            << log.toStdString();
        // Two tables of the same name are not to be spelled out as "NOTES and NOTES".
        EXPECT_FALSE(log.contains(QString("%1 and %1").arg(table))) << log.toStdString();
    }
    saveScreenshot(main->window(), "datasynchronize-no-key");
}

// The demo login may not read the target's DEPT (no grant): the dictionary shows it no such table,
// so nothing speaks of a key it could not see, and the run's end says no table was compared.
TEST_F(DataSynchronizeInProgram, ARunThatComparedNoTableDoesNotEndAsASuccess)
{
    // COMMIT takes the grant's place in the seed, so the table exists but DEMO gets no right to
    // it.
    seedCopy("COMMIT");
    SelectDemoSchema(main.get());
    DataSynchronizeWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    set(window, "targetSchema", "COPY");
    window->view()->findChild<QPushButton *>("startButton")->click();
    ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }));
    const QString log = logOf(window);
    EXPECT_FALSE(log.contains(": none")) << log.toStdString();
    // Has to be the log's last words, with nothing written after the finish.
    EXPECT_TRUE(log.endsWith("[Msg] [Dsy] Finished - no table was compared: the target has none of the "
                             "source's tables that the login can read"))
        << log.toStdString();
    EXPECT_EQ(window->view()->findChild<QLabel *>("progressLabel")->text(),
              Localized("datasyncfinished") + " " + Localized("datasyncnonecompared"));
    EXPECT_TRUE(resultsOf(window).isEmpty());
    // Read as COPY, the table's owner, so the missing grant does not matter here.
    EXPECT_EQ(copyRows().size(), 4) << "nothing was changed";
}

// One pair of two ignored (no key on either side), the other synchronised: the end counts the
// ignored one.
TEST_F(DataSynchronizeInProgram, ARunThatIgnoredATableSaysHowManyAtItsEnd)
{
    seedCopy();
    for (const char *user : {"demo", "copy"}) {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address(user, user));
        ASSERT_TRUE(s->Activate());
        for (const char *statement : {"CREATE TABLE NOTES (N NUMBER)", "GRANT SELECT ON NOTES TO DEMO"}) {
            // Only COPY has to grant; DEMO may not grant to itself.
            if (std::string(user) == "demo" && std::string(statement).starts_with("GRANT"))
                continue;
            s->sqlConnection()->queryString(statement);
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement;
        }
        s->Close();
    }
    SelectDemoSchema(main.get());
    DataSynchronizeWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    set(window, "targetSchema", "COPY");
    window->view()->findChild<QPushButton *>("startButton")->click();
    ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }));
    const QString log = logOf(window);
    EXPECT_TRUE(log.contains("[Msg] [Dsy] Table NOTES is ignored since it does not have primary key\n"))
        << log.toStdString();
    // The two tables are DEPT and NOTES. EMP has no counterpart in COPY and is not counted.
    EXPECT_TRUE(log.endsWith("[Msg] [Dsy] Finished - 1 of 2 tables ignored")) << log.toStdString();
    // The ignored table gets no line in the results.
    EXPECT_EQ(resultsOf(window), QStringList({"DEPT|1|1|1"}));
    // The arguments are the ignored tables first, then the total.
    EXPECT_EQ(window->view()->findChild<QLabel *>("progressLabel")->text(),
              Localized("datasyncfinished") + " " +
                  LocalizedWithArguments("datasynctablesignored", {"1", "2"}));
}

// Pause holds the run; closing the tab asks, No keeps it running, Yes stops it and closes.
TEST_F(DataSynchronizeInProgram, ClosingMidRunAsksThenStopsAndWaits)
{
    seedCopy();
    SelectDemoSchema(main.get());
    DataSynchronizeWindow *window = openFrom(schemaRowMenu());
    ASSERT_TRUE(window);
    set(window, "targetSchema", "COPY");
    window->view()->findChild<QPushButton *>("startButton")->click();
    // Pressed right after the start, because a run of three changes would soon be over.
    window->view()->findChild<QPushButton *>("pauseButton")->click();
    EXPECT_TRUE(window->isPaused());
    // The same button now offers to resume.
    EXPECT_EQ(window->view()->findChild<QPushButton *>("pauseButton")->text(), Localized("resume"));
    QTest::qWait(300); // a run going on would end within it
    EXPECT_TRUE(window->isRunning()) << "a paused run does not end";

    // A fatal failure inside the helper returns only from the helper; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(closeWhileRunning(window, "datasyncclosealert", "datasyncrunning"));
    EXPECT_EQ(copyRows().size(), 4) << "the stopped run changed nothing";
}

// A bad day in the words of the log: the server gone when the run starts names the schema it could
// not enter; an update the target refuses stops the run, whose closing line adds no number of its own.
TEST_F(DataSynchronizeInProgram, FailuresAreToldInTheLogsOwnWords)
{
    // UPDATE is left out of the grant, so the changed row 20 is refused with ORA-01031.
    seedCopy("GRANT SELECT, INSERT, DELETE ON DEPT TO DEMO");
    SelectDemoSchema(main.get());
    // The case that kills the server has to stay last, since a case after it would find no server
    // to run against.
    const struct
    {
        const char *name;
        bool lost;
        QStringList lines; // in this order
    } cases[] = {
        {"an update refused",
         false,
         {"[Err] [Dsy] Failed to update", "ORA-01031",
          "[Err] [Dsy] Synchronization stopped due to error.\n"}},
        {"the server gone",
         true,
         {"[Err] [Dsy] Failed to enter schema \"DEMO\": ORA-12541: TNS:no listener\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataSynchronizeWindow *window = openFrom(schemaRowMenu());
        ASSERT_TRUE(window);
        set(window, "targetSchema", "COPY");
        // Killed only after the tab is open and the target set, so the loss first shows when the
        // run starts.
        if (c.lost)
            server->kill();
        window->view()->findChild<QPushButton *>("startButton")->click();
        ASSERT_TRUE(WaitFor([&] { return !window->isRunning(); }, 60000));
        // The added line break lets an expected text ending in one match the log's last line too.
        const QString log = logOf(window) + "\n";
        qsizetype at = 0;
        // Each search starts from the previous match, which is how the order of the lines is
        // checked.
        for (const QString &line : c.lines) {
            at = log.indexOf(line, at);
            EXPECT_GE(at, 0) << line.toStdString() << " in\n" << log.toStdString();
        }
        // The log is to hold neither an "Error number" line nor a tab character.
        EXPECT_FALSE(log.contains("Error number")) << log.toStdString();
        EXPECT_FALSE(log.contains('\t')) << log.toStdString();
        EXPECT_EQ(window->view()->findChild<QLabel *>("progressLabel")->text(), Localized("datasyncfailed"));
    }
    // Started again on the port it had before, so addresses that name this port reach it again.
    ASSERT_TRUE(server->start(server->port()));
}
