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

// Up, Down and Return in the object list's search field step through and open the matches.
class SearchFieldKeys : public QObject
{
public:
    SearchFieldKeys(KorvaneMain *owner, QObject *parent) : QObject(parent), m_owner(owner) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Down:
            m_owner->goToNextFilteredObject();
            return true;
        case Qt::Key_Up:
            m_owner->goToPreviousFilteredObject();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_owner->openFilteredObject();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    KorvaneMain *m_owner;
};

// The tree's object-group type of an object of the list: tables 1, views 4, routines 6, saved
// queries 8, events 7; -1 for others.
int GroupTypeOfObject(const TAdmObject &object)
{
    if (const auto *profile = dynamic_cast<const TAdmProfile *>(&object)) {
        // Import profiles and table export profiles (type 3) sit with the tables.
        return !profile->isExportProfile() || GetTypeIdForEntity(profile) == kTypeIdTableExportProfile ? 1
                                                                                                       : -1;
    }
    if (dynamic_cast<const TAdmTable *>(&object))
        return 1;
    if (dynamic_cast<const TAdmView *>(&object))
        return 4;
    if (const auto *routine = dynamic_cast<const TAdmStoredProc *>(&object))
        return routine->isStoredProc() ? 6 : -1;
    if (typeid(object) == typeid(TAdmQuery))
        return 8;
    if (typeid(object) == typeid(TAdmEvent))
        return 7;
    return -1;
}

// Switches the session of a schema's connection to the schema (onlyWhenOther: unless it is already).
void SelectSchemaOnConnection(const TAdmSchemaPtr &schema, bool onlyWhenOther)
{
    auto connection = std::dynamic_pointer_cast<SQLConnection>(schema->sqlConnection());
    if (connection && !(onlyWhenOther && connection->getDefaultSchema() == schema->name()))
        connection->selectDB(schema->name());
}

} // namespace

