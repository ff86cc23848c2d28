#pragma once

#include "grid/CustomTableView.h"
#include "grid/GridFind.h"

// Find's highlight operations drawn by the grid's table view.
class TableViewFindHighlighting : public GridFindHighlighting
{
public:
    explicit TableViewFindHighlighting(CustomTableView *view) : m_view(view) {}

    int64_t lastHighlightRow() const override { return m_view->lastHighlightRow(); }
    int lastHighlightColumn() const override { return m_view->lastHighlightColumn(); }
    void highlightRange(int64_t start, int64_t length, int column, int64_t row) override
    {
        m_view->highlightRange(CellRange{start, length}, column, static_cast<int>(row));
    }
    void unhighlightLastRange() override { m_view->unhighlightLastRange(); }
    void highlightCellAtColumn(int column, int64_t row) override
    {
        m_view->highlightCellAtColumn(column, static_cast<int>(row));
    }
    void unhighlightAllCells() override { m_view->unhighlightAllCells(); }
    // The column whose title matched a column find: the header the view draws highlighted.
    int highlightedTableColumn() const override { return m_view->highlightedTableColumn(); }
    void setHighlightedTableColumn(int column) override { m_view->setHighlightedTableColumn(column); }

private:
    CustomTableView *m_view;
};
