// The table designer's indexes and foreign keys pages in the program on the stand-in: the
// field-selection sheet opened from a grid cell's button, the index kinds, degree and deletions,
// the primary key's name, the foreign keys' reference lists read from the dictionary, and what
// Save sends. With KORVANE_SCREENSHOT_DIR set, pictures of both pages are saved there.
#include "TableDesignerSaving.h"
#include "designers/common/SQLPreview.h"
#include "support/DesignerJobs.h"

#include "designers/table/FieldSelectionController.h"
#include "designers/table/FieldSelectorCell.h"
#include "designers/table/TableConstraintsPage.h"
#include "designers/table/TableForeignKeysPage.h"
#include "designers/table/TableIndexesPage.h"
#include "designers/table/TablePageControls.h"
#include "designers/table/TableTriggersPage.h"
#include "model/TAdmTrigger.h"
#include "model/oracle/TAdmIndex_oracle.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>

namespace {

// The segment attributes a loaded index is created again with.
const QString kSegment =
    " PCTFREE 10 INITRANS 2 MAXTRANS 255 STORAGE( INITIAL 65536 NEXT 1048576 MINEXTENTS 1 "
    "MAXEXTENTS 2147483645)";

// With KORVANE_SCREENSHOT_DIR set, a picture of the window with the sheet over it where it stands.
void saveWithSheet(QWidget *window, QWidget *sheet, const char *name)
{
    const QByteArray dir = qgetenv("KORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window || !sheet)
        return;
    // Grabbing the window leaves out the sheet, which is a window of its own. Its picture is
    // painted on top at the distance between the two global origins: a window at (100, 40) and a
    // sheet at (300, 200) give an offset of (200, 160). The painter has to end before the picture
    // is saved, as it still holds the pixmap until then.
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    painter.drawPixmap(sheet->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()), sheet->grab());
    painter.end();
    picture.save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Drives the index and foreign key pages over the tables KT, KP and KC. The helpers either act on
// widgets as a user would, or turn a sheet, an index or a combo box into a list of strings that
// one comparison can check, such as A|DESC for a column and its order. Most tests edit through the
// helpers, compare the preview with the expected statements, save, and look at the log and the
// dictionary. Derived fixtures replace the tables or extend the server arguments and keep the
// helpers.
class TableDesignerKeys : public TableDesignerSave
{
protected:
    // KT has a two-column index with a descending column, a function-based index and a plain one.
    // KP offers a primary key and a unique key over (N, CODE), in another order than its columns
    // stand, plus a check that must not be offered as a reference. KC starts without constraints.
    // Several tests count these objects, so an added index or key changes their numbers.
    QStringList beforeStart() const override
    {
        return {"CREATE TABLE KT (A NUMBER, B NUMBER, C VARCHAR2(10), D NUMBER)",
                "CREATE INDEX IX_KT_AB ON KT (A DESC, B)",
                "CREATE INDEX IX_KT_FN ON KT (UPPER(C))",
                "CREATE INDEX IX_KT_D ON KT (D)",
                "CREATE TABLE KP (ID NUMBER CONSTRAINT PK_KP PRIMARY KEY, CODE VARCHAR2(4), N NUMBER, "
                "CONSTRAINT UQ_KP UNIQUE (N, CODE), CONSTRAINT CK_KP CHECK (N > 0))",
                "CREATE TABLE KC (ID NUMBER, P_ID NUMBER, P_N NUMBER, P_CODE VARCHAR2(4))"};
    }
    // Finds the row by name, so the tests do not depend on the order in which indexes are loaded.
    // It gives -1 for an unknown name, which must not be used as a subscript.
    static int rowOfIndex(TableDesign *designer, const QString &name)
    {
        for (int r = 0; r < designer->indexdefs().size(); ++r)
            if (designer->indexdefs()[r]->name() == name)
                return r;
        return -1;
    }
    static void selectGridRow(QAbstractItemView *grid, int row)
    {
        // Makes the row current and selects it alone in one step, so that the current row and the
        // selection cannot disagree; the events that follow are then run before the caller looks
        // at the page.
        grid->selectionModel()->setCurrentIndex(
            grid->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }
    // Clicks the "…" button of a field selector cell, as the user does; the sheet it opened.
    static FieldSelectionController *clickButton(QAbstractItemView *grid, FieldSelectorCell *cell, int row,
                                                 int column)
    {
        // The button is an area inside the cell, not a widget, so its place is worked out from the
        // cell's visual rectangle and the click goes to the viewport, whose coordinates that
        // rectangle uses. The result is null when the cell opens no sheet, as for a function-based
        // index.
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell->buttonRect(rect).center());
        QCoreApplication::processEvents();
        return cell->pane();
    }
    static QStringList sheetColumns(FieldSelectionController *sheet)
    {
        QStringList out;
        for (int c = 0; c < sheet->model()->columnCount(); ++c)
            out << sheet->model()->identifierAt(c);
        return out;
    }
    static QStringList sheetRows(FieldSelectionController *sheet)
    {
        QStringList out;
        FieldSelectionModel *m = sheet->model();
        // An index's sheet names its column Fields, a foreign key's sheet LocalFields. The absent
        // one gives a negative number, so the larger of the two is the column that is there. Rows
        // of a sheet with orders read A|DESC, and an empty row reads as a lone bar; without orders
        // the bar is left out.
        const int fields = std::max(m->columnOf("Fields"), m->columnOf("LocalFields"));
        const int orders = m->columnOf("Orders");
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, fields).data().toString() +
                       (orders >= 0 ? "|" + m->index(r, orders).data().toString() : QString());
        return out;
    }
    // Uses the same text form as sheetRows, so the rows seen in the sheet and the columns stored
    // by OK can be compared with the same literals. An entry without column and order gives a lone
    // bar.
    static QStringList columnsOf(const TAdmIndexPtr &index)
    {
        QStringList out;
        for (const QVariant &e : index->columns)
            out << e.toMap().value("column").toString() + "|" + e.toMap().value("order").toString();
        return out;
    }
    // Types into a cell of the sheet's table through its combo box, as the user does.
    static void typeInSheet(FieldSelectionController *sheet, int row, const char *column, const QString &text)
    {
        // An editable combo box takes any text, also one that is no column. A fixed one can only
        // take a listed entry, and an unlisted text would clear its choice. A failed assertion in
        // here leaves just the helper, and the calling test goes on.
        FieldsGrid *table = sheet->tableView();
        table->edit(sheet->model()->index(row, sheet->model()->columnOf(column)));
        auto *combo = qobject_cast<QComboBox *>(table->cellEditor());
        ASSERT_TRUE(combo);
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
        table->endEditing();
    }
    using TableDesignerSave::press;
    // Presses a button of the sheet by its object name. The using declaration above is needed
    // because a press declared here would otherwise hide the base's, which the tests call with an
    // alert and a button's text. OK and Cancel close the sheet, so callers open a new one
    // afterwards instead of reusing the pointer.
    static void press(FieldSelectionController *sheet, const char *button)
    {
        sheet->findChild<QPushButton *>(button)->click();
        QCoreApplication::processEvents();
    }
    // The argument false asks for what Save would send; the tests pass true for the statements of
    // Save As.
    static QStringList preview(TableDesign *designer) { return designer->previewStatements(false); }
    static QStringList items(QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // Chooses a value in a cell's combo box, as the user does.
    static void chooseInGrid(FieldsGrid *grid, int row, int column, const QString &text, QStringList *offered)
    {
        grid->setCurrentIndex(grid->model()->index(row, column));
        grid->edit(grid->model()->index(row, column));
        auto *combo = qobject_cast<QComboBox *>(grid->cellEditor());
        ASSERT_TRUE(combo);
        // The offered texts are read while the editor is open and before a choice is made, as
        // ending the edit closes the combo box. Callers that do not need them pass null.
        if (offered)
            *offered = items(combo);
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
        grid->endEditing();
        QCoreApplication::processEvents();
    }
    // Statements sent since logging started, queries included.
    int sentCount()
    {
        // The log is written through a C stream, so its buffer is flushed first; otherwise the
        // latest statements could be missing from the file. Entries are separated by an empty
        // line, and -1 tells that the file could not be opened, which no true count can equal.
        fflush(g_hQueryLogFile);
        QFile file(QString::fromStdString(korvane::test::TestHomePath()) + "/statements.log");
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return int(QString::fromUtf8(file.readAll()).split("\n\n", Qt::SkipEmptyParts).size());
    }
};

// Opens the sheet of IX_KT_AB and presses OK without an edit. The grid's model does report a
// write, yet the preview stays empty: an index counts as changed by its contents, not because its
// columns were stored again.
TEST_F(TableDesignerKeys, TheSheetShowsAnIndexsOrdersAndOKWritesTextAndColumns)
{
    TableDesign_oracle *designer = designTable("KT");
    ASSERT_TRUE(designer && designer->indexesPage());
    designer->selectPage(TABLE_INDEX_ID);
    TableIndexesPage *page = designer->indexesPage();
    const int row = rowOfIndex(designer, "IX_KT_AB");
    ASSERT_GE(row, 0);
    FieldSelectionController *sheet =
        clickButton(page->indexesgrid, page->fieldsCell, row, IndexesGridModel::Fields);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(designer->controlWindowOpened());
    EXPECT_EQ(sheetColumns(sheet), (QStringList{"Dummy", "Fields", "Orders"}));
    EXPECT_EQ(sheetRows(sheet), (QStringList{"A|DESC", "B|ASC"}));
    // The sheet hangs under the cell.
    const QRect cell = page->indexesgrid->visualRect(page->model->index(row, IndexesGridModel::Fields));
    // The sheet's position is global, so the cell's corner is mapped to the screen before the two
    // are compared.
    EXPECT_EQ(sheet->pos().x(), page->indexesgrid->viewport()->mapToGlobal(cell.bottomLeft()).x());
    // No grid cell is edited under it.
    EXPECT_FALSE(page->model->flags(page->model->index(row, IndexesGridModel::Name)) & Qt::ItemIsEditable);
    // While the sheet is open the grid refuses editing in two ways: the name cell has lost its
    // editable flag, and an explicit edit() opens nothing.
    page->indexesgrid->edit(page->model->index(row, IndexesGridModel::Name));
    EXPECT_FALSE(page->indexesgrid->isEditing());
    saveWithSheet(main->window(), sheet, "table-indexes-sheet");

    // The spy is set up after the sheet opened, so the signals it records come from pressing OK.
    QSignalSpy written(page->model, &QAbstractItemModel::dataChanged);
    press(sheet, "OKButton");
    EXPECT_FALSE(designer->indexesPage()->fieldsCell->pane());
    EXPECT_FALSE(designer->controlWindowOpened());
    EXPECT_FALSE(written.isEmpty());
    const TAdmIndexPtr index = designer->indexdefs()[row];
    EXPECT_EQ(columnsOf(index), (QStringList{"A|DESC", "B|ASC"}));
    // The same columns in the same order: nothing to save.
    EXPECT_EQ(preview(designer), QStringList());
}

// Follows the column order through each way of changing it: A B, then A B D after adding, B D A
// after the drop, B A D after moving up. OK alone writes the result to the index. Three more
// sheets then show that Cancel and a lost focus store nothing and that OK keeps even an empty row.
TEST_F(TableDesignerKeys, RowsAddedMovedAndDroppedInTheSheetReachTheIndex)
{
    TableDesign_oracle *designer = designTable("KT");
    ASSERT_TRUE(designer && designer->indexesPage());
    designer->selectPage(TABLE_INDEX_ID);
    TableIndexesPage *page = designer->indexesPage();
    const int row = rowOfIndex(designer, "IX_KT_AB");
    FieldSelectionController *sheet =
        clickButton(page->indexesgrid, page->fieldsCell, row, IndexesGridModel::Fields);
    ASSERT_TRUE(sheet);
    press(sheet, "AddButton");
    EXPECT_EQ(sheetRows(sheet), (QStringList{"A|DESC", "B|ASC", "|"}));
    typeInSheet(sheet, 2, "Fields", "D");
    typeInSheet(sheet, 2, "Orders", "DESC");
    // The first of three rows dropped below the third goes last.
    FieldSelectionModel *m = sheet->model();
    // The caller owns the data that mimeData returns, hence the unique pointer. The index names
    // row 0, the column A.
    std::unique_ptr<QMimeData> drag(m->mimeData({m->index(0, 1)}));
    ASSERT_TRUE(drag);
    // A drop position counts the gaps between rows, so 3 is the gap after the last of three rows.
    // Once A is taken from row 0 the others move up, and A ends at row 2.
    m->dropMimeData(drag.get(), Qt::MoveAction, 3, 0, QModelIndex());
    EXPECT_EQ(sheetRows(sheet), (QStringList{"B|ASC", "D|DESC", "A|DESC"}));
    // Dropped onto the gap below itself, or onto a row, nothing moves.
    std::unique_ptr<QMimeData> again(m->mimeData({m->index(0, 1)}));
    // Gap 1 lies directly below row 0, so the dragged row would land where it already is. In the
    // next line a position of -1 together with a valid parent is Qt's form for a drop onto a row,
    // which is refused.
    m->dropMimeData(again.get(), Qt::MoveAction, 1, 0, QModelIndex());
    EXPECT_FALSE(m->canDropMimeData(again.get(), Qt::MoveAction, -1, -1, m->index(2, 1)));
    EXPECT_EQ(sheetRows(sheet), (QStringList{"B|ASC", "D|DESC", "A|DESC"}));
    // Moving without a selected row beeps; moving the last row down keeps everything.
    const int beeps = RefusedBeepCount();
    sheet->tableView()->clearSelection();
    press(sheet, "MoveUpButton");
    // The beep is checked as a difference, because the counter does not start at zero for this
    // step.
    EXPECT_EQ(RefusedBeepCount(), beeps + 1);
    sheet->tableView()->selectRow(2);
    // The last row cannot go further down, so D must not jump to the top or be lost. The move up
    // that follows exchanges A with D and gives B A D.
    press(sheet, "MoveDownButton");
    EXPECT_EQ(sheetRows(sheet), (QStringList{"B|ASC", "D|DESC", "A|DESC"}));
    press(sheet, "MoveUpButton");
    EXPECT_EQ(sheetRows(sheet), (QStringList{"B|ASC", "A|DESC", "D|DESC"}));
    press(sheet, "OKButton");
    EXPECT_EQ(columnsOf(designer->indexdefs()[row]), (QStringList{"B|ASC", "A|DESC", "D|DESC"}));
    EXPECT_TRUE(designer->isModified());
    // A changed column list is saved as a drop and a new creation. The drop has to come first, as
    // both statements use the same name, and the loaded tablespace and storage clauses are
    // repeated so that they are not lost.
    EXPECT_EQ(preview(designer),
              (QStringList{"DROP INDEX DEMO.IX_KT_AB",
                           "CREATE INDEX DEMO.IX_KT_AB ON DEMO.KT (\"B\" ASC, \"A\" DESC, \"D\" DESC) "
                           "TABLESPACE \"USERS\" LOGGING VISIBLE" +
                               kSegment}));

    // A row added and left empty gives an empty item; Cancel and a lost focus change nothing.
    sheet = clickButton(page->indexesgrid, page->fieldsCell, row, IndexesGridModel::Fields);
    ASSERT_TRUE(sheet);
    press(sheet, "AddButton");
    press(sheet, "CancelButton");
    EXPECT_EQ(columnsOf(designer->indexdefs()[row]), (QStringList{"B|ASC", "A|DESC", "D|DESC"}));
    sheet = clickButton(page->indexesgrid, page->fieldsCell, row, IndexesGridModel::Fields);
    ASSERT_TRUE(sheet);
    press(sheet, "RemoveButton"); // no row selected: nothing
    press(sheet, "AddButton");
    // The pointer turns null by itself when the sheet is destroyed, which a plain pointer would
    // not show.
    QPointer<FieldSelectionController> open = sheet;
    QApplication::setActiveWindow(main->window());
    RunEventsUntil(
        [&open] {
            // Deferred deletes are sent by hand, because an ordinary run of pending events in a
            // test does not deliver them and the wait would go on to its time limit.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return open.isNull();
        },
        20000); // the sheet closes once its window is no longer in front
    EXPECT_FALSE(open);

    EXPECT_EQ(columnsOf(designer->indexdefs()[row]), (QStringList{"B|ASC", "A|DESC", "D|DESC"}));
    sheet = clickButton(page->indexesgrid, page->fieldsCell, row, IndexesGridModel::Fields);
    ASSERT_TRUE(sheet);
    press(sheet, "AddButton");
    press(sheet, "OKButton");
    // OK stores the untouched row as an entry with neither column nor order. The sheet does not
    // drop it.
    EXPECT_EQ(columnsOf(designer->indexdefs()[row]), (QStringList{"B|ASC", "A|DESC", "D|DESC", "|"}));
}

TEST_F(TableDesignerKeys, ATypedNameIsQuotedWhateverItHolds)
{
    TableDesign_oracle *designer = designTable("KT");
    ASSERT_TRUE(designer && designer->indexesPage());
    designer->AddIndex();
    TableIndexesPage *page = designer->indexesPage();
    // A new index is appended, so it is the last row.
    const int row = int(designer->indexdefs().size()) - 1;
    QTest::keyClicks(page->indexesgrid->cellEditor(), "IX_ODD");
    page->indexesgrid->endEditing();
    FieldSelectionController *sheet =
        clickButton(page->indexesgrid, page->fieldsCell, row, IndexesGridModel::Fields);
    ASSERT_TRUE(sheet);
    press(sheet, "AddButton");
    // The text reads like a finished name followed by a clause, a comment mark and another name.
    // Every quote in it is doubled and the whole is put into one pair, so its start, "A", comes
    // out as """A"" and the server sees one long name. No ASC or DESC follows in the statement,
    // because the order was left empty.
    typeInSheet(sheet, 0, "Fields", "\"A\") TABLESPACE \"SYSTEM\" --, B(\"");
    press(sheet, "OKButton");
    EXPECT_EQ(preview(designer), QStringList{"CREATE INDEX DEMO.IX_ODD ON DEMO.KT "
                                             "(\"\"\"A\"\") TABLESPACE \"\"SYSTEM\"\" --, B(\"\"\")"});
    // The server refuses the name; it never runs as clauses.
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    // No such column exists, so an error must come back; the index stays in the designer as an
    // unsaved change.
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(designer->isModified());
}

// Takes the plain index IX_KT_D through two kinds and then through its parallel degree, and saves
// the outcome. Choosing Bitmap stores type 5 and removes the Orders column from the sheet;
// choosing Unique stores type 2, and the statement previewed later has its ASC again.
TEST_F(TableDesignerKeys, ABitmapIndexHasNoOrdersAndKindsAndDegreeAreStored)
{
    TableDesign_oracle *designer = designTable("KT");
    ASSERT_TRUE(designer && designer->indexesPage());
    designer->selectPage(TABLE_INDEX_ID);
    TableIndexesPage *page = designer->indexesPage();
    const int row = rowOfIndex(designer, "IX_KT_D");
    selectGridRow(page->indexesgrid, row);
    // "Bitmap" then "Unique", as chosen in the kind pop-up.
    const auto chooseKind = [&](const QString &title) {
        // The cell's index is made anew for each choice, and the list of kinds is compared each
        // time, so a choice that altered the offered kinds would be noticed as well.
        const QModelIndex kind = page->model->index(row, IndexesGridModel::IndexType);
        page->indexesgrid->edit(kind);
        auto *popup = qobject_cast<QComboBox *>(page->indexesgrid->cellEditor());
        ASSERT_TRUE(popup);
        EXPECT_EQ(items(popup), (QStringList{"Non-unique", "Unique", "Bitmap"}));
        popup->setCurrentIndex(popup->findText(title));
        page->indexesgrid->endEditing();
    };
    chooseKind("Bitmap");
    EXPECT_EQ(designer->indexdefs()[row]->type, 5);
    FieldSelectionController *sheet =
        clickButton(page->indexesgrid, page->fieldsCell, row, IndexesGridModel::Fields);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheetColumns(sheet), (QStringList{"Dummy", "Fields"}));
    press(sheet, "CancelButton");
    chooseKind("Unique");
    EXPECT_EQ(designer->indexdefs()[row]->type, 2);

    // The degree belongs to the Oracle index class, so the shared definition is cast down. This is
    // a plain pointer into the designer's list and is used only before the save.
    auto *index = dynamic_cast<TAdmIndex_oracle *>(designer->indexdefs()[row].get());
    EXPECT_FALSE(page->idxParallelButton->isChecked());
    EXPECT_FALSE(page->txtIdxDegree->isEnabled());
    // The degree depends on the button and the text together: on with an empty text gives 0, on
    // with 4 gives 4, off gives 1. Switching off leaves the 4 visible but disabled, so switching
    // on again brings back 4 without typing.
    page->idxParallelButton->click();
    EXPECT_TRUE(page->txtIdxDegree->isEnabled());
    EXPECT_EQ(index->degree(), 0);
    QTest::keyClicks(page->txtIdxDegree, "4x");
    EXPECT_EQ(page->txtIdxDegree->text(), "4") << "the degree shows what the statement takes";
    EXPECT_EQ(index->degree(), 4);
    page->idxParallelButton->click();
    EXPECT_EQ(index->degree(), 1);
    EXPECT_FALSE(page->txtIdxDegree->isEnabled());
    EXPECT_EQ(page->txtIdxDegree->text(), "4");
    page->idxParallelButton->click();
    EXPECT_EQ(index->degree(), 4);
    EXPECT_EQ(preview(designer),
              (QStringList{"DROP INDEX DEMO.IX_KT_D",
                           "CREATE UNIQUE INDEX DEMO.IX_KT_D ON DEMO.KT (\"D\" ASC) TABLESPACE \"USERS\" "
                           "PARALLEL 4 LOGGING VISIBLE" +
                               kSegment}));
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    // The dictionary holds the degree as padded text, so it is trimmed before it is compared.
    EXPECT_EQ(
        rows(
            "SELECT UNIQUENESS, TRIM(DEGREE) FROM ALL_INDEXES WHERE OWNER = 'DEMO' AND INDEX_NAME = 'IX_KT_D'"),
        "UNIQUE,4");
}

// The page can show a function-based index but not edit it. Its kind is the dictionary's own text,
// none of the three that the pop-up offers, and the sheet, the degree and the schema stay closed
// to the user. A rename and a deletion are both tried and must leave three indexes and an
// unmodified designer.
TEST_F(TableDesignerKeys, AFunctionBasedIndexIsShownButNeitherRenamedNorDeleted)
{
    TableDesign_oracle *designer = designTable("KT");
    ASSERT_TRUE(designer && designer->indexesPage());
    designer->selectPage(TABLE_INDEX_ID);
    TableIndexesPage *page = designer->indexesPage();
    const int row = rowOfIndex(designer, "IX_KT_FN");
    ASSERT_GE(row, 0);
    const QModelIndex kind = page->model->index(row, IndexesGridModel::IndexType);
    EXPECT_EQ(kind.data().toString(), "FUNCTION-BASED NORMAL");
    EXPECT_FALSE(kind.flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(page->fieldsCell->pane());
    EXPECT_FALSE(clickButton(page->indexesgrid, page->fieldsCell, row, IndexesGridModel::Fields));
    selectGridRow(page->indexesgrid, row);
    EXPECT_FALSE(page->idxParallelButton->isEnabled());
    EXPECT_FALSE(page->comboIdxSchema->isEnabled());

    const int beeps = RefusedBeepCount();
    EXPECT_FALSE(
        page->model->setData(page->model->index(row, IndexesGridModel::Name), "RENAMED", Qt::EditRole));
    EXPECT_EQ(designer->indexdefs()[row]->name(), "IX_KT_FN");
    designer->DeleteIndex();
    // One beep is for the refused rename and one for the refused deletion. The deletion is refused
    // before its confirmation would open.
    EXPECT_EQ(RefusedBeepCount(), beeps + 2);
    EXPECT_FALSE(sheet("deleteIndexAlert"));
    EXPECT_EQ(designer->indexdefs().size(), 3);
    EXPECT_FALSE(designer->isModified());
}

// Covers the two outcomes of a deletion in one go. An index that was never saved just disappears,
// while a loaded one leaves the list but is remembered for its DROP statement. On the way there
// the unfinished new index blocks both adding another and saving.
TEST_F(TableDesignerKeys, DeletingANewAndALoadedIndexDropsOnlyTheLoadedOne)
{
    TableDesign_oracle *designer = designTable("KT");
    ASSERT_TRUE(designer && designer->indexesPage());
    // Add Index from another page switches to the indexes page.
    EXPECT_EQ(designer->selectedPageIdentifier(), TABLE_FIELD_ID);
    designer->indexesPage()->addIndexButton->click();
    EXPECT_EQ(designer->selectedPageIdentifier(), TABLE_INDEX_ID);
    TableIndexesPage *page = designer->indexesPage();
    // Three loaded indexes and the new one make four. The status text begins with that number, and
    // the space after it keeps 40 from passing for 4.
    EXPECT_TRUE(designer->statusString().startsWith("4 ")) << designer->statusString().toStdString();
    ASSERT_TRUE(page->indexesgrid->isEditing());
    page->indexesgrid->endEditing();
    // An index without name and fields cannot be left behind.
    designer->AddIndex();
    EXPECT_TRUE(sheet("rowCheckAlert"));
    // The refused addition leaves the count at four: the alert came instead of a fifth row, not
    // after it.
    press(sheet("rowCheckAlert"), Localized("ok"));
    EXPECT_EQ(designer->indexdefs().size(), 4);
    // Nor saved.
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(sheet("rowCheckAlert"));
    press(sheet("rowCheckAlert"), Localized("ok"));
    EXPECT_EQ(sentChanges(), QStringList());
    stopLogging();

    // The shared pointers keep both definitions alive after their rows are gone, so the status of
    // the loaded one can still be read below. The new index is the last entry.
    const TAdmIndexPtr added = designer->indexdefs().last();
    const TAdmIndexPtr loaded = designer->indexdefs()[rowOfIndex(designer, "IX_KT_D")];
    QItemSelection both;
    for (const TAdmIndexPtr &index : {added, loaded}) {
        // Rows are looked up through the definitions, so the selection does not depend on where
        // the loaded index stands. Two separate ranges over columns 0 to 2 make up one selection.
        const int r = int(designer->indexdefs().indexOf(index));
        both.select(page->model->index(r, 0), page->model->index(r, 2));
    }
    page->indexesgrid->selectionModel()->select(both, QItemSelectionModel::ClearAndSelect);
    page->deleteIndexButton->click();
    press(sheet("deleteIndexAlert"), Localized("ok"));
    EXPECT_EQ(designer->indexdefs().size(), 2);
    EXPECT_TRUE(designer->statusString().startsWith("2 ")) << designer->statusString().toStdString();
    // The new index leaves no trace in the modified table, as the server knows nothing of it. The
    // loaded one gets status 9, and the preview drops it and nothing else.
    EXPECT_FALSE(designer->modifiedTable()->GetIndexDefs().contains(added));
    EXPECT_EQ(loaded->status, 9);
    const QStringList shown = preview(designer);
    EXPECT_EQ(shown, QStringList{"DROP INDEX DEMO.IX_KT_D"});
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(sentChanges(), shown);
    // IX_KT_AB and IX_KT_FN remain, the two that were not selected.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ALL_INDEXES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'KT'"), "2");
}

// A loaded index renamed and then re-made or removed is dropped under the name the server knows.
TEST_F(TableDesignerKeys, ARenamedIndexIsDroppedByItsLoadedName)
{
    // Describes one round: the loaded name, the name typed over it, and what follows. The same
    // statements are expected in the preview and in the log. Both rounds run on one server, so the
    // second still finds IX_KT_NEW, which the first one created, in its list of remaining indexes.
    struct Case
    {
        const char *index;
        const char *renamed;
        bool deleteIt; // else its kind becomes Unique
        QStringList statements;
        QString indexesAfter;
    };
    const Case cases[] = {
        {"IX_KT_D",
         "IX_KT_NEW",
         false,
         {"DROP INDEX DEMO.IX_KT_D",
          "CREATE UNIQUE INDEX DEMO.IX_KT_NEW ON DEMO.KT (\"D\" ASC) TABLESPACE \"USERS\" "
          "LOGGING VISIBLE" +
              kSegment},
         "IX_KT_AB:NONUNIQUE;IX_KT_FN:NONUNIQUE;IX_KT_NEW:UNIQUE"},
        {"IX_KT_AB", "IX_KT_GONE", true, {"DROP INDEX DEMO.IX_KT_AB"}, "IX_KT_FN:NONUNIQUE;IX_KT_NEW:UNIQUE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        TableDesign_oracle *designer = designTable("KT");
        ASSERT_TRUE(designer && designer->indexesPage());
        designer->selectPage(TABLE_INDEX_ID);
        TableIndexesPage *page = designer->indexesPage();
        const int row = rowOfIndex(designer, c.index);
        ASSERT_GE(row, 0);
        selectGridRow(page->indexesgrid, row);
        // The name typed over in its cell.
        const QRect name = page->indexesgrid->visualRect(page->model->index(row, IndexesGridModel::Name));
        // A click first and then a double click open the cell as a user would. Selecting the whole
        // text before typing makes the new name replace the old one instead of being added to it,
        // and Return ends the edit.
        QTest::mouseClick(page->indexesgrid->viewport(), Qt::LeftButton, {}, name.center());
        QTest::mouseDClick(page->indexesgrid->viewport(), Qt::LeftButton, {}, name.center());
        QCoreApplication::processEvents();
        QWidget *editor = page->indexesgrid->cellEditor();
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.renamed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(designer->indexdefs()[row]->name(), c.renamed);
        // Either way leads to a DROP under the loaded name. When the index is made again, the
        // typed name appears in the CREATE statement alone; when it is deleted, the typed name
        // reaches no statement at all.
        if (c.deleteIt) {
            page->deleteIndexButton->click();
            press(sheet("deleteIndexAlert"), Localized("ok"));
        } else {
            page->indexesgrid->edit(page->model->index(row, IndexesGridModel::IndexType));
            auto *popup = qobject_cast<QComboBox *>(page->indexesgrid->cellEditor());
            ASSERT_TRUE(popup);
            popup->setCurrentIndex(popup->findText("Unique"));
            page->indexesgrid->endEditing();
        }
        EXPECT_EQ(preview(designer), c.statements);
        startLogging();
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
        EXPECT_FALSE(designer->isModified());
        EXPECT_EQ(sentChanges(), c.statements);
        stopLogging();
        EXPECT_EQ(rows("SELECT INDEX_NAME || ':' || UNIQUENESS FROM ALL_INDEXES WHERE OWNER = 'DEMO' AND "
                       "TABLE_NAME = 'KT' ORDER BY INDEX_NAME"),
                  c.indexesAfter);
        // The tab is closed and its designer destroyed, so the next round opens KT afresh with the
        // indexes that this save left.
        tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TableDesignerKeys, ThePrimaryKeyNameIsKeptClearedAndSaved)
{
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer);
    const int id = row(designer, "ID");
    QAbstractItemModel *fields = designer->fieldsModel();
    // The primary key column is a check box, so the value is written under the check state role
    // and not under the edit role.
    fields->setData(fields->index(id, FieldsGridModel::PrimaryKey), Qt::Checked, Qt::CheckStateRole);
    // Presses the name button with an answer waiting for the box. Having no text means that the
    // box is left without an answer, and the name stays PK_KC; an empty text is an answer and
    // clears the name. The optional keeps these two apart.
    const auto answer = [&](std::optional<QString> text) {
        NameBoxAnswer box(std::move(text));
        designer->indexesPage()->primaryKeyNameButton->click();
    };
    answer(QString("PK_KC"));
    EXPECT_EQ(designer->modifiedTable()->primaryKeyDef()->name(), "PK_KC");
    answer(std::nullopt);
    EXPECT_EQ(designer->modifiedTable()->primaryKeyDef()->name(), "PK_KC");
    answer(QString(""));
    EXPECT_EQ(designer->modifiedTable()->primaryKeyDef()->name(), "");
    answer(QString("PK_KC"));
    // The comparison takes the last statement because others may come before it, such as a change
    // to the column itself.
    EXPECT_EQ(preview(designer).last(),
              "ALTER TABLE \"DEMO\".\"KC\" ADD CONSTRAINT \"PK_KC\" PRIMARY KEY(\"ID\")");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(
        rows("SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'DEMO' AND TABLE_NAME = 'KC' AND "
             "CONSTRAINT_TYPE = 'P'"),
        "PK_KC");
}

// Builds a key in the order that the page needs: table, then constraint, then local columns. Each
// choice starts a read whose result fills the next list, so the test waits after each one before
// it goes on. The finished key is compared in the preview, in the log, in the dictionary and once
// more after the designer has loaded it again.
TEST_F(TableDesignerKeys, AForeignKeyIsBuiltFromTheDictionarysListsAndSaved)
{
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    TableForeignKeysPage *page = designer->foreignKeysPage();
    page->addForeignKeyButton->click();
    EXPECT_EQ(designer->selectedPageIdentifier(), TABLE_FKEY_ID);
    ASSERT_EQ(designer->foreignkeydefs().size(), 1);
    const TAdmForeignKeyDefPtr key = designer->foreignkeydefs().first();
    // A new key refers to the designed table's own schema until another is chosen.
    EXPECT_EQ(key->referDatabase, "DEMO");
    WaitForDesignerJobs(); // DEMO's tables
    EXPECT_TRUE(page->references().tableList().contains("KP"));
    EXPECT_TRUE(page->references().tableList().contains("KT"));
    EXPECT_TRUE(std::is_sorted(page->references().tableList().begin(), page->references().tableList().end()));
    QTest::keyClicks(page->foreignkeysgrid->cellEditor(), "FK_KC_KP");
    page->foreignkeysgrid->endEditing();

    QStringList offered;
    chooseInGrid(page->foreignkeysgrid, 0, ForeignKeysGridModel::ReferTable, "KP", &offered);
    EXPECT_TRUE(offered.contains("KP"));
    WaitForDesignerJobs(); // KP's constraints
    // KP's check constraint CK_KP is absent, as a foreign key can refer to a primary or a unique
    // key only.
    EXPECT_EQ(page->references().constraintList(), (QStringList{"PK_KP", "UQ_KP"}));
    key->fieldNames = {"P_ID"};
    chooseInGrid(page->foreignkeysgrid, 0, ForeignKeysGridModel::ReferenceConstraint, "UQ_KP", &offered);
    EXPECT_EQ(offered, (QStringList{"PK_KP", "UQ_KP"}));
    WaitForDesignerJobs(); // UQ_KP's columns
    // The columns come in the constraint's order, N before CODE, although the table declares CODE
    // first. The P_ID planted just before the choice is gone, because local columns picked for
    // another constraint would no longer match.
    EXPECT_EQ(key->referenceFields, (QStringList{"N", "CODE"}));
    EXPECT_EQ(key->fieldNames, QStringList());

    // The local columns follow the referenced ones in the sheet.
    FieldSelectionController *sheet =
        clickButton(page->foreignkeysgrid, page->localFieldsCell, 0, ForeignKeysGridModel::LocalFieldNames);
    ASSERT_TRUE(sheet);
    // In this sheet the referenced columns decide the rows: two columns in UQ_KP give two rows,
    // and the user fills in the local column beside each. The button that selects everything makes
    // no sense here and is hidden.
    EXPECT_EQ(sheetColumns(sheet), (QStringList{"LocalFields", "ReferenceFields"}));
    EXPECT_TRUE(sheet->findChild<QPushButton *>("SelectAllButton")->isHidden());
    EXPECT_EQ(sheet->model()->rowCount(), 2);
    // P_N goes beside N and P_CODE beside CODE, so the two lists in the statement pair up by
    // position.
    typeInSheet(sheet, 0, "LocalFields", "P_N");
    typeInSheet(sheet, 1, "LocalFields", "P_CODE");
    saveWithSheet(main->window(), sheet, "table-foreign-keys-sheet");
    press(sheet, "OKButton");
    EXPECT_EQ(key->fieldNames, (QStringList{"P_N", "P_CODE"}));
    chooseInGrid(page->foreignkeysgrid, 0, ForeignKeysGridModel::DeleteTriggerAction, "SET NULL", &offered);
    EXPECT_EQ(offered, (QStringList{"", "CASCADE", "SET NULL"}));
    // Unchecking Enable is what adds DISABLE to the statement and gives the status DISABLED in the
    // dictionary.
    page->model->setData(page->model->index(0, ForeignKeysGridModel::Enable), Qt::Unchecked,
                         Qt::CheckStateRole);
    designer->selectPage(TABLE_FKEY_ID);
    saveScreenshot(main->window(), "table-foreign-keys");

    const QStringList shown = preview(designer);
    EXPECT_EQ(
        shown,
        QStringList{"ALTER TABLE \"DEMO\".\"KC\" ADD CONSTRAINT \"FK_KC_KP\" FOREIGN KEY (\"P_N\", "
                    "\"P_CODE\") REFERENCES \"DEMO\".\"KP\" (\"N\", \"CODE\") ON DELETE SET NULL DISABLE"});
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(sentChanges(), shown);
    EXPECT_EQ(
        rows("SELECT R_CONSTRAINT_NAME, DELETE_RULE, STATUS FROM ALL_CONSTRAINTS WHERE OWNER = 'DEMO' AND "
             "CONSTRAINT_NAME = 'FK_KC_KP'"),
        "UQ_KP,SET NULL,DISABLED");
    // The reloaded key is listed, unchanged.
    ASSERT_EQ(designer->foreignkeydefs().size(), 1);
    EXPECT_EQ(designer->foreignkeydefs().first()->referenceConstraint, "UQ_KP");
    // The key read back from the dictionary compares equal to itself, so a second Save would send
    // nothing.
    EXPECT_EQ(preview(designer), QStringList());
    EXPECT_FALSE(designer->isModified());
    // Typing in a loaded key's name marks it changed before the edit ends.
    page = designer->foreignKeysPage();
    selectGridRow(page->foreignkeysgrid, 0);
    page->foreignkeysgrid->edit(page->model->index(0, ForeignKeysGridModel::Name));
    ASSERT_TRUE(page->foreignkeysgrid->cellEditor());
    // The editor is left open on purpose: the status must turn to 13 with the keystroke, so that a
    // save started from here already sees a change.
    QTest::keyClicks(page->foreignkeysgrid->cellEditor(), "2");
    EXPECT_EQ(designer->foreignkeydefs().first()->status, 13);
    EXPECT_TRUE(designer->isModified());
}

// The sheet hangs under the clicked cell, yet stays inside a window smaller than the screen, along
// each side it fits in.
TEST_F(TableDesignerKeys, TheForeignKeySheetStaysInsideASmallWindow)
{
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    TableForeignKeysPage *page = designer->foreignKeysPage();
    QWidget *window = main->window();
    // The geometry is fixed so that the local columns' cell lies too far to the right for the
    // sheet to fit beneath it.
    window->setGeometry(100, 40, 620, 460);
    QCoreApplication::processEvents();
    page->addForeignKeyButton->click();
    page->foreignkeysgrid->endEditing();
    FieldsGrid *grid = page->foreignkeysgrid;
    FieldSelectionController *sheet =
        clickButton(grid, page->localFieldsCell, 0, ForeignKeysGridModel::LocalFieldNames);
    ASSERT_TRUE(sheet);
    const QRect cell = grid->visualRect(grid->model()->index(0, ForeignKeysGridModel::LocalFieldNames));
    const QPoint under = grid->viewport()->mapToGlobal(cell.bottomLeft());
    // This is the condition that gives the test its meaning. If the sheet fitted under the cell
    // anyway, the check further down would pass without the sheet having been moved.
    ASSERT_GT(under.x() + sheet->width(), window->frameGeometry().right())
        << "the sheet hung under the cell would run past the window";
    saveWithSheet(window, sheet, "table-foreign-keys-sheet-small-window");
    // Frame geometries are compared, so title bars and borders count too.
    EXPECT_TRUE(window->frameGeometry().contains(sheet->frameGeometry()))
        << QDebug::toString(sheet->frameGeometry()).toStdString() << " in "
        << QDebug::toString(window->frameGeometry()).toStdString() << " under "
        << QDebug::toString(under).toStdString();
    press(sheet, "CancelButton");
}

// The "…" of the local columns clicked while the constraint's list is still open: the click takes
// the constraint, whose columns come from the server after the sheet opened; the sheet then gets
// a row for each of them (it stayed empty, so OK stored no local columns).
TEST_F(TableDesignerKeys, TheSheetOpenedBesideTheConstraintsListGetsItsColumns)
{
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    TableForeignKeysPage *page = designer->foreignKeysPage();
    page->addForeignKeyButton->click();
    QTest::keyClicks(page->foreignkeysgrid->cellEditor(), "FK_KC_KP");
    page->foreignkeysgrid->endEditing();
    chooseInGrid(page->foreignkeysgrid, 0, ForeignKeysGridModel::ReferTable, "KP", nullptr);
    WaitForDesignerJobs(); // KP's constraints
    FieldsGrid *grid = page->foreignkeysgrid;
    // The constraint is chosen in its open combo box, but the edit is not ended. Clicking the
    // button in the other cell is what has to take the choice.
    grid->setCurrentIndex(grid->model()->index(0, ForeignKeysGridModel::ReferenceConstraint));
    grid->edit(grid->model()->index(0, ForeignKeysGridModel::ReferenceConstraint));
    auto *combo = qobject_cast<QComboBox *>(grid->cellEditor());
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(combo->findText("UQ_KP"));

    FieldSelectionController *sheet =
        clickButton(grid, page->localFieldsCell, 0, ForeignKeysGridModel::LocalFieldNames);
    ASSERT_TRUE(sheet);
    const TAdmForeignKeyDefPtr key = designer->foreignkeydefs().first();
    // The constraint's name is stored at once by the click, whereas its columns arrive with the
    // job that is waited for next.
    EXPECT_EQ(key->referenceConstraint, "UQ_KP");
    WaitForDesignerJobs(); // UQ_KP's columns
    ASSERT_EQ(key->referenceFields, (QStringList{"N", "CODE"}));
    // It must still be the same sheet, filled afterwards, and not a second one opened in its
    // place.
    ASSERT_EQ(page->localFieldsCell->pane(), sheet);
    EXPECT_EQ(sheet->model()->rowCount(), 2);
    typeInSheet(sheet, 0, "LocalFields", "P_N");
    typeInSheet(sheet, 1, "LocalFields", "P_CODE");
    press(sheet, "OKButton");
    EXPECT_EQ(key->fieldNames, (QStringList{"P_N", "P_CODE"}));
}

// Counts what the server runs while the user moves between rows. Two keys share schema and table,
// so going from one to the other must use the lists already read; a new table must cause one read,
// and an unknown schema must empty what depends on it.
TEST_F(TableDesignerKeys, RowsOfTheListedSchemaAndTableReadNothingAgain)
{
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    TableForeignKeysPage *page = designer->foreignKeysPage();
    for (int i = 0; i < 2; ++i) {
        designer->AddForeignKey();
        if (QMessageBox *alert = sheet("rowCheckAlert"))
            press(alert, Localized("ok"));
        page->foreignkeysgrid->endEditing();
        // The keys are filled in through the reference lists directly, without the grid. Local
        // columns are set after the wait, once the constraint's columns have arrived, because
        // choosing a constraint clears them.
        ForeignKeyReferences &refs = page->references();
        const TAdmForeignKeyDefPtr key = designer->foreignkeydefs().last();
        refs.setReferTable(key, "KP");
        refs.setReferenceConstraint(key, "PK_KP");
        WaitForDesignerJobs(); // the constraint's columns
        key->fieldNames = {"P_ID"};
    }
    ASSERT_EQ(designer->foreignkeydefs().size(), 2);
    startLogging();
    const int before = sentCount();
    // What the stand-in ran for the designer's session, this query included.
    const auto executed = [&] {
        // Reads the session's own execute counter. Each call is itself one execution, so two calls
        // with nothing between them differ by 1. A result that cannot be read gives -1.
        std::unique_ptr<SQLResult> result = designer->sqlConnection()->queryString(
            "SELECT S.VALUE FROM V$MYSTAT S, V$STATNAME N WHERE S.STATISTIC# = N.STATISTIC# AND N.NAME = "
            "'execute count'");
        return result ? result->fetchRowAsArray().toList().value(0).toLongLong() : -1;
    };
    const qint64 ran = executed();
    selectGridRow(page->foreignkeysgrid, 0);
    selectGridRow(page->foreignkeysgrid, 1);
    // The one execution more is this counting query, so selecting both rows ran nothing. The log
    // confirms it from the other side: two entries were added, the two counting queries.
    EXPECT_EQ(executed(), ran + 1);
    EXPECT_EQ(sentCount(), before + 2); // the two counting queries
    // Another table of a row reads its constraints.
    const TAdmForeignKeyDefPtr first = designer->foreignkeydefs().first();
    const qint64 counted = executed();
    page->model->setData(page->model->index(0, ForeignKeysGridModel::ReferTable), "KT", Qt::EditRole);
    WaitForDesignerJobs(); // KT's constraints
    // One execution is the read of KT's constraints and one the counting query. The constraint is
    // emptied, as PK_KP does not belong to KT.
    EXPECT_EQ(executed(), counted + 2);
    EXPECT_EQ(first->referenceConstraint, "");
    // Another schema empties the row's table, constraint and columns.
    first->fieldNames = {"P_ID"};
    page->model->setData(page->model->index(0, ForeignKeysGridModel::ReferDatabase), "NO_SUCH", Qt::EditRole);
    // The row counts as a complete change of reference: its status becomes 12 and the table, the
    // referenced columns and the planted local column are emptied together.
    EXPECT_EQ(first->status, 12);
    EXPECT_EQ(ReferencedTableName(*first), "");
    EXPECT_EQ(first->referenceFields, QStringList());
    EXPECT_EQ(first->fieldNames, QStringList());
    EXPECT_EQ(page->references().tableList(), QStringList());

    // A name holding a quote lists nothing and breaks nothing.
    ForeignKeyReferences &refs = page->references();
    // The quotes are part of the names asked for. Unescaped they would end the text inside the
    // query and bring an error instead of an empty list.
    refs.RefreshAvailableReferenceTable(QString("DE'MO"));
    EXPECT_EQ(refs.tableList(), QStringList());
    refs.RefreshAvailableTableConstraints("DEMO", "K'P");
    WaitForDesignerJobs();
    EXPECT_EQ(refs.constraintList(), QStringList());
    // This key belongs to no table; it exists just to receive the columns, so the designer's own
    // keys stay as they are.
    const auto probe = std::make_shared<TAdmForeignKeyDef>();
    probe->referDatabase = "DEMO";
    refs.setReferTable(probe, "KP");
    refs.setReferenceConstraint(probe, "PK'KP");
    WaitForDesignerJobs();
    EXPECT_EQ(probe->referenceFields, QStringList());
    EXPECT_FALSE(saveError());
}

// The foreign-key check stops at the first incomplete row: moving into it, the row being filled in,
// says nothing of the incomplete rows after it; leaving it for a later row reports it.
TEST_F(TableDesignerKeys, TheForeignKeyCheckStopsAtTheRowBeingFilledIn)
{
    // Three complete keys are made first, and adding each one must raise no alert about the rows
    // before it. The last two are then damaged in their definitions, not through the grid, so that
    // no check runs before the moves do.
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    TableForeignKeysPage *page = designer->foreignKeysPage();
    for (int i = 0; i < 3; ++i) {
        designer->AddForeignKey();
        ASSERT_FALSE(sheet("rowCheckAlert")) << "row " << i - 1 << " was complete";
        page->foreignkeysgrid->endEditing();
        ForeignKeyReferences &refs = page->references();
        const TAdmForeignKeyDefPtr key = designer->foreignkeydefs().last();
        refs.setReferTable(key, "KP");
        refs.setReferenceConstraint(key, "PK_KP");
        WaitForDesignerJobs(); // the constraint's columns
        key->fieldNames = {"P_ID"};
    }
    // The last two lose their constraints; the last, just added, is the current row.
    designer->foreignkeydefs()[1]->referenceConstraint.clear();
    designer->foreignkeydefs()[2]->referenceConstraint.clear();
    ASSERT_EQ(page->foreignkeysgrid->currentIndex().row(), 2);
    // From row 2 to row 1 nothing is said, since row 1 is the first incomplete row and also the
    // goal. From 1 to 0 row 1 is reported and becomes current again. From 1 to 2 it is row 1 once
    // more that is reported, though row 2 is incomplete too.
    const struct
    {
        int moveTo;
        int reported; // -1: no alert
    } moves[] = {{1, -1}, {0, 1}, {2, 1}};
    for (const auto &m : moves) {
        selectGridRow(page->foreignkeysgrid, m.moveTo);
        QMessageBox *alert = sheet("rowCheckAlert");
        EXPECT_EQ(alert != nullptr, m.reported >= 0) << "moving to row " << m.moveTo;
        // After a report the current row is the incomplete one, not the row that was asked for.
        // The next move starts from there, so the order of the table of moves matters.
        EXPECT_EQ(page->foreignkeysgrid->currentIndex().row(), m.reported >= 0 ? m.reported : m.moveTo)
            << "moving to row " << m.moveTo;
        if (alert)
            press(alert, Localized("ok"));
        page->foreignkeysgrid->endEditing();
    }
}

TEST_F(TableDesignerKeys, AKeyOverColumnsWithoutAKeyShowsTheServersErrorAndStaysEdited)
{
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    TableForeignKeysPage *page = designer->foreignKeysPage();
    designer->AddForeignKey();
    page->foreignkeysgrid->endEditing();
    const TAdmForeignKeyDefPtr key = designer->foreignkeydefs().first();
    page->references().setReferTable(key, "KP");
    page->references().setReferenceConstraint(key, "PK_KP");
    // The job would write the constraint's columns into the key when it ends. Waiting for it keeps
    // it from overwriting the columns that the test sets below.
    WaitForDesignerJobs(); // the constraint's columns, before the test puts others in
    key->setName("FK_BAD");
    // Columns the key does not cover, as a caller outside the page could set them.
    key->fieldNames = {"P_N"};
    // KP has a unique key over N and CODE together but none over N alone, and the server answers
    // that with ORA-02270. The refused key has to remain in the list, so the user can correct it.
    key->referenceFields = {"N"};
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    KRVScrollableAlert *error = saveError();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->informativeText().contains("ORA-02270")) << error->informativeText().toStdString();
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->foreignkeydefs().size(), 1);
}

// Goes through the calls that add a key from given columns and select one by its description. The
// longer selection call compares every part: another table or a different number of local columns
// must find nothing, even though the name is right.
TEST_F(TableDesignerKeys, TheEntryPointsForOtherWindowsAddAndSelectKeys)
{
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    designer->addForeignKeyWithFieldName("P_ID", "KP", "ID");
    ASSERT_EQ(designer->foreignkeydefs().size(), 1);
    const TAdmForeignKeyDefPtr key = designer->foreignkeydefs().first();
    EXPECT_EQ(key->referDatabase, "DEMO");
    EXPECT_EQ(ReferencedTableName(*key), "KP");
    EXPECT_EQ(key->fieldNames, QStringList{"P_ID"});
    EXPECT_EQ(key->referenceFields, QStringList{"ID"});
    EXPECT_EQ(key->deleteTrigger, 1);
    TableForeignKeysPage *page = designer->foreignKeysPage();
    // Adding the key opened an editor for its name, so the name can be typed without choosing the
    // cell first.
    QTest::keyClicks(page->foreignkeysgrid->cellEditor(), "FK_ONE");
    page->foreignkeysgrid->endEditing();
    // The selection is cleared, so that the row found below is selected by the call and not left
    // over from the addition.
    page->foreignkeysgrid->clearSelection();
    EXPECT_TRUE(designer->selectForeignKeyWithName("FK_ONE"));
    EXPECT_EQ(page->selectedKey(), key);
    EXPECT_FALSE(designer->selectForeignKeyWithName("FK_NONE"));
    EXPECT_TRUE(designer->selectForeignKeyWithNameFieldsTargetTableNameTargetFields("FK_ONE", {"P_ID"}, "KP",
                                                                                    {"ID"}));
    EXPECT_FALSE(designer->selectForeignKeyWithNameFieldsTargetTableNameTargetFields("FK_ONE", {"P_ID"}, "KT",
                                                                                     {"ID"}));
    EXPECT_FALSE(designer->selectForeignKeyWithNameFieldsTargetTableNameTargetFields("FK_ONE", {"P_ID", "ID"},
                                                                                     "KP", {"ID"}));
}

TEST_F(TableDesignerKeys, SaveAsGivesTheCopysIndexesNamesTheSchemaDoesNotHold)
{
    TableDesign_oracle *designer = designTable("KT");
    ASSERT_TRUE(designer);
    startLogging();
    {
        // The prepared name has to live until the jobs have ended, which is why the wait stands
        // inside the block.
        NameBoxReplies copy({"KT_COPY"});
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
    }
    KRVScrollableAlert *refused = saveError();
    ASSERT_FALSE(refused) << refused->informativeText().toStdString();
    QStringList indexes;
    // Counted from 0 and split at spaces, parts 2 to 4 of CREATE INDEX name ON table are the index
    // name, the word ON and the table. One comparison thus covers the new name and the table it
    // belongs to.
    for (const QString &statement : sentChanges())
        if (statement.startsWith("CREATE INDEX"))
            indexes << statement.section(' ', 2, 4);
    // Index names are unique within a schema, so the copy cannot reuse those of KT. The added
    // _copy is in small letters, which is why these names are quoted while KT_COPY is not.
    EXPECT_EQ(indexes,
              (QStringList{"DEMO.\"IX_KT_AB_copy\" ON DEMO.KT_COPY", "DEMO.\"IX_KT_D_copy\" ON DEMO.KT_COPY",
                           "DEMO.\"IX_KT_FN_copy\" ON DEMO.KT_COPY"}))
        << sentChanges().join("\n").toStdString();
    // After Save As the designer stands on the copy.
    EXPECT_EQ(designer->originalTable()->name(), "KT_COPY");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ALL_INDEXES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'KT'"), "3")
        << "the first table's stay";
}

// Collects the index names shown in the preview for Save As and those really sent, and expects the
// same three. The design's own names are looked at in between, because showing the preview must
// not rename the indexes of KT.
TEST_F(TableDesignerKeys, SaveAsPreviewShowsTheIndexNamesSaveAsSends)
{
    TableDesign_oracle *designer = designTable("KT");
    ASSERT_TRUE(designer);
    previewText(designer);
    QComboBox *option = designer->sqlPreview()->popOption();
    ASSERT_TRUE(option && option->isVisible());
    // The pop-up's next item, as the arrow key chooses it.
    option->setFocus();
    QTest::keyClick(option, Qt::Key_Down);
    ASSERT_EQ(option->currentText(), Localized("saveas"));
    const QString preview = designer->sqlPreview()->editorView()->string();
    QStringList shown;
    // The preview is plain text, so each line is looked at by itself; part 2 of a CREATE INDEX
    // line is the schema and index name.
    for (const QString &line : preview.split('\n'))
        if (line.startsWith("CREATE INDEX"))
            shown << line.section(' ', 2, 2);
    QStringList kept;
    for (const TAdmIndexPtr &index : designer->indexdefs())
        kept << index->name();
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QStringList{"IX_KT_AB", "IX_KT_D", "IX_KT_FN"})) << "the design keeps its names";

    startLogging();
    {
        NameBoxReplies copy({"KT_COPY"});
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
    }
    KRVScrollableAlert *refused = saveError();
    ASSERT_FALSE(refused) << refused->informativeText().toStdString();
    QStringList sent;
    for (const QString &statement : sentChanges())
        if (statement.startsWith("CREATE INDEX"))
            sent << statement.section(' ', 2, 2);
    // The count is checked first, as two empty lists would also be equal. Both lists are sorted
    // afterwards, so the names are compared and not their order.
    ASSERT_EQ(sent.size(), 3) << sentChanges().join("\n").toStdString();
    std::sort(sent.begin(), sent.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, sent) << preview.toStdString();
}

