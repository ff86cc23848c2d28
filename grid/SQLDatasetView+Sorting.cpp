/*
 * Keeps the grid's sorting in the filter manager's list of sort filters, from where a reload picks
 * it up. Sorting by selected columns and sorting through the dialog both clear that list first and
 * then add one entry per field, so the order of adding is the order of the sort keys. Each command
 * can leave out the reload, which lets a caller change the sorting and load later. The view's sort
 * index is kept beside the list and has to be set along with it.
 */
#include "grid/DatasetFilterManager.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

// Compares only the last component of the filter's field path with the name. An entry whose sortid
// is 0 carries no sorting and does not count.
bool SQLDatasetViewCommands::isSortField(const QString &name) const
{
    if (!m_view.filterManager())
        return false;
    for (const MySQLDatasetFilter &row : m_view.filterManager()->sortFilters())
        if (row.sortid != 0 && row.fieldId.lastPathComponent() == name)
            return true;
    return false;
}

// Works only in browse state, so a reload cannot replace rows that are being edited. With no
// column selected the present sorting stays, since the return comes before the clearing.
void SQLDatasetViewCommands::SortColumn(int sortType, bool doRefresh)
{
    if (m_view.reloadSegmentIndex() < 0 || !m_view.allowsFilter() || m_view.state() != kGridBrowse ||
        !m_view.filterManager() || !m_view.dbgrid())
        return;
    const QList<int> columns = m_view.dbgrid()->getSelectedTableColumns();
    if (columns.isEmpty())
        return;
    m_view.filterManager()->removeAllSortings();
    for (int shown : columns) {
        // The selection is given in shown positions, which shownColumns maps to entries of
        // allTableColumns; a position outside that list is skipped.
        if (shown < 0 || shown >= m_view.shownColumns().size())
            continue;
        // Set on each pass, so with several columns selected the last valid one remains the sort
        // index.
        m_view.setSortIndex(shown);
        const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shown]];
        m_view.filterManager()->setSortTypeForField(static_cast<int16_t>(sortType),
                                                    NonFlattenPath({column.field->name()}));
    }
    if (doRefresh)
        m_view.pager().rebuildAndLoad();
}

void SQLDatasetViewCommands::RemoveAllSortingsDoRefresh(bool doRefresh)
{
    if (m_view.reloadSegmentIndex() < 0 || !m_view.allowsFilter() || m_view.state() != kGridBrowse ||
        !m_view.filterManager())
        return;
    m_view.filterManager()->removeAllSortings();
    // The sort column goes back to the first only when the unsorted rows are on their way.
    if (doRefresh && m_view.pager().rebuildAndLoad())
        m_view.setSortIndex(0);
}

void SQLDatasetViewCommands::CustomSortDoRefresh(bool doRefresh)
{
    if (!m_view.filterManager() || !m_view.dataset())
        return;
    QStringList keys;
    QHash<QString, DatasetFieldRef> byKey;
    for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder())
        if (m_view.shouldDrawField(*f)) {
            keys.append(f->composedName);
            byKey.insert(f->composedName, f);
        }
    // The saved filters drive the outer loop, so the dialog gets the sort keys in their order of
    // priority and not in field order. A filter that matches no drawn field is dropped.
    QList<SortDescriptor> order;
    for (const MySQLDatasetFilter &row : m_view.filterManager()->sortFilters())
        for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder())
            if (m_view.shouldDrawField(*f) && NonFlattenPath({f->name()}) == row.fieldId) {
                order.append({f->composedName, row.sortid == 1});
                break;
            }
    if (!m_view.sortManager())
        m_view.setSortManager(std::make_unique<SortManager>());
    // An answer of 0 leaves before anything is cleared, so the present sorting stays.
    if (m_view.sortManager()->runModalForSortKeys(keys, order) == 0)
        return;
    order = m_view.sortManager()->sortDescriptors();
    m_view.filterManager()->removeAllSortings();
    // The index is the first sort key's place among the drawn fields: with keys a, b, c and an
    // order of c, then a, it becomes 2. An empty order gives 0.
    m_view.setSortIndex(order.isEmpty() ? 0 : keys.indexOf(order.first().key));
    // Sort type 1 is ascending and 2 descending, matching the sortid == 1 test used to fill the
    // dialog.
    for (const auto &[key, ascending] : order)
        if (DatasetFieldRef f = byKey.value(key))
            m_view.filterManager()->setSortTypeForField(ascending ? 1 : 2, NonFlattenPath({f->name()}));
    if (doRefresh)
        m_view.pager().rebuildAndLoad();
}
