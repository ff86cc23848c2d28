// The Structure Synchronization tab as a new user reaches it: the program's whole install list, the
// demo connection as the demo set-up saves it (no saved password), the schema row's context menu and
// the Tools menu; the demo schema compared with the schema of another saved connection. With
// KORVANE_SCREENSHOT_DIR set, pictures of the comparison and of the script are saved there.

#include "access/SQLResult.h"
#include "platform/Localized.h"
#include "support/SlowServer.h"
#include "support/WhenModal.h"
#include "tests/transfer/TransferTabInProgram.h"
#include "transfer/sync/structure/StructureSynchronize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

// A comparison of the whole demo schema takes longer than a copy.
bool WaitUntil(const std::function<bool()> &condition)
{
    return WaitFor(condition, 60000);
}

class StructureSyncInProgram : public TransferTabInProgram<StructureSynchronize>
{
protected:
    StructureSyncInProgram() : TransferTabInProgram("synct", "SYNC_TARGET") {}
    StructureSynchronize *openFrom(QMenu *menu)
    {
        return openTabFrom(menu, kTagStructureSynchronize,
                           Localized("structuresynchronization") + QString::fromUtf8("\u2026"));
    }
    // The tab on the demo schema with the target connection's schema as target.
    StructureSynchronize *openOnDemo()
    {
        SelectDemoSchema(main.get());
        StructureSynchronize *window = openFrom(schemaRowMenu());
        if (window) {
            window->view()->findChild<QComboBox *>("targetConnection")->setCurrentText("SYNC_TARGET");
            window->view()->findChild<QComboBox *>("targetSchema")->setCurrentText("SYNCT");
        }
        return window;
    }
    static void click(StructureSynchronize *window, const char *button)
    {
        window->view()->findChild<QPushButton *>(button)->click();
    }
    // Compare pressed, the target's password answered, until the comparison ends.
    static void compare(StructureSynchronize *window)
    {
        PasswordPromptAnswer answer(QString("synct"));
        click(window, "compareButton");
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
        QCoreApplication::processEvents();
    }
    static QString labelOf(StructureSynchronize *window)
    {
        return window->view()->findChild<QLabel *>("progressLabel")->text();
    }
    static QTreeWidgetItem *rowNamed(StructureSynchronize *window, const QString &kind, const QString &name)
    {
        QTreeWidget *tree = window->view()->findChild<QTreeWidget *>("comparison");
        for (int k = 0; k < tree->topLevelItemCount(); ++k) {
            QTreeWidgetItem *node = tree->topLevelItem(k);
            if (node->text(0) != Localized(kind))
                continue;
            for (int i = 0; i < node->childCount(); ++i)
                if (node->child(i)->text(0) == name || node->child(i)->text(1) == name)
                    return node->child(i);
        }
        return nullptr;
    }
    // The user's clicks: the table's row in the comparison, then Refresh; until the refresh ended.
    static void refresh(StructureSynchronize *window, const QString &table)
    {
        clickRow(window, table);
        press(window, "refreshButton");
        ASSERT_TRUE(window->isBusy()) << "the refresh started";
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
        QCoreApplication::processEvents();
    }
    static void clickRow(StructureSynchronize *window, const QString &table)
    {
        QTreeWidget *tree = window->view()->findChild<QTreeWidget *>("comparison");
        QTreeWidgetItem *row = rowNamed(window, "tables", table);
        ASSERT_TRUE(row) << table.toStdString();
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
        ASSERT_TRUE(row->isSelected());
    }
    static void press(StructureSynchronize *window, const char *button)
    {
        QPushButton *pushed = window->view()->findChild<QPushButton *>(button);
        ASSERT_TRUE(pushed) << button;
        QTest::mouseClick(pushed, Qt::LeftButton);
    }
    // An option box clicked as the user does, which turns it off.
    static void pressOption(StructureSynchronize *window, const char *name)
    {
        auto *box = window->view()->findChild<QCheckBox *>(name);
        ASSERT_TRUE(box) << name;
        ASSERT_TRUE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ASSERT_FALSE(box->isChecked());
    }
    // Run on Target, its drops allowed, until the run ended.
    static void runScript(StructureSynchronize *window)
    {
        ConfirmationAnswer answer("structuresyncdropconfirm", "ok");
        press(window, "runOnTargetButton");
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
        QCoreApplication::processEvents();
    }
    // Where the table's statements start in the script and how many follow one another from there.
    static std::pair<qsizetype, qsizetype> blockOf(const QStringList &script, const QString &table)
    {
        const QString name = "\"SYNCT\".\"" + table + "\"";
        qsizetype start = -1, length = 0;
        for (qsizetype i = 0; i < script.size(); ++i) {
            if (!script[i].contains(name))
                continue;
            if (start < 0)
                start = i;
            if (i == start + length)
                ++length;
        }
        return {start, length};
    }
    static QStringList withoutBlockOf(const QStringList &script, const QString &table)
    {
        const auto [start, length] = blockOf(script, table);
        QStringList rest = script;
        if (start >= 0)
            rest.remove(start, length);
        return rest;
    }
    static QStringList selectedScript(StructureSynchronize *window)
    {
        QStringList lines;
        for (QListWidgetItem *item : window->view()->findChild<QListWidget *>("script")->selectedItems())
            lines << item->text();
        return lines;
    }
    // The table's columns on the target, asked as its user.
    QStringList targetColumns(const QString &table)
    {
        auto check = TAdmServer::GetInstanceByServerType(3);
        check->sqlConnection()->setAddressNoCopy(address("synct", "synct"));
        if (!check->Activate())
            return {"not connected"};
        QStringList names;
        if (auto result = check->sqlConnection()->queryString(
                "SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = '" + table +
                "' ORDER BY COLUMN_ID")) {
            for (QVariant row = result->fetchRowAsArray(); row.isValid() && !row.toList().isEmpty();
                 row = result->fetchRowAsArray())
                names << row.toList().value(0).toString();
            result->fetchIsOver();
        }
        check->Close();
        return names;
    }
    // The target holds the demo's DEPT (its key's name aside, not compared); the tab compared it.
    StructureSynchronize *comparedWithTheDemosDept()
    {
        runAsTarget(
            {"CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14), LOC VARCHAR2(13))"});
        StructureSynchronize *window = openOnDemo();
        if (!window)
            return nullptr;
        pressOption(window, "comparePrimaryKeys");
        compare(window);
        return window;
    }
    // Runs the statements as the target's user.
    void runAsTarget(const QStringList &statements)
    {
        auto check = TAdmServer::GetInstanceByServerType(3);
        check->sqlConnection()->setAddressNoCopy(address("synct", "synct"));
        ASSERT_TRUE(check->Activate());
        for (const QString &statement : statements) {
            check->sqlConnection()->_clearErrorBuffer();
            check->sqlConnection()->queryString(statement);
            ASSERT_EQ(check->sqlConnection()->getLastErrorMessage().toStdString(), "")
                << statement.toStdString();
        }
        check->Close();
    }
};

