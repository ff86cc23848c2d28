// A table grid over the stand-in server: its rows load on a worker thread into a real table view,
// page by page, sorted, and a join view falls back to rows without ROWID.

#include "TableGridHost.h"
#include "grid/DatasetFilterManager.h"
#include "grid/ForeignKeyPickerWindow.h"
#include "grid/FormControls.h"
#include "grid/GridCallbackView.h"
#include "grid/GridFilter.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/RowSelectionAuxController.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLDatasetView_oracle.h"
#include "grid/SQLExecuter.h"
#include "grid/ShowHideColumnsController.h"
#include "grid/view/GridCommands.h"
#include "support/RunEventsUntil.h"
#include "support/WhenModal.h"

#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/ApplicationFolders.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "standins/StandinServerProcess.h"
#include "support/SlowServer.h"
#include "support/TestHome.h"

#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/dialogs/SortManager.h"
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The table data window as the grid and its executor call it, recording what they do.
class RecordingOwner : public TableGridHost
{
public:
    void setupSQLDatasetView() override
    {
        ++setups;
        TableGridHost::setupSQLDatasetView();
    }
    bool answersStatusString() const override { return true; }
    void setStatusString(const QString &text) override
    {
        statuses << text;
        if (onStatus)
            onStatus(text);
    }
    void insertShowHideRowIDItem() override { rowIdItem = true; }
    void removeShowHideRowIDItem() override { rowIdItem = false; }

    int setups = 0;
    QStringList statuses;
    std::function<void(const QString &)> onStatus;
    bool rowIdItem = false;
};

class GridLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
        server = std::make_unique<korvane::test::StandinServerProcess>(
            korvane::test::TestHomePath() + "/grid-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "s:s", "--fault-control"});
        ASSERT_TRUE(server->start());
        connection = std::make_unique<SQLConnection>(3, "127.0.0.1", "s", "s", server->port());
        connection->setServiceName("ORCL");
        ASSERT_TRUE(connection->connect()) << connection->getLastErrorMessage().toStdString();
        run("CREATE TABLE T (A NUMBER, B VARCHAR2(20), C NUMBER, D VARCHAR2(20), E NUMBER)");
        for (int i = 1; i <= 250; ++i)
            run(QString("INSERT INTO T VALUES (%1, 'b%2', %3, 'd', %4)")
                    .arg(i)
                    .arg(i % 7)
                    .arg(i % 3)
                    .arg(i % 5));
        run("CREATE TABLE U (K NUMBER, X VARCHAR2(10))");
        run("INSERT INTO U VALUES (1, 'one')");
        run("INSERT INTO U VALUES (2, 'two')");
        run("CREATE VIEW J AS SELECT T.A, T.B, U.X FROM T, U WHERE T.C = U.K");
        run("COMMIT");

        owner.executer = SQLExecuter::GetInstanceByContext(connection.get(), "S", &owner);
        owner.grid = SQLDatasetView::GetInstanceWithoutDatasetByContext(owner.executer->connection(),
                                                                        kResultViewTableData);
        owner.grid->setSQLExecuter(owner.executer);
        owner.grid->setCallbackView(&owner);
        static_cast<SQLDatasetView_oracle *>(owner.grid.get())->setTableView(&owner);
    }
    void TearDown() override
    {
        waitForLoad();
        owner.grid.reset();
        owner.executer.reset();
    }
    void run(const QString &sql)
    {
        std::unique_ptr<SQLResult> r = connection->queryString(sql);
        ASSERT_TRUE(connection->getLastErrorMessage().isEmpty())
            << sql.toStdString() << ": " << connection->getLastErrorMessage().toStdString();
    }
    void openTable(const QString &table, int64_t page, int64_t rpp)
    {
        owner.executer->setTablePath(NonFlattenPath({"S", table}));
        owner.executer->setPage(page);
        owner.executer->setRpp(rpp);
        owner.grid->setupView();
        owner.executer->GenQuerySql();
    }
    // The load thread hands over on the main thread: spin the event loop until it is back in browse.
    void waitForLoad(qint64 limitMs = 20000)
    {
        RunEventsUntil(
            [&] {
                return !(owner.executer && owner.executer->isGettingResult()) &&
                       !(owner.grid && owner.grid->state() == kGridBusy);
            },
            limitMs);
        QApplication::processEvents();
    }
    QString cell(int column, int row)
    {
        return owner.grid->dataSource().objectValueForTableColumn(column, row).value.toString();
    }

    std::unique_ptr<korvane::test::StandinServerProcess> server;
    std::unique_ptr<SQLConnection> connection;
    RecordingOwner owner;
};

QVariantMap filterEntry(int64_t code, const QString &field, const QString &value, int conjunctive = 0,
                        const QString &value2 = QString())
{
    QVariantMap e{{"active", true},     {"criteria", StoredFilterCriterion(code)},
                  {"fieldname", field}, {"value1", value},
                  {"indent", 0},        {"conjunctive", conjunctive}};
    if (!value2.isNull())
        e.insert("value2", value2);
    return e;
}

} // namespace

TEST_F(GridLoading, PagedTableLoadsOnAWorkerThreadIntoTheTableView)
{
    openTable("T", 3, 100);
    EXPECT_EQ(
        owner.executer->queryString(),
        "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (select \"S\".\"T\".*, ROWID "
        "\"KORVANE_ROWID\" from \"S\".\"T\"  ) \"KORVANE_TABLE\" WHERE ROWNUM <= 300) WHERE \"KORVANE_ROWNUM\" > 200");
    owner.executer->OpenQueryThread();
    EXPECT_EQ(owner.grid->state(), kGridBusy);
    waitForLoad();
    ASSERT_EQ(owner.grid->state(), kGridBrowse) << owner.executer->lastErrorMessage().toStdString();
    ASSERT_TRUE(owner.grid->dataset());
    EXPECT_EQ(owner.grid->numberOfRows(), 50);
    EXPECT_EQ(owner.grid->dataset()->fieldsInOrder().size(), 7);
    SQLDatasetTableModel *model = owner.grid->tableModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model->columnCount(), 5); // the ROWID and the row number are not drawn
    EXPECT_EQ(model->rowCount(), 50);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "A");
    EXPECT_EQ(cell(0, 0), "201");
    EXPECT_EQ(cell(1, 49), "b5");
    EXPECT_TRUE(owner.rowIdItem);
    // A table row is addressed by its ROWID, typed and sent as text.
    const DatasetFieldRef rowid = owner.grid->dataset()->fieldNamed(OracleExtraColumn_ROWID);
    ASSERT_TRUE(rowid);
    EXPECT_EQ(rowid->getTypeIDOfAPI(), 104u);
    const QString where = owner.grid->GetWhereStringAtIndex(0);
    EXPECT_TRUE(where.startsWith("where ROWID='")) << where.toStdString();
    std::unique_ptr<SQLResult> back = connection->queryString("select A from T " + where);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fetchRowAsArray().toList().value(0).toString(), "201");
    back->fetchIsOver();

    auto *oracle = static_cast<SQLDatasetView_oracle *>(owner.grid.get());
    oracle->ShowHideRowID();
    EXPECT_EQ(model->columnCount(), 6);
    EXPECT_EQ(model->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "ROWID");
    oracle->ShowHideRowID();
    EXPECT_EQ(model->columnCount(), 5);

    // 250 rows make 3 pages of 100; page moves reload on the worker thread.
    EXPECT_EQ(owner.grid->pager().GetPageCount(), 3);
    owner.grid->pager().NextPage(); // the last page already
    waitForLoad();                  // its count
    EXPECT_EQ(owner.grid->page(), 3);
    owner.grid->pager().FirstPage();
    waitForLoad();
    EXPECT_EQ(owner.grid->page(), 1);
    EXPECT_EQ(owner.grid->numberOfRows(), 100);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(owner.grid->pagesettingfield()->text(), "1");
    owner.grid->pager().jumpToPage(0); // beeps and puts the page back
    EXPECT_EQ(owner.grid->pagesettingfield()->text(), "1");
    EXPECT_EQ(owner.grid->page(), 1);
}

