/*
 * Extends Qt's tree view so that rows are addressed by visible position and input goes through
 * optional callbacks. The event overrides turn an index into a row by walking the shown rows, then
 * ask the delegate or data source what to do. Selection requests pass through the model that
 * setModel installs, which may refuse them, so a caller has to look at the selection afterwards.
 * Key, mouse and focus handling share m_lastSelectedRow, and with the last click time it decides
 * whether a press starts a delayed rename.
 */
#include "ui/controls/ColorOutlineView.h"

#include "ui/controls/BorderView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

QString TypeSelectRun::append(const QString &characters, qint64 nowMs)
{
    // The gap is measured from the previous key, not from the start of the run: keys at 0, 900 and
    // 1800 ms form one string, while a pause of 1001 ms starts a new one. The length is tested
    // before appending.
    if (nowMs - m_lastKeyInTime > 1000 || m_search.size() >= 256)
        m_search.clear();
    m_lastKeyInTime = nowMs;
    m_search += characters;
    return m_search;
}

// Exact matches get a pass of their own so that a longer name higher up can't hide one: for rows
// "table10", "table1" and search "table1" the answer is 1, not 0.
int TypeSelectMatch(const QStringList &rowTexts, const QString &search)
{
    for (qsizetype row = 0; row < rowTexts.size(); ++row) {
        if (rowTexts[row].toLower() == search)
            return int(row);
    }
    for (qsizetype row = 0; row < rowTexts.size(); ++row) {
        if (rowTexts[row].toLower().startsWith(search))
            return int(row);
    }
    return -1;
}

VetoingSelectionModel::VetoingSelectionModel(QAbstractItemModel *model, ColorOutlineView *view)
    : QItemSelectionModel(model, view), m_view(view)
{
}

// Only the two ends of the range are put to the delegate: a selection over rows 3 to 6 asks about
// 3, then 6, and a single row is asked about once. One refusal rejects the whole change.
bool VetoingSelectionModel::allowed(const QItemSelection &selection,
                                    QItemSelectionModel::SelectionFlags command) const
{
    const auto &ask = m_view->colorDelegate().shouldSelectRow;
    // Commands without the Select bit, such as clearing or deselecting, pass unasked.
    if (!ask || !(command & QItemSelectionModel::Select) || selection.isEmpty())
        return true;
    int first = -1, last = -1;
    for (const QModelIndex &index : selection.indexes()) {
        const int row = m_view->rowForIndex(index);
        if (row < 0)
            continue;
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    if (first < 0)
        return true;
    // Without Clear the old selection stays, which the delegate sees as extending.
    const bool extend = !(command & QItemSelectionModel::Clear);
    if (!ask(m_view, first, extend))
        return false;
    return first == last || ask(m_view, last, extend);
}

void VetoingSelectionModel::select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    // The base turns a single index into a selection and calls the overload below.
    QItemSelectionModel::select(index, command);
}

void VetoingSelectionModel::select(const QItemSelection &selection,
                                   QItemSelectionModel::SelectionFlags command)
{
    // A refused command is dropped whole, its Clear part included, so the previous selection
    // survives.
    if (allowed(selection, command))
        QItemSelectionModel::select(selection, command);
}

ColorOutlineView::ColorOutlineView(QWidget *parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_doubleAction)
            m_doubleAction();
    });
    m_pendingRename.setSingleShot(true);
    connect(&m_pendingRename, &QTimer::timeout, this, [this] {
        if (m_delegate.editTableColumn)
            m_delegate.editTableColumn(this, m_pendingRenameColumn, QModelIndex());
    });
}

void ColorOutlineView::setModel(QAbstractItemModel *model)
{
    // Fetched first because the base replaces the selection model without deleting it.
    QItemSelectionModel *old = selectionModel();
    QTreeView::setModel(model);
    // The base has just installed a plain selection model; replacing it puts the veto in force.
    // Connections made to the former selection model's signals don't carry over.
    setSelectionModel(new VetoingSelectionModel(model, this));
    if (old)
        old->deleteLater();
}

qint64 ColorOutlineView::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// Walks the shown rows from the top, so the cost grows with the row's position. With A expanded
// over A1 and followed by B, B is row 2; once A is collapsed, B is row 1 and A1 gives -1.
int ColorOutlineView::rowForIndex(const QModelIndex &index) const
{
    if (!index.isValid() || !model())
        return -1;
    const QModelIndex target = index.sibling(index.row(), 0);
    int row = 0;
    for (QModelIndex i = model()->index(0, 0, rootIndex()); i.isValid(); i = indexBelow(i), ++row) {
        if (i == target)
            return row;
    }
    return -1;
}

