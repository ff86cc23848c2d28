#pragma once

// The table view's data source and delegate: cell values, editing, selection and column widths. It
// owns the column widths and the edit marks and sees its grid through GridDataSourceHost only.

#include "grid/CustomTableView.h"
#include "grid/GridColumnWidths.h"
#include "grid/view/GridDataSourceHost.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// Keys a cell editor hands to the grid before its own handling.
enum class CellEditCommand { MoveDown, MoveUp, InsertTab, InsertBacktab };

class GridDataSource
{
public:
    explicit GridDataSource(GridDataSourceHost &view) : m_view(view) {}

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

    // The widths the columns were given, by identifier; the others take the default width.
    const GridColumnWidths &fieldWidth() const { return m_fieldwidth; }
    void setFieldwidth(const GridColumnWidths &widths) { m_fieldwidth = widths; }
    void setColumnWidth(const QString &identifier, double width) { m_fieldwidth.insert(identifier, width); }
    // Whether the cell being edited was typed in since its editor opened.
    void setEditingCellDirty(bool dirty) { m_fEditingCellDirty = dirty; }
    // The first edit of newly loaded rows warns of a table without a key again.
    void rearmFirstEditWarning()
    {
        if (m_fShowFirstTimeEditWarning >= 0)
            m_fShowFirstTimeEditWarning = 1;
    }

private:
    bool editInRow(int64_t to, int column);
    void warnOfAMissingKey(int64_t row);
    // A large text held by its beginning is never typed over in a cell: the value pane reads it whole.
    bool holdsPartialText(int shownColumn, int64_t row);

    GridDataSourceHost &m_view;
    bool m_fEditingCellDirty = false;
    int8_t m_fShowFirstTimeEditWarning = 1; // armed while > 0, re-armed by every load unless < 0
    int m_defaultcolumnwidth = 100;
    GridColumnWidths m_fieldwidth;
};
