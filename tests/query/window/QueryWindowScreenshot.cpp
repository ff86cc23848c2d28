// Pictures of a query window on a stand-in server: results below the editor after a run, with the
// result and explain tabs and the text pane of the result grid; and the encoding panel of a SQL file
// that is not UTF-8. Usage: KORVANE_SCREENSHOT=OUTPUT.png query_window_screenshot (under a display,
// e.g. xvfb-run); the panel's picture goes beside it, "-encoding" added to its name, and a run of a
// script of three program units holding alternative-quote strings, "-units" added, the completion
// list open in a MySQL procedure's query, "-mysql" added, and the list open in a PostgreSQL function
// body's query, scrolled to the body's table, variable and parameter, "-postgresql" added.

#include "tests/query/window/QueryWindowFixture.h"

#include "grid/EditorViewers.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/TextEditorController.h"
#include "query/window/SQLFileEncodingPanel.h"
#include "tests/grid/GridLookups.h"

#include "Common/ServerType.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace {

// The screen's picture over the window (the completion list is a window of its own), saved beside the
// KORVANE_SCREENSHOT picture with suffix added to its name.
void saveScreenOverHost(QWidget *host, const char *suffix)
{
    const char *output = getenv("KORVANE_SCREENSHOT");
    ASSERT_TRUE(output);
    QString path = QString::fromLocal8Bit(output);
    path.insert(path.lastIndexOf('.'), suffix);
    const QRect frame = host->frameGeometry();
    ASSERT_TRUE(
        host->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path));
}

TEST_F(QueryWindowOnStandin, Screenshot)
{
    InstallEditorViewers();
    openWindow();
    sql("CREATE TABLE EMP (EMPNO NUMBER PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER)");
    const char *names[] = {"KING", "BLAKE", "CLARK", "JONES", "SCOTT", "FORD"};
    for (int i = 0; i < 6; ++i)
        sql(QString("INSERT INTO EMP VALUES (%1, '%2', %3)").arg(7800 + i).arg(names[i]).arg(1000 + 450 * i));
    sql("COMMIT");
    host->resize(1000, 700);
    run("select EMPNO, ENAME, SAL from EMP where SAL > 1000 order by SAL", kRunMaskRun | kRunMaskExplain);
    window->editor()->setSelectedRange(KorvaneRange{0, 0});
    ASSERT_TRUE(window->switchAccessoryEditorToState(1));
    if (KRVSQLDatasetView *grid = window->currentResultDatasetView()) {
        QTableView *table = GridTable(grid->datasetViewObject());
        QApplication::processEvents();
        table->setCurrentIndex(table->model()->index(1, 1));
    }
    QTest::qWait(300); // a picture waits for the painting
    const char *output = getenv("KORVANE_SCREENSHOT");
    ASSERT_TRUE(output);
    const QString path = QString::fromLocal8Bit(output);
    ASSERT_TRUE(host->grab().save(path));

    SQLFileEncodingPanel panel(host.get());
    panel.show();
    QApplication::processEvents();
    QString panelPath = path;
    panelPath.insert(panelPath.lastIndexOf('.'), "-encoding");
    EXPECT_TRUE(panel.grab().save(panelPath));
}

TEST_F(QueryWindowOnStandin, ScriptOfUnitsScreenshot)
{
    openWindow();
    host->resize(1000, 700);
    // The colours a user's preferences give the editor: strings red, keywords blue.
    window->editor()->setSyntaxHighlight(true);
    window->editor()->setSQLLanguage(kServerTypeOracle, 112040);
    KorvaneScintillaView *view = window->editor()->scintillaView();
    view->setStringColor(QColor(0xc0, 0x20, 0x20), false, kServerTypeOracle);
    view->setKeywordColor(QColor(0x20, 0x40, 0xc0), true, kServerTypeOracle);
    run("CREATE OR REPLACE PROCEDURE p1 IS\nBEGIN\n  NULL;\nEND;\n/\n"
        "CREATE OR REPLACE FUNCTION f2(x NUMBER) RETURN VARCHAR2 IS\nBEGIN\n"
        "  RETURN q'[ o.owner = ']'||TO_CHAR(x)||q'[' ]';\nEND;\n/\n"
        "CREATE OR REPLACE PROCEDURE p3 IS\nBEGIN\n  NULL;\nEND;\n/\n");
    EXPECT_EQ(window->messageArray().size(), 3);
    window->editor()->forceColorise();
    window->editor()->setSelectedRange(KorvaneRange{0, 0});
    QTest::qWait(300); // a picture waits for the painting
    const char *output = getenv("KORVANE_SCREENSHOT");
    ASSERT_TRUE(output);
    QString path = QString::fromLocal8Bit(output);
    path.insert(path.lastIndexOf('.'), "-units");
    ASSERT_TRUE(host->grab().save(path));
}

TEST_F(QueryWindowOnStandin, MySQLProcedureCompletionScreenshot)
{
    openWindow();
    host->resize(1000, 700);
    KRVQueryEditor *editor = window->editor();
    editor->setSQLLanguage(kServerTypeMySQL, 80000);
    const QString before = "DELIMITER //\nCREATE PROCEDURE p(a INT)\nBEGIN\n  DECLARE v INT;\n  SELECT ";
    editor->setString(before + "\n  FROM emp e, dept d;\nEND //\nDELIMITER ;\n");
    editor->setSelectedRange(KorvaneRange{static_cast<int>(before.size()), 0});
    QTest::keyClicks(editor->scintillaView(), "dep");
    KorvaneScintillaView *view = editor->scintillaView();
    RunEventsUntil([&] { return view->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }, 10000);
    ASSERT_TRUE(view->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE)) << "the completion list opened";
    QTest::qWait(300); // a picture waits for the list's painting
    saveScreenOverHost(host.get(), "-mysql");
}

TEST_F(QueryWindowOnStandin, PostgreSQLFunctionCompletionScreenshot)
{
    openWindow();
    host->resize(1000, 700);
    KRVQueryEditor *editor = window->editor();
    editor->setSQLLanguage(kServerTypePostgreSQL, 90600);
    const QString before = "CREATE FUNCTION raise_all(p_dept integer) RETURNS integer AS $$\nDECLARE\n"
                           "  v_total integer := 0;\nBEGIN\n  SELECT";
    editor->setString(before + "\n  FROM emp e WHERE e.deptno = p_dept;\n  RETURN v_total;\nEND $$ "
                               "LANGUAGE plpgsql;\n");
    editor->setSelectedRange(KorvaneRange{static_cast<int>(before.size()), 0});
    KorvaneScintillaView *view = editor->scintillaView();
    view->setFocus();
    // After a blank the list opens on request only, the keywords first; End selects its last entry.
    QTest::keyClick(view, Qt::Key_Space);
    editor->scintillaView()->showAutocompletion(true);
    RunEventsUntil([&] { return view->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }, 10000);
    ASSERT_TRUE(view->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE)) << "the completion list opened";
    QTest::keyClick(view, Qt::Key_End);
    QTest::qWait(300); // a picture waits for the list's painting
    saveScreenOverHost(host.get(), "-postgresql");
}

} // namespace
