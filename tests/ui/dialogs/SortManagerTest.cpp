#include "ui/dialogs/SortManager.h"

#include "support/RunEventsUntil.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

const QStringList kKeys = {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("CITY")};

QList<SortDescriptor> Rows(std::initializer_list<SortDescriptor> rows)
{
    return QList<SortDescriptor>(rows);
}

struct Fixture
{
    Fixture(const QList<SortDescriptor> &rows = {})
    {
        model.setSortKeys(kKeys);
        model.setSortDescriptors(rows);
    }
    SortManagerModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST(SortManager, ContentHeightFollowsTheRows)
{
    struct Case
    {
        int rows, want;
    } cases[] = {{0, 89}, {1, 89}, {3, 133}, {5, 177}};
    for (const Case &c : cases)
        EXPECT_EQ(SortManagerContentHeight(c.rows), c.want) << c.rows;

    SortManager dialog;
    ASSERT_TRUE(dialog.prepareForSortKeys(kKeys, Rows({{"ID", true}, {"NAME", false}, {"CITY", true}})));
    EXPECT_EQ(dialog.height(), 133);
    dialog.model()->removeKeyAtIndex(0);
    EXPECT_EQ(dialog.height(), 111);
}

TEST(SortManager, NoKeysAnswersZeroWithoutAWindow)
{
    SortManager dialog;
    bool shown = false;
    bool looked = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        looked = true;
        dialog.reject();
    });
    EXPECT_EQ(dialog.runModalForSortKeys({}, Rows({{"ID", true}})), 0);
    RunEventsUntil([&] { return looked; }, 10000);
    EXPECT_FALSE(shown);
}

TEST(SortManager, OkAnswersOneWithTheRowsCancelAnswersZero)
{
    struct Case
    {
        const char *button;
        qint64 want;
    } cases[] = {{"btnOK", 1}, {"btnCancel", 0}};
    for (const Case &c : cases) {
        SortManager dialog;
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(dialog.isVisible());
            dialog.model()->setData(dialog.model()->index(0, SortManagerModel::AscendingColumn), 1,
                                    Qt::EditRole);
            dialog.findChild<QPushButton *>(c.button)->click();
        });
        EXPECT_EQ(dialog.runModalForSortKeys(kKeys, Rows({{"NAME", true}})), c.want) << c.button;
        EXPECT_EQ(dialog.sortDescriptors(), Rows({{"NAME", false}})) << c.button;
    }
}

TEST(SortManager, PromptRowShowsOnlyTheKeyColumn)
{
    Fixture f;
    EXPECT_EQ(f.model.rowCount(), 1);
    EXPECT_EQ(f.model.columnCount(), 1);
    EXPECT_EQ(f.model.keyItems().size(), 4);
    EXPECT_EQ(f.model.index(0, 0).data(Qt::EditRole).toInt(), 0);
    // The prompt itself is not a key.
    EXPECT_FALSE(f.model.setData(f.model.index(0, 0), f.model.keyItems().first(), Qt::EditRole));
    EXPECT_EQ(f.model.rowCount(), 1);
    EXPECT_TRUE(f.model.setData(f.model.index(0, 0), QStringLiteral("CITY"), Qt::EditRole));
    EXPECT_EQ(f.model.sortDescriptors(), Rows({{"CITY", true}}));
    EXPECT_EQ(f.model.columnCount(), 5);
    EXPECT_EQ(f.model.keyItems(), kKeys);
}

