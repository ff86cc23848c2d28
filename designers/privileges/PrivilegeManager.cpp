#include "designers/privileges/PrivilegeManager.h"

#include "access/CopyConnectionConfig.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "designers/privileges/PrivilegeManagerRules.h"
#include "designers/privileges/PrivilegeManagerStatements.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "ui/controls/OwnIcons.h"
#include "ui/dialogs/OnlineDocument.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <typeinfo>

namespace {

constexpr int kSplitMinimum = 150;

QString localizedTitle()
{
    return Localized(QStringLiteral("privilegemanager"));
}

template <class List> void sortNamed(List &list)
{
    std::sort(list.begin(), list.end(),
              [](const auto &a, const auto &b) { return SortByName(a.get(), b.get(), 0) < 0; });
}

std::unique_ptr<PrivilegeTreeNode> groupNode(int id, int serverType,
                                             const std::shared_ptr<TAdmObjectSpace> &schema)
{
    auto node = std::make_unique<PrivilegeTreeNode>();
    node->groupId = id;
    node->name = Localized(PrivilegeGroupKey(id, serverType));
    node->schema = schema;
    return node;
}

std::unique_ptr<PrivilegeTreeNode> objectNode(const TAdmObjectPtr &object)
{
    auto node = std::make_unique<PrivilegeTreeNode>();
    node->object = object;
    return node;
}

// The members of a schema's group: its loader, then its list (the kinds the tree knows).
QList<TAdmObjectPtr> schemaGroupMembers(TAdmObjectSpace &schema, int id)
{
    QList<TAdmObjectPtr> members;
    auto take = [&members](const auto &list) {
        for (const auto &object : list)
            members << object;
    };
    switch (id) {
    case PrivilegeGroup::Tables:
        schema.GetTablesWithDetailsAndReloadCategories(false, false);
        take(schema.tables());
        break;
    case PrivilegeGroup::Views:
        schema.GetViewsWithDetailsAndReloadCategories(false, false);
        take(schema.views());
        break;
    case PrivilegeGroup::Routines:
        schema.GetStoredProcsAndReloadCategories(false);
        take(schema.storedprocs());
        break;
    case PrivilegeGroup::Sequences:
        schema.GetSequences(false);
        take(schema.sequences());
        break;
    case PrivilegeGroup::Types:
        schema.GetTypes(false);
        take(schema.types());
        break;
    case PrivilegeGroup::TriggerFunctions:
        schema.GetTriggerFunctions(false);
        take(schema.triggerfuncs());
        break;
    case PrivilegeGroup::Packages:
        schema.GetPackages(false);
        take(schema.packages());
        break;
    case PrivilegeGroup::MaterializedViews:
        schema.GetMaterializedViews(false);
        take(schema.materializedviews());
        break;
    case PrivilegeGroup::Java:
        schema.GetJava(false);
        take(schema.java());
        break;
    default:
        break;
    }
    return members;
}

// The group kind an object of the main window lives in.
int groupOfObject(const TAdmObject *object)
{
    struct Kind
    {
        bool (*is)(const TAdmObject *);
        int group;
    };
    static const Kind kinds[] = {
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmTable *>(o) != nullptr; },
         PrivilegeGroup::Tables},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmView *>(o) != nullptr; },
         PrivilegeGroup::Views},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmStoredProc *>(o) != nullptr; },
         PrivilegeGroup::Routines},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmJava *>(o) != nullptr; },
         PrivilegeGroup::Java},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmMaterializedView_oracle *>(o) != nullptr; },
         PrivilegeGroup::MaterializedViews},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmPackage *>(o) != nullptr; },
         PrivilegeGroup::Packages},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmType_oracle *>(o) != nullptr; },
         PrivilegeGroup::Types},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmSequence *>(o) != nullptr; },
         PrivilegeGroup::Sequences},
    };
    for (const Kind &kind : kinds)
        if (kind.is(object))
            return kind.group;
    return PrivilegeGroup::Tables;
}

bool isTableOrView(const TAdmObject *object)
{
    return dynamic_cast<const TAdmTable *>(object) || dynamic_cast<const TAdmView *>(object);
}

int connectionVersion(const TAdmServer *server)
{
    return server && server->sqlConnection() ? int(server->sqlConnection()->version) : 0;
}
} // namespace

// ---- the tree model

PrivilegeTreeModel::PrivilegeTreeModel(PrivilegeManager *owner) : QAbstractItemModel(owner), m_owner(owner)
{
    m_root.active = true;
}

void PrivilegeTreeModel::setRoots(PrivilegeTreeNodes roots)
{
    beginResetModel();
    m_root.children = std::move(roots);
    for (auto &child : m_root.children)
        child->parent = &m_root;
    endResetModel();
}

PrivilegeTreeNode *PrivilegeTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<PrivilegeTreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex PrivilegeTreeModel::indexOf(const PrivilegeTreeNode *node) const
{
    if (!node || node == &m_root || !node->parent)
        return {};
    const auto &siblings = node->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == node)
            return createIndex(int(i), 0, const_cast<PrivilegeTreeNode *>(node));
    return {};
}

void PrivilegeTreeModel::loadChildren(PrivilegeTreeNode *node)
{
    if (!node || node->active)
        return;
    PrivilegeTreeNodes children = m_owner->childrenOf(*node);
    node->active = true;
    if (children.empty())
        return;
    beginInsertRows(indexOf(node), 0, int(children.size()) - 1);
    for (auto &child : children) {
        child->parent = node;
        node->children.push_back(std::move(child));
    }
    endInsertRows();
}

