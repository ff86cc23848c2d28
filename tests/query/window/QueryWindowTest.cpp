// The query window on the stand-in: a statement into a result tab, a script as a batch, parameter
// markers, DBMS output, explain, and stopping long runs.

#include "support/RunEventsUntil.h"
#include "tests/query/window/QueryWindowFixture.h"

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "grid/GridTypes.h"
#include "grid/KRVSQLDatasetView.h"
#include "model/TAdmSchema.h"
#include "platform/NotificationCenter.h"
#include "query/editor/KorvaneScintillaView.h"
#include "query/window/QueryParameterMarkers.h"
#include "tests/grid/GridLookups.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

int rowsOf(QWidget *item)
{
    auto *grid = qobject_cast<KRVSQLDatasetView *>(item);
    return grid && grid->datasetViewObject() ? GridModel(grid->datasetViewObject())->rowCount() : -1;
}

QStringList headingsOf(QWidget *item)
{
    QStringList headings;
    auto *grid = qobject_cast<KRVSQLDatasetView *>(item);
    QAbstractItemModel *model = GridModel(grid->datasetViewObject());
    for (int c = 0; c < model->columnCount(); ++c)
        headings << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toUpper();
    return headings;
}

// The window's entries for the caret without the functions it lists where an expression may stand (the
// entries with the function picture, after what the text names).
QStringList namedInTheText(const QStringList &entries)
{
    QStringList named;
    for (const QString &entry : entries)
        if (!entry.endsWith(QChar(1) + QString("13")))
            named << entry;
    return named;
}

TEST_F(QueryWindowOnStandin, StatementFillsOneResultTabAndScriptGivesMessageRows)
{
    openWindow();
    sql("CREATE TABLE T (A NUMBER, B VARCHAR2(10))");
    sql("INSERT INTO T VALUES (1, 'x')");
    sql("INSERT INTO T VALUES (2, 'y')");
    sql("COMMIT");
    run("select * from T;");
    ASSERT_EQ(tabs("result").size(), 1);
    EXPECT_EQ(labelOf(tabs("result").first()), "Result");
    EXPECT_EQ(rowsOf(tabs("result").first()), 2);
    EXPECT_EQ(window->sqlStringForRunning(), "select * from T") << "the final semicolon is not sent";
    EXPECT_FALSE(sheet("errorAlert"));
    EXPECT_TRUE(tabs("message").isEmpty());
    // The result's tool bar: its run time, and a stop bar of one segment, idle after the load.
    QWidget *resultView = tabs("result").first();
    auto *time = resultView->findChild<QLabel *>("querytimetextfield");
    ASSERT_TRUE(time);
    EXPECT_TRUE(time->isVisibleTo(resultView));
    EXPECT_TRUE(QRegularExpression("^Query time: \\d+\\.\\d{3} sec$").match(time->text()).hasMatch())
        << time->text().toStdString();
    auto *stopBar = resultView->findChild<QWidget *>("reloadBar");
    ASSERT_TRUE(stopBar);
    EXPECT_TRUE(stopBar->isVisibleTo(resultView));
    QStringList shownSegments;
    for (QToolButton *segment : stopBar->findChildren<QToolButton *>())
        if (segment->isVisibleTo(resultView))
            shownSegments << segment->objectName() + (segment->isEnabled() ? "" : " (off)");
    EXPECT_EQ(shownSegments, QStringList{"stop (off)"});

    QString script;
    for (int i = 1; i <= 25; ++i)
        script += QString("select %1 from dual;\n").arg(i);
    run(script);
    EXPECT_EQ(window->messageArray().size(), 25);
    const QList<QWidget *> results = tabs("result");
    ASSERT_EQ(results.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(labelOf(results[i]), QString("Result %1").arg(i + 1));
    EXPECT_TRUE(window->totalTimeText().startsWith("25 queries executed"))
        << window->totalTimeText().toStdString();
    EXPECT_EQ(tabs("message").size(), 1);
    EXPECT_FALSE(sheet("errorAlert"));
}

// Program units ended by "/" lines, the middle one holding alternative-quote strings with quotes inside.
const QString kThreeUnits = "CREATE OR REPLACE PROCEDURE p1 IS\nBEGIN\n  NULL;\nEND;\n/\n"
                            "CREATE OR REPLACE FUNCTION f2(x NUMBER) RETURN VARCHAR2 IS\nBEGIN\n"
                            "  RETURN q'[ o.owner = ']'||TO_CHAR(x)||q'[' ]';\nEND;\n/\n"
                            "CREATE OR REPLACE PROCEDURE p3 IS\nBEGIN\n  NULL;\nEND;\n/\n";

TEST_F(QueryWindowOnStandin, ScriptOfUnitsWithAlternativeQuotesRunsAsThreeStatements)
{
    openWindow();
    run(kThreeUnits);
    EXPECT_FALSE(sheet("errorAlert"));
    const QList<QVariantMap> &messages = window->messageArray();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].value("query").toString().contains("PROCEDURE p1"));
    EXPECT_TRUE(messages[1].value("query").toString().contains("q'[' ]';\nEND;"));
    EXPECT_TRUE(messages[2].value("query").toString().contains("PROCEDURE p3"));
    EXPECT_TRUE(window->totalTimeText().startsWith("3 queries executed"))
        << window->totalTimeText().toStdString();
}

