// A table data window with a pending batch of replaced values: rows edited meanwhile, and a batch
// row the server no longer holds.

#include "TableWindowFixture.h"

#include "grid/SearchBarController.h"

namespace {

// Find and Replace from the menu, the two texts typed, Replace All pressed: the batch waits.
bool replaceAll(TableView *window, const QString &find, const QString &replacement)
{
    SQLDatasetView *grid = window->datasetView();
    window->validateMenus();
    QAction *action = window->menuAction("FindAndReplace:");
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    SearchBarController *bar = grid->GetSearchBarController();
    if (!bar || !bar->forReplace())
        return false;
    bar->searchField()->selectAll();
    QTest::keyClicks(bar->searchField(), find);
    bar->replaceTextField()->selectAll();
    QTest::keyClicks(bar->replaceTextField(), replacement);
    QTest::mouseClick(bar->replaceAllButton(), Qt::LeftButton);
    return RunEventsUntil([&] { return grid->state() == kGridBatchEdit; }, 5000);
}

// The visible message box whose texts hold that text, or none.
QMessageBox *messageHolding(const QString &text)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w);
            box && box->isVisible() && (box->text() + box->informativeText()).contains(text))
            return box;
    return nullptr;
}

} // namespace

// A row of the batch typed into afterwards is saved by its key with both its replaced and its typed
// value, whether the edit is ended by Tab and the post button or by Return.
TEST_F(TableWindow, ARowTypedIntoWhileAReplaceAllWaitsIsSavedWithBothChanges)
{
    enum class Save { TabThenPost, Return };
    const struct
    {
        const char *what;
        const char *find, *replacement;
        int row; // the batch row typed into
        const char *typed;
        int otherEmpno; // another row of the batch, and its replaced value
        const char *otherValue;
        Save save;
    } cases[] = {{"Tab, then the post button", "E1", "X1", 0, "Q1", 10, "X10", Save::TabThenPost},
                 {"Return", "E", "R", 4, "T5", 6, "R6", Save::Return}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        ASSERT_TRUE(replaceAll(window, c.find, c.replacement));

        QLineEdit *editor = clickAndTypeIntoCell(grid, c.row, 1, c.typed);
        ASSERT_TRUE(editor) << "the cell's editor opens";
        if (c.save == Save::Return) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            QTest::keyClick(editor, Qt::Key_Tab);
            QToolButton *post = grid->contentView()->findChild<QToolButton *>("post");
            ASSERT_TRUE(post && post->isVisible());
            QTest::mouseClick(post, Qt::LeftButton);
        }
        ASSERT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000))
            << "the batch to be saved";
        EXPECT_EQ(messageHolding(Localized("rownotfoundforsave")), nullptr);
        EXPECT_EQ(queryAsScott(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(c.row + 1)), c.typed);
        EXPECT_EQ(queryAsScott(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(c.otherEmpno)),
                  c.otherValue);
        closeWindow(window);
    }
}

// A replaced row deleted by another session before the batch is saved: the save is refused and told,
// the batch keeps waiting, and none of its rows is changed on the server.
TEST_F(TableWindow, ABatchRowTheServerNoLongerHoldsRefusesTheSave)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(replaceAll(window, "E1", "X1")); // EMPNO 1 and 10
    runAsScott({"DELETE FROM EMP WHERE EMPNO = 10"});

    window->validateMenus();
    ASSERT_TRUE(window->menuAction("ApplyButton:")->isEnabled());
    window->menuAction("ApplyButton:")->trigger();
    QMessageBox *error = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            error = messageHolding(Localized("rownotfoundforsave"));
            return error != nullptr && !grid->isThreadRunning();
        },
        10000))
        << "the refused save is told";
    QTest::keyClick(error, Qt::Key_Return);
    ASSERT_TRUE(RunEventsUntil([&] { return !error->isVisible(); }, 5000));
    EXPECT_EQ(grid->state(), kGridBatchEdit) << "the batch still waits";
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 1"), "E1") << "the batch saved nothing";
    EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM EMP WHERE EMPNO = 10"), "0");
    closeWindow(window);
}

