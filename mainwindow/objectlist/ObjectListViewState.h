#pragma once

// What the main window keeps of its object list: the model it shows, the per-kind listings, the
// detail columns, the order, the kind listed, the view mode and the search field's options.

#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "mainwindow/objectlist/ObjectListSorting.h"
#include "mainwindow/objectlist/ObjectListingState.h"
#include "platform/Task.h"

class ObjectListModel;
class QMenu;

struct ObjectListViewState
{
    ObjectListModel *model = nullptr;
    ObjectListingState listing;
    ObjectListDetailColumns detailColumns;
    ObjectListSorting sorting;
    // The View menu's Sort By menu.
    QMenu *sortByMenu = nullptr;
    int selectedType = 1;
    bool selectedDetailView = false;
    bool selectedDiagramView = false;
    // Set while a dragged column is put back where it was, so the move is not kept.
    bool movingColumnBack = false;
    // Set while the window itself lays out the columns, so only the user's resizes are kept.
    bool layingOutColumns = false;
    bool clickToRefreshObjectList = false;
    // The search field: in use, case ignored, and the search option chosen.
    bool useNameFilter = false;
    bool ignoreCase = true;
    int searchOption = 0;
    // Renames of listed objects on their connection's worker, each answer wanted.
    TaskGeneration renames;
};