// A script written for the command-line client runs in the query tab as it does there: its remark
// header says nothing, each setting and refused command has its own message row, and every statement
// after them runs (none after EXIT).
TEST_F(QueryWindowOnStandin, AScriptWithARemarkHeaderRunsItsStatements)
{
    openWindow();
    run("rem\nrem regions.sql; it's the authors'\nSET ECHO OFF\nPROMPT Creating REGIONS ....\n"
        "CREATE TABLE REGIONS (REGION_ID NUMBER NOT NULL);\nREM the rows\nINSERT INTO REGIONS VALUES (1);\n"
        "@@more.sql\nINSERT INTO REGIONS VALUES (2);\nCOMMIT;\nEXIT\nINSERT INTO REGIONS VALUES (3);\n");
    QStringList rows;
    for (const QVariantMap &entry : window->messageArray())
        rows << entry.value("query").toString() + " | " +
                    entry.value("message").toString().section(',', 0, 0);
    EXPECT_EQ(rows,
              QStringList({"SET ECHO OFF | Skipped : client command not sent to the server",
                           "PROMPT Creating REGIONS .... | Skipped : client command not sent to the server",
                           "CREATE TABLE REGIONS (REGION_ID NUMBER NOT NULL) | OK",
                           "INSERT INTO REGIONS VALUES (1) | Affected rows : 1",
                           "@@more.sql | Error : client command not run: it runs another script file",
                           "INSERT INTO REGIONS VALUES (2) | Affected rows : 1", "COMMIT | Affected rows : 0",
                           "EXIT | Ended : the rest of the text is not run"}))
        << rows.join("\n").toStdString();
    auto *c = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
    std::unique_ptr<SQLResult> count = c->queryString("SELECT COUNT(*) FROM REGIONS");
    ASSERT_TRUE(count) << c->getLastErrorMessage().toStdString();
    EXPECT_EQ(count->fetchRowAsArray().toList().value(0).toInt(), 2);
    count->fetchIsOver();
}

// A mistyped statement is no client command: it goes to the server, whose error is its message row,
// and the statements after it run.
TEST_F(QueryWindowOnStandin, AMistypedStatementIsAnsweredByTheServer)
{
    openWindow();
    run("bogus stuff;\nselct 1 from dual;\nSELECT 1 FROM dual;\n");
    QStringList rows;
    for (const QVariantMap &entry : window->messageArray())
        rows << entry.value("query").toString() + " | " +
                    entry.value("message").toString().section(',', 0, 0);
    EXPECT_EQ(rows, QStringList({"bogus stuff | Error : ORA-00900: invalid SQL statement",
                                 "selct 1 from dual | Error : ORA-00900: invalid SQL statement",
                                 "SELECT 1 FROM dual | OK"}))
        << rows.join("\n").toStdString();
    EXPECT_TRUE(window->totalTimeText().startsWith("3 queries executed"))
        << window->totalTimeText().toStdString();
}

TEST_F(QueryWindowOnStandin, FailingStatementShowsTheServersMessageAndNoTab)
{
    openWindow();
    QVariantMap finished;
    const quint64 token = NotificationCenter::defaultCenter().addObserver(
        QueryBuildViewDidRunQueryNotification, nullptr,
        [&](const Notification &n) { finished = n.userInfo; });
    run("select * from NOPE", kRunMaskRun | kRunMaskExplain);
    NotificationCenter::defaultCenter().removeObserver(token);
    QMessageBox *alert = sheet("errorAlert");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->informativeText().contains("ORA-00942")) << alert->informativeText().toStdString();
    EXPECT_TRUE(finished.value("error").toString().contains("ORA-00942"));
    EXPECT_TRUE(tabs("result").isEmpty());
    EXPECT_TRUE(tabs("explain").isEmpty());
}

