// The object list of the main window: what it lists for the selected kind, its detail columns and
// their layout, sorting by header clicks and the Sort By menu, the search field, the presentation
// toggles, and how its selection and the connection tree's follow each other.

#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/ConnectionTreeSearch.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/CustomizeColumns.h"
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
#include "ui/tabs/TabControlView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace {

// Switches the session of a schema's connection to the schema (onlyWhenOther: unless it is already).
void SelectSchemaOnConnection(const TAdmSchemaPtr &schema, bool onlyWhenOther)
{
    auto connection = std::dynamic_pointer_cast<SQLConnection>(schema->sqlConnection());
    if (connection && !(onlyWhenOther && connection->getDefaultSchema() == schema->name()))
        connection->selectDB(schema->name());
}

} // namespace

void KorvaneMain::RefreshMajorOutlineView()
{
    m_listController.reloadObjectList();
    if (m_window.m_majoroutlineview && m_window.m_majoroutlineview->selectionModel())
        m_window.m_majoroutlineview->clearSelection();
    if (m_mainTab)
        m_mainTab->bottomBarButtonPrepare();
    setEnableButtons();
}

void KorvaneMain::UpdateTableColumn(bool detail)
{
    if (!m_objectList.model)
        return;
    m_objectList.detailColumns.LoadTableDetailViewSettings(false, nullptr, nullptr);
    m_objectList.sorting.headerTags.clear();
    QList<ObjectListModel::Column> columns;
    m_objectList.sorting.indicatorColumn.clear();
    if (detail) {
        const DetailColumnSet *set =
            m_objectList.detailColumns.getSelectedDetailColumn(m_objectList.selectedType);
        const QStringList *fields =
            m_objectList.detailColumns.getSelectedFieldArray(m_objectList.selectedType);
        const ObjectKindListing &sort = m_objectList.listing.listing(m_objectList.selectedType);
        if (!set || set->isEmpty()) {
            // A kind without columns keeps the columns shown.
            SetupSortByMenu();
            RefreshMajorOutlineView();
            return;
        }
        const QList<ObjectListColumn> &kindColumns = ObjectListColumnsOfKind(m_objectList.selectedType);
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
            if (descriptor.value(sortFunctionKey).toString() == sort.comparator) {
                m_objectList.sorting.indicatorColumn = identifier;
                m_objectList.sorting.indicatorDescending = sort.descending;
            }
            columns << column;
        }
        m_window.m_majoroutlineview->header()->setStretchLastSection(false);
        m_objectList.model->setColumns(columns);
        SetupSortByMenu();
    } else {
        m_window.m_majoroutlineview->header()->setStretchLastSection(true);
        m_objectList.model->setColumns({ObjectListModel::Column{QStringLiteral("name"), QString(), false}});
    }
    m_window.m_majoroutlineview->header()->setVisible(detail);
    RefreshMajorOutlineView();
}

void KorvaneMain::SetupSortByMenu()
{
    const DetailColumnSet *set =
        m_objectList.detailColumns.getSelectedDetailColumn(m_objectList.selectedType);
    const QStringList *fields = m_objectList.detailColumns.getSelectedFieldArray(m_objectList.selectedType);
    if (!set || !fields || !m_objectList.sortByMenu)
        return;
    while (!m_objectList.sortByMenu->actions().isEmpty() &&
           m_objectList.sortByMenu->actions().first()->data().toInt() != 10006) {
        QAction *first = m_objectList.sortByMenu->actions().first();
        m_objectList.sortByMenu->removeAction(first);
        delete first;
    }
    QAction *before =
        m_objectList.sortByMenu->actions().isEmpty() ? nullptr : m_objectList.sortByMenu->actions().first();
    int position = 0;
    for (const QString &identifier : *fields) {
        const qsizetype at = ObjectListDetailColumns::indexOfColumn(*set, identifier);
        if (at >= set->size())
            continue;
        auto *item = new QAction(set->at(at).value(headerKey).toString(), m_objectList.sortByMenu);
        item->setCheckable(true);
        item->setData(int(at));
        item->setChecked(m_objectList.model->columnOf(identifier) == position &&
                         m_objectList.sorting.indicatorColumn == identifier);
        connect(item, &QAction::triggered, this, [this, item] {
            item->setChecked(!item->isChecked());
            SortTables(QString(), item);
        });
        m_objectList.sortByMenu->insertAction(before, item);
        ++position;
    }
}