// The same on a server whose statements can be made slow.
class StructureSyncOnSlowServer : public OnSlowServer<StructureSyncInProgram>
{
protected:
    // Counts the target's tables of those names, asked as its user.
    int targetTables(const QString &names)
    {
        auto check = TAdmServer::GetInstanceByServerType(3);
        check->sqlConnection()->setAddressNoCopy(address("synct", "synct"));
        if (!check->Activate())
            return -1;
        auto result = check->sqlConnection()->queryString(
            "SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SYNCT' AND TABLE_NAME IN (" + names + ")");
        const int count = result ? result->fetchRowAsArray().toList().value(0).toInt() : -1;
        if (result)
            result->fetchIsOver();
        check->Close();
        return count;
    }
};

// What the user starts on the tab, and the text of the statements the server is slow on meanwhile.
struct SlowStep
{
    const char *what;
    const char *slowText;
    const char *slowTextForClose; // a close comes while one of these waits
    bool comparedFirst;           // the step needs a comparison before it
    const char *button;
};

const SlowStep kSlowSteps[] = {
    {"the comparison", "ALL_TABLES", "", false, "compareButton"},
    {"the run of the script", "CREATE TABLE \"SYNCT\"", "CREATE TABLE \"SYNCT\"", true, "runOnTargetButton"},
};

} // namespace

TEST_F(StructureSyncInProgram, SchemaMenuAndToolsMenuOpenTheTabOnTheSelectedSchema)
{
    SelectDemoSchema(main.get());
    // Made after the connection opened: the tabs list what the server has when they open.
    runAsAdmin({"CREATE USER FRESH IDENTIFIED BY fresh"});
    for (QMenu *menu : {schemaRowMenu(), MainMenuTitled(*main, "tools")}) {
        ASSERT_TRUE(menu);
        StructureSynchronize *window = openFrom(menu);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->view()->findChild<QComboBox *>("sourceConnection")->currentText(), "KORVANE_DEMO");
        EXPECT_EQ(window->view()->findChild<QComboBox *>("sourceSchema")->currentText(), "DEMO");
        EXPECT_EQ(window->tabTitle(), Localized("structuresynchronization") + " @DEMO");
        for (const char *name : {"sourceSchema", "targetSchema"})
            EXPECT_TRUE(schemasListedIn(window, name).contains("FRESH")) << name;
        EXPECT_EQ(window->view()->findChild<QComboBox *>("sourceSchema")->currentText(), "DEMO");
    }
    EXPECT_EQ(windows().size(), 2) << "a new tab each time";
}

