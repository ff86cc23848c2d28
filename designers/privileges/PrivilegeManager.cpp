/*
 * Sets up the privilege window on a connection of its own and builds its widgets. PrepareShow
 * makes a second server object of the chosen one's type, copies the connection settings, connects,
 * and on success stores the server, the title and the first tree rows. It has to succeed before
 * loadView, which uses all three, lays out the tree, the grid and the button bar, and calls
 * buildPanels for the add and filter dialogs. The tree and the tables then share this object as
 * the source of their models' data. tabShouldClose holds the window open while tree loads or
 * unsaved edits stand in the way, and the destructor closes the server.
 */
#include "designers/privileges/PrivilegeManager.h"

#include "access/CopyConnectionConfig.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "designers/privileges/PrivilegeManagerRules.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/OwnIcons.h"
#include "ui/dialogs/OnlineDocument.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

constexpr int kSplitMinimum = 150;
constexpr int kInitialTreeWidth = 240;
// The icon's gap and the row's margins either side.
constexpr int kTreeTextMargins = 24;

QString localizedTitle()
{
    return Localized(QStringLiteral("privilegemanager"));
}
} // namespace

PrivilegeManager::PrivilegeManager() = default;

PrivilegeManager::~PrivilegeManager()
{
    // m_server is the window's own server object, so closing it leaves the chosen one alone. It is
    // null when PrepareShow did not get as far as a connection.
    if (m_server)
        m_server->Close();
}

int PrivilegeManager::serverVersion() const
{
    // 0 stands for no server or no connection, so callers can pass the result on without a null
    // check of their own.
    return m_server && m_server->sqlConnection() ? int(m_server->sqlConnection()->version) : 0;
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

bool PrivilegeManager::isEntityEqualTo(const TAdmObject *object) const
{
    // Compares with the server the window was opened for, not with m_server. The weak pointer
    // gives null once that server is gone, and the test on object keeps a null argument from
    // matching it.
    return object && object == m_chosen.lock().get();
}

// Returns false, with m_server unset on a first call, when there is no usable connection object,
// when the password prompt gives no answer, or when connecting fails. m_chosen is stored before
// any of these checks, so it is set even after a failure.
bool PrivilegeManager::PrepareShow(const std::shared_ptr<TAdmServer> &chosen)
{
    if (!chosen)
        return false;
    m_chosen = chosen;
    auto *source = dynamic_cast<SQLConnection *>(chosen->sqlConnection().get());
    std::shared_ptr<TAdmServer> own = TAdmServer::GetInstanceByServerType(chosen->serverType());
    auto *connection = own ? dynamic_cast<SQLConnection *>(own->sqlConnection().get()) : nullptr;
    if (!source || !connection)
        return false;
    own->setName(chosen->name());
    CopyConnectionConfig(connection, source);
    // Raised before the password prompt, so the flag covers the wait for the user too; each way
    // out from here on has to lower it again.
    connection->setIsConnecting(true);
    // An open connection's session holds the password it was given: the copied address carries it.
    if (!chosen->Active() && chosen->ShouldAskPasswordBeforeConnect()) {
        const std::optional<QString> password = InputPasswordBox(
            Localized(QStringLiteral("enterpassword")).replace(QStringLiteral("%@"), chosen->name()),
            QStringLiteral("%1 :").arg(Localized(QStringLiteral("password"))));
        // No value means the prompt was not answered, which ends the attempt without a message. An
        // empty password is still a value and goes on to the connection.
        if (!password) {
            connection->setIsConnecting(false);
            return false;
        }
        if (DBSocketAddress *address = connection->address())
            address->setPassword(*password);
    }
    // Activate's result is not used: isConnected decides, after the connecting flag has been
    // lowered.
    own->Activate();
    connection->setIsConnecting(false);
    if (!connection->isConnected()) {
        QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("connectionfail")),
                        connection->getLastErrorMessage(), QMessageBox::NoButton);
        box.setObjectName(QStringLiteral("connectionfail"));
        // The message comes from the connection, so it is shown as plain text; otherwise
        // characters such as < could be taken for markup.
        box.setTextFormat(Qt::PlainText);
        box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        RunModal(&box);
        return false;
    }
    // Stored only once connected, and before the two lines below: the title reads m_server's name,
    // and GetObjectTreeItems picks the root groups through serverType(), which would be 0 without
    // a server.
    m_server = own;
    // Both values go into one arg call, which replaces them in a single pass, so a server name
    // that itself contains %1 or %2 is left as it is.
    m_title = QStringLiteral("%1 @ %2").arg(localizedTitle(), m_server->name());
    m_pendingRoots = GetObjectTreeItems(nullptr);
    return true;
}

