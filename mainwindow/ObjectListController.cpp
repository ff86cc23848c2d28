#include "mainwindow/ObjectListController.h"

#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnection.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "mainwindow/BottomBarEnabling.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/CustomizeColumns.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/objectlist/ObjectKindButtons.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmEvent.h"
#include "model/TAdmFile.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/OwnIcons.h"
#include "ui/controls/PullDownButton.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <utility>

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
        return !profile->isExportProfile() || GetTypeIdForEntity(profile) == kTypeIdTableExportProfile
                   ? kTypeIdTable
                   : -1;
    }
    if (dynamic_cast<const TAdmTable *>(&object))
        return kTypeIdTable;
    if (dynamic_cast<const TAdmView *>(&object))
        return kTypeIdView;
    if (const auto *routine = dynamic_cast<const TAdmStoredProc *>(&object))
        return routine->isStoredProc() ? kTypeIdFunction : -1;
    if (typeid(object) == typeid(TAdmQuery))
        return kTypeIdQuery;
    if (typeid(object) == typeid(TAdmEvent))
        return kTypeIdEvent;
    return -1;
}

// The list's selected row stands in for the accessor when that finds nothing.
bool rowFallbackFits(const TAdmObject &row, int listedType)
{
    if (dynamic_cast<const TAdmProfile *>(&row))
        return listedType == kTypeIdTable || listedType == kTypeIdTableGroup || listedType == kTypeIdView ||
               listedType == kTypeIdViewGroup || listedType == kTypeIdMaterializedView ||
               listedType == kTypeIdQuery || listedType == kTypeIdQueryGroup;
    switch (listedType) {
    case kTypeIdTable:
    case kTypeIdTableGroup:
        return dynamic_cast<const TAdmTable *>(&row);
    case kTypeIdView:
    case kTypeIdViewGroup:
        return dynamic_cast<const TAdmView *>(&row);
    case kTypeIdMaterializedView:
        return typeid(row) == typeid(TAdmMaterializedView_oracle);
    case kTypeIdProcedure:
    case kTypeIdFunction:
    case kTypeIdRoutineGroup: {
        auto *routine = dynamic_cast<const TAdmStoredProc *>(&row);
        return routine && routine->isStoredProc();
    }
    case kTypeIdQuery:
    case kTypeIdQueryGroup:
        return typeid(row) == typeid(TAdmQuery);
    case kTypeIdEvent:
    case kTypeIdEventGroup:
        return GetTypeIdForEntity(const_cast<TAdmObject *>(&row)) == kTypeIdEvent;
    default:
        return false;
    }
}

} // namespace

ObjectListSource ObjectListController::objectListSource() const
{
    ObjectListSource source;
    source.schema = m_main.GetSelectedDatabase();
    source.server = m_main.GetSelectedServer();
    source.cloudGroupSelected = m_main.selection().isConnectionTreeSelectedCloudGroup();
    source.flattenObjectList =
        m_main.resources() && m_main.resources()->mainViewFlattenObjectListItem->isChecked();
    source.useNameFilter = m_list.useNameFilter;
    source.filterText = m_main.searchField() ? m_main.searchField()->text() : QString();
    source.searchOption = m_list.searchOption;
    source.ignoreCase = m_list.ignoreCase;
    return source;
}

void ObjectListController::majoroutlineviewSelectionDidChange()
{
    m_main.SetupFileMenu();
    m_main.treeSelection().m_majoroutlineviewEditConnectiontree = true;
    const int row = m_main.majoroutlineview()->selectedRow();
    const TAdmObjectPtr object = m_list.model->objectAt(row);
    const TAdmObjectSpacePtr database = m_main.GetSelectedDatabase();
    if (object && database && m_main.connectionTreeModel()->rowCount() > 0) {
        const int group = GroupTypeOfObject(*object);
        bool looking = false;
        for (int r = 0; r < m_main.connectionTree()->numberOfRows(); ++r) {
            const ConnectionTreeItem item =
                m_main.connectionTreeModel()->itemForIndex(m_main.connectionTree()->indexForRow(r));
            if (item.object == database) {
                looking = true;
                continue;
            }
            if (!looking)
                continue;
            if (std::dynamic_pointer_cast<TAdmObjectSpace>(item.object))
                break; // the next object space ends the schema's rows
            if (item.kind == ConnectionTreeItem::Node && item.node && item.node->type() == group) {
                m_main.connectionTree()->selectRowAlone(r);
                m_main.connectionTree()->scrollTo(m_main.connectionTree()->indexForRow(r));
                break;
            }
        }
    }
    m_main.treeSelection().m_majoroutlineviewEditConnectiontree = false;
    if (m_main.mainTab())
        m_main.mainTab()->bottomBarButtonPrepare();
    m_main.kindButtons().setEnableButtons();
    m_main.redrawInformationPanes(m_main.majoroutlineview());
    m_main.setupStatusBar(m_main.majoroutlineview());
}

