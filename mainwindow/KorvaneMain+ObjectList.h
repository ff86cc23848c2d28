#pragma once

// The main window's object list part: what the list shows for the selected kind, its detail
// columns, sorting, the search field's stepping and the commands of both views, with the list's
// view state. KorvaneMain derives from it.

#include "mainwindow/objectlist/ObjectListViewState.h"

#include <QString>

class ColorOutlineView;
class KorvaneMain;
class ObjectListDetailColumns;
class ObjectListModel;
class ObjectListingState;
class QAction;
class QMenu;

class KorvaneMainObjectList
{
public:
    explicit KorvaneMainObjectList(KorvaneMain &main) : m_main(main) {}

    ObjectListModel *objectListModel() const { return m_objectList.model; }
    ObjectListingState &listingState() { return m_objectList.listing; }
    ObjectListDetailColumns &detailColumns() { return m_objectList.detailColumns; }
    void setSelectedType(int typeId) { m_objectList.selectedType = typeId; }
    // The search field's filter: by name, its case and where the text must match.
    void setUseNameFilter(bool use) { m_objectList.useNameFilter = use; }
    void setIgnoreCase(bool ignore) { m_objectList.ignoreCase = ignore; }
    void setSearchOption(int option) { m_objectList.searchOption = option; }
    bool selectedDetailView() const { return m_objectList.selectedDetailView; }
    bool selectedDiagramView() const { return m_objectList.selectedDiagramView; }
    QString sortIndicatorColumn() const { return m_objectList.sorting.indicatorColumn; }
    bool sortIndicatorDescending() const { return m_objectList.sorting.indicatorDescending; }
    int headerTag(const QString &identifier) const
    {
        return m_objectList.sorting.headerTags.value(identifier);
    }
    QMenu *sortByMenu() const { return m_objectList.sortByMenu; }
    bool clickToRefreshObjectList() const { return m_objectList.clickToRefreshObjectList; }
    void setClickToRefreshObjectList(bool on) { m_objectList.clickToRefreshObjectList = on; }
    // Its contents for the selected kind, detail columns, sorting and the commands of both views.
    void RefreshMajorOutlineView();
    void UpdateTableColumn(bool detail);
    void SetupSortByMenu();
    // A header click (column identifier) or a Sort By item.
    void SortTables(const QString &clickedColumn, QAction *item);
    void AscendingOrder(QAction *sender);
    void DescendingOrder(QAction *sender);
    // The View menu's List, Detail and Diagram items (null: all off).
    void ToggleShowDetail(QAction *sender);
    // View > Customize Columns: the column dialog on the page of the listed kind.
    void CustomizeColumnsDialog();
    void didSelectConnectionTree();
    void customSelectAll();
    bool shouldSelectRow(int row, bool extend) const;
    // Selects and scrolls to the first listed profile of that kind and name; nothing when none is listed.
    void setSelectedProfile(const QString &name, bool import);
    void goToNextFilteredObject();
    void goToPreviousFilteredObject();
    void openFilteredObject();
    // Delete in the tree or the list: the action chosen for the selected row's type id runs as the
    // row's menu item runs it, or the computer beeps.
    void DeleteOutlineView(ColorOutlineView *view);
    void OnDoubleClickConnectionTree();

protected:
    ObjectListViewState m_objectList;

private:
    KorvaneMain &m_main;
};
