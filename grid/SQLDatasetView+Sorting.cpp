#include "grid/DatasetFilterManager.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

bool SQLDatasetViewCommands::isSortField(const QString &name) const
{
    if (!m_view.m_filterManager)
        return false;
    for (const MySQLDatasetFilter &row : m_view.m_filterManager->sortFilters())
        if (row.sortid != 0 && row.fieldId.lastPathComponent() == name)
            return true;
    return false;
}

void SQLDatasetViewCommands::SortColumn(int sortType, bool doRefresh)
{
    if (m_view.m_outlets.reloadSegment < 0 || !m_view.m_allowfilter || m_view.m_state != kGridBrowse ||
        !m_view.m_filterManager || !m_view.m_outlets.dbgrid)
        return;
    const QList<int> columns = m_view.m_outlets.dbgrid->getSelectedTableColumns();
    if (columns.isEmpty())
        return;
    m_view.m_filterManager->removeAllSortings();
    for (int shown : columns) {
        if (shown < 0 || shown >= m_view.m_shownColumns.size())
            continue;
        m_view.m_display.sortColumnIndex = shown;
        const CustomTableColumn &column = m_view.m_allTableColumns[m_view.m_shownColumns[shown]];
        m_view.m_filterManager->setSortTypeForField(static_cast<int16_t>(sortType),
                                                    NonFlattenPath({column.field->name()}));
    }
    if (doRefresh)
        m_view.m_pager.rebuildAndLoad();
}

void SQLDatasetViewCommands::RemoveAllSortingsDoRefresh(bool doRefresh)
{
    if (m_view.m_outlets.reloadSegment < 0 || !m_view.m_allowfilter || m_view.m_state != kGridBrowse ||
        !m_view.m_filterManager)
        return;
    m_view.m_filterManager->removeAllSortings();
    // The sort column goes back to the first only when the unsorted rows are on their way.
    if (doRefresh && m_view.m_pager.rebuildAndLoad())
        m_view.m_display.sortColumnIndex = 0;
}

void SQLDatasetViewCommands::CustomSortDoRefresh(bool doRefresh)
{
    if (!m_view.m_filterManager || !m_view.m_dataset)
        return;
    QStringList keys;
    QHash<QString, DatasetFieldRef> byKey;
    for (const DatasetFieldRef &f : m_view.m_dataset->fieldsInOrder())
        if (m_view.shouldDrawField(*f)) {
            keys.append(f->composedName);
            byKey.insert(f->composedName, f);
        }
    QList<SortDescriptor> order;
    for (const MySQLDatasetFilter &row : m_view.m_filterManager->sortFilters())
        for (const DatasetFieldRef &f : m_view.m_dataset->fieldsInOrder())
            if (m_view.shouldDrawField(*f) && NonFlattenPath({f->name()}) == row.fieldId) {
                order.append({f->composedName, row.sortid == 1});
                break;
            }
    if (!m_view.m_display.sortManager)
        m_view.m_display.sortManager = std::make_unique<SortManager>();
    if (m_view.m_display.sortManager->runModalForSortKeys(keys, order) == 0)
        return;
    order = m_view.m_display.sortManager->sortDescriptors();
    m_view.m_filterManager->removeAllSortings();
    m_view.m_display.sortColumnIndex = order.isEmpty() ? 0 : keys.indexOf(order.first().key);
    for (const auto &[key, ascending] : order)
        if (DatasetFieldRef f = byKey.value(key))
            m_view.m_filterManager->setSortTypeForField(ascending ? 1 : 2, NonFlattenPath({f->name()}));
    if (doRefresh)
        m_view.m_pager.rebuildAndLoad();
}
