// The detail view of kinds other than tables against the stand-in server: each shows the first
// columns of its own set, and a header click sorts with the column's comparator, not its texts.
// With KORVANE_SCREENSHOT_DIR set, pictures of the window are saved there.

#include "MainWindowFixture.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"

#include <QHeaderView>
#include <QMenu>

namespace {

class DetailKinds : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // Minimum values whose texts sort otherwise than their numbers ("12" before "7").
        runAsScott({"CREATE SEQUENCE S_NEG MINVALUE -10 START WITH -10",
                    "CREATE SEQUENCE S_MINUS3 MINVALUE -3 START WITH -3",
                    "CREATE SEQUENCE S_SEVEN MINVALUE 7 START WITH 7",
                    "CREATE SEQUENCE S_TWELVE MINVALUE 12 START WITH 12", "CREATE TABLE OLD_EMP (ID NUMBER)",
                    "CREATE TABLE OLD_DEPT (ID NUMBER)", "DROP TABLE OLD_EMP", "DROP TABLE OLD_DEPT"});
        saveConnection("KORVANE_DEMO", "scott");
        main = started<KorvaneMain>();
        const TAdmServerPtr server = openFirstConnection(*main);
        ASSERT_TRUE(server && server->Active());
        ConnectionTreeModel *tree = main->connectionTreeModel();
        const QModelIndex root = tree->index(0, 0);
        QModelIndex scott;
        for (int r = 0; r < tree->rowCount(root) && !scott.isValid(); ++r) {
            if (tree->index(r, 0, root).data().toString() == "SCOTT")
                scott = tree->index(r, 0, root);
        }
        ASSERT_TRUE(scott.isValid());
        // Selecting a schema reloads the whole tree: no index taken before is used after.
        main->connectionTree()->setCurrentIndex(scott);
        RunPostedCalls(); // the selection's queued updates
        main->window()->resize(1200, 500);
    }
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    QStringList column(const char *identifier) const
    {
        ObjectListModel *model = main->objectListModel();
        QStringList cells;
        for (int r = 0; r < model->rowCount(); ++r)
            cells << model->index(r, model->columnOf(identifier)).data().toString();
        return cells;
    }
    QStringList shownColumns() const
    {
        QStringList identifiers;
        for (const ObjectListModel::Column &c : main->objectListModel()->columns())
            identifiers << c.identifier;
        return identifiers;
    }
    void clickHeader(const char *identifier)
    {
        QHeaderView *header = main->majoroutlineview()->header();
        const int section = main->objectListModel()->columnOf(identifier);
        ASSERT_GE(section, 0) << identifier;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 20, header->height() / 2));
    }

    std::unique_ptr<KorvaneMain> main;
};

} // namespace

