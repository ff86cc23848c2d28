// The grid's table views without a server: cells and rows painted into images, find marks, editing
// started by a single click, the field limit typed with digits, the clipboard's record form and the
// statements that undo a row change.

#include "grid/ColorTableViewPaste.h"
#include "grid/CustomTableView.h"
#include "grid/GridTypes.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/Preferences.h"
#include "model/format/NonFlattenPath.h"
#include "platform/NullValue.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Compares the red, green and blue channels with a slack of 1 and ignores alpha. Colours given as
// fractions rarely fall on a whole 8-bit level, for example 0.85 * 255 = 216.75, so an exact
// comparison could fail on rounding alone.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

// The level runs from 0 for black to 1 for white, so grey(0.4) is 102 in each channel.
QColor grey(double level)
{
    return QColor::fromRgbF(level, level, level);
}

// Holds a white 160 x 22 picture into which one cell is drawn. The tests read pixels relative to
// this size, so changing it also means changing the rectangles and sample points they use.
class CellPicture
{
public:
    CellPicture() : image(160, 22, QImage::Format_RGB32) { image.fill(Qt::white); }
    void draw(const QString &value, const CellLook &look)
    {
        // The painter is local, so it has finished with the image by the time draw returns and the
        // pixels can be read at once.
        QPainter painter(&image);
        DrawCustomTableCell(&painter, image.rect(), value, look, QApplication::palette(), font);
    }
    // Counts the pixels that match the colour within the slack of near(). Both row bounds are
    // inclusive, and the default 21 is the last row of the 22-pixel image; a larger toY would read
    // outside it.
    int count(QColor color, int fromY = 0, int toY = 21) const
    {
        int n = 0;
        for (int y = fromY; y <= toY; ++y)
            for (int x = 0; x < image.width(); ++x)
                n += near(image.pixelColor(x, y), color);
        return n;
    }
    QImage image;
    // Read when the object is built, so a QApplication has to exist by then. Tests that draw their
    // own expected picture must use this same font for the pixels to agree.
    QFont font = QApplication::font();
};