// The administrator's schema holds a DEPT too, its key named otherwise than the demo's.
class TableDesignerTwoDepts : public TableDesignerKeys
{
protected:
    // Adds the second user to the arguments of the inherited fixture; the start tables KT, KP and
    // KC stay as they are.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableDesignerKeys::serverArgs();
        args.insert(args.end(), {"--user", "demoadmin:demoadmin"});
        return args;
    }
    // Creates the second DEPT as its owner. DEMO needs SELECT to be shown the table and REFERENCES
    // to make a key to it, which ownership would otherwise be required for.
    void beforeDemo() override
    {
        runAs("demoadmin", {"CREATE TABLE DEPT (DEPTNO NUMBER CONSTRAINT PK_ADMIN_DEPT PRIMARY KEY)",
                            "GRANT SELECT ON DEPT TO DEMO", "GRANT REFERENCES ON DEPT TO DEMO"});
    }
    // Fills in the last key: its name, the referenced schema and table, and the one key offered;
    // what the Ref. Key cell offered.
    QStringList fillInKey(TableDesign_oracle *designer, const char *name, const char *schema)
    {
        // Schema, table and constraint are chosen in this order with a wait after each, because
        // every list is read for the choice before it. The first constraint listed is taken; an
        // empty list gives an empty text, and the returned offer then shows the failure to the
        // caller.
        TableForeignKeysPage *page = designer->foreignKeysPage();
        page->addForeignKeyButton->click();
        const int row = int(designer->foreignkeydefs().size()) - 1;
        if (QWidget *editor = page->foreignkeysgrid->cellEditor())
            QTest::keyClicks(editor, name);
        page->foreignkeysgrid->endEditing();
        chooseInGrid(page->foreignkeysgrid, row, ForeignKeysGridModel::ReferDatabase, schema, nullptr);
        WaitForDesignerJobs(); // the schema's tables
        chooseInGrid(page->foreignkeysgrid, row, ForeignKeysGridModel::ReferTable, "DEPT", nullptr);
        WaitForDesignerJobs(); // the table's keys
        QStringList offered;
        chooseInGrid(page->foreignkeysgrid, row, ForeignKeysGridModel::ReferenceConstraint,
                     page->references().constraintList().value(0), &offered);
        WaitForDesignerJobs(); // the key's columns
        // Set last, as choosing the constraint clears the local columns. It also completes the
        // row, so that moving away from it raises no alert.
        designer->foreignkeydefs().last()->fieldNames = {"ID"};
        return offered;
    }
};