// The demo schema onto an empty-but-for-two-tables target: compare, look at a changed table, save the
// script, refuse and then allow its DROP TABLE, run it, and compare again to find nothing.
TEST_F(StructureSyncInProgram, CompareSelectSaveAndRunMakeTheTargetLikeTheDemoSchema)
{
    runAsTarget(
        {"CREATE TABLE DEPT (DEPTNO NUMBER(2), DNAME VARCHAR2(30))", "CREATE TABLE OLD_T (ID NUMBER(4))"});
    StructureSynchronize *window = openOnDemo();
    ASSERT_TRUE(window);
    compare(window);
    ASSERT_FALSE(window->script().isEmpty()) << labelOf(window).toStdString() << logOf(window).toStdString();

    QTreeWidgetItem *dept = rowNamed(window, "tables", "DEPT");
    ASSERT_TRUE(dept);
    EXPECT_EQ(dept->text(2), Localized("structuresyncchanged"));
    QTreeWidgetItem *old = rowNamed(window, "tables", "OLD_T");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->text(0), "");
    EXPECT_EQ(old->text(2), Localized("structuresynconlytarget"));
    ASSERT_TRUE(rowNamed(window, "tables", "EMP"));
    EXPECT_EQ(rowNamed(window, "tables", "EMP")->text(2), Localized("structuresynconlysource"));
    // Every routine, view and sequence listed as only in the source has its CREATE in the script.
    const struct
    {
        const char *kind, *name, *created;
    } onlyInSource[] = {
        {"procedureandfunction", "RAISE_SALARY", "CREATE OR REPLACE PROCEDURE \"SYNCT\".RAISE_SALARY"},
        {"procedureandfunction", "DEPT_HEADCOUNT", "CREATE OR REPLACE FUNCTION \"SYNCT\".DEPT_HEADCOUNT"},
        {"views", "EMP_DETAILS", "CREATE FORCE VIEW \"SYNCT\".\"EMP_DETAILS\""},
        {"sequences", "EMP_SEQ", "CREATE SEQUENCE \"SYNCT\".\"EMP_SEQ\""},
    };
    for (const auto &o : onlyInSource) {
        SCOPED_TRACE(o.name);
        QTreeWidgetItem *row = rowNamed(window, o.kind, o.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(2), Localized("structuresynconlysource"));
        EXPECT_EQ(
            window->script().filter(QRegularExpression("^" + QRegularExpression::escape(o.created))).size(),
            1)
            << window->script().join("\n").toStdString();
    }
    // The changed table's columns side by side and its statements marked in the script.
    dept->setSelected(true);
    const QString left = window->view()->findChild<QPlainTextEdit *>("sourceDefinition")->toPlainText();
    const QString right = window->view()->findChild<QPlainTextEdit *>("targetDefinition")->toPlainText();
    EXPECT_TRUE(left.contains("DNAME VARCHAR2(14") && left.contains("LOC")) << left.toStdString();
    EXPECT_TRUE(right.contains("DNAME VARCHAR2(30") && !right.contains("LOC")) << right.toStdString();
    const QStringList marked = selectedScript(window);
    ASSERT_FALSE(marked.isEmpty());
    for (const QString &line : marked)
        EXPECT_TRUE(line.contains("\"DEPT\"")) << line.toStdString();
    saveScreenshot(main->window(), "structuresync-comparison");

    // The saved script: DDL, each statement ended.
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/sync.sql";
    window->view()->findChild<QLineEdit *>("scriptPath")->setText(path);
    click(window, "saveScriptButton");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_EQ(text, StructureSynchronize::ScriptText(window->script()));
    EXPECT_TRUE(text.contains("DROP TABLE \"SYNCT\".\"OLD_T\";\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n/\n")) << "PL/SQL units end with a slash";

    // The drop is asked about; Cancel runs nothing.
    {
        ConfirmationAnswer answer("structuresyncdropconfirm", "cancel");
        click(window, "runOnTargetButton");
        ASSERT_EQ(answer.confirmations.size(), 1);
        EXPECT_TRUE(answer.confirmations.first().contains("\"SYNCT\".\"OLD_T\""));
    }
    EXPECT_FALSE(window->isBusy());
    EXPECT_TRUE(logOf(window).contains(Localized("structuresyncnotrun")));
    {
        ConfirmationAnswer answer("structuresyncdropconfirm", "ok");
        click(window, "runOnTargetButton");
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(labelOf(window), Localized("structuresyncran")) << logOf(window).toStdString();
    window->view()->findChild<QListWidget *>("script")->setCurrentRow(0);
    saveScreenshot(main->window(), "structuresync-script");

    compare(window);
    EXPECT_EQ(window->script().join("\n").toStdString(), "");
}

