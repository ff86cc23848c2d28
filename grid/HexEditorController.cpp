/*
 * Shows a value's bytes in three columns, offsets, hex digits and decoded text, and lets the hex
 * and text columns edit them. m_resource holds the bytes and the columns are only rebuilt from it:
 * an edit goes through editData and replace, which change the bytes, refresh the columns and
 * report to the editor. Selections travel between columns as byte ranges, by a fixed three
 * characters per byte in the hex column and by the table m_asciiOffsets in the text column, so
 * that table has to match the text shown. m_mirroring keeps one column's selection change from
 * echoing back.
 */
#include "grid/HexEditorController.h"

#include "access/FileObject.h"
#include "access/SQLEncoding.h"
#include "platform/Localized.h"
#include "platform/StringEncoding.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDrag>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

namespace {

// The hex column starts at this width. The 85 in layoutColumns' narrow case is this 74 plus the 11
// pixels left for the text column.
constexpr int kOffsetWidth = 74;
constexpr int kHexWidth = 339;

// The hex column is as wide as a line of 16 bytes in the font, never narrower than its 339 pixels:
// a face a little wider than Courier would run a line's last digits under the text column.
int hexColumnWidth(const QFont &font)
{
    // 47 characters for 16 bytes: 16 pairs of digits and the 15 separators between them.
    const int line = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(
        QString(3 * HexEditorDelegate::kBytesPerRow - 1, QLatin1Char('0')))));
    return std::max(kHexWidth, line);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Expects a character isHexDigit has accepted. Clearing bit 0x20 makes a lower-case letter upper
// case, so 'a' and 'A' both give 10.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c & ~0x20) - 'A' + 10;
}

// Start and length whichever way the selection was dragged; without one the length is 0 and the
// location is the caret.
CellRange selectionOf(const QPlainTextEdit *view)
{
    const QTextCursor c = view->textCursor();
    return CellRange{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

// Cuts a range reaching past the text to its end, as setPosition refuses a position outside the
// document. The anchor goes to the start, the caret to the end.
void select(QPlainTextEdit *view, const CellRange &range)
{
    QTextCursor c = view->textCursor();
    // characterCount includes the closing paragraph separator: an empty document counts 1 and its
    // last caret position is 0.
    const int end = view->document()->characterCount() - 1;
    c.setPosition(std::clamp<int>(static_cast<int>(range.location), 0, std::max(end, 0)));
    c.setPosition(std::clamp<int>(static_cast<int>(range.location + range.length), 0, std::max(end, 0)),
                  QTextCursor::KeepAnchor);
    view->setTextCursor(c);
}

// fontconfig answers a substitute for any family; the family counts as present when the face it
// resolves to is monospaced. The columns' widths are laid out for 12 pixels a line: 12 points would
// be a third larger on a 96-dpi screen and break every line of offsets and bytes in two.
bool monospacedFamily(const QString &family, QFont *font)
{
    QFont f(family);
    f.setPixelSize(12);
    f.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(f).fixedPitch())
        return false;
    *font = f;
    return true;
}

} // namespace

// One line for each row begun: 17 bytes give 00000000: and 00000010:, no bytes give an empty text.
QString HexEditorDelegate::offsetRepresentation(const QByteArray &bytes)
{
    QStringList lines;
    for (qint64 offset = 0; offset < bytes.size(); offset += kBytesPerRow)
        lines.append(QStringLiteral("%1:").arg(offset, 8, 16, QLatin1Char('0')).toUpper());
    return lines.join(QLatin1Char('\n'));
}