// Two keys to tables of one name in two schemas: going back to a row lists its own schema's keys.
TEST_F(TableDesignerTwoDepts, EachRowOffersTheKeysOfItsOwnSchemasTable)
{
    TableDesign_oracle *designer = designTable("KC");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    TableForeignKeysPage *page = designer->foreignKeysPage();
    EXPECT_EQ(fillInKey(designer, "FK_A", "DEMOADMIN"), QStringList{"PK_ADMIN_DEPT"});
    const QStringList demoKeys = fillInKey(designer, "FK_B", "DEMO");
    ASSERT_EQ(demoKeys.size(), 1);
    // The two keys must have different names, or the visits below could not tell one schema's list
    // from the other's.
    EXPECT_NE(demoKeys.first(), "PK_ADMIN_DEPT");
    ASSERT_EQ(designer->foreignkeydefs().size(), 2);
    EXPECT_EQ(designer->foreignkeydefs()[0]->referenceConstraint, "PK_ADMIN_DEPT");

    // Row 0 is visited before and after row 1. The second visit matters most: the list then
    // belongs to DEMO's DEPT and has to be read again, although the table's name is the same.
    const struct
    {
        int row;
        QStringList offered;
    } visits[] = {{0, {"PK_ADMIN_DEPT"}}, {1, demoKeys}, {0, {"PK_ADMIN_DEPT"}}};
    for (const auto &v : visits) {
        FieldsGrid *grid = page->foreignkeysgrid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(v.row, ForeignKeysGridModel::Name)).center());
        QCoreApplication::processEvents();
        WaitForDesignerJobs(); // the row's keys
        EXPECT_FALSE(sheet("rowCheckAlert")) << "row " << v.row;
        QStringList offered;
        // The key already chosen is chosen again, so that opening the list shows what it offers
        // and leaves the definition unchanged.
        const QString kept = designer->foreignkeydefs()[v.row]->referenceConstraint;
        chooseInGrid(grid, v.row, ForeignKeysGridModel::ReferenceConstraint, kept, &offered);
        EXPECT_EQ(offered, v.offered) << "row " << v.row;
        EXPECT_EQ(designer->foreignkeydefs()[v.row]->referenceConstraint, kept);
    }
}

