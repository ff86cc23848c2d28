// The connection tree after a search in the whole program on the demo connection: the rows the
// search opened back to the chosen table, and the table itself, outlive the reloads that follow.

#include "DemoProgramFixture.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class TreeSearchReload : public DemoProgramWindow
{
protected:
    QAbstractItemModel *tree() const { return main->connectionTreeModel(); }
    QModelIndex demoSchema() const
    {
        return ChildNamed(tree(), ChildNamed(tree(), {}, "KORVANE_DEMO"), "DEMO");
    }
    QModelIndex tablesRow() const { return ChildNamed(tree(), demoSchema(), Localized("tables")); }
    QModelIndex empRow() const { return ChildNamed(tree(), tablesRow(), "EMP"); }
    QString selectedName() const
    {
        QTreeView *view = main->connectionTree();
        if (!view->selectionModel()->isSelected(view->currentIndex()))
            return QString();
        return view->currentIndex().siblingAtColumn(0).data().toString();
    }
    // Tables collapsed, "EM" typed in the search field, EMP clicked there, the field emptied.
    void chooseEmpThroughTheSearch()
    {
        SelectDemoSchema(main.get());
        QTreeView *view = main->connectionTree();
        ASSERT_TRUE(tablesRow().isValid());
        view->collapse(tablesRow());
        auto *field = main->window()->findChild<QLineEdit *>("connectionTreeSearchField");
        ASSERT_TRUE(field);
        QTest::keyClicks(field, "EM");
        ASSERT_TRUE(RunEventsUntil([&] { return empRow().isValid(); }, 10000));
        view->scrollTo(empRow());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(empRow()).center());
        ASSERT_EQ(selectedName(), "EMP");
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        ASSERT_TRUE(field->text().isEmpty());
        ASSERT_TRUE(view->isExpanded(tablesRow()));
        ASSERT_EQ(selectedName(), "EMP");
    }
};

} // namespace

TEST_F(TreeSearchReload, RefreshKeepsTheTablesRowOpenAndTheTableSelected)
{
    chooseEmpThroughTheSearch();
    QTreeView *view = main->connectionTree();
    auto *refresh = qobject_cast<QToolButton *>(main->mainTab()->bottomBarButtonWithKey("refresh"));
    ASSERT_TRUE(refresh && refresh->isEnabled());
    int reloads = 0;
    const auto counted = [&reloads] { ++reloads; };
    QObject::connect(tree(), &QAbstractItemModel::rowsRemoved, view, counted);
    QObject::connect(tree(), &QAbstractItemModel::modelReset, view, counted);
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return reloads > 0 && empRow().isValid(); }, 10000));
    EXPECT_TRUE(
        RunEventsUntil([&] { return view->isExpanded(tablesRow()) && selectedName() == "EMP"; }, 3000))
        << "Tables open: " << view->isExpanded(tablesRow()) << ", selected: " << selectedName().toStdString();
}

// During a search the schema's groups the search left empty draw no arrow, and those with a match
// show theirs open over the matching rows.
TEST_F(TreeSearchReload, AGroupTheSearchLeftEmptyDrawsNoArrow)
{
    SelectDemoSchema(main.get());
    QTreeView *view = main->connectionTree();
    auto *field = main->window()->findChild<QLineEdit *>("connectionTreeSearchField");
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "EMP");
    ASSERT_TRUE(RunEventsUntil([&] { return empRow().isValid(); }, 10000));
    QApplication::processEvents();
    int empty = 0, matched = 0;
    for (int row = 0; row < tree()->rowCount(demoSchema()); ++row) {
        const QModelIndex group = tree()->index(row, 0, demoSchema());
        const int rows = tree()->rowCount(group);
        (rows == 0 ? empty : matched) += 1;
        // The view draws the arrow from the model's answer, open while it is expanded.
        EXPECT_EQ(view->model()->hasChildren(group), rows > 0) << group.data().toString().toStdString();
        EXPECT_EQ(tree()->flags(group).testFlag(Qt::ItemNeverHasChildren), rows == 0)
            << group.data().toString().toStdString();
        if (rows > 0) {
            EXPECT_TRUE(view->isExpanded(group)) << group.data().toString().toStdString();
        }
    }
    EXPECT_GT(empty, 0) << "some group of the demo schema has no name with EMP";
    EXPECT_GT(matched, 0);
}