// Writes exactly three characters per byte, two digits and a separator; the conversions between
// hex positions and byte numbers depend on it. The last byte has its separator too, so the caret
// position 3 * size behind it exists.
QString HexEditorDelegate::hexRepresentation(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    const qint64 count = bytes.size();
    for (qint64 i = 0; i < count; ++i) {
        text += QStringLiteral("%1").arg(static_cast<uchar>(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
        const qint64 j = i % kBytesPerRow;
        // The last byte takes no line end even when it fills its row, as that would open an empty
        // line with no offset beside it.
        if (j == kBytesPerRow - 1 && i != count - 1)
            text += QLatin1Char('\n');
        else if (j % 4 == 3 && j < kBytesPerRow - 1)
            text += QLatin1Char('|');
        else
            text += QLatin1Char(' ');
    }
    return text;
}

// Reads a digit pair at every third character, the spacing of hexRepresentation, and ignores what
// stands between: 41|42 gives two bytes. The text must begin at a byte's first digit. A pair with
// a non-digit is skipped and a lone last digit dropped.
QByteArray HexEditorDelegate::hexToAscii(const QString &hex)
{
    QByteArray bytes;
    const QByteArray latin = hex.toLatin1();
    for (qsizetype i = 0; i + 1 < latin.size(); i += 3)
        if (isHexDigit(latin[i]) && isHexDigit(latin[i + 1]))
            bytes.append(static_cast<char>(hexValue(latin[i]) * 16 + hexValue(latin[i + 1])));
    return bytes;
}

// Rounds the length up because a selection of whole bytes stops before its last separator: {3, 5}
// is bytes {1, 2}. The start must already be snapped by adjustedHexSelection: {4, 3} touches bytes
// 1 and 2 but would give {1, 1}.
CellRange HexEditorDelegate::byteRangeFromHexRange(const CellRange &r)
{
    return CellRange{r.location / 3, r.length / 3 + (r.length % 3 != 0 ? 1 : 0)};
}

// Counts the separator behind the last byte, which hexSelectionForAscii leaves out; for a bare
// caret the two agree.
CellRange HexEditorDelegate::hexRangeFromByteRange(const CellRange &r)
{
    return CellRange{3 * r.location, 3 * r.length};
}

// Grows a selection to whole bytes without the last separator. {4, 3} starts inside byte 1: base
// is 3, the length becomes 1 + 3 = 4 and then 5, and {3, 5} covers both digits of bytes 1 and 2.
// {3, 3} loses its separator and becomes {3, 2}.
CellRange HexEditorDelegate::adjustedHexSelection(const CellRange &proposed)
{
    const qint64 l = proposed.location;
    const qint64 base = 3 * (l / 3);
    qint64 length = 0;
    if (proposed.length > 0) {
        length = l - base + proposed.length;
        if (length != 0 && length % 3 == 0)
            length -= 1;
        if (length % 3 == 1)
            length += 1;
    }
    // A bare caret goes on in the direction it was moving: right from 3 reaches 4 and jumps to 6,
    // left from 6 reaches 5 and jumps to 3. Snapping both to base would hold the caret in place
    // for the right arrow key.
    const qint64 location = length == 0 && l % 3 == 1 ? base + 3 : base;
    return CellRange{location, length};
}

CellRange HexEditorDelegate::asciiSelectionForHex(const CellRange &hex)
{
    return CellRange{hex.location / 3, hex.length / 3 + (hex.length % 3 != 0 ? 1 : 0)};
}

// Gives the same shape as adjustedHexSelection: bytes {1, 2} become {3, 5}. Zero is a case of its
// own, since 3 * 0 - 1 would be a negative length.
CellRange HexEditorDelegate::hexSelectionForAscii(const CellRange &ascii)
{
    return CellRange{3 * ascii.location, ascii.length == 0 ? 0 : 3 * ascii.length - 1};
}

HexTextView::HexTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true); // behaves as a field editor: Tab ends editing
}

// The order of the checks matters: clipboard and undo shortcuts go to the controller, caret and
// selection keys to the base class, and only what is left counts as typing. With a controller set,
// an editing key must not reach the base class, which would change the shown text but not the
// bytes.
void HexTextView::keyPressEvent(QKeyEvent *event)
{
    if (!m_controller) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event == QKeySequence::Copy)
        return m_controller->copy(this);
    if (event == QKeySequence::Cut)
        return m_controller->cut(this);
    if (event == QKeySequence::Paste)
        return m_controller->paste(this, HexEditorController::PasteForm::Text);
    if (event == QKeySequence::Undo)
        return m_controller->undo();
    if (event == QKeySequence::Redo)
        return m_controller->redo();
    if (event == QKeySequence::SelectAll || event->matches(QKeySequence::MoveToNextChar) ||
        event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::MoveToNextLine) ||
        event->matches(QKeySequence::MoveToPreviousLine) || event->key() == Qt::Key_Home ||
        event->key() == Qt::Key_End || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown ||
        (event->modifiers().testFlag(Qt::ShiftModifier) && event->text().isEmpty())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        return m_controller->deleteBackward(this);
    case Qt::Key_Delete:
        return m_controller->deleteForward(this);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore(); // ends editing as a field editor does
        return;
    default:
        break;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        m_controller->insertText(this, event->text());
}

// The offset column keeps the standard menu. In the other two, undo, cut and paste need an
// editable value, while copy needs only a selection.
void HexTextView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_controller || this == m_controller->offsetView()) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    QMenu menu;
    const bool editable = m_controller->isEditable();
    const bool hasSelection = textCursor().hasSelection();
    const bool hasText =
        QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText();
    menu.addAction(Localized("undo"), [this] { m_controller->undo(); })
        ->setEnabled(editable && m_controller->canUndo());
    menu.addSeparator();
    menu.addAction(Localized("cut"), [this] { m_controller->cut(this); })
        ->setEnabled(editable && hasSelection);
    menu.addAction(Localized("copy"), [this] { m_controller->copy(this); })->setEnabled(hasSelection);
    QMenu *paste = menu.addMenu(Localized("paste"));
    paste->menuAction()->setEnabled(editable && hasText);
    const struct
    {
        const char *key;
        HexEditorController::PasteForm form;
    } forms[] = {{"pasteasascii", HexEditorController::PasteForm::Text},
                 {"pasteashex", HexEditorController::PasteForm::Hex},
                 {"pasteasunicode", HexEditorController::PasteForm::Unicode}};
    for (const auto &f : forms)
        paste->addAction(Localized(f.key), [this, form = f.form] { m_controller->paste(this, form); })
            ->setEnabled(editable && hasText);
    menu.addAction(Localized("selectAll"), this, &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}

