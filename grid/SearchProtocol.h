#pragma once

// What the find bar (grid/SearchBarController.h) asks of the view it searches. A header of its own, so
// that the searched views' classes derive from it without the bar's.

#include <QString>
#include <cstdint>

// What the bar asks of its parent. Counting and replacing are optional: a parent answers whether it
// gives them.
class SearchProtocol
{
public:
    enum class ParentKind { Grid, TableDesign, ServerMonitor };

    virtual ~SearchProtocol() = default;
    // Mode 0 starts a new search, 1 goes to the next match, 2 to the previous one; true on a match.
    virtual bool Find(const QString &text, int mode, bool matchcase) = 0;
    virtual bool FindColumn(const QString &text, int mode, bool matchcase) = 0;
    virtual void highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int column) = 0;
    virtual void unhighlightStringInLastCell() = 0;
    virtual void highlightAllMatchedCells(const QString &text, bool matchcase) = 0;
    virtual void highlightAllMatchedColumnCells(const QString &text, bool matchcase) = 0;
    virtual void unhighlightAllCells() = 0;
    virtual bool answersFindResultNumber() const { return false; }
    virtual int64_t FindResultNumber(const QString &text, bool matchcase, bool isfinddata)
    {
        (void)text;
        (void)matchcase;
        (void)isfinddata;
        return 0;
    }
    virtual bool answersReplace() const { return false; }
    // Mode 1 replaces the current match, 0 every match; true when something was replaced.
    virtual bool Replace(const QString &newValue, const QString &oldValue, int mode)
    {
        (void)newValue;
        (void)oldValue;
        (void)mode;
        return false;
    }
    // Designers and monitors search their data only and offer no replacing.
    virtual ParentKind searchParentKind() const { return ParentKind::Grid; }
};
