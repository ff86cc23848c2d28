#pragma once

// The find and replace of one grid over the rows it holds: the match list and the current match,
// the find bar's commands, the prompted find of grids without a bar, and the replace that turns
// matches into a pending batch. Positions are columns in display order. It reads and edits its
// grid's rows and cells through the grid, which it sees through GridFinderHost only; main thread
// only.

#include "grid/view/GridFindState.h"
#include "grid/view/GridRowsAccess.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class GridCallbackView;
class SQLDataset;
class SQLDatasetField;

// What the finder asks of its grid; the grid (SQLDatasetView) implements it.
class GridFinderHost : public virtual GridRowsAccess
{
public:
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    virtual GridCallbackView *callbackView() const = 0;
    virtual uint64_t encoding() const = 0;
    virtual bool isGridView() const = 0;
    virtual bool isReadOnlyGrid() const = 0;
    virtual int state() const = 0;
    virtual void UpdateState(int state) = 0;
    // A find while a row is edited saves it first.
    virtual void Post() = 0;
    // Replacing: whether a cell may be edited, the value stored, the row's key for the batch.
    virtual bool shouldEditTableColumn(int shownColumn, int64_t row) = 0;
    virtual void setObjectValue(const QVariant &value, int shownColumn, int64_t row) = 0;
    virtual QString GetWhereStringAtIndex(int64_t row) = 0;
    virtual void rebuildAllValues() = 0;
    // The form and the value pane show a match.
    virtual void updateForm() = 0;
    virtual bool focusFormControl(int shownColumn, qint64 start, qint64 length) = 0;
    virtual void NotifyEditorToRefreshWithData(const QVariant &value,
                                               const std::shared_ptr<SQLDatasetField> &field,
                                               const QString &columnIdentifier, int64_t row, qint64 start,
                                               qint64 length) = 0;
    virtual void NotifyEditorToEndEditing() = 0;

protected:
    ~GridFinderHost() = default;
};

class GridFinder
{
public:
    explicit GridFinder(GridFinderHost &view) : m_view(view) {}

    // The find bar and the view that draws the matches, installed by the grid's set-up.
    GridFindState &state() { return m_find; }
    void setFindHighlighting(GridFindHighlighting *view) { m_find.highlighter = view; }
    void setSearchBar(GridSearchBar *bar) { m_find.searchBar = bar; }
    SearchBarController *searchBarController() const { return m_find.searchBarController.get(); }

    const QList<int64_t> &matchRows() const { return m_find.rows; }
    const QList<int> &matchColumns() const { return m_find.cols; }
    int64_t currentFindRow() const { return m_find.currentRow; }
    QString currentColIdent() const { return m_find.currentColIdent; }
    QPair<int64_t, int64_t> currentRange() const { return {m_find.rangeStart, m_find.rangeLength}; }
    int64_t highlightRowIndex() const { return m_find.highlightRowIndex; }
    int highlightColumnIndex() const { return m_find.highlightColumnIndex; }

    void setfindString(const QString &text, bool matchcase);
    void processDataforFind();
    int64_t findNumber(bool recount);
    int64_t nextSearchRow() const;
    int64_t previousSearchRow() const;
    // A cell's value changed: its matches are counted again.
    void UpdateSearchInfo(const QVariant &value, int position, int64_t row);
    // A value was stored into a cell: while the bar is shown the match list follows it, and the old
    // value is kept for undoCellChange (a cancelled edit).
    void cellValueChanged(const QVariant &oldValue, const QVariant &value, int shownColumn, int64_t row);
    void undoCellChange();
    void forgetCellChange() { m_find.normalUpdateSearchInfo = true; }
    void highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int position);
    void unhighlightStringInLastCell();
    // The form shows the last hit when it lies in the selected row: focus and selection in the hit
    // column's control, the value pane told the range. Answers whether it did.
    bool focusHitInForm();
    void unhighlightAllCells();
    void highlightAllMatchedCells();
    void highlightAllMatchedColumnCells(const QString &text, bool matchcase);
    // Modes: 0 first, 1 next, 2 previous. A find while a row is edited saves the row first and
    // runs when the save ended.
    bool Find(const QString &text, int mode, bool matchcase);
    bool FindColumn(const QString &text, int mode, bool matchcase);
    int64_t FindResultNumber(const QString &text, bool matchcase, bool isfinddata);
    // Modes: 1 the current match, else every match (into the pending batch).
    bool Replace(const QString &newValue, const QString &oldValue, int mode);
    // A cancelled batch gives back the matches a replace-all took.
    void restoreMatchListAfterCancel();
    // A save ended: the find that waited for it runs (saved) or is dropped.
    void resumeWaitingFind(bool saved);
    // The find of grids without a find bar: a given text, the last one (null), or asked for (ask).
    void FindPrompt(const QString *text, bool ask = false);
    void SearchBarFind();
    void SearchBarFindAndReplace();
    void SearchBarFindNext();
    void SearchBarFindPrevious();

    // The table view position of the grid column; -1 when no shown column has the identifier.
    int positionOfIdentifier(const QString &identifier) const;

private:
    int shownColumnAtPosition(int position) const;
    QString findCellText(const QVariantMap &row, int position) const;
    QString columnTitleAt(int position) const;
    int64_t findReferenceRow() const;
    bool findInRow(int64_t row, int fromPosition, bool backwards, bool partOfFirst);
    int64_t countColumnTitles(const QString &text, bool matchcase) const;
    void tellEditorOfCell(int shown, int64_t row, int64_t start, int64_t length);
    void showSearchBarForReplace(bool replace);
    void refreshFindCount();

    GridFinderHost &m_view;
    GridFindState m_find;
};
