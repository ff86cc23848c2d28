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
    m_objectListModel = new ObjectListModel(this);
    m_objectListModel->setIconProvider([this](const TAdmObject &object) {
        const std::shared_ptr<SQLContext> context = GetContextForEntity(&object);
        const bool oracle = !context || context->serverType() == kServerTypeOracle;
        if (typeid(object) == typeid(TAdmQuery))
            return m_resources->queryIconByTAdmQuery(static_cast<const TAdmQuery *>(&object));
        return m_resources->entityIconForObject(context, object, ObjectListIconTypeId(object, oracle));
    });
    m_window.m_majoroutlineview->setModel(m_objectListModel);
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
        const TAdmObjectPtr object = m_objectListModel->objectAt(row);
        const TAdmServerPtr server = GetSelectedServer();
        return m_resources->GetEntityMenuByContext(server ? server->sqlConnection() : nullptr,
                                                   object ? GetTypeIdForEntity(object.get()) : m_selectedType,
                                                   object.get());
    };
    delegate.shouldSelectRow = [this](ColorOutlineView *, int row, bool extend) {
        return shouldSelectRow(row, extend);
    };
    delegate.shouldUseCustomSelectAll = [this](ColorOutlineView *) { return m_selectedType != kTypeIdAll; };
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
    connect(m_objectListModel, &QAbstractItemModel::modelReset, this, [this] {
        QHeaderView *h = m_window.m_majoroutlineview->header();
        applySortIndicator();
        if (!m_resources->mainViewDetailItem->isChecked())
            return;
        const DetailColumnSet *set = m_detailColumns.getSelectedDetailColumn(m_selectedType);
        for (int i = 0; set && i < m_objectListModel->columns().size(); ++i) {
            const qsizetype at =
                ObjectListDetailColumns::indexOfColumn(*set, m_objectListModel->columns().at(i).identifier);
            if (at < set->size())
                h->resizeSection(i, set->at(at).value(preferredWidthKey).toInt());
        }
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < m_objectListModel->columns().size())
            SortTables(m_objectListModel->columns().at(logical).identifier, nullptr);
    });
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        if (m_movingColumnBack || !m_resources->mainViewDetailItem->isChecked())
            return;
        QStringList *fields = m_detailColumns.getSelectedFieldArray(m_selectedType);
        // Columns stay in their logical order; the visible list decides the order instead.
        m_movingColumnBack = true;
        m_window.m_majoroutlineview->header()->moveSection(newVisual, oldVisual);
        m_movingColumnBack = false;
        if (!fields || oldVisual >= fields->size() || oldVisual <= 0 || newVisual <= 0 ||
            newVisual >= fields->size())
            return; // the name column stays first
        fields->move(oldVisual, newVisual);
        m_detailColumns.storeSelectedFields(m_selectedType);
        UpdateTableColumn(true);
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        if (!m_resources->mainViewDetailItem->isChecked() || logical >= m_objectListModel->columns().size())
            return;
        DetailColumnSet *set = m_detailColumns.getSelectedDetailColumn(m_selectedType);
        if (!set)
            return;
        const qsizetype at =
            ObjectListDetailColumns::indexOfColumn(*set, m_objectListModel->columns().at(logical).identifier);
        if (at < set->size())
            (*set)[at].insert(preferredWidthKey, newSize);
    });

    // The tree's selection switches the list.
    connect(m_window.connectiontree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_majoroutlineviewEditConnectiontree && !m_isFiltering)
            didSelectConnectionTree();
    });

    m_detailColumns.initialDetailColumns(
        [this](int typeId) { return m_resources->GetDefaultDetailColumnForType(typeId); });
    bool detail = false, diagram = false;
    m_detailColumns.LoadTableDetailViewSettings(true, &detail, &diagram);
    m_selectedDetailView = detail;
    m_selectedDiagramView = diagram;

    // The View menu's presentation, Sort By and customise items reach the commands through the
    // resources' dispatch.
    m_sortByMenu = m_resources->mainViewSortByItem->menu();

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
    source.useNameFilter = m_useNameFilter;
    source.filterText = m_window.searchField ? m_window.searchField->text() : QString();
    source.searchOption = m_searchOption;
    source.ignoreCase = m_ignoreCase;
    return source;
}

