// A table data window over a table of bytes, opened fresh: the hex viewer chosen from the bottom
// bar's pull-down shows the cell the user clicked, its offsets beside their bytes; a row height
// chosen from the menu, or a column shown or hidden in the column list, keeps the selection and the row
// header's marks beside their rows.

#include "KorvaneMainResourcesLookups.h"
#include "TableWindowFixture.h"
#include "grid/EditorViewers.h"
#include "grid/HexEditorController.h"
#include "grid/RowSelectionAuxController.h"
#include "grid/ShowHideColumnsController.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <functional>

namespace {

// 21 bytes: a whole line of 16 and a short one.
const char kBytes[] = "000102030405060708090A0B0C0D0E0F1011121314";

// A table window opened fresh by a double click on its row, when it shows the rows it should; none
// otherwise, the failure saying why.
class TableWindowOpening : public TableWindow
{
protected:
    TableView *openWithRows(const QString &table, int rows)
    {
        TableView *window = openByDoubleClick(table);
        EXPECT_NE(window, nullptr) << table.toStdString();
        if (!window)
            return nullptr;
        const int shown = window->datasetView()->numberOfRows();
        EXPECT_EQ(shown, rows) << window->sqlExecuter()->lastErrorMessage().toStdString();
        return shown == rows ? window : nullptr;
    }
};

class TableWindowBytes : public TableWindowOpening
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE BINS (ID NUMBER PRIMARY KEY, R RAW(40), B BLOB)",
                QString("INSERT INTO BINS VALUES (1, HEXTORAW('%1'), HEXTORAW('00FF10'))").arg(kBytes),
                "INSERT INTO BINS VALUES (2, HEXTORAW('41'), NULL)"};
    }
    static void clickCell(SQLDatasetView *grid, int row, int column)
    {
        const QRect at = grid->dbgrid()->visualRect(grid->tableModel()->index(row, column));
        QTest::mouseClick(grid->dbgrid()->viewport(), Qt::LeftButton, {}, at.center());
    }
    // Opens a table of the object list with its table menu's "large objects later" item.
    TableView *openWithLargeObjectsLater(const QString &name)
    {
        QAbstractItemModel *list = main->objectListModel();
        EXPECT_TRUE(RunEventsUntil([&] { return list->rowCount() > 0; }, 60000)) << "the object list to fill";
        ColorOutlineView *view = main->majoroutlineview();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->index(r, 0).data().toString() == name) {
                view->selectRowAlone(r);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(list->index(r, 0)).center());
            }
        QMenu *menu = ResourcesEntityMenu(main->resources(), nullptr, 1, nullptr);
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->text() == Localized("opentablelargeobjectslater"))
                item->trigger();
        RunEventsUntil([] { return openWindow() != nullptr; }, 20000);
        return waitForLoad(openWindow());
    }
    static void chooseViewer(TableView *window, const char *action)
    {
        // The bottom bar's button pulls down its menu on a right click; the viewer is chosen in it.
        QToolButton *button = window->editorButtonForBottomBar();
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "the editor button's menu";
        QAction *item = menu->findChild<QAction *>(action);
        ASSERT_TRUE(item) << action;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
};

// Whether every line of a column's text fits its width.
bool linesFit(QPlainTextEdit *view)
{
    const QFontMetricsF metrics(view->font());
    const qreal room = view->viewport()->width() - 2 * view->document()->documentMargin();
    for (const QString &line : view->toPlainText().split('\n'))
        if (metrics.horizontalAdvance(line) > room)
            return false;
    return true;
}

// The lines each line of a column's text takes on the screen.
QList<int> screenLinesPerLine(QPlainTextEdit *view)
{
    QList<int> lines;
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(view->document()->documentLayout());
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (layout)
            layout->blockBoundingRect(block); // lays the line out
        lines << (block.layout() ? block.layout()->lineCount() : -1);
    }
    return lines;
}

// The value pane's viewers installed for one test, and removed after it.
struct InstalledViewers
{
    InstalledViewers() { InstallEditorViewers(); }
    ~InstalledViewers()
    {
        for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
            SetEditorViewerFactory(kind, nullptr);
    }
    InstalledViewers(const InstalledViewers &) = delete;
    InstalledViewers &operator=(const InstalledViewers &) = delete;
};

} // namespace

