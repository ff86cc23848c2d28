// The value list editor over a text field, and the row dragging it shares with the set member
// picker, driven offscreen (a picture with KORVANE_SCREENSHOT_DIR set).

#include "grid/EnumSetupController.h"
#include "grid/ReorderingTable.h"

#include "platform/Localized.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture, so the field and its text never carry over from one test to the
// next. The tests drive the editor through its table, buttons and methods, then read the result
// back from the field.
class ValueListEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.resize(600, 400);
        field = new QLineEdit(&host);
        field->setGeometry(40, 300, 460, 22);
        host.show();
    }
    // A new editor on the field, shown as its owner shows it.
    EnumSetupController *open(const QString &list, bool enumeration = true)
    {
        // The text goes in before the editor is built, so the editor finds the list whichever of
        // the following steps reads it.
        field->setText(list);
        auto *editor = new EnumSetupController(field, &host, enumeration);
        editor->PrepareShow();
        editor->show();
        editor->activateWindow();
        // Lets the pending show and activation events through, so a test starts with them handled.
        QApplication::processEvents();
        return editor;
    }
    // Reads the cells themselves rather than values(), so a test can check that the two agree.
    // Every row must have an item in column 0, as the pointer is not checked.
    QStringList shown(EnumSetupController *editor)
    {
        QStringList rows;
        for (int r = 0; r < editor->listTableview->rowCount(); ++r)
            rows << editor->listTableview->item(r, 0)->text();
        return rows;
    }
    // Null when the current cell is not being edited, which is how the tests tell whether editing
    // has begun. Fetch it again after each Tab, since the current cell has moved by then.
    QLineEdit *cellEditor(EnumSetupController *editor)
    {
        return qobject_cast<QLineEdit *>(
            editor->listTableview->indexWidget(editor->listTableview->currentIndex()));
    }

    QWidget host;
    QLineEdit *field = nullptr;
};

// Opens the value list's rows read one value a row, with the Part's titles, above the field.
TEST_F(ValueListEditor, ListsTheValuesAndWritesThemBackOnOk)
{
    // The comma inside the second value does not split it, the space between values is dropped,
    // and the doubled quote reads as one.
    EnumSetupController *editor = open("'a','b,c', 'it''s'");
    EXPECT_EQ(shown(editor), QStringList({"a", "b,c", "it's"}));
    EXPECT_EQ(editor->windowTitle(), Localized("setupenumlist"));
    EXPECT_EQ(editor->listTableview->horizontalHeaderItem(0)->text(), Localized("enumlist"));
    EXPECT_EQ(editor->listTableview->columnWidth(0), 438);
    // The frame keeps the field's left edge and width and ends where the field begins: top 300
    // plus height 200 is 500.
    EXPECT_EQ(ValueListEditorFrame(QRect(100, 500, 300, 22)), QRect(100, 300, 300, 200));
    const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        editor->grab().save(QDir(folder).filePath("value-list-editor.png"));

    // A spy counts only what is emitted after it is made, so both come before the click.
    QSignalSpy changed(editor, &EnumSetupController::controlTextDidChange);
    QSignalSpy going(editor, &EnumSetupController::removeSetupPane);
    editor->listTableview->item(1, 0)->setText("b");
    editor->okButton->click();
    // Writing back doubles the quote again but leaves out the space that stood before the third
    // value.
    EXPECT_EQ(field->text(), "'a','b','it''s'");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(going.count(), 1);
}

TEST_F(ValueListEditor, CancelOrAClickElsewhereKeepsTheField)
{
    const struct
    {
        const char *name;
        bool byCancel;
    } cases[] = {{"cancel", true}, {"another window", false}};
    for (const auto &c : cases) {
        // Opening resets the field's text for each case, and false selects the set titles instead
        // of the enumeration ones.
        EnumSetupController *editor = open("'a','b'", false);
        EXPECT_EQ(editor->windowTitle(), Localized("setupsetlist")) << c.name;
        EXPECT_EQ(editor->listTableview->horizontalHeaderItem(0)->text(), Localized("setlist")) << c.name;
        QSignalSpy changed(editor, &EnumSetupController::controlTextDidChange);
        QSignalSpy going(editor, &EnumSetupController::removeSetupPane);
        editor->listTableview->item(0, 0)->setText("z");
        if (c.byCancel) {
            editor->cancelButton->click();
        } else {
            host.activateWindow();
            QApplication::processEvents();
            if (editor->isVisible()) // no window manager to take the activation away offscreen
                editor->close();
        }
        EXPECT_EQ(field->text(), "'a','b'") << c.name;
        EXPECT_EQ(changed.count(), 0) << c.name;
        // Either way out must announce the removal exactly once, though the field is left alone.
        EXPECT_EQ(going.count(), 1) << c.name;
    }
}