void KorvaneMain::AscendingOrder(QAction *sender)
{
    m_resources->mainViewSortByAscendingItem->setChecked(true);
    m_resources->mainViewSortByDescendingItem->setChecked(false);
    SortTables(QString(), sender);
}

void KorvaneMain::DescendingOrder(QAction *sender)
{
    m_resources->mainViewSortByAscendingItem->setChecked(false);
    m_resources->mainViewSortByDescendingItem->setChecked(true);
    SortTables(QString(), sender);
}

void KorvaneMain::SortTables(const QString &clickedColumn, QAction *item)
{
    bool directionOnly = false;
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
        directionOnly = true;
    }
    const DetailColumnSet *set =
        m_objectList.detailColumns.getSelectedDetailColumn(m_objectList.selectedType);
    qsizetype index = std::numeric_limits<qsizetype>::max();
    if (set && !clickedColumn.isEmpty())
        index = ObjectListDetailColumns::indexOfColumn(*set, clickedColumn);
    else if (item && item->data().isValid())
        index = item->data().toInt();
    m_window.m_majoroutlineview->clearSelection();
    if (!set || index < 0 || index >= set->size())
        return;
    const QVariantMap &descriptor = set->at(index);
    const QString comparator = descriptor.value(sortFunctionKey).toString();
    if (comparator.isEmpty())
        return;
    const QString identifier = descriptor.value(identifierKey).toString();
    const bool itemWasMarked = item && item->isChecked() && !directionOnly;

    SortDirection direction;
    if (!clickedColumn.isEmpty()) {
        direction = m_objectList.sorting.headerClicked(clickedColumn);
    } else if (itemWasMarked) {
        direction = SortDirection::Default;
    } else {
        direction = m_resources->mainViewSortByAscendingItem->isChecked() ? SortDirection::Ascending
                                                                          : SortDirection::Descending;
    }
    ObjectKindListing &sort = m_objectList.listing.listing(m_objectList.selectedType);
    if (sort.byNameComparators.contains(comparator) && !m_resources->mainViewDetailItem->isChecked())
        direction = SortDirection::Default;
    m_objectList.sorting.apply(sort, identifier, comparator, direction, clickedColumn.isEmpty());

    QAction *toMark = nullptr;
    if (direction != SortDirection::Default) {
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
    m_listController.applySortIndicator();
    RefreshMajorOutlineView();
}

void KorvaneMain::CustomizeColumnsDialog()
{
    CustomizeColumns dialog(m_objectList.detailColumns, m_window.mainsheet);
    dialog.setWindowTitle(m_resources->mainViewCustomizeColumnsItem->text());
    dialog.SetViewPopupButton(m_objectList.selectedType);
    dialog.exec();
    if (m_resources->mainViewDetailItem->isChecked()) {
        UpdateTableColumn(true);
        SetupSortByMenu();
    }
}

void KorvaneMain::ToggleShowDetail(QAction *sender)
{
    KorvaneMainResources &r = *m_resources;
    const bool viewItem =
        sender == r.mainViewListItem || sender == r.mainViewDetailItem || sender == r.mainViewDiagramItem;
    if (viewItem && sender->isChecked())
        return;
    const bool list = sender == r.mainViewListItem;
    const bool detail = sender == r.mainViewDetailItem;
    const bool diagram = sender == r.mainViewDiagramItem;
    r.mainViewListItem->setChecked(list);
    r.mainViewDetailItem->setChecked(detail);
    r.mainViewDiagramItem->setChecked(diagram);
    if (diagram)
        return;
    if (ObjectListKindOf(m_objectList.selectedType) == 1)
        m_objectList.selectedDiagramView = false;
    m_objectList.selectedDetailView = detail;
    UpdateTableColumn(detail);
    r.mainViewSortByItem->setEnabled(detail);
    r.mainViewCustomizeColumnsItem->setEnabled(detail);
    if (detail)
        SetupSortByMenu();
}