// The target's password is asked at the window's first Compare only; the next Compare of the same
// window reuses it, and the tree's connection never gets it.
TEST_F(StructureSyncInProgram, ComparingAgainDoesNotAskThePasswordAgain)
{
    runAsTarget({"CREATE TABLE DEPT (DEPTNO NUMBER(2), DNAME VARCHAR2(30))"});
    StructureSynchronize *window = openOnDemo();
    ASSERT_TRUE(window);
    PasswordPromptAnswer answer(QString("synct"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(window, "compareButton");
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(
            window->script().contains("ALTER TABLE \"SYNCT\".\"DEPT\" ADD \"LOC\" VARCHAR2(13 BYTE) "))
            << window->script().join("\n").toStdString();
    }
    EXPECT_EQ(answer.asked, 1);
    const TAdmServerPtr tree = main->FindServer("SYNC_TARGET");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->sqlConnection()->address()->password().isEmpty());
}

// The target changed behind the window: its check constraint dropped and a column added. Refresh on
// the table compares every part of it again, so the script no longer drops the constraint that is gone
// and drops the new column, in the table's place; the rest of the script stays as it was, and the run
// makes the target what the script says.
TEST_F(StructureSyncInProgram, RefreshComparesOneTableAgainAndKeepsTheRestOfTheScript)
{
    runAsTarget({"CREATE TABLE DEPT (DEPTNO NUMBER(2), DNAME VARCHAR2(30), "
                 "CONSTRAINT DEPT_NO_CK CHECK (DEPTNO > 0))"});
    StructureSynchronize *window = openOnDemo();
    ASSERT_TRUE(window);
    compare(window);
    const QStringList before = window->script();
    const QString addLoc = "ALTER TABLE \"SYNCT\".\"DEPT\" ADD \"LOC\" VARCHAR2(13 BYTE) ";
    ASSERT_TRUE(before.contains(addLoc)) << before.join("\n").toStdString();
    ASSERT_EQ(before.filter("DEPT_NO_CK").size(), 1) << before.join("\n").toStdString();
    runAsTarget({"ALTER TABLE DEPT DROP CONSTRAINT DEPT_NO_CK", "ALTER TABLE DEPT ADD (EXTRA NUMBER(3))"});
    refresh(window, "DEPT");
    const QStringList after = window->script();
    EXPECT_TRUE(after.filter("DEPT_NO_CK").isEmpty()) << after.join("\n").toStdString();
    EXPECT_EQ(after.count("ALTER TABLE \"SYNCT\".\"DEPT\" DROP (\"EXTRA\")"), 1)
        << after.join("\n").toStdString();
    EXPECT_EQ(after.count(addLoc), 1) << after.join("\n").toStdString();
    // The table's statements stand together where its old ones stood; everything else as it was.
    const qsizetype at = blockOf(before, "DEPT").first;
    const auto [start, length] = blockOf(after, "DEPT");
    EXPECT_EQ(start, at) << after.join("\n").toStdString();
    EXPECT_EQ(after.filter("\"SYNCT\".\"DEPT\"").size(), length) << after.join("\n").toStdString();
    EXPECT_EQ(withoutBlockOf(after, "DEPT"), withoutBlockOf(before, "DEPT"));
    // A table only in the source refreshed next makes the same statements again; the first table is
    // still shown side by side as its refresh read it.
    refresh(window, "EMP");
    EXPECT_EQ(window->script(), after);
    clickRow(window, "DEPT");
    const QString right = window->view()->findChild<QPlainTextEdit *>("targetDefinition")->toPlainText();
    EXPECT_TRUE(right.contains("EXTRA") && !right.contains("DEPT_NO_CK")) << right.toStdString();
    runScript(window);
    EXPECT_EQ(labelOf(window), Localized("structuresyncran")) << logOf(window).toStdString();
    compare(window);
    EXPECT_EQ(window->script().join("\n").toStdString(), "") << "the target is what the script said";
}