// Replaces the start tables but keeps the second user of the inherited fixture. RM has two keys to
// RP, so one can be moved while the other stands for what must not change.
class TableDesignerMovedKey : public TableDesignerTwoDepts
{
protected:
    QStringList beforeStart() const override
    {
        return {
            "CREATE TABLE RP (ID NUMBER CONSTRAINT PK_RP PRIMARY KEY)",
            "CREATE TABLE RM (ID NUMBER, P1 NUMBER, CONSTRAINT FK_RM_1 FOREIGN KEY (P1) REFERENCES RP (ID), "
            "CONSTRAINT FK_RM_2 FOREIGN KEY (ID) REFERENCES RP (ID))"};
    }
};

// A loaded key moved to another schema loses its table, which shows empty, not as a table the
// session may not see.
TEST_F(TableDesignerMovedKey, ALoadedKeyMovedToAnotherSchemaShowsNoTable)
{
    TableDesign_oracle *designer = designTable("RM");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    designer->selectPage(TABLE_FKEY_ID);
    FieldsGrid *grid = designer->foreignKeysPage()->foreignkeysgrid;
    ASSERT_EQ(designer->foreignkeydefs().size(), 2);
    // The row is moved to a schema that does exist and can be seen, so an empty table cell comes
    // from the move itself and not from a failed lookup.
    chooseInGrid(grid, 0, ForeignKeysGridModel::ReferDatabase, "DEMOADMIN", nullptr);
    ASSERT_EQ(designer->foreignkeydefs()[0]->referDatabase, "DEMOADMIN");
    EXPECT_EQ(grid->model()->index(0, ForeignKeysGridModel::ReferTable).data().toString(), "");
    EXPECT_EQ(grid->model()->index(1, ForeignKeysGridModel::ReferTable).data().toString(), "RP");
}