QString PrivilegeManager::getDocumentURL() const
{
    return OnlineDocument::urlOfDocument(m_server ? m_server->sqlConnection().get() : nullptr,
                                         QStringLiteral("PRIVILEGE"), QStringLiteral("PRIVILEGE"));
}

// Makes the tree wide enough for the longest schema group title, with kInitialTreeWidth as the
// floor. With an indentation of 20, an icon of 16 and a widest title of 130, the sum is 80 + 16 +
// 130 + 24 = 250, which beats 240; with a title of 100 it is 220, and 240 is used.
int PrivilegeManager::initialTreeWidth() const
{
    const QFontMetrics metrics(m_privObjectOutlineView->font());
    int widest = 0;
    for (int group : PrivilegeSchemaGroups(serverType(), serverVersion()))
        widest =
            std::max(widest, metrics.horizontalAdvance(Localized(PrivilegeGroupKey(group, serverType()))));
    // The group rows stand four steps in: the server, the schemas group, the schema, themselves.
    const int indent = 4 * m_privObjectOutlineView->indentation();
    const int icon = m_privObjectOutlineView->style()->pixelMetric(QStyle::PM_SmallIconSize);
    return std::max(kInitialTreeWidth, indent + icon + widest + kTreeTextMargins);
}

QWidget *PrivilegeManager::loadView()
{
    // Made without a parent, so it is the caller's to place. The widgets below are its descendants
    // and go with it.
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("PrivilegeManager"));
    view->setWindowTitle(m_title);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(view);
    m_toolbar->setObjectName(QStringLiteral("privilegeManagerToolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *filter =
        m_toolbar->addAction(OwnIcon(QStringLiteral("Filter_Template")), Localized(QStringLiteral("filter")));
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
    // Parented to the manager and not to the tree view, unlike the grid's model below, so it is
    // not deleted along with the widgets.
    m_treeModel = new PrivilegeTreeModel(this);
    m_privObjectOutlineView->setModel(m_treeModel);
    // A row whose read failed shows closed, so that opening it again reads again.
    connect(m_treeModel, &PrivilegeTreeModel::childrenUnread, m_privObjectOutlineView, &QTreeView::collapse);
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
    // Measured here because initialTreeWidth needs the outline view's font, style and indentation.
    // The stretch factor above sends later extra width to the grid.
    m_splitView->setSizes({initialTreeWidth(), 560});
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
    // Starts disabled, as a freshly built window has no edits to save.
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
    // The slot copies the member pointer out of the row, since gridRows is a local array that is
    // gone when the menu is used.
    for (const MenuRow &row : gridRows) {
        QAction *item = m_privilegeMenu->addAction(Localized(QString::fromLatin1(row.key)));
        item->setProperty("tag", row.tag);
        connect(item, &QAction::triggered, this, [this, action = row.action] { (this->*action)(); });
    }
    m_privTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_privTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // For a scroll area the requested position is in viewport coordinates, so the viewport
        // does the mapping; the table itself would put the menu off by the height of its header.
        m_privilegeMenu->popup(m_privTableView->viewport()->mapToGlobal(at));
    });

    // Must run before the lines below: it creates m_addPrivTableView, which the second menu hangs
    // on, and m_privTypeButton, which is filled at the end.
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
    // The rows go in before currentChanged is connected, so filling the tree does not reach
    // outlineViewSelectionDidChange. The connection also has to come after setModel, which gives
    // the view a new selection model. m_pendingRoots is moved from here and holds nothing useful
    // afterwards.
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
    // Expands the first top-level row, the root that PrepareShow built, so the groups under it are
    // in sight from the start.
    m_privObjectOutlineView->expand(m_treeModel->index(0, 0));
    m_privTypeButton->clear();
    m_privTypeButton->addItems(PrivilegeFilterKindTitles(serverType(), serverVersion()));
    return view;
}