TEST_F(QueryWindowOnStandin, MarkersAreAskedOnceAndReplacedByLiterals)
{
    openWindow();
    QStringList asked;
    window->parameterDialogAnswer = [&](const QStringList &names) -> std::optional<QVariantMap> {
        asked = names;
        return QVariantMap{{"a", "1"}, {"b", "x"}};
    };
    run("select [$a], [$b], [$a] from dual");
    EXPECT_EQ(asked, (QStringList{"a", "b"}));
    EXPECT_EQ(window->sqlStringForRunning(), "select '1', 'x', '1' from dual");
    ASSERT_EQ(tabs("result").size(), 1);
    EXPECT_EQ(rowsOf(tabs("result").first()), 1);

    // Byte positions and lengths agree on non-ASCII text; brackets that are no markers stay.
    SQLConnection *c = window->sqlConnection();
    const QString text = QString::fromUtf8("select 'äöü€', [$wert], [a], [$] from dual where x = [$wert]");
    EXPECT_EQ(CollectParameterMarkerNames(text, c), QStringList{"wert"});
    EXPECT_EQ(SubstituteParameterMarkers(text, {{"wert", QString::fromUtf8("ü'")}}, c),
              QString::fromUtf8("select 'äöü€', 'ü''', [a], [$] from dual where x = 'ü'''"));
}

TEST_F(QueryWindowOnStandin, CancelledDialogStopsAndTheNextRunRuns)
{
    openWindow();
    int cancelled = 0, ran = 0;
    const quint64 t1 = NotificationCenter::defaultCenter().addObserver(
        QueryBuildViewDidCancelRunQueryNotification, nullptr, [&](const Notification &) { ++cancelled; });
    const quint64 t2 = NotificationCenter::defaultCenter().addObserver(
        QueryBuildViewDidRunQueryNotification, nullptr, [&](const Notification &) { ++ran; });
    window->parameterDialogAnswer = [](const QStringList &) -> std::optional<QVariantMap> {
        return std::nullopt;
    };
    run("select [$a] from dual");
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(window->isRunningSQL());
    EXPECT_TRUE(sheet("stopAlert"));
    closeSheets();
    // The stop requests of the cancelled run do not skip this one.
    run("select 1 from dual");
    NotificationCenter::defaultCenter().removeObserver(t1);
    NotificationCenter::defaultCenter().removeObserver(t2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(tabs("result").size(), 1);
    EXPECT_FALSE(sheet("errorAlert"));
}

TEST_F(QueryWindowOnStandin, DBMSOutputShowsInItsTab)
{
    openWindow();
    run("BEGIN DBMS_OUTPUT.PUT_LINE('hello'); END;");
    ASSERT_EQ(tabs("dbmsoutput").size(), 1);
    EXPECT_EQ(window->dbmsOutputText().trimmed(), "hello");
    // The block's message claims no affected rows.
    ASSERT_EQ(window->messageArray().size(), 1);
    const QString said = window->messageArray().first().value("message").toString();
    EXPECT_TRUE(said.startsWith("OK, Time: ")) << said.toStdString();
    // After a run without result grids the message tab is the one selected; the output waits on its own.
    EXPECT_EQ(QueryBuildViewBase::tabIdentifier(window->tabViewForSQLResult()->currentWidget()), "message");
    run("select 1 from dual");
    EXPECT_TRUE(tabs("dbmsoutput").isEmpty()) << "no output, no tab";
}

TEST_F(QueryWindowOnStandin, ExplainShowsThePlanOrTheServersMessage)
{
    openWindow();
    sql("CREATE TABLE T (A NUMBER PRIMARY KEY, B VARCHAR2(10))");
    run("select * from T where A = 1", kRunMaskExplain);
    ASSERT_EQ(tabs("explain").size(), 1);
    EXPECT_EQ(labelOf(tabs("explain").first()), "Explain");
    EXPECT_EQ(headingsOf(tabs("explain").first()),
              (QStringList{"OPERATION", "OBJECT", "OPTIMIZER", "COST", "CARDINALITY", "BYTES",
                           "PARTITION START", "PARTITION ID", "ACCESS PREDICATES", "FILTER PREDICATES"}));
    EXPECT_GE(rowsOf(tabs("explain").first()), 2) << "the statement row and its operations";
    EXPECT_FALSE(sheet("errorAlert"));

    run("select * from NOPE", kRunMaskExplain);
    EXPECT_TRUE(tabs("explain").isEmpty());
    QMessageBox *alert = sheet("errorAlert");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->informativeText().contains("ORA-00942")) << alert->informativeText().toStdString();
}