void KorvaneMain::reloadObjectList()
{
    if (!m_objectListModel)
        return;
    const ObjectListSource source = objectListSource();
    m_listing.rebuild(m_selectedType, source);
    const QList<TAdmObjectPtr> rows = ObjectListingState::holderPasses(m_selectedType, source)
                                          ? m_listing.listing(m_selectedType).entities
                                          : QList<TAdmObjectPtr>();
    const std::shared_ptr<SQLConnectionBase> connection =
        source.server ? source.server->sqlConnection() : nullptr;
    m_objectListModel->setIconsInEveryColumn(m_resources->mainViewListItem->isChecked());
    m_objectListModel->reload(rows, m_selectedType, connection ? connection->version : 0);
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
    if (!m_objectListModel)
        return;
    m_detailColumns.LoadTableDetailViewSettings(false, nullptr, nullptr);
    m_headerTags.clear();
    QList<ObjectListModel::Column> columns;
    m_sortIndicatorColumn.clear();
    if (detail) {
        const DetailColumnSet *set = m_detailColumns.getSelectedDetailColumn(m_selectedType);
        const QStringList *fields = m_detailColumns.getSelectedFieldArray(m_selectedType);
        const ObjectKindListing &sort = m_listing.listing(m_selectedType);
        if (!set || set->isEmpty()) {
            // A kind without columns keeps the columns shown.
            SetupSortByMenu();
            RefreshMajorOutlineView();
            return;
        }
        const QList<ObjectListColumn> &kindColumns = ObjectListColumnsOfKind(m_selectedType);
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
                m_sortIndicatorColumn = identifier;
                m_sortIndicatorDescending = sort.descending;
            }
            columns << column;
        }
        m_window.m_majoroutlineview->header()->setStretchLastSection(false);
        m_objectListModel->setColumns(columns);
        SetupSortByMenu();
    } else {
        m_window.m_majoroutlineview->header()->setStretchLastSection(true);
        m_objectListModel->setColumns({ObjectListModel::Column{QStringLiteral("name"), QString(), false}});
    }
    m_window.m_majoroutlineview->header()->setVisible(detail);
    RefreshMajorOutlineView();
}

