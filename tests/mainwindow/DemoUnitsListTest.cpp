// The demo schema's PL/SQL units in the main window's object list, each under its kind, as a new user
// meets them. With KORVANE_SCREENSHOT_DIR set, a picture of the package list is saved there.

#include "MainWindowFixture.h"
#include "mainwindow/KorvaneMainResources.h"
#include "support/DemoUnits.h"

#include <QFile>

namespace {

class DemoUnits : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        QStringList statements = {
            "CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14), LOC VARCHAR2(13))",
            "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), JOB VARCHAR2(9), "
            "SAL NUMBER(7,2), DEPTNO NUMBER(2))"};
        statements << DemoUnitStatements();
        ASSERT_GT(statements.size(), 5);
        runAsScott(statements);
        saveConnection("KORVANE_DEMO", "scott");
        main = started();
        const TAdmServerPtr server = openFirstConnection(*main);
        ASSERT_TRUE(server && server->Active());
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex root = tree->index(0, 0);
        // Selecting the schema lists its objects and resets the tree: root is stale after it.
        for (int r = 0; r < tree->rowCount(root); ++r) {
            if (tree->index(r, 0, root).data().toString() == "SCOTT") {
                main->connectionTree()->setCurrentIndex(tree->index(r, 0, root));
                break;
            }
        }
        RunPostedCalls(); // the selection's queued updates
        main->window()->resize(1200, 600);
    }
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    QStringList listed() const
    {
        QAbstractItemModel *model = main->objectListModel();
        QStringList names;
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        return names;
    }

    std::unique_ptr<MainWindowUnderTest> main;
};

} // namespace

TEST_F(DemoUnits, EachUnitIsListedUnderItsKind)
{
    const struct
    {
        const char *action;
        QStringList names;
    } kinds[] = {
        {"StoredProcButton:", {"DEPT_HEADCOUNT", "RAISE_SALARY"}},
        {"TriggerButton:", {"EMP_BIU", "EMP_DETAILS_INS"}},
        {"PackageButton:", {"EMP_PKG"}},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.action);
        ASSERT_TRUE(main->PerformNamedAction(k.action, nullptr));
        RunPostedCalls(); // the command's queued updates
        EXPECT_EQ(listed(), k.names);
    }
    saveScreenshot(main->window(), "demo-packages");
}