TEST(GridCells, MarksStandInForTheirValuesInLightGrey)
{
    // Indexed directly by CellLook::valueType. Entry 0 is a filler, because the loop starts at 1.
    const char *marks[] = {"", "[Null]", "[BLOB]", "[RAW]", "[TEXT]", "[CLOB]", "[LONG]"};
    for (int type = 1; type <= 6; ++type) {
        CellPicture cell;
        CellLook look;
        look.valueType = type;
        cell.draw("stored value", look);
        // The same mark drawn as plain light grey text where the cell draws its text.
        QImage expected(cell.image.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setFont(cell.font);
        painter.setPen(QColor(Qt::lightGray));
        const QFontMetrics metrics(cell.font);
        // Repeats the cell's text placement: 2 pixels in from either side, hence 160 - 4 = 156
        // wide, and one line of text centred in the height of 22. If the cell's margins change,
        // this rectangle has to follow.
        painter.drawText(QRect(2, (22 - metrics.height()) / 2, 156, 22), Qt::AlignLeft | Qt::AlignTop,
                         marks[type]);
        painter.end();
        // An exact comparison of whole pictures, without the slack of near(). It also proves that
        // nothing of "stored value" shows through beside the mark.
        EXPECT_EQ(cell.image, expected) << marks[type];
    }
}

TEST(GridCells, PendingChangeAndFindRanges)
{
    const QColor rangeColor = QColor::fromRgbF(0.7882, 0.9569, 0.6627);
    {
        CellPicture cell;
        CellLook look;
        look.batchUpdate = true;
        cell.draw("pending", look);
        // The point lies near the right end, past the short text, so it samples the background and
        // not a letter.
        EXPECT_TRUE(near(cell.image.pixelColor(150, 11), grey(0.4))) << "the cell's background";
        EXPECT_GT(cell.count(QColor::fromRgbF(1.0, 0.93, 0.95)), 0) << "its text";
    }
    {
        // Each block that looks at the log starts its own capture. The third block expects no
        // lines at all, so the message logged here must not carry over into it.
        LogCapture log;
        CellPicture cell;
        CellLook look;
        // A range is a start and a length. Starting at 3 with length 5 it would end at 8, past the
        // 4 characters of "abcd", so nothing is marked and one line is logged, instead of the
        // range being cut to fit.
        look.highlightRange = {3, 5};
        cell.draw("abcd", look);
        EXPECT_EQ(cell.count(rangeColor), 0);
        EXPECT_EQ(LogCapture::lines(), QStringList{"Range(3, 5) out of bounds! [length of string = 4]"});
    }
    {
        LogCapture log;
        CellPicture cell;
        CellLook look;
        look.highlightRange = {1, 2};
        cell.draw("abcd", look);
        EXPECT_GT(cell.count(rangeColor), 0);
        EXPECT_TRUE(LogCapture::lines().isEmpty());
        const QFontMetrics metrics(cell.font);
        // Start 1 and length 2 cover "bc". The mark should therefore begin at the text margin of 2
        // plus the width of "a" and run for the width of "bc".
        const int from = 2 + metrics.horizontalAdvance("a"), to = from + metrics.horizontalAdvance("bc");
        // Tells whether the mark's colour appears anywhere in one pixel column, so the mark's left
        // and right edges can be tested without knowing its height.
        const auto columnHas = [&](int x) {
            for (int y = 0; y < cell.image.height(); ++y)
                if (near(cell.image.pixelColor(x, y), rangeColor))
                    return true;
            return false;
        };
        // The points are taken a pixel or two to either side of the computed edges, so rounding of
        // the text widths does not decide the result.
        EXPECT_FALSE(columnHas(from - 1));
        EXPECT_TRUE(columnHas(from + 1)) << "starts after the first character";
        EXPECT_TRUE(columnHas(to - 2));
        EXPECT_FALSE(columnHas(to + 1));
    }
    {
        // A range on the second line of a two-line value starts on that line, after its text before it.
        QImage tall(160, 60, QImage::Format_RGB32);
        tall.fill(Qt::white);
        QPainter painter(&tall);
        CellLook look;
        // Positions count the line break: a, b, break and c are 0 to 3, so start 4 with length 1
        // marks the "d".
        look.highlightRange = {4, 1};
        DrawCustomTableCell(&painter, tall.rect(), "ab\ncd", look, QApplication::palette(),
                            QApplication::font());
        painter.end();
        const QFontMetrics metrics(QApplication::font());
        // The first line is placed as if it were the sole one, centred in the 60 pixels. The
        // second line begins one font height lower, so the two-line text as a whole is not
        // centred.
        const int firstTop = (60 - metrics.height()) / 2;
        // The left edge of "d": the text margin plus the width of the "c" before it on the second
        // line. The width of "ab" must not count.
        const int x = 2 + metrics.horizontalAdvance("c");
        const auto rowsWith = [&](int column) {
            QList<int> rows;
            for (int y = 0; y < tall.height(); ++y)
                if (near(tall.pixelColor(column, y), rangeColor))
                    rows.append(y);
            return rows;
        };
        const QList<int> rows = rowsWith(x + 1);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), firstTop + metrics.height()) << "on the second line";
        EXPECT_TRUE(rowsWith(x - 2).isEmpty()) << "after the second line's text before it";
    }
}

