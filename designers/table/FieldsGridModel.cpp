#include "designers/table/FieldsGridModel.h"

#include <QMimeData>
#include <QSet>
#include <cstring>

#include "access/SQLConnectionBase.h"
#include "designers/table/TableDesignRules.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Localized.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The key column is an image-only toggle: the key icon when on, blank when off.
struct ColumnRow
{
    const char *identifier;
    const char *headerKey;
    int width;
};
const ColumnRow kFieldColumns[] = {
    {"Name", "name", 200},  {"Type", "type", 150},       {"Length", "size", 50},
    {"Scale", "scale", 60}, {"Not Null", "notnull", 60}, {"PrimaryKey", "key", 25},
};

} // namespace

void AddFieldToPrimaryKey(TAdmTable_oracle &table, TAdmFieldDef &field)
{
    TAdmPrimaryKeyDefPtr key = table.primaryKeyDef();
    if (!key) {
        key = NewModelObject<TAdmPrimaryKeyDef>(table.connection());
        table.setPrimaryKeyDef(key);
    }
    key->addColumnName(field.name(), field.getKeyLength());
    field.setPrimaryKeyOrder(static_cast<int32_t>(key->numberOfColumns()));
}

void RemoveFieldFromPrimaryKey(TAdmTable_oracle &table, TAdmFieldDef &field)
{
    const int32_t position = field.primaryKeyOrder();
    if (position <= 0)
        return;
    if (TAdmPrimaryKeyDefPtr key = table.primaryKeyDef())
        key->removeColumnAtIndex(position - 1);
    table.resetFollowingKeyOrder(position);
    field.setPrimaryKeyOrder(0);
}

QString FieldsGridModel::identifierOf(int column)
{
    return column >= 0 && column < int(std::size(kFieldColumns))
               ? QString::fromLatin1(kFieldColumns[column].identifier)
               : QString();
}

FieldsGridModel::FieldsGridModel(QList<TAdmFieldDefPtr> *rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows)
{
}

void FieldsGridModel::setTable(const std::shared_ptr<TAdmTable_oracle> &table, bool external)
{
    beginResetModel();
    m_table = table;
    m_external = external;
    endResetModel();
}

void FieldsGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

int FieldsGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows->size());
}

int FieldsGridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_external ? Scale + 1 : PrimaryKey + 1;
}

TAdmFieldDefPtr FieldsGridModel::fieldAt(int row) const
{
    return row >= 0 && row < m_rows->size() ? m_rows->at(row) : nullptr;
}

QVariant FieldsGridModel::data(const QModelIndex &index, int role) const
{
    const TAdmFieldDefPtr field = fieldAt(index.row());
    if (!field)
        return {};
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    switch (index.column()) {
    case Name:
        return text ? QVariant(field->name()) : QVariant();
    case Type:
        return text ? QVariant(field->type()) : QVariant();
    case Length:
        return text ? QVariant(QString::number(uint32_t(field->getLength()))) : QVariant();
    case Scale:
        return text ? QVariant(QString::number(field->getDecimals())) : QVariant();
    case NotNull:
        return role == Qt::CheckStateRole ? QVariant(field->isAllowNull() ? Qt::Unchecked : Qt::Checked)
                                          : QVariant();
    case PrimaryKey:
        if (role == Qt::CheckStateRole)
            return field->primaryKeyOrder() > 0 ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DecorationRole && field->primaryKeyOrder() > 0)
            return keyIcon(field->primaryKeyOrder());
        return {};
    default:
        return {};
    }
}

bool FieldsGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const TAdmFieldDefPtr field = fieldAt(index.row());
    if (!field || !value.isValid() || !m_table)
        return false;
    const int before = field->getChangeStatus();
    bool markEdited = false;
    if (role == Qt::EditRole) {
        const QString textValue = value.toString();
        // A length or scale that is not a whole number is refused: storing what the text happens to
        // start with would save a size the user never meant.
        bool number = true;
        const int numberValue = textValue.isEmpty() ? 0 : textValue.toInt(&number);
        if ((index.column() == Length && (!number || numberValue < 0)) ||
            (index.column() == Scale && (!number || numberValue != int16_t(numberValue))))
            return false;
        // Typing in any cell marks the field; the edit itself marks the designer only for a new or
        // unchanged field.
        field->setChangeStatus(FieldMark(before));
        markEdited = before == kDefinitionUnchanged || before == kDefinitionNew;
        switch (index.column()) {
        case Name:
            field->setName(textValue);
            if (field->primaryKeyOrder() > 0 && m_table->primaryKeyDef())
                m_table->primaryKeyDef()->setColumnName(textValue, field->primaryKeyOrder() - 1);
            // Only a name guesses a type; a name left empty leaves the row to the field check.
            if (field->type().isEmpty() && !textValue.isEmpty())
                field->setType(GuessedFieldType(textValue, m_serverType));
            break;
        case Type:
            field->setType(textValue);
            break;
        case Length:
            field->setLength(numberValue, false);
            break;
        case Scale:
            field->setDecimals(int16_t(numberValue), false);
            break;
        default:
            return false;
        }
    } else if (role == Qt::CheckStateRole) {
        const bool on = Qt::CheckState(value.toInt()) == Qt::Checked;
        if (index.column() == NotNull) {
            field->setAllowNull(!on);
            field->setIsVirtualColumn(false);
            field->setChangeStatus(FieldMark(before));
            markEdited = before == kDefinitionNew || before == kDefinitionUnchanged;
        } else if (index.column() == PrimaryKey) {
            toggleKey(index.row(), on);
            return true;
        } else {
            return false;
        }
    } else {
        return false;
    }
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    if (m_changed)
        m_changed(index.row());
    if (markEdited)
        edited();
    return true;
}

