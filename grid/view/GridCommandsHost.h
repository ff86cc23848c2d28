#pragma once

// What the grid's commands (view/GridCommands.h) ask of their grid; the grid (SQLDatasetView)
// implements it.

#include "grid/GridColumnWidths.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class CustomTableView;
class CustomView;
class DBFormView;
class GridCallbackView;
class GridFinder;
class GridPager;
class GridPickers;
class GridRowCache;
class GridSaver;
class MySQLDatasetFilterManager;
class QObject;
class QToolButton;
class QWidget;
class SQLDataset;
class SQLDatasetField;
class SQLDatasetTableModel;
class SQLExecuter;
class SortManager;
struct CustomTableColumn;

class GridCommandsHost
{
public:
    // The grid as the context of its menu's actions.
    virtual QObject *gridObject() = 0;
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    virtual const std::shared_ptr<SQLExecuter> &sqlExecuter() const = 0;
    virtual MySQLDatasetFilterManager *filterManager() const = 0;
    virtual GridCallbackView *callbackView() const = 0;
    virtual int resultViewType() const = 0;
    virtual bool isOracle() const = 0;
    virtual bool isGridView() const = 0;
    // Table data grids sort and filter on the server.
    virtual bool allowsFilter() const = 0;
    virtual int state() const = 0;
    virtual void UpdateState(int state) = 0;
    // 1 while the selected row is shown and edited as SQL literals.
    virtual int editMode() const = 0;
    virtual void setEditMode(int mode) = 0;
    virtual void Refresh() = 0;
    virtual void Post() = 0;
    virtual void Cancel() = 0;
    virtual void endEditing() = 0;

    // The grid, its columns and rows.
    virtual CustomTableView *dbgrid() const = 0;
    virtual SQLDatasetTableModel *tableModel() const = 0;
    virtual const QList<CustomTableColumn> &allTableColumns() const = 0;
    virtual const QList<int> &shownColumns() const = 0;
    virtual bool shouldDrawField(const SQLDatasetField &field) const = 0;
    virtual int64_t numberOfRows() const = 0;
    virtual int64_t selectedRow() const = 0;
    virtual GridRowCache &rowCache() = 0;
    virtual void setEditingCellDirty(bool dirty) = 0;
    virtual void NotifyEditorToChangeWithData(const QVariant &value) = 0;
    // Column widths as they were given.
    virtual const GridColumnWidths &fieldWidth() const = 0;
    virtual void setColumnWidth(const QString &identifier, double width) = 0;
    // Long texts read whole before their rows are copied.
    virtual void readWholeTexts(QList<int64_t> rows) = 0;
    virtual void AddRow() = 0;
    virtual void DeleteRow() = 0;

    // The tool bar's segments and the grid and form buttons.
    virtual int addSegment() const = 0;
    virtual int deleteSegment() const = 0;
    virtual int postSegment() const = 0;
    virtual int cancelSegment() const = 0;
    virtual int reloadSegmentIndex() const = 0;
    virtual int stopSegment() const = 0;
    virtual QToolButton *gridViewButton() const = 0;
    virtual QToolButton *formViewButton() const = 0;

    // The form and its controls.
    virtual DBFormView *formView() const = 0;
    virtual CustomView *dbform() const = 0;
    virtual QWidget *searchFormControlFromFirstResponder() const = 0;
    virtual int searchTableColumnFromControl(const QWidget *control) const = 0;
    virtual void updateForm() = 0;
    virtual void SwitchToGridViewWithAnimation(bool animate) = 0;
    virtual void SwitchToFormViewWithAnimation(bool animate) = 0;

    // Sorting: the sort column and the custom sort's dialog.
    virtual void setSortIndex(int64_t index) = 0;
    virtual SortManager *sortManager() const = 0;
    virtual void setSortManager(std::unique_ptr<SortManager> manager) = 0;

    // The grid's other parts: paging, saving, find and the pickers.
    virtual GridPager &pager() = 0;
    virtual GridSaver &saver() = 0;
    virtual GridFinder &finder() = 0;
    virtual GridPickers &pickers() = 0;
    virtual void SearchBarFind() = 0;

protected:
    ~GridCommandsHost() = default;
};