// Also the gate of dropEvent: a drop on the offset column or on a read-only value is ignored
// there.
bool HexTextView::canInsertFromMimeData(const QMimeData *source) const
{
    return m_controller && m_controller->isEditable() && this != m_controller->offsetView() &&
           source->hasText();
}

void HexTextView::insertFromMimeData(const QMimeData *source)
{
    // Pastes come through the controller; a drop is handled in dropEvent.
    if (m_controller && source->hasText())
        m_controller->paste(this, HexEditorController::PasteForm::Text);
}

// Besides building the data, it notes the dragged bytes in the controller, where dropText and
// dragEnded look for what to remove. The hex column hands over its digits as shown, the text
// column decoded text.
QMimeData *HexTextView::createMimeDataFromSelection() const
{
    auto *mime = new QMimeData;
    if (!m_controller)
        return mime;
    const CellRange bytes = m_controller->byteSelection(this);
    m_controller->draggedBytes = bytes;
    // selectedText ends lines with U+2029. A line feed in its place is again one character, so
    // hexToAscii's step of three still fits.
    mime->setText(this == m_controller->hexView() ? textCursor().selectedText().replace(QChar(0x2029), '\n')
                                                  : m_controller->stringWithRange(bytes));
    // The column's address serves as an identity only: dropEvent compares it with the controller's
    // two columns and never follows it.
    mime->setData(QStringLiteral("application/x-korvane-hex-source"),
                  QByteArray::number(reinterpret_cast<quintptr>(this)));
    return mime;
}