void PrivilegeTreeModel::unloadChildren(PrivilegeTreeNode *node)
{
    if (!node)
        return;
    if (!node->children.empty()) {
        beginRemoveRows(indexOf(node), 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    node->active = false;
}

void PrivilegeTreeModel::refreshRow(const PrivilegeTreeNode *node)
{
    const QModelIndex index = indexOf(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

QModelIndex PrivilegeTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const PrivilegeTreeNode *holder = parent.isValid() ? nodeOf(parent) : &m_root;
    if (!holder || column != 0 || row < 0 || row >= int(holder->children.size()))
        return {};
    return createIndex(row, 0, holder->children[size_t(row)].get());
}

QModelIndex PrivilegeTreeModel::parent(const QModelIndex &child) const
{
    const PrivilegeTreeNode *node = nodeOf(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int PrivilegeTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const PrivilegeTreeNode *holder = parent.isValid() ? nodeOf(parent) : &m_root;
    return holder ? int(holder->children.size()) : 0;
}

int PrivilegeTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant PrivilegeTreeModel::data(const QModelIndex &index, int role) const
{
    const PrivilegeTreeNode *node = nodeOf(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole) {
        if (node->isGroup())
            return node->name;
        const auto *named = dynamic_cast<const TAdmNamedObject *>(node->object.get());
        return named ? named->name() : QStringLiteral("");
    }
    if (role == Qt::DecorationRole)
        return m_owner->iconOf(*node);
    return {};
}

bool PrivilegeTreeModel::hasChildren(const QModelIndex &parent) const
{
    const PrivilegeTreeNode *node = parent.isValid() ? nodeOf(parent) : &m_root;
    if (!node)
        return false;
    if (node == &m_root || !node->children.empty())
        return !node->children.empty();
    return m_owner->isItemExpandable(*node);
}

bool PrivilegeTreeModel::canFetchMore(const QModelIndex &parent) const
{
    const PrivilegeTreeNode *node = nodeOf(parent);
    return node && !node->active && m_owner->isItemExpandable(*node);
}

void PrivilegeTreeModel::fetchMore(const QModelIndex &parent)
{
    loadChildren(nodeOf(parent));
}

// ---- the table models

PrivilegeManagerTableModel::PrivilegeManagerTableModel(PrivilegeManager *owner, PrivilegeManagerTable table,
                                                       QObject *parent)
    : QAbstractTableModel(parent), m_owner(owner), m_table(table)
{
}

void PrivilegeManagerTableModel::setColumns(const QList<PrivilegeColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void PrivilegeManagerTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int PrivilegeManagerTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_owner->numberOfRows(m_table);
}

int PrivilegeManagerTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PrivilegeManagerTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const PrivilegeColumn &column = m_columns.at(index.column());
    const QVariant value = m_owner->objectValue(m_table, column.identifier, index.row());
    if (column.checkBox)
        return role == Qt::CheckStateRole ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (value.canConvert<QIcon>() && value.userType() == QMetaType::QIcon)
        return role == Qt::DecorationRole ? value : QVariant();
    if (role == Qt::DisplayRole)
        return value;
    if (role == Qt::TextAlignmentRole && column.identifier.toInt() > 0)
        return int(Qt::AlignCenter);
    return {};
}

QVariant PrivilegeManagerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).header;
    return {};
}

Qt::ItemFlags PrivilegeManagerTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_table == PrivilegeManagerTable::Filter ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    const PrivilegeColumn &column = m_columns.at(index.column());
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (m_owner->cellEnabled(m_table, column.identifier, index.row()))
        flags |= Qt::ItemIsEnabled;
    if (column.checkBox && m_owner->shouldEdit(m_table, column.identifier))
        flags |= Qt::ItemIsUserCheckable;
    if (m_table == PrivilegeManagerTable::Filter)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

bool PrivilegeManagerTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const QString column = m_columns.at(index.column()).identifier;
    m_owner->setObjectValue(m_table, value.toInt() == Qt::Checked, column, index.row());
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QStringList PrivilegeManagerTableModel::mimeTypes() const
{
    return {QString::fromLatin1(kPrivilegeReorderType)};
}

QMimeData *PrivilegeManagerTableModel::mimeData(const QModelIndexList &indexes) const
{
    QSet<int> rows;
    for (const QModelIndex &index : indexes)
        rows.insert(index.row());
    if (m_table != PrivilegeManagerTable::Filter || rows.size() != 1)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kPrivilegeReorderType), PrivilegeDragData(quint64(*rows.begin())));
    return data;
}

bool PrivilegeManagerTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                                 const QModelIndex &parent) const
{
    return m_table == PrivilegeManagerTable::Filter && action == Qt::MoveAction && !parent.isValid() &&
           data && data->hasFormat(QString::fromLatin1(kPrivilegeReorderType)) && row >= -1;
}

bool PrivilegeManagerTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                              int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::optional<quint64> from =
        PrivilegeDragRow(data->data(QString::fromLatin1(kPrivilegeReorderType)));
    if (!from)
        return false;
    // Only the move counts: answering false keeps the view from removing the dragged row itself.
    m_owner->acceptDrop(int(*from), row < 0 ? rowCount() : row);
    return false;
}

// ---- the window

PrivilegeManager::PrivilegeManager() = default;

PrivilegeManager::~PrivilegeManager()
{
    if (m_server)
        m_server->Close();
}

int PrivilegeManager::serverType() const
{
    return m_server ? m_server->serverType() : 0;
}

QIcon PrivilegeManager::image(const char *name) const
{
    return OwnIcon(QString::fromLatin1(name));
}

QIcon PrivilegeManager::tabIcon() const
{
    return image("OV_User");
}

bool PrivilegeManager::PrepareShow(const std::shared_ptr<TAdmServer> &chosen)
{
    if (!chosen)
        return false;
    auto *source = dynamic_cast<SQLConnection *>(chosen->sqlConnection().get());
    std::shared_ptr<TAdmServer> own = TAdmServer::GetInstanceByServerType(chosen->serverType());
    auto *connection = own ? dynamic_cast<SQLConnection *>(own->sqlConnection().get()) : nullptr;
    if (!source || !connection)
        return false;
    own->setName(chosen->name());
    CopyConnectionConfig(connection, source);
    connection->setIsConnecting(true);
    if (chosen->ShouldAskPasswordBeforeConnect()) {
        const std::optional<QString> password = InputPasswordBox(
            Localized(QStringLiteral("enterpassword")).replace(QStringLiteral("%@"), chosen->name()),
            QStringLiteral("%1 :").arg(Localized(QStringLiteral("password"))));
        if (!password) {
            connection->setIsConnecting(false);
            return false;
        }
        if (DBSocketAddress *address = connection->address())
            address->setPassword(*password);
    }
    own->Activate();
    connection->setIsConnecting(false);
    if (!connection->isConnected()) {
        QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("connectionfail")),
                        connection->getLastErrorMessage(), QMessageBox::NoButton);
        box.setObjectName(QStringLiteral("connectionfail"));
        box.setTextFormat(Qt::PlainText);
        box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        box.exec();
        return false;
    }
    m_server = own;
    m_title = QStringLiteral("%1 @ %2").arg(localizedTitle(), m_server->name());
    m_pendingRoots = GetObjectTreeItems(nullptr);
    return true;
}

