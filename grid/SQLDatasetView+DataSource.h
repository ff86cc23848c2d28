#pragma once

// The table view's data source and delegate: cell values, editing, selection and column widths.
// SQLDatasetView derives from it.

#include "grid/CustomTableView.h"
#include "grid/GridTypes.h"

#include <QString>
#include <QVariant>
#include <cstdint>

class SQLDatasetView;

// Keys a cell editor hands to the grid before its own handling.
enum class CellEditCommand { MoveDown, MoveUp, InsertTab, InsertBacktab };

class SQLDatasetViewDataSource
{
public:
    explicit SQLDatasetViewDataSource(SQLDatasetView &view) : m_view(view) {}

    // A value of the selected row as the cell editors store it, kept for the row's save.
    void setCurrentRowValue(const QString &identifier, const QVariant &value);
    // Data source
    CellValue objectValueForTableColumn(int shownColumn, int64_t row);
    void setObjectValue(const QVariant &value, int shownColumn, int64_t row);
    bool shouldEditTableColumn(int shownColumn, int64_t row);
    bool textShouldBeginEditing(int shownColumn);
    void controlTextDidChange(int shownColumn);
    bool selectionShouldChange();
    // A key pressed in the editor of the cell at row, column; answers whether the grid took it.
    bool doCommandBySelector(CellEditCommand command, int64_t row, int column);
    // Opens the editor of a column of the selected row when the column takes typing.
    void editColumnOfSelectedRow(int column);
    void selectionDidChange();
    void ResetFields();
    double GetColumnWidth(const QString &identifier) const;
    void getDefaultColumnWidth();
    void columnDidResize();
    QString GetWhereStringAtIndex(int64_t row);

private:
    void warnOfAMissingKey(int64_t row);

    SQLDatasetView &m_view;
};