TEST_F(TableWindowBytes, TheHexViewerShowsTheClickedCellWithEachOffsetBesideItsBytes)
{
    const InstalledViewers viewers;
    TableView *window = openWithRows("BINS", 2);
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    grid->dbgrid()->setFocus();
    clickCell(grid, 0, 1);
    clickCell(grid, 0, 1); // on the selected row: its cell opens for editing
    chooseViewer(window, "HexEditor:");
    ASSERT_EQ(grid->editorPane().editorState(), kEditorHex);
    auto *hex = dynamic_cast<HexEditorController *>(grid->editor()->getCurrentEditor());
    ASSERT_TRUE(hex);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->selectedRow(), 0) << "the clicked row stays selected";
    EXPECT_EQ(hex->data(), QByteArray::fromHex(kBytes)) << hex->alertField()->text().toStdString();
    EXPECT_TRUE(hex->hexView()->toPlainText().startsWith("00 01 02 03|04"));
    EXPECT_EQ(screenLinesPerLine(hex->offsetView()), QList<int>({1, 1})) << "00000000: and 00000010:";
    EXPECT_EQ(screenLinesPerLine(hex->hexView()), QList<int>({1, 1})) << "16 bytes a line, then 5";
    EXPECT_TRUE(linesFit(hex->offsetView()) && linesFit(hex->hexView()))
        << "no line runs under the next column";
    screenshot("tablewindow-hex");

    // Another cell clicked: the viewer follows it.
    clickCell(grid, 1, 1);
    EXPECT_EQ(hex->data(), QByteArray("A"));
    closeWindow(window);
}

namespace {

// Rows of one two-character text whose first character takes two bytes in UTF-8.
class TableWindowWords : public TableWindowBytes
{
protected:
    QStringList moreTables() const override
    {
        QStringList tables{"CREATE TABLE WORDS (ID NUMBER PRIMARY KEY, W VARCHAR2(20))"};
        for (int id = 1; id <= 4; ++id)
            tables << QString::fromUtf8("INSERT INTO WORDS VALUES (%1, '\xC3\xA9"
                                        "a')")
                          .arg(id);
        return tables;
    }
};

} // namespace

namespace {

// A row of NULLs in the columns the form shows in multi-line text controls.
class TableWindowNulls : public TableWindowBytes
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE NOTES (ID NUMBER PRIMARY KEY, C CLOB, R RAW(10))",
                "INSERT INTO NOTES VALUES (1, NULL, NULL)"};
    }
    // The NOTES window opened fresh and turned to its form, or none when it did not come so far.
    TableView *openNotesForm()
    {
        TableView *window = openByDoubleClick("NOTES");
        if (!window || window->datasetView()->numberOfRows() != 1)
            return nullptr;
        QTest::mouseClick(window->datasetView()->formViewButton(), Qt::LeftButton);
        return window->datasetView()->formControls().size() == 3 ? window : nullptr;
    }
};

} // namespace

// A NULL in a multi-line control of the form shows the NULL mark, as in the one-line fields, drawn only.
TEST_F(TableWindowNulls, TheFormsMultiLineControlsShowTheNullMark)
{
    TableView *window = openNotesForm();
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_FALSE(grid->isGridView());
    for (int i : {1, 2}) {
        auto *text = qobject_cast<QPlainTextEdit *>(grid->formControls()[i]);
        ASSERT_TRUE(text) << i << ": a multi-line control";
        EXPECT_EQ(text->placeholderText(), "[Null]") << i;
        EXPECT_EQ(text->toPlainText(), "") << i << ": the mark is no text to type after";
    }
    EXPECT_EQ(grid->state(), kGridBrowse) << "showing the mark edits nothing";
    closeWindow(window);
}

namespace {

// The colours a control draws at the middle of each edge of its frame: top, right, bottom, left.
QList<QRgb> frameEdges(QWidget *control)
{
    const QImage image = control->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    return {image.pixel(w / 2, 0), image.pixel(w - 1, h / 2), image.pixel(w / 2, h - 1),
            image.pixel(0, h / 2)};
}

} // namespace

