// The object list of the main window: what it lists for the selected kind, its detail columns and
// their layout, sorting by header clicks and the Sort By menu, the search field, the presentation
// toggles, and how its selection and the connection tree's follow each other.

#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/ConnectionTreeSearch.h"

#include "access/ConnectionWorker.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/CustomizeColumns.h"
#include "mainwindow/EntityActions.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/TAdmEvent.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/tabs/TabControlView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <utility>

namespace {

// Switches the session of a schema's connection to the schema (onlyWhenOther: unless it is already),
// on the connection's worker while the window paints.
void SelectSchemaOnConnection(const TAdmSchemaPtr &schema, bool onlyWhenOther)
{
    // A connection of another class gives null here and is left alone. So is one whose default
    // schema already has this name, but only when onlyWhenOther is set.
    auto connection = std::dynamic_pointer_cast<SQLConnection>(schema->sqlConnection());
    if (!connection || (onlyWhenOther && connection->getDefaultSchema() == schema->name()))
        return;
    // The scope is declared ahead of the worker call, so it lasts until that call has returned.
    // The lambda holds both pointers by reference and therefore relies on them living through the
    // call.
    const WorkerWaitScope scope;
    WithConnectionOnWorker(*connection, [&] { connection->selectDB(schema->name()); });
}

} // namespace

// Brings the list and the controls around it in line with m_objectList. Callers change
// selectedType, useNameFilter or the sort first and call this last, because the reload works from
// that state. The row selection does not survive it.
void KorvaneMainObjectList::RefreshMajorOutlineView()
{
    m_main.listController().reloadObjectList();
    if (m_main.majoroutlineview() && m_main.majoroutlineview()->selectionModel())
        m_main.majoroutlineview()->clearSelection();
    // Clearing an empty selection signals nothing: whichever route listed the kind, its File menu is
    // set up here.
    m_main.SetupFileMenu();
    // The tab is tested like the list view above, so a refresh also works while either of them
    // does not exist.
    if (m_main.mainTab())
        m_main.mainTab()->bottomBarButtonPrepare();
    m_main.kindButtons().setEnableButtons();
}

// Rebuilds the list's columns for the selected kind: its chosen fields with detail, otherwise one
// unnamed column stretched over the width. Once a model exists, each path ends in
// RefreshMajorOutlineView, so callers need no refresh of their own.
void KorvaneMainObjectList::UpdateTableColumn(bool detail)
{
    if (!m_objectList.model)
        return;
    // The settings are loaded before the set and field pointers below are fetched, so those
    // pointers refer to the columns as just loaded.
    m_objectList.detailColumns.LoadTableDetailViewSettings(false, nullptr, nullptr);
    // Tags and indicator belong to the columns being replaced. They are cleared here and derived
    // again from the kind's stored listing in the loop below.
    m_objectList.sorting.headerTags.clear();
    QList<ObjectListModel::Column> columns;
    m_objectList.sorting.indicatorColumn.clear();
    if (detail) {
        const DetailColumnSet *set =
            m_objectList.detailColumns.getSelectedDetailColumn(m_objectList.selectedType);
        const QStringList *fields =
            m_objectList.detailColumns.getSelectedFieldArray(m_objectList.selectedType);
        // The sort is kept per kind, so a kind that is listed again shows the indicator for the
        // order it was last given.
        const ObjectKindListing &sort = m_objectList.listing.listing(m_objectList.selectedType);
        if (!set || set->isEmpty()) {
            // A kind without columns keeps the columns shown.
            SetupSortByMenu();
            RefreshMajorOutlineView();
            return;
        }
        const QList<ObjectListColumn> &kindColumns = ObjectListColumnsOfKind(m_objectList.selectedType);
        // The field array gives the order from left to right, while the set holds the descriptors.
        // An identifier the set does not know yields an index at or past its size and is skipped;
        // a null field array yields no columns.
        for (const QString &identifier : fields ? *fields : QStringList()) {
            const qsizetype at = ObjectListDetailColumns::indexOfColumn(*set, identifier);
            if (at >= set->size())
                continue;
            const QVariantMap &descriptor = set->at(at);
            ObjectListModel::Column column{identifier, descriptor.value(headerKey).toString(), false};
            for (const ObjectListColumn &kindColumn : kindColumns) {
                if (kindColumn.identifier == identifier)
                    column.rightAligned = kindColumn.rightAligned;
            }
            // The sorted column is found by its comparator, not by a stored column name. With a
            // listing sorted descending by this column's function, the tag becomes -1; sorted the
            // other way it becomes 0.
            if (descriptor.value(sortFunctionKey).toString() == sort.comparator) {
                m_objectList.sorting.indicatorColumn = identifier;
                m_objectList.sorting.indicatorDescending = sort.descending;
                // The tag follows the shown order: a click on a descending column gives the default
                // order, not descending again.
                m_objectList.sorting.headerTags.insert(identifier, sort.descending ? -1 : 0);
            }
            columns << column;
        }
        // Leaving the stretched single column gives it back its old size: not the user's width.
        const bool outer = std::exchange(m_objectList.layingOutColumns, true);
        m_main.majoroutlineview()->header()->setStretchLastSection(false);
        m_objectList.model->setColumns(columns);
        m_objectList.layingOutColumns = outer;
        SetupSortByMenu();
    } else {
        // exchange returns the earlier flag, which is put back afterwards. If a caller had already
        // set layingOutColumns, it therefore stays set until that caller is done.
        const bool outer = std::exchange(m_objectList.layingOutColumns, true);
        m_main.majoroutlineview()->header()->setStretchLastSection(true);
        m_objectList.model->setColumns({ObjectListModel::Column{QStringLiteral("name"), QString(), false}});
        m_objectList.layingOutColumns = outer;
    }
    // The single column has an empty title, so the header is shown only with detail.
    m_main.majoroutlineview()->header()->setVisible(detail);
    RefreshMajorOutlineView();
}

