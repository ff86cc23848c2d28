// The index designer's grid edits: a cell edit changes its buffer entry and the working copy's list
// is built again from the buffers; rows are added, removed and moved in the buffers and the lists
// alike.
#include "designers/objects/IndexDesign.h"

#include "designers/objects/IndexDesignRules.h"
#include "designers/objects/IndexGridModel.h"
#include "model/oracle/TAdmIndex_oracle.h"

#include <QItemSelectionModel>
#include <QTabWidget>

QStringList IndexDesign::gridCellItems(const QString &identifier, int row) const
{
    const IndexGridBuffers &b = m_buffers;
    if (identifier == QLatin1String("Column"))
        return m_columnCellItems;
    if (identifier.endsWith(QLatin1String("Schema")))
        return m_schemaCellItems;
    const struct
    {
        const char *identifier;
        const QList<QStringList> *cells;
    } perRow[] = {
        {"JoinTable", &b.joinTableCells},       {"JoinColumn", &b.joinColumnCells},
        {"JoinLeftTable", &b.leftTableCells},   {"JoinLeftColumn", &b.leftColumnCells},
        {"JoinRightTable", &b.rightTableCells}, {"JoinRightColumn", &b.rightColumnCells},
    };
    for (const auto &column : perRow)
        if (identifier == QLatin1String(column.identifier))
            return column.cells->value(row);
    return {};
}

namespace {

void setAt(QStringList &buffer, int row, const QString &value)
{
    if (row >= 0 && row < buffer.size())
        buffer[row] = value;
}

void setCellAt(QList<QStringList> &cells, int row, const QStringList &items)
{
    while (cells.size() <= row)
        cells.append(QStringList());
    cells[row] = items;
}

} // namespace

void IndexDesign::setObjectValue(IndexGridModel *model, const QString &identifier, int row,
                                 const QVariant &value)
{
    if (!m_modifiedIndex || value.isNull())
        return;
    IndexGridBuffers &b = m_buffers;
    const QString text = value.toString();
    if (model == m_keyModel && model->join()) {
        if (identifier == QLatin1String("JoinSchema")) {
            setAt(b.joinSchemas, row, text);
            fillCellList(&IndexGridBuffers::joinTableCells, "JoinTable", row,
                         tableListStatement(orHolder(text)));
        } else if (identifier == QLatin1String("JoinTable")) {
            setAt(b.joinTables, row, text);
            fillCellList(&IndexGridBuffers::joinColumnCells, "JoinColumn", row,
                         columnListStatement(orHolder(b.joinSchemas.value(row)), text));
        } else if (identifier == QLatin1String("JoinColumn")) {
            setAt(b.joinFields, row, text);
        }
        b.updateModifiedJoinColumns(*m_modifiedIndex);
    } else if (model == m_keyModel) {
        if (identifier == QLatin1String("Column"))
            setAt(b.fieldnames, row, text);
        else if (identifier == QLatin1String("Order"))
            setAt(b.orders, row, IndexOrderOfPopupIndex(value.toInt()));
        b.updateModifiedColumns(*m_modifiedIndex);
    } else {
        const bool left = identifier.startsWith(QLatin1String("JoinLeft"));
        QStringList &schemas = left ? b.joinLeftSchemas : b.joinRightSchemas;
        QStringList &tables = left ? b.joinLeftTables : b.joinRightTables;
        QStringList &fields = left ? b.joinLeftFields : b.joinRightFields;
        if (identifier.endsWith(QLatin1String("Schema"))) {
            setAt(schemas, row, text);
            fillCellList(left ? &IndexGridBuffers::leftTableCells : &IndexGridBuffers::rightTableCells,
                         left ? "JoinLeftTable" : "JoinRightTable", row, tableListStatement(orHolder(text)));
        } else if (identifier.endsWith(QLatin1String("Table"))) {
            setAt(tables, row, text);
            fillCellList(left ? &IndexGridBuffers::leftColumnCells : &IndexGridBuffers::rightColumnCells,
                         left ? "JoinLeftColumn" : "JoinRightColumn", row,
                         columnListStatement(orHolder(schemas.value(row)), text));
        } else {
            setAt(fields, row, text);
        }
        b.updateModifiedJoinLeftColumns(*m_modifiedIndex);
        b.updateModifiedJoinRightColumns(*m_modifiedIndex);
    }
    setModifiedFlag(true);
}

