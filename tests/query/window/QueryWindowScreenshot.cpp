// A picture of a query window on a stand-in server: results below the editor after a run, with the
// result and explain tabs. Usage: query_window_screenshot OUTPUT.png (under a display, e.g. xvfb-run).

#include "tests/query/window/QueryWindowFixture.h"

#include <QScreen>

namespace {

TEST_F(QueryWindowOnStandin, Screenshot)
{
    openWindow();
    sql("CREATE TABLE EMP (EMPNO NUMBER PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER)");
    const char *names[] = {"KING", "BLAKE", "CLARK", "JONES", "SCOTT", "FORD"};
    for (int i = 0; i < 6; ++i)
        sql(QString("INSERT INTO EMP VALUES (%1, '%2', %3)").arg(7800 + i).arg(names[i]).arg(1000 + 450 * i));
    sql("COMMIT");
    host->resize(1000, 700);
    run("select EMPNO, ENAME, SAL from EMP where SAL > 1000 order by SAL", kRunMaskRun | kRunMaskExplain);
    window->editor()->setSelectedRange(KorvaneRange{0, 0});
    QApplication::processEvents();
    const char *output = getenv("KORVANE_SCREENSHOT");
    ASSERT_TRUE(output);
    ASSERT_TRUE(host->grab().save(QString::fromLocal8Bit(output)));
}

} // namespace
