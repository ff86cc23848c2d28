// The query window's editor as a user types in it on the demo schema: the list that opens at the caret,
// through the window's own request path to the engine.

#include "support/RunEventsUntil.h"
#include "tests/query/window/QueryWindowFixture.h"

#include "Common/ObjectTypeId.h"
#include "model/TAdmSchema.h"
#include "query/editor/KorvaneSQLLexer.h"
#include "query/editor/KorvaneScintillaView.h"
#include "query/window/QueryView.h"

#include <QClipboard>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

namespace {

class EditorInTheWindow : public QueryWindowOnStandin
{
protected:
    // The entries of the completion list open in the editor, as drawn; empty when none is open.
    QStringList shownList() const
    {
        KorvaneScintillaView *v = typing()->editor()->scintillaView();
        if (!v->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE))
            return {};
        QStringList names;
        for (QListWidget *list : v->findChildren<QListWidget *>())
            if (list->isVisible())
                for (int i = 0; i < list->count(); ++i)
                    names << list->item(i)->text();
        return names;
    }

    // Types `before` into the editor holding `after` (the caret between them), line by line, then either
    // waits for the completion timer or presses Ctrl+Space; the list that opens (once it shows `awaited`,
    // when given: what loads meanwhile opens it again), or nothing after a bounded wait.
    QStringList typeAndShow(const QString &before, const QString &after, bool force,
                            const QString &awaited = QString(), int waitMs = 10000)
    {
        KRVQueryEditor *editor = typing()->editor();
        KorvaneScintillaView *v = editor->scintillaView();
        v->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        editor->setString(after);
        editor->setSelectedRange(KorvaneRange{0, 0});
        v->setFocus();
        const QStringList lines = before.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(v, Qt::Key_Return);
            QTest::keyClicks(v, lines[i]);
        }
        if (force)
            QTest::keyClick(v, Qt::Key_Space, Qt::ControlModifier);
        RunEventsUntil(
            [&] {
                const QStringList shown = shownList();
                return awaited.isEmpty() ? !shown.isEmpty() : shown.contains(awaited);
            },
            waitMs);
        const QStringList shown = shownList();
        v->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        return shown;
    }

    // A query tab as New Query opens it with the connection row selected: on the connection, no schema.
    void openTabOnTheConnection()
    {
        const std::string demo = qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/standins/demo/";
        server = open(kBanner112, "", {"--seed", "scott=" + demo + "demo.sql"});
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->Activate());
        server->GetSchemas(true);
        tab.reset(QueryView::initWithSQLHolder(QString(), server));
        ASSERT_TRUE(tab->selectedSchema().isNull()) << "a tab on the connection, no schema chosen";
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->addWidget(tab->view());
        host->resize(900, 700);
        host->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (tab)
            tab->tabWillClose();
        tab.reset();
        QueryWindowOnStandin::TearDown();
    }

    QueryBuildViewBase *typing() const
    {
        return tab ? static_cast<QueryBuildViewBase *>(tab.get()) : window.get();
    }

    std::unique_ptr<QueryView> tab;
};