// A multi-line field reached with Tab shows its focus in its frame as a focused one-line field does;
// left again, it shows none.
TEST_F(TableWindowNulls, AFocusedMultiLineFieldDrawsTheFocusRing)
{
    TableView *window = openNotesForm();
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    auto *id = qobject_cast<QLineEdit *>(grid->formControls()[0]);
    auto *text = qobject_cast<QPlainTextEdit *>(grid->formControls()[1]);
    ASSERT_TRUE(id && text);
    id->setFocus();
    ASSERT_TRUE(RunEventsUntil([&] { return id->hasFocus(); }, 2000));
    const QList<QRgb> lineRing = frameEdges(id);
    const QList<QRgb> textUnfocused = frameEdges(text);
    QTest::keyClick(id, Qt::Key_Tab);
    ASSERT_TRUE(RunEventsUntil([&] { return text->hasFocus(); }, 2000));
    ASSERT_NE(frameEdges(id), lineRing) << "a focused line edit shows its focus in its frame";
    EXPECT_EQ(frameEdges(text), lineRing) << "the ring of a focused field";
    QTest::keyClick(text, Qt::Key_Tab);
    ASSERT_TRUE(RunEventsUntil([&] { return !text->hasFocus(); }, 2000));
    EXPECT_EQ(frameEdges(text), textUnfocused) << "no ring once left";
    EXPECT_NE(textUnfocused, lineRing);
    closeWindow(window);
}

// The text column counts characters, the value bytes: an edit after a character of two bytes lands
// after both of them, by typing, deleting and pasting.
TEST_F(TableWindowWords, TheHexViewersTextColumnEditsWholeCharacters)
{
    const InstalledViewers viewers;
    TableView *window = openWithRows("WORDS", 4);
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const struct
    {
        const char *what;
        std::function<void(QWidget *)> keys;
        const char *bytes; // the value afterwards, in hexadecimal
    } cases[] = {
        {"typed", [](QWidget *w) { QTest::keyClick(w, Qt::Key_X, {}); }, "C3A97861"},
        {"backspace", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Backspace); }, "61"},
        {"forward delete", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Delete); }, "C3A9"},
        {"pasted",
         [](QWidget *w) {
             QApplication::clipboard()->setText(QString::fromUtf8("\xC3\xBC"));
             QTest::keySequence(w, QKeySequence::Paste);
         },
         "C3A9C3BC61"},
    };
    grid->dbgrid()->setFocus();
    for (int row = 0; row < 4; ++row) {
        const auto &c = cases[row];
        clickCell(grid, row, 1); // saves the row edited before
        ASSERT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 20000))
            << c.what << ": the save of the row before";
        clickCell(grid, row, 1);
        clickCell(grid, row, 1);
        if (row == 0)
            chooseViewer(window, "HexEditor:");
        auto *hex = dynamic_cast<HexEditorController *>(grid->editor()->getCurrentEditor());
        ASSERT_TRUE(hex) << c.what;
        ASSERT_TRUE(RunEventsUntil([&] { return hex->data() == QByteArray::fromHex("C3A961"); }, 5000))
            << c.what << ": the viewer shows the row's value, not " << hex->data().toHex().toStdString();
        ASSERT_TRUE(hex->isEditable()) << c.what;
        QPlainTextEdit *text = hex->asciiView();
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Home);
        QTest::keyClick(text, Qt::Key_Right); // after the first character
        c.keys(text);
        EXPECT_EQ(hex->data().toHex().toUpper(), QByteArray(c.bytes)) << c.what;
        EXPECT_EQ(grid->dataSource().objectValueForTableColumn(1, row).value.toString(),
                  QString::fromUtf8(QByteArray::fromHex(c.bytes)))
            << c.what;
    }
    closeWindow(window);
}

