// Pictures of a query window on a stand-in server: results below the editor after a run, with the
// result and explain tabs and the text pane of the result grid; and the encoding panel of a SQL file
// that is not UTF-8. Usage: KORVANE_SCREENSHOT=OUTPUT.png query_window_screenshot (under a display,
// e.g. xvfb-run); the panel's picture goes beside it, "-encoding" added to its name.

#include "tests/query/window/QueryWindowFixture.h"

#include "grid/CustomTableView.h"
#include "grid/SQLDatasetView.h"
#include "grid/TextEditorController.h"
#include "query/window/SQLFileEncodingPanel.h"

#include <QScreen>
#include <QTest>

namespace {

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
        CustomTableView *table = grid->datasetViewObject()->dbgrid();
        QApplication::processEvents();
        table->setCurrentIndex(table->model()->index(1, 1));
    }
    QTest::qWait(300);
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

} // namespace
