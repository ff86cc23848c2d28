/*
 * Puts a narrow strip of row marks beside a grid and keeps the two in step. The strip is a
 * one-column table whose model relays the grid model's row changes and asks the controller for
 * each mark. Selection and vertical scrolling are copied in both directions, each under its own
 * lock so that a copy is not copied back. Marks are worked out from the grid's present state
 * whenever they are painted, so a change of state needs only a repaint. A timer opens and closes
 * the strip by changing its width.
 */
#include "grid/RowSelectionAuxController.h"

#include "grid/CustomTableView.h"
#include "grid/RowHeaderMarkDelegate.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

// With rows 2 and 3 selected and 3 current, row 3 gets 0x2023 and row 2 gets 0x2022. The editing
// mark needs a single selected row, and "+" appears only on rows outside the selection.
QString RowHeaderMark(int row, const QList<int> &selectedRows, int currentRow, const QSet<int> &editingRows,
                      const QSet<int> &pendingRows)
{
    if (selectedRows.contains(row)) {
        if (selectedRows.size() < 2)
            return editingRows.contains(row) ? QString(QChar(0xA024)) : QString(QChar(0x2023));
        return row == currentRow ? QString(QChar(0x2023)) : QString(QChar(0x2022));
    }
    return pendingRows.contains(row) ? QStringLiteral("+") : QString();
}

// Negative numbers mean no row. The grid's editing row counts only once a field has been edited,
// while the table's open editor counts at once.
QSet<int> RowHeaderEditingRows(int tableEditingRow, int gridEditingRow, bool fieldEdited)
{
    QSet<int> rows;
    if (tableEditingRow >= 0)
        rows.insert(tableEditingRow);
    if (fieldEdited && gridEditingRow >= 0)
        rows.insert(gridEditingRow);
    return rows;
}