TEST_F(QueryWindowOnStandin, StopEndsLongRunsAndTheNextRunSucceeds)
{
    openWindow();
    sql("CREATE TABLE N (X NUMBER)");
    for (int i = 0; i < 40; ++i)
        sql(QString("INSERT INTO N VALUES (%1)").arg(i));
    sql("COMMIT");
    const QString statements[] = {"select count(*) from N a, N b, N c, N d, N e, N f",
                                  "BEGIN DBMS_LOCK.SLEEP(600); END;"};
    for (const QString &statement : statements) {
        window->setSQLEditorString(statement);
        window->runSQL(statement, kRunMaskRun);
        RunEventsFor(700); // the stop must come while the statement runs at the server
        ASSERT_TRUE(window->isRunningSQL()) << statement.toStdString();
        // Both runs take far longer than the wait: only the stop ends them within it.
        window->stopRunningSQL();
        waitForRun();
        EXPECT_FALSE(window->isRunningSQL() || window->isWorkerBusy())
            << "the stop to end the run: " << statement.toStdString();
        EXPECT_TRUE(sheet("stopAlert")) << statement.toStdString();
        EXPECT_FALSE(sheet("errorAlert")) << "no second sheet for the cancel: " << statement.toStdString();
        closeSheets();
        run("select 7 from dual");
        ASSERT_EQ(tabs("result").size(), 1) << statement.toStdString();
        EXPECT_FALSE(sheet("errorAlert"));
    }
}

} // namespace

namespace {

TEST_F(QueryWindowOnStandin, CompletionAfterSelectListsTheFromItemsAsTables)
{
    // The Oracle grammar's candidates at the caret after SELECT: the tables and the alias of the FROM
    // list, each an entry with the table image.
    openWindow();
    KRVQueryEditor *editor = window->editor();
    editor->setString("SELECT  FROM emp e, dept");
    editor->setSelectedRange(KorvaneRange{7, 0});
    const std::optional<QList<QVariantMap>> candidates = editor->objectPossibleIdents("");
    ASSERT_TRUE(candidates.has_value());
    QStringList names;
    for (const QVariantMap &c : *candidates)
        names << QString("%1 %2").arg(c.value("name2").toString()).arg(c.value("mask").toInt());
    EXPECT_EQ(names, QStringList({"EMP 4", "E 8", "DEPT 4"}));
    const QString image = QChar(1) + QString("11");
    const QStringList entries = window->queryEditorIdentifierKeywordsWithParsingIdentifiers(editor, {});
    EXPECT_EQ(namedInTheText(entries), QStringList({"EMP" + image, "E" + image, "DEPT" + image}));
    // A select item is an expression: the built-in functions follow the text's names.
    EXPECT_EQ(entries.value(3), "ABS(n)" + QString(QChar(1)) + "13");
}

// Typing as a user types into the window's editor on the demo schema: the completion timer opens the
// list, and the list is what the window's source gives for the caret.
class QueryWindowTyping : public QueryWindowOnStandin
{
protected:
    // Types the text into the editor holding only after, before it; the last character typed alone with
    // no list open, then the list the completion timer opens (after a blank, where the timer opens none,
    // a forced request's list). The entries of the list for the caret; "(no list)" when none opened.
    QStringList typeAndList(const QString &text, const QString &after = QString())
    {
        KRVQueryEditor *editor = window->editor();
        KorvaneScintillaView *v = editor->scintillaView();
        editor->setString(after);
        editor->setSelectedRange(KorvaneRange{0, 0});
        v->setFocus();
        // Lines typed one by one, each ended with the Return key.
        const QStringList lines = text.chopped(1).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(v, Qt::Key_Return);
            QTest::keyClicks(v, lines[i]);
        }
        QTest::qWait(50); // the typed lines' queued work runs before their list is cancelled
        v->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        QTest::keyClicks(v, text.right(1));
        if (text.endsWith(' '))
            editor->scintillaView()->showAutocompletion(true);
        RunEventsUntil([&] { return v->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }, 10000);
        if (!v->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE))
            return {"(no list)"};
        // A picture of the open list where one is asked for (KORVANE_SCREENSHOT_DIR, an X display).
        if (const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
            QTest::qWait(300); // a picture waits for the list's painting
            QGuiApplication::primaryScreen()
                ->grabWindow(0, 0, 0, 900, 700)
                .save(QDir(dir).filePath(QString("query-completion-%1.png").arg(++pictures)));
        }
        const QString word = v->autoCompletionWord().isEmpty() && v->currentCharacter() == "."
                                 ? QString(".")
                                 : v->autoCompletionWord();
        return QString::fromUtf8(editor->suggestionList(word, editor->currentParsingIdentifierNames()))
            .split(QChar(10));
    }
    int pictures = 0;
};