TEST_F(GridLoading, StatusCountsRowsBetweenBlocks)
{
    openTable("T", 1, -1);
    EXPECT_FALSE(owner.executer->queryString().startsWith("SELECT * FROM (SELECT"));
    owner.grid->bindStatusBarProperty();
    owner.executer->OpenQueryThread();
    waitForLoad();
    EXPECT_EQ(owner.grid->numberOfRows(), 250);
    ASSERT_GE(owner.statuses.size(), 3);
    EXPECT_EQ(owner.statuses[0], "0 records fetched");
    EXPECT_TRUE(owner.statuses.contains("100 records fetched"));
    EXPECT_TRUE(owner.statuses.contains("200 records fetched"));
    EXPECT_EQ(owner.statuses.last(), "250 records");
    EXPECT_EQ(owner.setups, 2); // once with the first block, once at the end
}

// The blocks of a long load reach the grid one by one, in order, none left out, while the loader
// stays at most a few blocks ahead of a grid that is slow to take them.
TEST_F(GridLoading, BlocksArriveInOrderAndTheLoaderWaitsForASlowGrid)
{
    for (int i = 0; i < 2; ++i)
        run("INSERT INTO T SELECT * FROM T"); // 1000 rows: ten blocks
    run("COMMIT");
    openTable("T", 1, -1);
    owner.grid->bindStatusBarProperty();
    uint64_t loadedWhileStalled = 0;
    owner.onStatus = [&](const QString &text) {
        if (text != "200 records fetched")
            return;
        // The grid holds the second block without turning the loop: the loader may read on
        // only as far as it may stay ahead. Bounded: it stops there, or runs past it.
        const std::shared_ptr<SQLDataset> dataset = owner.grid->dataset();
        ASSERT_TRUE(dataset);
        for (int i = 0; i < 100 && dataset->rowCount() <= 600; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        loadedWhileStalled = dataset->rowCount();
    };
    owner.executer->OpenQueryThread();
    waitForLoad();
    EXPECT_EQ(owner.grid->numberOfRows(), 1000);
    EXPECT_GE(loadedWhileStalled, 200u);
    EXPECT_LE(loadedWhileStalled, 600u) << "four blocks ahead of the one the grid holds at most";
    QStringList counts;
    for (const QString &status : owner.statuses)
        if (status.endsWith(" records fetched") && status != "0 records fetched")
            counts << status;
    QStringList expected;
    for (int rows = 100; rows <= 1000; rows += 100)
        expected << QString("%1 records fetched").arg(rows);
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(owner.statuses.last(), "1000 records");
}

// A load dropped midway (its blocks still queued for the grid) shows nothing of it once the next
// load runs; the loop keeps turning while the next one waits for a slow server.
TEST_F(GridLoading, ADroppedLoadsQueuedBlocksNeverReachTheNextLoad)
{
    for (int i = 0; i < 2; ++i)
        run("INSERT INTO T SELECT * FROM T");
    run("COMMIT");
    openTable("T", 1, -1);
    owner.grid->bindStatusBarProperty();
    qsizetype stoppedAt = -1;
    owner.onStatus = [&](const QString &text) {
        if (text != "200 records fetched")
            return;
        // Dropped while the loader has handed the next blocks over (bounded: or once it stopped).
        const std::shared_ptr<SQLDataset> dataset = owner.grid->dataset();
        for (int i = 0; i < 100 && dataset->rowCount() < 400; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        owner.executer->stopLoading();
        stoppedAt = owner.statuses.size();
    };
    owner.executer->OpenQueryThread();
    ASSERT_TRUE(RunEventsUntil([&] { return stoppedAt >= 0; }, 20000)) << "the first load's second block";
    owner.onStatus = nullptr;
    EXPECT_FALSE(owner.executer->isGettingResult());

    ASSERT_EQ(SlowStatements(*server, "\"S\".\"U\"", 600), 0);
    openTable("U", 1, -1);
    LoopTurnsWhile turns([&] { return owner.executer->isGettingResult(); });
    owner.executer->OpenQueryThread();
    waitForLoad();
    EXPECT_GE(SlowStatements(*server, "", 0), 1) << "the second load's statement was slowed";
    EXPECT_GT(turns.turns(), 0) << "the loop turned while the server held the statement";
    EXPECT_EQ(owner.grid->numberOfRows(), 2);
    EXPECT_EQ(cell(1, 0), "one");
    const QStringList after = owner.statuses.mid(stoppedAt);
    for (const QString &status : after)
        EXPECT_FALSE(QRegularExpression("^[3-9]00 records|^1000 records").match(status).hasMatch())
            << status.toStdString();
    EXPECT_EQ(after.last(), "2 records");
}

// A load that fails never leaves a count standing that the grid does not hold: neither the last
// load's nor that of the rows fetched before the link dropped.
TEST_F(GridLoading, AFailedLoadLeavesNoRecordCountStanding)
{
    for (int i = 0; i < 4; ++i)
        run("INSERT INTO T SELECT * FROM T"); // 4000 rows: more than one fetch
    run("COMMIT");
    openTable("T", 1, -1);
    owner.grid->bindStatusBarProperty();
    owner.executer->OpenQueryThread();
    waitForLoad();
    ASSERT_EQ(owner.statuses.last(), "4000 records");
    struct Case
    {
        const char *name;
        standin::FaultSwitches fault;
    };
    const Case cases[] = {
        {"the statement refused", {1, 1031, -1, 0}},
        {"the link dropped at the first fetch", {0, 0, 0, 0}},
        {"the link dropped after a block", {0, 0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        owner.statuses.clear();
        ASSERT_EQ(server->setFaults(c.fault), 0);
        owner.grid->Refresh();
        waitForLoad();
        EXPECT_EQ(server->setFaults({}), 1);
        EXPECT_FALSE(owner.executer->lastErrorMessage().isEmpty());
        ASSERT_FALSE(owner.statuses.isEmpty());
        const QString shown = owner.statuses.last();
        EXPECT_EQ(shown, owner.grid->numberOfRows() == 0 ? QString("No records") : shown);
        EXPECT_FALSE(shown.contains("4000")) << shown.toStdString();
        EXPECT_FALSE(shown.endsWith("records fetched")) << shown.toStdString();
    }
}

TEST_F(GridLoading, SecondLoadWhileOneRunsOnlyTerminates)
{
    openTable("T", 1, -1);
    const qsizetype cleared = owner.statuses.count("0 records fetched"); // by the set-up
    owner.executer->OpenQueryThread();
    owner.executer->OpenQueryThread();
    EXPECT_TRUE(owner.executer->isTerminated());
    waitForLoad();
    EXPECT_FALSE(owner.executer->isGettingResult());
    EXPECT_EQ(owner.grid->state(), kGridBrowse); // usable again: the owner may ask once more
    // One load was prepared (its empty grid's status), none after it.
    EXPECT_EQ(owner.statuses.count("0 records fetched"), cleared + 1);
    EXPECT_LE(owner.setups, 2);
}

TEST_F(GridLoading, SortingOrdersByTheSelectedColumnsOnTheServer)
{
    openTable("T", 1, 100);
    owner.executer->OpenQueryThread();
    waitForLoad();
    CustomTableView *view = owner.grid->dbgrid();
    view->selectionModel()->select(owner.grid->tableModel()->index(0, 1),
                                   QItemSelectionModel::Select | QItemSelectionModel::Columns);
    view->selectionModel()->select(owner.grid->tableModel()->index(0, 4),
                                   QItemSelectionModel::Select | QItemSelectionModel::Columns);
    GridCommands::SortColumn(*owner.grid, 2, true);
    EXPECT_TRUE(owner.executer->queryString().contains("order by \"B\" desc, \"E\" desc"))
        << owner.executer->queryString().toStdString();
    waitForLoad();
    EXPECT_EQ(owner.grid->sortIndex(), 4);
    EXPECT_EQ(cell(1, 0), "b6");
    EXPECT_EQ(cell(4, 0), "4");
    for (int c = 0; c < owner.grid->tableModel()->columnCount(); ++c) // the sorted columns only
        EXPECT_EQ(owner.grid->tableModel()
                      ->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                      .toString()
                      .endsWith("\u25bc"),
                  c == 1 || c == 4)
            << c;
    // The page count leaves the order out: the server refuses an ordered count.
    EXPECT_EQ(owner.grid->pager().pageCountStatement(), "select count(1) from \"S\".\"T\" ");
    EXPECT_EQ(owner.grid->pager().GetPageCount(), 3);
    std::unique_ptr<SQLResult> ordered =
        connection->queryString("select count(1) from \"S\".\"T\" order by \"B\"");
    EXPECT_TRUE(connection->getLastErrorMessage().startsWith("ORA-00979"))
        << connection->getLastErrorMessage().toStdString();

    GridCommands::RemoveAllSortingsDoRefresh(*owner.grid, true);
    EXPECT_FALSE(owner.executer->queryString().contains("order by"));
    waitForLoad();
    EXPECT_EQ(owner.grid->sortIndex(), 0);
    EXPECT_EQ(cell(0, 0), "1");
}

// The custom sort dialog offers the columns the grid shows and the current order without a hidden
// column's row; OK orders the server's rows by the chosen keys in one reload, Cancel changes nothing.
TEST_F(GridLoading, CustomSortOrdersByTheKeysChosenInTheDialog)
{
    openTable("T", 1, 100);
    owner.executer->OpenQueryThread();
    waitForLoad();
    ShowHideColumnsController *columns = owner.grid->constructShowHideColumnsController();
    columns->reloadColumns();
    columns->setShown(3, false); // D
    ASSERT_FALSE(columns->getShownColumns().contains("D"));
    owner.grid->filterManager()->setSortTypeForField(2, NonFlattenPath({"D"}));
    owner.grid->filterManager()->setSortTypeForField(1, NonFlattenPath({"B"}));

    struct Answer
    {
        QList<SortDescriptor> chosen;
        bool ok;
    };
    QStringList offered;
    QList<SortDescriptor> current;
    auto customSort = [&](const Answer &answer) {
        owner.statuses.clear();
        WhenModal([&, answer](QWidget *modal) {
            auto *manager = qobject_cast<SortManager *>(modal);
            ASSERT_TRUE(manager);
            offered = manager->model()->sortKeys();
            current = manager->model()->sortDescriptors();
            manager->model()->setSortDescriptors(answer.chosen);
            (answer.ok ? manager->btnOK() : manager->btnCancel())->click();
        });
        GridCommands::CustomSortDoRefresh(*owner.grid, true);
        waitForLoad();
        return static_cast<int>(owner.statuses.count("0 records fetched"));
    };

    EXPECT_EQ(customSort({{{"E", false}, {"B", true}}, true}), 1) << "one reload";
    EXPECT_EQ(offered, QStringList({"A", "B", "C", "E"}));
    EXPECT_EQ(current, QList<SortDescriptor>({{"B", true}})) << "the hidden column's row is not offered";
    const QString sorted = owner.executer->queryString();
    EXPECT_TRUE(sorted.contains("order by \"E\" desc, \"B\" )")) << sorted.toStdString();
    EXPECT_EQ(owner.grid->sortIndex(), 3);
    EXPECT_EQ(cell(3, 0), "4");
    EXPECT_EQ(cell(1, 0), "b0");
    EXPECT_EQ(cell(0, 0), "14");
    EXPECT_FALSE(GridCommands::isSortField(*owner.grid, "D")) << "dropped on OK";

    EXPECT_EQ(customSort({{{"A", true}}, false}), 0) << "Cancel loads nothing";
    EXPECT_EQ(current, QList<SortDescriptor>({{"E", false}, {"B", true}}));
    EXPECT_EQ(owner.executer->queryString(), sorted);
    EXPECT_EQ(owner.grid->sortIndex(), 3);

    EXPECT_EQ(customSort({{}, true}), 1) << "an emptied list reloads unsorted";
    EXPECT_FALSE(owner.executer->queryString().contains("order by"));
    EXPECT_EQ(owner.grid->sortIndex(), 0);
    EXPECT_EQ(cell(0, 0), "1");
}

// A join view refuses ROWID (ORA-01445): read again without it, the filter stays, or the grid would show
// rows the user filtered out.
TEST_F(GridLoading, JoinViewRetriesWithoutRowidAndKeepsTheFilter)
{
    owner.executer->setDataSourceIsAView(true);
    openTable("J", 1, 100);
    // The dictionary lists no updatable column of a join view: no ROWID is asked for.
    EXPECT_EQ(
        owner.executer->queryString(),
        "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (select * from \"S\".\"J\"  ) "
        "\"KORVANE_TABLE\" WHERE ROWNUM <= 100) WHERE \"KORVANE_ROWNUM\" > 0");

    // An owner's own text with ROWID gets ORA-01445 and one retry, with the filter and the order.
    owner.grid->filterManager()->filterViewController()->loadFromProfileEntries({filterEntry(-7, "A", "10")});
    owner.grid->filterManager()->GetWhereString(); // the condition as the window last built it
    owner.grid->filterManager()->setSortTypeForField(2, NonFlattenPath({"A"}));
    owner.executer->setQueryString(
        "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (select "
        "\"S\".\"J\".*, ROWID \"KORVANE_ROWID\" from \"S\".\"J\"  ) \"KORVANE_TABLE\" WHERE "
        "ROWNUM <= 100) WHERE \"KORVANE_ROWNUM\" > 0");
    owner.executer->OpenQueryThread();
    waitForLoad();
    EXPECT_EQ(owner.executer->lastErrorMessage(), "");
    EXPECT_EQ(
        owner.executer->queryString(),
        "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (select * from \"S\".\"J\" where "
        "\"A\" <= '10'  order by \"A\" desc ) \"KORVANE_TABLE\" WHERE ROWNUM <= 100) WHERE \"KORVANE_ROWNUM\" > 0");
    ASSERT_TRUE(owner.grid->dataset());
    EXPECT_FALSE(owner.grid->dataset()->fieldNamed(OracleExtraColumn_ROWID));
    EXPECT_EQ(owner.grid->numberOfRows(), 7); // A <= 10 with C in (1, 2)
    EXPECT_EQ(cell(0, 0), "10");
    EXPECT_FALSE(owner.rowIdItem);
}

TEST_F(GridLoading, ContainerPostsTheGridsStatus)
{
    KRVSQLDatasetView container;
    QStringList posted;
    const quint64 token = NotificationCenter::defaultCenter().addObserver(
        KRVSQLDatasetViewStatusStringDidChangeNotification, nullptr,
        [&](const Notification &n) { posted << n.userInfo.value("statusString").toString(); });
    owner.executer->setTablePath(NonFlattenPath({"S", "T"}));
    owner.executer->setQueryString("select A, B from S.T where A <= 3");
    ASSERT_TRUE(owner.executer->OpenQueryNoThread());
    ASSERT_EQ(owner.executer->resultSets().size(), 1);
    std::unique_ptr<SQLDatasetView> grid =
        SQLDatasetView::GetInstanceByDataset(owner.executer->resultSets().first(), kResultViewQuery);
    container.setDatasetViewObject(std::move(grid));
    EXPECT_EQ(container.datasetViewObject()->tableModel()->rowCount(), 3);
    container.datasetViewObject()->setStatusString("100 records fetched");
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_TRUE(posted.contains("3 records"));
    EXPECT_EQ(posted.last(), "100 records fetched");
    // A query result's fields are not editable, its bar has only the stop segment.
    EXPECT_FALSE(container.datasetViewObject()->isAllFieldsEditable());
    EXPECT_EQ(container.datasetViewObject()->reloadSegmentIndex(), 1);
}

TEST_F(GridLoading, CellsShowMarksAndTakeEditsIntoTheSelectedRow)
{
    run("CREATE TABLE L (ID NUMBER PRIMARY KEY, NOTE CLOB, NAME VARCHAR2(10))");
    run("INSERT INTO L VALUES (1, 'long text', NULL)");
    run("COMMIT");
    openTable("L", 1, 100);
    owner.grid->showControls(true);
    owner.executer->OpenQueryThread();
    waitForLoad();
    ASSERT_EQ(owner.grid->numberOfRows(), 1) << owner.executer->lastErrorMessage().toStdString();
    SQLDatasetTableModel *model = owner.grid->tableModel();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 1), SQLDatasetTableModel::ValueTypeRole).toInt(), 5);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "[CLOB]");
    EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString(), "[Null]");
    EXPECT_TRUE(model->data(model->index(0, 2), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());

    // Typing the old value again: not edited, but the cell is listed.
    owner.grid->dbgrid()->selectionModel()->setCurrentIndex(model->index(0, 0),
                                                            QItemSelectionModel::ClearAndSelect);
    owner.grid->dataSource().selectionDidChange();
    const DatasetFieldRef name = owner.grid->dataset()->fieldNamed("NAME");
    EXPECT_TRUE(owner.grid->textShouldBeginEditing(2));
    owner.grid->controlTextDidChange(2);
    EXPECT_EQ(owner.grid->state(), kGridEdit);
    owner.grid->setObjectValue(QString("[Null]"), 2, 0); // the mark typed on purpose is a text
    EXPECT_TRUE(name->edited);
    owner.grid->controlTextDidChange(2);
    owner.grid->setObjectValue(name->oldvalue, 2, 0);
    EXPECT_FALSE(name->edited);
    EXPECT_EQ(owner.grid->dataset()->getEditedCellInGrid().size(), 2);
    EXPECT_EQ(owner.grid->dataset()->getEditedCellInGrid().last().value("colIdent").toString(), "NAME");
    // Long text is not typed into the grid while it is not shown there.
    EXPECT_FALSE(owner.grid->textShouldBeginEditing(1));
}