TEST(SortManager, EditsOfTheRows)
{
    struct Case
    {
        const char *name;
        QList<SortDescriptor> start;
        int row, column;
        QVariant value;
        QList<SortDescriptor> want;
    } cases[] = {
        {"plus adds the first unused key below", Rows({{"NAME", false}}), 0, SortManagerModel::AddColumn,
         true, Rows({{"NAME", false}, {"ID", true}})},
        {"plus with every key used does nothing", Rows({{"ID", true}, {"NAME", true}, {"CITY", true}}), 1,
         SortManagerModel::AddColumn, true, Rows({{"ID", true}, {"NAME", true}, {"CITY", true}})},
        {"minus removes the row", Rows({{"ID", true}, {"NAME", true}}), 0, SortManagerModel::RemoveColumn,
         true, Rows({{"NAME", true}})},
        {"minus on the last row leaves the prompt", Rows({{"ID", true}}), 0, SortManagerModel::RemoveColumn,
         true, Rows({})},
        {"descending", Rows({{"ID", true}}), 0, SortManagerModel::AscendingColumn, 1, Rows({{"ID", false}})},
        {"another key keeps the order", Rows({{"ID", false}}), 0, SortManagerModel::KeyColumn,
         QStringLiteral("CITY"), Rows({{"CITY", false}})},
    };
    for (const Case &c : cases) {
        Fixture f(c.start);
        f.model.setData(f.model.index(c.row, c.column), c.value, Qt::EditRole);
        EXPECT_EQ(f.model.sortDescriptors(), c.want) << c.name;
    }
    Fixture prompt;
    Fixture lastRow(Rows({{"ID", true}}));
    lastRow.model.removeKeyAtIndex(0);
    EXPECT_EQ(lastRow.model.rowCount(), 1);
    EXPECT_EQ(lastRow.model.columnCount(), 1);
}

TEST(SortManager, ListOperationsIgnoreIndexesOutsideTheRows)
{
    const QList<SortDescriptor> three = Rows({{"ID", true}, {"NAME", true}, {"CITY", false}});
    Fixture f(three);
    f.model.insertKey(QStringLiteral("X"), true, 4);
    f.model.insertKey(QStringLiteral("X"), true, -1);
    f.model.removeKeyAtIndex(3);
    f.model.removeKeyAtIndex(-1);
    f.model.moveKeyFromIndex(0, 3);
    f.model.moveKeyFromIndex(1, 1);
    f.model.moveKeyFromIndex(-1, 0);
    EXPECT_EQ(f.model.sortDescriptors(), three);
    f.model.moveKeyFromIndex(2, 0);
    EXPECT_EQ(f.model.sortDescriptors(), Rows({{"CITY", false}, {"ID", true}, {"NAME", true}}));
}

TEST(SortManager, KeyPopUpOffersOnlyUnusedKeysAndTheRowsOwn)
{
    Fixture f(Rows({{"ID", true}, {"NAME", true}}));
    struct Case
    {
        int row;
        const char *title;
        bool enabled;
    } cases[] = {{0, "ID", true},  {0, "NAME", false}, {0, "CITY", true},
                 {1, "ID", false}, {1, "NAME", true},  {5, "ID", true}};
    for (const Case &c : cases)
        EXPECT_EQ(f.model.isKeyItemEnabled(c.row, QString::fromLatin1(c.title)), c.enabled)
            << c.row << " " << c.title;
    EXPECT_EQ(f.model.getUnusedKey(), QStringLiteral("CITY"));
    // A caller's key that is not offered shows no item and comes back unchanged.
    Fixture foreign(Rows({{"ZIP", true}}));
    EXPECT_EQ(foreign.model.index(0, 0).data(Qt::EditRole).toInt(), -1);
    EXPECT_EQ(foreign.model.sortDescriptors(), Rows({{"ZIP", true}}));
}

TEST(SortManager, DraggingRowsReordersTheKeys)
{
    const QList<SortDescriptor> three = Rows({{"ID", true}, {"NAME", true}, {"CITY", false}});
    Fixture f(three);
    EXPECT_EQ(f.model.mimeTypes(), QStringList{QStringLiteral("SortManagerDragType")});
    EXPECT_EQ(f.model.mimeData({f.model.index(0, 0), f.model.index(1, 0)}), nullptr)
        << "two rows are refused";

    std::unique_ptr<QMimeData> row0(f.model.mimeData({f.model.index(0, 2)}));
    ASSERT_TRUE(row0);
    EXPECT_FALSE(f.model.canDropMimeData(row0.get(), Qt::MoveAction, -1, -1, f.model.index(0, 0)))
        << "onto itself";
    f.model.dropMimeData(row0.get(), Qt::MoveAction, 3, 0, {}); // after the last row: nothing moves
    EXPECT_EQ(f.model.sortDescriptors(), three);
    EXPECT_TRUE(f.model.canDropMimeData(row0.get(), Qt::MoveAction, -1, -1, f.model.index(2, 0)));
    EXPECT_TRUE(f.model.dropMimeData(row0.get(), Qt::MoveAction, -1, -1, f.model.index(2, 0)));
    EXPECT_EQ(f.model.sortDescriptors(), Rows({{"NAME", true}, {"CITY", false}, {"ID", true}}));
    QMimeData foreign;
    foreign.setText(QStringLiteral("0"));
    EXPECT_FALSE(f.model.canDropMimeData(&foreign, Qt::MoveAction, -1, -1, f.model.index(1, 0)));
}

