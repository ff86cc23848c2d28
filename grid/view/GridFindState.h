#pragma once

// A grid's find: the match list, its copy while a replace-all waits, the current match, and the
// views that draw the matches and drive the find.

#include "grid/SearchBarController.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class GridFindHighlighting;
class GridSearchBar;

struct GridFindState
{
    QString findString;
    bool matchcaseflag = false;
    QList<int64_t> rows, backupRows;
    QList<int> cols, backupCols;
    int64_t findNumber = 0;
    int64_t currentRow = -1, previousRow = -1, nextRow = -1;
    QString currentColIdent;
    int64_t rangeStart = 0, rangeLength = 0;
    int64_t highlightRowIndex = -1;
    int highlightColumnIndex = -1;
    int64_t highlightStart = -1, highlightLength = 0;
    int lastFindMode = -1;
    // The last cell change applied to the match list while the bar is shown, for Cancel to undo.
    bool normalUpdateSearchInfo = true;
    QVariant lastUpdateValue;
    int64_t lastUpdateRow = -1;
    int lastUpdateCol = -1;

    GridFindHighlighting *highlighter = nullptr;
    std::unique_ptr<GridFindHighlighting> tableHighlighting; // the grid view's, installed at setup
    GridSearchBar *searchBar = nullptr;
    std::unique_ptr<SearchBarController> searchBarController;
};