void IndexDesign::fillCellList(QList<QStringList> IndexGridBuffers::*cells, const char *identifier, int row,
                               const QString &statement)
{
    runListJob(cellListSeries(QString::fromLatin1(identifier), row), statement,
               [this, cells, row](const QStringList &items) { setCellAt(m_buffers.*cells, row, items); });
}

IndexDesign::GridList IndexDesign::selectedGridList() const
{
    if (m_innerTabView->currentWidget() == m_tabViewItemBitmapJoin)
        return GridList::Conditions;
    return m_keyModel->join() ? GridList::JoinColumns : GridList::Columns;
}

void IndexDesign::writeGridList(GridList list)
{
    switch (list) {
    case GridList::Conditions:
        m_buffers.updateModifiedJoinLeftColumns(*m_modifiedIndex);
        m_buffers.updateModifiedJoinRightColumns(*m_modifiedIndex);
        m_conditionModel->reload();
        break;
    case GridList::JoinColumns:
        m_buffers.updateModifiedJoinColumns(*m_modifiedIndex);
        m_keyModel->reload();
        break;
    case GridList::Columns:
        m_buffers.updateModifiedColumns(*m_modifiedIndex);
        m_keyModel->reload();
        break;
    }
}

void IndexDesign::AddColumn()
{
    endEditing();
    if (!m_modifiedIndex)
        return;
    const GridList list = selectedGridList();
    // A new join row offers the holder's tables once they are read.
    if (list == GridList::Conditions) {
        const int row = int(m_buffers.joinLeftFields.size());
        m_buffers.appendCondition({});
        fillCellList(&IndexGridBuffers::leftTableCells, "JoinLeftTable", row,
                     tableListStatement(holderName()));
        fillCellList(&IndexGridBuffers::rightTableCells, "JoinRightTable", row,
                     tableListStatement(holderName()));
    } else if (list == GridList::JoinColumns) {
        const int joinRow = int(m_buffers.joinFields.size());
        m_buffers.appendJoinColumn({});
        fillCellList(&IndexGridBuffers::joinTableCells, "JoinTable", joinRow,
                     tableListStatement(holderName()));
    } else {
        m_buffers.appendColumn();
    }
    writeGridList(list);
    setModifiedFlag(true);
}

void IndexDesign::RemoveColumn()
{
    endEditing();
    if (!m_modifiedIndex)
        return;
    const GridList list = selectedGridList();
    QTableView *grid =
        list == GridList::Conditions ? static_cast<QTableView *>(m_tblBitmapJoin) : m_tblNormalColumns;
    const QModelIndexList selected = grid->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        const int row = selected.first().row();
        // The rows below move up: a cell's list on its way would land on the wrong row.
        for (auto &[cell, series] : m_cellLists)
            series.dropAll();
        if (list == GridList::Conditions)
            m_buffers.removeCondition(row);
        else if (list == GridList::JoinColumns)
            m_buffers.removeJoinColumn(row);
        else
            m_buffers.removeColumn(row);
        writeGridList(list);
    }
    setModifiedFlag(true);
}

bool IndexDesign::reorderColumnAtIndex(int from, int to)
{
    if (!m_modifiedIndex)
        return false;
    const bool join = m_keyModel->join();
    if (!m_buffers.reorderColumn(join, from, to))
        return false;
    writeGridList(join ? GridList::JoinColumns : GridList::Columns);
    return true;
}