TEST(GridCells, ImageCellsDrawThePictureShrunkAndCentred)
{
    // Makes the encoded bytes of a solid red picture, in the form a cell receives them. The format
    // is named explicitly because a buffer has no file name from which it could be taken.
    const auto png = [](int w, int h) {
        QImage red(w, h, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        return bytes;
    };
    const auto look = [](int valueType, bool batchUpdate) {
        CellLook made;
        made.valueType = valueType;
        made.batchUpdate = batchUpdate;
        return made;
    };
    // The expected rectangles follow from centring in 40 x 20. A 4 x 4 picture lands at (40 - 4) /
    // 2 = 18 and (20 - 4) / 2 = 8. An 80 x 80 one is scaled by 20 / 80 to 20 x 20 and lands at x =
    // 10. Small pictures are not enlarged.
    const struct
    {
        const char *name;
        QByteArray bytes;
        CellLook look;
        QRect red; // where the picture lies in the 40 x 20 cell (empty: no picture)
        QColor background;
    } cases[] = {
        {"small: its own size, centred", png(4, 4), {}, QRect(18, 8, 4, 4), Qt::white},
        {"large: shrunk to the height", png(80, 80), {}, QRect(10, 0, 20, 20), Qt::white},
        {"pending", png(4, 4), look(0, true), QRect(18, 8, 4, 4), grey(0.4)},
        {"no picture", QByteArray("abc"), {}, QRect(), Qt::white},
        {"NULL", png(4, 4), look(1, false), QRect(), Qt::white},
    };
    for (const auto &c : cases) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawCustomTableImageCell(&painter, image.rect(), c.bytes, c.look, QApplication::font());
        painter.end();
        int wrong = 0, lightGrey = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                // Counts mismatches in both directions: red outside the expected rectangle and
                // missing red inside it. An empty QRect contains no point, so in those cases any
                // red pixel is wrong.
                wrong += near(image.pixelColor(x, y), Qt::red) != c.red.contains(x, y);
                lightGrey += near(image.pixelColor(x, y), QColor(Qt::lightGray));
            }
        EXPECT_EQ(wrong, 0) << c.name << ": pixels where the picture is not, or none where it is";
        // The corner lies outside each expected picture, even the large one, which starts at x =
        // 10, so it shows the background.
        EXPECT_TRUE(near(image.pixelColor(0, 0), c.background)) << c.name;
        // The check works both ways: the NULL case must have light grey pixels, and the others,
        // including bytes that are no picture, must have none.
        EXPECT_EQ(lightGrey > 0, c.look.valueType == 1) << c.name << ": \"[Null]\" in light grey";
    }
}

TEST(GridCells, LineEndPositions)
{
    // The expected positions are one past the line break, not its index. In "ab\nde" the break has
    // index 2 and the result is 3; in "a\nb\nc" the breaks at 1 and 3 give 2 and 4. Text without a
    // break, or empty text, gives -1.
    const struct
    {
        QString text;
        qsizetype first, last;
    } cases[] = {{"ab\nde", 3, 3}, {"a\nb\nc", 2, 4}, {"abc", -1, -1}, {"", -1, -1}, {"\n", 1, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(FirstNewLineCharacterOfString(c.text), c.first) << c.text.toStdString();
        EXPECT_EQ(LastNewLineCharacterOfString(c.text), c.last) << c.text.toStdString();
    }
}

// Gives each test a fresh view over 5 rows and 3 columns, with cell texts that name their place,
// such as "r3c1", so a wrong row or column shows up in the failure message.
class GridView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setRowCount(5);
        model.setColumnCount(3);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QString("r%1c%2").arg(r).arg(c)));
        view = std::make_unique<ColorTableView>(nullptr);
        view->setItemDelegate(new CustomTableCell(nullptr, view.get()));
        view->setModel(&model);
        view->resize(400, 300);
    }
    // Returns the viewport's pixels, so positions from visualRect() can be used in the image
    // directly. It clears the selection and the current index, so a test that needs either must
    // set it again afterwards.
    QImage picture()
    {
        view->show();
        QApplication::processEvents();
        view->selectionModel()->clear(); // the current cell would draw as selected
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A pixel of a row left of its first column's right edge, below the text.
    QColor rowColor(const QImage &image, int row)
    {
        // Three pixels in from the right edge keeps clear of the vertical grid line, which is
        // drawn on the cell's last column of pixels.
        const QRect cell = view->visualRect(model.index(row, 0));
        return image.pixelColor(cell.right() - 3, cell.bottom());
    }
    // Declared before the view because members are destroyed in reverse order: the view goes first
    // and never outlives the model it shows.
    QStandardItemModel model;
    std::unique_ptr<ColorTableView> view;
};