// A table with three rows on each key page, for the row checks.
class TableDesignerRowChecks : public TableDesignerKeys
{
protected:
    // Each grid needs three rows: the first is made incomplete, the third is clicked, and the one
    // between shows that no range gets selected. The indexes use column lists of their own, as the
    // unique constraints already bring indexes over P1, P2 and P3.
    QStringList beforeStart() const override
    {
        return {
            "CREATE TABLE RP (ID NUMBER CONSTRAINT PK_RP PRIMARY KEY)",
            "CREATE TABLE RC (ID NUMBER, P1 NUMBER, P2 NUMBER, P3 NUMBER, "
            "CONSTRAINT FK_RC_1 FOREIGN KEY (P1) REFERENCES RP (ID), "
            "CONSTRAINT FK_RC_2 FOREIGN KEY (P2) REFERENCES RP (ID), "
            "CONSTRAINT FK_RC_3 FOREIGN KEY (P3) REFERENCES RP (ID), "
            "CONSTRAINT UQ_RC_1 UNIQUE (P1), CONSTRAINT UQ_RC_2 UNIQUE (P2), CONSTRAINT UQ_RC_3 UNIQUE (P3), "
            "CONSTRAINT CK_RC_1 CHECK (P1 > 0), CONSTRAINT CK_RC_2 CHECK (P2 > 0), "
            "CONSTRAINT CK_RC_3 CHECK (P3 > 0))",
            "CREATE INDEX IX_RC_1 ON RC (ID)",
            "CREATE INDEX IX_RC_2 ON RC (ID, P1)",
            "CREATE INDEX IX_RC_3 ON RC (ID, P2)",
            "CREATE TRIGGER TR_RC_1 BEFORE INSERT ON RC FOR EACH ROW BEGIN NULL; END;",
            "CREATE TRIGGER TR_RC_2 BEFORE UPDATE ON RC FOR EACH ROW BEGIN NULL; END;",
            "CREATE TRIGGER TR_RC_3 BEFORE DELETE ON RC FOR EACH ROW BEGIN NULL; END;"};
    }
    // Empties the value and returns a function that puts the old one back. The function refers to
    // the value itself, so it has to be called while the object that holds the value still exists.
    template <class T> static std::function<void()> spoil(T &value)
    {
        return [&value, kept = std::exchange(value, T())] { value = kept; };
    }
    // A name is reached through its getter and setter, so it cannot be emptied by reference as
    // above. The returned function holds a share in the definition and keeps it alive until it is
    // mended.
    template <class Def> static std::function<void()> spoilName(const std::shared_ptr<Def> &def)
    {
        const QString kept = def->name();
        def->setName(QString());
        return [def, kept] { def->setName(kept); };
    }
    // Sends a real mouse click instead of setting the selection, since the tests are about what a
    // press does to the selection while an alert comes up.
    static void clickRow(QAbstractItemView *grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
        QCoreApplication::processEvents();
    }
};