void FieldsGridModel::toggleKey(int row, bool on)
{
    const TAdmFieldDefPtr field = fieldAt(row);
    if (!field || !m_table || m_external || on == (field->primaryKeyOrder() > 0))
        return;
    if (on) {
        AddFieldToPrimaryKey(*m_table, *field);
        field->setAllowNull(false);
        field->setIsVirtualColumn(false);
    } else {
        RemoveFieldFromPrimaryKey(*m_table, *field);
    }
    reload();
    if (m_changed)
        m_changed(row);
    edited();
}

void FieldsGridModel::edited()
{
    if (m_edited)
        m_edited();
}

QVariant FieldsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return section == PrimaryKey ? QString()
                                     : Localized(QString::fromLatin1(kFieldColumns[section].headerKey));
    if (role == Qt::ToolTipRole)
        return Localized(QString::fromLatin1(kFieldColumns[section].headerKey));
    if (role == Qt::SizeHintRole)
        return QSize(kFieldColumns[section].width, 20);
    return {};
}

Qt::ItemFlags FieldsGridModel::flags(const QModelIndex &index) const
{
    const bool reorder = m_canReorder && m_canReorder();
    const TAdmFieldDefPtr field = fieldAt(index.row());
    if (!field)
        return reorder && !index.isValid() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A field is dropped between rows, never onto one.
    if (reorder)
        f |= Qt::ItemIsDragEnabled;
    switch (index.column()) {
    case NotNull:
        // A key field is NOT NULL.
        return field->primaryKeyOrder() > 0 ? Qt::ItemIsSelectable : f | Qt::ItemIsUserCheckable;
    case PrimaryKey:
        return f | Qt::ItemIsUserCheckable;
    default:
        return f | Qt::ItemIsEditable;
    }
}

QMimeData *FieldsGridModel::mimeData(const QModelIndexList &indexes) const
{
    QSet<int> rows;
    for (const QModelIndex &index : indexes)
        rows.insert(index.row());
    if (rows.size() != 1 || !m_canReorder || !m_canReorder())
        return nullptr;
    const quint64 row = quint64(*rows.begin());
    auto *data = new QMimeData;
    data->setData(rowMimeType(), QByteArray(reinterpret_cast<const char *>(&row), sizeof row));
    return data;
}

bool FieldsGridModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                      const QModelIndex &parent) const
{
    return data && data->hasFormat(rowMimeType()) && data->data(rowMimeType()).size() == sizeof(quint64) &&
           action == Qt::MoveAction && !parent.isValid() && row <= rowCount() && m_canReorder &&
           m_canReorder();
}

bool FieldsGridModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                   const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent) || !m_reorder)
        return false;
    quint64 from = 0;
    memcpy(&from, data->data(rowMimeType()).constData(), sizeof from);
    if (from >= quint64(rowCount()))
        return false;
    return m_reorder(int(from), row < 0 ? rowCount() : row);
}

QIcon FieldsGridModel::keyIcon(int position)
{
    const int size = 16;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The key: a ring and a shaft with one bit.
    painter.setPen(QPen(QColor(170, 130, 20), 1.6));
    painter.drawEllipse(QRectF(1.5, 1.5, 6, 6));
    painter.drawLine(QPointF(6.5, 6.5), QPointF(13, 13));
    painter.drawLine(QPointF(11, 11), QPointF(13, 9));
    // The position over it, bold, half the icon high, at the bottom right.
    QFont digits;
    digits.setBold(true);
    digits.setPixelSize(size / 2 + 1);
    painter.setFont(digits);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, size / 2 - 1, size, size / 2 + 1), Qt::AlignRight | Qt::AlignBottom,
                     QString::number(position));
    return QIcon(picture);
}