void KorvaneMain::didSelectConnectionTree()
{
    const ConnectionTreeItem item = m_treeModel->itemForIndex(m_window.connectiontree->currentIndex());
    const bool filtering = m_dataSource->useConnectionTreeFilter;
    if (item.isValid() && filtering)
        m_treeSearch->selectedItem = item;
    const TAdmServerPtr server = GetSelectedServer();

    // The current schema of an Oracle connection follows the selection.
    if (!filtering) {
        std::shared_ptr<TAdmSchema> schema;
        if (item.kind == ConnectionTreeItem::Schema)
            schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(item.object);
        else if (item.kind == ConnectionTreeItem::Node || item.kind == ConnectionTreeItem::Object)
            schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(GetSelectedDatabase());
        if (schema && schema->Active())
            SelectSchemaOnConnection(schema, item.kind != ConnectionTreeItem::Schema);
    }

    const bool hasMenu = item.kind != ConnectionTreeItem::Object;
    if (hasMenu) {
        bool changedView = false;
        if (item.isValid() && !filtering) {
            if (m_window._mainTabControlView && !m_state.m_tempDisableJumpingToMainTab)
                m_window._mainTabControlView->selectMainTab();
            changedView = true;
        }
        if (item.kind == ConnectionTreeItem::Node) {
            if (!m_treeSelection.m_isFiltering && item.node) {
                m_objectList.selectedType = item.node->type();
                m_listController.prepareBottomBarForTreeType(m_objectList.selectedType);
                if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(item.node->holder());
                    schema && schema->Active())
                    schema->GetSelectedTypeOfObjects(m_resources->mainViewDetailItem->isChecked(),
                                                     m_objectList.selectedType, false);
                m_listController.markListedKind();
            }
        } else if (server && server->Active()) {
            server->GetSelectedTypeOfObjects(m_objectList.selectedType,
                                             m_objectList.clickToRefreshObjectList);
            auto schema = std::dynamic_pointer_cast<TAdmSchema>(GetSelectedDatabase());
            if (schema && schema->Active() && !filtering &&
                schema->GetSelectedTypeOfObjects(m_resources->mainViewDetailItem->isChecked(),
                                                 m_objectList.selectedType,
                                                 changedView ? false : m_objectList.clickToRefreshObjectList))
                reloadConnectionTreeItem(nullptr);
        }
    } else if (!m_treeSelection.m_isFiltering && item.object) {
        const int kind = ObjectListKindOf(GetTypeIdForEntity(item.object.get()));
        if (m_objectList.listing.hasOwnListing(kind) && kind != m_objectList.selectedType) {
            m_objectList.selectedType = kind;
            m_listController.prepareBottomBarForTreeType(m_objectList.selectedType);
            m_listController.markListedKind();
        }
    }
    if (!(!item.isValid() && filtering))
        RefreshMajorOutlineView();
    redrawInformationPanes(m_window.connectiontree);
    setupStatusBar(m_window.connectiontree);
    setEnableButtons();
}

bool KorvaneMain::shouldSelectRow(int row, bool extend) const
{
    if (!extend || m_objectList.selectedType == kTypeIdAll)
        return true;
    const QModelIndexList selected = m_window.m_majoroutlineview->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return true;
    int first = INT_MAX, last = -1;
    for (const QModelIndex &index : selected) {
        first = std::min(first, index.row());
        last = std::max(last, index.row());
    }
    const auto typeOf = [this](int r) {
        const TAdmObjectPtr object = m_objectList.model->objectAt(r);
        return object ? GetTypeIdForEntity(object.get()) : -1;
    };
    return ObjectListMayExtendSelection(typeOf(row), typeOf(first), typeOf(last));
}