// A viewer hidden and chosen again comes back at the height it had, beside the grid.
TEST_F(TableWindowBytes, AViewerShownAgainKeepsItsHeight)
{
    const InstalledViewers viewers;
    TableView *window = openByDoubleClick("BINS");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    clickCell(grid, 0, 1);
    QSplitter *split = grid->splitview();
    ASSERT_TRUE(split);
    const auto paneHeight = [&] { return split->count() == 2 ? split->sizes().value(1) : -1; };
    chooseViewer(window, "HexEditor:");
    ASSERT_EQ(grid->editorPane().editorState(), kEditorHex);
    ASSERT_TRUE(RunEventsUntil([&] { return paneHeight() > 0; }, 5000)) << "the pane shown";
    QApplication::processEvents();
    // The shown one chosen again hides it; another takes its place. The hex viewer comes back at
    // the height it left with; the text viewer, new to the pane, at a height of its own.
    int hexHeight = paneHeight();
    const struct
    {
        const char *viewer;
        bool shown;
    } steps[] = {{"HexEditor:", false},
                 {"HexEditor:", true},
                 {"ToggleTextEditor:", true},
                 {"ToggleTextEditor:", false},
                 {"HexEditor:", true}};
    for (const auto &step : steps) {
        if (grid->editorPane().editorState() == kEditorHex)
            hexHeight = paneHeight();
        chooseViewer(window, step.viewer);
        if (!step.shown) {
            EXPECT_TRUE(RunEventsUntil([&] { return paneHeight() == -1; }, 5000)) << step.viewer << " hidden";
            continue;
        }
        const bool hex = grid->editorPane().editorState() == kEditorHex;
        EXPECT_TRUE(
            RunEventsUntil([&] { return hex ? paneHeight() == hexHeight : paneHeight() >= 40; }, 5000))
            << step.viewer << " shown at " << paneHeight() << ", the hex viewer left at " << hexHeight;
        EXPECT_GT(split->sizes().value(0), 0) << step.viewer << ": the grid keeps its part";
    }
    closeWindow(window);
}

// A table opened with its large objects left out reads a BLOB when its cell is clicked; the value pane
// open beside the grid shows what was read, not the cell as it was before.
TEST_F(TableWindowBytes, ALargeObjectReadOnItsClickIsWhatTheOpenViewerShows)
{
    const InstalledViewers viewers;
    TableView *window = openWithLargeObjectsLater("BINS");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->sqlExecuter()->blobTable());
    SQLDatasetView *grid = window->datasetView();
    ASSERT_EQ(grid->numberOfRows(), 2) << window->sqlExecuter()->lastErrorMessage().toStdString();
    chooseViewer(window, "HexEditor:");
    auto *hex = dynamic_cast<HexEditorController *>(grid->editor()->getCurrentEditor());
    ASSERT_TRUE(hex);
    grid->dbgrid()->setFocus();
    clickCell(grid, 0, 2);
    EXPECT_TRUE(RunEventsUntil([&] { return hex->data() == QByteArray::fromHex("00FF10"); }, 10000))
        << hex->data().toHex().toStdString() << " " << hex->alertField()->text().toStdString();
    closeWindow(window);
}

TEST_F(TableWindowBytes, ARowHeightFromTheMenuKeepsTheSelectionAndTheRowHeaderInStep)
{
    TableView *window = openByDoubleClick("BINS");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    RowSelectionAuxController *rows = grid->rowHeaderController();
    ASSERT_TRUE(rows);
    grid->dbgrid()->setFocus();
    clickCell(grid, 1, 0);
    ASSERT_EQ(grid->selectedRow(), 1);
    const int before = grid->dbgrid()->rowHeight(1);
    const int height = before + 12;
    WhenModal([height](QWidget *modal) {
        if (auto *line = modal->findChild<QLineEdit *>())
            line->setText(QString::number(height));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->accept();
    });
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("SetRowHeight:"));
    window->menuAction("SetRowHeight:")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->dbgrid()->rowHeight(1), height);
    EXPECT_EQ(grid->selectedRow(), 1) << "the selected row stays selected";
    EXPECT_EQ(rows->rowHeader()->rowHeight(1), height) << "the row header's rows follow";
    EXPECT_EQ(rows->rowHeader()->rowViewportPosition(1), grid->dbgrid()->rowViewportPosition(1));
    EXPECT_EQ(rows->markForRow(1), QString(QChar(0x2023))) << "the current row's mark";
    screenshot("tablewindow-row-height");
    closeWindow(window);
}