// A click on another row while the first is incomplete: one alert, of the same form on every page,
// and only the incomplete row selected behind it and after it; a click on that row says nothing more.
TEST_F(TableDesignerRowChecks, AClickPastAnIncompleteRowSelectsOnlyThatRowAfterOneAlert)
{
    TableDesign_oracle *designer = designTable("RC");
    ASSERT_TRUE(designer);
    const struct
    {
        const char *page;
        const char *messageKey;
        // A function and not a pointer, so the grid is asked for after its page has been selected.
        std::function<FieldsGrid *()> grid;
        // Empties what the first row needs; gives what puts it back.
        std::function<std::function<void()>()> spoilFirstRow;
        // The fields page names its alert differently and overrides this; the other five cases use
        // the default.
        const char *alertName = "rowCheckAlert";
    } cases[] = {
        {TABLE_FIELD_ID, "fieldnamemustenter", [&] { return designer->fieldsgrid(); },
         [&] { return spoilName(designer->fielddefs()[0]); }, "fieldCheckAlert"},
        {TABLE_INDEX_ID, "indexnamemustenter_oracle", [&] { return designer->indexesPage()->indexesgrid; },
         [&] { return spoilName(designer->indexdefs()[0]); }},
        {TABLE_FKEY_ID, "oracleforeignkeynamemustenter",
         [&] { return designer->foreignKeysPage()->foreignkeysgrid; },
         [&] { return spoil(designer->foreignkeydefs()[0]->referenceConstraint); }},
        {TABLE_UNIQUE_ID, "indexfieldsmustenter", [&] { return designer->uniquesPage()->grid; },
         [&] { return spoil(designer->uniquedefs()[0]->fields); }},
        {TABLE_CHECK_ID, "checkexprmustenter", [&] { return designer->checksPage()->grid; },
         [&] { return spoil(designer->checkdefs()[0]->checkExpression); }},
        {TABLE_TRIGGER_ID, "triggernamemustenter_oracle",
         [&] { return designer->triggersPage()->triggersgrid; },
         [&] { return spoilName(designer->triggerdefs()[0]); }},
    };
    const auto selectedRows = [](QAbstractItemView *grid) {
        QList<int> rows;
        for (const QModelIndex &index : grid->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        designer->selectPage(c.page);
        QCoreApplication::processEvents();
        FieldsGrid *grid = c.grid();
        ASSERT_TRUE(grid);
        ASSERT_GE(grid->model()->rowCount(), 3);
        // Row 0 is made current while it is still complete, and its editor is closed. It is
        // damaged only then, so the first check that can find the fault is the one caused by the
        // click on row 2.
        clickRow(grid, 0);
        ASSERT_FALSE(sheet(c.alertName));
        grid->endEditing();
        const std::function<void()> mend = c.spoilFirstRow();

        clickRow(grid, 2);
        const QList<QMessageBox *> alerts = main->window()->findChildren<QMessageBox *>(c.alertName);
        // Boxes closed in earlier rounds can still be children of the window and carry the same
        // name, so the visible ones are counted. A second alert on top of the first would give 2.
        int shown = 0;
        for (QMessageBox *alert : alerts)
            shown += alert->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        QMessageBox *alert = sheet(c.alertName);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->text(), Localized("error"));
        EXPECT_EQ(alert->informativeText(), Localized(c.messageKey));
        EXPECT_EQ(selectedRows(grid), QList<int>{0}) << "behind the alert, the incomplete row alone";
        press(alert, Localized("ok"));
        QCoreApplication::processEvents();
        grid->endEditing();
        // Closing the alert must not let the interrupted click finish: row 2 stays unselected, and
        // row 0 is both current and selected.
        EXPECT_EQ(selectedRows(grid), QList<int>{0});
        EXPECT_EQ(grid->currentIndex().row(), 0);

        clickRow(grid, 0);
        EXPECT_FALSE(sheet(c.alertName)) << "the incomplete row, clicked, is not checked again";
        grid->endEditing();
        // Puts the row right again, so that choosing the next page starts from complete rows.
        mend();
    }
}