void KorvaneMain::connectObjectList()
{
    m_objectList.model = new ObjectListModel(this);
    m_objectList.model->setIconProvider([this](const TAdmObject &object) {
        const std::shared_ptr<SQLContext> context = GetContextForEntity(&object);
        const bool oracle = !context || context->serverType() == kServerTypeOracle;
        if (typeid(object) == typeid(TAdmQuery))
            return m_resources->queryIconByTAdmQuery(static_cast<const TAdmQuery *>(&object));
        return m_resources->entityIconForObject(context, object, ObjectListIconTypeId(object, oracle));
    });
    // A rename in the list commits as the tree's does: the object renames itself on the server.
    m_objectList.model->setRenamer([this](const TAdmObjectPtr &object, const QString &name) {
        return treeDataSource().setObjectValue(name, ConnectionTreeItem::forObject(object), false);
    });
    m_window.m_majoroutlineview->setModel(m_objectList.model);
    m_window.m_majoroutlineview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_window.m_majoroutlineview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_window.m_majoroutlineview->setUniformRowHeights(true);
    m_window.m_majoroutlineview->setItemsExpandable(false);
    QHeaderView *header = m_window.m_majoroutlineview->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(true);

    ColorOutlineViewDelegate &delegate = m_window.m_majoroutlineview->colorDelegate();
    delegate.menuForRow = [this](ColorOutlineView *, int row) -> QMenu * {
        const TAdmObjectPtr object = m_objectList.model->objectAt(row);
        const TAdmServerPtr server = GetSelectedServer();
        return m_resources->GetEntityMenuByContext(
            server ? server->sqlConnection() : nullptr,
            object ? GetTypeIdForEntity(object.get()) : m_objectList.selectedType, object.get());
    };
    delegate.shouldSelectRow = [this](ColorOutlineView *, int row, bool extend) {
        return shouldSelectRow(row, extend);
    };
    delegate.shouldUseCustomSelectAll = [this](ColorOutlineView *) {
        return m_objectList.selectedType != kTypeIdAll;
    };
    delegate.customSelectAll = [this](ColorOutlineView *) { customSelectAll(); };
    delegate.editTableColumn = [this](ColorOutlineView *, int, const QModelIndex &) {
        renameMajorOutlineView();
    };
    m_window.m_majoroutlineview->colorDataSource().DeleteOutlineView = [this](ColorOutlineView *view) {
        DeleteOutlineView(view);
    };
    m_window.m_majoroutlineview->setDoubleAction(
        [this] { DoubleClickMajorView(m_window.m_majoroutlineview); });

    connect(m_window.m_majoroutlineview->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { majoroutlineviewSelectionDidChange(); });
    // The model is reset on every reload, which gives the view a new selection model signal source.
    connect(m_objectList.model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset drops the selection without a selection change: the panes follow it here.
        redrawInformationPanes(m_window.m_majoroutlineview);
        setupStatusBar(m_window.m_majoroutlineview);
        QHeaderView *h = m_window.m_majoroutlineview->header();
        applySortIndicator();
        if (!m_resources->mainViewDetailItem->isChecked())
            return;
        const DetailColumnSet *set =
            m_objectList.detailColumns.getSelectedDetailColumn(m_objectList.selectedType);
        for (int i = 0; set && i < m_objectList.model->columns().size(); ++i) {
            const qsizetype at =
                ObjectListDetailColumns::indexOfColumn(*set, m_objectList.model->columns().at(i).identifier);
            // Never narrower than the header's own title.
            if (at < set->size())
                h->resizeSection(i,
                                 qMax(set->at(at).value(preferredWidthKey).toInt(), h->sectionSizeHint(i)));
        }
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < m_objectList.model->columns().size())
            SortTables(m_objectList.model->columns().at(logical).identifier, nullptr);
    });
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        if (m_objectList.movingColumnBack || !m_resources->mainViewDetailItem->isChecked())
            return;
        QStringList *fields = m_objectList.detailColumns.getSelectedFieldArray(m_objectList.selectedType);
        // Columns stay in their logical order; the visible list decides the order instead.
        m_objectList.movingColumnBack = true;
        m_window.m_majoroutlineview->header()->moveSection(newVisual, oldVisual);
        m_objectList.movingColumnBack = false;
        if (!fields || oldVisual >= fields->size() || oldVisual <= 0 || newVisual <= 0 ||
            newVisual >= fields->size())
            return; // the name column stays first
        fields->move(oldVisual, newVisual);
        m_objectList.detailColumns.storeSelectedFields(m_objectList.selectedType);
        UpdateTableColumn(true);
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        if (!m_resources->mainViewDetailItem->isChecked() || logical >= m_objectList.model->columns().size())
            return;
        DetailColumnSet *set = m_objectList.detailColumns.getSelectedDetailColumn(m_objectList.selectedType);
        if (!set)
            return;
        const qsizetype at = ObjectListDetailColumns::indexOfColumn(
            *set, m_objectList.model->columns().at(logical).identifier);
        if (at < set->size())
            (*set)[at].insert(preferredWidthKey, newSize);
    });

    // The tree's selection switches the list.
    connect(m_window.connectiontree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_treeSelection.selectionSwitchesList())
            didSelectConnectionTree();
    });

    m_objectList.detailColumns.initialDetailColumns(
        [this](int typeId) { return m_resources->GetDefaultDetailColumnForType(typeId); });
    bool detail = false, diagram = false;
    m_objectList.detailColumns.LoadTableDetailViewSettings(true, &detail, &diagram);
    m_objectList.selectedDetailView = detail;
    m_objectList.selectedDiagramView = diagram;

    // The View menu's presentation, Sort By and customise items reach the commands through the
    // resources' dispatch.
    m_objectList.sortByMenu = m_resources->mainViewSortByItem->menu();

    if (diagram || detail)
        ToggleShowDetail(m_resources->mainViewDetailItem);
    else {
        m_resources->mainViewSortByItem->setEnabled(false);
        m_resources->mainViewCustomizeColumnsItem->setEnabled(false);
        UpdateTableColumn(false);
    }
}

void KorvaneMain::connectSearchField()
{
    m_window.searchField->installEventFilter(new SearchFieldKeys(this, m_window.searchField));
    setupSearchOptionsMenu();
}

