// The value pane's viewers without a server: the hex viewer's columns, selections, typing, deleting,
// pasting and undo; the text viewer's decoding and messages; the image viewer's size texts and
// clipboard.

#include "grid/Editor.h"
#include "grid/HexEditorController.h"
#include "grid/TextEditorController.h"

#include "access/FileObject.h"
#include "access/SQLDatasetField.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

QByteArray counting(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

DatasetFieldRef fieldOfType(int enumtype)
{
    auto field = std::make_shared<SQLDatasetField>();
    field->setTypeWithUDDTAndAPITypeID(static_cast<UniversalDbDataType>(enumtype), 0);
    return field;
}

void selectIn(QPlainTextEdit *view, qint64 location, qint64 length)
{
    QTextCursor c = view->textCursor();
    c.setPosition(static_cast<int>(location));
    c.setPosition(static_cast<int>(location + length), QTextCursor::KeepAnchor);
    view->setTextCursor(c);
}

CellRange selectionOf(QPlainTextEdit *view)
{
    const QTextCursor c = view->textCursor();
    return CellRange{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

class HexViewer : public ::testing::Test
{
protected:
    void show(const QByteArray &bytes)
    {
        hex.setResource(bytes);
        hex.setEditable(true);
        hex.getMainView()->resize(600, 200);
    }
    void type(const QString &keys, HexTextView *into)
    {
        for (QChar k : keys)
            hex.insertText(into, QString(k));
    }
    Editor editor{nullptr, nullptr};
    HexEditorController hex{&editor, 4};
};

} // namespace

TEST(HexColumns, OffsetAndHexTextsByLength)
{
    const struct
    {
        int bytes;
        QString offsets;
        QString hexEnd; // the last characters of the hex text
        qsizetype hexLength;
    } cases[] = {
        {0, "", "", 0},
        {4, "00000000:", "03|", 12},
        {16, "00000000:", "0F ", 48},
        {17, "00000000:\n00000010:", "0F\n10 ", 51},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = counting(c.bytes);
        EXPECT_EQ(HexEditorDelegate::offsetRepresentation(bytes), c.offsets) << c.bytes;
        const QString hex = HexEditorDelegate::hexRepresentation(bytes);
        EXPECT_EQ(hex.size(), c.hexLength) << c.bytes;
        EXPECT_TRUE(hex.endsWith(c.hexEnd)) << c.bytes << ": " << hex.toStdString();
        EXPECT_EQ(HexEditorDelegate::hexToAscii(hex), bytes) << "read back, " << c.bytes;
    }
    EXPECT_EQ(HexEditorDelegate::hexRepresentation(counting(16)),
              "00 01 02 03|04 05 06 07|08 09 0A 0B|0C 0D 0E 0F ");
}

TEST(HexColumns, SelectionsSnapToWholeBytesAndMirror)
{
    const struct
    {
        CellRange proposed, snapped;
    } hexCases[] = {
        {{4, 0}, {6, 0}}, // caret between the digits of byte 1: before byte 2
        {{3, 0}, {3, 0}}, // caret before byte 1
        {{5, 0}, {3, 0}}, // caret after byte 1's digits stays at its start
        {{4, 1}, {3, 2}}, // part of a byte's digits selects the byte
        {{3, 3}, {3, 2}}, // a byte and its separator: not the separator
        {{0, 9}, {0, 8}}, // three bytes
        {{1, 7}, {0, 8}}, // started inside the first byte
    };
    for (const auto &c : hexCases)
        EXPECT_EQ(HexEditorDelegate::adjustedHexSelection(c.proposed), c.snapped)
            << c.proposed.location << "," << c.proposed.length;
    EXPECT_EQ(HexEditorDelegate::hexSelectionForAscii({2, 3}), (CellRange{6, 8}));
    EXPECT_EQ(HexEditorDelegate::hexSelectionForAscii({2, 0}), (CellRange{6, 0}));
    EXPECT_EQ(HexEditorDelegate::asciiSelectionForHex({6, 8}), (CellRange{2, 3}));
    EXPECT_EQ(HexEditorDelegate::byteRangeFromHexRange({7, 4}), (CellRange{2, 2}));
    EXPECT_EQ(HexEditorDelegate::hexRangeFromByteRange({2, 2}), (CellRange{6, 6}));
}

TEST_F(HexViewer, TypingDigitsMakesBytes)
{
    show({});
    type("d", hex.hexView());
    EXPECT_EQ(hex.data(), bytesOf({0x0D})) << "a digit into no bytes";

    show({});
    type("41", hex.hexView());
    EXPECT_EQ(hex.data(), bytesOf({0x41})) << "two digits make one byte";
    EXPECT_EQ(hex.hexView()->toPlainText(), "41 ");
    EXPECT_EQ(hex.asciiView()->toPlainText(), "A");

    show({});
    type("4", hex.hexView());
    hex.selectBytes({0, 0}); // the caret moved away
    type("1", hex.hexView());
    EXPECT_EQ(hex.data(), bytesOf({0x01, 0x04})) << "the caret moved between the digits: two bytes";

    show(bytesOf({0x10}));
    type("g", hex.hexView());
    EXPECT_EQ(hex.data(), bytesOf({0x10})) << "no hexadecimal digit: nothing changes";

    show(bytesOf({0x10}));
    hex.selectBytes({1, 0});
    type("hi", hex.asciiView());
    EXPECT_EQ(hex.data(), QByteArray("\x10hi", 3)) << "text typed in the text column";
}

TEST_F(HexViewer, DeletingAtTheEdges)
{
    show(bytesOf({1, 2, 3}));
    hex.selectBytes({0, 0});
    hex.deleteBackward(hex.asciiView());
    EXPECT_EQ(hex.data(), bytesOf({1, 2, 3})) << "backspace at offset 0";
    for (HexTextView *column : {hex.hexView(), hex.asciiView()}) {
        show(bytesOf({1, 2, 3}));
        hex.selectBytes({2, 0});
        hex.deleteForward(column);
        EXPECT_EQ(hex.data(), bytesOf({1, 2})) << "forward delete before the last byte";
        EXPECT_EQ(selectionOf(hex.asciiView()), (CellRange{2, 0})) << "the caret stays";
    }
    show(bytesOf({1, 2, 3, 4}));
    hex.selectBytes({1, 2});
    hex.deleteBackward(hex.hexView());
    EXPECT_EQ(hex.data(), bytesOf({1, 4})) << "a selection is removed";
    hex.deleteForward(hex.offsetView());
    EXPECT_EQ(hex.data(), bytesOf({1, 4})) << "the offset column takes no edits";
}

TEST_F(HexViewer, PasteFormsAndCopyAsText)
{
    const struct
    {
        HexEditorController::PasteForm form;
        QString clipboard;
        QByteArray inserted;
    } cases[] = {
        {HexEditorController::PasteForm::Text, "AB", "AB"},
        {HexEditorController::PasteForm::Hex, "AB", bytesOf({0x34, 0x31, 0x20, 0x34, 0x32, 0x20})},
        {HexEditorController::PasteForm::Unicode, "A", bytesOf({0xFF, 0xFE, 0x41, 0x00})},
    };
    for (const auto &c : cases) {
        show({});
        QApplication::clipboard()->setText(c.clipboard);
        hex.paste(hex.hexView(), c.form);
        EXPECT_EQ(hex.data(), c.inserted) << c.clipboard.toStdString();
    }
    show(QByteArray("xyz"));
    hex.selectBytes({1, 2});
    hex.copy(hex.hexView());
    EXPECT_EQ(QApplication::clipboard()->text(), "yz");
    hex.setEditable(false);
    QApplication::clipboard()->setText("no");
    hex.paste(hex.asciiView(), HexEditorController::PasteForm::Text);
    EXPECT_EQ(hex.data(), QByteArray("xyz")) << "a read-only viewer takes no paste";
}

TEST_F(HexViewer, UndoBelongsToTheShownValue)
{
    show(QByteArray("ab"));
    hex.selectBytes({2, 0});
    type("c", hex.asciiView());
    ASSERT_EQ(hex.data(), QByteArray("abc"));
    hex.undo();
    EXPECT_EQ(hex.data(), QByteArray("ab"));
    hex.redo();
    EXPECT_EQ(hex.data(), QByteArray("abc"));
    type("d", hex.asciiView());
    show(QByteArray("other"));
    hex.undo();
    EXPECT_EQ(hex.data(), QByteArray("other")) << "no bytes of the previous cell come back";
}

// Every edit after the first joins the latest undo step, so one undo takes the value back to where
// the typing began; an undone step is replaced by the next edit.
TEST_F(HexViewer, SuccessiveEditsAreOneUndoStep)
{
    show(QByteArray("ab"));
    hex.selectBytes({2, 0});
    type("cd", hex.asciiView());
    hex.selectBytes({4, 0});
    type("41", hex.hexView());
    hex.deleteBackward(hex.asciiView());
    hex.selectBytes({4, 0});
    type("42", hex.hexView());
    ASSERT_EQ(hex.data(), QByteArray("abcdB"));
    EXPECT_EQ(hex.undoManager()->count(), 1);
    EXPECT_EQ(hex.undoManager()->undoText(), "Typing");
    hex.undo();
    EXPECT_EQ(hex.data(), QByteArray("ab"));
    EXPECT_FALSE(hex.canUndo());
    hex.redo();
    EXPECT_EQ(hex.data(), QByteArray("abcdB"));
    hex.undo();
    hex.selectBytes({0, 1});
    type("z", hex.asciiView());
    EXPECT_EQ(hex.data(), QByteArray("zb"));
    hex.redo(); // the undone typing is gone
    EXPECT_EQ(hex.data(), QByteArray("zb"));
    hex.undo();
    EXPECT_EQ(hex.data(), QByteArray("ab"));
}

// Dragged out of the viewer: a move takes the bytes away as an edit, a copy leaves them; a read-only
// viewer offers no move.
TEST_F(HexViewer, DragOutMovesOrCopiesTheSelectedBytes)
{
    const struct
    {
        const char *name;
        bool editable;
        Qt::DropAction action;
        QByteArray after;
    } cases[] = {
        {"moved to another program", true, Qt::MoveAction, "adef"},
        {"copied", true, Qt::CopyAction, "abcdef"},
        {"dropped nowhere", true, Qt::IgnoreAction, "abcdef"},
        {"read-only", false, Qt::MoveAction, "abcdef"},
    };
    for (const auto &c : cases) {
        show(QByteArray("abcdef"));
        hex.setEditable(c.editable);
        hex.draggedBytes = CellRange{1, 2};
        hex.dragEnded(hex.hexView(), c.action);
        EXPECT_EQ(hex.data(), c.after) << c.name;
        EXPECT_TRUE(hex.draggedBytes.length == 0) << c.name;
        EXPECT_EQ(hex.hexView()->toPlainText(), HexEditorDelegate::hexRepresentation(c.after)) << c.name;
    }
    // A press on the selection keeps it (a drag may start); released in place, it puts the caret.
    show(QByteArray("abcdef"));
    hex.getMainView()->show();
    selectIn(hex.asciiView(), 1, 3);
    QWidget *viewport = hex.asciiView()->viewport();
    const QPoint inside = hex.asciiView()->cursorRect(hex.asciiView()->textCursor()).center() - QPoint(8, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, inside);
    EXPECT_EQ(selectionOf(hex.asciiView()), (CellRange{1, 3}));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, inside);
    EXPECT_EQ(selectionOf(hex.asciiView()).length, 0);
}

TEST_F(HexViewer, DroppedTextMovesOrInsertsBytes)
{
    show(QByteArray("abcdef"));
    hex.draggedBytes = CellRange{0, 2};
    hex.dropText(hex.asciiView(), "ab", false, true, 4);
    EXPECT_EQ(hex.data(), QByteArray("cdabef")) << "moved within the viewer: the drop point moves back";
    EXPECT_EQ(selectionOf(hex.asciiView()), (CellRange{2, 2})) << "the dropped bytes are selected";
    hex.dropText(hex.hexView(), "41 42 ", true, false, 0);
    EXPECT_EQ(hex.data(), QByteArray("ABcdabef")) << "hex column text from another viewer";
    hex.setEditable(false);
    hex.dropText(hex.asciiView(), "x", false, false, 0);
    EXPECT_EQ(hex.data(), QByteArray("ABcdabef")) << "a read-only viewer takes no drop";
}

// Text column positions are characters: a drop or selection there lands after whole characters, and
// bytes that do not decode count one a byte.
TEST_F(HexViewer, TextColumnPositionsStandForTheirCharactersBytes)
{
    const struct
    {
        const char *bytes;    // hexadecimal
        QList<qint64> byteAt; // the byte offset of each text position, and past the end
    } cases[] = {
        {"C3A961", {0, 2, 3}},        // "éa"
        {"61E282AC62", {0, 1, 4, 5}}, // "a€b"
        {"F09F988061", {0, 0, 4, 5}}, // a character beyond 16 bits takes two positions, one its start
        {"C341", {0, 1, 2}},          // no UTF-8: shown as Latin-1, one a byte
    };
    for (const auto &c : cases) {
        show(QByteArray::fromHex(c.bytes));
        for (qsizetype position = 0; position < c.byteAt.size(); ++position)
            EXPECT_EQ(hex.byteOfAsciiPosition(position), c.byteAt[position]) << c.bytes << " at " << position;
    }
    show(QByteArray::fromHex("C3A961"));
    hex.dropText(hex.asciiView(), "x", false, false, hex.byteOfAsciiPosition(1));
    EXPECT_EQ(hex.data().toHex().toUpper(), "C3A97861") << "dropped after the whole character";
    hex.selectBytes({2, 1});
    EXPECT_EQ(selectionOf(hex.asciiView()), (CellRange{1, 1})) << "the byte of x is the second character";
}

TEST_F(HexViewer, SelectionInOneColumnSelectsTheSameBytesInTheOther)
{
    show(counting(8));
    selectIn(hex.asciiView(), 2, 3);
    EXPECT_EQ(selectionOf(hex.hexView()), (CellRange{6, 8}));
    selectIn(hex.hexView(), 4, 0);
    EXPECT_EQ(selectionOf(hex.hexView()), (CellRange{6, 0})) << "a caret inside a byte moves on";
    selectIn(hex.hexView(), 7, 4);
    EXPECT_EQ(selectionOf(hex.hexView()), (CellRange{6, 5}));
    EXPECT_EQ(selectionOf(hex.asciiView()), (CellRange{2, 2}));
}

TEST_F(HexViewer, ColumnsAndMessagesByField)
{
    hex.setResource(QByteArray("abc"), fieldOfType(40), CellRange{});
    EXPECT_EQ(hex.data(), QByteArray("abc"));
    EXPECT_FALSE(hex.isEditable()) << "the pane without a grid is read-only";
    EXPECT_TRUE(hex.alertField()->isHidden());
    hex.setResource(QString("x"), fieldOfType(5), CellRange{}); // a number column
    EXPECT_TRUE(hex.data().isEmpty());
    EXPECT_TRUE(hex.hexView()->toPlainText().isEmpty());
    EXPECT_EQ(hex.alertField()->text(), Localized("noseltextblobbfile"));
    hex.setResource(QString("é"), fieldOfType(30), CellRange{});
    EXPECT_EQ(hex.data(), QByteArray("\xC3\xA9")) << "text becomes its bytes in the encoding";
    EXPECT_EQ(hex.asciiView()->toPlainText(), "é");
    hex.setResource(QByteArray("\xFF", 1), fieldOfType(40), CellRange{});
    EXPECT_EQ(hex.asciiView()->toPlainText(), QString(QChar(0xFF))) << "undecodable bytes as Latin-1";

    // A value without its column is shown read-only; the same bytes again change nothing.
    hex.setEditable(true);
    hex.setResource(QByteArray("\xFF", 1));
    EXPECT_TRUE(hex.isEditable()) << "the bytes shown already";
    hex.setResource(QByteArray("new"));
    EXPECT_EQ(hex.data(), QByteArray("new"));
    EXPECT_FALSE(hex.isEditable());
}

TEST(TextViewer, ShowsValuesAsTextAndItsMessageOtherwise)
{
    Editor editor(nullptr, nullptr);
    TextEditorController text(&editor, 4);
    const struct
    {
        const char *name;
        QVariant value;
        int enumtype;
        QString shown;
    } cases[] = {
        {"text", QString("plain"), 30, "plain"},
        {"bytes", QByteArray("a\xC3\xA9"), 40, "aé"},
        {"invalid UTF-8 as Latin-1", QByteArray("a\xE9", 2), 40, QString("a") + QChar(0xE9)},
        {"NULL", QVariant(), 30, ""},
        {"a read file", QVariant::fromValue(FileObject("D", "f", 1)), 43, ""},
    };
    for (const auto &c : cases) {
        text.setResource(c.value, fieldOfType(c.enumtype), CellRange{});
        EXPECT_EQ(text.getString(), c.shown) << c.name;
        EXPECT_FALSE(text.textView()->isEditable()) << c.name << ": the pane without a grid is read-only";
    }
    text.setResource(QString("x"), fieldOfType(5), CellRange{});
    EXPECT_EQ(text.getString(), Localized("noseltextblobbfile"));
    text.setResource(QString("shown"), fieldOfType(30), CellRange{});
    text.setResource(42, fieldOfType(30), CellRange{});
    EXPECT_EQ(text.getString(), "shown") << "a value of another kind changes nothing";

    TextEditorController empty(&editor, 4, true);
    empty.displayMessageForInvalidInput();
    EXPECT_EQ(empty.getString(), "");
}

TEST(ImageViewer, SizeTextsAndPictures)
{
    Editor editor(nullptr, nullptr);
    ImageEditorController image(&editor);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    png.append(QByteArray(1024 - png.size(), '\0')); // trailing bytes keep the picture readable
    ASSERT_EQ(png.size(), 1024);
    FileObject read("D", "f", 1);
    const struct
    {
        const char *name;
        QVariant value;
        QString text;
        bool picture;
    } cases[] = {
        {"NULL", QVariant(), Localized("sizebytes").arg(0), false},
        {"a picture", png, Localized("sizebytes").arg(1024), true},
        {"bytes that are no picture", QByteArray("abc"), Localized("sizebytes").arg(3), false},
        {"file not fetched", QVariant::fromValue(FileObject("D", "f", 0)), Localized("filenotfetched"),
         false},
        {"missing file", QVariant::fromValue(FileObject("D", "f", 2)), Localized("filenotexists"), false},
        {"read file", QVariant::fromValue(read), Localized("sizebytes").arg(0), false},
    };
    for (const auto &c : cases) {
        image.setResource(c.value, fieldOfType(40), CellRange{});
        EXPECT_EQ(image.imageText()->text(), c.text) << c.name;
        EXPECT_EQ(!image.imageView()->pixmap().isNull(), c.picture) << c.name;
        EXPECT_FALSE(image.loadButton()->isEnabled()) << c.name << ": read-only without a grid";
    }
    image.setResource(png, fieldOfType(30), CellRange{});
    EXPECT_EQ(image.imageText()->text(), Localized("noselblobbfile")) << "a character column";
    EXPECT_TRUE(image.imageView()->pixmap().isNull());
}

TEST(ImageViewer, ClipboardKeepsThePicturesOwnBytes)
{
    Editor editor(nullptr, nullptr);
    ImageEditorController image(&editor);
    QList<QByteArray> reported;
    QObject::connect(image.imageView(), &ImageEditorView::imageDataSet,
                     [&](const QByteArray &bytes) { reported.append(bytes); });
    image.imageView()->setImageData(QByteArray("raw bytes"));
    // As the window's Edit menu reaches the focused widget: its copy, cut and paste by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(image.imageView(), "copy"));
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(ImageEditorViewImageDataType), "raw bytes");
    ASSERT_TRUE(QMetaObject::invokeMethod(image.imageView(), "cut"));
    EXPECT_TRUE(image.imageView()->imageData().isEmpty());
    EXPECT_EQ(reported, QList<QByteArray>{QByteArray()}) << "a cut reports no picture";
    ASSERT_TRUE(QMetaObject::invokeMethod(image.imageView(), "paste"));
    EXPECT_EQ(image.imageView()->imageData(), "raw bytes");

    // A picture of another program only (no own bytes, no file): nothing changes.
    auto *other = new QMimeData;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    other->setImageData(picture);
    QApplication::clipboard()->setMimeData(other);
    reported.clear();
    image.imageView()->paste();
    EXPECT_EQ(image.imageView()->imageData(), "raw bytes");
    EXPECT_TRUE(reported.isEmpty());
}
