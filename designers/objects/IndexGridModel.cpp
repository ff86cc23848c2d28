#include "designers/objects/IndexGridModel.h"

#include "designers/objects/IndexDesignRules.h"
#include "platform/Localized.h"

#include <QComboBox>
#include <QCompleter>
#include <QMimeData>
#include <QtEndian>

const QString IndexGridModel::pasteboardType = QStringLiteral("PboardType for column reordering");

IndexGridModel::IndexGridModel(Grid grid, IndexGridBuffers *buffers, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid), m_buffers(buffers)
{
}

void IndexGridModel::setColumns(const QStringList &identifiers, bool join)
{
    beginResetModel();
    m_columns = identifiers;
    m_join = join;
    endResetModel();
}

void IndexGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

int IndexGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_grid == Grid::Key ? m_buffers->keyRowCount(m_join) : m_buffers->conditionRowCount();
}

int IndexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString IndexGridModel::textAt(const QString &identifier, int row) const
{
    const IndexGridBuffers &b = *m_buffers;
    const struct
    {
        const char *identifier;
        const QStringList *buffer;
    } columns[] = {
        {"Column", &b.fieldnames},
        {"JoinSchema", &b.joinSchemas},
        {"JoinTable", &b.joinTables},
        {"JoinColumn", &b.joinFields},
        {"JoinLeftSchema", &b.joinLeftSchemas},
        {"JoinLeftTable", &b.joinLeftTables},
        {"JoinLeftColumn", &b.joinLeftFields},
        {"JoinRightSchema", &b.joinRightSchemas},
        {"JoinRightTable", &b.joinRightTables},
        {"JoinRightColumn", &b.joinRightFields},
    };
    for (const auto &column : columns)
        if (identifier == QLatin1String(column.identifier))
            return column.buffer->value(row);
    return QString();
}

QVariant IndexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QString identifier = identifierAt(index.column());
    if (identifier == QLatin1String("Order")) {
        const int popup = IndexOrderPopupIndex(m_buffers->orders.value(index.row()));
        return role == Qt::EditRole ? QVariant(popup) : QVariant(IndexOrderOfPopupIndex(popup));
    }
    return textAt(identifier, index.row());
}

QVariant IndexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QString key = IndexGridHeaderKey(identifierAt(section));
    return key.isEmpty() ? QString() : Localized(key);
}

Qt::ItemFlags IndexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_grid == Grid::Key ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_grid == Grid::Key)
        f |= Qt::ItemIsDragEnabled;
    if (identifierAt(index.column()) != QLatin1String("Dummy"))
        f |= Qt::ItemIsEditable;
    return f;
}

bool IndexGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || value.isNull() || !setObjectValue)
        return false;
    setObjectValue(identifierAt(index.column()), index.row(), value);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QStringList IndexGridModel::mimeTypes() const
{
    return {pasteboardType};
}

QMimeData *IndexGridModel::mimeData(const QModelIndexList &indexes) const
{
    // Exactly one row of the key grid is dragged.
    int row = -1;
    for (const QModelIndex &index : indexes) {
        if (row >= 0 && index.row() != row)
            return nullptr;
        row = index.row();
    }
    if (m_grid != Grid::Key || row < 0)
        return nullptr;
    const quint64 value = static_cast<quint64>(row);
    auto *data = new QMimeData;
    data->setData(pasteboardType, QByteArray(reinterpret_cast<const char *>(&value), sizeof value));
    return data;
}

bool IndexGridModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                     const QModelIndex &parent) const
{
    // Only between rows (a drop on a row has a valid parent; below the rows the row is -1) and only a
    // drag of this grid.
    return m_grid == Grid::Key && action == Qt::MoveAction && data && data->hasFormat(pasteboardType) &&
           !parent.isValid();
}

bool IndexGridModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QByteArray bytes = data->data(pasteboardType);
    if (bytes.size() != sizeof(quint64))
        return false;
    quint64 source = 0;
    memcpy(&source, bytes.constData(), sizeof source);
    const std::optional<int> target =
        IndexReorderTarget(static_cast<int>(source), row < 0 ? rowCount() : row);
    if (!target || !reorderColumn)
        return false;
    // The row is moved here; the model removes no rows, so the view's move ends with this.
    return reorderColumn(static_cast<int>(source), *target);
}

QWidget *IndexGridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &index) const
{
    const auto *grid = qobject_cast<const IndexGridModel *>(index.model());
    const QString identifier = grid ? grid->identifierAt(index.column()) : QString();
    auto *combo = new QComboBox(parent);
    combo->setFont(QFont(combo->font().family(), 11));
    if (identifier == QLatin1String("Order")) {
        combo->addItems({QString(), QStringLiteral("ASC"), QStringLiteral("DESC")});
        return combo;
    }
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    if (itemsFor)
        combo->addItems(itemsFor(identifier, index.row()));
    return combo;
}

void IndexGridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    if (!combo->isEditable())
        combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
    else
        combo->setCurrentText(index.data(Qt::EditRole).toString());
}

void IndexGridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    model->setData(index,
                   combo->isEditable() ? QVariant(combo->currentText()) : QVariant(combo->currentIndex()),
                   Qt::EditRole);
}