QStringList namesOf(const QStringList &entries, int image)
{
    QStringList names;
    const QString tail = QChar(1) + QString::number(image);
    for (const QString &entry : entries)
        if (entry.endsWith(tail))
            names << entry.chopped(tail.size());
    return names;
}

// After "e." the alias's table stands for its columns, loaded from the schema on demand; where a table
// may stand the schema's tables and views are offered, after FROM and for a typed prefix alike.
TEST_F(QueryWindowTyping, ColumnsAfterTheAliasDotAndTheSchemasTablesWhereATableStands)
{
    openDemoWindow();
    const QStringList afterDot = typeAndList("select * from emp e where e.");
    EXPECT_EQ(namesOf(afterDot, 20).mid(0, 3), QStringList({"EMPNO", "ENAME", "JOB"}))
        << afterDot.join("|").toStdString();
    EXPECT_EQ(namesOf(afterDot, 11), QStringList()) << "neither the table nor the alias after its dot";
    EXPECT_EQ(window->editor()->scintillaView()->getGeneralProperty(QsciScintillaBase::SCI_AUTOCPOSSTART),
              static_cast<long>(QString("select * from emp e where e.").size()));

    // A letter typed after the dot narrows the columns; the alias's table stays the one asked about.
    const QStringList afterLetter = typeAndList("select * from emp e where e.E");
    EXPECT_EQ(namesOf(afterLetter, 20), QStringList({"EMPNO", "ENAME"}))
        << afterLetter.join("|").toStdString();

    const QStringList afterFrom = typeAndList("select * from ");
    EXPECT_TRUE(namesOf(afterFrom, 11).contains("DEPT")) << afterFrom.join("|").toStdString();
    EXPECT_TRUE(namesOf(afterFrom, 11).contains("EMP")) << afterFrom.join("|").toStdString();
    EXPECT_EQ(namesOf(afterFrom, 20), QStringList());

    const QStringList prefix = typeAndList("select * from de");
    EXPECT_EQ(namesOf(prefix, 11), QStringList({"DEPT"})) << prefix.join("|").toStdString();
}

// The editor switched to MySQL asks the engine's MySQL grammar: inside a procedure being typed (no END
// yet) the query's tables and alias, each with the table image, then the block's variable and the
// procedure's parameter (variables have no image).
TEST_F(QueryWindowOnStandin, CompletionInAMySQLProcedureListsItsQuerysTablesAndAliases)
{
    openWindow();
    KRVQueryEditor *editor = window->editor();
    editor->setSQLLanguage(kServerTypeMySQL, 80000);
    const QString before = "DELIMITER //\nCREATE PROCEDURE p(a INT) BEGIN DECLARE v INT; SELECT ";
    editor->setString(before + " FROM emp e, dept; ");
    editor->setSelectedRange(KorvaneRange{static_cast<int>(before.size()), 0});
    const QString image = QChar(1) + QString("11");
    EXPECT_EQ(namedInTheText(window->queryEditorIdentifierKeywordsWithParsingIdentifiers(editor, {})),
              QStringList({"emp" + image, "e" + image, "dept" + image, "v", "a"}));
}

// The editor switched to PostgreSQL asks the engine's PostgreSQL grammar: inside a function's body,
// parsed again, the body's query's tables and alias, each with the table image, then the block's
// variable and the function's parameter; a caret in the second function's body answers from that body.
TEST_F(QueryWindowOnStandin, CompletionInAPostgreSQLFunctionBodyListsItsQuerysTablesAndAliases)
{
    openWindow();
    KRVQueryEditor *editor = window->editor();
    editor->setSQLLanguage(kServerTypePostgreSQL, 90600);
    const QString image = QChar(1) + QString("11");
    const QString first = "CREATE FUNCTION f(a int) RETURNS int AS $$ DECLARE v int; BEGIN SELECT ";
    editor->setString(first + " FROM emp e, dept; END $$ LANGUAGE plpgsql;");
    editor->setSelectedRange(KorvaneRange{static_cast<int>(first.size()), 0});
    const QStringList inFirst =
        namedInTheText(window->queryEditorIdentifierKeywordsWithParsingIdentifiers(editor, {}));
    EXPECT_EQ(inFirst, QStringList({"emp" + image, "e" + image, "dept" + image, "v", "a"}));

    const QString second = "CREATE FUNCTION f() AS $$ SELECT a FROM emp $$ LANGUAGE sql;\n"
                           "CREATE FUNCTION g() AS $$ SELECT ";
    editor->setString(second + " FROM loc l $$ LANGUAGE sql;");
    editor->setSelectedRange(KorvaneRange{static_cast<int>(second.size()), 0});
    const QStringList inSecond =
        namedInTheText(window->queryEditorIdentifierKeywordsWithParsingIdentifiers(editor, {}));
    EXPECT_EQ(inSecond, QStringList({"loc" + image, "l" + image}));
}