namespace {

// The rows of the grid's model, each answering its mark.
class RowHeaderModel : public QAbstractTableModel
{
public:
    // The "about to" signals are relayed as well as the final ones, because begin calls must come
    // before the grid's row count changes: rowCount() reads it live.
    RowHeaderModel(QAbstractItemModel *grid, RowSelectionAuxController *controller)
        : QAbstractTableModel(controller), m_grid(grid), m_controller(controller)
    {
        connect(grid, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(grid, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(grid, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
        connect(grid, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(grid, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
        connect(grid, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(grid, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->rowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Display text comes from the controller at each request; nothing is cached here.
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return m_controller->markForRow(index.row());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }

private:
    QAbstractItemModel *m_grid;
    RowSelectionAuxController *m_controller;
};

// The rows any selected cell of the view lies in, in order.
QList<int> SelectedRowsOf(const QAbstractItemView *view)
{
    // Ranges can share rows when cells of different columns are selected: rows 1 to 2 in one
    // column and 2 to 3 in another give 1, 2, 3.
    QList<int> rows;
    if (!view->selectionModel())
        return rows;
    for (const QItemSelectionRange &range : view->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (!rows.contains(r))
                rows.append(r);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The same rows as a selection of whole rows of the model.
QItemSelection RowSelection(const QAbstractItemModel *model, const QList<int> &rows)
{
    QItemSelection selection;
    // A model without columns has no valid index, and the selection then stays empty.
    const int lastColumn = std::max(0, model->columnCount() - 1);
    for (int r : rows)
        selection.select(model->index(r, 0), model->index(r, lastColumn));
    return selection;
}

} // namespace

RSAuxTableView::RSAuxTableView(CustomTableView *dataTable, RowSelectionAuxController *controller,
                               QWidget *parent)
    : QTableView(parent), m_dataTableView(dataTable), m_rsaController(controller)
{
    // The strip takes no keyboard focus, so keys stay with the grid.
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both scroll bars stay hidden; the vertical one still holds the position that the controller
    // matches to the grid's.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setSectionsMovable(false);
    setCornerButtonEnabled(false);
}

void RSAuxTableView::paintEvent(QPaintEvent *event)
{
    // Stripes go under the marks, so they are painted before the base class draws the rows. Only a
    // ColorTableView supplies a stripe style.
    if (const auto *grid = qobject_cast<const ColorTableView *>(m_dataTableView))
        PaintRowStripes(this, grid->gridBgStyle(), event->rect());
    QTableView::paintEvent(event);
}

void RSAuxTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // The strip shows the grid's own menu, asked for with an invalid index since no data cell was
    // clicked. The menu deletes itself on closing.
    QMenu *menu = m_dataTableView->menuForEvent(QModelIndex());
    if (!menu) {
        QTableView::contextMenuEvent(event);
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The question is put only when the row differs from the grid's current one. NoUpdate leaves the
// strip's selection as it was, so nothing is passed on to the grid.
QItemSelectionModel::SelectionFlags RSAuxTableView::selectionCommand(const QModelIndex &index,
                                                                     const QEvent *event) const
{
    // The grid decides whether its selection may move.
    if (index.isValid() && index.row() != m_dataTableView->currentIndex().row() &&
        !m_rsaController->selectionShouldChange())
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}

// The table must already have its model and selection model, since the strip's model and the
// connections below take them once. The controller first takes the table's place in its parent,
// then adopts the table into its own layout.
RowSelectionAuxController::RowSelectionAuxController(CustomTableView *dataTable, SQLDatasetView *grid)
    : m_dataTable(dataTable), m_grid(grid)
{
    setObjectName(QStringLiteral("RowSelectionAuxController"));
    QWidget *parent = dataTable->parentWidget();
    if (auto *splitter = qobject_cast<QSplitter *>(parent)) {
        // Inserted at the table's own index, so the splitter keeps its order once the table moves
        // into this widget.
        splitter->insertWidget(splitter->indexOf(dataTable), this);
    } else if (parent && parent->layout()) {
        // replaceWidget hands back the old layout item, which the caller has to delete; the table
        // itself is not deleted with it.
        delete parent->layout()->replaceWidget(dataTable, this);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rsaTable = new RSAuxTableView(dataTable, this, this);
    m_rsaTable->setObjectName(QStringLiteral("rowHeader"));
    m_rsaTable->setModel(new RowHeaderModel(dataTable->model(), this));
    m_rsaTable->setItemDelegate(new RowHeaderMarkDelegate(m_rsaTable));
    // The strip's own least row size is lifted; setRowHeight applies the grid's least size
    // instead.
    m_rsaTable->verticalHeader()->setMinimumSectionSize(0);
    // The one column is as wide as the strip: the header's least section size is wider than it, and the
    // marks centred in a wider column fell past the strip's edge.
    m_rsaTable->horizontalHeader()->setMinimumSectionSize(0);
    // Fixed rows cannot be resized on their own, which would put the marks out of line with the
    // grid's rows.
    m_rsaTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setRowHeight(dataTable->verticalHeader()->defaultSectionSize());
    m_rsaTable->horizontalHeader()->hide();
    m_rsaTable->setFrameShape(QFrame::NoFrame);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_corner = new QWidget(this);
    m_top = new QWidget(this);
    column->addWidget(m_top);
    column->addWidget(m_rsaTable, 1);
    column->addWidget(m_corner);
    row->addLayout(column);
    row->addWidget(dataTable, 1);
    // The header's marks take the place of the grid's row numbers.
    dataTable->verticalHeader()->hide();
    tile();

    connect(dataTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { gridSelectionChanged(); });
    // A moved current row changes which mark is drawn but not the selection, so a repaint is
    // enough.
    connect(dataTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_rsaTable->viewport()->update(); });
    connect(m_rsaTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { headerSelectionChanged(); });
    connect(m_rsaTable, &QAbstractItemView::pressed, this, [this] { scTablePressed(); });
    // The lock stops the echo. If the grid scrolls to 50 and the strip's range ends at 48, the
    // strip reports 48, which would otherwise pull the grid back to 48.
    const auto follow = [this](QScrollBar *from, QScrollBar *to) {
        connect(from, &QScrollBar::valueChanged, this, [this, to](int value) {
            if (m_scrollSynLock)
                return;
            m_scrollSynLock = true;
            to->setValue(value);
            m_scrollSynLock = false;
        });
    };
    follow(dataTable->verticalScrollBar(), m_rsaTable->verticalScrollBar());
    follow(m_rsaTable->verticalScrollBar(), dataTable->verticalScrollBar());
    // A changed range can show or hide the horizontal scroller, and changed header geometry moves
    // the top of the rows; both alter the spacers beside them.
    connect(dataTable->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { tile(); });
    connect(dataTable->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { tile(); });
    // After the grid's range changes, the strip takes over the grid's position again.
    connect(dataTable->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_rsaTable->verticalScrollBar()->setValue(m_dataTable->verticalScrollBar()->value()); });
}

void RowSelectionAuxController::setRowHeight(int height)
{
    // Rows as high as the grid's, whatever the marks' font would ask; the grid's rows are never lower
    // than its header's least section size.
    height = std::max(height, m_dataTable->verticalHeader()->minimumSectionSize());
    m_rsaTable->verticalHeader()->setDefaultSectionSize(height);
    QFont marks = m_rsaTable->font();
    // Two pixels under the row height, kept between 8 and 16: a height of 14 gives 12, and 30
    // gives 16. The delegate shrinks a mark further if its ink does not fit.
    marks.setPixelSize(std::min(16, std::max(8, height - 2)));
    m_rsaTable->setFont(marks);
}

// Applies the current width to the strip and both spacers, so it must run after each change of
// m_rsaWidth. At width 0 the table is hidden.
void RowSelectionAuxController::tile()
{
    m_rsaTable->setFixedWidth(m_rsaWidth);
    m_rsaTable->setVisible(m_rsaWidth > 0);
    // Beside the grid's horizontal scroller the header leaves a corner.
    const QScrollBar *scroller = m_dataTable->horizontalScrollBar();
    // Without a visible scroller the corner has no height and the strip's rows reach the bottom,
    // as the grid's do.
    m_corner->setFixedSize(m_rsaWidth, scroller->isVisible() ? scroller->height() : 0);
    // The header's rows start where the grid's viewport starts, below its column headers.
    m_top->setFixedSize(m_rsaWidth, m_dataTable->viewport()->geometry().top());
    update();
}

// Only the goal is flipped; the width is left alone. A toggle during the animation therefore turns
// it round from the width reached so far.
void RowSelectionAuxController::toggleRowSelectionAux()
{
    if (!m_showHideTimer) {
        m_showHideTimer = new QTimer(this);
        m_showHideTimer->setInterval(kAnimationTickMs);
        connect(m_showHideTimer, &QTimer::timeout, this, [this] { animatedShowHide(); });
    }
    m_showHideTimer->stop();
    m_isHiden = !m_isHiden;
    m_showHideTimer->start();
}

bool RowSelectionAuxController::isAnimating() const
{
    return m_showHideTimer && m_showHideTimer->isActive();
}

// One tick moves the width by one pixel towards the goal, so a full opening takes kShownWidth
// ticks. The timer stops in the same tick that reaches the goal.
void RowSelectionAuxController::animatedShowHide()
{
    const int target = m_isHiden ? 0 : kShownWidth;
    if (m_rsaWidth != target) {
        m_rsaWidth += m_rsaWidth < target ? 1 : -1;
        tile();
    }
    if (m_rsaWidth == target && m_showHideTimer)
        m_showHideTimer->stop();
}

// Collects the inputs of RowHeaderMark from the table, the grid and its dataset. Without a grid or
// dataset there are no edited fields and no pending rows, but the selection and the table's own
// editor still count.
QString RowSelectionAuxController::markForRow(int row) const
{
    bool fieldEdited = false;
    // One edited field anywhere in the dataset is enough to make the grid's editing row count.
    if (m_grid && m_grid->dataset())
        for (const DatasetFieldRef &field : m_grid->dataset()->fieldsInOrder())
            fieldEdited = fieldEdited || field->edited;
    const QSet<int> editingRows = RowHeaderEditingRows(
        m_dataTable->editingRow(), m_grid ? static_cast<int>(m_grid->editingRowIndex()) : -1, fieldEdited);
    QSet<int> pending;
    if (m_grid && m_grid->dataset() &&
        (m_grid->resultViewType() == kResultViewTableData || m_grid->resultViewType() == kResultViewQuery)) {
        // Several edited cells of one row add that row once.
        for (const QVariantMap &cell : m_grid->dataset()->getEditedCellInGrid())
            pending.insert(cell.value(QStringLiteral("rowIndex")).toInt());
    }
    return RowHeaderMark(row, SelectedRowsOf(m_dataTable), m_dataTable->currentIndex().row(), editingRows,
                         pending);
}

// Without a grid nothing objects, so the selection may move.
bool RowSelectionAuxController::selectionShouldChange() const
{
    return !m_grid || m_grid->dataSource().selectionShouldChange();
}

// The strip refuses focus, so a press on it hands the keyboard to the grid explicitly, after
// ending any cell edit there.
void RowSelectionAuxController::scTablePressed()
{
    m_dataTable->abortEditing();
    m_dataTable->setFocus();
}

// The strip always shows whole rows, even for a single selected cell. Without the lock,
// headerSelectionChanged would write those rows back and turn the selected cell into a selected
// row.
void RowSelectionAuxController::gridSelectionChanged()
{
    if (!m_rowSelectionSynLock) {
        m_rowSelectionSynLock = true;
        m_rsaTable->selectionModel()->select(RowSelection(m_rsaTable->model(), SelectedRowsOf(m_dataTable)),
                                             QItemSelectionModel::ClearAndSelect);
        m_rowSelectionSynLock = false;
    }
    // Repainted even when the lock is held, because marks also depend on how many rows are
    // selected.
    m_rsaTable->viewport()->update();
}

// The reverse copy: rows chosen in the strip replace the grid's selection with whole rows.
void RowSelectionAuxController::headerSelectionChanged()
{
    if (!m_rowSelectionSynLock) {
        m_rowSelectionSynLock = true;
        const QList<int> rows = SelectedRowsOf(m_rsaTable);
        m_dataTable->selectionModel()->select(RowSelection(m_dataTable->model(), rows),
                                              QItemSelectionModel::ClearAndSelect);
        // The grid's current cell follows to the strip's current row but keeps its column: from
        // column 3, a press on row 5 makes (5, 3) current. With no current cell the column is -1
        // and becomes 0. NoUpdate keeps the row selection just made.
        if (!rows.isEmpty() && m_rsaTable->currentIndex().isValid())
            m_dataTable->selectionModel()->setCurrentIndex(
                m_dataTable->model()->index(m_rsaTable->currentIndex().row(),
                                            std::max(0, m_dataTable->currentIndex().column())),
                QItemSelectionModel::NoUpdate);
        m_rowSelectionSynLock = false;
    }
    m_rsaTable->viewport()->update();
}