ObjectListSource KorvaneMain::objectListSource() const
{
    ObjectListSource source;
    source.schema = GetSelectedDatabase();
    source.server = GetSelectedServer();
    source.flattenObjectList = m_resources && m_resources->mainViewFlattenObjectListItem->isChecked();
    source.useNameFilter = m_objectList.useNameFilter;
    source.filterText = m_window.searchField ? m_window.searchField->text() : QString();
    source.searchOption = m_objectList.searchOption;
    source.ignoreCase = m_objectList.ignoreCase;
    return source;
}

void KorvaneMain::reloadObjectList()
{
    if (!m_objectList.model)
        return;
    const ObjectListSource source = objectListSource();
    m_objectList.listing.rebuild(m_objectList.selectedType, source);
    const QList<TAdmObjectPtr> rows = ObjectListingState::holderPasses(m_objectList.selectedType, source)
                                          ? m_objectList.listing.listing(m_objectList.selectedType).entities
                                          : QList<TAdmObjectPtr>();
    const std::shared_ptr<SQLConnectionBase> connection =
        source.server ? source.server->sqlConnection() : nullptr;
    m_objectList.model->setIconsInEveryColumn(m_resources->mainViewListItem->isChecked());
    m_objectList.model->reload(rows, m_objectList.selectedType, connection ? connection->version : 0);
}

void KorvaneMain::RefreshMajorOutlineView()
{
    reloadObjectList();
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

void KorvaneMain::applySortIndicator()
{
    QHeaderView *header = m_window.m_majoroutlineview->header();
    const int column = m_objectList.model->columnOf(m_objectList.sorting.indicatorColumn);
    const bool shown = !m_objectList.sorting.indicatorColumn.isEmpty() && column >= 0 &&
                       m_resources->mainViewDetailItem->isChecked();
    header->setSortIndicatorShown(shown);
    header->setSortIndicator(shown ? column : -1, m_objectList.sorting.indicatorDescending
                                                      ? Qt::DescendingOrder
                                                      : Qt::AscendingOrder);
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
    applySortIndicator();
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
                prepareBottomBarForTreeType(m_objectList.selectedType);
                if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(item.node->holder());
                    schema && schema->Active())
                    schema->GetSelectedTypeOfObjects(m_resources->mainViewDetailItem->isChecked(),
                                                     m_objectList.selectedType, false);
                markListedKind();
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
            prepareBottomBarForTreeType(m_objectList.selectedType);
            markListedKind();
        }
    }
    if (!(!item.isValid() && filtering))
        RefreshMajorOutlineView();
    redrawInformationPanes(m_window.connectiontree);
    setupStatusBar(m_window.connectiontree);
    setEnableButtons();
}

void KorvaneMain::majoroutlineviewSelectionDidChange()
{
    SetupFileMenu();
    m_treeSelection.m_majoroutlineviewEditConnectiontree = true;
    const int row = m_window.m_majoroutlineview->selectedRow();
    const TAdmObjectPtr object = m_objectList.model->objectAt(row);
    const TAdmObjectSpacePtr database = GetSelectedDatabase();
    if (object && database && m_treeModel->rowCount() > 0) {
        const int group = GroupTypeOfObject(*object);
        bool looking = false;
        for (int r = 0; r < m_window.connectiontree->numberOfRows(); ++r) {
            const ConnectionTreeItem item =
                m_treeModel->itemForIndex(m_window.connectiontree->indexForRow(r));
            if (item.object == database) {
                looking = true;
                continue;
            }
            if (!looking)
                continue;
            if (std::dynamic_pointer_cast<TAdmObjectSpace>(item.object))
                break; // the next object space ends the schema's rows
            if (item.kind == ConnectionTreeItem::Node && item.node && item.node->type() == group) {
                m_window.connectiontree->selectRowAlone(r);
                m_window.connectiontree->scrollTo(m_window.connectiontree->indexForRow(r));
                break;
            }
        }
    }
    m_treeSelection.m_majoroutlineviewEditConnectiontree = false;
    if (m_mainTab)
        m_mainTab->bottomBarButtonPrepare();
    setEnableButtons();
    redrawInformationPanes(m_window.m_majoroutlineview);
    setupStatusBar(m_window.m_majoroutlineview);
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