TEST_F(GridLoading, AHugeTextCellShowsItsBeginningAndItsSizeBounded)
{
    run("CREATE TABLE H (ID NUMBER PRIMARY KEY, NOTE CLOB)");
    // 100,000,000 characters, made on the server.
    run("INSERT INTO H VALUES (1, REPLACE(HEX(ZEROBLOB(50000000)), '0', 'x'))");
    run("INSERT INTO H VALUES (2, 'short')");
    run("COMMIT");
    owner.grid->setShowTextInGrid(true); // as the table window shows text for a new user
    openTable("H", 1, 100);
    owner.executer->OpenQueryThread();
    waitForLoad(300000); // 100 MB through the sanitized client on a loaded machine takes its time
    ASSERT_EQ(owner.grid->numberOfRows(), 2) << owner.executer->lastErrorMessage().toStdString();
    SQLDatasetTableModel *model = owner.grid->tableModel();
    const QString shown = model->data(model->index(0, 1), Qt::DisplayRole).toString();
    EXPECT_LE(shown.size(), 2000);
    EXPECT_TRUE(shown.startsWith(QString(100, 'x'))) << shown.left(200).toStdString();
    EXPECT_TRUE(shown.contains("100000000 characters")) << shown.right(100).toStdString();
    EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(), "short");
    // The cell holds the beginning and the length, not the value; it is not typed over in the grid.
    const QVariant held = model->data(model->index(0, 1), Qt::EditRole);
    ASSERT_TRUE(IsPartialText(held));
    EXPECT_EQ(held.value<PartialText>().length(), 100000000);
    EXPECT_LE(held.value<PartialText>().beginning().size(), 65536);
    EXPECT_FALSE(owner.grid->shouldEditTableColumn(1, 0));
    EXPECT_TRUE(owner.grid->shouldEditTableColumn(1, 1));

    // Painted, the cell shows ink where an empty cell shows none.
    const auto ink = [&](int row) {
        QImage image(300, 22, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.font = owner.grid->dbgrid()->font();
        option.palette = owner.grid->dbgrid()->palette();
        option.widget = owner.grid->dbgrid();
        owner.grid->dbgrid()->itemDelegate()->paint(&painter, option, model->index(row, 1));
        painter.end();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(ink(1), 0);
    EXPECT_GT(ink(0), ink(1));

    // A find hit far into the value lies past what the cell paints: no mark and no warning.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { warnings << text; });
    owner.grid->dbgrid()->highlightRange({50000, 3}, 1, 0);
    const int marked = ink(0);
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.join("\n").toStdString(), "");
    EXPECT_GT(marked, 0);
}