// A table with nothing to change at the comparison gets a column behind the window: Refresh puts its
// statement where the table's statements stand in the script, before those of the next table, not at
// the script's end after the other objects.
TEST_F(StructureSyncInProgram, RefreshPutsTheStatementsOfATableThatHadNoneInTheTablesPlace)
{
    StructureSynchronize *window = comparedWithTheDemosDept();
    ASSERT_TRUE(window);
    const QStringList before = window->script();
    ASSERT_TRUE(before.filter("\"SYNCT\".\"DEPT\"").isEmpty()) << before.join("\n").toStdString();
    const qsizetype emp = blockOf(before, "EMP").first;
    ASSERT_GE(emp, 0) << before.join("\n").toStdString();
    ASSERT_LT(emp, before.size() - 1) << "objects follow the tables";
    runAsTarget({"ALTER TABLE DEPT ADD (EXTRA NUMBER(3))"});
    refresh(window, "DEPT");
    QStringList expected = before;
    expected.insert(emp, "ALTER TABLE \"SYNCT\".\"DEPT\" DROP (\"EXTRA\")");
    EXPECT_EQ(window->script().join("\n").toStdString(), expected.join("\n").toStdString());
    runScript(window);
    EXPECT_EQ(labelOf(window), Localized("structuresyncran")) << logOf(window).toStdString();
    EXPECT_EQ(targetColumns("DEPT"), QStringList({"DEPTNO", "DNAME", "LOC"}));
}

// The table's comment changed on the target behind the window, then put back: each Refresh on the
// table compares the table's own properties again, so its block says what the comment needs now, in the
// table's place, and the run makes the target's comment the source's.
TEST_F(StructureSyncInProgram, RefreshComparesTheTablesOwnPropertiesAgain)
{
    StructureSynchronize *window = comparedWithTheDemosDept();
    ASSERT_TRUE(window);
    const QStringList before = window->script();
    const QString clear = "COMMENT ON TABLE \"SYNCT\".\"DEPT\" IS ''";
    ASSERT_FALSE(before.contains(clear)) << before.join("\n").toStdString();
    const qsizetype emp = blockOf(before, "EMP").first;
    ASSERT_GE(emp, 0) << before.join("\n").toStdString();

    const struct
    {
        const char *behind; // the change on the target before the refresh
        bool cleared;       // the refreshed block clears the comment
    } steps[] = {
        {"COMMENT ON TABLE DEPT IS 'added behind'", true},
        {"COMMENT ON TABLE DEPT IS ''", false},
        {"COMMENT ON TABLE DEPT IS 'added again'", true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.behind);
        runAsTarget({step.behind});
        refresh(window, "DEPT");
        QStringList expected = before;
        if (step.cleared)
            expected.insert(emp, clear);
        EXPECT_EQ(window->script().join("\n").toStdString(), expected.join("\n").toStdString());
    }
    runScript(window);
    EXPECT_EQ(labelOf(window), Localized("structuresyncran")) << logOf(window).toStdString();
    auto check = TAdmServer::GetInstanceByServerType(3);
    check->sqlConnection()->setAddressNoCopy(address("synct", "synct"));
    ASSERT_TRUE(check->Activate());
    auto result = check->sqlConnection()->queryString(
        "SELECT COUNT(*) FROM USER_TAB_COMMENTS WHERE TABLE_NAME = 'DEPT' AND COMMENTS IS NOT NULL");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fetchRowAsArray().toList().value(0).toInt(), 0) << "the target's comment cleared";
    result->fetchIsOver();
    check->Close();
}

TEST_F(StructureSyncInProgram, StopEndsTheComparisonWithoutAScript)
{
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QString("CREATE TABLE T%1 (ID NUMBER(8), NAME VARCHAR2(20))").arg(i);
    runAsTarget(many);
    StructureSynchronize *window = openOnDemo();
    ASSERT_TRUE(window);
    PasswordPromptAnswer answer(QString("synct"));
    click(window, "compareButton");
    ASSERT_TRUE(window->isBusy());
    click(window, "stopButton");
    ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(labelOf(window), Localized("structuresyncstopped"));
    EXPECT_TRUE(window->script().isEmpty());
    EXPECT_TRUE(window->view()->findChild<QPushButton *>("compareButton")->isEnabled());
}