TEST_F(EditorInTheWindow, ListAtTheCaretBeginsWithWhatTheEngineNamesThere)
{
    openDemoWindow();
    struct Row
    {
        const char *before; // typed, the caret after it
        const char *after;  // already there after the caret
        bool force;         // Ctrl+Space instead of the timer
        QStringList first;  // the first entries of the list
    };
    const Row rows[] = {
        // An anonymous block being typed, not closed yet: the query's alias inside it.
        {"DECLARE v_cnt NUMBER;\nBEGIN\nSELECT COUNT(*) INTO v_cnt FROM EMP x WHERE x.",
         "",
         false,
         {"EMPNO", "ENAME", "JOB"}},
        // A cursor's query in a block's declare section: the alias's columns.
        {"DECLARE\nCURSOR c IS SELECT e.",
         " FROM emp e;\nBEGIN\nNULL;\nEND;",
         false,
         {"EMPNO", "ENAME", "JOB"}},
        // The last cursor of a declare section, its dot retyped before the block's BEGIN on the next line.
        {"DECLARE v NUMBER; CURSOR cq IS SELECT * FROM dept dq WHERE dq.",
         "\nBEGIN NULL; END;",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
        // A block's cursor FOR loop: the loop record's columns.
        {"DECLARE\nv_total NUMBER;\nBEGIN\nFOR r IN (SELECT empno, ename FROM emp) LOOP\nv_total := r.",
         "",
         false,
         {"EMPNO", "ENAME"}},
        // A procedure being typed, the caret in an IF of its body.
        {"CREATE OR REPLACE PROCEDURE p(a_in NUMBER) IS\nv_n NUMBER;\nBEGIN\nIF a_in > 0 THEN\n"
         "SELECT COUNT(*) INTO v_n FROM dept d WHERE d.",
         "",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
        // Ctrl+Space with nothing typed: the FROM list's table and alias before the language's words.
        {"SELECT ", " FROM emp e", true, {"EMP", "E", "ABS(n)"}},
        {"SELECT * FROM ", "", true, {"DEPT", "EMP"}},
        // After an ON or the condition's operator just typed: the join's tables and aliases, not the
        // schema's.
        {"SELECT * FROM emp e JOIN dept d ON ", "", true, {"EMP", "E", "DEPT", "D"}},
        {"SELECT * FROM emp e JOIN dept d ON e.deptno = ", "", true, {"EMP", "E", "DEPT", "D"}},
        // A comparison half typed in a closed sub-query: the sub-query's table and alias, then the outer's.
        {"SELECT * FROM emp e WHERE e.deptno IN (SELECT d.deptno FROM dept d WHERE d.deptno = ",
         ")",
         true,
         {"DEPT", "D", "EMP", "E"}},
        {"SELECT * FROM emp e WHERE e.sal > ALL (SELECT d.deptno FROM dept d WHERE d.loc = ",
         ")",
         true,
         {"DEPT", "D", "EMP", "E"}},
        // EXISTS after AND, its sub-query still open; a sub-query after ALL over a list of values. (Kept
        // to short lines: the list opens at the caret, which stays on the screen.)
        {"SELECT * FROM emp e WHERE e.sal > 1\nAND EXISTS (SELECT 1 FROM dept d WHERE ",
         "",
         true,
         {"DEPT", "D", "EMP", "E"}},
        {"SELECT * FROM emp e\nWHERE e.sal > ALL (1000, 2000)\nAND e.deptno IN (SELECT d.deptno FROM dept d WHERE d.",
         "",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
        // An indented new line, or two blanks, at the statement's end: the query's names, as after one.
        {"SELECT e.ename FROM emp e\nWHERE\n    ", "", true, {"EMP", "E"}},
        {"SELECT * FROM emp e WHERE e.sal > 1 AND  ", "", true, {"EMP", "E"}},
        // A block's condition edited before its THEN: the closed sub-query's names, as without the THEN.
        {"DECLARE v NUMBER; BEGIN IF v > 0 AND EXISTS (SELECT 1 FROM dept d WHERE d.loc = ",
         ") THEN NULL; END IF; END;",
         true,
         {"DEPT", "D"}},
        // Blanks after a closed derived table or sub-query: the query's that holds it, not the group's own
        // (after a FROM clause's item, the schema's tables, as after FROM emp e).
        {"SELECT * FROM emp e JOIN (SELECT d.deptno FROM dept d)   ", "", true, {"DEPT", "EMP"}},
        {"SELECT * FROM emp e WHERE e.deptno IN ((SELECT d.deptno FROM dept d)   ", ")", true, {"EMP", "E"}},
        // The ON of a join after a comma, or of the first of two joins: the columns of its alias's table.
        {"SELECT * FROM DEPT X, DEPT D JOIN EMP E ON E.", "", false, {"EMPNO", "ENAME", "JOB"}},
        {"SELECT * FROM DEPT D JOIN EMP E ON E.",
         " = D.DEPTNO JOIN EMP M ON M.EMPNO = E.MGR",
         false,
         {"EMPNO", "ENAME", "JOB"}},
        // After a JOIN, a comma of the list or UPDATE: the schema's tables, as after FROM.
        {"SELECT * FROM dept d JOIN ", "", true, {"DEPT", "EMP"}},
        {"SELECT * FROM dept d, ", "", true, {"DEPT", "EMP"}},
        {"UPDATE E", "", true, {"EMP"}},
        {"UPDATE ", "", true, {"DEPT", "EMP"}},
        {"UPDATE emp e SET e.", "", false, {"EMPNO", "ENAME", "JOB"}},
        // A DELETE's target, with FROM or without: a table; in its WHERE the alias's columns.
        {"DELETE FROM E", "", true, {"EMP"}},
        {"DELETE E", "", true, {"EMP"}},
        {"DELETE FROM ", "", true, {"DEPT", "EMP"}},
        {"DELETE FROM emp e WHERE e.", "", false, {"EMPNO", "ENAME", "JOB"}},
        // An INSERT's target, as an UPDATE's: a table.
        {"INSERT INTO E", "", true, {"EMP"}},
        {"INSERT INTO ", "", true, {"DEPT", "EMP"}},
        // Right before a statement's semicolon inside a block: the statement's alias, as in its middle.
        {"BEGIN\nIF 1 = 1 THEN\nDELETE FROM emp e WHERE e.",
         ";\nEND IF;\nEND;",
         false,
         {"EMPNO", "ENAME", "JOB"}},
        {"BEGIN\nSELECT ename INTO x FROM emp e WHERE e.", ";\nEND;", false, {"EMPNO", "ENAME", "JOB"}},
        // A prefix: the schema's table beginning with it.
        {"SELECT * FROM E", "", false, {"EMP"}},
        // Letters after an alias's dot: its table's columns that begin with them.
        {"SELECT * FROM emp e WHERE e.EN", "", false, {"ENAME"}},
        // A CASE whose condition holds a sub-query not closed yet: the sub-query's alias.
        {"SELECT CASE WHEN e.deptno IN (SELECT d.",
         " FROM dept d) THEN 1 END FROM emp e",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
        {"SELECT CASE WHEN e.deptno IN (SELECT d.", " FROM dept d", false, {"DEPTNO", "DNAME", "LOC"}},
        {"SELECT CASE WHEN e.deptno IN (SELECT d.deptno FROM dept d WHERE d.",
         ") THEN 1 END FROM emp e",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
        {"SELECT e.ename, CASE WHEN e.deptno IN (SELECT d.deptno FROM dept d WHERE d.",
         "",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
        {"SELECT CASE WHEN e.sal > 1000 THEN (SELECT d.",
         ") END FROM emp e, dept d",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
        {"SELECT CASE WHEN e.sal > 1000 THEN (SELECT d.dname FROM dept d WHERE d.",
         "",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
        {"BEGIN\nFOR r IN (SELECT CASE WHEN e.deptno IN (SELECT d.deptno FROM dept d WHERE d.",
         "",
         false,
         {"DEPTNO", "DNAME", "LOC"}},
    };
    for (const Row &row : rows) {
        const QStringList shown = typeAndShow(row.before, row.after, row.force);
        EXPECT_EQ(shown.mid(0, row.first.size()).join(" ").toStdString(), row.first.join(" ").toStdString())
            << row.before << " | " << shown.mid(0, 10).join(" ").toStdString();
    }
}

// A word being typed where a column may stand lists the columns beginning with it of the tables the
// query reads (and only of those), one table or two, with aliases or without, in WHERE and in the select
// list; the built-in functions stay.
TEST_F(EditorInTheWindow, AWordBeingTypedListsTheColumnsOfTheQuerysTables)
{
    openDemoWindow();
    struct Row
    {
        const char *before; // typed, the caret after it
        const char *after;  // already there after the caret
        const char *shown;  // an entry the list shows
        const char *absent; // an entry it does not show; empty: none
    };
    const Row rows[] = {
        {"SELECT * FROM emp WHERE sa", "", "SAL", ""},
        {"SELECT * FROM emp WHERE s", "", "SAL", ""},
        {"SELECT * FROM emp WHERE s", "", "SQRT(n)", ""},
        {"SELECT * FROM emp WHERE d", "", "DEPTNO", "DNAME"},
        {"SELECT * FROM emp e, dept d WHERE lo", "", "LOC", ""},
        {"SELECT * FROM emp e, dept d WHERE e.deptno = d.deptno AND sa", "", "SAL", ""},
        {"SELECT * FROM emp e JOIN dept d ON e.deptno = d.deptno WHERE dn", "", "DNAME", ""},
        {"SELECT ena", " FROM emp", "ENAME", ""},
        // An OPEN FOR's bind list is no part of its query's WHERE: none of the query's columns there.
        {"DECLARE c SYS_REFCURSOR; v_e NUMBER;\nBEGIN\nOPEN c FOR SELECT ename FROM emp WHERE deptno = :x USING e",
         ";\nEND;", "EXP(n)", "ENAME"},
        // The DML a FORALL runs lists as it does without the FORALL.
        {"BEGIN\n  FORALL i IN 1 .. 10\n    UPDATE emp e SET e.comm = i WHERE e.", ";\nEND;", "EMPNO", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.before);
        const QStringList shown = typeAndShow(row.before, row.after, false, row.shown);
        EXPECT_TRUE(shown.contains(row.shown)) << shown.join(" ").toStdString();
        if (row.absent[0]) {
            EXPECT_FALSE(shown.contains(row.absent)) << shown.join(" ").toStdString();
        }
    }
}

// Where only a table may stand the list holds the schema's tables and views and no word of the language
// (AND, END); where an expression may stand the words come back. The completion timer waits for a word or
// a dot: a blank after FROM starts none, and Ctrl+Space asks for the list there.
TEST_F(EditorInTheWindow, WhereOnlyATableMayStandTheListHoldsTheTablesAlone)
{
    openDemoWindow();
    struct Row
    {
        const char *before; // typed, the caret after it
        bool force;         // Ctrl+Space instead of the timer
        QStringList shown;  // the whole list; empty: none opens
        const char *word;   // a word of the language the list holds; empty: none
    };
    const Row rows[] = {
        {"SELECT * FROM ", true, {"DEPT", "EMP"}, ""},
        {"SELECT * FROM E", false, {"EMP"}, ""},
        {"UPDATE ", true, {"DEPT", "EMP"}, ""},
        {"INSERT INTO ", true, {"DEPT", "EMP"}, ""},
        {"INSERT INTO E", false, {"EMP"}, ""},
        {"INSERT ALL INTO emp VALUES (1) INTO ", true, {"DEPT", "EMP"}, ""},
        {"INSERT FIRST WHEN 1 = 1 THEN INTO emp VALUES (1) ELSE INTO ", true, {"DEPT", "EMP"}, ""},
        {"SELECT * FROM emp e, dept d WHERE e.deptno IN (SELECT deptno FROM D", false, {"DEPT"}, ""},
        {"SELECT * FROM emp WHERE ", true, {}, "AND"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.before);
        const QStringList shown = typeAndShow(row.before, "", row.force);
        if (row.word[0]) {
            EXPECT_TRUE(shown.contains(row.word)) << shown.mid(0, 10).join(" ").toStdString();
            continue;
        }
        EXPECT_EQ(shown.join(" ").toStdString(), row.shown.join(" ").toStdString());
    }
    // The blank after FROM drops the timer the letters started: nothing opens by itself.
    auto *v = window->editor()->scintillaView();
    window->editor()->setString("");
    v->setFocus();
    QTest::keyClicks(v, "SELECT * FROM");
    EXPECT_TRUE(v->hasPendingAutoComplete()) << "the letters start the timer";
    QTest::keyClick(v, Qt::Key_Space);
    EXPECT_FALSE(v->hasPendingAutoComplete());
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownList().isEmpty());
}

// A tab opened on the connection row completes with the schema its statements run in: nothing of it
// loaded by another window, the tab asks for the lists and columns itself. After the dot of one of two
// qualifiers only that table's columns are listed, whether the text ends there or goes on.
TEST_F(EditorInTheWindow, ATabOnTheConnectionCompletesWithTheSchemaInUse)
{
    struct Row
    {
        const char *before; // typed, the caret after it
        const char *after;  // already there after the caret
        bool force;         // Ctrl+Space instead of the timer
        QStringList first;  // the first entries of the list
        const char *absent; // an entry the list must not hold
    };
    const Row rows[] = {
        {"SELECT * FROM EMP e WHERE e.", "", false, {"EMPNO", "ENAME", "JOB"}, "DNAME"},
        {"SELECT * FROM ", "", true, {"DEPT", "EMP"}, ""},
        {"SELECT * FROM EMP e, DEPT d WHERE d.", "", false, {"DEPTNO", "DNAME", "LOC"}, "EMPNO"},
        {"SELECT * FROM EMP e, DEPT d WHERE d.", " AND e.SAL > 0", true, {"DEPTNO", "DNAME", "LOC"}, "EMPNO"},
        {"SELECT * FROM EMP e JOIN DEPT d ON d.", "", false, {"DEPTNO", "DNAME", "LOC"}, "EMPNO"},
        {"SELECT * FROM DEPT d, EMP e WHERE e.", "", false, {"EMPNO", "ENAME", "JOB"}, "DNAME"},
        // A sub-query typed last after an operator, not closed yet: its own table's columns.
        {"SELECT * FROM emp e WHERE e.sal > 1 AND EXISTS (SELECT 1 FROM dept d WHERE d.",
         "",
         false,
         {"DEPTNO", "DNAME", "LOC"},
         "EMPNO"},
    };
    openTabOnTheConnection();
    for (const Row &row : rows) {
        KorvaneScintillaView *v = tab->editor()->scintillaView();
        v->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        tab->editor()->setString(row.after);
        tab->editor()->setSelectedRange(KorvaneRange{0, 0});
        v->setFocus();
        QTest::keyClicks(v, row.before);
        if (row.force)
            QTest::keyClick(v, Qt::Key_Space, Qt::ControlModifier);
        // A list may open before the schema's lists and columns come; the one that counts opens when
        // they have.
        RunEventsUntil([&] { return shownList().mid(0, row.first.size()) == row.first; }, 10000);
        const QStringList shown = shownList();
        EXPECT_EQ(shown.mid(0, row.first.size()).join(" ").toStdString(), row.first.join(" ").toStdString())
            << row.before << " | " << shown.mid(0, 10).join(" ").toStdString();
        if (row.absent[0]) {
            EXPECT_FALSE(shown.contains(row.absent)) << row.before << " | " << shown.join(" ").toStdString();
        }
    }
}

// After the dot of a qualifier that names nothing of the query (no table, alias or schema) nothing is
// offered, whatever text follows the caret: none of the query's columns would be accepted there. A
// qualifier that names a table or an alias, quoted as written, still offers its columns.
TEST_F(EditorInTheWindow, AQualifierThatNamesNothingOffersNoColumns)
{
    openDemoWindow();
    struct Row
    {
        const char *before; // typed, the caret after it
        const char *after;  // already there after the caret
        bool offered;       // whether EMP's columns are listed
    };
    // The columns offered first: their load is done when the others are asked.
    const Row rows[] = {
        {"SELECT \"x\".", " FROM emp \"x\"", true},
        {"SELECT emp.", " FROM emp", true},
        {"SELECT * FROM emp e WHERE e.", " AND e.sal > 0", true},
        {"SELECT q.", " FROM emp \"x\"", false},
        {"SELECT x.", " FROM emp \"x\"", false}, // x names X, the alias is the lower-case x
        {"SELECT * FROM emp e WHERE q.", " AND e.sal > 0", false},
        {"SELECT * FROM emp WHERE q.", " ORDER BY 1", false},
        {"SELECT * FROM emp e JOIN dept d ON q.", " = d.deptno", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.before) + "|" + row.after);
        // A list that would offer them opens within the bounded wait.
        const QStringList shown =
            typeAndShow(row.before, row.after, false, "EMPNO", row.offered ? 10000 : 3000);
        EXPECT_EQ(shown.contains("EMPNO"), row.offered) << shown.mid(0, 10).join(" ").toStdString();
        if (!row.offered) {
            EXPECT_FALSE(shown.contains("DNAME")) << shown.mid(0, 10).join(" ").toStdString();
        }
    }
}

// A window opened fresh on the demo schema, nothing of the schema loaded by another window: the editor's
// window asks for the schema's tables, views and functions itself, and the list shows them when they
// come, through the completion timer or Ctrl+Space. Views stand beside tables where a table may stand,
// functions (the schema's, then the built-in ones) where an expression may.
TEST_F(EditorInTheWindow, AFreshWindowListsTheSchemasTablesViewsAndFunctionsWithoutTheTree)
{
    struct Row
    {
        const char *before; // typed, the caret after it
        bool force;         // Ctrl+Space instead of the timer
        QStringList first;  // the first entries of the list
    };
    const Row rows[] = {
        {"SELECT * FROM E", false, {"EMP", "EMP_DETAILS"}},
        {"SELECT * FROM ", true, {"DEPT", "EMP", "EMP_DETAILS"}},
        {"SELECT ", true, {"DEPT_HEADCOUNT", "ABS(n)", "ACOS(n)"}},
        {"SELECT D", false, {"DEPT_HEADCOUNT", "DBTIMEZONE", "DECODE(expr, [search, result]*, default)"}},
        {"SELECT * FROM emp e WHERE e.", false, {"EMPNO", "ENAME", "JOB"}},
    };
    const std::string demo = qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/standins/demo/";
    for (const Row &row : rows) {
        if (window)
            window->tabWillClose();
        window.reset();
        host.reset();
        openWindow({"--seed", "scott=" + demo + "demo.sql", "--seed-statements",
                    "scott=" + demo + "demo-plsql.sql"});
        ASSERT_TRUE(schema->tables().isEmpty()) << "no list loaded before the editor asks";
        KorvaneScintillaView *v = window->editor()->scintillaView();
        v->setFocus();
        QTest::keyClicks(v, row.before);
        if (row.force)
            QTest::keyClick(v, Qt::Key_Space, Qt::ControlModifier);
        // A list may open before the schema's lists come; the one that counts opens when they have.
        RunEventsUntil([&] { return shownList().mid(0, row.first.size()) == row.first; }, 10000);
        const QStringList shown = shownList();
        EXPECT_EQ(shown.mid(0, row.first.size()).join(" | ").toStdString(),
                  row.first.join(" | ").toStdString())
            << row.before;
        if (row.first.contains("EMP_DETAILS")) {
            EXPECT_TRUE(window->queryEditorIdentifierKeywordsWithParsingIdentifiers(window->editor(), {})
                            .contains("EMP_DETAILS" + QString(QChar(1)) + "12"))
                << "the view with the view's picture: " << row.before;
        }
    }
}

// The bad day of the same read: the server cuts the schema's table list. The list opens without tables
// and without an alert (completion fails silently); the next request asks again and lists them.
TEST_F(EditorInTheWindow, ATableListTheServerCutsIsAskedAgainByTheNextRequest)
{
    const std::string demo = qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/standins/demo/";
    openWindow({"--seed", "scott=" + demo + "demo.sql", "--seed-statements",
                "scott=" + demo + "demo-plsql.sql", "--fault-control"});
    standin::FaultSwitches faults;
    faults.dropAfterFetches = 0;
    faults.fetchText = "T.IOT_NAME"; // the table list's own statement
    faults.fetchFailCode = 1555;
    ASSERT_EQ(process()->setFaults(faults), 0);
    KorvaneScintillaView *v = window->editor()->scintillaView();
    v->setFocus();
    QTest::keyClicks(v, "SELECT * FROM ");
    SerialWorker &worker = server->sqlConnection()->serialWorker();
    const auto ctrlSpaceAndList = [&] {
        QTest::keyClick(v, Qt::Key_Space, Qt::ControlModifier);
        // The routines are the last of the lists read for it.
        RunEventsUntil(
            [&] {
                return !worker.isBusy() &&
                       (std::dynamic_pointer_cast<TAdmSchema>(schema)->IsObjectGottenForSelectedType(
                            kTypeIdFunction) ||
                        !shownList().isEmpty());
            },
            10000);
        // The worker has ended: the read's answer, posted before, reopens the list now.
        QCoreApplication::processEvents();
        return shownList();
    };
    const QStringList cut = ctrlSpaceAndList();
    EXPECT_EQ(process()->setFaults({}), 1) << "the fault struck";
    EXPECT_FALSE(cut.contains("EMP")) << cut.mid(0, 5).join(" ").toStdString();
    // Only a table may stand there: without the tables there is nothing to list.
    EXPECT_TRUE(cut.isEmpty()) << cut.mid(0, 5).join(" ").toStdString();
    EXPECT_TRUE(host->findChildren<QMessageBox *>().isEmpty()) << "no alert for completion";
    QTest::keyClick(v, Qt::Key_Escape);
    ctrlSpaceAndList();
    RunEventsUntil(
        [&] {
            return shownList().mid(0, 3) == QStringList({"DEPT", "EMP", "EMP_DETAILS"});
        },
        10000);
    EXPECT_EQ(shownList().mid(0, 3).join(" ").toStdString(), "DEPT EMP EMP_DETAILS");
}

// The bad day of a table's column read: the server fails it. No columns are listed then; once the server
// answers again, the next request asks again and lists them.
TEST_F(EditorInTheWindow, AColumnReadTheServerFailsIsAskedAgainByTheNextRequest)
{
    const std::string demo = qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/standins/demo/";
    openWindow({"--seed", "scott=" + demo + "demo.sql", "--fault-control"});
    KorvaneScintillaView *v = window->editor()->scintillaView();
    v->setFocus();
    // The schema's lists first, so that only the column read meets the fault.
    QTest::keyClicks(v, "SELECT * FROM ");
    QTest::keyClick(v, Qt::Key_Space, Qt::ControlModifier);
    RunEventsUntil([&] { return shownList().contains("DEPT"); }, 10000);
    ASSERT_TRUE(shownList().contains("DEPT"));
    QTest::keyClick(v, Qt::Key_Escape);
    standin::FaultSwitches faults;
    faults.dropAfterFetches = 0;
    faults.fetchText = "C.TABLE_NAME = 'DEPT'"; // the column read of DEPT alone
    faults.fetchFailCode = 1555;
    ASSERT_EQ(process()->setFaults(faults), 0);
    QTest::keyClicks(v, "DEPT D WHERE D.");
    QTest::keyClick(v, Qt::Key_Space, Qt::ControlModifier);
    // Setting the same switches again counts the strikes and keeps them armed.
    RunEventsUntil([&] { return process()->setFaults(faults) == 1; }, 10000);
    SerialWorker &worker = server->sqlConnection()->serialWorker();
    RunEventsUntil([&] { return !worker.isBusy(); }, 10000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownList().contains("DEPTNO")) << "the read failed";
    EXPECT_EQ(process()->setFaults({}), 0) << "the fault struck once, before";
    QTest::keyClick(v, Qt::Key_Escape);
    QTest::keyClick(v, Qt::Key_Space, Qt::ControlModifier);
    RunEventsUntil([&] { return shownList().contains("DEPTNO"); }, 10000);
    EXPECT_EQ(shownList().mid(0, 3).join(" ").toStdString(), "DEPTNO DNAME LOC");
}

// Aliases and a table that are words of the language's lists (A, D, E, T) and a column after its alias's
// dot are drawn as names once the engine has read the typed text, and beautifying upper-cases only the
// keywords.
TEST_F(EditorInTheWindow, AliasesAreDrawnAsNamesAndBeautifyKeepsTheirCase)
{
    openDemoWindow();
    KRVQueryEditor *editor = window->editor();
    KorvaneScintillaView *v = editor->scintillaView();
    v->setFocus();
    const QString typed = "select a.id, e.ename from emp e, dept d, t a where e.deptno = d.deptno";
    QTest::keyClicks(v, typed);
    RunEventsUntil([&] { return editor->engineNames().size() >= 6; }, 10000);
    EXPECT_EQ(editor->engineNames(), QStringList({"EMP", "E", "DEPT", "D", "T", "A"}));
    editor->forceColorise();
    const auto styleAt = [&](const QString &part, int skip) {
        return v->getGeneralProperty(QsciScintillaBase::SCI_GETSTYLEAT, typed.indexOf(part) + skip);
    };
    const struct
    {
        const char *part; // the text around the word
        int skip;         // the word's place in it
        long style;
    } rows[] = {
        {"emp e,", 4, KorvaneSQLLexer::KnownIdentifier}, {"dept d,", 5, KorvaneSQLLexer::KnownIdentifier},
        {"t a ", 2, KorvaneSQLLexer::KnownIdentifier},   {"t a ", 0, KorvaneSQLLexer::KnownIdentifier},
        {"a.id", 2, KorvaneSQLLexer::Identifier},        {"select", 0, KorvaneSQLLexer::Keyword},
        {"where", 0, KorvaneSQLLexer::Keyword},
    };
    for (const auto &row : rows)
        EXPECT_EQ(styleAt(row.part, row.skip), row.style) << row.part;

    editor->performBeautifySQL();
    const QString beautified = editor->string().simplified();
    EXPECT_EQ(beautified, "SELECT a.id, e.ename FROM emp e, dept d, t a WHERE e.deptno = d.deptno")
        << editor->string().toStdString();
}

// A one-letter alias that spells a word of the language is drawn as a name whatever follows it (SET,
// WHERE, the end of the text), in a query, an UPDATE, a DELETE and a MERGE, typed or pasted whole; and a
// statement after a full stop alone on its line begins with a keyword again.
TEST_F(EditorInTheWindow, AnAliasBeforeSetOrWhereIsANameAndAStatementAfterAFullStopLineBeginsWithAKeyword)
{
    openDemoWindow();
    KRVQueryEditor *editor = window->editor();
    KorvaneScintillaView *v = editor->scintillaView();
    const struct
    {
        const char *typed;
        const char *part; // the text around the word
        int skip;         // the word's place in it
        bool keyword;     // drawn as a keyword, else as a name
    } rows[] = {
        {"update emp e set e.sal = 1", "emp e ", 4, false},
        {"select * from emp e where e.sal > 1", "emp e ", 4, false},
        {"select * from emp e where", "emp e ", 4, false},
        {"select e.ename from emp e where e.sal > 1", "emp e ", 4, false},
        {"delete from emp e where e.sal > 1", "emp e ", 4, false},
        {"select * from emp e", "emp e", 4, false},
        {"select 1 from dual\n.\nselect 2 from dual", "\nselect", 1, true},
        {"select 1 from dual\n.\nselect 2 from dual", "\nselect 2 from", 10, true},
        // A member on the line after its qualifier's dot is still a name.
        {"select e.\nsum from emp e", "\nsum", 1, false},
        // The text ends at SET, WHERE or FROM, with or without a blank (or a line) after it.
        {"UPDATE EMP E SET", "EMP E ", 4, false},
        {"UPDATE EMP E SET ", "EMP E ", 4, false},
        {"update emp e set", "emp e ", 4, false},
        {"UPDATE EMP E SET\n", "EMP E ", 4, false},
        {"DELETE FROM EMP E WHERE", "EMP E ", 4, false},
        {"DELETE FROM EMP E WHERE ", "EMP E ", 4, false},
        {"UPDATE EMP E SET E.SAL = (SELECT MAX(SAL) FROM", "EMP E ", 4, false},
        {"UPDATE EMP E SET E.SAL = (SELECT MAX(SAL) FROM ", "EMP E ", 4, false},
        // A select item's alias, and a nested query's alias while its condition is still being typed.
        {"SELECT ENAME E FROM EMP", "ENAME E ", 6, false},
        {"SELECT ENAME E FROM EMP", "E FROM", 2, true},
        {"SELECT 1 FROM EMP E WHERE E.SAL > (SELECT 1 FROM DEPT D WHERE", "DEPT D ", 5, false},
        {"SELECT 1 FROM EMP E WHERE E.SAL > (SELECT 1 FROM DEPT D WHERE", "D WHERE", 2, true},
        {"SELECT 1 FROM EMP E WHERE E.SAL > (SELECT 1 FROM DEPT D WHERE D.SAL =", "DEPT D ", 5, false},
        // A block's condition edited before its THEN: the sub-query's alias is a name.
        {"DECLARE V NUMBER; BEGIN IF V > 0 AND EXISTS (SELECT 1 FROM DEPT D WHERE D.LOC = ) THEN NULL; END IF; "
         "END;",
         "DEPT D ", 5, false},
        // A MERGE's target and source aliases, a source query's own alias too.
        {"MERGE INTO EMP E USING DEPT D ON (E.DEPTNO = D.DEPTNO) WHEN MATCHED THEN UPDATE SET E.SAL = 1",
         "EMP E ", 4, false},
        {"MERGE INTO EMP E USING DEPT D ON (E.DEPTNO = D.DEPTNO) WHEN MATCHED THEN UPDATE SET E.SAL = 1",
         "DEPT D ", 5, false},
        {"MERGE INTO EMP T USING (SELECT DEPTNO FROM DEPT D) A ON (T.DEPTNO = A.DEPTNO)", "DEPT D)", 5,
         false},
        {"MERGE INTO EMP T USING (SELECT DEPTNO FROM DEPT D) A ON (T.DEPTNO = A.DEPTNO)", ") A ", 2, false},
        {"MERGE INTO EMP T USING (SELECT DEPTNO FROM DEPT D) A ON (T.DEPTNO = A.DEPTNO)", "USING", 0, true},
        // A WHEN clause's sub-query, and a MERGE after a block's label.
        {"MERGE INTO EMP E USING DEPT D ON (E.DEPTNO = D.DEPTNO) WHEN MATCHED THEN UPDATE SET E.SAL = "
         "(SELECT MAX(M.SAL) FROM EMP M WHERE M.DEPTNO = D.DEPTNO)",
         "EMP M ", 4, false},
        {"BEGIN <<upd>> MERGE INTO EMP E USING DEPT D ON (E.DEPTNO = D.DEPTNO) WHEN MATCHED THEN UPDATE "
         "SET E.SAL = 1; END;",
         "DEPT D ", 5, false},
        // The DML a FORALL runs, each as without the FORALL.
        {"BEGIN\n  FORALL i IN 1 .. 10\n    MERGE INTO EMP E USING DEPT D ON (E.DEPTNO = D.DEPTNO)\n"
         "    WHEN MATCHED THEN UPDATE SET E.COMM = I;\nEND;",
         "DEPT D ", 5, false},
        {"BEGIN\n  FORALL i IN 1 .. 10\n    UPDATE EMP E SET E.COMM = I WHERE E.DEPTNO IN (SELECT D.DEPTNO "
         "FROM DEPT D);\nEND;",
         "EMP E ", 4, false},
        {"BEGIN\n  FORALL i IN INDICES OF t\n    DELETE FROM EMP A WHERE A.EMPNO = I;\nEND;", "EMP A ", 4,
         false},
        // A routine the block declares, at its declaration and at its call, as its variable.
        {"DECLARE\nd NUMBER := 1;\nPROCEDURE p(a IN NUMBER) IS BEGIN NULL; END;\nBEGIN\nd := d + 1;\np(d);\nEND;",
         "PROCEDURE p(", 10, false},
        {"DECLARE\nd NUMBER := 1;\nPROCEDURE p(a IN NUMBER) IS BEGIN NULL; END;\nBEGIN\nd := d + 1;\np(d);\nEND;",
         "\np(d)", 1, false},
        // A quantified comparison's sub-query, its condition still being typed.
        {"SELECT * FROM EMP E WHERE E.SAL > ALL (SELECT D.DEPTNO FROM DEPT D WHERE D.LOC = ", "DEPT D ", 5,
         false},
        // EXISTS after AND, and a sub-query after ALL over a list of values.
        {"SELECT * FROM EMP E WHERE E.SAL > 1 AND EXISTS (SELECT 1 FROM DEPT D WHERE ", "DEPT D ", 5, false},
        {"SELECT * FROM EMP E WHERE E.SAL > ALL (1000, 2000) AND E.DEPTNO IN (SELECT D.DEPTNO FROM DEPT D "
         "WHERE D.LOC = 'X')",
         "DEPT D ", 5, false},
    };
    // Pasted first: the lists typing opens name what they offer, the alias among them.
    for (const bool pasted : {true, false})
        for (const auto &row : rows) {
            const QString typed = QString::fromLatin1(row.typed);
            SCOPED_TRACE(typed.toStdString() + (pasted ? " (pasted)" : " (typed)"));
            // Another table's names first: the next answer is the text's.
            editor->setString("select 1 from dept");
            ASSERT_TRUE(RunEventsUntil([&] { return editor->engineNames() == QStringList{"DEPT"}; }, 30000));
            editor->setString("");
            v->setFocus();
            if (pasted) {
                QApplication::clipboard()->setText(typed);
                QTest::keyClick(v, Qt::Key_V, Qt::ControlModifier);
            } else {
                const QStringList lines = typed.split('\n');
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    if (i > 0)
                        QTest::keyClick(v, Qt::Key_Return);
                    QTest::keyClicks(v, lines[i]);
                }
            }
            v->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
            // The names job runs once the text rests; its answer is waited for, then the text is drawn.
            RunEventsUntil(
                [&] {
                    const QStringList names = editor->engineNames();
                    return !names.isEmpty() && names != QStringList{"DEPT"};
                },
                10000);
            editor->forceColorise();
            const long at = typed.indexOf(QString::fromLatin1(row.part)) + row.skip;
            EXPECT_EQ(v->getGeneralProperty(QsciScintillaBase::SCI_GETSTYLEAT,
                                            static_cast<unsigned long>(at)) == KorvaneSQLLexer::Keyword,
                      row.keyword)
                << row.part << " | names " << editor->engineNames().join(" ").toStdString();
        }
}

// The language's keywords stay keywords once the engine has read the typed text and the list at its end
// has offered them, however long the condition after WHERE grows; the table stays a name.
TEST_F(EditorInTheWindow, KeywordsStayKeywordsOnceTheEngineHasReadTheText)
{
    openDemoWindow();
    KRVQueryEditor *editor = window->editor();
    KorvaneScintillaView *v = editor->scintillaView();
    const struct
    {
        const char *typed;
        QStringList keywords;
    } rows[] = {
        {"select ename from emp", {"select", "from"}},
        {"select ename from emp where sal > 2000", {"select", "from", "where"}},
        {"select ename from emp where sal > 1000 and deptno = 10", {"select", "from", "where", "and"}},
        {"select ename from emp where sal > 1000 or deptno = 10 order by ename",
         {"select", "from", "where", "or", "order", "by"}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.typed);
        const QString typed = QString::fromLatin1(r.typed);
        // Another table's names first: the next answer naming EMP is the typed text's.
        editor->setString("select 1 from dept");
        ASSERT_TRUE(RunEventsUntil([&] { return editor->engineNames() == QStringList{"DEPT"}; }, 10000));
        // Typed, then Ctrl+Space at its end: the list there offers the language's words too.
        typeAndShow(typed, QString(), true);
        ASSERT_TRUE(RunEventsUntil([&] { return editor->engineNames().contains("EMP"); }, 10000));
        EXPECT_EQ(editor->engineNames(), QStringList{"EMP"});
        editor->forceColorise();
        const auto styleOf = [&](const QString &word) {
            const QRegularExpression whole("\\b" + word + "\\b");
            return v->getGeneralProperty(QsciScintillaBase::SCI_GETSTYLEAT,
                                         static_cast<unsigned long>(typed.indexOf(whole)));
        };
        for (const QString &keyword : r.keywords)
            EXPECT_EQ(styleOf(keyword), KorvaneSQLLexer::Keyword) << keyword.toStdString();
        EXPECT_EQ(styleOf("emp"), KorvaneSQLLexer::KnownIdentifier);
    }
}

// The pointer moved over the fold margin of the window's editor marks the block of the line under it,
// from that line to the line after its last child; moved on into the text, the marks go.
TEST_F(EditorInTheWindow, ThePointerOverTheFoldMarginMarksTheBlockAndMovedAwayClearsIt)
{
    openDemoWindow();
    KRVQueryEditor *editor = window->editor();
    KorvaneScintillaView *v = editor->scintillaView();
    editor->setString("BEGIN\n  IF 1 = 1 THEN\n    NULL;\n  END IF;\nEND;\nSELECT 1 FROM dual;");
    editor->forceColorise();
    const auto marked = [v] {
        QList<long> lines;
        for (long line = 0, n = v->getGeneralProperty(QsciScintillaBase::SCI_GETLINECOUNT); line < n; ++line)
            if (v->getGeneralProperty(QsciScintillaBase::SCI_MARKERGET, line) & (1L << 24))
                lines << line;
        return lines;
    };
    const int marginLeft = static_cast<int>(v->getGeneralProperty(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0) +
                                            v->getGeneralProperty(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1));
    const int marginWidth =
        static_cast<int>(v->getGeneralProperty(QsciScintillaBase::SCI_GETMARGINWIDTHN, 2));
    ASSERT_GT(marginWidth, 0);
    const auto pointAtLine = [v](int x, long line) {
        const long position = v->getGeneralProperty(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const int y =
            static_cast<int>(v->getGeneralProperty(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
        return QPoint(
            x, y + static_cast<int>(v->getGeneralProperty(QsciScintillaBase::SCI_TEXTHEIGHT, line)) / 2);
    };
    const struct
    {
        long line;
        QList<long> marked;
    } rows[] = {{1, {1, 2, 3, 4}}, {0, {0, 1, 2, 3, 4, 5}}, {5, {5}}};
    for (const auto &row : rows) {
        QTest::mouseMove(v->viewport(), pointAtLine(marginLeft + marginWidth / 2, row.line));
        EXPECT_TRUE(RunEventsUntil([&] { return marked() == row.marked; }, 5000))
            << "over line " << row.line << ": " << ::testing::PrintToString(marked());
    }
    QTest::mouseMove(v->viewport(), pointAtLine(marginLeft + marginWidth + 40, 1));
    EXPECT_TRUE(RunEventsUntil([&] { return marked().isEmpty(); }, 5000))
        << ::testing::PrintToString(marked());
}

} // namespace

// Run from Current Statement, chosen in the Run button's menu with the caret on a stored unit's first
// line, sends the whole unit, not the part before an inner END ...; nor the statement after it, and
// leaves the caret at the unit's end.
TEST_F(EditorInTheWindow, RunFromCurrentStatementSendsAStoredUnitWhole)
{
    openDemoWindow();
    tab.reset(QueryView::initWithSQLHolder(QString(), schema));
    host->layout()->addWidget(tab->view());
    QApplication::processEvents();
    sql("CREATE TYPE rd_t AS OBJECT (n NUMBER, MEMBER FUNCTION f RETURN NUMBER)");
    struct Row
    {
        const char *typed;   // line by line, a statement after the unit
        const char *unitEnd; // the last words of the unit as sent
        int caretLine = 0;   // where the caret stands for the command
        int messages = 1;    // a client command's line before the unit has its own
    };
    const Row rows[] = {
        {"CREATE OR REPLACE TYPE BODY rd_t AS\nMEMBER FUNCTION f RETURN NUMBER IS\nBEGIN\nRETURN 1;\nEND;\n"
         "END;\nSELECT 1 FROM dual;",
         "END;\nEND;"},
        {"CREATE OR REPLACE TRIGGER rd_trg FOR UPDATE ON dept COMPOUND TRIGGER\nBEFORE STATEMENT IS\nBEGIN\n"
         "NULL;\nEND BEFORE STATEMENT;\nEND rd_trg;\nSELECT 1 FROM dual;",
         "END BEFORE STATEMENT;\nEND rd_trg;"},
        {"CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"RdJ\" AS\n"
         "public class RdJ { public static int f() { return 1; } }\n/\nSELECT 1 FROM dual;",
         "return 1; } }"},
        // A nested block whose first word begins like a transaction word is a block all the same.
        {"CREATE OR REPLACE PROCEDURE rd_n IS\ntran_count NUMBER;\nBEGIN\nBEGIN\ntran_count := 1;\nEND;\nEND;\n"
         "SELECT 1 FROM dual;",
         "tran_count := 1;\nEND;\nEND;"},
        // A column named begin opens no block.
        {"CREATE TABLE rd_span (begin NUMBER, n NUMBER);\nDELETE FROM dept;\nSELECT 1 FROM dual;",
         "CREATE TABLE rd_span (begin NUMBER, n NUMBER)"},
        {"CREATE VIEW rd_v AS SELECT n FROM rd_span WHERE begin > 1;\nDELETE FROM dept;\nSELECT 1 FROM dual;",
         "FROM rd_span WHERE begin > 1"},
        {"CREATE VIEW rd_w AS SELECT n begin FROM rd_span begin;\nDELETE FROM dept;\nSELECT 1 FROM dual;",
         "SELECT n begin FROM rd_span begin"},
        // A label before a block: the block is sent whole.
        {"<<rd_l>>\nBEGIN\nNULL;\nNULL;\nEND rd_l;\nSELECT 1 FROM dual;", "NULL;\nNULL;\nEND rd_l;"},
        // A block after a terminator line, and blocks inside a block after a client command's line.
        {"SELECT 2 FROM dual\n/\nBEGIN\nNULL;\nNULL;\nEND;\n/\nSELECT 1 FROM dual;", "NULL;\nNULL;\nEND;", 3},
        {"SET DEFINE OFF\nBEGIN\nIF 1 = 1 THEN BEGIN NULL; END; END IF;\nNULL;\nEND;\n/\nSELECT 1 FROM dual;",
         "END IF;\nNULL;\nEND;", 3, 2},
        // A quote in a PROMPT line opens no string; a trigger on a column named begin is sent whole.
        {"PROMPT the employees' rows\nCREATE TABLE rd_p (n NUMBER);\nDELETE FROM dept;\nSELECT 1 FROM dual;",
         "CREATE TABLE rd_p (n NUMBER)", 1, 2},
        {"CREATE OR REPLACE TRIGGER rd_tb BEFORE UPDATE OF begin ON rd_span FOR EACH ROW\nBEGIN\nNULL;\nEND;\n"
         "DELETE FROM dept;\nSELECT 1 FROM dual;",
         "NULL;\nEND;"},
        {"CREATE TABLE rd_pr (n NUMBER,\nprompt VARCHAR2(10));\nDELETE FROM dept;\nSELECT 1 FROM dual;",
         "prompt VARCHAR2(10))"},
        {"@rd_setup.sql\nBEGIN\nNULL;\nNULL;\nEND;\n/\nSELECT 1 FROM dual;", "NULL;\nNULL;\nEND;", 2, 2},
        // A client command line before the statement is taken off, however the command's word reads.
        {"SHOW ERRORS\nCREATE TABLE rd_se (n NUMBER);\nSELECT 1 FROM dual;", "CREATE TABLE rd_se (n NUMBER)",
         0, 2},
        // A DDL's IF EXISTS opens no block: the statement after it is not sent with it.
        {"DROP TABLE IF EXISTS rd_gone;\nDELETE FROM dept;\nSELECT 1 FROM dual;",
         "DROP TABLE IF EXISTS rd_gone"},
    };
    QAction *fromHere = nullptr;
    for (QAction *item : tab->runButton()->menu()->actions())
        if (item->data().toInt() == 2002)
            fromHere = item;
    ASSERT_TRUE(fromHere);
    for (const Row &row : rows) {
        KorvaneScintillaView *v = tab->editor()->scintillaView();
        tab->editor()->setString(QString());
        v->setFocus();
        const QStringList lines = QString(row.typed).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(v, Qt::Key_Return);
            QTest::keyClicks(v, lines[i]);
        }
        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row.caretLine; ++i)
            QTest::keyClick(v, Qt::Key_Down);
        fromHere->trigger();
        RunEventsUntil([&] { return !tab->isRunningSQL() && !tab->isWorkerBusy(); }, 60000);
        QApplication::processEvents();
        ASSERT_EQ(tab->messageArray().size(), row.messages) << row.typed;
        const QVariantMap sent = tab->messageArray().last();
        const QString query = sent.value("query").toString();
        // The editor may indent a typed line; the unit's words are what counts.
        const QString words = query.simplified();
        EXPECT_TRUE(words.endsWith(QString(row.unitEnd).simplified())) << query.toStdString();
        EXPECT_TRUE(sent.value("message").toString().startsWith("OK"))
            << sent.value("message").toString().toStdString();
        const QString text = tab->editor()->string();
        const long caret = tab->editor()->selectedRange().location;
        EXPECT_FALSE(text.left(caret).contains("SELECT 1 FROM dual")) << row.typed;
        EXPECT_TRUE(text.mid(caret).contains("SELECT 1 FROM dual")) << row.typed;
        closeSheets();
    }
}