TEST_F(GridView, StripesInBothStylesAndVerticalLinesOnly)
{
    const QColor blue = QColor::fromRgbF(0.898, 0.918, 0.976), beige = QColor::fromRgbF(0.945, 0.91, 0.831);
    // Style 0 shades rows 0, 2 and 4. Style 1 shades each third row and alternates the two
    // colours, so row 0 is blue and row 3 is beige.
    const struct
    {
        int style;
        QList<QColor> rows;
    } styles[] = {{0, {blue, Qt::white, blue, Qt::white, blue}},
                  {1, {blue, Qt::white, Qt::white, beige, Qt::white}}};
    for (const auto &s : styles) {
        view->setGridBgStyle(s.style);
        const QImage image = picture();
        for (int r = 0; r < 5; ++r)
            EXPECT_TRUE(near(rowColor(image, r), s.rows[r]))
                << "style " << s.style << " row " << r << ": " << rowColor(image, r).name().toStdString();
        // Row 6 is blue in both styles, as 6 is even and also a multiple of 6, so one expectation
        // serves both passes of the loop.
        EXPECT_TRUE(near(image.pixelColor(10, view->visualRect(model.index(4, 0)).bottom() + 30), blue))
            << "rows below the last one are striped too (row 6)";
    }
    // Continues the pattern of style 1 past the painted rows: rows not divisible by 3 are white, 6
    // and 12 are blue, 9 and 15 are beige.
    for (int r = 6; r < 16; ++r)
        EXPECT_EQ(ColorTableView::RowBackgroundColor(1, r), r % 3 ? QColor(Qt::white) : r % 6 ? beige : blue);
    const QImage image = picture();
    // Row 1 is white in either style, so a horizontal line along its bottom edge would stand out
    // against the expected white.
    const QRect cell = view->visualRect(model.index(1, 0));
    EXPECT_TRUE(near(image.pixelColor(cell.right(), cell.center().y()), grey(0.85))) << "vertical line";
    EXPECT_TRUE(near(image.pixelColor(cell.right() - 6, cell.bottom()), Qt::white)) << "no horizontal line";
}

TEST_F(GridView, EachShadingChoiceOfThePreferencesShadesTheRowsItNames)
{
    const QVariant before = GetUserDefaultValue(0, QStringLiteral("preferences"));
    // The test saves real preferences, so the earlier value is put back by a guard. This also
    // happens when a failed ASSERT leaves the test early.
    const auto restore = qScopeGuard([&] {
        SetUserDefaultValue(QStringLiteral("preferences"), before);
        SynchronizeUserDefault();
    });
    // What each choice promises: the shaded rows among the first six.
    const QMap<QString, QList<int>> promised{{"Every other row", {0, 2, 4}}, {"Every third row", {0, 3}}};
    // Declared before the window that keeps a pointer to it, so it is destroyed after the window.
    MySQLPreferences shared;
    Preferences window;
    window.mypreferences = &shared;
    window.PrepareShow();
    window.createPreferencesWindow();
    QComboBox *shading = window.popupGridShadingStyle;
    ASSERT_TRUE(shading);
    // Together with the lookup in the loop this ties the list to the labels above: a choice added
    // or renamed in the window fails here until its promised rows are written down.
    ASSERT_EQ(shading->count(), promised.size());
    for (int i = 0; i < shading->count(); ++i) {
        const QString label = shading->itemText(i);
        ASSERT_TRUE(promised.contains(label)) << "a choice that says no pattern: " << label.toStdString();
        shading->setCurrentIndex(i);
        window.SaveButton();
        // A grid made after the choice was saved, as the next table window makes one.
        model.setRowCount(6);
        view = std::make_unique<ColorTableView>(nullptr);
        view->setItemDelegate(new CustomTableCell(nullptr, view.get()));
        view->setModel(&model);
        view->resize(400, 300);
        const QImage image = picture();
        QList<int> shaded;
        // Anything that is not white counts as shaded, so blue and beige rows are treated alike.
        for (int r = 0; r < 6; ++r)
            if (!near(rowColor(image, r), Qt::white))
                shaded << r;
        EXPECT_EQ(shaded, promised.value(label)) << label.toStdString();
    }
}

TEST_F(GridView, HighlightOutsideTheRowsThrowsAndLeavesNoRange)
{
    // The arguments are the range, the column and the row. One valid mark is set first, so that
    // the failing call below has something to clear.
    view->highlightRange({0, 2}, 1, 2);
    EXPECT_EQ(view->lastHighlightRow(), 2);
    EXPECT_EQ(view->columnMarks(1)->highlightRow, 2);
    try {
        // Row 5 is one past the last of the 5 rows.
        view->highlightRange({0, 1}, 0, 5);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Row/column out of index in highlight range");
    }
    // The failed call also removes the earlier mark, although that was in column 1 and the call
    // named column 0.
    EXPECT_EQ(view->lastHighlightRow(), -1);
    EXPECT_EQ(view->columnMarks(1)->highlightRow, -1);
    EXPECT_THROW(view->highlightCellAtColumn(3, 0), std::invalid_argument);
    view->highlightCellAtColumn(2, 4);
    // Marking the same cell again must not list its row twice, as the next check shows.
    view->highlightCellAtColumn(2, 4);
    EXPECT_EQ(view->columnMarks(2)->highlightRows, QList<qint64>{4});
    const QRect marked = view->visualRect(model.index(4, 2));
    // The point is 4 pixels in from the right edge, clear of the text and the grid line. Cell
    // marks are not part of the selection, so picture() does not remove them.
    EXPECT_TRUE(near(picture().pixelColor(marked.right() - 4, marked.center().y()),
                     QColor::fromRgbF(1.0, 0.9451, 0.6078)));
    view->unhighlightAllCells();
    EXPECT_TRUE(view->columnMarks(2)->highlightRows.isEmpty());
}