QModelIndex ColorOutlineView::indexForRow(int row) const
{
    if (row < 0 || !model())
        return {};
    QModelIndex i = model()->index(0, 0, rootIndex());
    for (int n = 0; n < row && i.isValid(); ++n)
        i = indexBelow(i);
    return i;
}

int ColorOutlineView::numberOfRows() const
{
    int rows = 0;
    if (model()) {
        for (QModelIndex i = model()->index(0, 0, rootIndex()); i.isValid(); i = indexBelow(i))
            ++rows;
    }
    return rows;
}

int ColorOutlineView::selectedRow() const
{
    int first = -1;
    if (!selectionModel())
        return first;
    // Selected indexes come in no promised row order and once per column, hence the search for the
    // smallest.
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        const int row = rowForIndex(index);
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

void ColorOutlineView::selectRowAlone(int row)
{
    const QModelIndex index = indexForRow(row);
    if (!index.isValid())
        return;
    // The row becomes current before the selection changes: listeners of that change read the current row.
    const QPersistentModelIndex previous = selectionModel()->currentIndex();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A veto shows only as the row staying unselected; the current index has moved by then and
    // goes back without touching the selection.
    if (!selectionModel()->isSelected(index))
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::NoUpdate);
}

bool ColorOutlineView::typeSelect(const QString &characters)
{
    const QString search = m_typeSelect.append(characters, now());
    QStringList texts;
    for (QModelIndex i = model() ? model()->index(0, 0, rootIndex()) : QModelIndex(); i.isValid();
         i = indexBelow(i))
        texts << i.data(Qt::DisplayRole).toString();
    const int row = TypeSelectMatch(texts, search);
    if (row < 0)
        return false;
    selectRowAlone(row);
    scrollTo(indexForRow(row));
    m_lastSelectedRow = row;
    return true;
}

void ColorOutlineView::keyPressEvent(QKeyEvent *event)
{
    // A key the name editor passes on (Return, Escape) ends the rename there: the typed name is
    // committed first, so the row's own actions must not run over it.
    if (state() == QAbstractItemView::EditingState) {
        event->ignore();
        return;
    }
    // Return, Escape and the delete keys end here whether or not they have anything to act on, so
    // the tree view never sees them and they add nothing to the type-select run.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_doubleAction)
            m_doubleAction();
        return;
    case Qt::Key_Escape:
        if (selectedRow() >= 0 && m_dataSource.DeselectMajoroutlineview)
            m_dataSource.DeselectMajoroutlineview();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!(event->modifiers() & Qt::ShiftModifier) && selectedRow() >= 0 && m_dataSource.DeleteOutlineView)
            m_dataSource.DeleteOutlineView(this);
        return;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        // A modifier pressed alone types nothing: the run goes on with the key it modifies
        // (Shift for '_' or a capital).
        QTreeView::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Keys without text (arrows, function keys) still extend the run with a character no row
    // text holds, so they match nothing and reach the inherited handling.
    const QString characters = event->text().isEmpty() ? QString(QChar(0xF700)) : event->text();
    if (typeSelect(characters))
        return;
    QTreeView::keyPressEvent(event);
    m_lastSelectedRow = selectedRow();
}

void ColorOutlineView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTreeView::closeEditor(editor, hint);
        return;
    }
    // Tab and Backtab move the rename on only to a row the delegate lets the user rename; the
    // typed name is already committed.
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex next =
        moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid())
        return;
    // Selected before the delegate is asked, so Tab can move on a row even where no edit opens.
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (m_delegate.shouldEditTableColumn && m_delegate.shouldEditTableColumn(this, next.column(), next))
        edit(next);
}

void ColorOutlineView::mousePressEvent(QMouseEvent *event)
{
    m_pendingRename.stop();
    QTreeView::mousePressEvent(event);
    const qint64 t = now();
    const int interval = QApplication::styleHints()->mouseDoubleClickInterval();
    // With a double-click interval of 400 ms the previous press must lie more than 1400 ms back:
    // presses on row 3 at 5000 and 7000 start the timer, and the rename runs at about 7400 unless
    // another press, a double click or a drag stops it.
    if (m_lastClickedTime >= 0 && t - m_lastClickedTime > interval + 1000) {
        const QModelIndex index = indexAt(event->position().toPoint());
        const int row = rowForIndex(index);
        const int column = columnAt(event->position().toPoint().x());
        // Not at once: this press may be the first of a double click, which opens the row instead.
        if (row >= 0 && row == m_lastSelectedRow && m_delegate.shouldEditTableColumn &&
            m_delegate.shouldEditTableColumn(this, column, index) && m_delegate.editTableColumn) {
            m_pendingRenameColumn = column;
            m_pendingRename.start(interval);
        }
    }
    // Updated after the test above, which needs the row selected before this press.
    m_lastSelectedRow = selectedRow();
    m_lastClickedTime = t;
}

void ColorOutlineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click arrives here and not in mousePressEvent, so the timer has
    // to be stopped here too.
    m_pendingRename.stop();
    QTreeView::mouseDoubleClickEvent(event);
}

void ColorOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = m_menu;
    if (m_delegate.menuForRow) {
        const int row = rowForIndex(indexAt(event->pos()));
        // The selection is brought in line with the click before the delegate is asked for its
        // menu: empty space clears it, an unselected row replaces it, and a click inside a
        // multiple selection keeps it. The delegate gets -1 for empty space.
        if (row < 0)
            clearSelection();
        else if (!selectionModel()->isSelected(indexForRow(row)))
            selectRowAlone(row);
        setFocus(Qt::MouseFocusReason);
        if (QMenu *rowMenu = m_delegate.menuForRow(this, row))
            menu = rowMenu;
    }
    // popup returns at once, so the menu has to outlive this call; the view doesn't delete it.
    if (menu)
        menu->popup(event->globalPos());
}

void ColorOutlineView::focusInEvent(QFocusEvent *event)
{
    if (m_delegate.removeSelectionOnObjectList)
        m_delegate.removeSelectionOnObjectList();
    // The click that focuses the list never starts an edit.
    m_lastClickedTime = -1;
    m_lastSelectedRow = -1;
    QTreeView::focusInEvent(event);
}

void ColorOutlineView::selectAll()
{
    if (m_delegate.shouldUseCustomSelectAll && m_delegate.shouldUseCustomSelectAll(this)) {
        if (m_delegate.customSelectAll)
            m_delegate.customSelectAll(this);
        return;
    }
    QTreeView::selectAll();
}

void TextureColorOutlineView::paintEvent(QPaintEvent *event)
{
    if (m_seamlessTextureAlpha != 0) {
        // The block ends this painter before the base opens its own on the viewport; a widget
        // takes one active painter at a time.
        QPainter painter(viewport());
        drawSeamlessTexture(m_seamlessTextureAlpha, painter, viewport()->rect());
    }
    ColorOutlineView::paintEvent(event);
}

QRectF ConnectionRowColorRect(const QRectF &rowRect, int level, double indent)
{
    // The left edge moves and the right edge stays: level 2 at indent 16 turns a row of x 0, width
    // 200 into x 32, width 168. Deep levels in a narrow view stop at width 0.
    const double left = level * indent;
    const double moved = left - rowRect.left();
    return QRectF(left, rowRect.top(), std::max(0.0, rowRect.width() - moved), rowRect.height());
}

QRectF ConnectionRowMarkerRect(const QRectF &rowRect, int level, double indent)
{
    const QRectF band = ConnectionRowColorRect(rowRect, level, indent);
    // Centres the marker by whole points: a 24-high row gives inset 7 and height 10, a 25-high row
    // inset 7 and height 11, slightly taller than wide.
    const double inset = std::floor((rowRect.height() - 10) * 0.5);
    return QRectF(band.left() - 7, rowRect.top() + inset, 10, rowRect.height() - 2 * inset);
}

ConnectionOutlineView::ConnectionOutlineView(QWidget *parent) : ColorOutlineView(parent)
{
    setIndentation(16);
}

int ConnectionOutlineView::levelForIndex(const QModelIndex &index) const
{
    int level = 0;
    for (QModelIndex p = index.parent(); p.isValid() && p != rootIndex(); p = p.parent())
        ++level;
    return level;
}

