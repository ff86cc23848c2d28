// The table data window over the demo schema, on the demo connection as the demo set-up saves it:
// rows added and changed through its join view, which has neither ROWID nor key.

#include "DemoTableWindowFixture.h"

// A row added through the view, with only some cells typed, is read back as the server holds it (the
// join fills the department's location), and a second change of the same row saves.
TEST_F(DemoViewWindow, ARowAddedThroughAJoinViewIsReadBackAndChangesAgain)
{
    TableView *window = openView("EMP_DETAILS");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_EQ(window->sqlExecuter()->lastErrorMessage(), "");
    const int ename = columnNamed(grid, "ENAME");
    const int sal = columnNamed(grid, "SAL");
    const int loc = columnNamed(grid, "LOC");
    ASSERT_TRUE(ename >= 0 && sal >= 0 && loc >= 0);
    ConfirmationAnswer boxes("none"); // any box is closed and its text kept

    const int row = addRowTyping(window, {{"EMPNO", "7999"}, {"ENAME", "NEWBIE"}, {"DNAME", "SALES"}});
    ASSERT_GE(row, 0);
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

// The bad day: the server refuses the read-back of the new row. Its error is told, the insert stays
// saved, and the grid keeps what was typed.
TEST_F(DemoViewWindow, AReadBackTheServerRefusesIsToldAndTheInsertStays)
{
    TableView *window = openView("EMP_DETAILS");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ConfirmationAnswer boxes("none");
    const int row = addRowTyping(window, {{"EMPNO", "7998"}, {"ENAME", "LATER"}, {"DNAME", "SALES"}});
    ASSERT_GE(row, 0);
    standin::FaultSwitches faults;
    faults.dropAfterFetches = 0;
    faults.fetchText = "EMP_DETAILS\" where";
    faults.fetchFailCode = 1555;
    ASSERT_GE(server->setFaults(faults), 0);
    ASSERT_TRUE(saveFromTheMenu(window)) << "the insert to end";
    EXPECT_TRUE(RunEventsUntil([&] { return boxes.alerts.join(" ").contains("ORA-01555"); }, 5000))
        << boxes.alerts.join(" | ").toStdString();
    EXPECT_GT(server->setFaults({}), 0) << "the read-back's fetch failed";
    EXPECT_EQ(queryAsDemo("SELECT ENAME FROM EMP WHERE EMPNO = 7998"), "LATER");
    EXPECT_EQ(grid->tableModel()->index(row, columnNamed(grid, "ENAME")).data().toString(), "LATER");
    EXPECT_EQ(grid->state(), kGridBrowse);
}