namespace {

// The connection a listed object renames itself on, or none where the rename is the program's own
// (a connection, a saved query or profile).
std::shared_ptr<SQLConnectionBase> ServerRenameConnection(const TAdmObjectPtr &object)
{
    if (!object || dynamic_cast<TAdmServer *>(object.get()) || dynamic_cast<TAdmFile *>(object.get()) ||
        dynamic_cast<TAdmProfile *>(object.get()))
        return nullptr;
    return std::dynamic_pointer_cast<SQLConnectionBase>(object->contextForEntity());
}

} // namespace

void ObjectListController::renameOnWorker(const std::shared_ptr<SQLConnectionBase> &connection,
                                          const TAdmObjectPtr &object, const QString &value)
{
    const ConnectionTreeItem item = ConnectionTreeItem::forObject(object);
    const QString name = m_main.treeDataSource().nameToRename(value, item);
    auto *named = dynamic_cast<TAdmNamedObject *>(object.get());
    if (!named || name.isEmpty())
        return;
    // The server's refusal is told by the object's own rename, once; the list keeps the old name.
    KorvaneMain &main = m_main;
    const QString oldName = named->name();
    RunOnConnectionBeside<bool>(
        connection, &m_main, m_list.renames,
        [named, name](const TaskTicket &) { return named->rename(name); },
        [&main, object, named, oldName, name](bool renamed) {
            if (renamed)
                main.treeDataSource().didRename(*named, oldName, name, false);
        });
}