void HexTextView::dropEvent(QDropEvent *event)
{
    if (!m_controller || !canInsertFromMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    // A drag from elsewhere lacks this format and gives 0, which matches neither column.
    const QByteArray source = event->mimeData()->data(QStringLiteral("application/x-korvane-hex-source"));
    const quintptr from = source.isEmpty() ? 0 : source.toULongLong();
    const bool fromHex = from == reinterpret_cast<quintptr>(m_controller->hexView());
    const bool fromThisViewer = fromHex || from == reinterpret_cast<quintptr>(m_controller->asciiView());
    qint64 position = cursorForPosition(event->position().toPoint()).position();
    if (this == m_controller->hexView())
        position /= 3; // the start of its byte
    else
        position = m_controller->byteOfAsciiPosition(position); // after whole characters
    m_controller->dropText(this, event->mimeData()->text(), fromHex, fromThisViewer, position);
    // The moved bytes are already gone: a move would make the dragging column delete its selection
    // from the rebuilt text as well.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Holds back a left press inside the selection, because the base class would drop the selection
// before it could be dragged. The next move or release settles whether it was a drag or a click.
void HexTextView::mousePressEvent(QMouseEvent *event)
{
    const QTextCursor cursor = textCursor();
    const int at = cursorForPosition(event->position().toPoint()).position();
    if (m_controller && this != m_controller->offsetView() && event->button() == Qt::LeftButton &&
        cursor.hasSelection() && at >= cursor.selectionStart() && at < cursor.selectionEnd()) {
        m_dragPending = true;
        m_dragStart = event->position().toPoint();
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void HexTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragPending) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    if ((event->position().toPoint() - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    // Reset before exec, which runs an event loop of its own until the drop is over; later moves
    // must not start a second drag.
    m_dragPending = false;
    auto *drag = new QDrag(this);
    drag->setMimeData(createMimeDataFromSelection());
    const Qt::DropActions offered =
        m_controller->isEditable() ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
    // By the time exec returns, a drop inside this viewer has been through dropEvent: the bytes
    // have moved and the action reads as a copy, so dragEnded removes nothing more.
    const Qt::DropAction done = drag->exec(offered, Qt::CopyAction);
    if (m_controller)
        m_controller->dragEnded(this, done);
}

void HexTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragPending) {
        // A click on the selection without a drag: the caret goes where it was clicked.
        m_dragPending = false;
        setTextCursor(cursorForPosition(event->position().toPoint()));
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

// An encoding of 0 is replaced by 4. The columns and the message label are children of the main
// view and are deleted with it.
HexEditorController::HexEditorController(Editor *editor, uint64_t encoding)
    : m_editor(editor), m_encoding(encoding == 0 ? 4 : encoding), m_undoManager(new QUndoStack(this))
{
    auto *main = new QFrame;
    main->setFrameShape(QFrame::StyledPanel);
    main->setFrameShadow(QFrame::Sunken);
    main->setGeometry(2, 2, 96, 86);
    m_mainView = main;
    m_offset = new HexTextView(main);
    m_hex = new HexTextView(main);
    m_ascii = new HexTextView(main);
    m_alert = new QLabel(main);
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setStyleSheet(QStringLiteral("color: grey"));
    m_alert->setAlignment(Qt::AlignCenter);
    m_alert->setWordWrap(true);
    QFont font;
    // Courier New is tried only if Courier fails. If both fail, m_hasFont stays false, setResource
    // returns at once and the message remains.
    m_hasFont = monospacedFamily(QStringLiteral("Courier"), &font) ||
                monospacedFamily(QStringLiteral("Courier New"), &font);
    for (HexTextView *view : {m_offset, m_hex, m_ascii}) {
        view->registerController(this);
        view->setFont(font);
        // Offsets and bytes have a line end after every 16 bytes; only the text column wraps. No
        // margin: a line of 16 bytes fills the hex column's width.
        view->setWordWrapMode(view == m_ascii ? QTextOption::WrapAnywhere : QTextOption::NoWrap);
        view->document()->setDocumentMargin(0);
        view->setReadOnly(true);
        // The document's own history would record rebuilt texts; undo works on bytes, through
        // m_undoManager.
        view->setUndoRedoEnabled(false);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The three columns scroll together.
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, view](int value) {
            // A scroll bar set to the value it already has emits nothing, so the updates among the
            // three columns come to an end.
            for (HexTextView *other : {m_offset, m_hex, m_ascii})
                if (other != view)
                    other->verticalScrollBar()->setValue(value);
        });
        // Both signals are needed: a caret moving without a selection changes the position but not
        // the selection.
        connect(view, &QPlainTextEdit::selectionChanged, this, [this, view] { applySelectionFrom(view); });
        connect(view, &QPlainTextEdit::cursorPositionChanged, this,
                [this, view] { applySelectionFrom(view); });
    }
    m_offset->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_hex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_offset->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_offset->setStyleSheet(QStringLiteral("background: palette(window)"));
    main->installEventFilter(this);
    // Has to follow the loop that sets the fonts, as the hex column's width is measured with its
    // font.
    layoutColumns();
    if (!m_hasFont)
        displayMessageForInvalidInput();
}

HexEditorController::~HexEditorController()
{
    // The columns go with the main view (unless its holder took it already): nothing of theirs
    // reaches this controller any more.
    if (!m_mainView)
        return;
    for (HexTextView *view : {m_offset, m_hex, m_ascii}) {
        view->blockSignals(true);
        view->verticalScrollBar()->blockSignals(true);
    }
    delete m_mainView.data();
}

QWidget *HexEditorController::getMainView()
{
    return m_mainView;
}

bool HexEditorController::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_mainView && event->type() == QEvent::Resize)
        layoutColumns();
    return false;
}

// With enough room the hex column gets its full width and the text column the rest. Otherwise the
// text column is an 11-pixel strip at the right edge and the hex column takes what is left. For a
// hex width of 339 the change comes at 74 + 339 + 11 = 424 pixels; at 300 the text column starts
// at 289 and the hex column is 215 wide.
void HexEditorController::layoutColumns()
{
    if (!m_mainView)
        return;
    // Leaves two pixels on each side for the frame, except in a view under 4 pixels, where that
    // would give a negative size.
    const QRect content = m_mainView->width() < 4 || m_mainView->height() < 4
                              ? m_mainView->rect()
                              : m_mainView->rect().adjusted(2, 2, -2, -2);
    const int w = content.width();
    const int h = content.height();
    const int hexWidth = hexColumnWidth(m_hex->font());
    const int asciiX = kOffsetWidth + hexWidth;
    m_offset->setGeometry(content.x(), content.y(), std::min(kOffsetWidth, w), h);
    if (w >= asciiX + 11) {
        m_ascii->setGeometry(content.x() + asciiX, content.y(), w - asciiX, h);
        m_hex->setGeometry(content.x() + kOffsetWidth, content.y(), hexWidth, h);
    } else {
        m_ascii->setGeometry(content.x() + w - 11, content.y(), 11, h);
        m_hex->setGeometry(content.x() + kOffsetWidth, content.y(), std::max(w - 85, 0), h);
    }
    m_alert->setGeometry(m_hex->geometry());
}