QString PrivilegeManager::getDocumentURL() const
{
    return OnlineDocument::urlOfDocument(m_server ? m_server->sqlConnection().get() : nullptr,
                                         QStringLiteral("PRIVILEGE"), QStringLiteral("PRIVILEGE"));
}

QWidget *PrivilegeManager::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("PrivilegeManager"));
    view->setWindowTitle(m_title);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(view);
    m_toolbar->setObjectName(QStringLiteral("privilegeManagerToolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QIcon filterIcon = OwnIcon(QStringLiteral("Filter_Template"));
    if (filterIcon.isNull())
        filterIcon = QIcon::fromTheme(QStringLiteral("view-filter"));
    QAction *filter = m_toolbar->addAction(filterIcon, Localized(QStringLiteral("filter")));
    filter->setObjectName(QStringLiteral("filterprivilege"));
    connect(filter, &QAction::triggered, this, [this] { FilterPrivilege(); });
    layout->addWidget(m_toolbar);

    m_splitView = new QSplitter(Qt::Horizontal, view);
    m_splitView->setObjectName(QStringLiteral("splitView"));
    m_splitView->setChildrenCollapsible(false);
    m_privObjectOutlineView = new QTreeView(m_splitView);
    m_privObjectOutlineView->setObjectName(QStringLiteral("privObjectOutlineView"));
    m_privObjectOutlineView->setHeaderHidden(true);
    m_privObjectOutlineView->setTextElideMode(Qt::ElideRight);
    m_privObjectOutlineView->setMinimumWidth(kSplitMinimum);
    m_privObjectOutlineView->setExpandsOnDoubleClick(false);
    m_treeModel = new PrivilegeTreeModel(this);
    m_privObjectOutlineView->setModel(m_treeModel);
    m_privTableView = new QTableView(m_splitView);
    m_privTableView->setObjectName(QStringLiteral("privTableView"));
    m_privTableView->setMinimumWidth(kSplitMinimum);
    m_privTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_privTableView->verticalHeader()->hide();
    m_privTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridModel = new PrivilegeManagerTableModel(this, PrivilegeManagerTable::Grid, m_privTableView);
    m_privTableView->setModel(m_gridModel);
    m_splitView->addWidget(m_privObjectOutlineView);
    m_splitView->addWidget(m_privTableView);
    m_splitView->setStretchFactor(1, 1);
    m_splitView->setSizes({240, 560});
    layout->addWidget(m_splitView, 1);

    m_bottomBarView = new QWidget(view);
    m_bottomBarView->setObjectName(QStringLiteral("bottomBarView"));
    auto *bar = new QHBoxLayout(m_bottomBarView);
    bar->setContentsMargins(6, 2, 6, 2);
    auto *add = new QPushButton(Localized(QStringLiteral("add")), m_bottomBarView);
    add->setObjectName(QStringLiteral("addButton"));
    auto *remove = new QPushButton(Localized(QStringLiteral("delete")), m_bottomBarView);
    remove->setObjectName(QStringLiteral("deleteButton"));
    m_saveButton = new QPushButton(Localized(QStringLiteral("save")), m_bottomBarView);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setEnabled(false);
    bar->addWidget(add);
    bar->addWidget(remove);
    bar->addStretch(1);
    bar->addWidget(m_saveButton);
    layout->addWidget(m_bottomBarView);
    connect(add, &QPushButton::clicked, this, [this] { AddPrivilege(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeletePrivilege(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });

    m_privilegeMenu = new QMenu(m_privTableView);
    m_privilegeMenu->setObjectName(QStringLiteral("privilegeMenu"));
    struct MenuRow
    {
        const char *key;
        int tag;
        void (PrivilegeManager::*action)();
    };
    const MenuRow gridRows[] = {{"grantall", 0, &PrivilegeManager::GrantAll},
                                {"grantoptionall", 1, &PrivilegeManager::GrantOptionAll},
                                {"denyall", 2, &PrivilegeManager::DenyAll},
                                {"revokeall", 3, &PrivilegeManager::RevokeAll}};
    for (const MenuRow &row : gridRows) {
        QAction *item = m_privilegeMenu->addAction(Localized(QString::fromLatin1(row.key)));
        item->setProperty("tag", row.tag);
        connect(item, &QAction::triggered, this, [this, action = row.action] { (this->*action)(); });
    }
    m_privTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_privTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_privilegeMenu->popup(m_privTableView->viewport()->mapToGlobal(at));
    });

    buildPanels(view);
    m_addPrivilegeMenu = new QMenu(m_addPrivTableView);
    m_addPrivilegeMenu->setObjectName(QStringLiteral("addPrivilegeMenu"));
    const MenuRow addRows[] = {{"grantall", 0, &PrivilegeManager::AddPrivGrantAll},
                               {"grantoptionall", 1, &PrivilegeManager::AddPrivGrantOptionAll},
                               {"denyall", 2, &PrivilegeManager::AddPrivDenyAll},
                               {"revokeall", 3, &PrivilegeManager::AddPrivRevokeAll}};
    for (const MenuRow &row : addRows) {
        QAction *item = m_addPrivilegeMenu->addAction(Localized(QString::fromLatin1(row.key)));
        item->setProperty("tag", row.tag);
        connect(item, &QAction::triggered, this, [this, action = row.action] { (this->*action)(); });
    }
    m_addPrivTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_addPrivTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_addPrivilegeMenu->popup(m_addPrivTableView->viewport()->mapToGlobal(at));
    });

    // What awakeFromNib does: wire, let the server type fill the grantees, load, build the grids.
    connect(m_privObjectOutlineView, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { OnClickObjTree(index); });
    connect(m_privObjectOutlineView, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { OnDoubleClickObjTree(index); });
    connect(m_privTableView, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { OnClickPrivTable(index); });
    m_treeModel->setRoots(std::move(m_pendingRoots));
    connect(m_privObjectOutlineView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { outlineViewSelectionDidChange(); });
    ExtraAwakeFromNib();
    SetupPrivilegeList();
    DrawUserTableView();
    DrawPrivTableViewGrid();
    DrawFilterPrivTableViewGrid();
    GetAllPrivileges();
    rebuildPrivilegeKeys();
    m_privObjectOutlineView->expand(m_treeModel->index(0, 0));
    m_privTypeButton->clear();
    m_privTypeButton->addItems(PrivilegeFilterKindTitles(serverType(), connectionVersion(m_server.get())));
    return view;
}