// Ticking or unticking a column in the column list changes no row: the clicked row stays selected with
// its row header mark, the status speaks of it still, and Delete Record deletes it.
TEST_F(TableWindow, ShowingAndHidingAColumnKeepsTheSelectedRecord)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    RowSelectionAuxController *rows = grid->rowHeaderController();
    ASSERT_TRUE(rows);
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("ShowHideColumns:"));
    window->menuAction("ShowHideColumns:")->trigger();
    ShowHideColumnsController *columns = grid->showHideColumnsController();
    ASSERT_TRUE(columns && columns->isShowControl());
    QListWidget *list = columns->colgrid();
    ASSERT_TRUE(RunEventsUntil([&] { return list->isVisible(); }, 5000));
    const QList<QListWidgetItem *> ename = list->findItems("ENAME", Qt::MatchExactly);
    ASSERT_EQ(ename.size(), 1);
    // A click on the entry's check box, where the list's delegate looks for it.
    const auto clickCheckBox = [&](QListWidgetItem *item) {
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->text();
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    };
    const struct
    {
        const char *what;
        int clickedColumn;
        int columnsWithout;
    } cases[] = {{"another column", 0, 1}, {"the clicked cell's column", 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        grid->dbgrid()->setFocus();
        const QModelIndex cell = grid->tableModel()->index(1, c.clickedColumn);
        QTest::mouseClick(grid->dbgrid()->viewport(), Qt::LeftButton, {},
                          grid->dbgrid()->visualRect(cell).center());
        ASSERT_EQ(grid->selectedRow(), 1);
        const QString status = grid->statusString();
        for (const int shown : {c.columnsWithout, 2}) {
            clickCheckBox(ename[0]);
            ASSERT_EQ(grid->tableModel()->columnCount(), shown);
            QCoreApplication::processEvents();
            EXPECT_EQ(grid->selectedRow(), 1) << "the row stays selected with " << shown << " columns";
            EXPECT_TRUE(grid->dbgrid()->selectionModel()->isSelected(grid->dbgrid()->currentIndex()))
                << "and highlighted";
            EXPECT_EQ(rows->markForRow(1), QString(QChar(0x2023))) << "the current row's mark";
            EXPECT_EQ(grid->statusString(), status);
        }
    }
    screenshot("tablewindow-columns-selection");

    window->validateMenus();
    QAction *remove = window->menuAction("DeleteRowButton:");
    ASSERT_TRUE(remove && remove->isEnabled());
    remove->trigger();
    QMessageBox *ask = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
                if (box->isVisible() && box->objectName() == "rusuredelrow")
                    ask = box;
            return ask != nullptr;
        },
        5000))
        << "Delete Record asks about the selected record";
    QPushButton *ok = ask->findChild<QPushButton *>("ok");
    ASSERT_TRUE(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(RunEventsUntil(
        [&] { return queryAsScott("SELECT COUNT(*) FROM EMP WHERE EMPNO = 2") == "0"; }, 10000))
        << "the second record is deleted";
    EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM EMP"), "24");
    closeWindow(window);
}

// A value typed into the form after the reload button is saved: the reload leaves the form on the first
// row with that row's values as the old values the save finds the row by.
TEST_F(TableWindow, AValueTypedIntoTheFormAfterAReloadIsSaved)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QTest::mouseClick(grid->formViewButton(), Qt::LeftButton);
    ASSERT_FALSE(grid->isGridView());
    QToolButton *reload = grid->contentView()->findChild<QToolButton *>("reload");
    ASSERT_TRUE(reload && reload->isVisible());
    QTest::mouseClick(reload, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil(
        [&] { return !window->sqlExecuter()->isGettingResult() && grid->state() == kGridBrowse; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->selectedRow(), 0) << "the form shows the first row";
    auto *name = qobject_cast<QLineEdit *>(grid->formControls().value(1));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "E1");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Q'x");
    ASSERT_EQ(grid->state(), kGridEdit);
    QToolButton *post = grid->contentView()->findChild<QToolButton *>("post");
    ASSERT_TRUE(post && post->isVisible());
    QTest::mouseClick(post, Qt::LeftButton);
    EXPECT_TRUE(
        RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000))
        << grid->sqlTextFieldString().toStdString();
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 1"), "Q'x") << "saved";
    closeWindow(window);
}

