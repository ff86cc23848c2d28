// Drag reordering of list rows, type-select by first characters and per-row cells.

#include "ui/controls/TableReordering.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The target is a gap counted in the list before the drop: 0 is the front and 5 the end of five
// rows. Moving {0, 2} to 5 takes out two rows ahead of the target, so they land at 5 - 2 = 3 and
// are selected as 3 and 4. A single row dropped on either side of itself is refused, but the block
// {1, 2} dropped at 3 is accepted, whether it is copied or stays where it was.
TEST(TableViewProxyForArrayReordering, DropsMoveOrCopyBlocks)
{
    struct Row
    {
        const char *name;
        bool allowsCopy;
        QList<int> rows;
        int to;
        bool accepted;
        QStringList after;
        QList<int> selected;
    };
    const QStringList five{"0", "1", "2", "3", "4"};
    const Row rows[] = {
        {"a block behind itself copies", true, {1, 2}, 3, true, {"0", "1", "2", "1", "2", "3", "4"}, {3, 4}},
        {"without copying it stays", false, {1, 2}, 3, true, five, {1, 2}},
        {"a row on its own place", false, {1}, 1, false, five, {}},
        {"a row just behind itself", false, {1}, 2, false, five, {}},
        {"moved to the front", false, {3}, 0, true, {"3", "0", "1", "2", "4"}, {0}},
        {"moved to the end", false, {0, 2}, 5, true, {"1", "3", "4", "0", "2"}, {3, 4}},
        {"beyond the list", false, {1}, 6, false, five, {}},
        {"nothing dragged", false, {}, 2, false, five, {}},
    };
    for (const Row &row : rows) {
        // A fresh list for each row, because the proxy changes the list it points to in place.
        QStringList list = five;
        TableViewProxyForArrayReordering proxy(&list, row.allowsCopy);
        QList<int> selected;
        EXPECT_EQ(proxy.acceptDrop(row.rows, row.to, &selected), row.accepted) << row.name;
        EXPECT_EQ(list, row.after) << row.name;
        // What a refused drop leaves in the selection is not checked.
        if (row.accepted) {
            EXPECT_EQ(selected, row.selected) << row.name;
        }
    }
    QStringList list = five;
    TableViewProxyForArrayReordering copying(&list, true);
    // Copying needs three things together here: it is allowed, the rows are one unbroken block,
    // and the gap is directly behind that block. Rows 1 and 3 have a hole between them and are
    // moved instead.
    EXPECT_EQ(copying.validateDrop({1, 2}, 3, false, true), Qt::CopyAction);
    EXPECT_EQ(copying.validateDrop({1, 3}, 4, false, true), Qt::MoveAction) << "not one block";
    EXPECT_EQ(copying.validateDrop({1}, 3, true, true), Qt::IgnoreAction) << "onto a row";
    EXPECT_EQ(copying.validateDrop({1}, 3, false, false), Qt::IgnoreAction) << "from another view";

    // The caller owns the mime data, so it is held in a unique_ptr. The rows were written as 4, 1,
    // 2 and are read back in ascending order.
    std::unique_ptr<QMimeData> data(TableViewProxyForArrayReordering::writeRows({4, 1, 2}));
    EXPECT_EQ(data->formats(), QStringList({"PboardType for row ordering"}));
    EXPECT_EQ(TableViewProxyForArrayReordering::rowsOfDrag(data.get()), QList<int>({1, 2, 4}));
}