void KorvaneMain::applySortIndicator()
{
    QHeaderView *header = m_window.m_majoroutlineview->header();
    const int column = m_objectListModel->columnOf(m_sortIndicatorColumn);
    const bool shown =
        !m_sortIndicatorColumn.isEmpty() && column >= 0 && m_resources->mainViewDetailItem->isChecked();
    header->setSortIndicatorShown(shown);
    header->setSortIndicator(shown ? column : -1,
                             m_sortIndicatorDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void KorvaneMain::SetupSortByMenu()
{
    const DetailColumnSet *set = m_detailColumns.getSelectedDetailColumn(m_selectedType);
    const QStringList *fields = m_detailColumns.getSelectedFieldArray(m_selectedType);
    if (!set || !fields || !m_sortByMenu)
        return;
    while (!m_sortByMenu->actions().isEmpty() && m_sortByMenu->actions().first()->data().toInt() != 10006) {
        QAction *first = m_sortByMenu->actions().first();
        m_sortByMenu->removeAction(first);
        delete first;
    }
    QAction *before = m_sortByMenu->actions().isEmpty() ? nullptr : m_sortByMenu->actions().first();
    int position = 0;
    for (const QString &identifier : *fields) {
        const qsizetype at = ObjectListDetailColumns::indexOfColumn(*set, identifier);
        if (at >= set->size())
            continue;
        auto *item = new QAction(set->at(at).value(headerKey).toString(), m_sortByMenu);
        item->setCheckable(true);
        item->setData(int(at));
        item->setChecked(m_objectListModel->columnOf(identifier) == position &&
                         m_sortIndicatorColumn == identifier);
        connect(item, &QAction::triggered, this, [this, item] {
            item->setChecked(!item->isChecked());
            SortTables(QString(), item);
        });
        m_sortByMenu->insertAction(before, item);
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
        for (QAction *candidate : m_sortByMenu ? m_sortByMenu->actions() : QList<QAction *>()) {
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
    const DetailColumnSet *set = m_detailColumns.getSelectedDetailColumn(m_selectedType);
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
        int tag = m_headerTags.value(clickedColumn);
        direction = HeaderClickDirection(m_sortIndicatorColumn == clickedColumn, &tag);
        m_headerTags.insert(clickedColumn, tag);
        m_sortIndicatorColumn.clear();
    } else if (itemWasMarked) {
        direction = SortDirection::Default;
    } else {
        direction = m_resources->mainViewSortByAscendingItem->isChecked() ? SortDirection::Ascending
                                                                          : SortDirection::Descending;
    }
    ObjectKindListing &sort = m_listing.listing(m_selectedType);
    if (sort.byNameComparators.contains(comparator) && !m_resources->mainViewDetailItem->isChecked())
        direction = SortDirection::Default;

    QAction *toMark = nullptr;
    if (direction != SortDirection::Default) {
        const bool descending = direction == SortDirection::Descending;
        if (clickedColumn.isEmpty())
            m_headerTags.insert(identifier, descending ? -1 : 1);
        m_sortIndicatorColumn = identifier;
        m_sortIndicatorDescending = descending;
        sort.comparator = comparator;
        sort.descending = descending;
        for (QAction *candidate : m_sortByMenu ? m_sortByMenu->actions() : QList<QAction *>()) {
            if (candidate->data().toInt() != 10006 && candidate->data().toInt() == index)
                toMark = candidate;
        }
    } else {
        m_sortIndicatorColumn.clear();
        sort.comparator = sort.defaultComparator;
        sort.descending = false;
    }
    for (QAction *candidate : m_sortByMenu ? m_sortByMenu->actions() : QList<QAction *>()) {
        if (candidate->data().toInt() != 10006)
            candidate->setChecked(candidate == toMark);
    }
    applySortIndicator();
    RefreshMajorOutlineView();
}

void KorvaneMain::CustomizeColumnsDialog()
{
    CustomizeColumns dialog(m_detailColumns, m_window.mainsheet);
    dialog.setWindowTitle(m_resources->mainViewCustomizeColumnsItem->text());
    dialog.SetViewPopupButton(m_selectedType);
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
    if (ObjectListKindOf(m_selectedType) == 1)
        m_selectedDiagramView = false;
    m_selectedDetailView = detail;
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
            if (m_window._mainTabControlView && !m_tempDisableJumpingToMainTab)
                m_window._mainTabControlView->selectMainTab();
            changedView = true;
        }
        if (item.kind == ConnectionTreeItem::Node) {
            if (!m_isFiltering && item.node) {
                m_selectedType = item.node->type();
                prepareBottomBarForTreeType(m_selectedType);
                if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(item.node->holder());
                    schema && schema->Active())
                    schema->GetSelectedTypeOfObjects(m_resources->mainViewDetailItem->isChecked(),
                                                     m_selectedType, false);
                markListedKind();
            }
        } else if (server && server->Active()) {
            server->GetSelectedTypeOfObjects(m_selectedType, m_clickToRefreshObjectList);
            auto schema = std::dynamic_pointer_cast<TAdmSchema>(GetSelectedDatabase());
            if (schema && schema->Active() && !filtering &&
                schema->GetSelectedTypeOfObjects(m_resources->mainViewDetailItem->isChecked(), m_selectedType,
                                                 changedView ? false : m_clickToRefreshObjectList))
                reloadConnectionTreeItem(nullptr);
        }
    } else if (!m_isFiltering && item.object) {
        const int kind = ObjectListKindOf(GetTypeIdForEntity(item.object.get()));
        if (m_listing.hasOwnListing(kind) && kind != m_selectedType) {
            m_selectedType = kind;
            prepareBottomBarForTreeType(m_selectedType);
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
    m_majoroutlineviewEditConnectiontree = true;
    const int row = m_window.m_majoroutlineview->selectedRow();
    const TAdmObjectPtr object = m_objectListModel->objectAt(row);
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
    m_majoroutlineviewEditConnectiontree = false;
    if (m_mainTab)
        m_mainTab->bottomBarButtonPrepare();
    setEnableButtons();
    redrawInformationPanes(m_window.m_majoroutlineview);
    setupStatusBar(m_window.m_majoroutlineview);
}

bool KorvaneMain::shouldSelectRow(int row, bool extend) const
{
    if (!extend || m_selectedType == kTypeIdAll)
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
        const TAdmObjectPtr object = m_objectListModel->objectAt(r);
        return object ? GetTypeIdForEntity(object.get()) : -1;
    };
    return ObjectListMayExtendSelection(typeOf(row), typeOf(first), typeOf(last));
}

void KorvaneMain::customSelectAll()
{
    const int selected = m_window.m_majoroutlineview->selectedRow();
    const TAdmObjectPtr anchor = m_objectListModel->objectAt(selected);
    const int a = anchor ? GetTypeIdForEntity(anchor.get()) : -1;
    QItemSelection selection;
    for (int r = 0; r < m_objectListModel->rowCount(); ++r) {
        const TAdmObjectPtr object = m_objectListModel->objectAt(r);
        if (object && ObjectListSelectAllTakes(a, GetTypeIdForEntity(object.get())))
            selection.select(m_objectListModel->index(r, 0),
                             m_objectListModel->index(r, m_objectListModel->columnCount() - 1));
    }
    // Added without the veto: select-all keeps what is selected.
    m_window.m_majoroutlineview->selectionModel()->QItemSelectionModel::select(selection,
                                                                               QItemSelectionModel::Select);
}

void KorvaneMain::controlTextDidChange(const QString &, QLineEdit *field)
{
    if (field != m_window.searchField)
        return;
    m_useNameFilter = !field->text().isEmpty();
    RefreshMajorOutlineView();
}

void KorvaneMain::goToNextFilteredObject()
{
    const int rows = m_objectListModel->rowCount();
    if (rows == 0)
        return;
    const int selected = m_window.m_majoroutlineview->selectedRow();
    m_window.m_majoroutlineview->selectRowAlone(selected < 0 || selected >= rows - 1 ? 0 : selected + 1);
}

void KorvaneMain::goToPreviousFilteredObject()
{
    const int rows = m_objectListModel->rowCount();
    if (rows == 0)
        return;
    const int selected = m_window.m_majoroutlineview->selectedRow();
    m_window.m_majoroutlineview->selectRowAlone(selected <= 0 ? rows - 1 : selected - 1);
}

void KorvaneMain::openFilteredObject()
{
    openObject(m_objectListModel->objectAt(m_window.m_majoroutlineview->selectedRow()));
}

void KorvaneMain::DeleteOutlineView(ColorOutlineView *view)
{
    TAdmObjectPtr object;
    if (view == m_window.m_majoroutlineview)
        object = m_objectListModel->objectAt(view->selectedRow());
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
        openObject(item.object);
        return;
    default:
        return;
    }
}
