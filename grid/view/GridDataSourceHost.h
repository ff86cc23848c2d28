#pragma once

// What the table view's data source asks of its grid; the grid (SQLDatasetView) implements it.

#include "grid/view/GridRowsAccess.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class GridEditorPane;
class GridFinder;
class GridLargeValues;
class GridPager;
class GridPickers;
class GridSaver;
class QWidget;
class SQLDataset;

class GridDataSourceHost : public virtual GridRowsAccess
{
public:
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    virtual QWidget *callbackViewWindow() const = 0;
    virtual bool isTableView() const = 0;
    virtual bool isGridView() const = 0;
    virtual bool isReadOnlyGrid() const = 0;
    virtual int editMode() const = 0;
    virtual bool showTextInGrid() const = 0;
    virtual bool showImageInGrid() const = 0;
    // A grid without reload cannot save an edit back.
    virtual int reloadSegmentIndex() const = 0;
    virtual int state() const = 0;
    virtual void UpdateState(int state) = 0;
    virtual void beep() const = 0;
    virtual QVariantMap getCurrentRow() = 0;
    virtual void putIntoCurrentRow(const QString &identifier, const QVariant &value, int64_t row) = 0;
    virtual void _addAndSelectRow() = 0;
    virtual void setRowButtons() = 0;
    // Leaving an edited row saves it: alone, or in the pending batch.
    virtual void endEditing() = 0;
    virtual void makeGridFirstResponder() = 0;
    virtual void noteClickedCell(int64_t row, int column) = 0;
    virtual void Post() = 0;
    virtual void UpdateTable() = 0;
    virtual void InsertTable() = 0;
    virtual void updateSQLInBatchUpdate() = 0;
    // The form, the value pane, the paging bar and the finder follow the selected row.
    virtual void updateForm() = 0;
    virtual void NotifyEditorToEndEditing() = 0;
    // The other parts: large values read when a cell is edited, a running save or picker holds the
    // edit back, the find hears of changed values.
    virtual bool leavesLargeValuesOut() const = 0;
    virtual GridLargeValues &largeValues() = 0;
    virtual GridEditorPane &editorPane() = 0;
    virtual GridPager &pager() = 0;
    virtual GridPickers &pickers() = 0;
    virtual GridSaver &saver() = 0;
    virtual GridFinder &finder() = 0;

protected:
    ~GridDataSourceHost() = default;
};