TEST_F(DetailKinds, SequencesSortByTheirNumbersAndTheRecycleBinByItsWords)
{
    main->resources()->mainViewDetailItem->trigger();
    ASSERT_TRUE(main->PerformNamedAction("SequenceButton:", nullptr));
    ASSERT_EQ(main->selectedType(), 22);
    EXPECT_EQ(shownColumns(), QStringList({"name", "min_value", "max_value", "increment_by", "cycle_flag",
                                           "order_flag", "cache_size", "last_number"}));
    EXPECT_EQ(column("name"), QStringList({"S_MINUS3", "S_NEG", "S_SEVEN", "S_TWELVE"}));
    EXPECT_EQ(main->objectListModel()->index(0, 1).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    clickHeader("min_value");
    EXPECT_EQ(main->sortIndicatorColumn(), "min_value");
    EXPECT_EQ(column("min_value"), QStringList({"-10", "-3", "7", "12"}));
    clickHeader("min_value");
    EXPECT_TRUE(main->sortIndicatorDescending());
    EXPECT_EQ(column("min_value"), QStringList({"12", "7", "-3", "-10"}));
    // The View menu's Sort By order items say what the header shows.
    EXPECT_TRUE(main->resources()->mainViewSortByDescendingItem->isChecked());
    EXPECT_FALSE(main->resources()->mainViewSortByAscendingItem->isChecked());
    saveScreenshot(main->window(), "detail-sequences-descending");

    // Equal increments keep the names ascending, in both directions.
    clickHeader("increment_by");
    EXPECT_EQ(column("name"), QStringList({"S_MINUS3", "S_NEG", "S_SEVEN", "S_TWELVE"}));
    clickHeader("increment_by");
    EXPECT_EQ(column("name"), QStringList({"S_MINUS3", "S_NEG", "S_SEVEN", "S_TWELVE"}));

    ASSERT_TRUE(main->PerformNamedAction("RecycleBinButton:", nullptr));
    ASSERT_EQ(main->selectedType(), 73);
    EXPECT_EQ(shownColumns(), QStringList({"name", "objectname", "type", "tablespace", "createtime",
                                           "droptime", "canundrop", "canpurge"}));
    EXPECT_EQ(column("name"), QStringList({"OLD_DEPT", "OLD_EMP"}));
    clickHeader("name");
    clickHeader("name");
    EXPECT_EQ(column("name"), QStringList({"OLD_EMP", "OLD_DEPT"}));
    EXPECT_TRUE(column("objectname").first().startsWith("BIN$"))
        << column("objectname").join(",").toStdString();
    EXPECT_EQ(column("type"), QStringList({"TABLE", "TABLE"}));
    saveScreenshot(main->window(), "detail-recyclebin");
}

// Customize Columns acts on the detail view: the View menu, as it opens, offers it only there.
TEST_F(DetailKinds, CustomizeColumnsIsOfferedInTheDetailViewOnly)
{
    QMenu *view = main->resources()->viewMenu();
    QAction *customize = main->resources()->mainViewCustomizeColumnsItem;
    ASSERT_TRUE(view && customize);
    const auto offeredWhenOpened = [&] {
        view->popup(QPoint(10, 10));
        EXPECT_TRUE(RunEventsUntil([&] { return view->isVisible(); }, 5000));
        const bool enabled = customize->isEnabled();
        view->close();
        return enabled;
    };
    ASSERT_FALSE(main->resources()->mainViewDetailItem->isChecked());
    EXPECT_FALSE(offeredWhenOpened()) << "in the list view";
    main->resources()->mainViewDetailItem->trigger();
    EXPECT_TRUE(offeredWhenOpened()) << "in the detail view";
}

// The list keeps its order while another kind is shown; back on it, the next header click turns the
// order on from there: an ascending column goes descending, a descending one back to the default order.
TEST_F(DetailKinds, AHeaderClickAfterComingBackToAKindTurnsItsKeptOrder)
{
    const auto viewMenuKind = [&](int tag) {
        for (QAction *item : main->resources()->viewMenuKindItems()) {
            if (item->data().toInt() == tag) {
                item->trigger();
                RunPostedCalls(); // the kind switch's queued updates
                return;
            }
        }
        ADD_FAILURE() << "no View menu item tagged " << tag;
    };
    const QStringList byName{"S_MINUS3", "S_NEG", "S_SEVEN", "S_TWELVE"};
    const struct Row
    {
        int clicksBefore;
        QStringList kept;  // min_value after coming back
        QStringList after; // min_value after one more click
        QString indicator; // the column marked after that click
    } rows[] = {
        {1, {"-10", "-3", "7", "12"}, {"12", "7", "-3", "-10"}, "min_value"},
        {2, {"12", "7", "-3", "-10"}, {"-3", "-10", "7", "12"}, ""},
    };
    main->resources()->mainViewDetailItem->trigger();
    for (const Row &row : rows) {
        viewMenuKind(10025); // Sequence
        ASSERT_EQ(main->selectedType(), 22);
        for (int i = 0; i < row.clicksBefore; ++i)
            clickHeader("min_value");
        viewMenuKind(10011); // Table
        ASSERT_EQ(main->selectedType(), 1);
        viewMenuKind(10025);
        ASSERT_EQ(main->selectedType(), 22);
        EXPECT_EQ(column("min_value").join(",").toStdString(), row.kept.join(",").toStdString())
            << row.clicksBefore;
        clickHeader("min_value");
        EXPECT_EQ(column("min_value").join(",").toStdString(), row.after.join(",").toStdString())
            << row.clicksBefore;
        EXPECT_EQ(main->sortIndicatorColumn().toStdString(), row.indicator.toStdString()) << row.clicksBefore;
        if (row.indicator.isEmpty()) {
            EXPECT_EQ(column("name"), byName);
        }
        // Back to the default order for the next row.
        for (int i = 0; i < 3 && !main->sortIndicatorColumn().isEmpty(); ++i)
            clickHeader("min_value");
        ASSERT_TRUE(main->sortIndicatorColumn().isEmpty());
    }
}