void ObjectListController::connectObjectList()
{
    m_list.model = new ObjectListModel(&m_main);
    m_list.model->setIconProvider([this](const TAdmObject &object) {
        const std::shared_ptr<SQLContext> context = GetContextForEntity(&object);
        const bool oracle = !context || context->serverType() == kServerTypeOracle;
        if (typeid(object) == typeid(TAdmQuery))
            return m_main.resources()->queryIconByTAdmQuery(static_cast<const TAdmQuery *>(&object));
        return m_main.resources()->entityIconForObject(context, object, ObjectListIconTypeId(object, oracle));
    });
    // A rename in the list commits as the tree's does: the object renames itself on the server, on
    // its connection's worker; the list shows the new name once the server took it.
    m_list.model->setRenamer([this](const TAdmObjectPtr &object, const QString &name) {
        const std::shared_ptr<SQLConnectionBase> connection = ServerRenameConnection(object);
        if (!connection)
            return m_main.treeDataSource().setObjectValue(name, ConnectionTreeItem::forObject(object), false);
        renameOnWorker(connection, object, name);
        return false;
    });
    m_main.majoroutlineview()->setModel(m_list.model);
    m_main.majoroutlineview()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_main.majoroutlineview()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_main.majoroutlineview()->setUniformRowHeights(true);
    m_main.majoroutlineview()->setItemsExpandable(false);
    QHeaderView *header = m_main.majoroutlineview()->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(true);

    ColorOutlineViewDelegate &delegate = m_main.majoroutlineview()->colorDelegate();
    delegate.menuForRow = [this](ColorOutlineView *, int row) -> QMenu * {
        const TAdmObjectPtr object = m_list.model->objectAt(row);
        const TAdmServerPtr server = m_main.GetSelectedServer();
        return m_main.resources()->GetEntityMenuByContext(
            server ? server->sqlConnection() : nullptr,
            object ? GetTypeIdForEntity(object.get()) : m_list.selectedType, object.get());
    };
    delegate.shouldSelectRow = [this](ColorOutlineView *, int row, bool extend) {
        return m_main.shouldSelectRow(row, extend);
    };
    delegate.shouldUseCustomSelectAll = [this](ColorOutlineView *) {
        return m_list.selectedType != kTypeIdAll;
    };
    delegate.customSelectAll = [this](ColorOutlineView *) { m_main.customSelectAll(); };
    delegate.shouldEditTableColumn = [](ColorOutlineView *view, int, const QModelIndex &) {
        ColorOutlineViewDelegate &rows = view->colorDelegate();
        return view->selectedRow() >= 0 && rows.menuForRow &&
               MenuOffersRename(rows.menuForRow(view, view->selectedRow()));
    };
    delegate.editTableColumn = [this](ColorOutlineView *, int, const QModelIndex &) {
        m_main.renameMajorOutlineView();
    };
    ColorOutlineViewDataSource &dataSource = m_main.majoroutlineview()->colorDataSource();
    dataSource.DeleteOutlineView = [this](ColorOutlineView *view) { m_main.DeleteOutlineView(view); };
    dataSource.DeselectMajoroutlineview = [this] { m_main.selection().DeselectMajoroutlineview(); };
    m_main.majoroutlineview()->setDoubleAction(
        [this] { m_main.DoubleClickMajorView(m_main.majoroutlineview()); });

    QObject::connect(m_main.majoroutlineview()->selectionModel(), &QItemSelectionModel::selectionChanged,
                     &m_main, [this] { majoroutlineviewSelectionDidChange(); });
    // The model is reset on every reload, which gives the view a new selection model signal source.
    QObject::connect(m_list.model, &QAbstractItemModel::modelReset, &m_main, [this] {
        // A reset drops the selection without a selection change: the panes follow it here.
        m_main.redrawInformationPanes(m_main.majoroutlineview());
        m_main.setupStatusBar(m_main.majoroutlineview());
        QHeaderView *h = m_main.majoroutlineview()->header();
        applySortIndicator();
        if (!m_main.resources()->mainViewDetailItem->isChecked())
            return;
        const DetailColumnSet *set = m_list.detailColumns.getSelectedDetailColumn(m_list.selectedType);
        const bool outer = std::exchange(m_list.layingOutColumns, true);
        for (int i = 0; set && i < m_list.model->columns().size(); ++i) {
            const qsizetype at =
                ObjectListDetailColumns::indexOfColumn(*set, m_list.model->columns().at(i).identifier);
            // Never narrower than the header's own title.
            if (at < set->size())
                h->resizeSection(i,
                                 qMax(set->at(at).value(preferredWidthKey).toInt(), h->sectionSizeHint(i)));
        }
        m_list.layingOutColumns = outer;
    });
    QObject::connect(header, &QHeaderView::sectionClicked, &m_main, [this](int logical) {
        if (logical >= 0 && logical < m_list.model->columns().size())
            m_main.SortTables(m_list.model->columns().at(logical).identifier, nullptr);
    });
    QObject::connect(header, &QHeaderView::sectionMoved, &m_main, [this](int, int oldVisual, int newVisual) {
        if (m_list.movingColumnBack || !m_main.resources()->mainViewDetailItem->isChecked())
            return;
        QStringList *fields = m_list.detailColumns.getSelectedFieldArray(m_list.selectedType);
        // Columns stay in their logical order; the visible list decides the order instead.
        m_list.movingColumnBack = true;
        m_main.majoroutlineview()->header()->moveSection(newVisual, oldVisual);
        m_list.movingColumnBack = false;
        if (!fields || oldVisual >= fields->size() || oldVisual <= 0 || newVisual <= 0 ||
            newVisual >= fields->size())
            return; // the name column stays first
        fields->move(oldVisual, newVisual);
        m_list.detailColumns.storeSelectedFields(m_list.selectedType);
        m_main.UpdateTableColumn(true);
    });
    QObject::connect(header, &QHeaderView::sectionResized, &m_main, [this](int logical, int, int newSize) {
        if (m_list.layingOutColumns || !m_main.resources()->mainViewDetailItem->isChecked() ||
            logical >= m_list.model->columns().size())
            return;
        DetailColumnSet *set = m_list.detailColumns.getSelectedDetailColumn(m_list.selectedType);
        if (!set)
            return;
        const qsizetype at =
            ObjectListDetailColumns::indexOfColumn(*set, m_list.model->columns().at(logical).identifier);
        if (at < set->size())
            (*set)[at].insert(preferredWidthKey, newSize);
    });

    // The tree's selection switches the list.
    QObject::connect(m_main.connectionTree()->selectionModel(), &QItemSelectionModel::selectionChanged,
                     &m_main, [this] {
                         if (!m_main.treeSelection().selectionSwitchesList())
                             return;
                         const bool outer = m_main.treeSelection().m_inSelectionChange;
                         m_main.treeSelection().m_inSelectionChange = true;
                         m_main.didSelectConnectionTree();
                         m_main.treeSelection().m_inSelectionChange = outer;
                     });

    m_list.detailColumns.initialDetailColumns(
        [this](int typeId) { return m_main.resources()->GetDefaultDetailColumnForType(typeId); });
    bool detail = false, diagram = false;
    m_list.detailColumns.LoadTableDetailViewSettings(true, &detail, &diagram);
    m_list.selectedDetailView = detail;
    m_list.selectedDiagramView = diagram;

    // The View menu's presentation, Sort By and customise items reach the commands through the
    // resources' dispatch.
    m_list.sortByMenu = m_main.resources()->mainViewSortByItem->menu();

    if (diagram || detail)
        m_main.ToggleShowDetail(m_main.resources()->mainViewDetailItem);
    else {
        m_main.resources()->mainViewSortByItem->setEnabled(false);
        m_main.resources()->mainViewCustomizeColumnsItem->setEnabled(false);
        m_main.UpdateTableColumn(false);
    }
}

