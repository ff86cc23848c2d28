// The maintenance window over the stand-in server: a script runs statement by statement, one that
// fails does not stop the rest, and the outcome is listed per statement or shown in the grid.

#include "grid/TableMaintain.h"
#include "StandinGridTest.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "platform/Localized.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts with one committed row, (1, 'one'), in T. prepared() gives a shown window that
// has not run its script yet; the test starts it with startMaintain(), where false lists the
// outcomes and true shows rows in the grid.
class Maintenance : public StandinGridTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startServer("maintain-", {"--user", "s:s"}));
        connection = connect();
        run("CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20))");
        run("INSERT INTO T VALUES (1, 'one')");
        run("COMMIT");
    }
    std::unique_ptr<TableMaintain> prepared(const QString &script)
    {
        auto window = std::make_unique<TableMaintain>();
        window->setConnection(connection.get());
        window->setMaintainsql(script);
        // The connection and the script are set before PrepareShow(), and only then is the window
        // shown.
        EXPECT_TRUE(window->PrepareShow());
        window->showWindow();
        return window;
    }
    // Gives an empty list when the view has no model, so a test fails on its comparison and not on
    // a null pointer.
    static QStringList column(QTableView *list, int c)
    {
        QStringList texts;
        for (int r = 0; list->model() && r < list->model()->rowCount(); ++r)
            texts << list->model()->index(r, c).data().toString();
        return texts;
    }
};

TEST_F(Maintenance, EveryStatementIsListedWithItsOutcome)
{
    // The middle statement names a column T does not have, so it fails between two that succeed.
    std::unique_ptr<TableMaintain> window =
        prepared("UPDATE T SET NAME = 'uno' WHERE ID = 1;\nSELECT NOPE FROM T;\nCOMMIT;");
    EXPECT_TRUE(window->messagegrid()->isHidden()) << "hidden until the first message";
    window->startMaintain(false);
    QTableView *list = window->messagegrid();
    ASSERT_FALSE(list->isHidden());
    EXPECT_TRUE(window->datasetView()->contentView()->isHidden()) << "the list takes the grid's place";
    ASSERT_EQ(list->model()->rowCount(), 3);
    const QStringList messages = column(list, 1);
    EXPECT_EQ(messages[0], Localized("finished"));
    EXPECT_TRUE(messages[1].startsWith("ORA-00904")) << messages[1].toStdString();
    EXPECT_EQ(messages[2], Localized("finished")) << "a failure does not stop the run";
    EXPECT_TRUE(column(list, 0)[1].contains("NOPE"));
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Query");
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Message");
    EXPECT_EQ(list->horizontalHeader()->sectionSize(0), 300);
    EXPECT_EQ(list->horizontalHeader()->sectionSize(1), 200);
    // The COMMIT comes after the failure and still runs, so the first statement's change stands.
    EXPECT_EQ(stored("SELECT NAME FROM T WHERE ID = 1"), "uno");

    // The texts can be selected, not changed.
    list->setCurrentIndex(list->model()->index(0, 1));
    // The cell does open an editor, so its text can be selected; the key typed into it must leave
    // the text unchanged.
    list->edit(list->currentIndex());
    auto *editor = list->findChild<QLineEdit *>("messageCellEditor");
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "x");
    EXPECT_EQ(editor->text(), Localized("finished"));
}

TEST_F(Maintenance, ResultsShowTheLastStatementsRowsAndAnEmptyScriptRunsNothing)
{
    std::unique_ptr<TableMaintain> window = prepared("SELECT ID, NAME FROM T;");
    window->startMaintain(true);
    EXPECT_TRUE(window->messagegrid()->isHidden());
    ASSERT_TRUE(window->datasetView()->dataset());
    // T has a single row, so the select gives one.
    EXPECT_EQ(window->datasetView()->numberOfRows(), 1);

    // No row has the ID 7, and an update returns no result set in any case, so there is nothing
    // for the grid to hold.
    std::unique_ptr<TableMaintain> rowless = prepared("UPDATE T SET NAME = 'x' WHERE ID = 7;");
    rowless->startMaintain(true);
    EXPECT_EQ(rowless->datasetView()->dataset(), nullptr) << "no rows: the grid has no result";

    // An empty script makes no entries, and the list, which appears with the first message, stays
    // hidden.
    std::unique_ptr<TableMaintain> empty = prepared("");
    empty->startMaintain(false);
    EXPECT_TRUE(empty->messagegrid()->isHidden());
    EXPECT_TRUE(empty->resultrows().isEmpty());
}

} // namespace