TEST_F(GridLoading, ResultsOfTwoTablesAndMaintenanceListsAreNotEdited)
{
    owner.executer->setQueryString("select T.A, U.X from T, U where T.C = U.K and T.A < 5");
    ASSERT_TRUE(owner.executer->OpenQueryNoThread()) << owner.executer->lastErrorMessage().toStdString();
    KRVSQLDatasetView container;
    container.setDatasetViewObject(
        SQLDatasetView::GetInstanceByDataset(owner.executer->resultSets().first(), kResultViewQuery));
    SQLDatasetView *query = container.datasetViewObject();
    // The stand-in's results name no source tables; a server's would name these two.
    query->dataset()->setTablesname({NonFlattenPath({"S", "T"}), NonFlattenPath({"S", "U"})});
    EXPECT_EQ(query->dataset()->numberOfSourceTablesInDataset(), 2u);
    EXPECT_FALSE(query->textShouldBeginEditing(0)); // beeps: the rows cannot be saved back

    std::unique_ptr<SQLDatasetView> list =
        SQLDatasetView::GetInstanceByDataset(owner.executer->resultSets().first(), kResultViewMaintenance);
    list->setupView();
    EXPECT_TRUE(list->isReadOnlyGrid());
    EXPECT_EQ(list->postSegment(), -1);
    list->UpdateState(kGridEdit);
    EXPECT_EQ(list->state(), kGridEdit);
    list->UpdateState(7); // no such state: stored, no control changes
    EXPECT_EQ(list->state(), 7);
}