// Rebuilds the column items at the top of the Sort By menu and leaves the items from the first one
// tagged 10006 onwards in place. Without a column set, a field array or a menu it changes nothing.
void KorvaneMainObjectList::SetupSortByMenu()
{
    const DetailColumnSet *set =
        m_objectList.detailColumns.getSelectedDetailColumn(m_objectList.selectedType);
    const QStringList *fields = m_objectList.detailColumns.getSelectedFieldArray(m_objectList.selectedType);
    if (!set || !fields || !m_objectList.sortByMenu)
        return;
    // Items go from the front until the first one tagged 10006 is reached, or until the menu is
    // empty. Each is taken out of the menu before it is deleted.
    while (!m_objectList.sortByMenu->actions().isEmpty() &&
           m_objectList.sortByMenu->actions().first()->data().toInt() != 10006) {
        QAction *first = m_objectList.sortByMenu->actions().first();
        m_objectList.sortByMenu->removeAction(first);
        delete first;
    }
    // The new items go in front of the first kept item. With a null pointer insertAction appends
    // them, which covers an emptied menu.
    QAction *before =
        m_objectList.sortByMenu->actions().isEmpty() ? nullptr : m_objectList.sortByMenu->actions().first();
    // Counts the items inserted, not the fields visited. Unknown fields are skipped just as in
    // UpdateTableColumn, so the position matches the column number in a detail list.
    int position = 0;
    for (const QString &identifier : *fields) {
        const qsizetype at = ObjectListDetailColumns::indexOfColumn(*set, identifier);
        if (at >= set->size())
            continue;
        auto *item = new QAction(set->at(at).value(headerKey).toString(), m_objectList.sortByMenu);
        item->setCheckable(true);
        // The item carries its index in the column set, not its place in the menu, because
        // SortTables looks up the descriptor by it. With a set of a, b, c and the fields c, a the
        // items carry 2 and 0.
        item->setData(int(at));
        item->setChecked(m_objectList.model->columnOf(identifier) == position &&
                         m_objectList.sorting.indicatorColumn == identifier);
        // Qt has already flipped a checkable item when triggered arrives. Flipping it back lets
        // SortTables see the tick as it was before the click: a ticked item arrives unticked, is
        // ticked again here, and SortTables then returns to the default order.
        QObject::connect(item, &QAction::triggered, &m_main, [this, item] {
            item->setChecked(!item->isChecked());
            SortTables(QString(), item);
        });
        m_objectList.sortByMenu->insertAction(before, item);
        ++position;
    }
}