void ConnectionOutlineView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    auto *self = const_cast<ConnectionOutlineView *>(this);
    const int row = rowForIndex(index);
    const QColor color = m_delegate.colorForRow && row >= 0 ? m_delegate.colorForRow(self, row) : QColor();
    // Spans the viewport from x 0, so sideways scrolling doesn't shift the colour.
    const QRectF rowRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    const int level = levelForIndex(index);
    const bool selected = selectionModel()->isSelected(index);
    // An unselected row's band lies under its cells; a selected row's marker over its highlight.
    if (color.isValid() && !selected)
        painter->fillRect(ConnectionRowColorRect(rowRect, level, indentation()), color);
    ColorOutlineView::drawRow(painter, option, index);
    if (color.isValid() && selected) {
        QColor fill = color;
        fill.setAlphaF(0.67f);
        // The painter is reused for the following rows, so its pen, brush and hint are put back.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(fill);
        painter->setPen(QPen(Qt::white, 1));
        painter->drawEllipse(ConnectionRowMarkerRect(rowRect, level, indentation()));
        painter->restore();
    }
}

void ScheduleTableView::keyPressEvent(QKeyEvent *event)
{
    // Delete keys are consumed even with nothing selected.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (selectionModel() && selectionModel()->hasSelection() && m_removeButton)
            m_removeButton(this);
        return;
    }
    QTableView::keyPressEvent(event);
}

int DropPositionInRow(int y, int top, int height, int margin)
{
    // For a row at 100, height 20 and margin 2, y 101 gives 0, 102 to 117 give -1, and 118 gives
    // 1. The upper edge is tested first and wins in rows too low for both margins.
    if (y < top + margin)
        return 0;
    if (y >= top + height - margin)
        return 1;
    return -1;
}

QModelIndex ColorOutlineView::dropTarget(const QPoint &pos, int *childIndex) const
{
    *childIndex = -1;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {};
    const QRect rect = visualRect(index);
    const int position = DropPositionInRow(pos.y(), rect.top(), rect.height(), 2);
    if (position < 0)
        return index.siblingAtColumn(0);
    // Between rows: the drop goes among the row's siblings.
    *childIndex = index.row() + position;
    // Row 3 gives child index 3 at its upper edge and 4 at its lower. The parent of a top-level
    // row is invalid, so there childIndex alone tells this drop from one on empty space, which has
    // -1.
    return index.parent();
}

void ColorOutlineView::startDrag(Qt::DropActions supportedActions)
{
    // The press that began the drag was no slow click: its rename would open over the drop.
    m_pendingRename.stop();
    if (!m_dataSource.writeItems) {
        QTreeView::startDrag(supportedActions);
        return;
    }
    QModelIndexList rows;
    // A selected row yields an index per column; column 0 stands for the row once.
    for (const QModelIndex &index : selectedIndexes()) {
        if (index.column() == 0)
            rows << index;
    }
    std::sort(rows.begin(), rows.end(),
              [this](const QModelIndex &a, const QModelIndex &b) { return rowForIndex(a) < rowForIndex(b); });
    QMimeData *data = m_dataSource.writeItems(this, rows);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Copy is the default action. The result isn't used, so no row is removed here after a move.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void ColorOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_dataSource.validateDrop) {
        QTreeView::dragEnterEvent(event);
        return;
    }
    // Accepted without asking, since move events follow only an accepted enter; dragMoveEvent then
    // judges each position.
    event->acceptProposedAction();
}

void ColorOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dataSource.validateDrop) {
        QTreeView::dragMoveEvent(event);
        return;
    }
    int childIndex = -1;
    const QModelIndex target = dropTarget(event->position().toPoint(), &childIndex);
    const Qt::DropAction action = m_dataSource.validateDrop(this, event->mimeData(), target, childIndex);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // Uses accept and not acceptProposedAction, which would put the proposed action back over the
    // chosen one.
    event->setDropAction(action);
    event->accept();
}

void ColorOutlineView::dropEvent(QDropEvent *event)
{
    if (!m_dataSource.acceptDrop) {
        QTreeView::dropEvent(event);
        return;
    }
    int childIndex = -1;
    const QPoint pos = event->position().toPoint();
    const QModelIndex target = dropTarget(pos, &childIndex);
    // Validated again for the point of the drop itself; without validateDrop nothing is accepted,
    // and acceptDrop runs only after a yes.
    const bool valid = m_dataSource.validateDrop && m_dataSource.validateDrop(this, event->mimeData(), target,
                                                                              childIndex) != Qt::IgnoreAction;
    if (valid &&
        m_dataSource.acceptDrop(this, event->mimeData(), target, childIndex, viewport()->mapToGlobal(pos)))
        event->accept();
    else
        event->ignore();
}

void ColorOutlineView::copy()
{
    if (m_dataSource.copy)
        m_dataSource.copy();
}

void ColorOutlineView::paste()
{
    if (m_dataSource.paste)
        m_dataSource.paste();
}