// The search begins behind the given row and goes round: from 1 it finds "Bravo" at 2, and from 2
// it passes "Alpha" and comes back to "beta" at 1. Case does not count, and -1 means that no row
// matches.
TEST(PrefixLookupTableView, TheSameLetterStepsThroughTheMatchesAndWraps)
{
    EXPECT_EQ(PrefixLookupMatch({"Alpha", "beta", "Bravo"}, "b", 0), 1);
    EXPECT_EQ(PrefixLookupMatch({"Alpha", "beta", "Bravo"}, "b", 1), 2);
    EXPECT_EQ(PrefixLookupMatch({"Alpha", "beta", "Bravo"}, "b", 2), 1);
    EXPECT_EQ(PrefixLookupMatch({"Alpha", "beta", "Bravo"}, "x", 0), -1);
    EXPECT_EQ(PrefixLookupMatch({"Alpha", "beta"}, "alphabet", -1), -1) << "longer than the text";

    QStandardItemModel model;
    for (const char *text : {"Alpha", "beta", "Bravo"})
        model.appendRow(new QStandardItem(QString::fromLatin1(text)));
    PrefixLookupTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.selectRow(0);
    QTest::keyClick(&view, Qt::Key_B);
    EXPECT_EQ(view.selectedRowAtLastSearch(), 1);
    // Typing the same letter again steps to the next match and does not extend the prefix to "bb",
    // which would match no row.
    QTest::keyClick(&view, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedRowAtLastSearch(), 2) << "case is ignored";
    QTest::keyClick(&view, Qt::Key_B);
    EXPECT_EQ(view.selectedRowAtLastSearch(), 1) << "wraps";
}

// The search starts from row 2 in each round. A space finds "  v" at 3 before it would reach " x"
// at 0. The minus matches row 2 alone, so the search goes all the way round to where it began. "y"
// is found at 1 after passing 3 and 0.
TEST(PrefixLookupTableView, ASpaceAndPunctuationAreLookedUpLikeLetters)
{
    QStandardItemModel model;
    for (const char *text : {" x", "y", "-w", "  v"})
        model.appendRow(new QStandardItem(QString::fromLatin1(text)));
    PrefixLookupTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    struct Row
    {
        const char *name;
        QString text;
        int key;
        int selected;
    } rows[] = {
        {"a space is looked up", " ", Qt::Key_Space, 3},
        {"punctuation", "-", Qt::Key_Minus, 2},
        {"a letter", "y", Qt::Key_Y, 1},
    };
    for (const Row &row : rows) {
        // Puts the start back, since the search before has moved the selection.
        view.selectRow(2);
        QKeyEvent press(QEvent::KeyPress, row.key, Qt::NoModifier, row.text);
        QCoreApplication::sendEvent(&view, &press);
        EXPECT_EQ(view.selectedRowAtLastSearch(), row.selected) << row.name;
    }
}

// Return has to reach the table's normal key handling, which activates the current row. The lookup
// must therefore move the current index as well as the highlight, or the signal would still carry
// row 0.
TEST(PrefixLookupTableView, ReturnAfterALetterIsTheTablesOwnOnTheRowFound)
{
    QStandardItemModel model;
    for (const char *text : {"Alpha", "beta", "Bravo"})
        model.appendRow(new QStandardItem(QString::fromLatin1(text)));
    PrefixLookupTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.selectRow(0);
    QSignalSpy activated(&view, &QAbstractItemView::activated);
    QTest::keyClick(&view, Qt::Key_B);
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1) << "Return is not looked up";
    EXPECT_EQ(activated.at(0).at(0).toModelIndex().row(), 1);
}

TEST(TableColumnWithDelegateCells, AsksTheDelegateOfEachRow)
{
    TableColumnWithDelegateCells column;
    QStyledItemDelegate special;
    QList<int> asked;
    // Gives a delegate for row 1 and null for row 0, so the column has to cope with a row that has
    // no delegate of its own. Recording the rows shows that one size hint asks once, for the row
    // of its own index.
    column.dataCellForRow = [&](int row) -> QStyledItemDelegate * {
        asked << row;
        return row == 1 ? &special : nullptr;
    };
    QStandardItemModel model(2, 1);
    QStyleOptionViewItem option;
    column.sizeHint(option, model.index(0, 0));
    column.sizeHint(option, model.index(1, 0));
    EXPECT_EQ(asked, QList<int>({0, 1}));
}