// The ticks are set before the sort because SortTables reads the direction from the ascending
// item.
void KorvaneMainObjectList::AscendingOrder(QAction *sender)
{
    m_main.resources()->mainViewSortByAscendingItem->setChecked(true);
    m_main.resources()->mainViewSortByDescendingItem->setChecked(false);
    SortTables(QString(), sender);
}

// Unticking the ascending item is what makes the order descending: SortTables reads that item only
// and takes descending when it is off.
void KorvaneMainObjectList::DescendingOrder(QAction *sender)
{
    m_main.resources()->mainViewSortByAscendingItem->setChecked(false);
    m_main.resources()->mainViewSortByDescendingItem->setChecked(true);
    SortTables(QString(), sender);
}

// Sorts the selected kind from one of three sources: a header click names the column, a column
// item carries its index, and an order item tagged 10006 keeps the ticked column and changes the
// direction only. The result is stored in the kind's listing, then the menu ticks, header
// indicator and rows follow it.
void KorvaneMainObjectList::SortTables(const QString &clickedColumn, QAction *item)
{
    bool directionOnly = false;
    // An order item names no column, so the ticked column item takes its place. When none is
    // ticked there is no column to reorder and the call ends.
    if (item && item->data().toInt() == 10006) {
        QAction *marked = nullptr;
        for (QAction *candidate :
             m_objectList.sortByMenu ? m_objectList.sortByMenu->actions() : QList<QAction *>()) {
            if (candidate->data().toInt() != 10006 && candidate->isChecked()) {
                marked = candidate;
                break;
            }
        }
        if (!marked)
            return;
        item = marked;
        // Remembers that the ticked item was found by the search above and not clicked. Otherwise
        // it would count as a second click on a ticked column and give the default order.
        directionOnly = true;
    }
    const DetailColumnSet *set =
        m_objectList.detailColumns.getSelectedDetailColumn(m_objectList.selectedType);
    // Starts beyond the end of any set, so that a call naming neither a column nor an item with
    // data fails the range check below.
    qsizetype index = std::numeric_limits<qsizetype>::max();
    if (set && !clickedColumn.isEmpty())
        index = ObjectListDetailColumns::indexOfColumn(*set, clickedColumn);
    else if (item && item->data().isValid())
        index = item->data().toInt();
    // The selection is cleared ahead of the checks, so it also goes when the clicked column turns
    // out not to be sortable.
    m_main.majoroutlineview()->clearSelection();
    if (!set || index < 0 || index >= set->size())
        return;
    const QVariantMap &descriptor = set->at(index);
    // A column without a sort function cannot be sorted; the stored order and the ticks stay as
    // they are.
    const QString comparator = descriptor.value(sortFunctionKey).toString();
    if (comparator.isEmpty())
        return;
    const QString identifier = descriptor.value(identifierKey).toString();
    const bool itemWasMarked = item && item->isChecked() && !directionOnly;

    SortDirection direction;
    if (!clickedColumn.isEmpty()) {
        // A header click takes its direction from the column's tag, which UpdateTableColumn sets
        // to match the order shown. The menu's order items have no say here.
        direction = m_objectList.sorting.headerClicked(clickedColumn);
    } else if (itemWasMarked) {
        // Choosing the ticked column item again takes the sort off and returns to the default
        // order.
        direction = SortDirection::Default;
    } else {
        direction = m_main.resources()->mainViewSortByAscendingItem->isChecked() ? SortDirection::Ascending
                                                                                 : SortDirection::Descending;
    }
    // A reference, so that apply changes the listing stored for this kind. UpdateTableColumn reads
    // the same entry when it looks for the indicator column.
    ObjectKindListing &sort = m_objectList.listing.listing(m_objectList.selectedType);
    // Comparators in byNameComparators take effect only while the detail item is ticked. In the
    // other presentations a sort by them becomes the default order.
    if (sort.byNameComparators.contains(comparator) && !m_main.resources()->mainViewDetailItem->isChecked())
        direction = SortDirection::Default;
    m_objectList.sorting.apply(sort, identifier, comparator, direction, clickedColumn.isEmpty());

    // Stays null for the default order, so the loop below unticks every column item. For a
    // descending sort on set index 2, the descending item and the column item carrying 2 end up
    // ticked and the other column items lose their ticks.
    QAction *toMark = nullptr;
    if (direction != SortDirection::Default) {
        // The Sort By submenu's order items follow a header click too: the one ticked is the list's order.
        const bool ascending = direction == SortDirection::Ascending;
        m_main.resources()->mainViewSortByAscendingItem->setChecked(ascending);
        m_main.resources()->mainViewSortByDescendingItem->setChecked(!ascending);
        for (QAction *candidate :
             m_objectList.sortByMenu ? m_objectList.sortByMenu->actions() : QList<QAction *>()) {
            if (candidate->data().toInt() != 10006 && candidate->data().toInt() == index)
                toMark = candidate;
        }
    }
    for (QAction *candidate :
         m_objectList.sortByMenu ? m_objectList.sortByMenu->actions() : QList<QAction *>()) {
        if (candidate->data().toInt() != 10006)
            candidate->setChecked(candidate == toMark);
    }
    // The indicator is drawn from the state apply has just left, so it must come after that call.
    m_main.listController().applySortIndicator();
    RefreshMajorOutlineView();
}