namespace {

class TableWindowNumbers : public TableWindowOpening
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE PAY (ID NUMBER PRIMARY KEY, QTY NUMBER(5), AMOUNT NUMBER(7,2))",
                "INSERT INTO PAY VALUES (1, 3, 500)"};
    }
    // The post button clicked, as the user does: false when it is not shown or the save does not end.
    static bool postAndWait(SQLDatasetView *grid)
    {
        QToolButton *post = grid->contentView()->findChild<QToolButton *>("post");
        if (!post || !post->isVisible())
            return false;
        QTest::mouseClick(post, Qt::LeftButton);
        return RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; },
                              10000);
    }
};

} // namespace

// The null mark typed into a number column, in the grid's cell or in the form's field, is NULL: the
// grid shows NULL so, and no number reads "[Null]".
TEST_F(TableWindowNumbers, TheNullMarkTypedIntoANumberIsSavedAsNull)
{
    const struct
    {
        const char *name;
        bool form;
        int column;
        const char *sqlColumn;
    } cases[] = {{"grid, whole number", false, 1, "QTY"},
                 {"grid, decimal", false, 2, "AMOUNT"},
                 {"form, whole number", true, 1, "QTY"},
                 {"form, decimal", true, 2, "AMOUNT"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runAsScott({"UPDATE PAY SET QTY = 3, AMOUNT = 500 WHERE ID = 1"});
        TableView *window = openWithRows("PAY", 1);
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        if (c.form) {
            QTest::mouseClick(grid->formViewButton(), Qt::LeftButton);
            auto *field = qobject_cast<QLineEdit *>(grid->formControls().value(c.column));
            ASSERT_TRUE(field);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, "[Null]");
        } else {
            ASSERT_TRUE(typeIntoCell(grid, 0, c.column, "[Null]"));
        }
        ASSERT_EQ(grid->state(), kGridEdit);
        EXPECT_TRUE(postAndWait(grid)) << grid->sqlTextFieldString().toStdString();
        EXPECT_EQ(
            queryAsScott(QString("SELECT CASE WHEN %1 IS NULL THEN 'null' ELSE TO_CHAR(%1) END FROM PAY")
                             .arg(c.sqlColumn)),
            "null");
        closeWindow(window);
    }
}

// Text that reads as no number stays in its number cell or field: the keys that would take it out
// are refused, so it never reaches the server; mended to a number, it is saved.
TEST_F(TableWindowNumbers, TextThatIsNoNumberStaysInTheFieldUntilMended)
{
    const struct
    {
        const char *name;
        bool form;
        int column;
        Qt::Key leave;
        const char *sqlColumn;
    } cases[] = {{"grid, whole number, Tab", false, 1, Qt::Key_Tab, "QTY"},
                 {"grid, decimal, Return", false, 2, Qt::Key_Return, "AMOUNT"},
                 {"grid, whole number, Down", false, 1, Qt::Key_Down, "QTY"},
                 {"form, whole number, Tab", true, 1, Qt::Key_Tab, "QTY"},
                 {"form, decimal, Shift-Tab", true, 2, Qt::Key_Backtab, "AMOUNT"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runAsScott({"UPDATE PAY SET QTY = 3, AMOUNT = 500 WHERE ID = 1"});
        TableView *window = openWithRows("PAY", 1);
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QPointer<QLineEdit> field;
        if (c.form) {
            QTest::mouseClick(grid->formViewButton(), Qt::LeftButton);
            field = qobject_cast<QLineEdit *>(grid->formControls().value(c.column));
            ASSERT_TRUE(field);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, "abc");
        } else {
            ASSERT_TRUE(typeIntoCell(grid, 0, c.column, "abc"));
            field = qobject_cast<QLineEdit *>(
                grid->dbgrid()->indexWidget(grid->tableModel()->index(0, c.column)));
        }
        QTest::keyClick(field, c.leave);
        ASSERT_TRUE(field) << "the cell's editor stays open";
        EXPECT_EQ(QApplication::focusWidget(), field.data()) << "the field keeps the focus";
        EXPECT_EQ(field->text(), "abc");
        field->selectAll();
        QTest::keyClicks(field, "7");
        ASSERT_EQ(grid->state(), kGridEdit);
        EXPECT_TRUE(postAndWait(grid)) << grid->sqlTextFieldString().toStdString();
        EXPECT_EQ(queryAsScott(QString("SELECT TO_CHAR(%1) FROM PAY").arg(c.sqlColumn)), "7");
        closeWindow(window);
    }
}

