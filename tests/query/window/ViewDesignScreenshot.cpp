// Pictures of the view designer on a stand-in with the demo schema: the options page, the SQL preview
// of a save and the preview's result. Usage: KORVANE_SCREENSHOT_DIR=FOLDER view_design_screenshot
// (under a display, e.g. xvfb-run).

#include "support/RunEventsUntil.h"
#include "tests/query/window/QueryWindowFixture.h"

#include "model/TAdmSchema.h"
#include "model/TAdmView.h"
#include "query/window/ViewDesign.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

TEST_F(QueryWindowOnStandin, ViewDesignScreenshots)
{
    server = open(kBanner112, "", {"--seed", "scott=" KORVANE_DEMO_SQL});
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->Activate());
    server->GetSchemas(true);
    schema = server->FindDatabase("SCOTT");
    ASSERT_TRUE(schema);
    sql("CREATE VIEW SALES_STAFF AS SELECT EMPNO, ENAME, JOB, SAL FROM EMP WHERE DEPTNO = 30");
    sql("COMMENT ON TABLE SALES_STAFF IS 'Staff of the sales department'");
    schema->GetViews();
    auto view = std::dynamic_pointer_cast<TAdmView>(
        std::static_pointer_cast<TAdmSchema>(schema)->findView("SALES_STAFF"));
    ASSERT_TRUE(view);
    auto *designer = new ViewDesign(view);
    host = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(designer->view());
    layout->addWidget(designer->bottomBarView());
    host->resize(1000, 640);
    host->show();
    QApplication::processEvents();
    const QString folder = QString::fromLocal8Bit(getenv("KORVANE_SCREENSHOT_DIR"));
    ASSERT_FALSE(folder.isEmpty());
    const auto grab = [&](const QString &name) {
        QApplication::processEvents();
        ASSERT_TRUE(host->grab().save(folder + "/" + name));
    };

    designer->setSQLEditorString("SELECT EMPNO, ENAME, JOB, SAL\nFROM EMP\nWHERE DEPTNO = 30 AND SAL > 1200");
    designer->setSqlEdited(true);
    designer->action_preview(2000);
    RunEventsUntil([&] { return !designer->isRunningSQL() && !designer->isWorkerBusy(); }, 20000);
    grab("view-design-result.png");

    QTabWidget *tabs = designer->majorTabView();
    tabs->setCurrentIndex(tabs->count() - 3);
    designer->restrictQueryCheckButton()->setChecked(true);
    designer->restrictQueryMatrix()->button(2)->click();
    designer->constraintNameTextField()->setText("SALES_STAFF_CHK");
    grab("view-design-options.png");

    tabs->setCurrentIndex(tabs->count() - 1);
    grab("view-design-preview.png");
    designer->tabWillClose();
    host.reset();
    delete designer;
}

} // namespace