void PrivilegeManager::buildPanels(QWidget *view)
{
    auto panelButtons = [](QDialog *panel, QVBoxLayout *layout) {
        auto *buttons = new QDialogButtonBox(panel);
        QPushButton *ok = buttons->addButton(Localized(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("okButton"));
        QPushButton *cancel =
            buttons->addButton(Localized(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        // AddPrivilegeSave: and AddPrivilegeCancel: end the modal run with 1 and 0.
        connect(ok, &QPushButton::clicked, panel, [panel] { panel->done(1); });
        connect(cancel, &QPushButton::clicked, panel, [panel] { panel->done(0); });
        layout->addWidget(buttons);
    };
    m_addPrivilegePanel = new QDialog(view);
    m_addPrivilegePanel->setObjectName(QStringLiteral("addPrivilegePanel"));
    m_addPrivilegePanel->setModal(true);
    auto *addLayout = new QVBoxLayout(m_addPrivilegePanel);
    auto *lists = new QHBoxLayout;
    m_userTableView = new QTableView(m_addPrivilegePanel);
    m_userTableView->setObjectName(QStringLiteral("userTableView"));
    m_userTableView->verticalHeader()->hide();
    m_userModel = new PrivilegeManagerTableModel(this, PrivilegeManagerTable::Users, m_userTableView);
    m_userTableView->setModel(m_userModel);
    m_addPrivTableView = new QTableView(m_addPrivilegePanel);
    m_addPrivTableView->setObjectName(QStringLiteral("addPrivTableView"));
    m_addPrivTableView->verticalHeader()->hide();
    m_addPrivModel =
        new PrivilegeManagerTableModel(this, PrivilegeManagerTable::AddPrivileges, m_addPrivTableView);
    m_addPrivTableView->setModel(m_addPrivModel);
    lists->addWidget(m_userTableView);
    lists->addWidget(m_addPrivTableView, 1);
    addLayout->addLayout(lists);
    panelButtons(m_addPrivilegePanel, addLayout);
    m_addPrivilegePanel->resize(620, 380);

    m_filterPrivilegePanel = new QDialog(view);
    m_filterPrivilegePanel->setObjectName(QStringLiteral("filterPrivilegePanel"));
    m_filterPrivilegePanel->setWindowTitle(Localized(QStringLiteral("filter")));
    m_filterPrivilegePanel->setModal(true);
    auto *filterLayout = new QVBoxLayout(m_filterPrivilegePanel);
    m_privTypeButton = new QComboBox(m_filterPrivilegePanel);
    m_privTypeButton->setObjectName(QStringLiteral("privTypeButton"));
    connect(m_privTypeButton, &QComboBox::activated, this, [this] { FilterPrivilegeTypeChanged(); });
    filterLayout->addWidget(m_privTypeButton);
    m_filterPrivTableView = new QTableView(m_filterPrivilegePanel);
    m_filterPrivTableView->setObjectName(QStringLiteral("filterPrivTableView"));
    m_filterPrivTableView->verticalHeader()->hide();
    m_filterPrivTableView->horizontalHeader()->hide();
    m_filterPrivTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_filterPrivTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_filterPrivTableView->setDragDropMode(QAbstractItemView::DragDrop);
    m_filterPrivTableView->setDefaultDropAction(Qt::MoveAction);
    m_filterPrivTableView->setDragDropOverwriteMode(false);
    m_filterPrivTableView->setDropIndicatorShown(true);
    m_filterPrivTableView->setToolTip(QStringLiteral("Drag rows into the order you prefer."));
    m_filterModel =
        new PrivilegeManagerTableModel(this, PrivilegeManagerTable::Filter, m_filterPrivTableView);
    m_filterPrivTableView->setModel(m_filterModel);
    filterLayout->addWidget(m_filterPrivTableView, 1);
    auto *selection = new QHBoxLayout;
    auto *all = new QPushButton(Localized(QStringLiteral("selectall")), m_filterPrivilegePanel);
    all->setObjectName(QStringLiteral("selectAllButton"));
    auto *none = new QPushButton(Localized(QStringLiteral("deselectall")), m_filterPrivilegePanel);
    none->setObjectName(QStringLiteral("deselectAllButton"));
    connect(all, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { DeselectAll(); });
    selection->addWidget(all);
    selection->addWidget(none);
    selection->addStretch(1);
    filterLayout->addLayout(selection);
    panelButtons(m_filterPrivilegePanel, filterLayout);
    m_filterPrivilegePanel->resize(300, 420);
}

bool PrivilegeManager::tabShouldClose(KRVTabViewItem *)
{
    return mayLeaveSelection();
}

// ---- the tree

PrivilegeTreeNodes PrivilegeManager::GetObjectTreeItems(const TAdmObjectPtr &holder)
{
    PrivilegeTreeNodes items;
    const int type = serverType();
    if (!holder) {
        auto root = groupNode(PrivilegeGroup::System, type, nullptr);
        root->active = true;
        for (int id : PrivilegeRootGroups(type)) {
            auto group = groupNode(id, type, nullptr);
            group->parent = root.get();
            root->children.push_back(std::move(group));
        }
        items.push_back(std::move(root));
        return items;
    }
    auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(holder);
    if (!space || !space->Active())
        return items;
    const bool schema = std::dynamic_pointer_cast<TAdmSchema>(holder) != nullptr;
    const QList<int> ids = schema ? PrivilegeSchemaGroups(type, connectionVersion(m_server.get()))
                                  : PrivilegeCatalogGroups(type);
    for (int id : ids)
        items.push_back(groupNode(id, type, schema ? space : nullptr));
    return items;
}

void PrivilegeManager::GetGroupItems(PrivilegeTreeNode &group)
{
    QList<TAdmObjectPtr> members;
    if (group.schema) {
        members = schemaGroupMembers(*group.schema, group.groupId);
    } else if (m_server && group.groupId == PrivilegeGroup::Schemas) {
        m_server->GetDatabases(false);
        for (const TAdmObjectSpacePtr &space : m_server->databases())
            members << space;
    } else if (m_server && group.groupId == PrivilegeGroup::Directories) {
        m_server->GetDirectories(false);
        for (const TAdmNamedObjectPtr &directory : m_server->directories())
            members << directory;
    } else {
        return;
    }
    sortNamed(members);
    for (const TAdmObjectPtr &member : members)
        group.children.push_back(objectNode(member));
}

PrivilegeTreeNodes PrivilegeManager::childrenOf(PrivilegeTreeNode &node)
{
    if (node.isGroup()) {
        PrivilegeTreeNode holder;
        holder.groupId = node.groupId;
        holder.schema = node.schema;
        GetGroupItems(holder);
        return std::move(holder.children);
    }
    if (std::dynamic_pointer_cast<TAdmObjectSpace>(node.object))
        return GetObjectTreeItems(node.object);
    PrivilegeTreeNodes columns;
    if (!isItemExpandable(node))
        return columns;
    if (auto table = std::dynamic_pointer_cast<TAdmTable>(node.object)) {
        table->GetFieldsInfo();
        for (const TAdmFieldDefPtr &field : table->GetFieldDefs())
            columns.push_back(objectNode(field));
    } else if (auto view = std::dynamic_pointer_cast<TAdmView>(node.object)) {
        view->GetFieldsInfo();
        for (const auto &field : view->GetFieldDefs())
            columns.push_back(objectNode(field));
    }
    return columns;
}

bool PrivilegeManager::isItemExpandable(const PrivilegeTreeNode &node) const
{
    if (node.isGroup())
        return true;
    if (auto *space = dynamic_cast<const TAdmObjectSpace *>(node.object.get()))
        return space->Active();
    if (isTableOrView(node.object.get()))
        return PrivilegeTableHasColumns(serverType(), connectionVersion(m_server.get()));
    if (dynamic_cast<const TAdmStoredProc *>(node.object.get()))
        return PrivilegeRoutineHasColumns(serverType());
    return false;
}

QIcon PrivilegeManager::iconOf(const PrivilegeTreeNode &node) const
{
    if (node.isGroup())
        return OwnIcon(PrivilegeGroupIcon(node.groupId, serverType()));
    return willDisplayExtraCell(node);
}

void PrivilegeManager::OnClickObjTree(const QModelIndex &index)
{
    PrivilegeTreeNode *node = m_treeModel->nodeOf(index);
    if (node && std::dynamic_pointer_cast<TAdmObjectSpace>(node->object))
        OpenSchema(node);
}

void PrivilegeManager::OnDoubleClickObjTree(const QModelIndex &index)
{
    const PrivilegeTreeNode *node = m_treeModel->nodeOf(index);
    if (node && node->isGroup())
        m_privObjectOutlineView->expand(index);
}

void PrivilegeManager::OpenSchema(PrivilegeTreeNode *node)
{
    auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(node->object);
    if (!space)
        return;
    if (!space->Active() && space->Activate()) {
        m_treeModel->unloadChildren(node);
        m_treeModel->loadChildren(node);
        m_treeModel->refreshRow(node);
    }
    m_privObjectOutlineView->expand(m_treeModel->indexOf(node));
}

PrivilegeTreeNode *PrivilegeManager::selectedNode() const
{
    if (!m_privObjectOutlineView)
        return nullptr;
    return m_treeModel->nodeOf(m_privObjectOutlineView->currentIndex());
}

void PrivilegeManager::selectNode(const PrivilegeTreeNode *node)
{
    const QModelIndex index = m_treeModel->indexOf(node);
    if (!index.isValid())
        return;
    m_privObjectOutlineView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_privObjectOutlineView->scrollTo(index);
}

void PrivilegeManager::expandAll(const QModelIndex &index)
{
    PrivilegeTreeNode *node = m_treeModel->nodeOf(index);
    if (!node || !isItemExpandable(*node))
        return;
    m_treeModel->loadChildren(node);
    m_privObjectOutlineView->expand(index);
    for (int row = 0; row < m_treeModel->rowCount(index); ++row)
        expandAll(m_treeModel->index(row, 0, index));
}

void PrivilegeManager::SelectObjectInConnectionTree(const TAdmObjectPtr &object)
{
    view();
    // Only what is expandable already opens: inactive schemas stay closed.
    expandAll(m_treeModel->index(0, 0));
    if (!object || ExtraSelectObjectInConnectionTree(object))
        return;
    auto findSchemaRow = [this](const QString &name) -> PrivilegeTreeNode * {
        PrivilegeTreeNode *root = m_treeModel->nodeOf(m_treeModel->index(0, 0));
        if (!root)
            return nullptr;
        for (auto &group : root->children)
            if (group->groupId == PrivilegeGroup::Schemas) {
                m_treeModel->loadChildren(group.get());
                for (auto &child : group->children) {
                    const auto *named = dynamic_cast<const TAdmNamedObject *>(child->object.get());
                    if (named && named->name() == name)
                        return child.get();
                }
            }
        return nullptr;
    };
    if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(object)) {
        if (PrivilegeTreeNode *row = findSchemaRow(schema->name())) {
            OpenSchema(row);
            selectNode(row);
        }
        return;
    }
    TAdmSchema *holder = getSchemaEntity(object.get());
    PrivilegeTreeNode *row = holder ? findSchemaRow(holder->name()) : nullptr;
    if (!row)
        return;
    OpenSchema(row);
    const int kind = groupOfObject(object.get());
    const auto *wanted = dynamic_cast<const TAdmNamedObject *>(object.get());
    for (auto &group : row->children) {
        if (group->groupId != kind)
            continue;
        m_treeModel->loadChildren(group.get());
        m_privObjectOutlineView->expand(m_treeModel->indexOf(group.get()));
        for (auto &child : group->children) {
            const TAdmObject *candidate = child->object.get();
            const auto *named = dynamic_cast<const TAdmNamedObject *>(candidate);
            if (named && wanted && typeid(*candidate) == typeid(*object) && named->name() == wanted->name()) {
                selectNode(child.get());
                return;
            }
        }
    }
}

QString PrivilegeManager::schemaNameOf(const PrivilegeTreeNode *node)
{
    for (; node; node = node->parent)
        if (auto *schema = dynamic_cast<const TAdmSchema *>(node->object.get()))
            return schema->name();
    return QStringLiteral("");
}

QString PrivilegeManager::GetObjectTypeString(const TAdmObject *object) const
{
    if (dynamic_cast<const TAdmSchema *>(object))
        return QStringLiteral("Schema");
    if (dynamic_cast<const TAdmObjectSpace *>(object))
        return QStringLiteral("Catalog");
    if (dynamic_cast<const TAdmTable *>(object))
        return QStringLiteral("Table");
    if (dynamic_cast<const TAdmView *>(object))
        return QStringLiteral("View");
    if (dynamic_cast<const TAdmFieldDef *>(object))
        return QStringLiteral("Column");
    return GetExtraObjectTypeString(object);
}

QIcon PrivilegeManager::GetImageFromObject(const TAdmNamedObject *grantee) const
{
    if (dynamic_cast<const TAdmUser *>(grantee))
        return image("OV_User");
    if (grantee && grantee->name().toLower() == QLatin1String("public"))
        return image("OV_Public");
    return image("OV_Group");
}

QIcon PrivilegeManager::granteeImage(const TAdmObjectPrivDef *record) const
{
    if (record && record->grantee())
        return GetImageFromObject(record->grantee().get());
    // A grantee the user list lacks: PUBLIC or a role the account may not list.
    const bool isPublic = record && record->granteeName().toLower() == QLatin1String("public");
    return image(isPublic ? "OV_Public" : "OV_Group");
}

QIcon PrivilegeManager::GetPrivImage(int state) const
{
    switch (state) {
    case 1:
        return image("OV_Grant");
    case 2:
        return image("OV_Grant_Option");
    case 3:
        return image("OV_Deny");
    default:
        return image("OV_Revoke");
    }
}

PrivilegeRecordDictionary *PrivilegeManager::GetSelectedObjectPrivilegeList()
{
    m_emptyRecords.entries.clear();
    return &m_emptyRecords;
}

QList<int> PrivilegeManager::supportedPrivileges(TAdmObject *object) const
{
    QList<int> types;
    auto numbers = [&types](const QStringList &codes) {
        for (const QString &code : codes)
            types << code.toInt();
    };
    if (auto *table = dynamic_cast<const TAdmTable *>(object))
        numbers(table->GetSupportedPrivs());
    else if (auto *view = dynamic_cast<const TAdmView *>(object))
        numbers(view->GetSupportedPrivs());
    else if (auto *routine = dynamic_cast<const TAdmStoredProc *>(object))
        numbers(routine->GetSupportedPrivs());
    else if (auto *field = dynamic_cast<const TAdmFieldDef *>(object))
        types = field->GetSupportedPrivs();
    else if (auto *space = dynamic_cast<const TAdmObjectSpace *>(object))
        numbers(space->GetSupportedPrivs());
    return types;
}

// ---- the grid and the panels

void PrivilegeManager::addFilterKind(const QString &title, const QList<int> &privileges)
{
    QList<SelectedPrivilege> &inForce = m_originalFilterPrivilegeList[title];
    QList<SelectedPrivilege> &working = m_filterPrivilegeList[title];
    for (int type : privileges) {
        SelectedPrivilege record;
        record.privType = type;
        record.name = GetStringFromPrivType(type, serverType());
        inForce << record;
        working << record;
    }
}

void PrivilegeManager::SetupPrivilegeList()
{
    m_privilegeList.clear();
    const PrivilegeTreeNode *node = selectedNode();
    if (!node)
        return;
    auto selectedOf = [](const QList<SelectedPrivilege> &records) {
        QList<int> types;
        for (const SelectedPrivilege &record : records)
            if (record.selected)
                types << record.privType;
        return types;
    };
    if (node->isGroup()) {
        if (node->groupId != PrivilegeGroup::System || !m_server)
            return;
        const auto found = m_originalFilterPrivilegeList.constFind(QStringLiteral("System"));
        m_privilegeList = found == m_originalFilterPrivilegeList.cend() ? m_server->GetSupportedPrivs()
                                                                        : selectedOf(*found);
        return;
    }
    const QList<int> supported = supportedPrivileges(node->object.get());
    if (supported.isEmpty())
        return;
    const QString title = GetObjectTypeString(node->object.get());
    if (!m_originalFilterPrivilegeList.contains(title)) {
        addFilterKind(title, supported);
        m_privilegeList = supported;
        return;
    }
    m_privilegeList = selectedOf(m_originalFilterPrivilegeList.value(title));
}

void PrivilegeManager::DrawPrivTableViewGrid()
{
    QList<PrivilegeColumn> columns{
        {QStringLiteral("Type"), QString(), false, 20},
        {QStringLiteral("Username"), Localized(QStringLiteral("username")), false, 150}};
    for (int type : m_privilegeList) {
        const QString header = GetStringFromPrivType(type, serverType());
        columns.append({QString::number(type), header, false,
                        m_privTableView->fontMetrics().horizontalAdvance(header) + 16});
    }
    m_gridModel->setColumns(columns);
    ExtraDrawPrivTableViewGrid();
    for (int i = 0; i < m_gridModel->columns().size(); ++i)
        m_privTableView->setColumnWidth(i, m_gridModel->columns().at(i).width);
}

void PrivilegeManager::DrawUserTableView()
{
    m_userModel->setColumns({{QStringLiteral("Selected"), QString(), true, 25},
                             {QStringLiteral("Type"), QString(), false, 20},
                             {QStringLiteral("Grantee"), Localized(QStringLiteral("grantee")), false, 105}});
    for (int i = 0; i < 3; ++i)
        m_userTableView->setColumnWidth(i, m_userModel->columns().at(i).width);
    m_userTableView->horizontalHeader()->setStretchLastSection(true);
}

void PrivilegeManager::DrawAddPrivTableViewGrid()
{
    const bool catalog = selectedNode() &&
                         dynamic_cast<const TAdmObjectSpace *>(selectedNode()->object.get()) &&
                         !dynamic_cast<const TAdmSchema *>(selectedNode()->object.get());
    QList<PrivilegeColumn> columns;
    for (const QString &id : PrivilegeAddColumns(serverType(), connectionVersion(m_server.get()), catalog)) {
        if (id == QLatin1String("Privilege"))
            columns.append({id, Localized(QStringLiteral("privilege")), false, 170});
        else if (id == QLatin1String("Grant"))
            columns.append({id, Localized(QStringLiteral("grant")), true, 80});
        else
            columns.append(
                {id, id == QLatin1String("Deny") ? QStringLiteral("Deny") : QStringLiteral("Grant Option"),
                 true, 80});
    }
    m_addPrivModel->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_addPrivTableView->setColumnWidth(i, columns.at(i).width);
}

void PrivilegeManager::DrawFilterPrivTableViewGrid()
{
    m_filterModel->setColumns({{QStringLiteral("Selected"), QString(), true, 50},
                               {QStringLiteral("Privilege"), QString(), false, 170}});
    m_filterPrivTableView->setColumnWidth(0, 50);
    m_filterPrivTableView->setColumnWidth(1, 170);
}

void PrivilegeManager::rebuildPrivilegeKeys()
{
    m_privilegeKeys = GetSelectedObjectPrivilegeList()->entries.keys();
    std::sort(m_privilegeKeys.begin(), m_privilegeKeys.end(),
              [](const QString &a, const QString &b) { return finderCompare(a, b) < 0; });
    m_gridModel->reload();
}

int PrivilegeManager::numberOfRows(PrivilegeManagerTable table) const
{
    switch (table) {
    case PrivilegeManagerTable::Grid:
        return int(m_privilegeKeys.size());
    case PrivilegeManagerTable::Users:
        return int(m_userList.size());
    case PrivilegeManagerTable::AddPrivileges:
        return int(m_privilegeList.size());
    case PrivilegeManagerTable::Filter:
        return m_privTypeButton ? int(m_filterPrivilegeList.value(m_privTypeButton->currentText()).size())
                                : 0;
    }
    return 0;
}

QVariant PrivilegeManager::objectValue(PrivilegeManagerTable table, const QString &column, int row) const
{
    switch (table) {
    case PrivilegeManagerTable::Grid: {
        const QString key = m_privilegeKeys.value(row);
        const PrivilegeRecord record =
            PrivilegeRecordAt(const_cast<PrivilegeManager *>(this)->GetSelectedObjectPrivilegeList(), key);
        if (column == QLatin1String("Type"))
            return granteeImage(record.get());
        if (column == QLatin1String("Username"))
            return key;
        if (column == QLatin1String("Grantor"))
            return record ? record->grantor() : QStringLiteral("");
        const int type = column.toInt();
        return GetPrivImage(record ? record->privDict().value(type, -1) : -1);
    }
    case PrivilegeManagerTable::Users: {
        const SelectedUser &entry = m_userList.at(row);
        if (column == QLatin1String("Selected"))
            return entry.selected;
        if (column == QLatin1String("Type"))
            return GetImageFromObject(entry.user.get());
        if (column == QLatin1String("Grantee") && entry.user)
            return entry.user->name();
        return QStringLiteral("");
    }
    case PrivilegeManagerTable::AddPrivileges: {
        const int type = m_privilegeList.value(row);
        if (column == QLatin1String("Privilege"))
            return GetStringFromPrivType(type, serverType());
        const auto state = m_addPrivilegeList.constFind(type);
        return PrivilegeAddCheckShown(
            column, state == m_addPrivilegeList.cend() ? std::nullopt : std::optional<int>(*state));
    }
    case PrivilegeManagerTable::Filter: {
        const SelectedPrivilege record =
            m_filterPrivilegeList.value(m_privTypeButton->currentText()).value(row);
        if (column == QLatin1String("Selected"))
            return record.selected;
        if (column == QLatin1String("Privilege"))
            return record.name;
        return QStringLiteral("");
    }
    }
    return {};
}

void PrivilegeManager::setObjectValue(PrivilegeManagerTable table, const QVariant &value,
                                      const QString &column, int row)
{
    switch (table) {
    case PrivilegeManagerTable::Grid:
        setExtraObjectValue(value, column, row);
        break;
    case PrivilegeManagerTable::Users:
        if (column == QLatin1String("Selected") && row < m_userList.size())
            m_userList[row].selected = value.toBool();
        break;
    case PrivilegeManagerTable::AddPrivileges:
        if (row < m_privilegeList.size())
            m_addPrivilegeList.insert(m_privilegeList.at(row),
                                      PrivilegeAddStateForCheck(column, value.toBool()));
        break;
    case PrivilegeManagerTable::Filter: {
        QList<SelectedPrivilege> &records = m_filterPrivilegeList[m_privTypeButton->currentText()];
        if (column == QLatin1String("Selected") && row < records.size())
            records[row].selected = value.toBool();
        break;
    }
    }
}

bool PrivilegeManager::shouldEdit(PrivilegeManagerTable table, const QString &column) const
{
    switch (table) {
    case PrivilegeManagerTable::Grid:
        return column != QLatin1String("Type") && column != QLatin1String("Username") &&
               column != QLatin1String("Grantor");
    case PrivilegeManagerTable::Users:
        return column != QLatin1String("Type") && column != QLatin1String("Grantee");
    default:
        return column != QLatin1String("Privilege");
    }
}

bool PrivilegeManager::cellEnabled(PrivilegeManagerTable table, const QString &column, int row) const
{
    if (table != PrivilegeManagerTable::Users || column != QLatin1String("Selected"))
        return true;
    // A grantee that has a row under its name already is not offered again.
    const SelectedUser &entry = m_userList.at(row);
    auto *records = const_cast<PrivilegeManager *>(this)->GetSelectedObjectPrivilegeList();
    return !(entry.user && records->entries.contains(entry.user->name()));
}

bool PrivilegeManager::acceptDrop(int from, int to)
{
    QList<SelectedPrivilege> &records = m_filterPrivilegeList[m_privTypeButton->currentText()];
    const std::optional<int> target = PrivilegeDropIndex(from, to);
    if (!target || from >= records.size())
        return false;
    records.insert(*target, records.takeAt(from));
    m_filterModel->reload();
    return true;
}

void PrivilegeManager::OnClickPrivTable(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    setObjectValue(PrivilegeManagerTable::Grid, QStringLiteral(""), m_gridModel->identifierAt(index.column()),
                   index.row());
    m_gridModel->reload();
    m_privTableView->selectRow(index.row());
}

void PrivilegeManager::setSaveEnabled(bool enabled)
{
    m_saveButton->setEnabled(enabled);
    refreshTitleWithDocumentEdited(enabled);
}

void PrivilegeManager::AddPrivilege()
{
    if (m_privilegeList.isEmpty()) {
        auto *alert =
            new QMessageBox(QMessageBox::Warning, Localized(QStringLiteral("error")),
                            Localized(QStringLiteral("error")), QMessageBox::NoButton, view()->window());
        alert->setObjectName(QStringLiteral("noprivilegeavailable"));
        alert->setInformativeText(Localized(QStringLiteral("noprivilegeavailable")));
        alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
        return;
    }
    m_addPrivilegePanel->setWindowTitle(Localized(QStringLiteral("addprivilege")));
    DrawAddPrivTableViewGrid();
    m_addPrivilegeList.clear();
    for (SelectedUser &entry : m_userList)
        if (!cellEnabled(PrivilegeManagerTable::Users, QStringLiteral("Selected"),
                         int(&entry - m_userList.data())))
            entry.selected = false;
    m_addPrivModel->reload();
    m_userModel->reload();
    if (m_addPrivilegePanel->exec() == 1) {
        PrivilegeRecordDictionary *records = GetSelectedObjectPrivilegeList();
        for (const SelectedUser &entry : m_userList) {
            if (!entry.selected || !entry.user)
                continue;
            auto record = std::make_shared<TAdmObjectPrivDef>();
            record->setGrantee(entry.user);
            record->setGranteeName(entry.user->name());
            record->setPrivDict(m_addPrivilegeList);
            records->entries.insert(entry.user->name(), record);
        }
        rebuildPrivilegeKeys();
        setSaveEnabled(true);
    }
    m_addPrivilegePanel->hide();
}

void PrivilegeManager::setPrivilegeOnAddPrivTable(int state)
{
    m_addPrivilegeList.clear();
    for (int type : m_privilegeList)
        m_addPrivilegeList.insert(type, state);
    m_addPrivModel->reload();
}

void PrivilegeManager::DeletePrivilege()
{
    const QModelIndexList rows = m_privTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    PrivilegeRecordDictionary *records = GetSelectedObjectPrivilegeList();
    for (const QModelIndex &row : rows)
        records->entries.remove(m_privilegeKeys.value(row.row()));
    rebuildPrivilegeKeys();
    setSaveEnabled(true);
}

void PrivilegeManager::setPrivilegeForSelectedRow(int state)
{
    const QModelIndexList rows = m_privTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    PrivilegeRecordDictionary *records = GetSelectedObjectPrivilegeList();
    for (const QModelIndex &row : rows) {
        const QString key = m_privilegeKeys.value(row.row());
        const PrivilegeRecord record = PrivilegeRecordAt(records, key);
        if (!record)
            continue;
        // A copy: the loaded lists keep their own records.
        auto edited = std::make_shared<TAdmObjectPrivDef>(*record);
        edited->privDict().clear();
        for (int type : m_privilegeList)
            edited->privDict().insert(type, state);
        records->entries.insert(key, edited);
    }
    m_gridModel->reload();
    setSaveEnabled(true);
}

void PrivilegeManager::FilterPrivilege()
{
    m_privTypeButton->setCurrentIndex(0);
    const PrivilegeTreeNode *node = selectedNode();
    if (node && node->object) {
        const QString title = GetObjectTypeString(node->object.get());
        const int index = m_privTypeButton->findText(title);
        if (index >= 0 && QStringList{"Catalog", "Schema", "Table", "View", "Column"}.contains(title))
            m_privTypeButton->setCurrentIndex(index);
        else
            ExtraSetupPrivTypeButton(node->object.get());
    }
    FilterPrivilegeTypeChanged();
    if (m_filterPrivilegePanel->exec() == 1) {
        for (auto it = m_filterPrivilegeList.cbegin(); it != m_filterPrivilegeList.cend(); ++it)
            m_originalFilterPrivilegeList.insert(it.key(), it.value());
        SetupPrivilegeList();
        DrawPrivTableViewGrid();
        m_gridModel->reload();
    } else {
        for (auto it = m_originalFilterPrivilegeList.cbegin(); it != m_originalFilterPrivilegeList.cend();
             ++it)
            m_filterPrivilegeList.insert(it.key(), it.value());
    }
    m_filterPrivilegePanel->hide();
}

void PrivilegeManager::FilterPrivilegeTypeChanged()
{
    const QString title = m_privTypeButton->currentText();
    if (!m_originalFilterPrivilegeList.contains(title) && m_server) {
        const std::shared_ptr<SQLConnectionBase> connection = m_server->sqlConnection();
        QList<int> privileges;
        if (title == QLatin1String("System")) {
            privileges = m_server->GetSupportedPrivs();
        } else if (title == QLatin1String("Table")) {
            auto table = TAdmTable::GetInstanceByContext(connection);
            table->setConnection(connection);
            privileges = supportedPrivileges(table.get());
        } else if (title == QLatin1String("View")) {
            auto view = TAdmView::GetInstanceByContext(connection);
            view->setConnection(connection);
            privileges = supportedPrivileges(view.get());
        } else if (title == QLatin1String("Column")) {
            privileges = supportedPrivileges(TAdmFieldDef::GetInstanceByContext(connection).get());
        } else if (QStringList{"Stored Routine", "Function", "Procedure and Function", "Stored Procedure"}
                       .contains(title)) {
            auto routine = TAdmStoredProc::GetInstanceByContext(connection);
            auto holder = TAdmSchema::GetInstanceByContext(connection);
            holder->setServer(m_server);
            routine->setHolder(holder);
            privileges = supportedPrivileges(routine.get());
        } else if (const TAdmObjectPtr prototype = GetExtraObjectSelectedForFilter()) {
            privileges = supportedPrivileges(prototype.get());
        }
        if (!privileges.isEmpty())
            addFilterKind(title, privileges);
    }
    m_filterModel->reload();
}

void PrivilegeManager::setAllPrivilegeSelection(bool flag)
{
    for (SelectedPrivilege &record : m_filterPrivilegeList[m_privTypeButton->currentText()])
        record.selected = flag;
    m_filterModel->reload();
}

void PrivilegeManager::SaveButton()
{
    if (saveChanges()) {
        RefreshPrivileges();
        rebuildPrivilegeKeys();
    }
    setSaveEnabled(false);
}

bool PrivilegeManager::mayLeaveSelection()
{
    if (!m_saveButton || !m_saveButton->isEnabled())
        return true;
    QMessageBox box(QMessageBox::Question, localizedTitle(), Localized(QStringLiteral("wanttosave")),
                    QMessageBox::NoButton, view()->window());
    box.setObjectName(QStringLiteral("wanttosave"));
    box.setInformativeText(Localized(QStringLiteral("wanttosave")));
    QPushButton *save = box.addButton(Localized(QStringLiteral("save")), QMessageBox::AcceptRole);
    QPushButton *discard =
        box.addButton(Localized(QStringLiteral("donotsave")), QMessageBox::DestructiveRole);
    box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == save) {
        SaveButton();
        return true;
    }
    return box.clickedButton() == discard;
}

void PrivilegeManager::outlineViewSelectionDidChange()
{
    if (m_restoringSelection)
        return;
    const PrivilegeTreeNode *now = selectedNode();
    if (now == m_selected)
        return;
    if (!mayLeaveSelection()) {
        // Cancel: the selection goes back and the edits stay.
        m_restoringSelection = true;
        selectNode(m_selected);
        m_restoringSelection = false;
        return;
    }
    m_selected = now;
    SetupPrivilegeList();
    DrawPrivTableViewGrid();
    privilegesForNewSelection();
    rebuildPrivilegeKeys();
    setSaveEnabled(false);
}
