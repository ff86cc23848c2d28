#pragma once

// The grid's commands and their context menu, Copy As, primitive values and sorting, over the grid
// they are given, which they see through GridCommandsHost only. Main thread only.

#include "grid/GridTypes.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

class GridCommandsHost;
class QMenu;
class QModelIndex;
class QObject;
class QWidget;

namespace GridCommands {

// Sorting
void SortColumn(GridCommandsHost &grid, int sortType, bool doRefresh);
void RemoveAllSortingsDoRefresh(GridCommandsHost &grid, bool doRefresh);
void CustomSortDoRefresh(GridCommandsHost &grid, bool doRefresh);
bool isSortField(const GridCommandsHost &grid, const QString &name);
// Grid commands and their menu
void SetNULL(GridCommandsHost &grid);
void SetNewGUID(GridCommandsHost &grid);
void EditSegmentedPressed(GridCommandsHost &grid, int segment);
void ReloadSegmentedPressed(GridCommandsHost &grid, int segment);
void ReloadDataButton(GridCommandsHost &grid);
void StopButton(GridCommandsHost &grid);
void switchGridOrForm(GridCommandsHost &grid, QObject *sender);
void SelectAll(GridCommandsHost &grid);
void DeselectAll(GridCommandsHost &grid);
void SetColumnWidth(GridCommandsHost &grid);
void SetAllColumnsWidth(GridCommandsHost &grid);
void SetRowHeight(GridCommandsHost &grid);
void JumpToRow(GridCommandsHost &grid);
void setGridColumnWidth(GridCommandsHost &grid, const QList<int> &columns);
void setGridRowHeight(GridCommandsHost &grid);
// By the action's selector name ("SetColumnWidth:", "CopyAsInsertStatement:", ...).
bool validateMenuItem(const GridCommandsHost &grid, const QString &action);
QMenu *gridContextMenu(GridCommandsHost &grid, const QModelIndex &clicked);
// The table's menu, shown by the row header too.
void installGridContextMenu(GridCommandsHost &grid);
// Copy As: rows as INSERT or UPDATE statements, or as tab-separated values, to the clipboard
CopyAsSelection copyAsSelection(const GridCommandsHost &grid);
bool validateCopyAs(const GridCommandsHost &grid);
QString copyAsStatementsText(GridCommandsHost &grid, bool insert);
QString copyAsValuesText(GridCommandsHost &grid, bool withData, bool withFieldName);
void copyAs(GridCommandsHost &grid, bool insert);
void copyAsValues(GridCommandsHost &grid, bool withData, bool withFieldName);
// Primitive values: the current row as SQL literals
void TogglePrimitiveValues(GridCommandsHost &grid);
void SwitchPrimitiveEditModeOff(GridCommandsHost &grid);
// The column a value command applies to: the edited cell's, or the focused form control's (then in
// formControl); -1 for none.
int commandColumn(const GridCommandsHost &grid, QWidget **formControl);
// The edited cell's or focused control's column and value, for a filter by it.
bool focusedValueForFilter(const GridCommandsHost &grid, QString *identifier, QString *value);

} // namespace GridCommands