// A byte array is taken as it is, a string is encoded with m_encoding, and a file object gives its
// data. Another type leaves the bytes null and the columns empty.
void HexEditorController::setResource(const QVariant &value)
{
    if (!m_hasFont)
        return;
    QByteArray bytes;
    if (value.userType() == QMetaType::QByteArray)
        bytes = value.toByteArray();
    else if (value.userType() == QMetaType::QString) {
        uint64_t length = 0;
        const QByteArray c = cStringFromString(value.toString(), m_encoding, &length);
        bytes = QByteArray(c.constData(), static_cast<qsizetype>(length));
    } else if (value.userType() == qMetaTypeId<FileObject>())
        bytes = value.value<FileObject>().fileData();
    // The same bytes again keep the undo history, the caret and the editable state. Null is tested
    // apart because QByteArray compares null and empty as equal; a null on either side reloads.
    if (!m_resource.isNull() && !bytes.isNull() && bytes == m_resource)
        return;
    m_resource = bytes;
    // The recorded edits hold positions in the old value and would damage the new one.
    m_undoManager->clear();
    // Otherwise the next digit typed could be taken as the second half of a byte in the old value.
    m_delegate.editedLow = false;
    // A value without its column cannot be written back: the caller with a column decides anew.
    setEditable(false);
    refreshData();
}

void HexEditorController::setResource(const QVariant &value, const DatasetFieldRef &field,
                                      const CellRange &range)
{
    if (!m_hasFont)
        return;
    if (!field || !(field->typeIsCharacters() || field->typeIsBinary() || field->typeIsBLOB() ||
                    field->typeIsFile() || field->typeIsGeometry())) {
        displayMessageForInvalidInput();
        return;
    }
    m_alert->clear();
    m_alert->hide();
    setResource(value);
    // Has to follow setResource, which switches editing off when it loads a value. File columns
    // can be viewed but not changed.
    setEditable(!m_editor->isReadOnly(field.get()) && !field->typeIsFile());
    if (!range.isNone())
        selectBytes(range);
}

void HexEditorController::displayMessageForInvalidInput()
{
    // A null value, so setResource does not take the next bytes for unchanged ones.
    m_resource = QByteArray();
    m_undoManager->clear();
    for (HexTextView *view : {m_offset, m_hex, m_ascii}) {
        const QSignalBlocker block(view);
        view->clear();
    }
    setEditable(false);
    m_alert->setText(Localized(m_hasFont ? "noseltextblobbfile" : "nocourierfont"));
    m_alert->show();
}

void HexEditorController::setEditable(bool editable)
{
    m_editable = editable;
    // Edits go through the controller; the columns only show the caret and the selection.
    for (HexTextView *view : {m_hex, m_ascii}) {
        view->setReadOnly(!editable);
        view->setAcceptDrops(editable);
    }
}

QString HexEditorController::stringWithRange(const CellRange &bytes) const
{
    if (m_resource.isEmpty())
        return QString();
    const QByteArray part = m_resource.mid(bytes.location, bytes.length);
    return stringFromCString(part.constData(), static_cast<uint64_t>(part.size()), m_encoding);
}

// The carets go back to the start, so a caller that needs a selection sets it afterwards, as
// replace does.
void HexEditorController::refreshData()
{
    const struct
    {
        HexTextView *view;
        QString text;
    } columns[] = {
        {m_offset, HexEditorDelegate::offsetRepresentation(m_resource)},
        {m_hex, HexEditorDelegate::hexRepresentation(m_resource)},
        {m_ascii, stringWithRange(CellRange{0, m_resource.size()})},
    };
    m_asciiOffsets = asciiOffsetsOf(columns[2].text);
    // setPlainText moves carets while some columns still show the old text; mirroring at that
    // moment would map positions between texts that do not match.
    m_mirroring = true;
    for (const auto &c : columns) {
        const QSignalBlocker block(c.view);
        c.view->setPlainText(c.text);
    }
    m_mirroring = false;
}

// The columns are rebuilt before the editor is told, so a listener finds them in step with the
// bytes. Should the same bytes come back through setResource, its equality check leaves history
// and caret alone.
void HexEditorController::modifyResource(const QByteArray &bytes, bool needNotification)
{
    m_resource = bytes;
    refreshData();
    if (needNotification)
        m_editor->getEditorSynchronization()->EditorDidChangeWithData(bytes, this);
}

// The hex branch relies on applySelectionFrom having snapped the selection to whole bytes.
CellRange HexEditorController::byteSelection(const HexTextView *view) const
{
    if (view == m_hex)
        return HexEditorDelegate::byteRangeFromHexRange(selectionOf(m_hex));
    if (view == m_ascii)
        return bytesOfAscii(selectionOf(m_ascii));
    return CellRange{};
}