TEST_F(ValueListEditor, AddRemoveAndTab)
{
    EnumSetupController *editor = open("'a','b','c'");
    editor->AddButton();
    EXPECT_EQ(editor->values(), QStringList({"a", "b", "c", ""}));
    ASSERT_TRUE(cellEditor(editor)) << "the new value is being edited";
    EXPECT_EQ(editor->listTableview->currentRow(), 3);
    // A second empty value is not added: the one there is edited again.
    editor->listTableview->setCurrentCell(0, 0);
    editor->AddButton();
    EXPECT_EQ(editor->values().size(), 4);
    EXPECT_EQ(editor->listTableview->currentRow(), 3);
    // The keys go into the open cell editor; the Tab that follows commits "d" to the row before
    // the new one is added.
    QTest::keyClicks(cellEditor(editor), "d");
    // Tab on the last row adds a value after it; on another row it edits the next one.
    QTest::keyClick(cellEditor(editor), Qt::Key_Tab);
    EXPECT_EQ(editor->values(), QStringList({"a", "b", "c", "d", ""}));
    EXPECT_EQ(editor->listTableview->currentRow(), 4);
    editor->listTableview->endEditing();
    editor->listTableview->setCurrentCell(1, 0);
    editor->listTableview->editItem(editor->listTableview->item(1, 0));
    ASSERT_TRUE(cellEditor(editor));
    QTest::keyClick(cellEditor(editor), Qt::Key_Tab);
    EXPECT_EQ(editor->listTableview->currentRow(), 2);
    EXPECT_TRUE(cellEditor(editor)) << "the next row is being edited";
    EXPECT_EQ(editor->values().size(), 5);

    // Remove takes the selected rows; without a selection nothing goes.
    editor->listTableview->endEditing();
    // Clearing the selection leaves the current cell where it is, so this shows that removal goes
    // by selection and not by the current row.
    editor->listTableview->clearSelection();
    editor->RemoveButton();
    EXPECT_EQ(editor->values().size(), 5);
    editor->listTableview->selectionModel()->select(editor->listTableview->model()->index(0, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 0 and 4 are not adjacent: taking out row 0 moves the empty value from 4 to 3, and it
    // must still be the one that goes.
    editor->listTableview->selectionModel()->select(editor->listTableview->model()->index(4, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    editor->RemoveButton();
    EXPECT_EQ(editor->values(), QStringList({"b", "c", "d"}));
    EXPECT_EQ(shown(editor), editor->values());
    editor->OK_Button();
    EXPECT_EQ(field->text(), "'b','c','d'");
}

TEST_F(ValueListEditor, NoValuesGiveTheEmptyList)
{
    // An empty text means no values at all, not one empty value, and it is written back as empty
    // text without quotes.
    EnumSetupController *editor = open("");
    EXPECT_TRUE(editor->values().isEmpty());
    EXPECT_EQ(editor->getListString(), "");
    editor->OK_Button();
    EXPECT_EQ(field->text(), "");
}

// A dragged row is its number under the private type; only one row is dragged at a time.
class ExposedTable : public ReorderingTable
{
public:
    using ReorderingTable::mimeData;
    using ReorderingTable::ReorderingTable;
};

TEST_F(ValueListEditor, DraggingOneRowMovesItsValue)
{
    EnumSetupController *editor = open("'a','b','c'");
    // The second number is the gap the row drops into, counted before it is lifted out: row 2 into
    // gap 1 puts "c" ahead of "b".
    editor->moveRow(2, 1);
    EXPECT_EQ(shown(editor), QStringList({"a", "c", "b"}));
    // Gap 1 is the lower edge of row 0, so the order stays as it was.
    editor->moveRow(0, 1); // just below itself
    EXPECT_EQ(editor->values(), QStringList({"a", "c", "b"}));

    EXPECT_EQ(RowReorderingData(2).size(), 8);
    EXPECT_EQ(RowFromReorderingData(RowReorderingData(5)), 5);
    // Data of the wrong length, here three bytes instead of eight, gives -1 and not a row.
    EXPECT_EQ(RowFromReorderingData("abc"), -1);
    // The move callback does nothing, because only the drag data is examined here and no row is
    // dropped.
    ExposedTable table([](int, int) {}, nullptr);
    table.setColumnCount(1);
    table.setRowCount(3);
    for (int r = 0; r < 3; ++r)
        table.setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    table.selectRow(1);
    // The caller owns the returned data, hence the unique_ptr.
    std::unique_ptr<QMimeData> one(table.mimeData({table.item(1, 0)}));
    ASSERT_TRUE(one);
    EXPECT_EQ(RowFromReorderingData(one->data(kRowReorderingType)), 1);
    // Select without Clear adds row 2 to the selected row 1, so two rows are now selected.
    table.selectionModel()->select(table.model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<QMimeData> two(table.mimeData({table.item(1, 0), table.item(2, 0)}));
    EXPECT_FALSE(two) << "a drag of two rows does not start";
}

} // namespace
