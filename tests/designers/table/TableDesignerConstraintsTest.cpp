// The table designer's uniques, checks and triggers pages in the program on the stand-in: rows added,
// edited, marked and deleted as the user does, the check's condition in its own view, the trigger's
// pane, and what Save sends and the server keeps or refuses. With KORVANE_SCREENSHOT_DIR set,
// pictures of the three pages are saved there.
#include "TableDesignerSaving.h"
#include "support/DesignerJobs.h"

#include "designers/table/FieldSelectionController.h"
#include "designers/table/FieldSelectorCell.h"
#include "designers/table/TableConstraintsPage.h"
#include "designers/table/TableForeignKeysPage.h"
#include "designers/table/TableIndexesPage.h"
#include "designers/table/TablePageControls.h"
#include "designers/table/TableTriggersPage.h"
#include "query/editor/KRVQueryEditor.h"

#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitterHandle>
#include <Qsci/qsciscintillabase.h>

namespace {

// Each test opens the designer on CT or TT, works a page through its grid and pane, and mostly
// ends by saving. The helpers play the user's part: selectGridRows picks rows, typeInCell and
// chooseFields fill a cell, confirmDeletion answers the sheet a delete button raises. Their
// ASSERTs leave only the helper, so a test goes on after one fails.
class TableDesignerConstraints : public TableDesignerSave
{
protected:
    // The rows are picked for what the tests ask of them. ID differs, so a unique over it can be
    // added; GRP is 7 in both, so a unique over it fails, as does CHECK (GRP > 7), while GRP >= 7
    // holds. TT gets one statement trigger and one row trigger, shown as grid rows 0 and 1.
    QStringList beforeStart() const override
    {
        return {
            "CREATE TABLE CT (ID NUMBER, CODE VARCHAR2(4), QTY NUMBER, GRP NUMBER, CONSTRAINT UQ_CT UNIQUE "
            "(CODE), CONSTRAINT CK_CT CHECK (QTY > 0))",
            "INSERT INTO CT VALUES (1, 'A', 1, 7)",
            "INSERT INTO CT VALUES (2, 'B', 2, 7)",
            "COMMIT",
            "CREATE TABLE TT (ID NUMBER, NOTE VARCHAR2(20))",
            "CREATE TRIGGER TR_TT_A AFTER DELETE ON TT BEGIN NULL; END;",
            "CREATE TRIGGER TR_TT_B BEFORE INSERT OR UPDATE OF NOTE ON TT FOR EACH ROW WHEN (NEW.ID > 0) "
            "BEGIN :NEW.NOTE := 'b'; END;"};
    }
    // Selects whole rows, adding each to the selection. The last number in the list ends as the
    // current row, which matters where a page shows the current row in its pane.
    static void selectGridRows(QAbstractItemView *grid, const QList<int> &rows)
    {
        grid->clearSelection();
        for (int row : rows)
            grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }
    // Types into the cell in edit of a page's grid and commits it, as the user does.
    static void typeInCell(FieldsGrid *grid, const QString &text)
    {
        // The grid must already have a cell in edit, as it has right after an add button is
        // clicked; this helper opens none itself.
        auto *line = qobject_cast<QLineEdit *>(grid->cellEditor());
        ASSERT_TRUE(line) << "no cell in edit";
        // With the old text selected, the first key replaces it instead of adding to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        grid->endEditing();
    }
    // Ticks the fields in the field-selection sheet opened from the cell's button, then OK.
    static void chooseFields(FieldsGrid *grid, FieldSelectorCell *cell, int row, const QStringList &names)
    {
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the grid. The column is the constraints grid's, so this helper serves the uniques
        // page; the triggers test opens its own sheet by hand.
        const QRect rect = grid->visualRect(grid->model()->index(row, ConstraintsGridModel::FieldsOrExpr));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell->buttonRect(rect).center());
        QCoreApplication::processEvents();
        FieldSelectionController *sheet = cell->pane();
        ASSERT_TRUE(sheet) << "the sheet did not open";
        FieldSelectionModel *m = sheet->model();
        // Ticks are added to those the sheet opens with, and nothing is unticked. A name the sheet
        // doesn't list is passed over without a failure here, so callers check the resulting cell
        // or the SQL.
        for (int r = 0; r < m->rowCount(); ++r)
            if (names.contains(m->index(r, m->columnOf("Fields")).data().toString()))
                m->setData(m->index(r, m->columnOf("Option")), Qt::Checked, Qt::CheckStateRole);
        sheet->findChild<QPushButton *>("OKButton")->click();
        QCoreApplication::processEvents();
    }
    // Call it right after a delete button is clicked. Constraints and triggers ask through sheets
    // of different names, so the second is looked for when the first isn't up.
    void confirmDeletion()
    {
        QMessageBox *ask = sheet("deleteConstraintAlert");
        if (!ask)
            ask = sheet("deleteTriggerAlert");
        ASSERT_TRUE(ask);
        press(ask, Localized("ok"));
    }
    // Gives one string, with commas between columns and semicolons between rows, such as
    // "CK_CT,C,ENABLED;UQ_CT,U,ENABLED". The order by name keeps it comparable. The table name
    // goes into the query as it stands, so it must be in the dictionary's upper case.
    QString constraintsOf(const QString &table)
    {
        return rows(
            "SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, STATUS FROM ALL_CONSTRAINTS WHERE OWNER = 'DEMO' "
            "AND TABLE_NAME = '" +
            table + "' AND CONSTRAINT_TYPE IN ('U', 'C') ORDER BY CONSTRAINT_NAME");
    }
    // Grabs the whole window as it stands, so the page wanted in the picture must be selected
    // first.
    static void screenshot(TableDesign *designer, const char *name)
    {
        const QByteArray dir = qgetenv("KORVANE_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            designer->view()->window()->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
};

TEST_F(TableDesignerConstraints, ANewUniqueAndCheckAreEditedInTheirCellsAndSaved)
{
    TableDesign_oracle *designer = designTable("CT");
    ASSERT_TRUE(designer);
    TableConstraintsPage *uniques = designer->uniquesPage();
    ASSERT_TRUE(uniques);
    // With one unique loaded at row 0, the row added below is row 1, the number used in the rest
    // of the test.
    ASSERT_EQ(designer->uniquedefs().size(), 1);
    EXPECT_EQ(uniques->model->index(0, ConstraintsGridModel::FieldsOrExpr).data().toString(), "CODE");

    // Pages are chosen by identifier: "6" is uniques, "7" checks, "4" triggers and "1" fields.
    designer->selectPage("6");
    uniques->addButton->click();
    ASSERT_EQ(designer->uniquedefs().size(), 2);
    const TAdmConstraintDefPtr unique = designer->uniquedefs().last();
    EXPECT_EQ(unique->constraintSymbol, "");
    EXPECT_TRUE(unique->fields.isEmpty());
    EXPECT_TRUE(unique->enable);
    EXPECT_EQ(unique->type, 117);
    // Status 12 marks a row added here and not yet saved. The other tests show -1 for a loaded row
    // left alone, 13 for a changed one and 9 for a deleted one.
    EXPECT_EQ(unique->status, 12);
    // Adding a row puts its name cell in edit at once, which typeInCell relies on.
    EXPECT_TRUE(uniques->grid->isEditing());
    EXPECT_EQ(uniques->grid->currentIndex(), uniques->model->index(1, ConstraintsGridModel::Name));
    typeInCell(uniques->grid, "UQ_ID");
    EXPECT_EQ(designer->statusString(), "2 uniques");
    // Without columns the row is refused before another is added.
    uniques->addButton->click();
    QMessageBox *refused = sheet("rowCheckAlert");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text(), Localized("error"));
    EXPECT_EQ(refused->informativeText(), Localized("indexfieldsmustenter"));
    press(refused, Localized("ok"));
    // The refused click adds nothing: the count stays at 2 and the unfinished row is still there
    // to be completed.
    EXPECT_EQ(designer->uniquedefs().size(), 2);
    chooseFields(uniques->grid, uniques->fieldsCell, 1, {"ID"});
    EXPECT_EQ(uniques->model->index(1, ConstraintsGridModel::FieldsOrExpr).data().toString(), "ID");

    // The condition typed in the view reaches the grid at once.
    TableConstraintsPage *checks = designer->checksPage();
    designer->selectPage("7");
    checks->addButton->click();
    ASSERT_EQ(designer->checkdefs().size(), 2);
    EXPECT_EQ(designer->checkdefs().last()->type, 99);
    typeInCell(checks->grid, "CK_GRP");
    // Selecting the row ties the condition view to it; until then there would be no sure target
    // for the keys typed into the view.
    selectGridRows(checks->grid, {1});
    EXPECT_FALSE(checks->checkExpression->isReadOnly());
    checks->checkExpression->setFocus();
    // Both rows hold GRP 7, and 7 >= 7 is true, so the server can validate the new check.
    QTest::keyClicks(checks->checkExpression, "GRP >= 7");
    EXPECT_EQ(checks->model->index(1, ConstraintsGridModel::FieldsOrExpr).data().toString(), "GRP >= 7");
    screenshot(designer, "table-designer-checks");
    designer->selectPage("6");
    screenshot(designer, "table-designer-uniques");

    // Logging starts just before the save, so sentChanges holds what the save sent and not the
    // statements that loaded the table.
    startLogging();
    designer->saveBtn()->click();
    // The save runs as designer jobs, so the error sheet and the log are read after they have
    // finished.
    WaitForDesignerJobs();
    KRVScrollableAlert *error = saveError();
    ASSERT_FALSE(error) << error->informativeText().toStdString();
    // New constraints from both pages travel in a single ALTER TABLE, the unique before the check.
    // Loaded UQ_CT and CK_CT are untouched and don't appear.
    EXPECT_EQ(sentChanges(),
              (QStringList{"ALTER TABLE \"DEMO\".\"CT\" ADD CONSTRAINT \"UQ_ID\" UNIQUE (\"ID\") "
                           "ENABLE ADD CONSTRAINT \"CK_GRP\" CHECK (GRP >= 7) ENABLE"}));
    EXPECT_EQ(constraintsOf("CT"), "CK_CT,C,ENABLED;CK_GRP,C,ENABLED;UQ_CT,U,ENABLED;UQ_ID,U,ENABLED");
    EXPECT_FALSE(designer->isModified());
}

// Tab after a new row's name moves on along the row, as in any table: what is typed next goes to the
// condition (checks) or nowhere (the uniques' columns take only the sheet), never over the name.
TEST_F(TableDesignerConstraints, TabAfterTheNameMovesAlongTheRow)
{
    TableDesign_oracle *designer = designTable("CT");
    ASSERT_TRUE(designer);
    struct Case
    {
        const char *page;
        TableConstraintsPage *controls;
        // A pointer to the designer's list getter, called anew after the edits, so both pages can
        // go through the same loop and the current list is read.
        const QList<TAdmConstraintDefPtr> &(TableDesign::*rows)() const;
        const char *expression; // the check's condition after typing; none for a unique
    };
    const Case cases[] = {{"7", designer->checksPage(), &TableDesign::checkdefs, "QTY < 9"},
                          {"6", designer->uniquesPage(), &TableDesign::uniquedefs, nullptr}};
    for (const Case &c : cases) {
        ASSERT_TRUE(c.controls) << c.page;
        designer->selectPage(c.page);
        c.controls->addButton->click();
        FieldsGrid *grid = c.controls->grid;
        QWidget *name = grid->cellEditor();
        ASSERT_TRUE(name) << c.page;
        // Keys go straight to the editor and not through typeInCell, because that helper would
        // commit the name itself, and here Tab has to do it.
        QTest::keyClicks(name, "C_NEW");
        QTest::keyClick(name, Qt::Key_Tab);
        QCoreApplication::processEvents();
        const int row = int((designer->*c.rows)().size()) - 1;
        EXPECT_EQ(grid->currentIndex(), c.controls->model->index(row, ConstraintsGridModel::FieldsOrExpr))
            << c.page;
        // After Tab the check's condition cell may have an editor, which takes the keys. If no
        // editor is open, as may be the case for a unique, they go to the grid itself, where they
        // must not start an edit of the name.
        QWidget *next = grid->cellEditor();
        QTest::keyClicks(next ? next : grid, "QTY < 9");
        QTest::keyClick(next ? next : grid, Qt::Key_Return);
        QCoreApplication::processEvents();
        const TAdmConstraintDefPtr made = (designer->*c.rows)().last();
        EXPECT_EQ(made->constraintSymbol, "C_NEW") << c.page;
        // For the check the typed text becomes the condition "QTY < 9"; for the unique the same
        // keys must leave the field list empty.
        if (c.expression)
            EXPECT_EQ(made->checkExpression, c.expression);
        else
            EXPECT_TRUE(made->fields.isEmpty());
    }
}

TEST_F(TableDesignerConstraints, EditsMarkTheLoadedConstraintAndEscapePutsBackItsCondition)
{
    TableDesign_oracle *designer = designTable("CT");
    ASSERT_TRUE(designer);
    TableConstraintsPage *checks = designer->checksPage();
    designer->selectPage("7");
    selectGridRows(checks->grid, {0});
    EXPECT_EQ(checks->checkExpression->toPlainText(), "QTY > 0");

    // Clearing Enable of the loaded check marks it changed.
    EXPECT_EQ(designer->checkdefs().first()->status, -1);
    checks->model->setData(checks->model->index(0, ConstraintsGridModel::Enable), Qt::Unchecked,
                           Qt::CheckStateRole);
    EXPECT_EQ(designer->checkdefs().first()->status, 13);
    EXPECT_TRUE(designer->isModified());

    // Typed in the cell, the condition shows in the view; Escape restores both.
    const QModelIndex cell = checks->model->index(0, ConstraintsGridModel::FieldsOrExpr);
    // The edit is left open on purpose: the view has to follow the keys before the cell is
    // committed, and Escape has to find an edit to cancel.
    checks->grid->edit(cell);
    auto *line = qobject_cast<QLineEdit *>(checks->grid->cellEditor());
    ASSERT_TRUE(line);
    line->selectAll();
    QTest::keyClicks(line, "QTY > 5");
    EXPECT_EQ(checks->checkExpression->toPlainText(), "QTY > 5");
    QTest::keyClick(line, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(checks->grid->isEditing());
    EXPECT_EQ(checks->checkExpression->toPlainText(), "QTY > 0");
    // The model's own condition is checked too, since the view alone could look restored while the
    // definition kept "QTY > 5".
    EXPECT_EQ(designer->checkdefs().first()->checkExpression, "QTY > 0");

    // Deleting the loaded unique and a new one leaves the loaded one for the save to drop.
    TableConstraintsPage *uniques = designer->uniquesPage();
    designer->selectPage("6");
    uniques->addButton->click();
    typeInCell(uniques->grid, "UQ_NEW");
    chooseFields(uniques->grid, uniques->fieldsCell, 1, {"GRP"});
    // Kept from before the deletion, because the page's list is empty afterwards and the same
    // object must be recognised in the modified table.
    const TAdmConstraintDefPtr loaded = designer->uniquedefs().first();
    // One click and one confirmation cover both selected rows, the loaded one and the new one.
    selectGridRows(uniques->grid, {0, 1});
    uniques->deleteButton->click();
    confirmDeletion();
    EXPECT_TRUE(designer->uniquedefs().isEmpty());
    // The page's list hides deleted rows, while the modified table keeps the loaded one with
    // status 9 so that the save can write its DROP. UQ_NEW was not on the server, so it vanishes
    // altogether and no statement names it.
    ASSERT_EQ(designer->modifiedTable()->GetUniqueDefs().size(), 1);
    EXPECT_EQ(designer->modifiedTable()->GetUniqueDefs().first(), loaded);
    EXPECT_EQ(loaded->status, 9);

    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    KRVScrollableAlert *error = saveError();
    ASSERT_FALSE(error) << error->informativeText().toStdString();
    // A changed check is dropped and added again under its own name, so the drops must go first:
    // adding CK_CT while the old one exists would clash. The cleared Enable turns into DISABLE on
    // the ADD, and the deleted unique shares the statement with the check's drop.
    EXPECT_EQ(sentChanges(),
              (QStringList{"ALTER TABLE \"DEMO\".\"CT\" DROP CONSTRAINT \"UQ_CT\" DROP CONSTRAINT \"CK_CT\"",
                           "ALTER TABLE \"DEMO\".\"CT\" ADD CONSTRAINT \"CK_CT\" CHECK (QTY > 0) DISABLE"}));
    EXPECT_EQ(constraintsOf("CT"), "CK_CT,C,DISABLED");
}

TEST_F(TableDesignerConstraints, TheServerRefusesAUniqueOverDuplicateKeysAndACheckTheRowsBreak)
{
    TableDesign_oracle *designer = designTable("CT");
    ASSERT_TRUE(designer);
    TableConstraintsPage *uniques = designer->uniquesPage();
    designer->selectPage("6");
    uniques->addButton->click();
    typeInCell(uniques->grid, "UQ_GRP");
    // Both rows have GRP 7, so the server finds a duplicate key when it validates this unique.
    chooseFields(uniques->grid, uniques->fieldsCell, 1, {"GRP"});
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    KRVScrollableAlert *error = saveError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->informativeText(), "ORA-02299: cannot validate (DEMO.UQ_GRP) - duplicate keys found");
    // Closes the error sheet so that the test can go on working in the designer and the next
    // saveError finds the new sheet.
    error->done(0);
    EXPECT_TRUE(designer->isModified()) << "the edits stay";

    // The refused unique is still row 1 of the page. Unless it is removed, the next save would
    // send it again and fail for the same reason instead of on the check.
    selectGridRows(uniques->grid, {1});
    uniques->deleteButton->click();
    confirmDeletion();
    TableConstraintsPage *checks = designer->checksPage();
    designer->selectPage("7");
    checks->addButton->click();
    typeInCell(checks->grid, "CK_GRP");
    selectGridRows(checks->grid, {1});
    // 7 > 7 is false for both rows, so the server refuses the check when it validates it.
    QTest::keyClicks(checks->checkExpression, "GRP > 7");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    error = saveError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->informativeText(),
              "ORA-02293: cannot validate (DEMO.CK_GRP) - check constraint violated");
    error->done(0);
    // Neither refused save left anything behind: the table has just the two constraints it was
    // created with.
    EXPECT_EQ(constraintsOf("CT"), "CK_CT,C,ENABLED;UQ_CT,U,ENABLED");
}