TEST_F(GridView, SingleClickEditsTheSelectedRowsCellAndDoubleClickDoesNothing)
{
    view->show();
    QApplication::processEvents();
    ASSERT_TRUE(view->isTriggerEditingBySingleClick());
    const QPoint at = view->visualRect(model.index(1, 2)).center();
    // Sends the bare double click event. QTest::mouseDClick would also send the presses and
    // releases around it, and those could start editing as a single click does.
    QTest::mouseEvent(QTest::MouseDClick, view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), at);
    EXPECT_EQ(view->indexWidget(model.index(1, 2)), nullptr);
    EXPECT_TRUE(view->selectedRowIndexes().isEmpty()) << "a double click is not passed on";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view->preEditedRow(), 1);
    EXPECT_EQ(view->preEditedCol(), 2);
    // The open editor is the widget the view has set for that index, so a null result here means
    // that no editing is in progress.
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(model.index(1, 2)));
    ASSERT_TRUE(editor);
    // With nothing selected, the first typed character is added to the value instead of replacing
    // it.
    EXPECT_FALSE(editor->hasSelectedText()) << "the text is not selected";
    // The row counts as edited (the row header's mark) from the first change of its text.
    EXPECT_EQ(view->editingRow(), -1);
    QTest::keyClicks(editor, "x");
    EXPECT_EQ(view->editingRow(), 1);
    view->commitEditing();
    EXPECT_EQ(view->editingRow(), -1);
}

TEST_F(GridView, TheEditedColumnsHeaderIsHighlightedWhileItIsEdited)
{
    view->show();
    QApplication::processEvents();
    // Samples the header 3 pixels inside the section's corner, clear of its edge. The section
    // position is relative to the header's viewport, so the viewport has to be the widget that is
    // grabbed.
    const auto headerColor = [&](int column) {
        const QImage header = view->horizontalHeader()->viewport()->grab().toImage();
        return header.pixelColor(view->horizontalHeader()->sectionViewportPosition(column) + 3, 3);
    };
    // Taken before editing starts, as the reference for both the highlighted and the restored
    // header.
    const QColor plain = headerColor(2);
    EXPECT_EQ(view->highlightedTableColumn(), -1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model.index(1, 2)).center());
    ASSERT_TRUE(view->indexWidget(model.index(1, 2)));
    EXPECT_EQ(view->highlightedTableColumn(), 2);
    EXPECT_NE(headerColor(2), plain) << "drawn highlighted";
    EXPECT_EQ(headerColor(1), plain);
    view->commitEditing();
    EXPECT_EQ(view->highlightedTableColumn(), -1) << "editing ended";
    EXPECT_EQ(headerColor(2), plain);
}

