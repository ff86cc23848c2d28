/*
 * Turns sort choices into entries of the grid's filter manager and, on request, has the pager
 * rebuild and load the rows. Each command checks the grid's state first and removes the sorts in
 * force before it adds new ones, so a choice replaces the old order instead of extending it. Sort
 * type 1 is ascending; the custom sort writes 2 for descending.
 */
#include "grid/view/GridCommands.h"

#include "grid/CustomTableView.h"
#include "grid/DatasetFilterManager.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridCommandsHost.h"
#include "grid/view/GridPager.h"
#include "ui/dialogs/SortManager.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace GridCommands {

bool isSortField(const GridCommandsHost &grid, const QString &name)
{
    if (!grid.filterManager())
        return false;
    // An entry with sortid 0 carries no sort and is passed over. Only the last part of the field's
    // path is compared.
    for (const MySQLDatasetFilter &row : grid.filterManager()->sortFilters())
        if (row.sortid != 0 && row.fieldId.lastPathComponent() == name)
            return true;
    return false;
}

void SortColumn(GridCommandsHost &grid, int sortType, bool doRefresh)
{
    if (grid.reloadSegmentIndex() < 0 || !grid.allowsFilter() || grid.state() != kGridBrowse ||
        !grid.filterManager() || !grid.dbgrid())
        return;
    const QList<int> columns = grid.dbgrid()->getSelectedTableColumns();
    if (columns.isEmpty())
        return;
    grid.filterManager()->removeAllSortings();
    // Columns are numbered as shown and reach their field through shownColumns: with {0, 2, 5},
    // shown column 1 is table column 2. The last valid column in the list leaves its number as the
    // sort index.
    for (int shown : columns) {
        if (shown < 0 || shown >= grid.shownColumns().size())
            continue;
        grid.setSortIndex(shown);
        const CustomTableColumn &column = grid.allTableColumns()[grid.shownColumns()[shown]];
        grid.filterManager()->setSortTypeForField(static_cast<int16_t>(sortType),
                                                  NonFlattenPath({column.field->name()}));
    }
    if (doRefresh)
        grid.pager().rebuildAndLoad();
}

void RemoveAllSortingsDoRefresh(GridCommandsHost &grid, bool doRefresh)
{
    if (grid.reloadSegmentIndex() < 0 || !grid.allowsFilter() || grid.state() != kGridBrowse ||
        !grid.filterManager())
        return;
    grid.filterManager()->removeAllSortings();
    // The sort column goes back to the first only when the unsorted rows are on their way.
    if (doRefresh && grid.pager().rebuildAndLoad())
        grid.setSortIndex(0);
}

void CustomSortDoRefresh(GridCommandsHost &grid, bool doRefresh)
{
    // Its reload would drop a pending edit or batch: only in the browse state, as every sort command.
    if (grid.state() != kGridBrowse || !grid.filterManager() || !grid.dataset())
        return;
    QStringList keys;
    QHash<QString, DatasetFieldRef> byKey;
    for (const DatasetFieldRef &f : grid.dataset()->fieldsInOrder())
        if (grid.shouldDrawField(*f)) {
            keys.append(f->composedName);
            byKey.insert(f->composedName, f);
        }
    QList<SortDescriptor> order;
    for (const MySQLDatasetFilter &row : grid.filterManager()->sortFilters())
        for (const DatasetFieldRef &f : grid.dataset()->fieldsInOrder())
            if (grid.shouldDrawField(*f) && NonFlattenPath({f->name()}) == row.fieldId) {
                order.append({f->composedName, row.sortid == 1});
                break;
            }
    if (!grid.sortManager())
        grid.setSortManager(std::make_unique<SortManager>());
    // Nothing has been removed yet, so a dialog that ends with 0 leaves the sorts as they were.
    if (grid.sortManager()->runModalForSortKeys(keys, order) == 0)
        return;
    order = grid.sortManager()->sortDescriptors();
    grid.filterManager()->removeAllSortings();
    // The index is the first key's place among the drawn fields: with keys a, b, c and c chosen
    // first it is 2.
    grid.setSortIndex(order.isEmpty() ? 0 : keys.indexOf(order.first().key));
    for (const auto &[key, ascending] : order)
        if (DatasetFieldRef f = byKey.value(key))
            grid.filterManager()->setSortTypeForField(ascending ? 1 : 2, NonFlattenPath({f->name()}));
    if (doRefresh)
        grid.pager().rebuildAndLoad();
}

} // namespace GridCommands