// Dragging the divider of the triggers or the checks page far down stops it at 65 % of the page
// area's height.
TEST_F(TableDesignerConstraints, TheDividersOfTheTriggersAndChecksPagesStopAtTheLimit)
{
    TableDesign_oracle *designer = designTable("CT");
    ASSERT_TRUE(designer && designer->triggersPage() && designer->checksPage());
    // A fixed window size gives the splits enough height for the limit to lie well above their
    // bottom.
    designer->view()->window()->resize(1000, 800);
    const struct
    {
        const char *page;
        QSplitter *split;
    } pages[] = {{"4", designer->triggersPage()->split}, {"7", designer->checksPage()->split}};
    for (const auto &p : pages) {
        designer->selectPage(p.page);
        QCoreApplication::processEvents();
        ASSERT_TRUE(p.split && p.split->isVisible()) << p.page;
        // The limit is taken from the tab view and cut to a whole number: a page area 600 high
        // gives 390. It is worked out after the page is shown and laid out, when the height is the
        // real one.
        const int limit = int(0.65 * designer->pageTabView()->height());
        // If the split ended near the limit, its own bottom edge would stop the handle and the
        // test would pass without any limit in force.
        ASSERT_GT(p.split->height() - p.split->handleWidth(), limit + 20) << "room below the limit";
        // The user drags the handle down to the bottom of the split.
        QSplitterHandle *handle = p.split->handle(1);
        const QPoint grip = handle->rect().center();
        // Mouse events carry positions local to their receiver, so the bottom of the split is
        // turned into the handle's coordinates.
        const QPoint bottom = handle->mapFromGlobal(p.split->mapToGlobal(QPoint(0, p.split->height())));
        QMouseEvent press(QEvent::MouseButtonPress, grip, handle->mapToGlobal(grip), Qt::LeftButton,
                          Qt::LeftButton, {});
        // For a move, no button is the cause of the event, but the left one must be given as held,
        // or the handle wouldn't take it as a drag.
        QMouseEvent move(QEvent::MouseMove, QPoint(grip.x(), bottom.y()),
                         handle->mapToGlobal(QPoint(grip.x(), bottom.y())), Qt::NoButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(grip.x(), bottom.y()),
                            handle->mapToGlobal(QPoint(grip.x(), bottom.y())), Qt::LeftButton, Qt::NoButton,
                            {});
        QApplication::sendEvent(handle, &press);
        QApplication::sendEvent(handle, &move);
        QApplication::sendEvent(handle, &release);
        QCoreApplication::processEvents();
        EXPECT_LE(p.split->sizes().value(0), limit) << p.page;
        // The lower bound catches a drag that did nothing. With a limit of 390 and a handle 5
        // wide, the upper pane must end between 385 and 390.
        EXPECT_GE(p.split->sizes().value(0), limit - p.split->handleWidth())
            << p.page << ": the drag moved it";
    }
}