TEST_F(GridLoading, RebuildErrorOpensTheScrollableAlert)
{
    openTable("T", 1, 100);
    owner.executer->OpenQueryThread();
    waitForLoad();
    owner.grid->dbgrid()->selectionModel()->select(
        owner.grid->tableModel()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Columns);
    owner.executer->connection()->disconnect();
    server->stop(); // the rebuild cannot connect
    QString shown;
    // The connect runs on the connection's worker while the window keeps its event loop: the alert
    // comes once the connect has failed, whenever that is.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *alert = qobject_cast<KRVScrollableAlert *>(QApplication::activeModalWidget())) {
            shown = alert->accessoryTextView() ? alert->accessoryTextView()->toPlainText()
                                               : alert->informativeText();
            alert->reject();
        }
    });
    answer.start(10);
    GridCommands::SortColumn(*owner.grid, 1, true);
    answer.stop();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(owner.grid->state(), kGridBrowse);                     // nothing was loaded
    EXPECT_EQ(owner.grid->filterManager()->sortFilters().size(), 1); // the sort rows stay for the next reload
    // Removing the sorting fails the same way: the sort column stays where it was.
    owner.grid->setSortIndex(2);
    shown.clear();
    answer.start(10);
    GridCommands::RemoveAllSortingsDoRefresh(*owner.grid, true);
    answer.stop();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(owner.grid->sortIndex(), 2);
}

TEST_F(GridLoading, RecordLimitAndRowNavigationThroughTheWidgets)
{
    openTable("T", 3, 1000);
    owner.grid->pager().setPage(3);
    owner.grid->pager().setRpp(1000);
    owner.grid->chkLimitRecords()->setChecked(true);
    struct Step
    {
        const char *typed;
        int64_t page, rpp;
    } steps[] = {{"300", 7, 300}, {"1000", 2, 1000}, {"0", 2, 1000}, {"5000000000", 1, 2147483647}};
    for (const Step &s : steps) {
        owner.grid->txtRecordsPerPage()->setText(s.typed);
        owner.grid->pager().OnLimitRecordChange(owner.grid->txtRecordsPerPage());
        EXPECT_EQ(owner.grid->page(), s.page) << s.typed;
        EXPECT_EQ(owner.grid->rpp(), s.rpp) << s.typed;
        EXPECT_EQ(owner.executer->rpp(), s.rpp) << s.typed; // grid and executor agree
    }
    owner.grid->chkLimitRecords()->setChecked(false);
    owner.grid->pager().OnLimitRecordChange(owner.grid->chkLimitRecords());
    EXPECT_EQ(owner.grid->rpp(), -1);
    EXPECT_EQ(owner.grid->page(), 1);

    owner.grid->pager().setRpp(100);
    owner.executer->GenQuerySql();
    owner.executer->OpenQueryThread();
    waitForLoad();
    ASSERT_EQ(owner.grid->numberOfRows(), 100);
    owner.grid->rowCache().NextRow(); // no selection: the first row
    EXPECT_EQ(owner.grid->selectedRow(), 0);
    owner.grid->rowCache().LastRow();
    EXPECT_EQ(owner.grid->selectedRow(), 99);
    owner.grid->rowCache().NextRow();
    EXPECT_EQ(owner.grid->selectedRow(), 99);
    owner.grid->rowCache().jumpToRow(5);
    EXPECT_EQ(owner.grid->selectedRow(), 4);
    owner.grid->rowCache().jumpToRow(0);
    owner.grid->rowCache().jumpToRow(101);
    EXPECT_EQ(owner.grid->selectedRow(), 4);
    EXPECT_EQ(owner.grid->pagetextfield()->text(), "Record 5 of 100 in page 1");
    owner.grid->UpdateState(kGridEdit);
    owner.grid->rowCache().jumpToRow(1); // only in browse
    EXPECT_EQ(owner.grid->selectedRow(), 4);
}