// A table of another schema whose foreign key refers to a table of a third schema the session may
// not see: the dictionary names the key, its columns, the referenced owner and constraint, but not
// the referenced table.
class TableDesignerUnseenKey : public TableDesignerKeys
{
protected:
    // Adds two users: one owns the referenced table, the other the table that is opened in the
    // designer.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableDesignerKeys::serverArgs();
        args.insert(args.end(), {"--user", "hidden:hidden", "--user", "ownr:ownr"});
        return args;
    }
    void beforeDemo() override
    {
        // HIDDEN's table comes first, because OWNR's key refers to it. REFERENCES on it is granted
        // to OWNR alone, so DEMO cannot see the table, while SELECT and ALTER on KU let DEMO open
        // and change that one. CASCADE and DISABLE are not the defaults, so a key that was dropped
        // and made again without them would be noticed.
        runAs("hidden", {"CREATE TABLE P (ID NUMBER CONSTRAINT PK_HIDDEN_P PRIMARY KEY)",
                         "GRANT REFERENCES ON P TO OWNR"});
        runAs("ownr", {"CREATE TABLE KU (ID NUMBER, P_ID NUMBER, NOTE VARCHAR2(10), CONSTRAINT FK_KU_P "
                       "FOREIGN KEY (P_ID) REFERENCES HIDDEN.P (ID) ON DELETE CASCADE DISABLE)",
                       "GRANT SELECT ON KU TO DEMO", "GRANT ALTER ON KU TO DEMO"});
    }
    // The designer of OWNR's table, opened from its list in the other schemas as the user does.
    TableDesign_oracle *designOwnersTable(const QString &name)
    {
        // Goes through the connection tree to the schema's table list and runs the design command
        // on the selected table. The result is null when the schema is missing, cannot be opened,
        // or no open designer shows that table, and the caller asserts on it.
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex others = ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO"), "Other Schemas");
        main->connectionTree()->expand(others);
        QCoreApplication::processEvents();
        main->setSelectedType(1);
        const QModelIndex ownr = ChildNamed(tree, others, "OWNR");
        // Opened here, not by a double click: that opens the schema on the GUI thread, which this
        // program's guard refuses; the designer is what is tried.
        const TAdmObjectSpacePtr owner = main->GetSelectedServer()->FindDatabase("OWNR");
        if (!owner || !owner->Activate())
            return nullptr;
        main->connectionTree()->setCurrentIndex(ownr);
        main->didSelectConnectionTree();
        main->majoroutlineview()->setFocus();
        QCoreApplication::processEvents();
        selectListed(name);
        main->PerformNamedAction("DesignTable:", nullptr);
        // The command returns nothing, so the new designer is looked up among the open tabs by its
        // table's name.
        for (TableDesign_oracle *designer : openTabs<TableDesign_oracle>())
            if (designer->originalTable()->name() == name)
                return designer;
        return nullptr;
    }
    // What the server keeps of the key, as its owner sees it.
    QString keptKey()
    {
        // Returns four values in one row, so the key can be compared before and after a save with
        // a single text.
        return rows(
            "SELECT R_OWNER, R_CONSTRAINT_NAME, DELETE_RULE, STATUS FROM ALL_CONSTRAINTS WHERE OWNER = "
            "'OWNR' AND CONSTRAINT_NAME = 'FK_KU_P'");
    }
};