// The trigger editor has the server's dialect; the Edit menu's zoom acts on it while the triggers page
// is shown, and on nothing elsewhere.
TEST_F(TableDesignerConstraints, TheTriggerEditorHasTheServersDialectAndZoomsOnItsPage)
{
    TableDesign_oracle *designer = designTable("TT");
    ASSERT_TRUE(designer && designer->triggersPage());
    // The editor speaks the server's release of the dialect.
    ASSERT_GT(designer->sqlConnection()->serverVersion(), 0);
    EXPECT_EQ(designer->triggersPage()->triggerEditorView->languageVersion(),
              designer->sqlConnection()->serverVersion());
    QsciScintillaBase *editor = designer->triggersPage()->triggerEditorView->scintillaView();
    const auto zoom = [editor] { return editor->SendScintilla(QsciScintillaBase::SCI_GETZOOM); };
    QMenu *menu = designer->editMenu(nullptr);
    ASSERT_TRUE(menu);
    // Actions are found by object name, colon included, and triggered as if chosen from the menu.
    // One menu serves both pages, so what changes between the runs is the page shown.
    const auto run = [menu](const char *action) {
        QAction *item = menu->findChild<QAction *>(action);
        ASSERT_TRUE(item) << action;
        item->trigger();
    };
    const long start = zoom();
    designer->selectPage("1");
    run("ZoomIn:");
    EXPECT_EQ(zoom(), start) << "fields page";
    designer->selectPage("4");
    // Each change is counted from the starting zoom and not from the step before: two steps in
    // give +1 and +2, one out gives +1, and the reset comes back to 0.
    const struct
    {
        const char *action;
        int change;
    } steps[] = {{"ZoomIn:", 1}, {"ZoomIn:", 2}, {"ZoomOut:", 1}, {"ZoomReset:", 0}};
    for (const auto &step : steps) {
        run(step.action);
        EXPECT_EQ(zoom(), start + step.change) << step.action;
    }
}