// A statement the target refuses stops the run there, with the server's text; what ran before stays,
// and a new comparison shows what still differs.
TEST_F(StructureSyncInProgram, RunStopsAtTheFirstFailureWithTheServersMessage)
{
    StructureSynchronize *window = openOnDemo();
    ASSERT_TRUE(window);
    compare(window);
    const QStringList script = window->script();
    const qsizetype emp = script.indexOf(QRegularExpression("^CREATE TABLE \"SYNCT\".\"EMP\" .*"));
    ASSERT_GT(emp, 0) << script.join("\n").toStdString();
    // The table appears on the target after the comparison.
    runAsTarget({"CREATE TABLE EMP (X NUMBER(1))"});
    click(window, "runOnTargetButton");
    ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
    QCoreApplication::processEvents();
    const QString log = logOf(window);
    EXPECT_EQ(labelOf(window), Localized("structuresyncrunfailed"));
    EXPECT_TRUE(log.contains("ORA-00955")) << log.toStdString();
    EXPECT_TRUE(log.contains(QString("[%1] %2").arg(emp).arg(script.at(emp - 1)))) << log.toStdString();
    EXPECT_FALSE(log.contains(QString("[%1] ").arg(emp + 1))) << "nothing after the failure ran";
    compare(window);
    const QStringList still = window->script();
    EXPECT_FALSE(still.isEmpty());
    EXPECT_FALSE(still.contains(script.first())) << "what ran before the failure stays";
}

// A slow server holds the tab's thread only: the loop keeps turning, the step's buttons stay off so
// a second press starts nothing, and the step ends as it would on a quick server.
TEST_F(StructureSyncOnSlowServer, TheWindowAnswersWhileAStepWaitsForTheServer)
{
    for (const SlowStep &step : kSlowSteps) {
        SCOPED_TRACE(step.what);
        StructureSynchronize *window = openOnDemo();
        ASSERT_TRUE(window);
        if (step.comparedFirst) {
            ASSERT_NO_FATAL_FAILURE(compare(window));
        }
        ASSERT_GE(SlowStatements(*server, step.slowText, 1500), 0);
        PasswordPromptAnswer answer(QString("synct"));
        LoopTurnsWhile served([window] { return window->isBusy(); });
        click(window, step.button);
        EXPECT_TRUE(window->isBusy()) << "the step came back before its statements ran";
        EXPECT_FALSE(window->view()->findChild<QPushButton *>(step.button)->isEnabled());
        click(window, step.button);
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); })) << "the step to end";
        QCoreApplication::processEvents();
        EXPECT_GE(served.turns(), 3) << "the loop turned while the server was slow";
        EXPECT_GE(SlowStatements(*server, "", 0), 1) << "a statement of the step was the slow one";
        if (step.comparedFirst)
            EXPECT_EQ(labelOf(window), Localized("structuresyncran"));
        else
            EXPECT_FALSE(window->script().isEmpty()) << labelOf(window).toStdString();
    }
    EXPECT_EQ(targetTables("'DEPT', 'EMP'"), 2) << "the run made the target like the source";
}

// Closing the tab while a step waits for the server: a comparison is stopped, a run of the script
// goes on to its end (a script is never cut in half); the tab goes once the step ended.
TEST_F(StructureSyncOnSlowServer, ClosingDuringASlowStepClosesOnceItEnded)
{
    for (const SlowStep &step : kSlowSteps) {
        SCOPED_TRACE(step.what);
        QPointer<StructureSynchronize> window = openOnDemo();
        ASSERT_TRUE(window);
        if (step.comparedFirst) {
            ASSERT_NO_FATAL_FAILURE(compare(window));
        }
        ASSERT_GE(SlowStatements(*server, step.slowTextForClose, 1000), 0);
        PasswordPromptAnswer answer(QString("synct"));
        click(window, step.button);
        ASSERT_TRUE(window->isBusy());
        KRVTabViewItem *item = tabOf(window);
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        EXPECT_EQ(windows().size(), 1) << "the tab stays while its step is on its way";
        ASSERT_TRUE(WaitUntil([&] { return windows().isEmpty(); })) << "the tab to close after the step";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window) << "the closed tab's window is gone";
        EXPECT_GE(SlowStatements(*server, "", 0), 1) << "the step was waiting for the server";
    }
    EXPECT_EQ(targetTables("'DEPT', 'EMP'"), 2) << "the closed run ran its whole script";
}

