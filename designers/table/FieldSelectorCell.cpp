/*
 * Draws a grid cell as text with a button at its right edge and opens the field-selection sheet
 * when that button is released. The page supplies the row's data through the optional functions in
 * Rows, which doSelectFields gathers into an Opening for a new controller. One delegate holds at
 * most one sheet and remembers its cell in m_target, through which setCustomValue writes the
 * resulting text to the model. removePane ends that state, after which another row can be opened.
 */
#include "designers/table/FieldSelectorCell.h"
#include "designers/table/ViewBasedFieldSelectionController.h"

#include "designers/table/FieldSelectionController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

const QString kButtonTitle = QStringLiteral("…");

// Without an option the application font is used, which gives one width for a whole grid.
QSize buttonSize(const QStyleOptionViewItem *option)
{
    const QFontMetrics metrics(option ? option->font : QApplication::font());
    return {metrics.horizontalAdvance(kButtonTitle) + 12, metrics.height() + 2};
}

} // namespace

FieldSelectorCell::FieldSelectorCell(QAbstractItemView *grid, int cellType, Rows rows)
    : QStyledItemDelegate(grid), m_parentView(grid), m_fscType(cellType), m_rows(std::move(rows))
{
}

// The sheet was handed a pointer to this delegate, so it is closed before the delegate goes away.
FieldSelectorCell::~FieldSelectorCell()
{
    if (m_pane)
        m_pane->close();
}

QRect FieldSelectorCell::buttonRect(const QRect &cell) const
{
    const int width = buttonSize(nullptr).width() + 3;
    // QRect's right() is the last column inside the rectangle, hence the + 1: a cell from 0 to 99
    // with width 30 gives a button from 70 to 99. Painting and hit testing both use this rectangle
    // and so agree.
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void FieldSelectorCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // A missing function counts as yes, here and for buttonEnabled.
    const bool button = !m_rows.hasButton || m_rows.hasButton(index.row());
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    if (!button) {
        text.state &= ~QStyle::State_Enabled;
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &text, painter, option.widget);
        return;
    }
    const QRect slice = buttonRect(option.rect);
    // The text ends just before the button, so a long field list is shortened instead of running
    // beneath it.
    text.rect.setRight(slice.left() - 1);
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &text, painter, option.widget);
    QStyleOptionButton push;
    push.rect = slice.adjusted(1, 1, -1, -1);
    push.text = kButtonTitle;
    push.state = QStyle::State_Raised;
    if (!m_rows.buttonEnabled || m_rows.buttonEnabled(index.row()))
        push.state |= QStyle::State_Enabled;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &push, painter, option.widget);
}

QSize FieldSelectorCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    const QSize button = buttonSize(&option);
    return {text.width() + button.width(), text.height() + button.height()};
}

bool FieldSelectorCell::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool button = !m_rows.hasButton || m_rows.hasButton(index.row());
    const bool enabled = !m_rows.buttonEnabled || m_rows.buttonEnabled(index.row());
    // Returning false leaves the event to the view, so a click on the text still selects the cell
    // as usual.
    if (!button || !buttonRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    // The press is consumed too, but the sheet opens only on release, so one click opens it once.
    if (event->type() == QEvent::MouseButtonRelease && enabled)
        doSelectFields(index);
    // A click on the button, enabled or not, never starts an edit.
    return true;
}

void FieldSelectorCell::doSelectFields(const QModelIndex &index)
{
    if (!m_parentView || !index.isValid())
        return;
    const int row = index.row();
    // While a sheet is open it stays bound to the row it was opened at; a call for another row
    // only shows it again there.
    if (!m_pane) {
        FieldSelectionController::Opening opening;
        opening.context = m_rows.context ? m_rows.context(row) : FieldSelectionContext{m_fscType};
        // The delegate's own type overrides whatever mode the page put into the context.
        opening.context.mode = m_fscType;
        opening.definition = m_rows.objectDef ? m_rows.objectDef(row) : nullptr;
        opening.cellText = index.data(Qt::DisplayRole).toString();
        opening.source = m_rows.source ? m_rows.source() : QStringList();
        opening.referenceFields = m_rows.referenceFields ? m_rows.referenceFields(row) : QStringList();
        opening.tableToRefer = m_rows.tableToRefer ? m_rows.tableToRefer() : QString();
        if (m_rows.pgLists)
            opening.pg = m_rows.pgLists();
        // A persistent index follows its row when rows are inserted or removed above it, so the
        // text still reaches the right cell.
        m_target = index;
        m_pane = _useViewBase
                     ? new ViewBasedFieldSelectionController(this, std::move(opening), m_parentView->window())
                     : new FieldSelectionController(this, std::move(opening), m_parentView->window());
    }
    // Computed on each showing, since the grid may have scrolled or moved. The viewport does the
    // mapping because visualRect uses its coordinates.
    const QRect cell = m_parentView->visualRect(m_target);
    m_pane->PrepareShow(QRect(m_parentView->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
    if (m_rows.windowOpened)
        m_rows.windowOpened(true);
}

void FieldSelectorCell::setCustomValue(const QString &text)
{
    // The index turns invalid when its row is removed while the sheet is open, and the text is
    // then dropped.
    if (!m_parentView || !m_target.isValid())
        return;
    m_parentView->model()->setData(m_target, text, Qt::EditRole);
}

void FieldSelectorCell::removePane()
{
    // Only forgets the sheet and does not close or delete it. With the pointer cleared, the next
    // doSelectFields builds a new one from fresh data.
    m_pane = nullptr;
    m_target = QPersistentModelIndex();
    if (m_rows.windowOpened)
        m_rows.windowOpened(false);
}