TEST_F(TableDesignerConstraints, TriggersAreShownAddedWithTheirPaneAndSaved)
{
    TableDesign_oracle *designer = designTable("TT");
    ASSERT_TRUE(designer);
    TableTriggersPage *page = designer->triggersPage();
    ASSERT_TRUE(page);
    TriggersGridModel *model = page->model;
    ASSERT_EQ(designer->triggerdefs().size(), 2);
    // Reads a cell by column name, so the checks don't depend on the column order. Passing the
    // check-state role reads a tick box instead of the text.
    const auto cell = [&](int row, const char *column, int role = Qt::DisplayRole) {
        return model->index(row, model->columnOf(column)).data(role);
    };
    EXPECT_EQ(cell(1, "ForWhat").toString(), Localized("row"));
    EXPECT_EQ(cell(1, "UpdateOf").toString(), "NOTE");
    designer->selectPage("4");

    // Showing a trigger's body is no edit of it, nor of the one shown before.
    selectGridRows(page->triggersgrid, {1});
    EXPECT_TRUE(page->triggerEditorView->string().contains(":NEW.NOTE := 'b'"));
    EXPECT_TRUE(page->txtTriggerWhen->isEnabled());
    selectGridRows(page->triggersgrid, {0});
    EXPECT_FALSE(page->txtTriggerWhen->isEnabled()) << "a statement trigger has no WHEN";
    for (const TAdmTriggerPtr &trigger : designer->triggerdefs())
        EXPECT_EQ(trigger->status, -1) << trigger->name().toStdString();
    EXPECT_FALSE(designer->isModified());

    page->addTriggerButton->click();
    ASSERT_EQ(designer->triggerdefs().size(), 3);
    EXPECT_EQ(designer->triggerdefs().last()->status, 12);
    EXPECT_TRUE(page->triggersgrid->isEditing());
    typeInCell(page->triggersgrid, "TR_TT_C");
    // Brings the new trigger into the pane, so the checks and the typing below concern this one.
    selectGridRows(page->triggersgrid, {2});
    EXPECT_EQ(cell(2, "ForWhat").toString(), Localized("statement"));
    EXPECT_EQ(cell(2, "BeforeOrAfter").toString(), "Before");
    for (const char *event : {"Insert", "Update", "Delete"})
        EXPECT_EQ(cell(2, event, Qt::CheckStateRole), Qt::Unchecked) << event;
    EXPECT_EQ(cell(2, "Enabled", Qt::CheckStateRole), Qt::Checked);
    EXPECT_FALSE(page->txtTriggerWhen->isEnabled());
    EXPECT_EQ(page->comboTriggerSchema->currentText(), "DEMO");

    // "row" enables WHEN; a compound trigger's timing cells are empty and disabled.
    model->setData(model->index(2, model->columnOf("ForWhat")), 0, Qt::EditRole);
    EXPECT_TRUE(page->txtTriggerWhen->isEnabled());
    model->setData(model->index(2, model->columnOf("Compound")), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(cell(2, "ForWhat").toString(), "");
    EXPECT_FALSE(model->index(2, model->columnOf("BeforeOrAfter")).flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(page->txtTriggerWhen->isEnabled());
    // Unticking Compound brings back the timing set before, "Before" and "row"; the statement sent
    // by the save depends on both.
    model->setData(model->index(2, model->columnOf("Compound")), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(cell(2, "BeforeOrAfter").toString(), "Before");

    // UPDATE OF opens its sheet only while Update is ticked.
    const QRect rect = page->triggersgrid->visualRect(model->index(2, model->columnOf("UpdateOf")));
    QTest::mouseClick(page->triggersgrid->viewport(), Qt::LeftButton, {},
                      page->updateOfCell->buttonRect(rect).center());
    QCoreApplication::processEvents();
    // No pane after the first click shows that the button did nothing while Update was clear.
    EXPECT_FALSE(page->updateOfCell->pane());
    model->setData(model->index(2, model->columnOf("Update")), Qt::Checked, Qt::CheckStateRole);
    QTest::mouseClick(page->triggersgrid->viewport(), Qt::LeftButton, {},
                      page->updateOfCell->buttonRect(rect).center());
    QCoreApplication::processEvents();
    FieldSelectionController *sheet = page->updateOfCell->pane();
    ASSERT_TRUE(sheet);
    FieldSelectionModel *m = sheet->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, m->columnOf("Fields")).data().toString() == "ID")
            m->setData(m->index(r, m->columnOf("Option")), Qt::Checked, Qt::CheckStateRole);
    sheet->findChild<QPushButton *>("OKButton")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(2, "UpdateOf").toString(), "ID");

    // The body and the pane's fields, typed in.
    page->triggerEditorView->scintillaView()->setFocus();
    QTest::keyClicks(page->triggerEditorView->scintillaView(), "BEGIN :NEW.NOTE := 'c'; END;");
    // The new row's alias N is typed before the condition that uses it; both end up in the
    // statement, as REFERENCING NEW AS "N" and WHEN (N.ID > 1).
    QTest::keyClicks(page->txtTriggerRefNew, "N");
    QTest::keyClicks(page->txtTriggerWhen, "N.ID > 1");
    screenshot(designer, "table-designer-triggers");

    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    KRVScrollableAlert *error = saveError();
    ASSERT_FALSE(error) << error->informativeText().toStdString();
    // The two loaded triggers were shown but not changed, so the save sends a single statement,
    // for the new one.
    EXPECT_EQ(sentChanges(),
              (QStringList{"CREATE TRIGGER \"DEMO\".\"TR_TT_C\" BEFORE UPDATE OF \"ID\" ON \"DEMO\".\"TT\" "
                           "REFERENCING NEW AS \"N\" FOR EACH ROW ENABLE WHEN (N.ID > 1) "
                           "BEGIN :NEW.NOTE := 'c'; END;"}));
    EXPECT_EQ(rows("SELECT TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, STATUS FROM ALL_TRIGGERS WHERE "
                   "TABLE_OWNER = 'DEMO' AND TABLE_NAME = 'TT' ORDER BY TRIGGER_NAME"),
              "TR_TT_A,AFTER STATEMENT,DELETE,ENABLED;TR_TT_B,BEFORE EACH ROW,INSERT OR UPDATE,ENABLED;"
              "TR_TT_C,BEFORE EACH ROW,UPDATE,ENABLED");

    // Disabling one and deleting another: ALTER TRIGGER and DROP TRIGGER.
    ASSERT_EQ(designer->triggerdefs().size(), 3);
    // Rows follow the trigger names: row 0 is TR_TT_A, to be disabled, and row 1 is TR_TT_B, to be
    // deleted.
    model->setData(model->index(0, model->columnOf("Enabled")), Qt::Unchecked, Qt::CheckStateRole);
    selectGridRows(page->triggersgrid, {1});
    page->deleteTriggerButton->click();
    confirmDeletion();
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    error = saveError();
    ASSERT_FALSE(error) << error->informativeText().toStdString();
    // Drops go before changes. Clearing Enabled alone takes a plain ALTER TRIGGER, unlike a check
    // constraint, which is dropped and added again.
    EXPECT_EQ(sentChanges(), (QStringList{"DROP TRIGGER \"DEMO\".\"TR_TT_B\"",
                                          "ALTER TRIGGER \"DEMO\".\"TR_TT_A\" DISABLE"}));
    EXPECT_EQ(
        rows("SELECT TRIGGER_NAME, STATUS FROM ALL_TRIGGERS WHERE TABLE_OWNER = 'DEMO' AND TABLE_NAME = "
             "'TT' ORDER BY TRIGGER_NAME"),
        "TR_TT_A,DISABLED;TR_TT_C,ENABLED");
}

} // namespace

