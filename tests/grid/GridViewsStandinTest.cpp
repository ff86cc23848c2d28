// A table grid over the stand-in server: pasted records become pending statements, shown at once and
// stored by the grid's batch; the keys and the header's sort pull-down drive the grid; the value pane
// writes a viewer's edit into the row; the column list hides columns.

#include "RecordingViewer.h"
#include "StandinGridTest.h"
#include "TableGridHost.h"
#include "grid/CustomTableView.h"
#include "grid/Editor.h"
#include "grid/EditorViewers.h"
#include "grid/HexEditorController.h"
#include "grid/RowSelectionAuxController.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLDatasetView_oracle.h"
#include "grid/SQLExecuter.h"
#include "grid/ShowHideColumnsController.h"
#include "grid/TextEditorController.h"
#include "grid/view/GridCommands.h"
#include "query/editor/KRVQueryEditor.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/tools/RowToQueryWrapper.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GridPaste : public StandinGridTest
{
protected:
    // T stays empty, so a pasted record is its only row, while K brings four records with NULLs
    // spread over them. A fatal failure in here makes googletest skip the test body but still run
    // TearDown, which therefore has to cope with a grid that was never opened.
    void SetUp() override
    {
        ASSERT_TRUE(startServer("paste-", {"--user", "s:s"}));
        connection = connect();
        ASSERT_TRUE(connection->isConnected());
        run("CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20))");
        run("CREATE TABLE K (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), BORN DATE, NOTES CLOB, PIC BLOB)");
        // Tests address these records by row index, which is one less than the ID: row 0 is 'one',
        // row 2 is 'three' and row 3 is 'four'. Adding or reordering records shifts those indexes
        // and the row counts passed to load.
        run("INSERT INTO K VALUES (1, 'one', TO_DATE('2020-01-02', 'YYYY-MM-DD'), 'long text', NULL)");
        run("INSERT INTO K VALUES (2, NULL, NULL, NULL, NULL)");
        run("INSERT INTO K VALUES (3, 'three', NULL, NULL, NULL)");
        run("INSERT INTO K VALUES (4, 'four', NULL, NULL, NULL)");
        run("COMMIT");
        // The size and the show matter: tests click on header sections, ask whether widgets are
        // visible and compare grabbed pixels, which all need a laid-out window.
        owner.host.resize(800, 500);
        owner.host.show();
    }
    void TearDown() override
    {
        // The grid is null when a test ended before load, hence the check. The wait keeps the grid
        // from being destroyed while its thread still runs.
        waitWhile([&] { return owner.grid && owner.grid->isThreadRunning(); });
        // Grid and executer are released here, before the inherited connection goes, because open
        // was given that connection as a raw pointer.
        owner.grid.reset();
        owner.executer.reset();
    }
    // Opens the table, builds its query, starts the query thread and waits for the rows. It may be
    // called again within one test, which then continues on a freshly opened grid. A wrong row
    // count is a fatal failure that ends load itself; the calling test goes on with its next line.
    void load(const QString &table, int64_t rows)
    {
        owner.open(connection.get(), "S", table, 1, -1);
        owner.executer->GenQuerySql();
        owner.executer->OpenQueryThread();
        // Two states are awaited: the executer may still be fetching, or the grid may still be
        // busy with what was fetched. The row count is read once neither holds.
        waitWhile([&] { return owner.executer->isGettingResult() || owner.grid->state() == kGridBusy; });
        ASSERT_EQ(owner.grid->numberOfRows(), rows);
    }
    SQLDatasetView *grid() { return owner.grid.get(); }
    ColorTableView *view() { return grid()->colorTableView(); }
    void selectRows(const QList<int> &rows)
    {
        // The selection is emptied first because the Select flag below only adds. The Rows flag
        // widens each index in column 0 to its whole row, so {2, 3} selects two full rows and not
        // two cells.
        view()->clearSelection();
        for (int r : rows)
            view()->selectionModel()->select(grid()->tableModel()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Each pending statement is a map: "sql" is its text, "insert" tells an insert from an update,
    // and "index" is the grid row it belongs to. "bindsql" is present only when values are bound,
    // and "dict" carries the row's earlier values.
    QVariantList batch() { return grid()->dataset()->getContentForBatchUpdate(); }
    // The value pane below the loaded grid with the text viewer shown; dropViewers lets go of it.
    TextEditorController *showTextViewer(Editor &editor)
    {
        // The grid has to know the editor before the pane is toggled. The cast yields null if the
        // registered factory built some other viewer, so callers run InstallEditorViewers first
        // and assert the result.
        grid()->setEditor(&editor);
        grid()->editorPane().ToggleEditor(kEditorText);
        return dynamic_cast<TextEditorController *>(editor.getCurrentEditor());
    }
    void dropViewers()
    {
        // The editor is a local of the test while the grid lives until TearDown, so the grid must
        // drop its pointer before the test returns.
        grid()->setEditor(nullptr);
        // Factories are registered per kind through a free function and would otherwise carry over
        // into the next test. The loop relies on the viewer kinds being consecutive values from
        // kEditorImage to kEditorHex.
        for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
            SetEditorViewerFactory(kind, nullptr);
    }
    QString cell(int row, int column)
    {
        // Asks the grid's data source, so pending edits show up here before the server has them.
        // The data source takes the column first, the reverse of this helper's order.
        return grid()->dataSource().objectValueForTableColumn(column, row).value.toString();
    }

    TableGridHost owner;
};

} // namespace

// With no row selected, a text paste becomes an insert. Tabs separate fields and the closing
// newline ends the record without starting an empty second one, so "1\tabc\n" gives one statement.
TEST_F(GridPaste, TextWithoutSelectionIsInsertedAndStoredByPost)
{
    load("T", 0);
    view()->setRecordValues("1\tabc\n");
    ASSERT_EQ(batch().size(), 1);
    const QVariantMap entry = batch().first().toMap();
    // Pasted text is written into the statement as quoted literals, the number column included:
    // the ID appears as '1'.
    EXPECT_EQ(entry.value("sql").toString(), R"(insert into "S"."T"( "ID", "NAME") values ( '1', 'abc'))");
    EXPECT_TRUE(entry.value("insert").toBool());
    EXPECT_EQ(entry.value("index").toLongLong(), 0);
    EXPECT_FALSE(entry.contains("bindsql")) << "text is never bound";
    EXPECT_EQ(grid()->state(), kGridBatchEdit);
    // The new row is selected by the paste itself, and its cells report through BatchUpdateRole
    // that they still wait to be stored.
    EXPECT_EQ(view()->selectedRowIndexes(), QList<int>{0});
    EXPECT_EQ(cell(0, 1), "abc");
    EXPECT_TRUE(grid()->tableModel()->index(0, 1).data(SQLDatasetTableModel::BatchUpdateRole).toBool());
    ASSERT_TRUE(grid()->rowHeaderController());
    EXPECT_EQ(grid()->rowHeaderController()->markForRow(0), QString(QChar(0x2023))) << "the selected new row";
    // Post stores the batch on the grid's thread, so both the stored name and the return to
    // kGridBrowse can be checked only after the wait.
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "abc");
    EXPECT_EQ(grid()->state(), kGridBrowse);
}