// The byte offset of every position of the text column: a character stands for as many bytes as
// its encoding takes, or one where the bytes did not decode and show as Latin-1.
QList<qint64> HexEditorController::asciiOffsetsOf(const QString &text) const
{
    const auto encodedLength = [this](const QString &part) {
        // In UTF-8 the length follows from the code point, which saves an encoding call per
        // character.
        if (m_encoding == kStringEncodingUTF8) {
            const char32_t c =
                part.size() == 2 ? QChar::surrogateToUcs4(part[0], part[1]) : part[0].unicode();
            return static_cast<qint64>(c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4);
        }
        uint64_t length = 0;
        cStringFromString(part, m_encoding, &length);
        return static_cast<qint64>(length);
    };
    // With equal sizes each position is one byte, be the text plain ASCII or undecoded Latin-1. In
    // UTF-8 a decoded character beyond ASCII makes the sizes differ, as it has more bytes than
    // UTF-16 units.
    const bool decoded = text.size() != m_resource.size();
    QList<qint64> offsets;
    offsets.reserve(text.size() + 1);
    qint64 at = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets.append(at);
        if (!decoded) {
            ++at;
        } else if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            // Both halves of a surrogate pair get the pair's start, so a position between them
            // does not point into the middle of its bytes.
            offsets.append(at);
            at += encodedLength(text.mid(i, 2));
            ++i;
        } else {
            at += encodedLength(QString(text[i]));
        }
    }
    // One entry more than there are characters, for the caret behind the last. In UTF-8, é and a
    // are the bytes C3 A9 61 and give 0, 2, 3.
    offsets.append(at);
    return offsets;
}

// Looks up both ends, so a character counts with all its bytes: with offsets 0, 2, 3 the second
// character, {1, 1}, is byte range {2, 1}. Positions past the text are held at the last entry.
CellRange HexEditorController::bytesOfAscii(const CellRange &chars) const
{
    if (m_asciiOffsets.isEmpty())
        return CellRange{0, 0};
    const qsizetype last = m_asciiOffsets.size() - 1;
    const qint64 start = m_asciiOffsets[std::clamp<qsizetype>(chars.location, 0, last)];
    const qint64 end = m_asciiOffsets[std::clamp<qsizetype>(chars.location + chars.length, 0, last)];
    return CellRange{start, end - start};
}

qint64 HexEditorController::byteOfAsciiPosition(qint64 position) const
{
    return bytesOfAscii(CellRange{position, 0}).location;
}

// The reverse lookup, which needs the offsets in ascending order. A byte inside a character rounds
// up to the next position: with offsets 0, 2, 3 the bytes {0, 1} select the first character, but
// {1, 1} becomes an empty range at 1.
CellRange HexEditorController::asciiOfBytes(const CellRange &bytes) const
{
    const auto position = [this](qint64 byte) {
        return static_cast<qint64>(std::lower_bound(m_asciiOffsets.cbegin(), m_asciiOffsets.cend(), byte) -
                                   m_asciiOffsets.cbegin());
    };
    const qint64 start = position(bytes.location);
    return CellRange{start, position(bytes.location + bytes.length) - start};
}

void HexEditorController::selectBytes(const CellRange &bytes)
{
    select(m_ascii, asciiOfBytes(bytes));
    // Called directly because the text column emits no signal when its caret already stood there,
    // and the hex column would be left behind.
    applySelectionFrom(m_ascii);
}

// A hex selection is snapped and then carried to the text, but not mapped back, so the hex caret
// can stand inside a multi-byte character that the text column cannot split.
void HexEditorController::applySelectionFrom(QPlainTextEdit *view)
{
    if (m_mirroring || (view != m_hex && view != m_ascii))
        return;
    m_mirroring = true;
    const QSignalBlocker blockHex(m_hex);
    const QSignalBlocker blockAscii(m_ascii);
    if (view == m_hex) {
        const CellRange snapped = HexEditorDelegate::adjustedHexSelection(selectionOf(m_hex));
        // A selection already on whole bytes is left alone: select puts the anchor at the start,
        // which would turn round a selection being extended to the left.
        if (!(snapped == selectionOf(m_hex)))
            select(m_hex, snapped);
        select(m_ascii, asciiOfBytes(HexEditorDelegate::asciiSelectionForHex(snapped)));
    } else {
        select(m_hex, HexEditorDelegate::hexSelectionForAscii(bytesOfAscii(selectionOf(m_ascii))));
    }
    m_mirroring = false;
}

// The offset column is refused with a warning, a read-only value silently.
bool HexEditorController::acceptsEdit(HexTextView *view) const
{
    if (view != m_hex && view != m_ascii) {
        qWarning().noquote()
            << QStringLiteral("Inserting text into illegal object: %1").arg(view->objectName());
        return false;
    }
    return m_editable;
}