namespace {

class TableWindowEmptyCells : public TableWindowOpening
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE BLANKS (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), QTY NUMBER(5))",
                "INSERT INTO BLANKS VALUES (1, NULL, NULL)", "INSERT INTO BLANKS VALUES (2, 'x', 1)"};
    }
};

} // namespace

// A NULL cell's editor, in the grid or in the form, opens empty: what the user types is the whole value,
// not the NULL mark with the typing after it.
TEST_F(TableWindowEmptyCells, TypingIntoANullCellSavesWhatWasTyped)
{
    const struct
    {
        const char *name;
        bool form;
        int column;
        const char *sqlColumn;
        const char *typed;
    } cases[] = {{"grid, text", false, 1, "NAME", "abc"},
                 {"grid, number", false, 2, "QTY", "42"},
                 {"form, text", true, 1, "NAME", "abc"},
                 {"form, number", true, 2, "QTY", "42"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runAsScott({"UPDATE BLANKS SET NAME = NULL, QTY = NULL WHERE ID = 1"});
        TableView *window = openWithRows("BLANKS", 2);
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QWidget *typedInto = nullptr;
        if (c.form) {
            QTest::mouseClick(grid->formViewButton(), Qt::LeftButton);
            auto *field = qobject_cast<QLineEdit *>(grid->formControls().value(c.column));
            ASSERT_TRUE(field);
            EXPECT_EQ(field->placeholderText(), "[Null]") << "the mark still shows";
            QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
            typedInto = field;
        } else {
            QTableView *view = grid->dbgrid();
            const QModelIndex cell = grid->tableModel()->index(0, c.column);
            const QPoint at = view->visualRect(cell).center();
            view->setFocus();
            // A click selects the row; a click on the selected row opens the cell's editor.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            if (!view->indexWidget(cell))
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            typedInto = view->indexWidget(cell);
            ASSERT_TRUE(qobject_cast<QLineEdit *>(typedInto)) << "the cell's editor opens";
        }
        QTest::keyClicks(typedInto, c.typed);
        QTest::keyClick(typedInto, Qt::Key_Return);
        if (grid->state() == kGridEdit) {
            QToolButton *post = grid->contentView()->findChild<QToolButton *>("post");
            ASSERT_TRUE(post && post->isVisible());
            QTest::mouseClick(post, Qt::LeftButton);
        }
        EXPECT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000))
            << grid->sqlTextFieldString().toStdString();
        EXPECT_EQ(queryAsScott(
                      QString("SELECT NVL(TO_CHAR(%1), 'null') FROM BLANKS WHERE ID = 1").arg(c.sqlColumn)),
                  c.typed);
        closeWindow(window);
    }
}