void ObjectListController::connectSearchField()
{
    m_main.searchField()->installEventFilter(new SearchFieldKeys(&m_main, m_main.searchField()));
    setupSearchOptionsMenu();
}

void ObjectListController::applySortIndicator()
{
    QHeaderView *header = m_main.majoroutlineview()->header();
    const int column = m_list.model->columnOf(m_list.sorting.indicatorColumn);
    const bool shown = !m_list.sorting.indicatorColumn.isEmpty() && column >= 0 &&
                       m_main.resources()->mainViewDetailItem->isChecked();
    header->setSortIndicatorShown(shown);
    header->setSortIndicator(shown ? column : -1,
                             m_list.sorting.indicatorDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ObjectListController::reloadObjectList()
{
    if (!m_list.model)
        return;
    const ObjectListSource source = objectListSource();
    m_list.listing.rebuild(m_list.selectedType, source);
    const QList<TAdmObjectPtr> rows = ObjectListingState::holderPasses(m_list.selectedType, source)
                                          ? m_list.listing.listing(m_list.selectedType).entities
                                          : QList<TAdmObjectPtr>();
    const std::shared_ptr<SQLConnectionBase> connection =
        source.server ? source.server->sqlConnection() : nullptr;
    m_list.model->setIconsInEveryColumn(m_main.resources()->mainViewListItem->isChecked());
    m_list.model->reload(rows, m_list.selectedType, connection ? connection->version : 0);
}

void ObjectListController::ButtonPrepare(const ObjectKindButton &kind)
{
    if (m_main.mainTab())
        m_main.mainTab()->bottomBarButtonPrepare();
    if (kind.layout == KindLayout::Synonym || kind.layout == KindLayout::PublicSynonym)
        m_list.selectedType = kind.layout == KindLayout::Synonym ? 41 : 49;
    m_main.kindButtons().setupObjectLeftSegmentedControl();
    // The bar has no diagram control of its own: hidden and plain layouts both lay the row out again.
    m_main.kindButtons().setupObjectRightSegmentedControlWithInfoView();
}

void ObjectListController::prepareBottomBarForTreeType(int typeId)
{
    if (const ObjectKindButton *kind = TreeSelectionLayoutKind(typeId))
        ButtonPrepare(*kind);
}

void ObjectListController::refilterObjectList()
{
    // No diagram is drawn here: the name filter of the list is the one taken.
    m_list.useNameFilter = m_main.searchField() && !m_main.searchField()->text().isEmpty();
    m_main.RefreshMajorOutlineView();
}

void ObjectListController::setupSearchOptionsMenu()
{
    // The search field's menu: ignore case (100), then after the marker (101) the matching modes.
    auto *menu = new QMenu(m_main.searchField());
    QAction *ignore = menu->addAction(Localized(QStringLiteral("ignorecase")));
    ignore->setData(100);
    ignore->setCheckable(true);
    ignore->setChecked(m_list.ignoreCase);
    // The menu flips the check itself; the command flips it again from its state before the choice.
    QObject::connect(ignore, &QAction::triggered, &m_main, [this, ignore] {
        ignore->setChecked(!ignore->isChecked());
        m_main.kindButtons().SetCaseForSearch(ignore);
    });
    menu->addSeparator()->setData(101);
    const char *modes[] = {"namecontains", "namebeginswith", "nameequals", "nameendswith"};
    for (int mode = 0; mode < 4; ++mode) {
        QAction *item = menu->addAction(Localized(QString::fromLatin1(modes[mode])));
        item->setData(mode);
        item->setCheckable(true);
        item->setChecked(m_list.searchOption == mode);
        QObject::connect(item, &QAction::triggered, &m_main,
                         [this, item] { m_main.kindButtons().SetSearchOption(item); });
    }
    QAction *opener =
        m_main.searchField()->addAction(OwnIcon(QStringLiteral("BB_Search")), QLineEdit::LeadingPosition);
    opener->setObjectName(QStringLiteral("searchOptions"));
    opener->setMenu(menu);
    QObject::connect(opener, &QAction::triggered, &m_main, [this, menu] {
        menu->popup(m_main.searchField()->mapToGlobal(QPoint(0, m_main.searchField()->height())));
    });
}
TAdmObjectPtr ObjectListController::bottomBarSelectedObject() const
{
    TAdmObjectPtr object;
    switch (m_list.selectedType) {
    case kTypeIdTable:
    case kTypeIdTableGroup:
        object = m_main.selection().GetSelectedTable();
        break;
    case kTypeIdView:
    case kTypeIdViewGroup:
        object = m_main.selection().GetSelectedView();
        break;
    case kTypeIdProcedure:
    case kTypeIdFunction:
    case kTypeIdRoutineGroup:
        object = m_main.selection().GetSelectedStoredProc(false);
        break;
    case kTypeIdTriggerFunction:
        object = m_main.selection().GetSelectedStoredProc(true);
        break;
    case kTypeIdQuery:
    case kTypeIdQueryGroup:
        object = m_main.selection().GetSelectedQuery();
        break;
    case kTypeIdEvent:
    case kTypeIdEventGroup:
        object = m_main.selection().GetSelectedEvent();
        break;
    default:
        object = m_main.selection().GetSelectedAdmObjectOfType(m_list.selectedType);
        break;
    }
    if (!object && m_main.majoroutlineview() && m_list.model) {
        const TAdmObjectPtr row = m_list.model->objectAt(m_main.majoroutlineview()->selectedRow());
        if (row && rowFallbackFits(*row, m_list.selectedType))
            object = row;
    }
    return object;
}

void ObjectListController::markListedKind()
{
    // Only the listed kind's View-menu item stays checked.
    const ListedKindMarks marks = ListedKindMarksOf(m_list.selectedType);
    if (QMenu *view = m_main.resources()->viewMenu()) {
        QAction *checked = nullptr;
        for (QAction *item : m_main.resources()->viewMenuKindItems()) {
            item->setChecked(false);
            if (marks.viewMenuTag && item->data().toInt() == marks.viewMenuTag && !checked)
                checked = item;
        }
        // A tag of the View menu itself wins over the same tag in the "others" submenu.
        for (QAction *item : view->actions()) {
            if (marks.viewMenuTag && item->data().toInt() == marks.viewMenuTag)
                checked = item;
        }
        if (checked)
            checked->setChecked(true);
    }
    m_main.mainToolbar().selectToolbarItemForListedKind();

    // Tables get back the presentation chosen last; other kinds never stay in the diagram.
    KorvaneMainResources &r = *m_main.resources();
    if (m_list.selectedType != kTypeIdTable) {
        if (r.mainViewDiagramItem->isChecked())
            m_main.ToggleShowDetail(m_list.selectedDetailView ? r.mainViewDetailItem : r.mainViewListItem);
        else
            m_main.UpdateTableColumn(r.mainViewDetailItem->isChecked());
    } else {
        QAction *chosen = m_list.selectedDiagramView  ? r.mainViewDiagramItem
                          : m_list.selectedDetailView ? r.mainViewDetailItem
                                                      : r.mainViewListItem;
        if (!chosen->isChecked())
            m_main.ToggleShowDetail(chosen);
        m_main.UpdateTableColumn(r.mainViewDetailItem->isChecked());
    }
}