namespace {

// QUndoStack offers a command for merging only when both ids are equal and not -1.
constexpr int kHexTypingCommandId = 0x4845;

} // namespace

// One undo step of the hex viewer: the edits it stands for, undone last first.
class HexEditCommand : public QUndoCommand
{
public:
    struct Edit
    {
        qint64 location;
        QByteArray before, after;
    };
    HexEditCommand(HexEditorController *controller, Edit edit)
        : QUndoCommand(QStringLiteral("Typing")), m_controller(controller), m_edits{std::move(edit)}
    {
    }
    int id() const override { return kHexTypingCommandId; }
    // Every further edit joins the latest step.
    bool mergeWith(const QUndoCommand *other) override
    {
        m_edits += static_cast<const HexEditCommand *>(other)->m_edits;
        return true;
    }
    void undo() override
    {
        // A later edit's location counts the bytes as the earlier edits left them, so undo starts
        // with the latest. The hex digits 4 and 1 typed at 0 are recorded as nothing to 04 and 04
        // to 41; undo puts back 04, then removes it.
        for (auto it = m_edits.crbegin(); it != m_edits.crend(); ++it)
            m_controller->replace(CellRange{it->location, it->after.size()}, it->before);
    }
    void redo() override
    {
        // QUndoStack calls redo from within push, when the bytes are already changed; without the
        // flag the edit would be made twice. Later calls use replace, which pushes no command of
        // its own.
        if (m_applied) {
            m_applied = false; // pushed after the edit was made
            return;
        }
        for (const Edit &e : m_edits)
            m_controller->replace(CellRange{e.location, e.before.size()}, e.after);
    }

private:
    HexEditorController *m_controller;
    QList<Edit> m_edits;
    bool m_applied = true;
};

// Returns the removed bytes for the undo step and leaves the caret behind the new ones. A range
// outside the value is clamped: {10, 5} on 8 bytes appends at 8.
QByteArray HexEditorController::replace(const CellRange &range, const QByteArray &bytes)
{
    const qint64 location = std::clamp<qint64>(range.location, 0, m_resource.size());
    const qint64 length = std::clamp<qint64>(range.length, 0, m_resource.size() - location);
    const QByteArray before = m_resource.mid(location, length);
    QByteArray changed = m_resource;
    changed.replace(location, length, bytes);
    modifyResource(changed, true);
    const CellRange caret{location + bytes.size(), 0};
    select(m_ascii, asciiOfBytes(caret));
    applySelectionFrom(m_ascii);
    // The caret mirrored from the text stands on a whole character: after C3 becomes C4 in C3 A9,
    // the byte caret 1 is shown as 2. Hex typing needs the exact place, since insertText expects
    // the second digit there.
    if (m_hex->hasFocus())
        select(m_hex, HexEditorDelegate::hexRangeFromByteRange(caret));
    return before;
}

void HexEditorController::editData(const CellRange &range, const QByteArray &bytes)
{
    // Clamped as in replace, so the undo step records where the bytes really went.
    const qint64 location = std::clamp<qint64>(range.location, 0, m_resource.size());
    const QByteArray before = replace(range, bytes);
    m_undoManager->push(new HexEditCommand(this, {location, before, bytes}));
}

bool HexEditorController::canUndo() const
{
    return m_undoManager->canUndo();
}

void HexEditorController::undo()
{
    if (m_editable)
        m_undoManager->undo();
}

void HexEditorController::redo()
{
    if (m_editable)
        m_undoManager->redo();
}

void HexEditorController::insertText(HexTextView *view, const QString &text)
{
    if (!acceptsEdit(view))
        return;
    const CellRange sel = byteSelection(view);
    const QByteArray typed = text.toUtf8();
    if (view == m_ascii) {
        editData(sel, typed);
        m_delegate.editedLowLoc = sel.location + 1;
        return;
    }
    for (char c : typed)
        if (!isHexDigit(c))
            return; // one wrong character cancels the whole insertion
    CellRange target = sel;
    // A first digit inserts a new byte and marks it as open; the next digit at the caret behind it
    // completes it, also in a later call. Typing 4 and 1 gives 0x04, then 4 * 16 + 1 = 0x41. If
    // the caret has moved meanwhile, the location no longer matches and the digit begins another
    // byte.
    for (char c : typed) {
        const int d = hexValue(c);
        if (m_delegate.editedLow && m_delegate.editedLowLoc == target.location && target.location > 0) {
            const uchar old = static_cast<uchar>(m_resource[target.location - 1]);
            const CellRange low{target.location - 1, 1};
            editData(low, QByteArray(1, static_cast<char>((old * 16 + d) % 256)));
            m_delegate.editedLow = false;
            m_delegate.editedLowLoc = low.location + 1;
            target = CellRange{low.location + 1, 0};
        } else {
            editData(target, QByteArray(1, static_cast<char>(d)));
            m_delegate.editedLow = true;
            m_delegate.editedLowLoc = target.location + 1;
            // The range is empty from here on, so a selection is replaced once and further digits
            // do not overwrite what follows.
            target = CellRange{target.location + 1, 0};
        }
    }
}