// Copies two rows in the grid's own clipboard format, changes their keys and pastes them over two
// other rows. That format, unlike plain text, can tell a NULL from an empty string, and its values
// are bound instead of being spelled out in the statement.
TEST_F(GridPaste, RecordDataIsBoundAndUpdatesOnlyTheSelectedRows)
{
    load("K", 4);
    view()->setFocus();
    selectRows({0, 1});
    view()->copy();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(ColorTableViewCopyType));
    EXPECT_TRUE(copied->text().startsWith("1\tone\t")) << copied->text().toStdString();
    QList<QVariantList> records;
    ASSERT_TRUE(DecodeRecordData(copied->data(ColorTableViewCopyType), &records));
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(IsNullValue(records[1][1])) << "a NULL stays NULL";
    // The copied rows 1 and 2 stay in the table, so the records need new primary keys before they
    // overwrite rows 3 and 4. The appended third record repeats key 31 and must be ignored, as
    // only two rows are selected.
    records[0][0] = QString("31");
    records[1][0] = QString("41");
    records.append(records[0]);

    selectRows({2, 3});
    view()->setRecordData(EncodeRecordData(records));
    ASSERT_EQ(batch().size(), 2) << "3 records over 2 selected rows update 2";
    const QVariantMap first = batch().first().toMap();
    EXPECT_FALSE(first.value("insert").toBool());
    // The index is the grid row being updated, here the first selected one, and not the position
    // of the record in the paste.
    EXPECT_EQ(first.value("index").toLongLong(), 2);
    EXPECT_TRUE(first.value("sql").toString().startsWith("update \"S\".\"K\" set "));
    EXPECT_TRUE(first.value("sql").toString().contains("=:1")) << first.value("sql").toString().toStdString();
    EXPECT_FALSE(first.value("sql").toString().contains("KORVANE")) << "the hidden columns stay out";
    ASSERT_EQ(first.value("bindsql").userType(), qMetaTypeId<GridStatement>());
    // Bound values follow the order of the set list, so the first one is the new ID.
    EXPECT_EQ(first.value("bindsql").value<GridStatement>().values.first().toString(), "31");
    EXPECT_EQ(first.value("dict").toMap().value("NAME").toString(), "three") << "the row before the paste";
    EXPECT_EQ(view()->selectedRowIndexes(), QList<int>({2, 3}));
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    // The four keys are now 1, 2, 31 and 41. The old row 3 took the name 'one', the old row 4 took
    // the copied NULL in place of 'four', and the total of four shows that nothing was inserted.
    EXPECT_EQ(stored("select count(*) from K where ID in (31, 41)"), "2");
    EXPECT_EQ(stored("select NAME from K where ID = 31"), "one");
    EXPECT_EQ(stored("select count(*) from K where ID = 41 and NAME is null"), "1");
    EXPECT_EQ(stored("select count(*) from K"), "4");
}

TEST_F(GridPaste, ShownRowidColumnNeverEntersThePaste)
{
    load("T", 0);
    auto *oracle = dynamic_cast<SQLDatasetView_oracle *>(grid());
    ASSERT_TRUE(oracle);
    oracle->ShowHideRowID();
    ASSERT_TRUE(oracle->isShowRowID());
    // Two table columns plus the ROWID column make three, with ROWID last at index 2.
    ASSERT_EQ(grid()->tableModel()->columnCount(), 3);
    ASSERT_EQ(grid()->tableColumnAt(2)->identifier, OracleExtraColumn_ROWID) << "shown after the columns";
    // The record has a value for each of the three shown columns. The third one falls on ROWID and
    // must be left out, so the insert names just ID and NAME.
    view()->setRecordValues("5\tfive\tAAAAAAAAAAAAAAAAAB");
    ASSERT_EQ(batch().size(), 1);
    EXPECT_EQ(batch().first().toMap().value("sql").toString().toStdString(),
              R"(insert into "S"."T"( "ID", "NAME") values ( '5', 'five'))");
}