TEST(SortManager, PopUpsFollowTheRows)
{
    SortManager dialog;
    ASSERT_TRUE(dialog.prepareForSortKeys(kKeys, Rows({{"NAME", false}, {"ID", true}})));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *key = qobject_cast<QComboBox *>(
        dialog.tblControl()->indexWidget(dialog.model()->index(1, SortManagerModel::KeyColumn)));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->currentText(), QStringLiteral("ID"));
    auto *order = qobject_cast<QComboBox *>(
        dialog.tblControl()->indexWidget(dialog.model()->index(0, SortManagerModel::AscendingColumn)));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->currentText(), QStringLiteral("DESC"));
    // Choosing from a pop-up edits the row.
    key->setCurrentIndex(2);
    emit key->activated(2);
    RunEventsUntil(
        [&] {
            return dialog.sortDescriptors() == Rows({{"NAME", false}, {"CITY", true}});
        },
        10000);
    EXPECT_EQ(dialog.sortDescriptors(), Rows({{"NAME", false}, {"CITY", true}}));

    // Row 0's pop-up, opened now, offers ID again and no longer CITY.
    auto *first = qobject_cast<QComboBox *>(
        dialog.tblControl()->indexWidget(dialog.model()->index(0, SortManagerModel::KeyColumn)));
    ASSERT_TRUE(first);
    first->showPopup();
    auto *items = qobject_cast<QStandardItemModel *>(first->model());
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->item(first->findText("ID"))->isEnabled());
    EXPECT_FALSE(items->item(first->findText("CITY"))->isEnabled());
    EXPECT_TRUE(items->item(first->findText("NAME"))->isEnabled()) << "its own key";
    first->hidePopup();
}

// A row pressed and moved by the mouse starts a drag of that row, as the dialog's tooltip asks (the
// table selects nothing, and the view's own drag carries only selected rows).
TEST(SortManager, ARowPressedAndMovedByTheMouseIsDragged)
{
    SortManager dialog;
    ASSERT_TRUE(dialog.prepareForSortKeys(kKeys, Rows({{"ID", true}, {"NAME", true}, {"CITY", false}})));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableView *table = dialog.tblControl();
    // Through the window, so that the application knows the button is down while the drag runs.
    QWindow *window = dialog.windowHandle();
    ASSERT_TRUE(window);
    const QRect cell = table->visualRect(dialog.model()->index(1, SortManagerModel::DummyColumn));
    const QPoint from = table->viewport()->mapTo(&dialog, cell.center());
    QList<int> dragged;
    bool looked = false;
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // The drag runs its own loop: what it carries is read from inside it, then it is let go.
    QTimer::singleShot(0, table, [&] {
        if (const QDrag *drag = table->findChild<QDrag *>(); drag && drag->mimeData()) {
            std::unique_ptr<QMimeData> row1(dialog.model()->mimeData({dialog.model()->index(1, 0)}));
            if (drag->mimeData()->data("SortManagerDragType") == row1->data("SortManagerDragType"))
                dragged << 1;
        }
        looked = true;
        QTest::mouseRelease(window, Qt::LeftButton, {}, from);
    });
    QTest::mouseMove(window, from + QPoint(0, QApplication::startDragDistance() + 4));
    RunEventsUntil([&] { return looked; }, 10000);
    EXPECT_EQ(dragged, QList<int>({1})) << "no drag of row 1 began";
    EXPECT_EQ(dialog.sortDescriptors(), Rows({{"ID", true}, {"NAME", true}, {"CITY", false}}))
        << "let go where it began: nothing moves";
}