// Without a selection the hex column loses the byte before the caret, the text column the whole
// character: with offsets 0, 2, 3 and the caret at 1 the bytes {0, 2} go. At the start nothing
// happens.
void HexEditorController::deleteBackward(HexTextView *view)
{
    if (!acceptsEdit(view))
        return;
    const CellRange sel = byteSelection(view);
    if (sel.length > 0)
        editData(sel, {});
    else if (sel.location > 0)
        editData(view == m_ascii ? bytesOfAscii(CellRange{selectionOf(m_ascii).location - 1, 1})
                                 : CellRange{sel.location - 1, 1},
                 {});
}

void HexEditorController::deleteForward(HexTextView *view)
{
    if (!acceptsEdit(view))
        return;
    const CellRange sel = byteSelection(view);
    if (sel.length > 0)
        editData(sel, {});
    else if (sel.location < m_resource.size()) {
        // In the text column the character after the caret goes, all its bytes.
        editData(view == m_ascii ? bytesOfAscii(CellRange{selectionOf(m_ascii).location, 1})
                                 : CellRange{sel.location, 1},
                 {});
        selectBytes(CellRange{sel.location, 0});
    }
}

// Without a selection nothing changes and no undo step is recorded.
void HexEditorController::clear(HexTextView *view)
{
    if (acceptsEdit(view) && byteSelection(view).length > 0)
        editData(byteSelection(view), {});
}

// Both columns copy decoded text, so the hex column puts characters on the clipboard, not digits.
// The value need not be editable.
void HexEditorController::copy(HexTextView *view)
{
    if (view != m_hex && view != m_ascii) {
        qWarning().noquote()
            << QStringLiteral("Pasting text into illegal object: %1").arg(view->objectName());
        return;
    }
    QApplication::clipboard()->setText(stringWithRange(byteSelection(view)));
}

// Copies while the bytes are still there. On a read-only value clear is refused and only the copy
// remains.
void HexEditorController::cut(HexTextView *view)
{
    copy(view);
    clear(view);
}

void HexEditorController::paste(HexTextView *view, PasteForm form)
{
    if (view != m_hex && view != m_ascii) {
        qWarning().noquote()
            << QStringLiteral("Pasting text into illegal object: %1").arg(view->objectName());
        return;
    }
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!m_editable || !mime || !mime->hasText())
        return;
    const QString text = mime->text();
    QByteArray bytes;
    // The letter A becomes 41 as Text, its written digits and separator 34 31 20 as Hex, and FF FE
    // 41 00 as Unicode: little-endian UTF-16 behind its byte order mark.
    switch (form) {
    case PasteForm::Text:
        bytes = text.toUtf8();
        break;
    case PasteForm::Hex:
        bytes = HexEditorDelegate::hexRepresentation(text.toUtf8()).toLatin1();
        break;
    case PasteForm::Unicode:
        bytes = QByteArray("\xFF\xFE", 2);
        for (QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        break;
    }
    editData(byteSelection(view), bytes);
}

void HexEditorController::dragEnded(HexTextView *view, Qt::DropAction action)
{
    // Taken and reset first, so the range does not linger into a later drag when the method
    // returns early.
    const CellRange dragged = draggedBytes;
    draggedBytes = {};
    if (action != Qt::MoveAction || dragged.length <= 0 || !acceptsEdit(view))
        return;
    editData(dragged, {});
}

// A drop from this viewer is a move: the dragged bytes are removed, then inserted at the new
// place, and both edits join one undo step. Text from the hex column is read as digits, so 41 42
// carries two bytes.
void HexEditorController::dropText(HexTextView *view, const QString &text, bool fromHex, bool fromThisViewer,
                                   qint64 bytePosition)
{
    if (!acceptsEdit(view))
        return;
    const QByteArray bytes = fromHex ? HexEditorDelegate::hexToAscii(text) : text.toUtf8();
    qint64 at = bytePosition;
    if (fromThisViewer && draggedBytes.length > 0) {
        editData(draggedBytes, {});
        // The drop position was counted before the removal: bytes {2, 3} dropped at 7 land at 7 -
        // 3 = 4. A drop inside the dragged range, say at 4, would come to 1 and is held at 2.
        if (at > draggedBytes.location)
            at = std::max(draggedBytes.location, at - draggedBytes.length);
    }
    draggedBytes = {};
    editData(CellRange{at, 0}, bytes);
    selectBytes(CellRange{at, bytes.size()});
}