// Digit keys typed in the view build up a number, 1 and then 2 giving 12, which limits how many
// leading fields copy and paste use.
TEST_F(GridPaste, DigitsLimitTheFieldsAndShowTheLimit)
{
    load("K", 4);
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_1);
    QTest::keyClick(view(), Qt::Key_2);
    EXPECT_EQ(grid()->sqlTextFieldString(), "Copy and paste use the first 12 fields");
    // Escape drops the 12, so the next 2 starts a new number. With a limit of two, "extra" is
    // ignored, although K has a third column that could have received it.
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(grid()->sqlTextFieldString(), "");
    QTest::keyClick(view(), Qt::Key_2);
    view()->setRecordValues("7\tseven\textra");
    ASSERT_EQ(batch().size(), 1);
    EXPECT_EQ(batch().first().toMap().value("sql").toString(),
              R"(insert into "S"."K"( "ID", "NAME") values ( '7', 'seven'))");
}

// An auto-increment column is asked about once per paste: Skip leaves it out, Don't Skip keeps it,
// Cancel queues nothing and leaves the grid browsing on its old rows.
TEST_F(GridPaste, AutoIncrementColumnIsSkippedKeptOrTheWholePasteCancelled)
{
    // Each case names the button to press by its text key and the single statement expected
    // afterwards.
    const struct
    {
        const char *button;
        const char *sql; // null: nothing queued
    } cases[] = {
        {"skip", R"(insert into "S"."T"( "NAME") values ( 'abc'))"},
        {"dontskip", R"(insert into "S"."T"( "ID", "NAME") values ( '1', 'abc'))"},
        {"cancel", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Nothing is posted in this test, so T is still empty at the start of each round and the
        // expected count stays 0.
        load("T", 0);
        // The Oracle driver never reports the flag; the grid's paste still honours it.
        grid()->dataset()->fieldNamed("ID")->autoincrement = true;
        int asked = 0;
        // The handler is set up before the paste because the question is modal: setRecordValues
        // returns only after a button has been clicked. That also keeps the captured references
        // valid, since the handler runs within the same round of the loop.
        WhenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(box);
            ++asked;
            EXPECT_EQ(box->text(), Localized("skipautoincfields"));
            for (QAbstractButton *b : box->buttons())
                if (b->text() == Localized(c.button))
                    b->click();
        });
        view()->setRecordValues("1\tabc\n");
        // One question covers the whole paste, and a handler that never ran would show up here as
        // 0.
        EXPECT_EQ(asked, 1);
        if (c.sql) {
            ASSERT_EQ(batch().size(), 1);
            EXPECT_EQ(batch().first().toMap().value("sql").toString(), c.sql);
            EXPECT_EQ(grid()->state(), kGridBatchEdit);
            EXPECT_EQ(grid()->numberOfRows(), 1);
        } else {
            // Cancel has to leave no trace: no statement, no added row, no change of state and
            // nothing waiting for a commit.
            EXPECT_TRUE(batch().isEmpty());
            EXPECT_EQ(grid()->state(), kGridBrowse);
            EXPECT_EQ(grid()->numberOfRows(), 0);
            EXPECT_FALSE(grid()->needCommit());
        }
    }
}

// Pasted records wait for Commit only where the connection does not commit by itself: a session in
// autocommit mode marks nothing to commit, one without it does, and so does a transaction begun in
// autocommit mode.
TEST_F(GridPaste, APasteWaitsForCommitOnlyWhereTheConnectionDoesNotCommitByItself)
{
    // The expected value is "not autocommit, or a transaction was begun". Autocommit alone gives
    // false; no autocommit gives true; autocommit with a begun transaction gives true again.
    const struct
    {
        bool autoCommit;
        bool transactionBegun;
        bool needCommit;
    } cases[] = {{true, false, false}, {false, false, true}, {true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoCommit << c.transactionBegun);
        load("K", 4);
        // Both settings are made after load, which opens the grid anew, and before the paste,
        // after which the commit mark is read.
        owner.executer->connection()->setAutoCommit(c.autoCommit);
        grid()->setTransactionInAutoCommit(c.transactionBegun);
        view()->setRecordValues("70\tseventy\n");
        ASSERT_EQ(batch().size(), 1);
        EXPECT_EQ(grid()->needCommit(), c.needCommit);
        // Dropping the pending insert without storing it lets the next round find four rows again.
        grid()->Cancel();
    }
}