// The designer shows what the dictionary gives of such a key, previews the table's statements and
// saves other changes without touching the key.
TEST_F(TableDesignerUnseenKey, IsShownAsTheDictionaryNamesItAndLeftAsItIsBySave)
{
    // Read before the designer opens; the same text is expected after the save.
    const QString kept = keptKey();
    ASSERT_EQ(kept, "HIDDEN,PK_HIDDEN_P,CASCADE,DISABLED");
    TableDesign_oracle *designer = designOwnersTable("KU");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    designer->selectPage(TABLE_FKEY_ID);
    TableForeignKeysPage *page = designer->foreignKeysPage();
    ASSERT_EQ(page->model->rowCount(), 1);
    const auto shown = [&](int column) { return page->model->index(0, column).data().toString(); };
    EXPECT_EQ(shown(ForeignKeysGridModel::Name), "FK_KU_P");
    EXPECT_EQ(shown(ForeignKeysGridModel::ReferDatabase), "HIDDEN");
    // The cell shows a message in place of the missing name, and its tool tip explains it. Schema,
    // constraint and local columns are known from the dictionary and appear as usual.
    EXPECT_EQ(shown(ForeignKeysGridModel::ReferTable), Localized("referencedtablenotvisible"));
    EXPECT_EQ(page->model->index(0, ForeignKeysGridModel::ReferTable).data(Qt::ToolTipRole).toString(),
              Localized("referencedtablenotvisibletip"));
    EXPECT_EQ(shown(ForeignKeysGridModel::ReferenceConstraint), "PK_HIDDEN_P");
    EXPECT_EQ(shown(ForeignKeysGridModel::LocalFieldNames), "P_ID");
    saveScreenshot(main->window(), "table-foreign-key-unseen");
    // Its cells open no editor: the key cannot be written again, so it is not changed.
    page->foreignkeysgrid->setCurrentIndex(page->model->index(0, ForeignKeysGridModel::ReferTable));
    page->foreignkeysgrid->edit(page->model->index(0, ForeignKeysGridModel::ReferTable));
    EXPECT_FALSE(page->foreignkeysgrid->cellEditor());
    // The status is still that of an untouched key, so the attempt to edit did not mark it.
    EXPECT_EQ(designer->foreignkeydefs().first()->status, -1);

    // The preview page opens: nothing to change yet; Save As makes the copy without the key.
    EXPECT_EQ(previewText(designer), "");
    EXPECT_EQ(designer->selectedPageIdentifier(), designer->pageIdentifiers().last());
    EXPECT_FALSE(sheet("rowCheckAlert"));
    // The copy's statements leave the key out, because REFERENCES could not be written without the
    // table's name.
    const QStringList copy = designer->previewStatements(true);
    EXPECT_FALSE(copy.isEmpty());
    EXPECT_FALSE(copy.join("\n").contains("REFERENCES")) << copy.join("\n").toStdString();

    // Another change saved leaves the key as it is.
    designer->selectPage(TABLE_FIELD_ID);
    QAbstractItemModel *fields = designer->fieldsModel();
    // NOTE grows from 10 to 20, a change that has nothing to do with the key. The preview has to
    // consist of this one MODIFY, with no statement that drops or adds a constraint.
    fields->setData(fields->index(row(designer, "NOTE"), FieldsGridModel::Length), "20", Qt::EditRole);
    const QString preview = previewText(designer);
    EXPECT_EQ(preview, "ALTER TABLE \"OWNR\".\"KU\" MODIFY \"NOTE\" VARCHAR2(20 BYTE);");
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    // The sent statements are joined in the form the preview uses, so that the two texts can be
    // compared as they stand.
    EXPECT_EQ(JoinPreviewStatements(sentChanges(), 3), preview);
    EXPECT_EQ(keptKey(), kept);
    EXPECT_FALSE(designer->isModified());
}

} // namespace
