// Copy and Paste of the designer's grid rows: the text other programs read and the private data
// that carries every setting of an item into this or another table designer.

#include "access/SQLConnection.h"
#include "designers/table/FieldsGridModel.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignClipboard.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>

namespace {

const QString kFieldItemClass = QStringLiteral("TAdmFieldDef_oracle");

} // namespace

QList<int> TableDesign::selectedRowsOf(const QAbstractItemView *grid)
{
    QList<int> rows;
    if (!grid || !grid->selectionModel())
        return rows;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TableDesign::copy()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (selectedPageIdentifier() != QLatin1String(TABLE_FIELD_ID) || !m_fieldsgrid) {
        QApplication::beep();
        return;
    }
    // The page's two types are declared afresh: whatever stood there before is gone.
    clipboard->clear();
    if (!selectedRowsOf(m_fieldsgrid).isEmpty()) {
        auto *data = new QMimeData;
        data->setText(getFieldValue());
        data->setData(QString::fromLatin1(kTableDesignFieldCopyType), getFieldData());
        clipboard->setMimeData(data);
        return;
    }
    if (!m_fieldsgrid->selectionModel()->selectedColumns().isEmpty()) {
        clipboard->setText(getFieldColumnValue());
        return;
    }
    QApplication::beep();
}

void TableDesign::paste()
{
    if (selectedPageIdentifier() != QLatin1String(TABLE_FIELD_ID) || !m_fieldsgrid)
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    const QString privateType = QString::fromLatin1(kTableDesignFieldCopyType);
    if (data->hasFormat(privateType))
        setFieldData(data->data(privateType));
    else if (data->hasText())
        setFieldValues(data->text());
}

QString TableDesign::getFieldValue() const
{
    QList<QStringList> rows;
    for (int row : selectedRowsOf(m_fieldsgrid))
        if (const TAdmFieldDefPtr field = m_fielddefs.value(row))
            rows << FieldRowValues(*field);
    return JoinCopiedRows(rows);
}

QString TableDesign::getFieldColumnValue() const
{
    QList<int> columns;
    for (const QModelIndex &index : m_fieldsgrid->selectionModel()->selectedColumns())
        columns << index.column();
    std::sort(columns.begin(), columns.end());
    QStringList identifiers;
    for (int column : columns)
        identifiers << FieldsGridModel::identifierOf(column);
    QList<QStringList> rows;
    for (const TAdmFieldDefPtr &field : m_fielddefs)
        rows << FieldColumnValues(*field, identifiers);
    return JoinCopiedRows(rows);
}

QByteArray TableDesign::getFieldData() const
{
    QList<QVariantMap> items;
    for (int row : selectedRowsOf(m_fieldsgrid))
        if (const TAdmFieldDefPtr field = m_fielddefs.value(row))
            items << field->encodeWithCoder();
    return ArchiveDefinitionItems(kFieldItemClass, items);
}

void TableDesign::appendPastedField(const TAdmFieldDefPtr &field)
{
    field->setOriginalKey(QString());
    field->setChangeStatus(kDefinitionNew);
    m_fielddefs.append(field);
    m_modifiedTable->insertField(m_modifiedTable->GetFieldDefs().size(), field);
    // A key column joins the end of this table's key.
    const bool keyColumn = field->primaryKeyOrder() > 0;
    field->setPrimaryKeyOrder(0);
    if (keyColumn && tableTypeID() != kTableTypeExternal)
        AddFieldToPrimaryKey(*m_modifiedTable, *field);
}

void TableDesign::finishPaste(int firstAdded)
{
    const int count = int(m_fielddefs.size());
    if (firstAdded >= count)
        return;
    // The grid is read again once: a reload drops its selection.
    m_fieldsModel->reload();
    m_fieldsgrid->selectionModel()->select(
        QItemSelection(m_fieldsModel->index(firstAdded, 0), m_fieldsModel->index(count - 1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    RefreshTitle(true);
    SetupStatusBar();
}

bool TableDesign::startFieldPaste()
{
    if (!m_modifiedTable || !m_fieldsgrid)
        return false;
    m_fieldsgrid->endEditing();
    if (!FieldDefChecking(-1))
        return false;
    m_fieldsgrid->clearSelection();
    return true;
}

void TableDesign::setFieldValues(const QString &text)
{
    if (!startFieldPaste())
        return;
    const int firstAdded = int(m_fielddefs.size());
    for (const QStringList &values : SplitPastedRows(text)) {
        const TAdmFieldDefPtr field = FieldFromRowValues(values, sqlConnection());
        // A row short of values ends the paste.
        if (!field)
            break;
        field->setKeyLength(0);
        appendPastedField(field);
    }
    finishPaste(firstAdded);
}

void TableDesign::setFieldData(const QByteArray &data)
{
    if (!startFieldPaste())
        return;
    const std::optional<QList<QVariantMap>> items = UnarchiveDefinitionItems(data, kFieldItemClass);
    if (!items)
        return;
    const int firstAdded = int(m_fielddefs.size());
    for (const QVariantMap &item : *items) {
        const TAdmFieldDefPtr field = TAdmFieldDef::GetInstanceByContext(sqlConnection());
        field->initWithCoder(item);
        appendPastedField(field);
    }
    finishPaste(firstAdded);
}