TEST_F(GridLoading, RowHeaderMarksTheSelectionAndFollowsTheGrid)
{
    openTable("T", 1, 100);
    owner.grid->showControls(true);
    owner.host.resize(600, 300);
    owner.host.show();
    owner.executer->OpenQueryThread();
    waitForLoad();
    RowSelectionAuxController *header = owner.grid->rowHeaderController();
    ASSERT_NE(header, nullptr);
    CustomTableView *table = owner.grid->dbgrid();
    QAbstractItemModel *marks = header->rowHeader()->model();
    QAbstractItemModelTester tester(marks, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(marks->rowCount(), 100);
    EXPECT_FALSE(header->rowHeader()->focusPolicy() & Qt::ClickFocus) << "the header never takes the focus";

    // Rows 2, 5 and 7, with 7 selected last.
    SQLDatasetTableModel *model = owner.grid->tableModel();
    for (int row : {2, 5, 7})
        table->selectionModel()->setCurrentIndex(model->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const auto mark = [&](int row) { return marks->index(row, 0).data().toString(); };
    EXPECT_EQ(mark(2), QString(QChar(0x2022)));
    EXPECT_EQ(mark(5), QString(QChar(0x2022)));
    EXPECT_EQ(mark(7), QString(QChar(0x2023)));
    EXPECT_EQ(mark(3), "");
    EXPECT_EQ(header->rowHeader()->selectionModel()->selectedRows().size(), 3)
        << "the header's selection follows";

    // A click on the header selects the row in the grid and gives the grid the focus back.
    owner.host.activateWindow();
    const QRect r4 = header->rowHeader()->visualRect(marks->index(4, 0));
    QTest::mouseClick(header->rowHeader()->viewport(), Qt::LeftButton, {}, r4.center());
    EXPECT_EQ(table->currentIndex().row(), 4);
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(mark(4), QString(QChar(0x2023)));
    EXPECT_EQ(mark(7), "");

    // A single click opens the cell's editor; the row shows as edited from the first typed key.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(model->index(4, 1)).center());
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(model->index(4, 1)));
    ASSERT_TRUE(editor);
    EXPECT_EQ(mark(4), QString(QChar(0x2023))) << "nothing typed yet";
    QTest::keyClicks(editor, "z");
    EXPECT_EQ(mark(4), QString(QChar(0xA024)));
    table->abortEditing();
    owner.grid->Cancel();
    table->selectionModel()->setCurrentIndex(model->index(4, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // An edited value in a row that is no longer selected shows as pending.
    owner.grid->dataSource().selectionDidChange();
    owner.grid->controlTextDidChange(1);
    owner.grid->setObjectValue(QString("changed"), 1, 4);
    EXPECT_EQ(mark(4), QString(QChar(0xA024))) << "the row being edited";
    table->selectionModel()->setCurrentIndex(model->index(6, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(mark(4), "+");

    // Scrolling the grid scrolls the header to the same rows.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    EXPECT_EQ(header->rowHeader()->verticalScrollBar()->value(), table->verticalScrollBar()->value());

    // From the start (hidden flag set at full width) the first toggle shows it at once; the second
    // shrinks it a point per tick.
    EXPECT_TRUE(header->isHiden());
    header->toggleRowSelectionAux();
    header->animatedShowHide();
    EXPECT_FALSE(header->isHiden());
    EXPECT_FALSE(header->isAnimating());
    EXPECT_EQ(header->rowHeaderWidth(), 18);
    header->toggleRowSelectionAux();
    for (int tick = 0; tick < 18; ++tick)
        header->animatedShowHide();
    EXPECT_EQ(header->rowHeaderWidth(), 0);
    EXPECT_FALSE(header->isAnimating());
}

TEST_F(GridLoading, CycleWiseReadsReplaceTheRowsOfTheLastCycle)
{
    const char *sql = "select A from S.T where A <= 250 order by A";
    const auto firstValue = [](const SQLDataset &dataset) {
        const tabu_row *row = tabu_table_row(const_cast<tabu_table *>(dataset.gridData()), 0);
        return std::string(row->values[0], row->lengths[0]);
    };
    // 250 rows in cycles of 100: two cycles with rows pending, then the short last one.
    const struct
    {
        bool answer;
        bool toEnd;
        int64_t cycle;
        uint64_t rows;
        const char *first;
    } cycles[] = {{false, false, 1, 100, "1"}, {false, false, 2, 100, "101"}, {true, true, 0, 50, "201"}};
    std::shared_ptr<SQLDataset> dataset;
    for (const auto &c : cycles) {
        EXPECT_EQ(owner.executer->OpenQuery(sql, 100, false), c.answer) << c.first;
        EXPECT_EQ(owner.executer->lastErrorMessage(), "");
        EXPECT_EQ(owner.executer->fetchToEnd(), c.toEnd) << c.first;
        EXPECT_EQ(owner.executer->fetchCycle(), c.cycle) << c.first;
        ASSERT_EQ(owner.executer->resultSets().size(), 1);
        if (!dataset)
            dataset = owner.executer->resultSets().first();
        EXPECT_EQ(owner.executer->resultSets().first(), dataset) << "one dataset for every cycle";
        ASSERT_EQ(dataset->gridData()->row_count, c.rows);
        EXPECT_EQ(firstValue(*dataset), c.first);
    }

    // 0 reads everything at once; a failing statement answers its error.
    EXPECT_TRUE(owner.executer->OpenQuery(sql, 0, false));
    ASSERT_EQ(owner.executer->resultSets().size(), 1);
    EXPECT_EQ(owner.executer->resultSets().first()->gridData()->row_count, 250u);
    EXPECT_NE(owner.executer->resultSets().first(), dataset);
    EXPECT_FALSE(owner.executer->OpenQuery("select NOPE from S.T", 100, false));
    EXPECT_TRUE(owner.executer->lastErrorMessage().startsWith("ORA-00904"))
        << owner.executer->lastErrorMessage().toStdString();
    EXPECT_TRUE(owner.executer->fetchToEnd());
    EXPECT_EQ(owner.executer->fetchCycle(), 0);
}

TEST_F(GridLoading, FilterReloadsPageOneWithTheMatchingRows)
{
    run("INSERT INTO T VALUES (900, 'it''s', 0, NULL, 0)");
    run("COMMIT");
    openTable("T", 3, 100);
    owner.executer->OpenQueryThread();
    waitForLoad();
    FilterViewController *list = owner.grid->filterManager()->filterViewController();
    struct Case
    {
        const char *name;
        QVariantList entries;
        int rows;
        const char *first;
    } cases[] = {
        {"contains", {filterEntry(2, "B", "3")}, 36, "3"},
        {"a quote in the value", {filterEntry(2, "B", "t's")}, 1, "900"},
        {"a typed % is a wildcard", {filterEntry(1, "B", "b%1")}, 36, "1"},
        {"between, is null, equal, joined by or: 1, 2, 3, 250 and the row without D",
         {filterEntry(4, "A", "1", 1, "3"), filterEntry(9, "D", "", 1), filterEntry(6, "A", "250")},
         5,
         "1"},
    };
    for (const Case &k : cases) {
        list->loadFromProfileEntries(k.entries);
        owner.grid->filterManager()->reapplyFilter();
        waitForLoad();
        ASSERT_EQ(owner.executer->lastErrorMessage(), "") << k.name;
        EXPECT_EQ(owner.executer->page(), 1) << k.name;
        EXPECT_EQ(owner.grid->numberOfRows(), k.rows)
            << k.name << " " << owner.executer->queryString().toStdString();
        EXPECT_EQ(cell(0, 0), k.first) << k.name;
        EXPECT_EQ(owner.grid->pager().GetPageCount(), 1)
            << k.name << " " << owner.grid->pager().pageCountStatement().toStdString();
        EXPECT_TRUE(owner.grid->filterManager()->hasFilterApplied());
    }
    list->clearAllEntriesBtn(); // re-applies without a condition
    waitForLoad();
    EXPECT_FALSE(owner.executer->queryString().contains("where"));
    EXPECT_EQ(owner.grid->numberOfRows(), 100);
    // The fresh entry Clear leaves is ticked with no value: a later reload (Custom Sort, Refresh)
    // still shows every row.
    owner.grid->filterManager()->reapplyFilter();
    waitForLoad();
    EXPECT_FALSE(owner.executer->queryString().contains("where"))
        << owner.executer->queryString().toStdString();
    EXPECT_EQ(owner.grid->numberOfRows(), 100);
}

TEST_F(GridLoading, FilterOnTheRowIdFindsThatRow)
{
    openTable("T", 1, 100);
    owner.executer->OpenQueryThread();
    waitForLoad();
    ASSERT_GE(owner.grid->numberOfRows(), 5);
    const QString rowid = owner.grid->getRowAtIndex(4).value(OracleExtraColumn_ROWID).toString();
    ASSERT_FALSE(rowid.isEmpty());
    FilterViewController *list = owner.grid->filterManager()->filterViewController();
    list->setColumnNameList(owner.grid->filterManager()->computeFieldnames());
    EXPECT_TRUE(list->columnNameList().contains("ROWID"));
    // The paging column is numbered around the filtered query: offered, it could only fail.
    ASSERT_TRUE(owner.grid->dataset()->fields().contains(OracleExtraColumn_ROWNUM));
    EXPECT_FALSE(list->columnNameList().contains(OracleExtraColumn_ROWNUM));
    EXPECT_EQ(owner.grid->filterManager()->computeFieldtypes().size(), list->columnNameList().size());
    list->loadFromProfileEntries({filterEntry(6, "ROWID", rowid)});
    owner.grid->filterManager()->reapplyFilter();
    waitForLoad();
    ASSERT_EQ(owner.executer->lastErrorMessage(), "");
    EXPECT_TRUE(owner.executer->queryString().contains(" ROWID = '" + rowid + "'"));
    ASSERT_EQ(owner.grid->numberOfRows(), 1);
    EXPECT_EQ(cell(0, 0), "5");
    EXPECT_EQ(owner.grid->pager().GetPageCount(), 1);
}

TEST_F(GridLoading, FilterAskedDuringALoadRunsAfterIt)
{
    openTable("T", 1, 100);
    owner.executer->OpenQueryThread();
    ASSERT_EQ(owner.grid->state(), kGridBusy);
    owner.grid->filterManager()->filterViewController()->loadFromProfileEntries({filterEntry(7, "A", "240")});
    owner.grid->filterManager()->reapplyFilter();
    EXPECT_EQ(owner.grid->applyFilterType(), 1);
    waitForLoad();
    waitForLoad();
    EXPECT_EQ(owner.grid->applyFilterType(), 0);
    EXPECT_EQ(owner.grid->numberOfRows(), 10); // 241 .. 250
    EXPECT_EQ(cell(0, 0), "241");
}

TEST_F(GridLoading, ForeignKeyPickerListsFiltersSortsAndChooses)
{
    for (const char *row : {"(3, 'a%b')", "(4, 'a_b')", "(5, 'it''s')", "(6, 'axb')"})
        run(QString("INSERT INTO U VALUES %1").arg(row));
    run("COMMIT");
    openTable("T", 1, 100);
    owner.executer->OpenQueryThread();
    waitForLoad();
    StorePreferencesDictionary({{"numOfFkey", 5}});
    RecordValueSelectionController picker(owner.grid.get());
    StorePreferencesDictionary({});
    picker.loadKeySettings({{"native_fields", QStringList{"C"}},
                            {"foreign_fields", QStringList{"S.U.K"}},
                            {"show_fields", QStringList{"S.U.X"}}});
    EXPECT_EQ(picker.titleLabel()->text(), "(C) - S.U(K)");
    EXPECT_EQ(picker.rowLimit(), 5);
    EXPECT_EQ(picker.panel()->minimumSize(), QSize(200, 100));
    const auto listingDone = [&] {
        RunEventsUntil(
            [&] {
                return !picker.listingExecuter()->isGettingResult() &&
                       picker.listingGrid()->state() != kGridBusy;
            },
            20000);
        QApplication::processEvents();
    };
    const auto listed = [&] {
        QStringList xs;
        for (int64_t r = 0; r < picker.listingGrid()->numberOfRows(); ++r)
            xs << picker.listingGrid()->getRowAtIndex(r).value("X").toString();
        return xs;
    };
    picker.refresh();
    listingDone();
    ASSERT_EQ(picker.listingExecuter()->lastErrorMessage(), "");
    EXPECT_EQ(picker.listingGrid()->numberOfRows(), 5);
    ASSERT_EQ(picker.listingGrid()->tableModel()->columnCount(), 1) << "only the column to show";
    EXPECT_EQ(picker.listingGrid()->tableColumnAt(0)->identifier, "X");

    struct Case
    {
        const char *typed;
        QStringList rows;
    } cases[] = {
        {"a%b", {"a%b"}}, {"_", {"a_b"}}, {"'", {"it's"}}, {"", {"one", "two", "a%b", "a_b", "it's"}}};
    for (const Case &k : cases) {
        picker.filterField()->setText(k.typed);
        picker.applyFilter();
        // The listing's grid waits busy and empty for the new rows.
        EXPECT_EQ(picker.listingGrid()->state(), kGridBusy) << k.typed;
        EXPECT_EQ(picker.listingGrid()->numberOfRows(), 0) << k.typed;
        listingDone();
        ASSERT_EQ(picker.listingExecuter()->lastErrorMessage(), "") << k.typed;
        EXPECT_EQ(listed(), k.rows) << k.typed;
    }

    // A header click sorts by that column in the listing's own statement, the limit taking the first
    // rows of the sorted listing; a second click descends; Show All lifts the limit.
    picker.sortByColumn(0);
    listingDone();
    EXPECT_EQ(listed(), QStringList({"a%b", "a_b", "axb", "it's", "one"}));
    picker.sortByColumn(0);
    listingDone();
    EXPECT_EQ(listed(), QStringList({"two", "one", "it's", "axb", "a_b"}));
    picker.ShowAll();
    listingDone();
    EXPECT_EQ(picker.rowLimit(), 0);
    EXPECT_EQ(picker.listingGrid()->numberOfRows(), 6);
    EXPECT_EQ(picker.statusLabel()->text(), Localized("showingallrecords"));

    // Choosing writes the referenced value into the target's selected row and puts it in edit state.
    owner.grid->dbgrid()->selectionModel()->setCurrentIndex(owner.grid->tableModel()->index(0, 0),
                                                            QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(owner.grid->state(), kGridBrowse);
    picker.chooseRow(0); // "two", K = 2
    EXPECT_EQ(owner.grid->state(), kGridEdit);
    EXPECT_EQ(owner.grid->getRowAtIndex(0).value("C").toString(), "2");
    EXPECT_FALSE(picker.panel()->isVisible());
}

// The form's field of a foreign-key column carries the picker's button; the listing's context menu
// shows all rows, finds in them and reloads them.
TEST_F(GridLoading, ForeignKeyPickerFromTheFormAndItsListingMenu)
{
    openTable("T", 1, 10);
    owner.executer->OpenQueryThread();
    waitForLoad();
    owner.grid->setForeignKeySettings(
        {QVariantMap{{"native_fields", QStringList{"C"}}, {"foreign_fields", QStringList{"S.U.K"}}}});
    RecordValueSelectionController *picker = owner.grid->foreignKeyPickerForColumn("C");
    ASSERT_TRUE(picker);
    owner.host.resize(700, 500);
    owner.host.show();
    owner.grid->dbgrid()->selectionModel()->setCurrentIndex(owner.grid->tableModel()->index(2, 0),
                                                            QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    owner.grid->form().SwitchToFormViewWithAnimation(false);
    ASSERT_FALSE(owner.grid->isGridView());
    const QList<QWidget *> &controls = owner.grid->formControls();
    ASSERT_EQ(controls.size(), 5);
    auto *withButton = qobject_cast<TextFieldAndButtonCell_formView *>(controls[2]->parentWidget());
    ASSERT_TRUE(withButton) << "the referencing column's field has the picker's button";
    EXPECT_FALSE(qobject_cast<TextFieldAndButtonCell_formView *>(controls[1]->parentWidget()));
    EXPECT_EQ(withButton->textField()->text(), "0"); // C of row 3 is 3 % 3

    withButton->buttonCell()->click();
    EXPECT_TRUE(picker->panel()->isVisible());
    EXPECT_TRUE(owner.grid->controlWindowOpened());
    const auto listingDone = [&] {
        RunEventsUntil(
            [&] {
                return !picker->listingExecuter()->isGettingResult() &&
                       picker->listingGrid()->state() != kGridBusy;
            },
            20000);
        QApplication::processEvents();
    };
    listingDone();
    ASSERT_EQ(picker->listingGrid()->numberOfRows(), 2);
    EXPECT_TRUE(picker->panel()->isAncestorOf(picker->listingGrid()->dbgrid()))
        << "the listing is in the window";
    EXPECT_TRUE(picker->listingGrid()->dbgrid()->isVisible());
    if (const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR"); !folder.isEmpty())
        picker->panel()->grab().save(folder + "/foreign-key-picker.png");

    std::unique_ptr<QMenu> menu(picker->listingMenu());
    QStringList items;
    for (QAction *a : menu->actions())
        items << (a->isSeparator() ? QString("-") : a->objectName() + "=" + a->text());
    EXPECT_EQ(
        items,
        QStringList({"ShowAll:=" + Localized("showall"), "-", "Find:=" + Localized("find") + QChar(0x2026),
                     "FindNext:=" + Localized("findnext"), "-", "refresh=" + Localized("refresh")}));
    // Find asks for the text; the pick goes on afterwards, on the found row (the key of "two", the
    // one column listed).
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *field = w->isVisible() ? w->findChild<QLineEdit *>() : nullptr;
                field && w->inherits("QDialog")) {
                field->setText("2");
                QTest::keyClick(field, Qt::Key_Return);
                return;
            }
    });
    menu->findChild<QAction *>("Find:")->trigger();
    EXPECT_TRUE(picker->panel()->isVisible());
    EXPECT_TRUE(owner.grid->controlWindowOpened());
    EXPECT_EQ(picker->listingGrid()->selectedRow(), 1);
    menu->findChild<QAction *>("ShowAll:")->trigger();
    listingDone();
    EXPECT_EQ(picker->rowLimit(), 0);
    EXPECT_EQ(picker->statusLabel()->text(), Localized("showingallrecords"));
    run("INSERT INTO U VALUES (7, 'seven')");
    run("COMMIT");
    menu->findChild<QAction *>("refresh")->trigger();
    listingDone();
    EXPECT_EQ(picker->listingGrid()->numberOfRows(), 3);

    // A choice fills the form's field and the grid's row.
    picker->chooseRow(1); // "two", K = 2
    EXPECT_FALSE(picker->panel()->isVisible());
    EXPECT_FALSE(owner.grid->controlWindowOpened());
    EXPECT_EQ(owner.grid->state(), kGridEdit);
    EXPECT_EQ(withButton->textField()->text(), "2");
    EXPECT_EQ(owner.grid->getRowAtIndex(2).value("C").toString(), "2");
    owner.grid->Cancel();

    // A click elsewhere closes the picker: the target grid edits again.
    withButton->buttonCell()->click();
    ASSERT_TRUE(picker->panel()->isVisible());
    picker->panel()->close();
    EXPECT_FALSE(owner.grid->controlWindowOpened());
}