// Each page's grid opens with every column title whole ("Compound", "Enabled", not "ompoun", "Enablec").
TEST_F(TableDesignerConstraints, EveryPagesGridShowsItsWholeColumnTitles)
{
    TableDesign_oracle *designer = designTable("TT");
    ASSERT_TRUE(designer);
    // The grids are measured before the test selects any page, so the widths must be right from
    // the time the designer opens and not only once a page is shown.
    const std::vector<std::pair<const char *, FieldsGrid *>> grids = {
        {"fields", designer->fieldsgrid()},
        {"indexes", designer->indexesPage()->indexesgrid},
        {"foreign keys", designer->foreignKeysPage()->foreignkeysgrid},
        {"uniques", designer->uniquesPage()->grid},
        {"checks", designer->checksPage()->grid},
        {"triggers", designer->triggersPage()->triggersgrid},
    };
    for (const auto &[page, grid] : grids) {
        ASSERT_TRUE(grid) << page;
        QHeaderView *header = grid->horizontalHeader();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            // A hidden column has a size of 0 and would fail the comparison, though the user sees
            // no title cut off.
            if (header->isSectionHidden(c))
                continue;
            // The size hint is the width the header needs for its title; a narrower section would
            // cut letters off.
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << page << ": " << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        }
    }
    designer->selectPage("4");
    QCoreApplication::processEvents();
    screenshot(designer, "triggers-page-headers");
}