// Typed into the window's editor switched to PostgreSQL, inside a function body that the text after the
// caret closes: the list holds the body's table, the block's variable and the function's parameter (no
// image for either), and after the FOR loop variable's dot the loop query's columns with the column
// image; a second function's body offers its own parameter, not the first one's.
TEST_F(QueryWindowTyping, PostgreSQLFunctionBodiesListTheirParametersVariablesAndLoopColumns)
{
    openWindow();
    window->editor()->setSQLLanguage(kServerTypePostgreSQL, 90600);
    const QString table = QChar(1) + QString("11");
    const QString column = QChar(1) + QString("20");

    const QStringList inBody =
        typeAndList("CREATE FUNCTION f(a int) RETURNS int AS $$\nDECLARE v int;\nBEGIN\nSELECT ",
                    "FROM emp;\nEND $$ LANGUAGE plpgsql;");
    // The engine's entries come first, the language's words (nothing qualifies the caret) after them.
    EXPECT_EQ(inBody.mid(0, 3), QStringList({"emp" + table, "v", "a"}));

    const QStringList afterLoopDot = typeAndList(
        "CREATE FUNCTION f() RETURNS int AS $$\nBEGIN\nFOR r IN SELECT x, y FROM emp LOOP\nSELECT r.",
        " FROM dept;\nEND LOOP;\nEND $$ LANGUAGE plpgsql");
    EXPECT_EQ(afterLoopDot, QStringList({"x" + column, "y" + column}));

    const QStringList inSecond =
        typeAndList("CREATE FUNCTION f(a int) AS $$ SELECT a FROM emp $$\nLANGUAGE sql;\n"
                    "CREATE FUNCTION g(b int) AS $$\nSELECT ",
                    "FROM loc l $$ LANGUAGE sql;");
    EXPECT_EQ(inSecond.mid(0, 3), QStringList({"loc" + table, "l" + table, "b"}));
}

// Letters typed inside a block offer the block's variables that begin with them (a variable has no
// image), in an Oracle block and in a PostgreSQL function body alike; the other names are filtered out.
TEST_F(QueryWindowTyping, LettersTypedInABlockListItsVariables)
{
    openWindow();
    const QStringList inBlock =
        typeAndList("DECLARE\n v_total NUMBER;\n n NUMBER;\nBEGIN\n v_total := v_t", ";\nEND;");
    EXPECT_EQ(inBlock, QStringList({"v_total"})) << inBlock.join("|").toStdString();

    window->editor()->setSQLLanguage(kServerTypePostgreSQL, 90600);
    const QStringList inBody = typeAndList(
        "CREATE FUNCTION f(a_in int) RETURNS int AS $$\nDECLARE v_total int;\nBEGIN\nv_total := v",
        ";\nEND $$ LANGUAGE plpgsql;");
    EXPECT_TRUE(inBody.contains("v_total")) << inBody.join("|").toStdString();
    EXPECT_FALSE(inBody.contains("a_in")) << inBody.join("|").toStdString();
}

TEST_F(QueryWindowOnStandin, OnlyTheSelectedRunTabIsShown)
{
    openWindow();
    for (bool below : {true, false}) {
        window->setShowsResultBelowEditor(below);
        run("select 1 A from dual; select 2 B from dual", kRunMaskRun);
        run("select 1 A from dual", kRunMaskRun | kRunMaskExplain);
        QTabWidget *view = window->tabViewForSQLResult();
        ASSERT_GE(view->count(), 2) << below;
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < view->count(); ++i)
                EXPECT_EQ(view->widget(i)->isVisible(), view->currentIndex() == i)
                    << below << " " << QueryBuildViewBase::tabIdentifier(view->widget(i)).toStdString();
            view->setCurrentIndex(view->count() - 1);
            QApplication::processEvents();
        }
    }
}

