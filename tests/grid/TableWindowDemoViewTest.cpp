// The table data window over the demo schema, on the demo connection as the demo set-up saves it:
// rows added and changed through its join view, which has neither ROWID nor key.

#include "TableWindowFixture.h"

class DemoViewWindow : public DemoMainWindow, public TableWindowSteps
{
protected:
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        SetUserDefaultValue("preferences",
                            QVariantMap{{"fLimitRecords", true}, {"rpp", 50}, {"fAutoCommit", true}});
        InstallTableDataWindow();
        main = started();
        SelectDemoSchema(main.get());
    }
    void TearDown() override
    {
        closeTableWindows();
        main.reset();
        DemoMainWindow::TearDown();
    }
    TableView *openView(const QString &name) { return openViewOfSelectedSchema(*main, name); }
    QString queryAsDemo(const QString &sql) const
    {
        return firstValueAs(server->port(), "demo", "demo", sql);
    }
    static int columnNamed(SQLDatasetView *grid, const QString &name)
    {
        QAbstractItemModel *model = grid->tableModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == name)
                return c;
        return -1;
    }

    std::unique_ptr<MainWindowUnderTest> main;
};

// A row added through the view, with only some cells typed, is read back as the server holds it (the
// join fills the department's location), and a second change of the same row saves.
TEST_F(DemoViewWindow, ARowAddedThroughAJoinViewIsReadBackAndChangesAgain)
{
    TableView *window = openView("EMP_DETAILS");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_EQ(window->sqlExecuter()->lastErrorMessage(), "");
    const int empno = columnNamed(grid, "EMPNO");
    const int ename = columnNamed(grid, "ENAME");
    const int sal = columnNamed(grid, "SAL");
    const int dname = columnNamed(grid, "DNAME");
    const int loc = columnNamed(grid, "LOC");
    ASSERT_TRUE(empno >= 0 && ename >= 0 && sal >= 0 && dname >= 0 && loc >= 0);
    ConfirmationAnswer boxes("none"); // any box is closed and its text kept

    window->validateMenus();
    QAction *add = window->menuAction("AddRowButton:");
    ASSERT_TRUE(add && add->isEnabled());
    add->trigger();
    const int row = static_cast<int>(grid->numberOfRows()) - 1;
    ASSERT_TRUE(typeIntoCell(grid, row, empno, "7999"));
    ASSERT_TRUE(typeIntoCell(grid, row, ename, "NEWBIE"));
    ASSERT_TRUE(typeIntoCell(grid, row, dname, "SALES"));
    ASSERT_TRUE(saveFromTheMenu(window)) << "the insert to end";
    // The first change says how the row is found; no save says more.
    const auto otherBoxes = [&] {
        QStringList texts = boxes.alerts;
        texts.removeAll("The result holds no primary key of its table: a changed record is found again by "
                        "its values.");
        return texts.join(" | ").toStdString();
    };
    EXPECT_EQ(otherBoxes(), "");
    EXPECT_EQ(queryAsDemo("SELECT LOC FROM EMP_DETAILS WHERE EMPNO = 7999"), "CHICAGO");
    EXPECT_EQ(grid->tableModel()->index(row, loc).data().toString(), "CHICAGO")
        << "the row as the server holds it";
    EXPECT_EQ(grid->tableModel()->index(row, ename).data().toString(), "NEWBIE");

    ASSERT_TRUE(typeIntoCell(grid, row, sal, "1234"));
    ASSERT_TRUE(saveFromTheMenu(window)) << "the update to end";
    EXPECT_EQ(otherBoxes(), "");
    EXPECT_EQ(queryAsDemo("SELECT SAL FROM EMP WHERE EMPNO = 7999"), "1234");
    EXPECT_EQ(grid->tableModel()->index(row, sal).data().toString(), "1234");
}