// A side whose dictionary the server cuts is never compared as empty: Compare ends with the error,
// shown once, the comparison lists nothing as only in the target, and Run on Target then runs
// nothing. The cuts: the source's sequences before their first fetch, the source's columns (seven
// wide tables, three fetches of the client) in the middle and at the last fetch, and the target's
// tables; each by a dropped session and by a failed fetch of a live one.
TEST_F(StructureSyncOnSlowServer, ASideThatCannotBeReadStopsTheComparisonWithItsError)
{
    QStringList wide;
    for (int t = 0; t < 7; ++t) {
        QStringList columns{"ID NUMBER(8) PRIMARY KEY"};
        for (int c = 1; c < 80; ++c)
            columns << QString("C%1 VARCHAR2(10)").arg(c);
        wide << QString("CREATE TABLE WIDE%1 (%2)").arg(t).arg(columns.join(", "));
    }
    auto source = TAdmServer::GetInstanceByServerType(3);
    source->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(source->Activate());
    for (const QString &statement : wide) {
        source->sqlConnection()->_clearErrorBuffer();
        source->sqlConnection()->queryString(statement);
        ASSERT_EQ(source->sqlConnection()->getLastErrorMessage().toStdString(), "");
    }
    source->Close();
    runAsTarget({"CREATE TABLE T_KEEP (ID NUMBER(8) PRIMARY KEY)", "CREATE SEQUENCE EMP_SEQ",
                 "CREATE SEQUENCE ONLY_T_SEQ"});
    const auto targetObjects = [this] {
        auto check = TAdmServer::GetInstanceByServerType(3);
        check->sqlConnection()->setAddressNoCopy(address("synct", "synct"));
        QStringList objects;
        if (!check->Activate())
            return objects;
        auto result = check->sqlConnection()->queryString(
            "SELECT OBJECT_TYPE, OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = 'SYNCT' ORDER BY 1, 2");
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray())
            objects << row.toList().value(0).toString() + " " + row.toList().value(1).toString();
        check->Close();
        return objects;
    };
    const QStringList before = targetObjects();
    ASSERT_TRUE(before.contains("SEQUENCE ONLY_T_SEQ")) << before.join(", ").toStdString();

    const struct
    {
        const char *what;
        const char *fetchText;
        int32_t dropAfterFetches;
        const char *side;
    } cuts[] = {
        {"the source's sequences, before the first fetch", "WHERE SEQUENCE_OWNER = 'DEMO'", 0, "source DEMO"},
        {"the source's columns, in the middle", "COM WHERE C.OWNER = 'DEMO'", 1, "source DEMO"},
        {"the source's columns, at the last fetch", "COM WHERE C.OWNER = 'DEMO'", 2, "source DEMO"},
        {"the target's tables", "WHERE T.OWNER = 'SYNCT'", 0, "target SYNCT"},
        {"the source's keys", "WHERE CONS.OWNER = 'DEMO'", 0, "source DEMO"},
    };
    for (const auto &cut : cuts) {
        for (const uint32_t failCode : {0u, 600u}) {
            SCOPED_TRACE(std::string(cut.what) + (failCode ? ", failed fetch" : ", dropped session"));
            QPointer<StructureSynchronize> window = openOnDemo();
            ASSERT_TRUE(window);
            standin::FaultSwitches faults;
            faults.fetchText = cut.fetchText;
            faults.dropAfterFetches = cut.dropAfterFetches;
            faults.fetchFailCode = failCode;
            server->setFaults(faults);
            QString shown;
            WhenModal("structuresyncfailure", [&shown](QWidget *box) {
                shown = qobject_cast<QMessageBox *>(box)->text();
                qobject_cast<QMessageBox *>(box)->accept();
            });
            ASSERT_NO_FATAL_FAILURE(compare(window));
            EXPECT_GT(server->setFaults({}), 0) << "the cut struck";
            const QString expected =
                QString("The %1 could not be read, so nothing was compared: ").arg(cut.side);
            EXPECT_EQ(labelOf(window), Localized("structuresyncloadfailed"));
            // The box says it as a sentence; the log keeps its marks.
            EXPECT_TRUE(shown.startsWith(expected)) << shown.toStdString();
            EXPECT_EQ(shown.count(expected), 1) << shown.toStdString();
            EXPECT_EQ(logOf(window).count("[Err] [Dsy] " + expected), 1) << logOf(window).toStdString();
            EXPECT_EQ(window->view()->findChild<QTreeWidget *>("comparison")->topLevelItemCount(), 0);
            EXPECT_TRUE(window->script().isEmpty()) << window->script().join("\n").toStdString();
            click(window, "runOnTargetButton");
            ASSERT_TRUE(WaitUntil([&] { return !window->isBusy(); }));
            EXPECT_EQ(targetObjects(), before);
            KRVTabViewItem *item = tabOf(window);
            ASSERT_TRUE(item);
            item->tabView()->tabControl()->closeTab(item);
            ASSERT_TRUE(WaitUntil([&] { return windows().isEmpty(); }));
        }
    }
}

