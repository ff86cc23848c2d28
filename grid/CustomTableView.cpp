#include "grid/CustomTableView.h"

#include "grid/GridFormatters.h"
#include "grid/SQLDatasetView.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

QString CellMarkText(int valueType)
{
    static const char *marks[] = {"", "[Null]", "[BLOB]", "[RAW]", "[TEXT]", "[CLOB]", "[LONG]"};
    return valueType >= 0 && valueType < 7 ? QString::fromLatin1(marks[valueType]) : QString();
}

SQLDatasetTableModel::SQLDatasetTableModel(SQLDatasetView *grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid)
{
}

int SQLDatasetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SQLDatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_grid->shownColumns().size());
}

const CustomTableColumn *SQLDatasetTableModel::columnAt(int column) const
{
    const QList<int> &shown = m_grid->shownColumns();
    return column >= 0 && column < shown.size() ? &m_grid->allTableColumns()[shown[column]] : nullptr;
}

QVariant SQLDatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != ValueTypeRole &&
        role != Qt::ForegroundRole)
        return {};
    const CellValue cell = m_grid->objectValueForTableColumn(index.column(), index.row());
    switch (role) {
    case ValueTypeRole:
        return cell.valueType;
    case Qt::ForegroundRole:
        return cell.valueType != 0 ? QVariant(QColor(Qt::lightGray)) : QVariant();
    case Qt::EditRole:
        return cell.valueType == 1 ? QVariant(kGridNullMark) : cell.value;
    default:
        return cell.valueType != 0 ? QVariant(CellMarkText(cell.valueType)) : cell.value;
    }
}

bool SQLDatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_grid->setObjectValue(value, index.column(), index.row());
    emit dataChanged(index, index);
    return true;
}

QVariant SQLDatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const CustomTableColumn *column = columnAt(section);
    if (!column || role != Qt::DisplayRole)
        return {};
    if (column->sortType == 1)
        return column->title + QString::fromUtf8(" \u25b2");
    if (column->sortType == 2)
        return column->title + QString::fromUtf8(" \u25bc");
    return column->title;
}

Qt::ItemFlags SQLDatasetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const CustomTableColumn *column = columnAt(index.column());
    if (column && column->field->iseditable)
        f |= Qt::ItemIsEditable;
    return f;
}

void SQLDatasetTableModel::reloadData()
{
    beginResetModel();
    m_rows = static_cast<int>(std::min<int64_t>(m_grid->numberOfRows(), INT_MAX));
    endResetModel();
}

void SQLDatasetTableModel::rowsAppended(int rowCount)
{
    if (rowCount <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, rowCount - 1);
    m_rows = rowCount;
    endInsertRows();
}

CustomTableCell::CustomTableCell(SQLDatasetView *grid, QObject *parent)
    : QStyledItemDelegate(parent), m_grid(grid)
{
}

void CustomTableCell::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(SQLDatasetTableModel::ValueTypeRole).toInt() != 0) {
        // Marks stand in for the value, in light grey, also in a selected row.
        option->palette.setColor(QPalette::Text, Qt::lightGray);
        option->palette.setColor(QPalette::HighlightedText, Qt::lightGray);
    }
}

QWidget *CustomTableCell::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    if (!m_grid->shouldEditTableColumn(index.column(), index.row()))
        return nullptr;
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const int column = index.column();
        line->setProperty("korvaneColumn", column);
        line->installEventFilter(const_cast<CustomTableCell *>(this));
        QObject::connect(line, &QLineEdit::textEdited, line,
                         [grid = m_grid, column] { grid->controlTextDidChange(column); });
    }
    return editor;
}

// Typed keys reach the text only when the grid accepts typing into the column.
bool CustomTableCell::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *line = qobject_cast<QLineEdit *>(object);
        if (line && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !line->property("korvaneTyping").toBool()) {
            const int column = line->property("korvaneColumn").toInt();
            if (!m_grid->textShouldBeginEditing(column))
                return true;
            line->setProperty("korvaneTyping", true);
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CustomTableCell::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QStyledItemDelegate::setModelData(editor, model, index);
}

CustomTableView::CustomTableView(SQLDatasetView *grid, QWidget *parent) : QTableView(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("dbgrid"));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(true);
}

QList<int> CustomTableView::getSelectedTableColumns() const
{
    QList<int> columns;
    if (selectionModel())
        for (const QModelIndex &c : selectionModel()->selectedColumns())
            columns.append(c.column());
    std::sort(columns.begin(), columns.end(), [this](int a, int b) {
        return horizontalHeader()->visualIndex(a) < horizontalHeader()->visualIndex(b);
    });
    if (columns.isEmpty() && editedColumn() >= 0)
        columns.append(editedColumn());
    return columns;
}

void CustomTableView::abortEditing()
{
    if (state() == EditingState)
        if (QWidget *editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void CustomTableView::commitEditing()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QItemSelectionModel::SelectionFlags CustomTableView::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *event) const
{
    if (selectionModel() && index.isValid() && index.row() != currentIndex().row()) {
        m_grid->noteClickedCell(index.row(), -1);
        if (!m_grid->selectionShouldChange())
            return QItemSelectionModel::NoUpdate;
    }
    return QTableView::selectionCommand(index, event);
}

void CustomTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (selectionModel() && index.isValid() && index.row() != currentIndex().row()) {
        m_grid->noteClickedCell(index.row(), index.column());
        if (!m_grid->selectionShouldChange()) {
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

QModelIndex CustomTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (next.isValid() && next.row() != currentIndex().row()) {
        m_grid->noteClickedCell(next.row(), -1);
        if (!m_grid->selectionShouldChange())
            return currentIndex();
    }
    return next;
}
