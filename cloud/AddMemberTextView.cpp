/*
 * Offers account ID completions while addresses are typed and puts the chosen one into the text.
 * complete() finds the word at the caret, stores the matches in m_suggestions, has fillRows()
 * build one table row per match in the same order, selects the first row and shows the panel.
 * keyPressEvent() steers the open list and hands confirmation to insert(), which uses the table's
 * current row as an index into m_suggestions. m_lastPosition, set by complete(), ties the parts
 * together: caretMoved() closes the panel by it and the undo grouping compares the caret with it.
 * setAutoCompleteList() has to come first, since an empty list never opens the panel.
 */
#include "cloud/AddMemberTextView.h"

#include "cloud/ProjectMember.h"
#include "cloud/QCXActivityItem.h"
#include "platform/UserDefaults.h"
#include "ui/controls/KRVViews.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Separators of the word at the caret.
bool IsWordSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c.isSpace();
}

} // namespace

// The saved map is read afresh on each call, and a missing setting simply converts to an empty
// map. The final null check covers an unknown ID as well as a file that is gone or cannot be
// decoded, so a row gets the default picture in all these cases.
QImage imageForCompletion(const QString &korvaneId)
{
    const QVariantMap paths =
        UserDefaults::standard().value(QStringLiteral("autoCompleteAvatarLocalPaths")).toMap();
    const QString path = paths.value(korvaneId).toString();
    const QImage image = path.isEmpty() ? QImage() : QImage(path);
    return image.isNull() ? QCXActivityItem::defaultAvatar() : image;
}