// Run on Target drops the objects only in the target by default: a script that drops any object, not
// only a table, asks first and says how many; Cancel runs nothing, OK runs it to its done line.
TEST_F(StructureSyncInProgram, RunOnTargetAsksBeforeItDropsAnyObject)
{
    runAsTarget({"CREATE SEQUENCE ONLY_T_SEQ", "CREATE SEQUENCE ONLY_T_SEQ2"});
    StructureSynchronize *window = openOnDemo();
    ASSERT_TRUE(window);
    compare(window);
    {
        ConfirmationAnswer answer("structuresyncdropconfirm", "cancel");
        click(window, "runOnTargetButton");
        ASSERT_EQ(answer.confirmations.size(), 1);
        const QString asked = answer.confirmations.first();
        EXPECT_TRUE(asked.contains("drops 2 object(s)")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("SEQUENCE \"SYNCT\".\"ONLY_T_SEQ\"")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("SEQUENCE \"SYNCT\".\"ONLY_T_SEQ2\"")) << asked.toStdString();
    }
    EXPECT_FALSE(window->isBusy());
    EXPECT_TRUE(logOf(window).contains(Localized("structuresyncnotrun")));
    compare(window);
    EXPECT_TRUE(window->script().contains("DROP SEQUENCE \"SYNCT\".\"ONLY_T_SEQ\"")) << "nothing ran";
    {
        ConfirmationAnswer answer("structuresyncdropconfirm", "ok");
        click(window, "runOnTargetButton");
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(answer.confirmations.size(), 1);
    }
    EXPECT_EQ(labelOf(window), Localized("structuresyncran")) << logOf(window).toStdString();
    EXPECT_TRUE(logOf(window).endsWith("Finished - Successfully")) << logOf(window).toStdString();
    compare(window);
    EXPECT_EQ(window->script().join("\n").toStdString(), "");
}

// A column only the target holds goes with its values: a script that drops no object but such a
// column asks as a dropped table does, and Cancel leaves the column and its values in place.
TEST_F(StructureSyncInProgram, RunOnTargetAsksBeforeItDropsAColumnWithItsValues)
{
    runAsTarget(
        {"CREATE TABLE DEPT (DEPTNO NUMBER(2), DNAME VARCHAR2(14), LOC VARCHAR2(13), EXTRA NUMBER(3))",
         "INSERT INTO DEPT VALUES (10, 'ACCOUNTING', 'NEW YORK', 7)", "COMMIT"});
    StructureSynchronize *window = openOnDemo();
    ASSERT_TRUE(window);
    compare(window);
    ASSERT_TRUE(window->script().contains("ALTER TABLE \"SYNCT\".\"DEPT\" DROP (\"EXTRA\")"))
        << window->script().join("\n").toStdString();
    {
        ConfirmationAnswer answer("structuresyncdropconfirm", "cancel");
        click(window, "runOnTargetButton");
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(answer.confirmations.size(), 1);
        const QString asked = answer.confirmations.first();
        EXPECT_TRUE(asked.contains("drops 1 object(s)")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("COLUMN \"SYNCT\".\"DEPT\".\"EXTRA\"")) << asked.toStdString();
    }
    EXPECT_TRUE(logOf(window).contains(Localized("structuresyncnotrun")));
    compare(window);
    EXPECT_TRUE(window->script().contains("ALTER TABLE \"SYNCT\".\"DEPT\" DROP (\"EXTRA\")"))
        << "nothing ran";
}

// The comparison's session to the target ends with the server; once the server is back, Run on
// Target opens a new one instead of failing on the old one's error.
TEST_F(StructureSyncInProgram, RunOnTargetReconnectsOnceTheServerIsBack)
{
    StructureSynchronize *window = openOnDemo();
    ASSERT_TRUE(window);
    compare(window);
    ASSERT_FALSE(window->script().isEmpty());
    const int port = server->port();
    server->kill();
    click(window, "runOnTargetButton");
    ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(labelOf(window), Localized("structuresyncrunfailed")) << logOf(window).toStdString();
    ASSERT_TRUE(server->start(port));
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        click(window, "runOnTargetButton");
        ASSERT_TRUE(WaitUntil([window] { return !window->isBusy(); }));
        QCoreApplication::processEvents();
        if (press == 0) {
            EXPECT_EQ(labelOf(window), Localized("structuresyncran")) << logOf(window).toStdString();
        }
    }
    EXPECT_TRUE(logOf(window).contains("Finished - Successfully")) << logOf(window).toStdString();
    compare(window);
    EXPECT_EQ(window->script().join("\n").toStdString(), "");
}