// The dialog works on the list's own detailColumns and opens on the page of the selected kind. How
// it was closed is not asked: a detail list is rebuilt either way, and another presentation picks
// up the settings the next time detail is turned on.
void KorvaneMainObjectList::CustomizeColumnsDialog()
{
    CustomizeColumns dialog(m_objectList.detailColumns, m_main.mainWindow());
    dialog.setWindowTitle(m_main.resources()->mainViewCustomizeColumnsItem->text());
    dialog.SetViewPopupButton(m_objectList.selectedType);
    RunModal(&dialog);
    if (m_main.resources()->mainViewDetailItem->isChecked()) {
        UpdateTableColumn(true);
        SetupSortByMenu();
    }
}

// Switches between list, detail and diagram and keeps the three items exclusive. A null sender
// matches none of them, so all ticks go off and the list falls back to its single column without
// reading tables or views again.
void KorvaneMainObjectList::ToggleShowDetail(QAction *sender)
{
    KorvaneMainResources &r = *m_main.resources();
    const bool viewItem =
        sender == r.mainViewListItem || sender == r.mainViewDetailItem || sender == r.mainViewDiagramItem;
    // The presentation already ticked needs no rebuild, and leaving here also spares the reload
    // further down.
    if (viewItem && sender->isChecked())
        return;
    const bool list = sender == r.mainViewListItem;
    const bool detail = sender == r.mainViewDetailItem;
    const bool diagram = sender == r.mainViewDiagramItem;
    // The ticks are set before anything is rebuilt, because SortTables and didSelectConnectionTree
    // ask the detail item, not selectedDetailView, which presentation is on.
    r.mainViewListItem->setChecked(list);
    r.mainViewDetailItem->setChecked(detail);
    r.mainViewDiagramItem->setChecked(diagram);
    // Choosing the diagram only moves the ticks in this method; columns, selectedDetailView and
    // the two menu items below keep their state.
    if (diagram)
        return;
    if (ObjectListKindOf(m_objectList.selectedType) == 1)
        m_objectList.selectedDiagramView = false;
    m_objectList.selectedDetailView = detail;
    UpdateTableColumn(detail);
    // Sorting by column and choosing columns only make sense while columns are shown.
    r.mainViewSortByItem->setEnabled(detail);
    r.mainViewCustomizeColumnsItem->setEnabled(detail);
    if (detail)
        SetupSortByMenu();
    // The list's loads depend on the presentation: re-read tables and views for the new one.
    if (!sender)
        return;
    const int listed = ObjectListKindOf(m_objectList.selectedType);
    if (listed == kTypeIdTable)
        m_main.RefreshTable(nullptr);
    else if (listed == kTypeIdView)
        m_main.RefreshView(nullptr);
}