TEST_F(QueryWindowOnStandin, ClosingWithAnEditedResultAsksAndDontSaveLetsTheNextCloseGo)
{
    // Runs commit as they go: nothing but the edited row is left to ask about.
    SetUserDefaultValue("preferences", QVariantMap{{"fAutoCommit", true}});
    openWindow();
    sql("CREATE TABLE T (A VARCHAR2(10))");
    sql("INSERT INTO T VALUES ('one')");
    sql("COMMIT");
    run("select A from T", kRunMaskRun | kRunMaskExplain);
    ASSERT_EQ(tabs("result").size(), 1);
    SQLDatasetView *grid = qobject_cast<KRVSQLDatasetView *>(tabs("result").value(0))->datasetViewObject();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(window->tabShouldClose(nullptr)) << "browsing: nothing to ask";

    AddGridRow(grid);
    ASSERT_EQ(GridStateOf(grid), kGridInsert);
    SetGridCurrentRowValue(grid, "A", "two");
    EXPECT_FALSE(window->tabShouldClose(nullptr)) << "the edit is not dropped without a question";
    QMessageBox *question = sheet("wanttosave");
    ASSERT_TRUE(question);
    QPushButton *dontSave = question->findChild<QPushButton *>("donotsave");
    ASSERT_TRUE(dontSave);
    dontSave->click();
    QApplication::processEvents();
    EXPECT_EQ(GridStateOf(grid), kGridBrowse) << "the edit dropped";
    EXPECT_TRUE(window->tabShouldClose(nullptr));
}

// Of two result grids, the one in front shows its bars and its status is the window's, as it changes;
// the one behind and a message tab in front leave the window's status alone.
TEST_F(QueryWindowOnStandin, TheResultInFrontShowsItsBarsAndItsStatusIsTheWindows)
{
    openWindow();
    sql("CREATE TABLE T (A NUMBER)");
    for (int i = 1; i <= 3; ++i)
        sql(QString("INSERT INTO T VALUES (%1)").arg(i));
    sql("COMMIT");
    const auto barHidden = [](QWidget *result) {
        return result->findChild<QWidget *>("reloadBar")->isHidden();
    };
    for (bool below : {false, true}) {
        window->setShowsResultBelowEditor(below);
        run("select A from T; select A from T where A > 1", kRunMaskRun);
        QTabWidget *view = window->tabViewForSQLResult();
        const QList<QWidget *> results = tabs("result");
        ASSERT_EQ(results.size(), 2) << below;
        SQLDatasetView *first = qobject_cast<KRVSQLDatasetView *>(results[0])->datasetViewObject();
        SQLDatasetView *second = qobject_cast<KRVSQLDatasetView *>(results[1])->datasetViewObject();
        ASSERT_TRUE(first && second);

        view->setCurrentWidget(results[1]);
        QApplication::processEvents();
        EXPECT_TRUE(barHidden(results[0])) << below;
        EXPECT_FALSE(barHidden(results[1])) << below;
        const QString before = window->statusString();
        GridTable(second)->selectRow(1);
        EXPECT_NE(window->statusString(), before) << "the row move reaches the window: " << below;
        EXPECT_EQ(window->statusString(), GridStatus(second)) << below;
        const QString shown = window->statusString();
        GridTable(first)->selectRow(2);
        EXPECT_EQ(window->statusString(), shown) << "the grid behind is not followed: " << below;

        view->setCurrentWidget(results[0]);
        QApplication::processEvents();
        EXPECT_FALSE(barHidden(results[0])) << below;
        EXPECT_TRUE(barHidden(results[1])) << below;
        EXPECT_EQ(window->statusString(), GridStatus(first)) << below;
        if (!below) {
            view->setCurrentWidget(tabs("message").value(0));
            QApplication::processEvents();
            EXPECT_EQ(window->statusString(), "");
            GridTable(first)->selectRow(0);
            EXPECT_EQ(window->statusString(), "") << "no grid is followed behind the message tab";
        }
    }
}

TEST_F(QueryWindowOnStandin, MovingTheResultsBelowTheEditorKeepsTheSelectedRowInSight)
{
    openWindow();
    sql("CREATE TABLE T (A NUMBER)");
    for (int i = 1; i <= 100; ++i)
        sql(QString("INSERT INTO T VALUES (%1)").arg(i));
    sql("COMMIT");
    window->setShowsResultBelowEditor(false);
    run("select A from T", kRunMaskRun);
    ASSERT_EQ(tabs("result").size(), 1);
    QTableView *table = GridTable(qobject_cast<KRVSQLDatasetView *>(tabs("result")[0])->datasetViewObject());
    const auto inSight = [table](int row) {
        const int top = table->rowViewportPosition(row);
        return top >= 0 && top + table->rowHeight(row) <= table->viewport()->height();
    };
    table->selectRow(90);
    ASSERT_TRUE(RunEventsUntil([&] { return inSight(90); }, 10000)) << "row 90 scrolled to while in front";
    window->setShowsResultBelowEditor(true);
    ASSERT_EQ(window->tabViewForSQLResult()->indexOf(tabs("result")[0]), 0);
    EXPECT_TRUE(RunEventsUntil([&] { return inSight(90); }, 10000)) << "row 90 in sight in the pane below";
    EXPECT_LT(table->viewport()->height(), 600) << "the pane below is the smaller one";
}

