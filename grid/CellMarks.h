#pragma once

// What a grid cell draws besides its text, and the find marks a column keeps: enough for a view
// that draws cells the grid's way without the grid's table view and model.

#include <QList>
#include <QtGlobal>

class QFont;
class QPainter;
class QPalette;
class QRect;
class QString;

// A character range of a cell value; location -1 is none.
struct CellRange
{
    qint64 location = -1;
    qint64 length = 0;
    bool isNone() const { return location < 0 || length == 0; }
    bool operator==(const CellRange &) const = default;
};

// What a cell draws besides its text: the value type mark, a pending change, the find marks.
struct CellLook
{
    int valueType = 0;
    bool batchUpdate = false;
    bool highlightCell = false;
    CellRange highlightRange;
    bool selectedFocused = false; // a selected row of the focused view: white text
    bool alignRight = false;      // numbers line up on their last digit
};

// The find marks a table column keeps: one row with a highlighted range and any number of rows whose
// whole cell is highlighted. (The drop-down editor of an enumeration column is the view's editor of
// its one edited cell: the column keeps no focused row of its own.)
struct CustomTableColumnMarks
{
    qint64 highlightRow = -1;
    CellRange highlightRange;
    QList<qint64> highlightRows;

    void highlightRangeAtRow(const CellRange &range, qint64 row)
    {
        highlightRange = range;
        highlightRow = row;
    }
    void unhighlightRange()
    {
        highlightRange = {};
        highlightRow = -1;
    }
    void highlightCellAtRow(qint64 row)
    {
        if (!highlightRows.contains(row))
            highlightRows.append(row);
    }
    void unhighlightAllCells() { highlightRows.clear(); }
    qsizetype indexOfHighlightCellAtRow(qint64 row) const { return highlightRows.indexOf(row); }
    // The marks of one row's cell, as the column sets its cell up for that row.
    void lookForRow(qint64 row, CellLook *look) const
    {
        look->highlightRange = row == highlightRow ? highlightRange : CellRange{};
        look->highlightCell = highlightRows.contains(row);
    }
};

// Draws a text cell into rect the way every grid cell looks (background marks, find ranges, the
// text or its mark). A find range past the end of the text draws nothing and is logged.
void DrawCustomTableCell(QPainter *painter, const QRect &rect, const QString &value, const CellLook &look,
                         const QPalette &palette, const QFont &font);