// Makes the rest of the window follow the tree's selection. It first switches an Oracle
// connection's schema, then settles the listed kind and reads its objects, and only then refreshes
// the list, panes, status bar and buttons, which show the outcome of those steps.
void KorvaneMainObjectList::didSelectConnectionTree()
{
    const ConnectionTreeItem item =
        m_main.connectionTreeModel()->itemForIndex(m_main.connectionTree()->currentIndex());
    // While the tree is filtered, the search remembers the selected item, and the schema switch
    // and the jump to the main tab below are left out.
    const bool filtering = m_main.treeDataSource().useConnectionTreeFilter;
    if (item.isValid() && filtering)
        m_main.treeSearch()->selectedItem = item;
    const TAdmServerPtr server = m_main.GetSelectedServer();

    // The current schema of an Oracle connection follows the selection.
    if (!filtering) {
        // Stays null unless the cast finds an Oracle schema, so other servers skip the switch.
        std::shared_ptr<TAdmSchema> schema;
        if (item.kind == ConnectionTreeItem::Schema)
            schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(item.object);
        else if (item.kind == ConnectionTreeItem::Node || item.kind == ConnectionTreeItem::Object)
            schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(m_main.GetSelectedDatabase());
        // Selecting the schema itself switches in any case. Selecting a node or object below it
        // switches only when the connection stands on another schema, so moving between the nodes
        // of one schema does not send the command each time.
        if (schema && schema->Active())
            SelectSchemaOnConnection(schema, item.kind != ConnectionTreeItem::Schema);
    }

    // False for single objects only. Servers, schemas, nodes and even an invalid item take the
    // first branch below, which reads lists; an object at most changes the listed kind.
    const bool hasMenu = item.kind != ConnectionTreeItem::Object;
    if (hasMenu) {
        // The lists the selection shows are read on the connection's worker; the window paints.
        const WorkerWaitScope scope;
        bool changedView = false;
        if (item.isValid() && !filtering) {
            if (m_main.mainTabControlView() && !m_main.tempDisableJumpingToMainTab())
                m_main.mainTabControlView()->selectMainTab();
            // Set whether or not the main tab was brought forward; it records that a valid item
            // was selected with the filter off.
            changedView = true;
        }
        if (item.kind == ConnectionTreeItem::Node) {
            if (!m_main.treeSelection().m_isFiltering && item.node) {
                // The kind is set first, since the bottom bar and the read below both take it from
                // selectedType.
                m_objectList.selectedType = item.node->type();
                m_main.listController().prepareBottomBarForTreeType(m_objectList.selectedType);
                if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(item.node->holder());
                    schema && schema->Active())
                    schema->GetSelectedTypeOfObjects(m_main.resources()->mainViewDetailItem->isChecked(),
                                                     m_objectList.selectedType, false);
                m_main.listController().markListedKind();
            }
        } else if (server && server->Active()) {
            // A server or schema row names no kind of its own, so the kind listed so far stays and
            // is read for the new selection.
            server->GetSelectedTypeOfObjects(m_objectList.selectedType,
                                             m_objectList.clickToRefreshObjectList);
            // With the filter off, changedView is true for each valid item. The schema therefore
            // gets clickToRefreshObjectList only when the item is invalid, and false otherwise.
            auto schema = std::dynamic_pointer_cast<TAdmSchema>(m_main.GetSelectedDatabase());
            if (schema && schema->Active() && !filtering &&
                schema->GetSelectedTypeOfObjects(
                    m_main.resources()->mainViewDetailItem->isChecked(), m_objectList.selectedType,
                    changedView ? false : m_objectList.clickToRefreshObjectList)) {
                // Only the schema's rows change. A whole reload would also drop the row being clicked,
                // and the click that follows would no longer make a double click on it.
                const ConnectionTreeItem row = ConnectionTreeItem::forObject(schema);
                m_main.reloadConnectionTreeItem(&row);
            }
        }
    } else if (!m_main.treeSelection().m_isFiltering && item.object) {
        // The list switches kind only if the object's kind has a listing of its own that is not
        // shown yet. Clicking a table while views are listed switches to tables; clicking a second
        // table then leaves the kind alone.
        const int kind = ObjectListKindOf(GetTypeIdForEntity(item.object.get()));
        if (m_objectList.listing.hasOwnListing(kind) && kind != m_objectList.selectedType) {
            m_objectList.selectedType = kind;
            m_main.listController().prepareBottomBarForTreeType(m_objectList.selectedType);
            m_main.listController().markListedKind();
        }
    }
    // Skipped in one case only: a filtered tree with no valid item selected, where the list keeps
    // its rows.
    if (!(!item.isValid() && filtering))
        RefreshMajorOutlineView();
    m_main.redrawInformationPanes(m_main.connectionTree());
    m_main.setupStatusBar(m_main.connectionTree());
    m_main.kindButtons().setEnableButtons();
    m_main.activityTreeSelectionDidChange();
}