TEST_F(GridPaste, HeaderPullDownSortsOnlyWhileBrowsing)
{
    load("K", 4);
    auto *header = qobject_cast<CustomTableHeaderView *>(view()->horizontalHeader());
    ASSERT_TRUE(header);
    const int name = 1;
    const QRect frame = header->sortFrame(name);
    EXPECT_EQ(frame.width(), 12);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach its edge, and
    // 3 more pixels separate it from the end of the section. For a section from 100 with width 80,
    // which ends at 180, the frame covers pixels 165 to 176.
    EXPECT_EQ(frame.right() + 1 + 3, header->sectionViewportPosition(name) + header->sectionSize(name));
    QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(name) + 5, 5));
    EXPECT_TRUE(header->showsSortFor(name));
    // The click lands two pixels past the frame's last pixel, inside the 3-pixel gap, so the area
    // that opens the menu reaches further than the frame.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(frame.right() + 2, 5));
    // The click has already returned while the menu is visible, so the menu is a popup that does
    // not block the test.
    EXPECT_TRUE(header->sortMenu()->isVisible());
    EXPECT_TRUE(view()->selectedTableColumns().isEmpty()) << "the click opens the menu, not a selection";
    // Triggering an action from code does not close its menu, so the menu is hidden by hand. The
    // sort runs the query again, hence the wait that follows.
    header->sortMenu()->findChild<QAction *>("sortdesc")->trigger();
    header->sortMenu()->hide();
    waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
    EXPECT_TRUE(owner.executer->queryString().contains("order by \"NAME\" desc"))
        << owner.executer->queryString().toStdString();
    EXPECT_FALSE(header->showsSortFor(name)) << "a sorted column shows no pull-down";

    // The paste takes the grid out of browsing, the state in which sorting must be refused.
    view()->setRecordValues("9\tnine");
    ASSERT_EQ(grid()->state(), kGridBatchEdit);
    QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(0) + 5, 5));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sortFrame(0).center()));
    EXPECT_FALSE(header->sortMenu()->findChild<QAction *>("sortasc")->isEnabled());
    // sortCol is called directly to check the refusal behind the disabled menu entry as well. Four
    // loaded rows and one pending row make 5; a reload would bring back only the stored four.
    header->sortCol(1);
    EXPECT_EQ(grid()->numberOfRows(), 5) << "no reload while rows are pending";
    header->sortMenu()->hide();
}

// A sort chosen from a column's own pull-down sorts by that column alone, also while another column
// is selected.
TEST_F(GridPaste, HeaderPullDownSortsByItsOwnColumnOnly)
{
    load("K", 4);
    auto *header = qobject_cast<CustomTableHeaderView *>(view()->horizontalHeader());
    ASSERT_TRUE(header);
    // Five pixels from the section's left edge is well away from the pull-down at the right end,
    // so this click selects the column instead of opening the menu.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    ASSERT_EQ(view()->selectedTableColumns(), QList<int>{0}) << "the ID column selected";
    const int name = 1;
    QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(name) + 5, 5));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sortFrame(name).right() + 2, 5));
    ASSERT_TRUE(header->sortMenu()->isVisible());
    header->sortMenu()->findChild<QAction *>("sortasc")->trigger();
    header->sortMenu()->hide();
    waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
    const QString sql = owner.executer->queryString();
    EXPECT_TRUE(sql.contains("order by \"NAME\"")) << sql.toStdString();
    // The first text is how a sort by both columns would read, the second a sort by the selected
    // one. The search covers the whole statement, so that pair may not appear in this spelling in
    // the select list either.
    EXPECT_FALSE(sql.contains("\"ID\", \"NAME\"") || sql.contains("order by \"ID\"")) << sql.toStdString();
}

// The pull-down's arrow is painted on the hovered unsorted column's header, at its right end.
TEST_F(GridPaste, TheHoveredHeaderPaintsItsSortArrow)
{
    load("K", 4);
    auto *header = qobject_cast<CustomTableHeaderView *>(view()->horizontalHeader());
    ASSERT_TRUE(header);
    const int name = 1;
    const QRect frame = header->sortFrame(name);
    // Moves the pointer into a section and then grabs the same fixed rectangle of the NAME header,
    // so any difference between two images comes from the hover alone.
    const auto frameAfterHoverOn = [&](int section) {
        QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(section) + 5, 5));
        return header->viewport()->grab(frame).toImage();
    };
    // The order matters: the first image is the look without an arrow, and the last check returns
    // to it to prove that the arrow is erased again.
    const QImage away = frameAfterHoverOn(0);
    const QImage over = frameAfterHoverOn(name);
    ASSERT_TRUE(header->showsSortFor(name));
    EXPECT_NE(over, away) << "the arrow drawn in the pull-down's frame";
    EXPECT_EQ(frameAfterHoverOn(0), away) << "and gone when the pointer moves on";
}

// The row header beside the grid carries the grid's row stripes, row for row.
TEST_F(GridPaste, TheRowHeaderIsStripedAsTheGrid)
{
    load("K", 4);
    // Selected rows are painted in another colour, which would hide the stripes.
    view()->clearSelection();
    ASSERT_TRUE(grid()->rowHeaderController());
    RSAuxTableView *header = grid()->rowHeaderController()->rowHeader();
    ASSERT_TRUE(header->isVisible());
    for (int style : {0, 1}) {
        // The style is set on the grid's view only; the row header has to follow by itself.
        view()->setGridBgStyle(style);
        const QImage painted = header->viewport()->grab().toImage();
        // Inside this loop "grid" is the image and hides the fixture's accessor of the same name.
        const QImage grid = view()->viewport()->grab().toImage();
        for (int row = 0; row < 4; ++row) {
            // Each widget is sampled at its own row position. In the header the point is halfway
            // down the row, in the grid two pixels below the row's top, both one pixel from the
            // left edge.
            const int y = header->rowViewportPosition(row) + header->rowHeight(row) / 2;
            EXPECT_EQ(painted.pixel(1, y), ColorTableView::RowBackgroundColor(style, row).rgb())
                << "style " << style << ", row " << row;
            EXPECT_EQ(painted.pixel(1, y), grid.pixel(1, view()->rowViewportPosition(row) + 2))
                << "style " << style << ", row " << row << ": as the grid's row";
        }
    }
}