TEST_F(GridView, ContextMenuOfTheSelectedRowElseTheTables)
{
    QList<int> askedRows;
    QModelIndex clicked;
    view->setTableMenu([&](const QModelIndex &index) {
        clicked = index;
        return new QMenu("table");
    });
    view->selectRow(3);
    // The caller owns the returned menu, and the smart pointer deletes each one when the next
    // replaces it.
    std::unique_ptr<QMenu> menu(view->menuForEvent(model.index(1, 1)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "table") << "no delegate menu";
    EXPECT_EQ(clicked, model.index(1, 1));
    // Offers a menu for row 3 alone. For other rows it returns null, and the view is then expected
    // to fall back to the table's menu.
    view->setMenuForRow([&](CustomTableView *, int row) -> QMenu * {
        askedRows.append(row);
        return row == 3 ? new QMenu("row") : nullptr;
    });
    menu.reset(view->menuForEvent(model.index(1, 1)));
    EXPECT_EQ(menu->title(), "row");
    EXPECT_EQ(askedRows, QList<int>{3}) << "asked for the selected row, not the clicked one";
    view->selectRow(0);
    // An invalid index stands for a click outside the cells; the selected row 0 is still the one
    // asked about.
    menu.reset(view->menuForEvent(QModelIndex()));
    EXPECT_EQ(menu->title(), "table") << "the delegate gives none for this row";
}

// A right click selects the row under the mouse before its menu opens, as this platform's lists do,
// so the menu acts on the row the user clicked.
TEST_F(GridView, ARightClickSelectsTheClickedRowBeforeItsMenu)
{
    view->show();
    QList<int> askedRows;
    view->setMenuForRow([&](CustomTableView *, int row) -> QMenu * {
        askedRows.append(row);
        return nullptr;
    });
    view->selectRow(3);
    // Row 1 moves the selection away from row 3, the first 4 moves it again, and the second 4 must
    // neither clear the selection nor ask twice.
    for (int row : {1, 4, 4}) { // the last on the row already selected
        SCOPED_TRACE(row);
        askedRows.clear();
        const QPoint at = view->visualRect(model.index(row, 1)).center();
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
        // The context menu event is sent by hand because a press simulated by QTest does not
        // produce one. It follows the press, which is the point by which the row must have been
        // selected.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &menu);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
        EXPECT_EQ(view->selectedRowIndexes(), QList<int>{row});
        EXPECT_EQ(askedRows, QList<int>{row}) << "the menu is the selected row's";
    }
}

TEST_F(GridView, DigitsSetTheFieldLimitAndOtherKeysClearIt)
{
    view->show();
    QTest::keyClick(view.get(), Qt::Key_0);
    EXPECT_EQ(view->fieldLimit(), -1) << "a first 0 is ignored";
    // Typed digits build one number: 1, then 1 * 10 + 2 = 12. A key that is no digit sets the
    // limit back to -1, which means none.
    QTest::keyClick(view.get(), Qt::Key_1);
    QTest::keyClick(view.get(), Qt::Key_2);
    EXPECT_EQ(view->fieldLimit(), 12);
    QTest::keyClick(view.get(), Qt::Key_A);
    EXPECT_EQ(view->fieldLimit(), -1);

    // Starts from "no limit", so the first digit has to begin a new number and not be added to -1
    // * 10.
    qint64 limit = -1;
    bool beep = false;
    for (int digit = 1; digit <= 9; ++digit) {
        limit = FieldLimitAfterDigit(limit, digit, &beep);
        EXPECT_FALSE(beep);
    }
    EXPECT_EQ(limit, 123456789);
    // A tenth digit would make 1234567894. That is above the cap, so the result stays at 999999999
    // and the beep is requested.
    EXPECT_EQ(FieldLimitAfterDigit(limit, 4, &beep), 999999999);
    EXPECT_TRUE(beep);
}

TEST_F(GridView, RecordsAndFieldsThatCopyWrites)
{
    view->selectionModel()->select(model.index(0, 1),
                                   QItemSelectionModel::Select | QItemSelectionModel::Columns);
    EXPECT_EQ(view->recordValues(), "r0c1\nr1c1\nr2c1\nr3c1\nr4c1\n") << "a selected column: every row";
    // Without this the selected column would stay in the selection and mix with the rows selected
    // next.
    view->selectionModel()->clearSelection();
    // Row 3 is selected before row 1 on purpose, to show that records are written in row order and
    // not in the order of selection.
    view->selectionModel()->select(model.index(3, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(model.index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(view->recordValues(), "r1c0\tr1c1\tr1c2\nr3c0\tr3c1\tr3c2\n") << "selected rows, ascending";
    view->show();
    QTest::keyClick(view.get(), Qt::Key_1);
    EXPECT_EQ(view->recordValues(), "r1c0\nr3c0\n") << "a field limit of 1";
    QList<QVariantList> records;
    // The encoded form must obey the same field limit as the text form. Reading either leaves the
    // limit in force; it takes copy() to end it.
    ASSERT_TRUE(DecodeRecordData(view->recordData(), &records));
    EXPECT_EQ(records, (QList<QVariantList>{{"r1c0"}, {"r3c0"}}));
    view->copy();
    EXPECT_EQ(view->fieldLimit(), -1) << "copy ends the limit";
}

TEST(GridClipboard, RecordDataKeepsNullBytesAndTextApart)
{
    // The byte value starts with a zero byte, so its length is passed explicitly; otherwise it
    // would end up empty. The empty record in the middle must survive as a record of its own.
    const QList<QVariantList> records{{KNullValue(), QByteArray("\x00\x01", 2), QString(), QString("a\tb\n")},
                                      {},
                                      {QString("[Null]"), QByteArray()}};
    QList<QVariantList> decoded;
    ASSERT_TRUE(DecodeRecordData(EncodeRecordData(records), &decoded));
    ASSERT_EQ(decoded.size(), 3);
    EXPECT_TRUE(IsNullValue(decoded[0][0]));
    // The type is checked apart from the content, because toByteArray() would also convert a
    // string and hide a value decoded as the wrong kind.
    EXPECT_EQ(decoded[0][1].userType(), QMetaType::QByteArray);
    EXPECT_EQ(decoded[0][1].toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(decoded[0][2].userType(), QMetaType::QString);
    EXPECT_EQ(decoded[0][3].toString(), "a\tb\n");
    EXPECT_TRUE(decoded[1].isEmpty());
    EXPECT_EQ(decoded[2][0].toString(), "[Null]") << "text that looks like a mark stays text";
    EXPECT_EQ(decoded[2][1].userType(), QMetaType::QByteArray);
    // Decoding must report failure for empty input, for bytes that are no record data and for
    // valid data cut off after 20 bytes.
    for (const QByteArray &bad : {QByteArray(), QByteArray("plain text"), EncodeRecordData(records).left(20)})
        EXPECT_FALSE(DecodeRecordData(bad, &decoded)) << bad.toHex().toStdString();
}

TEST(GridUndo, StatementThatChangesOneRowIntoAnother)
{
    SQLConnection oracle(kServerTypeOracle);
    const NonFlattenPath table({"S", "T"});
    const QString where = "where ROWID='AAAB'";
    // The ROWID and ROWNUM entries are extra columns that arrive with the row. They must not
    // appear among the written columns, while the row to change is found through the separate
    // where text.
    const QVariantMap row{{"ID", 1}, {"NAME", "o'k"}, {OracleExtraColumn_ROWID, "AAAB"}};
    const QVariantMap withNull{{"ID", 2}, {"NAME", KNullValue()}, {OracleExtraColumn_ROWNUM, 3}};
    // Which side is empty decides the statement: an empty "from" gives an insert, an empty "to" a
    // delete, both filled an update and both empty no statement. NULL is left out of an insert but
    // written as null in an update, where omitting it would keep the old value. Quotes are
    // doubled, so o'k becomes 'o''k'.
    const struct
    {
        const char *what;
        QVariantMap from, to;
        QString expected;
    } cases[] = {
        {"none to none", {}, {}, QString()},
        {"insert leaves NULL and the hidden columns out",
         {},
         withNull,
         R"(insert into "S"."T"( "ID") values ( '2'))"},
        {"insert", {}, row, R"(insert into "S"."T"( "ID", "NAME") values ( '1', 'o''k'))"},
        {"update keeps NULL", row, withNull,
         R"(update "S"."T" set  "ID"='2', "NAME"=null where ROWID='AAAB')"},
        {"delete", row, {}, R"(delete from "S"."T" where ROWID='AAAB')"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetQueryToChangeRow(c.from, c.to, table, where, &oracle).toStdString(),
                  c.expected.toStdString())
            << c.what;
}

// A pasted column of the given kind (the type code of the data type table, and the driver's code).
PasteColumn pasteColumn(const QString &name, UniversalDbDataType code, uint32_t apiType, int serverType = 3)
{
    // The field gets the API type twice, in its constructor and again with the type code, so both
    // must describe the same type for the test column to resemble a real one.
    auto field = std::make_shared<SQLDatasetField>(apiType, serverType, false);
    field->setPathname(NonFlattenPath({name}));
    field->setComposedName(name);
    field->setTypeWithUDDTAndAPITypeID(code, apiType);
    return PasteColumn{field, true};
}

TEST(GridPaste, StatementsOfOneRecord)
{
    SQLConnection oracle(kServerTypeOracle);
    const PasteColumn id = pasteColumn("ID", 1, 2), name = pasteColumn("NAME", 29, 1),
                      object = pasteColumn("SHAPE", 44, 108), file = pasteColumn("DOC", 43, 114);
    PasteColumn skipped = pasteColumn("SEQ", 1, 2);
    // A column that is not kept still uses up its value: with the values 5 and 6, the 5 belongs to
    // SEQ and ID gets 6.
    skipped.kept = false;
    // The file name contains a quote. The value is bound, so the quote has no effect on the
    // statement's text.
    const FileObject bfile("DIR", "a'b.txt", 0);
    const struct
    {
        const char *what;
        // Without record data the values are plain text and go in as quoted literals. With record
        // data they are bound as :1, :2 and so on, NULL included, except for a file column, where
        // NULL is written as a literal. Plain text is refused for object and file columns there,
        // though as pasted text it is accepted as a literal.
        bool insert, fromRecordData;
        QList<PasteColumn> columns;
        QVariantList values;
        QString expected; // empty: refused
        int binds;
    } cases[] = {
        {"text insert quotes every value",
         true,
         false,
         {id, name},
         {"1", "abc"},
         R"(insert into "S"."T"( "ID", "NAME") values ( '1', 'abc'))",
         0},
        {"text is escaped whatever the column",
         true,
         false,
         {id, name},
         {"1' or '1'='1", "o'k"},
         R"(insert into "S"."T"( "ID", "NAME") values ( '1'' or ''1''=''1', 'o''k'))",
         0},
        {"a file column's text is a literal",
         true,
         false,
         {file},
         {"x') --"},
         R"(insert into "S"."T"( "DOC") values ( 'x'') --'))",
         0},
        {"missing values of an insert are NULL",
         true,
         false,
         {id, name},
         {"7"},
         R"(insert into "S"."T"( "ID", "NAME") values ( '7', NULL))",
         0},
        {"a skipped column is passed over",
         true,
         false,
         {skipped, id},
         {"5", "6"},
         R"(insert into "S"."T"( "ID") values ( '6'))",
         0},
        {"text update leaves missing values out",
         false,
         false,
         {id, name},
         {"7"},
         R"(update "S"."T" set  "ID"='7' where ROWID='AAAB')",
         0},
        {"record data is bound",
         true,
         true,
         {id, name},
         {"1", KNullValue()},
         R"(insert into "S"."T"( "ID", "NAME") values ( :1, :2))",
         2},
        {"record data update binds",
         false,
         true,
         {name},
         {"x"},
         R"(update "S"."T" set  "NAME"=:1 where ROWID='AAAB')",
         1},
        {"a server file is bound to its file column",
         true,
         true,
         {file},
         {QVariant::fromValue(bfile)},
         R"(insert into "S"."T"( "DOC") values ( :1))",
         1},
        {"text for an object column is refused", true, true, {object}, {"SDO_GEOMETRY(1)"}, QString(), 0},
        {"text for a file column is refused", true, true, {file}, {"BFILENAME('D', 'f')"}, QString(), 0},
        {"NULL for a file column is a literal",
         true,
         true,
         {file},
         {KNullValue()},
         R"(insert into "S"."T"( "DOC") values ( null))",
         0},
        {"an update that sets nothing", false, true, {skipped}, {"1"}, QString(), 0},
    };
    for (const auto &c : cases) {
        PasteStatementInput in;
        in.connection = &oracle;
        in.table = NonFlattenPath({"S", "T"});
        in.columns = c.columns;
        in.values = c.values;
        in.insert = c.insert;
        in.fromRecordData = c.fromRecordData;
        // Set for inserts too, where the expected statements show that it is left out.
        in.where = "where ROWID='AAAB'";
        PastedStatement out;
        const bool built = BuildPastedStatement(in, &out);
        // An empty expected text stands for a refusal, so the result must be false exactly in
        // those cases, and the output is not examined then.
        EXPECT_EQ(built, !c.expected.isEmpty()) << c.what;
        if (!built)
            continue;
        EXPECT_EQ(out.sql.toStdString(), c.expected.toStdString()) << c.what;
        // Counts the values handed over for binding, which has to match the placeholders in the
        // text. NULL written as a literal adds none.
        EXPECT_EQ(out.bound.values.size(), c.binds) << c.what;
        EXPECT_EQ(out.bound.text, out.sql) << c.what;
    }
}

} // namespace