// Decides whether a row may join the selection. Replacing the selection is always allowed, as is
// extending it while all kinds are listed; otherwise the kinds of the rows decide.
bool KorvaneMainObjectList::shouldSelectRow(int row, bool extend) const
{
    if (!extend || m_objectList.selectedType == kTypeIdAll)
        return true;
    const QModelIndexList selected = m_main.majoroutlineview()->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return true;
    // Only the outermost selected rows count, whatever the order of the indexes. With rows 5, 3
    // and 7 selected, the new row is compared with rows 3 and 7.
    int first = INT_MAX, last = -1;
    for (const QModelIndex &index : selected) {
        first = std::min(first, index.row());
        last = std::max(last, index.row());
    }
    const auto typeOf = [this](int r) {
        // A row without an object has type -1, which is passed on to the check like any other
        // type.
        const TAdmObjectPtr object = m_objectList.model->objectAt(r);
        return object ? GetTypeIdForEntity(object.get()) : -1;
    };
    return ObjectListMayExtendSelection(typeOf(row), typeOf(first), typeOf(last));
}

// Selects the rows that ObjectListSelectAllTakes accepts for the type of the selected row, or for
// -1 when that row yields no object.
void KorvaneMainObjectList::customSelectAll()
{
    const int selected = m_main.majoroutlineview()->selectedRow();
    const TAdmObjectPtr anchor = m_objectList.model->objectAt(selected);
    const int a = anchor ? GetTypeIdForEntity(anchor.get()) : -1;
    QItemSelection selection;
    for (int r = 0; r < m_objectList.model->rowCount(); ++r) {
        const TAdmObjectPtr object = m_objectList.model->objectAt(r);
        // Each range runs from the first to the last column, so whole rows are selected.
        if (object && ObjectListSelectAllTakes(a, GetTypeIdForEntity(object.get())))
            selection.select(m_objectList.model->index(r, 0),
                             m_objectList.model->index(r, m_objectList.model->columnCount() - 1));
    }
    // Added without the veto: select-all keeps what is selected.
    m_main.majoroutlineview()->selectionModel()->QItemSelectionModel::select(selection,
                                                                             QItemSelectionModel::Select);
}

void KorvaneMain::controlTextDidChange(const QString &, QLineEdit *field)
{
    if (field != m_window.searchField)
        return;
    // Only whether there is text is recorded here. An emptied field switches the filter off, and
    // the refresh then lists the rows again.
    m_objectList.useNameFilter = !field->text().isEmpty();
    RefreshMajorOutlineView();
}

void KorvaneMainObjectList::setSelectedProfile(const QString &name, bool import)
{
    // Without a model there are zero rows, so the loop does not run and the selection stays.
    const int rows = m_objectList.model ? m_objectList.model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        auto *profile = dynamic_cast<const TAdmProfile *>(m_objectList.model->objectAt(row).get());
        // Unequal means the right direction: with import true, isExportProfile must be false. An
        // import and an export profile of the same name are thus told apart, and the first match
        // wins.
        if (profile && profile->isExportProfile() != import && profile->name() == name) {
            m_main.majoroutlineview()->selectRowAlone(row);
            return;
        }
    }
}

