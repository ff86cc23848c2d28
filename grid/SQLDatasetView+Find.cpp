// The grid's find commands, answered by its finder (view/GridFinder.h).
#include "grid/SQLDatasetView.h"

// Each method here hands its arguments to m_finder unchanged and returns whatever it answers, so
// the search text, match position and highlights are not held in this code. All calls reach the
// same m_finder object, which lets the text given to setfindString serve the later counting,
// stepping and highlighting calls that take no text of their own.
void SQLDatasetView::setfindString(const QString &text, bool matchcase)
{
    m_finder.setfindString(text, matchcase);
}

void SQLDatasetView::processDataforFind()
{
    m_finder.processDataforFind();
}

int64_t SQLDatasetView::findNumber(bool recount)
{
    return m_finder.findNumber(recount);
}

int64_t SQLDatasetView::nextSearchRow() const
{
    return m_finder.nextSearchRow();
}

int64_t SQLDatasetView::previousSearchRow() const
{
    return m_finder.previousSearchRow();
}

void SQLDatasetView::UpdateSearchInfo(const QVariant &value, int position, int64_t row)
{
    m_finder.UpdateSearchInfo(value, position, row);
}

// Here the row comes before the position, while UpdateSearchInfo takes the position first. Both
// are integers, so swapped arguments would still compile and point at another cell.
void SQLDatasetView::highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int position)
{
    m_finder.highlightStringInCellWithRange(start, length, row, position);
}

void SQLDatasetView::unhighlightStringInLastCell()
{
    m_finder.unhighlightStringInLastCell();
}

void SQLDatasetView::unhighlightAllCells()
{
    m_finder.unhighlightAllCells();
}

void SQLDatasetView::highlightAllMatchedCells()
{
    m_finder.highlightAllMatchedCells();
}

void SQLDatasetView::highlightAllMatchedColumnCells(const QString &text, bool matchcase)
{
    m_finder.highlightAllMatchedColumnCells(text, matchcase);
}

bool SQLDatasetView::Find(const QString &text, int mode, bool matchcase)
{
    return m_finder.Find(text, mode, matchcase);
}

bool SQLDatasetView::FindColumn(const QString &text, int mode, bool matchcase)
{
    return m_finder.FindColumn(text, mode, matchcase);
}

int64_t SQLDatasetView::FindResultNumber(const QString &text, bool matchcase, bool isfinddata)
{
    return m_finder.FindResultNumber(text, matchcase, isfinddata);
}

// The new value comes first and the old one second. Both are QString, so the compiler does not
// catch a swapped pair.
bool SQLDatasetView::Replace(const QString &newValue, const QString &oldValue, int mode)
{
    return m_finder.Replace(newValue, oldValue, mode);
}

void SQLDatasetView::SearchBarFind()
{
    m_finder.SearchBarFind();
}

void SQLDatasetView::SearchBarFindAndReplace()
{
    m_finder.SearchBarFindAndReplace();
}

void SQLDatasetView::SearchBarFindNext()
{
    m_finder.SearchBarFindNext();
}

void SQLDatasetView::SearchBarFindPrevious()
{
    m_finder.SearchBarFindPrevious();
}