AddMemberTextView::AddMemberTextView(QWidget *parent) : TextViewWithPlaceHolder(parent)
{
    // A floating list that neither takes the focus nor hides while a modal window runs.
    m_autocompletePanel = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                               Qt::WindowStaysOnTopHint);
    m_autocompletePanel->setAttribute(Qt::WA_ShowWithoutActivating);
    // Focus stays in the text field, because the arrow, Return and Escape keys that control the
    // list are handled in its keyPressEvent().
    m_autocompletePanel->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(m_autocompletePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_autocompleteTableView = new QTableWidget(0, 1, m_autocompletePanel);
    m_autocompleteTableView->setFocusPolicy(Qt::NoFocus);
    m_autocompleteTableView->horizontalHeader()->hide();
    m_autocompleteTableView->verticalHeader()->hide();
    // Every row must be exactly 36 + 3 = 39 pixels high, because complete() computes the panel
    // height from the number of rows.
    m_autocompleteTableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_autocompleteTableView->verticalHeader()->setDefaultSectionSize(kRowHeight + kRowSpacing);
    m_autocompleteTableView->horizontalHeader()->setStretchLastSection(true);
    m_autocompleteTableView->setShowGrid(false);
    m_autocompleteTableView->setFrameShape(QFrame::NoFrame);
    m_autocompleteTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_autocompleteTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click means "insert this row", so it must not open an item editor.
    m_autocompleteTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_autocompleteTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_autocompleteTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_autocompleteTableView->setStyleSheet(
        QStringLiteral("QTableWidget { background: rgb(232, 232, 232); }"));
    layout->addWidget(m_autocompleteTableView);
    connect(m_autocompleteTableView, &QTableWidget::cellDoubleClicked, this, [this] { insert(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, &AddMemberTextView::caretMoved);
}

// Nothing is deleted by hand: the panel is a child of this widget and the table a child of the
// panel, so Qt's parent ownership frees both.
AddMemberTextView::~AddMemberTextView() = default;

QStringList AddMemberTextView::completionsForPartialWordRange(const QString &text, const QStringList &list)
{
    // split() returns at least one part even for empty text, so constLast() has an element to
    // read. For "alpha; al" the parts are "alpha" and " al"; the trimmed "al" finds "alpha" and
    // "alpine" but not "Alpine".
    const QString last = TrimSpacesAndTabs(AddressParts(text).constLast());
    QStringList found;
    if (last.isEmpty())
        return found;
    for (const QString &id : list)
        if (id.startsWith(last, Qt::CaseSensitive))
            found.append(id);
    return found;
}

int AddMemberTextView::boldPrefixLength(const QString &id, const QString &word)
{
    // A word longer than the ID fails startsWith(), so the result never exceeds the ID's length
    // and fillRows() can split the ID there.
    return !word.isEmpty() && id.startsWith(word, Qt::CaseInsensitive) ? int(word.size()) : 0;
}

bool AddMemberTextView::panelVisible() const
{
    // The QPointer turns null once the panel is destroyed, so a late caret signal gets false here
    // instead of reaching a dead widget.
    return m_autocompletePanel && m_autocompletePanel->isVisible();
}

void AddMemberTextView::complete()
{
    const QString text = toPlainText();
    const int caret = textCursor().position();
    // Walks back from the caret to the start of the word, then forward to its end. With "alpha;
    // al" and the caret at 9, start becomes 7 and end 9, which gives "al".
    int start = caret;
    while (start > 0 && !IsWordSeparator(text[start - 1]))
        --start;
    int end = start;
    while (end < text.size() && !IsWordSeparator(text[end]))
        ++end;
    m_substring = text.mid(start, end - start);
    // With no word character directly before the caret there is nothing typed to complete, even if
    // a word begins right after it.
    if (m_substring.isEmpty() || start == caret) {
        dismissAutoCompletePanel();
        return;
    }
    m_suggestions = completionsForPartialWordRange(text, m_autoCompleteList);
    if (m_suggestions.isEmpty()) {
        dismissAutoCompletePanel();
        return;
    }
    // Recorded only when there is a list to show; caretMoved() measures its distance from here.
    m_lastPosition = caret;
    // The rows must exist before one is selected, as selectRow() ignores indexes outside the
    // table. Starting on the first row lets Return accept the top match at once.
    fillRows();
    selectRow(0);
    // Two matches give 2 * 39 = 78 pixels; eight are capped at five rows, 195 pixels, and the rest
    // is reached by scrolling.
    const int height = int(qMin<qsizetype>(m_suggestions.size(), kVisibleRows)) * (kRowHeight + kRowSpacing);
    m_autocompletePanel->setFixedSize(kPanelWidth, height);
    // Hung below the word, a little to its left.
    QTextCursor wordStart = textCursor();
    wordStart.setPosition(start);
    // cursorRect() answers in viewport coordinates, while the panel is a window of its own and is
    // moved in screen coordinates.
    const QRect word = cursorRect(wordStart);
    m_autocompletePanel->move(viewport()->mapToGlobal(QPoint(word.left() - 50, word.bottom())));
    m_autocompletePanel->show(); // kept above the window by its flags
}

void AddMemberTextView::fillRows()
{
    QTableWidget *table = m_autocompleteTableView;
    table->clearContents();
    table->setRowCount(int(m_suggestions.size()));
    for (int row = 0; row < m_suggestions.size(); ++row) {
        const QString &id = m_suggestions[row];
        // The row's view shows the ID; the item only carries it, so it is not drawn twice.
        auto *item = new QTableWidgetItem;
        item->setData(Qt::UserRole, id);
        item->setToolTip(PlainToolTip(id));
        // The table takes ownership of the item and of the cell widget set below; setting a new
        // widget in a cell deletes the one left from the previous list.
        table->setItem(row, 0, item);
        auto *view = new QWidget;
        view->setFixedSize(kPanelWidth, 38);
        auto *avatar = new KRVRoundedImageView(view);
        avatar->setGeometry(3, 3, 32, 32);
        avatar->setImage(imageForCompletion(id));
        auto *label = new QLabel(view);
        label->setGeometry(40, 6, 190, 20);
        label->setTextFormat(Qt::RichText);
        const int bold = boldPrefixLength(id, m_substring);
        // The ID is escaped because the label renders rich text. Both parts go into a single arg()
        // call, so a "%2" inside an ID is not taken for a placeholder. For "alpine" and the word
        // "al", "al" is bold and "pine" plain.
        label->setText(
            QStringLiteral("<b>%1</b>%2").arg(id.left(bold).toHtmlEscaped(), id.mid(bold).toHtmlEscaped()));
        label->setToolTip(PlainToolTip(id));
        // Lets clicks fall through the label, and below through the avatar, to the plain row view,
        // which leaves them to the table for selection and double click.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        table->setCellWidget(row, 0, view);
    }
}

void AddMemberTextView::selectRow(int row)
{
    // This check is what stops the arrow keys at the ends: Up on row 0 asks for -1 and nothing
    // changes.
    if (row < 0 || row >= m_autocompleteTableView->rowCount())
        return;
    m_autocompleteTableView->selectRow(row);
    m_autocompleteTableView->scrollToItem(m_autocompleteTableView->item(row, 0));
}

void AddMemberTextView::dismissAutoCompletePanel()
{
    if (panelVisible())
        m_autocompletePanel->hide();
}

void AddMemberTextView::insert()
{
    const int row = m_autocompleteTableView->currentRow();
    const bool selected = !m_autocompleteTableView->selectedItems().isEmpty();
    // The current row can outlive the selection, so both are checked. Without a valid choice the
    // text stays as it is and the panel just closes.
    if (selected && row >= 0 && row < m_suggestions.size()) {
        QTextCursor cursor = textCursor();
        const int caret = cursor.position();
        cursor.setPosition(qMax(0, caret - int(m_substring.size())));
        // KeepAnchor selects the typed characters, so insertText() replaces them rather than
        // adding to them.
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        cursor.insertText(m_suggestions[row] + QStringLiteral(", "));
        setTextCursor(cursor);
    }
    dismissAutoCompletePanel();
}

void AddMemberTextView::caretMoved()
{
    // One step is tolerated so that typing the next letter does not close the list: prepared at 5,
    // it stays at 6 and closes at 7.
    if (qAbs(textCursor().position() - m_lastPosition) > 1)
        dismissAutoCompletePanel();
}

void AddMemberTextView::keyPressEvent(QKeyEvent *event)
{
    const bool visible = panelVisible();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // The key is consumed while the list is open, so no line break or tab enters the text.
        if (visible) {
            insert();
            return;
        }
        break;
    case Qt::Key_Space:
        dismissAutoCompletePanel();
        break;
    case Qt::Key_Backspace:
        dismissAutoCompletePanel();
        m_isBackSpace = true;
        break;
    case Qt::Key_Delete:
        m_isBackSpace = true;
        break;
    // Escape toggles the list and never reaches the base class.
    case Qt::Key_Escape:
        if (visible)
            dismissAutoCompletePanel();
        else
            complete();
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (visible) {
            // The selection stays within the list at either end.
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            selectRow(m_autocompleteTableView->currentRow() + step);
            return;
        }
        break;
    default:
        break;
    }
    // Undo steps: a typed change joins the step before it only while the caret stays where the list
    // was last prepared; any other change ends its step (the document alone would merge every run of
    // typing). Undo and redo themselves end the step and are left alone.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        m_undoJoinPosition = -1;
        TextViewWithPlaceHolder::keyPressEvent(event);
        return;
    }
    // Comparing revisions tells keys that changed the text from those that only moved the caret;
    // the latter leave m_undoJoinPosition alone.
    const int revision = document()->revision();
    // An edit block belongs to the document, so opening it on this copy also covers what the base
    // class does through the field's own cursor.
    QTextCursor step = textCursor();
    if (m_undoJoinPosition >= 0 && step.position() == m_undoJoinPosition)
        step.joinPreviousEditBlock();
    else
        step.beginEditBlock();
    TextViewWithPlaceHolder::keyPressEvent(event);
    // The document holds back its change signals until the block closes, so a connected slot that
    // calls complete() can update m_lastPosition here, before it is compared below.
    step.endEditBlock();
    if (document()->revision() != revision) {
        const int caret = textCursor().position();
        m_undoJoinPosition = caret == m_lastPosition ? caret : -1;
    }
}