void PrivilegeManager::buildPanels(QWidget *view)
{
    // Gives a dialog its OK and Cancel buttons. The results 1 and 0 equal QDialog's Accepted and
    // Rejected, so leaving with Escape ends the run with 0, just as Cancel does.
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
    // Both dialogs are children of the view and are built once, then kept in members, so one
    // showing finds the widgets as the last one left them unless they are refilled.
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
    m_userTableView->setMinimumWidth(220);
    lists->addWidget(m_userTableView);
    lists->addWidget(m_addPrivTableView, 1);
    addLayout->addLayout(lists);
    panelButtons(m_addPrivilegePanel, addLayout);
    m_addPrivilegePanel->resize(760, 420);

    m_filterPrivilegePanel = new QDialog(view);
    m_filterPrivilegePanel->setObjectName(QStringLiteral("filterPrivilegePanel"));
    m_filterPrivilegePanel->setWindowTitle(Localized(QStringLiteral("filter")));
    m_filterPrivilegePanel->setModal(true);
    auto *filterLayout = new QVBoxLayout(m_filterPrivilegePanel);
    m_privTypeButton = new QComboBox(m_filterPrivilegePanel);
    m_privTypeButton->setObjectName(QStringLiteral("privTypeButton"));
    // activated fires for a choice made by the user, not for changes made in code, so filling the
    // box in loadView does not call FilterPrivilegeTypeChanged.
    connect(m_privTypeButton, &QComboBox::activated, this, [this] { FilterPrivilegeTypeChanged(); });
    filterLayout->addWidget(m_privTypeButton);
    m_filterPrivTableView = new QTableView(m_filterPrivilegePanel);
    m_filterPrivTableView->setObjectName(QStringLiteral("filterPrivTableView"));
    m_filterPrivTableView->verticalHeader()->hide();
    m_filterPrivTableView->horizontalHeader()->hide();
    m_filterPrivTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_filterPrivTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Together with the next lines this makes a drag reorder the rows: the default action moves
    // instead of copying, and with overwriting off a drop lands between rows rather than replacing
    // one.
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

// Two questions in order: whether tree loads are still running, then what is to become of the
// edits. The second is not put to the user while the first says no. performCloseTab is handed on
// in both places, so a close refused now can be taken up again.
bool PrivilegeManager::tabShouldClose(KRVTabViewItem *)
{
    // A tree load reads on the window's connection, which the window closes as it goes.
    if (!MayCloseNow(m_treeLoads, [this] { performCloseTab(); }))
        return false;
    switch (mayLeaveSelection()) {
    case Leave::Go:
        return true;
    case Leave::Stay:
        return false;
    case Leave::SaveFirst:
        // Closed once the edits are in; a broken link keeps the window open with them.
        m_afterSave = [this] { performCloseTab(); };
        SaveButton();
        if (!m_saving)
            std::exchange(m_afterSave, nullptr)();
        // The answer is no even when the save is already over, because in this case the close
        // comes from performCloseTab and not from the value returned.
        return false;
    }
    // The cases above cover the three answers and each returns; this line is for the compiler,
    // which cannot rule out another enum value.
    return false;
}