// Moves down one row and wraps to the top. With 5 rows, row 2 leads to 3, row 4 to 0, and no
// selection (-1) to 0. An empty list is left alone.
void KorvaneMainObjectList::goToNextFilteredObject()
{
    const int rows = m_objectList.model->rowCount();
    if (rows == 0)
        return;
    const int selected = m_main.majoroutlineview()->selectedRow();
    m_main.majoroutlineview()->selectRowAlone(selected < 0 || selected >= rows - 1 ? 0 : selected + 1);
}

// Mirrors goToNextFilteredObject: with 5 rows, row 3 leads to 2, while row 0 and no selection both
// lead to row 4.
void KorvaneMainObjectList::goToPreviousFilteredObject()
{
    const int rows = m_objectList.model->rowCount();
    if (rows == 0)
        return;
    const int selected = m_main.majoroutlineview()->selectedRow();
    m_main.majoroutlineview()->selectRowAlone(selected <= 0 ? rows - 1 : selected - 1);
}

void KorvaneMainObjectList::openFilteredObject()
{
    m_main.openers().openObject(m_objectList.model->objectAt(m_main.majoroutlineview()->selectedRow()));
}

void KorvaneMainObjectList::DeleteOutlineView(ColorOutlineView *view)
{
    // The list is asked by row and the tree by its current index. Any other view ends the call
    // without a beep.
    TAdmObjectPtr object;
    if (view == m_main.majoroutlineview())
        object = m_objectList.model->objectAt(view->selectedRow());
    else if (view == m_main.connectionTree())
        object = m_main.connectionTreeModel()->itemForIndex(m_main.connectionTree()->currentIndex()).object;
    else
        return;
    // No object, or a type without a delete action, leaves the action empty and ends in the beep.
    const QString action = object ? DeleteActionForTypeId(GetTypeIdForEntity(object.get())) : QString();
    if (action.isEmpty()) {
        QApplication::beep();
        return;
    }
    // Object kinds drop through their kind tag; the others run as the row's menu item runs them.
    if (!EntityActions::DeleteOrDropByAction(m_main, action))
        m_main.resources()->performAction(action, nullptr);
}

namespace {
// Tree objects a double click opens; the others (and group rows) open from their menus only.
bool OpensOnDoubleClick(const TAdmObject *object)
{
    // Routines are settled here by isStoredProc, so one that answers false never reaches the casts
    // below.
    if (const auto *routine = dynamic_cast<const TAdmStoredProc *>(object))
        return routine->isStoredProc();
    return dynamic_cast<const TAdmTable *>(object) || dynamic_cast<const TAdmView *>(object) ||
           dynamic_cast<const TAdmQuery *>(object) || dynamic_cast<const TAdmEvent *>(object);
}
} // namespace

// Acts on the tree's current item by its kind: servers and schemas open, grouping rows fold, and
// objects open if OpensOnDoubleClick allows it.
void KorvaneMainObjectList::OnDoubleClickConnectionTree()
{
    const QModelIndex index = m_main.connectionTree()->currentIndex();
    const ConnectionTreeItem item = m_main.connectionTreeModel()->itemForIndex(index);
    switch (item.kind) {
    case ConnectionTreeItem::Server:
        m_main.OpenConnection(static_cast<TAdmServer *>(item.object.get()));
        return;
    case ConnectionTreeItem::OtherSchemas:
    case ConnectionTreeItem::Project:
        m_main.connectionTree()->setExpanded(index, !m_main.connectionTree()->isExpanded(index));
        return;
    case ConnectionTreeItem::Schema:
        // An open schema is opened again too: its lists and its row are brought up to date.
        if (auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(item.object)) {
            // The schema is opened first, because didSelectConnectionTree reads lists only from an
            // active schema. Calling it directly is needed since the current row has not changed
            // and no selection signal would follow.
            m_main.OpenDatabase(space.get());
            didSelectConnectionTree();
        }
        return;
    case ConnectionTreeItem::Object:
        if (OpensOnDoubleClick(item.object.get()))
            m_main.openers().openObject(item.object);
        return;
    default:
        return;
    }
}