void KorvaneMain::customSelectAll()
{
    const int selected = m_window.m_majoroutlineview->selectedRow();
    const TAdmObjectPtr anchor = m_objectList.model->objectAt(selected);
    const int a = anchor ? GetTypeIdForEntity(anchor.get()) : -1;
    QItemSelection selection;
    for (int r = 0; r < m_objectList.model->rowCount(); ++r) {
        const TAdmObjectPtr object = m_objectList.model->objectAt(r);
        if (object && ObjectListSelectAllTakes(a, GetTypeIdForEntity(object.get())))
            selection.select(m_objectList.model->index(r, 0),
                             m_objectList.model->index(r, m_objectList.model->columnCount() - 1));
    }
    // Added without the veto: select-all keeps what is selected.
    m_window.m_majoroutlineview->selectionModel()->QItemSelectionModel::select(selection,
                                                                               QItemSelectionModel::Select);
}

void KorvaneMain::controlTextDidChange(const QString &, QLineEdit *field)
{
    if (field != m_window.searchField)
        return;
    m_objectList.useNameFilter = !field->text().isEmpty();
    RefreshMajorOutlineView();
}

void KorvaneMain::goToNextFilteredObject()
{
    const int rows = m_objectList.model->rowCount();
    if (rows == 0)
        return;
    const int selected = m_window.m_majoroutlineview->selectedRow();
    m_window.m_majoroutlineview->selectRowAlone(selected < 0 || selected >= rows - 1 ? 0 : selected + 1);
}

void KorvaneMain::goToPreviousFilteredObject()
{
    const int rows = m_objectList.model->rowCount();
    if (rows == 0)
        return;
    const int selected = m_window.m_majoroutlineview->selectedRow();
    m_window.m_majoroutlineview->selectRowAlone(selected <= 0 ? rows - 1 : selected - 1);
}

void KorvaneMain::openFilteredObject()
{
    m_openers.openObject(m_objectList.model->objectAt(m_window.m_majoroutlineview->selectedRow()));
}

void KorvaneMain::DeleteOutlineView(ColorOutlineView *view)
{
    TAdmObjectPtr object;
    if (view == m_window.m_majoroutlineview)
        object = m_objectList.model->objectAt(view->selectedRow());
    else if (view == m_window.connectiontree)
        object = m_treeModel->itemForIndex(m_window.connectiontree->currentIndex()).object;
    else
        return;
    const QString action = object ? DeleteActionForTypeId(GetTypeIdForEntity(object.get())) : QString();
    if (action.isEmpty()) {
        QApplication::beep();
        return;
    }
    // Object kinds drop through their kind tag; connections, schemas and projects are announced.
    if (!DeleteOrDropByAction(action) && !PerformNamedAction(action, view))
        emit deleteActionRequested(action, view);
}

void KorvaneMain::OnDoubleClickConnectionTree()
{
    const QModelIndex index = m_window.connectiontree->currentIndex();
    const ConnectionTreeItem item = m_treeModel->itemForIndex(index);
    const auto toggle = [this, &index] {
        m_window.connectiontree->setExpanded(index, !m_window.connectiontree->isExpanded(index));
    };
    switch (item.kind) {
    case ConnectionTreeItem::Server:
        OpenConnection(static_cast<TAdmServer *>(item.object.get()));
        return;
    case ConnectionTreeItem::OtherSchemas:
    case ConnectionTreeItem::Project:
    case ConnectionTreeItem::Node:
        toggle();
        return;
    case ConnectionTreeItem::Schema:
        if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(item.object); schema && !schema->Active()) {
            OpenDatabase(schema.get());
            didSelectConnectionTree();
        }
        return;
    case ConnectionTreeItem::Object:
        m_openers.openObject(item.object);
        return;
    default:
        return;
    }
}