// The profile and status switch is stored at once and counts from the next run; only a window that
// shows run tabs says so.
TEST_F(QueryWindowOnStandin, ProfileAndStatusSwitchTellsThatItCountsFromTheNextRun)
{
    openWindow();
    struct Case
    {
        QString statement; // run first; empty: nothing run
        bool on;
        bool told;
    };
    const Case cases[] = {
        {"", true, false},
        {"select 1 from dual", false, true},
        {"select 2 from dual", true, true},
    };
    for (const Case &c : cases) {
        if (!c.statement.isEmpty())
            run(c.statement);
        window->setShowsProfileAndStatus(c.on);
        EXPECT_EQ(GetUserDefaultValue(0, "preferences").toMap().value("ShowProfileAndStatus").toBool(), c.on);
        QMessageBox *told = sheet("changeAppliedAlert");
        EXPECT_EQ(told != nullptr, c.told) << c.statement.toStdString();
        if (told) {
            EXPECT_EQ(told->informativeText(), "The change will be reflected in next running.");
            told->accept();
        }
    }
}

class NamedQueryWindow : public PlainQueryWindow
{
public:
    using PlainQueryWindow::PlainQueryWindow;
    QString entityName() const override { return QString("Q"); }
    QString preferenceTableName() const override { return QString("_query_Q"); }
};

// A named window keeps its column widths per result grid at close, keyed by position when there are
// several; an unnamed one keeps nothing.
TEST_F(QueryWindowOnStandin, ClosingANamedWindowKeepsTheWidthsOfEachResult)
{
    openWindow();
    const auto stored = [this](const QString &table) {
        return GetServerPrefsUserDefaultValue(server->serverType(), server->name(), server->qcxSync(),
                                              server->qcxLoginUserUUID(), server->qcxProjectUUID(), QString(),
                                              "SCOTT", table, 1, "fieldwidth")
            .toMap();
    };
    struct Case
    {
        bool named;
        QString script;
        QStringList keys;
    };
    const Case cases[] = {
        {true,
         "select 1 A from dual; select 2 B from dual; select 3 C from dual",
         {"result 1", "result 2", "result 3"}},
        {true, "select 1 A, 2 B from dual", {"A", "B"}},
        {false, "select 1 A from dual; select 2 B from dual", {}},
    };
    window->tabWillClose();
    for (const Case &c : cases) {
        SetServerPrefsUserDefaultValue(server->serverType(), server->name(), server->qcxSync(),
                                       server->qcxLoginUserUUID(), server->qcxProjectUUID(), QString(),
                                       QString(), "SCOTT", c.named ? "_query_Q" : "_query_", 1, QString(),
                                       QVariantMap());
        window.reset();
        window = c.named ? std::make_unique<NamedQueryWindow>(QString(), schema)
                         : std::make_unique<PlainQueryWindow>(QString(), schema);
        host->layout()->addWidget(window->view());
        QApplication::processEvents();
        run(c.script);
        // The user widens each grid's first column, each by its own amount.
        const QList<QWidget *> results = tabs("result");
        for (int i = 0; i < results.size(); ++i)
            GridTable(qobject_cast<KRVSQLDatasetView *>(results[i])->datasetViewObject())
                ->horizontalHeader()
                ->resizeSection(0, 150 + 10 * i);
        window->tabWillClose();
        const QVariantMap widths = stored(c.named ? "_query_Q" : "_query_");
        EXPECT_EQ(widths.keys(), c.keys) << c.script.toStdString();
        if (c.keys.value(0) == "result 1") {
            EXPECT_EQ(widths.value("result 2").toMap().value("B").toInt(), 160)
                << "the second grid's own widths";
        }
    }
    window.reset();
}

// Replacing the text is no edit; typing is, and each change of the flag is told once.
TEST_F(QueryWindowOnStandin, OnlyTypingMarksTheTextEditedAndEachChangeIsTold)
{
    openWindow();
    int told = 0;
    const quint64 token = NotificationCenter::defaultCenter().addObserver(
        QueryBuildViewDidChangeSqlEditedStateNotification, nullptr, [&](const Notification &n) {
            if (n.object.value<QObject *>() == window.get())
                ++told;
        });
    window->setSQLEditorString("select 1 from dual");
    EXPECT_FALSE(window->isSqlEdited());
    EXPECT_EQ(told, 0);
    window->editor()->scintillaView()->insert("x");
    window->editor()->scintillaView()->insert("y");
    EXPECT_TRUE(window->isSqlEdited());
    EXPECT_EQ(told, 1) << "one change of the flag";
    window->setSqlEdited(false);
    EXPECT_EQ(told, 2);
    NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