TEST_F(GridPaste, ValuePaneShowsTheCellAndWritesTheViewersEditIntoTheRow)
{
    // The array is indexed by viewer kind, so the kinds have to lie within 0 to 2. It is static so
    // that the factories can fill it without capturing it.
    static RecordingViewer *viewers[3];
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
        SetEditorViewerFactory(kind, [kind](Editor *, uint64_t, bool) {
            auto viewer = std::make_unique<RecordingViewer>();
            // The raw pointer is noted before ownership passes to the caller, so it may be used
            // only while the editor keeps that viewer.
            viewers[kind] = viewer.get();
            return viewer;
        });
    load("K", 4);
    Editor editor(grid()->splitview(), grid());
    grid()->setEditor(&editor);
    grid()->editorPane().ToggleEditor(kEditorHex);
    EXPECT_EQ(editor.getCurrentEditorEnum(), kEditorHex);
    grid()->editorPane().ToggleEditor(kEditorText);
    EXPECT_EQ(editor.getCurrentEditorEnum(), kEditorText) << "the text viewer replaces the hex viewer";
    // The split view holds two widgets, the grid and one pane, because the viewers share the pane
    // instead of each adding their own.
    EXPECT_EQ(grid()->splitview()->count(), 2);

    view()->setCurrentIndex(grid()->tableModel()->index(2, 1));
    EXPECT_EQ(viewers[kEditorText]->shown.toString(), "three");
    // Stands for a viewer reporting an edit. The synchronization writes the value into the current
    // row and puts the grid into kGridEdit, from where Post can store it.
    editor.getEditorSynchronization()->EditorDidChangeWithData(QString("drei"), viewers[kEditorText]);
    EXPECT_EQ(grid()->state(), kGridEdit);
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("select NAME from K where ID = 3"), "drei");

    // After the selection moved, a viewer's edit changes no row.
    view()->setCurrentIndex(grid()->tableModel()->index(3, 1));
    EditorSynchronization *syn = editor.getEditorSynchronization();
    // Tells the pane that its cell is in row 2 while the grid's current row is 3. The edit that
    // follows is kept as the editing value but must reach neither row.
    syn->EditorRefreshWithData(QString("three"), grid()->tableColumnAt(1)->field,
                               grid()->tableColumnAt(1)->identifier, 2, -1, 0);
    syn->EditorDidChangeWithData(QString("late"), viewers[kEditorText]);
    EXPECT_EQ(syn->editingData().toString(), "late");
    EXPECT_EQ(cell(2, 1), "drei");
    EXPECT_EQ(cell(3, 1), "four");

    grid()->editorPane().ToggleEditor(kEditorText);
    EXPECT_EQ(editor.getCurrentEditorEnum(), kEditorNone) << "toggled twice: hidden";
    EXPECT_EQ(grid()->splitview()->count(), 1);
    grid()->setEditor(nullptr);
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
        SetEditorViewerFactory(kind, nullptr);
}