// The post button saves the edited row; the value pane open beside the grid shows the current cell's
// saved value again, with its buttons, not the note that the cell holds nothing to show.
TEST_F(TableWindowBytes, AfterASaveTheValuePaneShowsTheSavedValueAgain)
{
    const InstalledViewers viewers;
    TableView *window = openWithRows("BINS", 2);
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const auto post = [&] {
        QToolButton *button = grid->contentView()->findChild<QToolButton *>("post");
        if (!button || !button->isVisible())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; },
                              10000);
    };

    // A RAW cell typed over in the text viewer.
    grid->dbgrid()->setFocus();
    clickCell(grid, 1, 1);
    chooseViewer(window, "ToggleTextEditor:");
    auto *text = dynamic_cast<TextEditorController *>(grid->editor()->getCurrentEditor());
    ASSERT_TRUE(text);
    QWidget *typing = text->textView()->scintillaView();
    typing->setFocus();
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typing, "BC");
    ASSERT_EQ(text->getString(), "BC");
    ASSERT_TRUE(post()) << grid->sqlTextFieldString().toStdString();
    EXPECT_EQ(queryAsScott("SELECT R FROM BINS WHERE ID = 2"), "BC")
        << grid->sqlTextFieldString().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->selectedRow(), 1);
    EXPECT_EQ(text->getString(), "BC") << "the text viewer after the save";

    // A picture loaded into a BLOB through the image viewer's Load button.
    const QString picture = QDir::temp().filePath("mended-picture.png");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "PNG"));
    QFile png(picture);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray bytes = png.readAll();
    clickCell(grid, 0, 2);
    chooseViewer(window, "Binary:");
    auto *viewer = dynamic_cast<ImageEditorController *>(grid->editor()->getCurrentEditor());
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(RunEventsUntil([&] { return viewer->loadButton()->isEnabled(); }, 5000));
    WhenModal([&](QWidget *modal) {
        // The file's path typed into the panel's name field, then Return.
        if (auto *name = modal->findChild<QLineEdit *>("fileNameEdit")) {
            name->setText(picture);
            QTest::keyClick(name, Qt::Key_Return);
        }
    });
    QTest::mouseClick(viewer->loadButton(), Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return viewer->imageView()->imageData() == bytes; }, 5000));
    ASSERT_TRUE(post()) << grid->sqlTextFieldString().toStdString();
    EXPECT_EQ(queryAsScott("SELECT B FROM BINS WHERE ID = 1"), QString::fromUtf8(bytes));
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer->imageView()->imageData(), bytes) << "the image viewer after the save";
    EXPECT_NE(viewer->imageText()->text(), Localized("noseltextblobbfile"));
    EXPECT_TRUE(viewer->loadButton()->isEnabled() && viewer->saveButton()->isEnabled() &&
                viewer->clearButton()->isEnabled());
    closeWindow(window);
    QFile::remove(picture);
}

namespace {

// Bytes and a NULL in a RAW column.
class TableWindowRawLiterals : public TableWindowBytes
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE RAWS (ID NUMBER PRIMARY KEY, R RAW(10))",
                "INSERT INTO RAWS VALUES (1, HEXTORAW('41'))", "INSERT INTO RAWS VALUES (2, NULL)"};
    }
};

} // namespace

// Raw Mode on a RAW column shows its value as the literal the save writes, NULL as null; the literal
// is typed over in the cell and the save writes its bytes.
TEST_F(TableWindowRawLiterals, RawModeShowsAndSavesARawValueAsItsLiteral)
{
    const struct
    {
        int row;
        const char *shown;
        const char *typed;
        const char *saved; // the bytes read back, as text
    } cases[] = {{0, "HEXTORAW('41')", "HEXTORAW('C3A961')",
                  "\xC3\xA9"
                  "a"},
                 {1, "null", "HEXTORAW('4243')", "BC"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        TableView *window = openWithRows("RAWS", 2);
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        const int r = columnNamed(grid, "R");
        ASSERT_GE(r, 0);
        const QModelIndex cell = grid->tableModel()->index(c.row, r);
        grid->dbgrid()->setFocus();
        clickCell(grid, c.row, r);
        EXPECT_EQ(cell.data().toString(), c.row == 0 ? "[RAW]" : "[Null]") << "before Raw Mode";
        ASSERT_TRUE(choose(window, "Raw:"));
        ASSERT_EQ(grid->editMode(), 1);
        EXPECT_EQ(cell.data().toString(), c.shown) << "the cell shows the literal";
        EXPECT_EQ(cell.data(SQLDatasetTableModel::ValueTypeRole).toInt(), 0)
            << "drawn as a value, not a mark";

        clickCell(grid, c.row, r); // a click on the selected row opens its cell's editor
        auto *editor = qobject_cast<QLineEdit *>(grid->dbgrid()->indexWidget(cell));
        ASSERT_TRUE(editor) << "the cell's editor opened";
        EXPECT_EQ(editor->text(), c.shown);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.typed);
        EXPECT_EQ(editor->text(), c.typed) << "the literal takes typing";
        ASSERT_TRUE(saveFromTheMenu(window)) << grid->sqlTextFieldString().toStdString();
        EXPECT_EQ(queryAsScott(QString("SELECT R FROM RAWS WHERE ID = %1").arg(c.row + 1)),
                  QString::fromUtf8(c.saved))
            << grid->sqlTextFieldString().toStdString();
        EXPECT_EQ(grid->editMode(), 0);
        EXPECT_EQ(grid->tableModel()->index(c.row, r).data().toString(), "[RAW]") << "after the save";
        closeWindow(window);
    }
}