TEST_F(GridPaste, ValuePaneSavesLargeValuesWholeOrNotAtAll)
{
    // The value is changed before load, because the grid shows what it fetched.
    run("UPDATE K SET PIC = HEXTORAW('00FF10') WHERE ID = 1");
    run("COMMIT");
    load("K", 4);
    Editor editor(grid()->splitview(), grid());
    view()->setCurrentIndex(grid()->tableModel()->index(0, 4));
    EditorSynchronization *syn = editor.getEditorSynchronization();
    const QVariant pic = grid()->getRowAtIndex(0).value(grid()->tableColumnAt(4)->identifier);
    // This test never hands the editor to the grid, so it passes the cell to the pane itself:
    // value, field, column identifier and row 0.
    syn->EditorRefreshWithData(pic, grid()->tableColumnAt(4)->field, grid()->tableColumnAt(4)->identifier, 0,
                               -1, 0);
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/pane";
    QString error;
    ASSERT_TRUE(syn->EditorBinarySave(folder + "/new/pic.bin", &error)) << error.toStdString();
    QFile saved(folder + "/new/pic.bin");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // literal at once. It also proves that saving does not stop at a zero byte.
    EXPECT_EQ(saved.readAll(), QByteArray("\x00\xff\x10", 3));
    // A folder that cannot be written keeps the old file and reports the failure.
    QFile::setPermissions(folder + "/new", QFile::ReadOwner | QFile::ExeOwner);
    // Some accounts, such as root, may write regardless of permission bits. The probe finds that
    // out, and the failure is expected only where the folder really refuses a write.
    if (!QFile(folder + "/new/probe").open(QIODevice::WriteOnly)) {
        EXPECT_FALSE(syn->EditorBinarySave(folder + "/new/pic.bin", &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // The permission is given back so that the folder can be cleaned up later.
    QFile::setPermissions(folder + "/new", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(GridPaste, ImageViewerLoadsAFileIntoTheCellAndClearsIt)
{
    InstallEditorViewers();
    load("K", 4);
    Editor editor(grid()->splitview(), grid());
    grid()->setEditor(&editor);
    grid()->editorPane().ToggleEditor(kEditorImage);
    auto *image = dynamic_cast<ImageEditorController *>(editor.getCurrentEditor());
    ASSERT_TRUE(image);
    const CustomTableColumn *pic = grid()->tableColumnAt(4);
    view()->setCurrentIndex(grid()->tableModel()->index(0, 4));
    EditorSynchronization *syn = editor.getEditorSynchronization();
    // A NULL cell counts as 0 bytes, and loading a file must still be offered, since that is how
    // the cell gets its first value.
    syn->EditorRefreshWithData(KNullValue(), pic->field, pic->identifier, 0, -1, 0);
    EXPECT_EQ(image->imageText()->text(), Localized("sizebytes").arg(0)) << "NULL";
    EXPECT_TRUE(image->loadButton()->isEnabled());

    const QString folder = QString::fromStdString(korvane::test::TestHomePath());
    QFile file(folder + "/picture.bin");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x01\x02\x03\x04", 4));
    file.close();
    // The file's bytes go through the synchronization into the current row and back to the viewer,
    // so the row, the grid state and the size text all change before anything is stored.
    ASSERT_TRUE(syn->EditorBinaryLoadFile(file.fileName()));
    EXPECT_EQ(grid()->getCurrentRow().value(pic->identifier).toByteArray(),
              QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(image->imageText()->text(), Localized("sizebytes").arg(4));
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    // The bytes are read with a query of their own and compared unconverted, as a binary value has
    // no dependable text form.
    std::unique_ptr<SQLResult> r = connection->queryString("select PIC from K where ID = 1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fetchRowAsArray().toList().value(0).toByteArray(), QByteArray("\x01\x02\x03\x04", 4));
    r->fetchIsOver();

    // A file that cannot be read: a sheet says so and nothing changes.
    view()->setCurrentIndex(grid()->tableModel()->index(1, 4));
    syn->EditorRefreshWithData(KNullValue(), pic->field, pic->identifier, 1, -1, 0);
    EXPECT_FALSE(syn->EditorBinaryLoadFile(folder + "/missing.bin"));
    QMessageBox *alert = nullptr;
    // The call has already returned while its message is still open, so the box is looked up among
    // the visible top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            alert = box;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->informativeText(), "Failed to read the specified file");
    alert->close();
    EXPECT_TRUE(IsNullValue(grid()->getCurrentRow().value(pic->identifier)));
    EXPECT_EQ(grid()->state(), kGridBrowse);

    // Cutting the picture stores NULL; a row no longer selected takes no load.
    syn->EditorBinaryLoadFile(file.fileName());
    image->imageView()->cut();
    EXPECT_TRUE(IsNullValue(grid()->getCurrentRow().value(pic->identifier)));
    EXPECT_TRUE(pic->field->edited);
    grid()->Cancel();
    view()->setCurrentIndex(grid()->tableModel()->index(2, 4));
    // The pane is told row 1 while the grid's current row is 2. The load has to report false and
    // leave row 1 untouched.
    syn->EditorRefreshWithData(KNullValue(), pic->field, pic->identifier, 1, -1, 0);
    EXPECT_FALSE(syn->EditorBinaryLoadFile(file.fileName())) << "the taken row is not selected";
    EXPECT_TRUE(IsNullValue(grid()->getRowAtIndex(1).value(pic->identifier)));
    grid()->setEditor(nullptr);
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
        SetEditorViewerFactory(kind, nullptr);
}

TEST_F(GridPaste, TextAndHexViewersWriteTheirEditsIntoTheRow)
{
    InstallEditorViewers();
    load("K", 4);
    Editor editor(grid()->splitview(), grid());
    TextEditorController *text = showTextViewer(editor);
    ASSERT_TRUE(text);
    view()->setCurrentIndex(grid()->tableModel()->index(2, 1));
    EXPECT_EQ(text->getString(), "three") << "the grid's refresh shows the cell";
    EXPECT_EQ(grid()->state(), kGridBrowse) << "showing a value is no edit";
    EXPECT_TRUE(text->textView()->isEditable());
    // The caret is at the start of the text, so the typed letter comes in front and "three" turns
    // into "xthree".
    text->textView()->scintillaView()->insert("x"); // as typed
    EXPECT_EQ(grid()->getCurrentRow().value(grid()->tableColumnAt(1)->identifier).toString(), "xthree");
    EXPECT_EQ(grid()->state(), kGridEdit);
    grid()->Cancel();

    grid()->editorPane().ToggleEditor(kEditorHex);
    auto *hex = dynamic_cast<HexEditorController *>(editor.getCurrentEditor());
    ASSERT_TRUE(hex);
    view()->setCurrentIndex(grid()->tableModel()->index(3, 1));
    ASSERT_EQ(hex->data(), QByteArray("four"));
    EXPECT_TRUE(hex->isEditable());
    // An empty selection at offset 4 puts the caret behind the last byte of "four", whose bytes
    // are 0 to 3.
    hex->selectBytes({4, 0});
    // In the hex view two digits form one byte: 2 and then 1 give 0x21, which is "!", so the cell
    // reads "four!".
    hex->insertText(hex->hexView(), "2");
    hex->insertText(hex->hexView(), "1");
    EXPECT_EQ(grid()->getCurrentRow().value(grid()->tableColumnAt(1)->identifier).toString(), "four!");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("select NAME from K where ID = 4"), "four!");
    dropViewers();
}

// Text typed in the viewer counts for the grid's find as the cell's new text; bytes leave it alone.
TEST_F(GridPaste, TypingInTheTextViewerUpdatesTheFindMatches)
{
    InstallEditorViewers();
    load("K", 4);
    Editor editor(grid()->splitview(), grid());
    TextEditorController *text = showTextViewer(editor);
    ASSERT_TRUE(text);
    grid()->setfindString("xth", false);
    grid()->processDataforFind();
    // No name in K contains "xth", so the count starts at 0 and a later match can come only from
    // the typing.
    ASSERT_EQ(grid()->findNumber(false), 0);
    view()->setCurrentIndex(grid()->tableModel()->index(2, 1));
    text->textView()->scintillaView()->insert("x"); // as typed: "xthree"
    EXPECT_EQ(grid()->findNumber(false), 1);
    EXPECT_EQ(grid()->finder().matchRows(), (QList<int64_t>{2}));
    // Replacing the whole text checks the other direction, where an edit has to take a match away
    // again.
    text->textView()->scintillaView()->selectAll();
    text->textView()->scintillaView()->replaceSelectedText("gone");
    EXPECT_EQ(grid()->findNumber(false), 0) << "the match is gone with the text";
    grid()->Cancel();
    dropViewers();
}

// Cancelling empties the viewers but keeps the taken cell: the next viewer shown shows it again.
TEST_F(GridPaste, AfterCancelTheNextViewerShowsTheHeldValueAgain)
{
    InstallEditorViewers();
    load("K", 4);
    Editor editor(grid()->splitview(), grid());
    TextEditorController *text = showTextViewer(editor);
    ASSERT_TRUE(text);
    view()->setCurrentIndex(grid()->tableModel()->index(2, 1));
    ASSERT_EQ(text->getString(), "three");
    editor.getEditorSynchronization()->EditorCancel();
    // The wording of the message is left open; the check is only that the value is no longer
    // shown.
    EXPECT_NE(text->getString(), "three") << "the viewer shows its message instead";
    // Toggling another kind builds a new viewer, which is filled from the cell held by the
    // synchronization and not from the viewer it replaces.
    grid()->editorPane().ToggleEditor(kEditorHex);
    auto *hex = dynamic_cast<HexEditorController *>(editor.getCurrentEditor());
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->data(), QByteArray("three")) << "the held value is shown again";
    dropViewers();
}

// In an editable grid the text viewer edits a text cell but only shows a server file; Clear on the file
// cell stores NULL and marks the column edited.
TEST_F(GridPaste, TheTextViewerOnlyShowsAServerFileAndClearNullsIt)
{
    run("CREATE TABLE F (ID NUMBER PRIMARY KEY, NAME VARCHAR2(10), B BFILE)");
    // BFILENAME stores a reference to a file on the server and not its content, so there is no
    // text in the cell that typing could change.
    run("INSERT INTO F VALUES (1, 'x', BFILENAME('DATA_DIR', 'f.txt'))");
    run("COMMIT");
    InstallEditorViewers();
    load("F", 1);
    Editor editor(grid()->splitview(), grid());
    TextEditorController *text = showTextViewer(editor);
    ASSERT_TRUE(text);
    view()->setCurrentIndex(grid()->tableModel()->index(0, 1));
    EXPECT_TRUE(text->textView()->isEditable()) << "a text cell";
    view()->setCurrentIndex(grid()->tableModel()->index(0, 2));
    EXPECT_FALSE(text->textView()->isEditable()) << "a server file is only shown";
    EditorSynchronization *syn = editor.getEditorSynchronization();
    // Clear works although the viewer is read-only here, because it replaces the reference as a
    // whole.
    syn->EditorBinaryClear();
    EXPECT_TRUE(IsNullValue(grid()->getCurrentRow().value(grid()->tableColumnAt(2)->identifier)));
    EXPECT_TRUE(grid()->tableColumnAt(2)->field->edited);
    EXPECT_EQ(grid()->state(), kGridEdit);
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    // The CASE turns the NULL test into a word, so the check needs no text form of the BFILE
    // value.
    EXPECT_EQ(stored("SELECT CASE WHEN B IS NULL THEN 'null' ELSE 'set' END FROM F WHERE ID = 1"), "null");
    dropViewers();
}

TEST_F(GridPaste, RowHeaderShowsTheGridsMenu)
{
    load("K", 4);
    RowSelectionAuxController *rows = grid()->rowHeaderController();
    ASSERT_TRUE(rows);
    // The event is built by hand and sent to the viewport, with the local and the global position
    // describing the same point.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            rows->rowHeader()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(rows->rowHeader()->viewport(), &click);
    QMenu *menu = nullptr;
    // The menu is visible after the event has been handled, so it does not block and can be found
    // among the top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(top); m && m->isVisible())
            menu = m;
    ASSERT_TRUE(menu) << "the row header shows a menu";
    QStringList titles;
    for (QAction *a : menu->actions())
        titles << a->text();
    EXPECT_TRUE(titles.contains(Localized("copyas"))) << titles.join(", ").toStdString();
    menu->close();
}

TEST_F(GridPaste, ColumnListHidesColumnsAndKeepsThemHiddenOnReload)
{
    load("K", 4);
    ShowHideColumnsController *columns = grid()->constructShowHideColumnsController();
    columns->reloadColumns();
    QStringList names;
    for (const ShowHideColumn &c : columns->getColToDisplay())
        names << c.m_name;
    ASSERT_TRUE(names.contains("BORN"));
    const int before = grid()->tableModel()->columnCount();
    // The position in names is also the position in the column list, because names was filled from
    // that list in order.
    columns->setShown(static_cast<int>(names.indexOf("BORN")), false);
    EXPECT_EQ(grid()->tableModel()->columnCount(), before - 1);
    // Runs the query again without generating it anew. The hidden column has to stay out of the
    // table model although the rows are fetched afresh.
    owner.executer->OpenQueryThread();
    waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
    EXPECT_EQ(grid()->tableModel()->columnCount(), before - 1) << "hidden after the reload";
    EXPECT_FALSE(columns->getShownColumns().contains("BORN"));

    // The first toggle shows the list, with one entry per column, hidden ones included; the second
    // puts the grid back.
    columns->toggleShowHideColumns();
    ASSERT_TRUE(columns->isShowControl());
    EXPECT_EQ(columns->colgrid()->count(), names.size());
    columns->toggleShowHideColumns();
    EXPECT_FALSE(columns->isShowControl());
    EXPECT_TRUE(grid()->dbgrid()->isVisibleTo(&owner.host)) << "the grid is back in its place";
    columns->DeselectAll();
    EXPECT_EQ(grid()->tableModel()->columnCount(), 0);
}

// In form view the list shows beside the form, and goes again leaving the form in its place.
TEST_F(GridPaste, ColumnListShowsBesideTheForm)
{
    load("K", 4);
    ShowHideColumnsController *columns = grid()->constructShowHideColumnsController();
    columns->reloadColumns();
    grid()->form().SwitchToFormViewWithAnimation(true);
    QScrollArea *container = grid()->form().formView()->dbFormContainer();
    columns->toggleShowHideColumns();
    ASSERT_TRUE(columns->isShowControl());
    EXPECT_TRUE(columns->colgrid()->isVisibleTo(&owner.host)) << "the list is on screen";
    EXPECT_TRUE(grid()->form().formView()->isAncestorOf(columns->colgrid()));
    EXPECT_TRUE(container->isVisibleTo(&owner.host));
    // A shared parent shows that the form's container was moved next to the list. The second
    // toggle has to return it to the form view as its content, or the form would be left without
    // its fields.
    EXPECT_EQ(container->parentWidget(), columns->colgrid()->parentWidget()) << "side by side";
    columns->toggleShowHideColumns();
    EXPECT_FALSE(columns->isShowControl());
    EXPECT_EQ(container->parentWidget(), grid()->form().formView());
    EXPECT_EQ(grid()->form().formView()->contentView(), container);
    EXPECT_TRUE(container->isVisibleTo(&owner.host));
}

// The pane hears of the grid: the focused cell, what is typed or set there, and a cell that is left
// (saved, cancelled, reloaded), after which a viewer's edit reaches no row.
TEST_F(GridPaste, ValuePaneFollowsTheGridsEditsAndLetsGoOfALeftCell)
{
    // Declared before the editor and therefore destroyed after it, so the recorder outlives the
    // viewers' use by the pane.
    RecordingViewers recording;
    load("K", 4);
    Editor editor(grid()->splitview(), grid());
    grid()->setEditor(&editor);
    grid()->editorPane().ToggleEditor(kEditorText);
    RecordingViewer *text = recording.viewers[kEditorText];
    ASSERT_TRUE(text);
    EditorSynchronization *syn = editor.getEditorSynchronization();

    view()->setFocus();
    view()->setCurrentIndex(grid()->tableModel()->index(0, 1));
    EXPECT_EQ(text->shown.toString(), "one");
    view()->setCurrentIndex(grid()->tableModel()->index(2, 1));
    EXPECT_EQ(text->shown.toString(), "three") << "a new row's cell";
    EXPECT_EQ(syn->editingRow(), 2);
    view()->edit(grid()->tableModel()->index(2, 1));
    auto *line = qobject_cast<QLineEdit *>(view()->indexWidget(grid()->tableModel()->index(2, 1)));
    ASSERT_TRUE(line);
    // Selecting everything first makes the typing replace the text, so the pane should show "tre"
    // and not "threetre".
    line->selectAll();
    QTest::keyClicks(line, "tre");
    EXPECT_EQ(text->shown.toString(), "tre") << "typing reaches the pane";
    GridCommands::SetNULL(*grid());
    EXPECT_FALSE(text->shown.isValid()) << "NULL is no value";
    // Only growth of the count is checked, so the number of messages sent by one cancel may
    // change.
    const int messagesBefore = text->messages;
    grid()->Cancel();
    EXPECT_GT(text->messages, messagesBefore) << "a cancelled edit clears the viewers";
    EXPECT_EQ(cell(2, 1), "three");

    // A reload lets go of the cell: the same row index now holds another record.
    view()->setCurrentIndex(grid()->tableModel()->index(3, 1));
    EXPECT_EQ(syn->editingRow(), 3);
    // With ID 3 gone, the reloaded rows are IDs 1, 2 and 4. Row 2 now holds 'four' and row 3 no
    // longer exists, so the pane's old position would be wrong for either.
    run("DELETE FROM K WHERE ID = 3");
    run("COMMIT");
    owner.executer->OpenQueryThread();
    waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
    ASSERT_EQ(grid()->numberOfRows(), 3);
    // -1 means that the pane holds no cell. The stale edit sent next must therefore neither change
    // row 2 nor take the grid out of browsing.
    EXPECT_EQ(syn->editingRow(), -1);
    syn->EditorDidChangeWithData(QString("stale"), text);
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(cell(2, 1), "four");

    // Typing a large text in the grid leaves the pane as it was (the pane is the place to edit it);
    // NULL still reaches it.
    const QModelIndex notes = grid()->tableModel()->index(0, 3);
    view()->setCurrentIndex(notes);
    ASSERT_EQ(text->shown.toString(), "long text");
    view()->edit(notes);
    auto *large = qobject_cast<QLineEdit *>(view()->indexWidget(notes));
    ASSERT_TRUE(large);
    QTest::keyClicks(large, "!");
    EXPECT_EQ(text->shown.toString(), "long text");
    // Unlike typing, setting NULL must reach the pane for a large value too, or it would go on
    // showing text the row no longer has.
    GridCommands::SetNULL(*grid());
    EXPECT_FALSE(text->shown.isValid());
    grid()->Cancel();
    grid()->setEditor(nullptr);
}
