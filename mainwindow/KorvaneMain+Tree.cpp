// The connection tree in the window: its model and view, selection lookups, reloads and opening
// and closing connections.

#include "mainwindow/KorvaneMain.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/EntityKinds.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "ui/controls/ColorOutlineView.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QToolButton>

namespace {

void ShowPlainAlert(QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    box.exec();
}

} // namespace

void KorvaneMain::connectTreeView()
{
    m_treeModel = new ConnectionTreeModel(*m_dataSource, this);
    connectiontree->setModel(m_treeModel);
    m_treeModel->setView(connectiontree);
    connectiontree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    ConnectionTreeDataSource &ds = *m_dataSource;
    // Reloads asked from inside the view's own signals wait for the event loop.
    ds.reloadConnectionTreeItem = [this](const ConnectionTreeItem *item) {
        const std::optional<ConnectionTreeItem> copy = item ? std::optional(*item) : std::nullopt;
        QMetaObject::invokeMethod(
            this, [this, copy] { reloadConnectionTreeItem(copy ? &*copy : nullptr); }, Qt::QueuedConnection);
    };
    ds.RefreshByEntityId = [this](int typeId) {
        QMetaObject::invokeMethod(
            this, [this, typeId] { RefreshByEntityId(typeId); }, Qt::QueuedConnection);
    };
    ds.refreshWholeConnectionTree = [this](bool bySQL) {
        QMetaObject::invokeMethod(
            this, [this, bySQL] { refreshWholeConnectionTreeWithRetrieveDBBySQL(bySQL); },
            Qt::QueuedConnection);
    };
    ds.alert = [this](const QString &title, const QString &message) {
        ShowPlainAlert(mainsheet, title, message);
    };
    ds.selectedServer = [this] { return GetSelectedServer(); };
    ds.menuForSelectedRow = [this]() -> QMenu * {
        const ConnectionTreeItem item = m_treeModel->itemForIndex(connectiontree->currentIndex());
        if (!item.object)
            return nullptr;
        return m_resources->GetEntityMenuByContext(GetContextForEntity(item.object.get()),
                                                   GetTypeIdForEntity(item.object.get()), item.object.get());
    };

    ColorOutlineViewDelegate &delegate = connectiontree->colorDelegate();
    delegate.menuForRow = [this](ColorOutlineView *view, int row) -> QMenu * {
        const ConnectionTreeItem item = m_treeModel->itemForIndex(view->indexForRow(row));
        if (!item.object)
            return nullptr;
        return m_resources->GetEntityMenuByContext(GetContextForEntity(item.object.get()),
                                                   GetTypeIdForEntity(item.object.get()), item.object.get());
    };
    delegate.shouldEditTableColumn = [this](ColorOutlineView *, int, const QModelIndex &index) {
        return m_dataSource->shouldEditItem(m_treeModel->itemForIndex(index));
    };
    delegate.editTableColumn = [this](ColorOutlineView *, int, const QModelIndex &) {
        renameMajorOutlineView();
    };
    delegate.colorForRow = [this](ColorOutlineView *, int row) { return connectionColorForRow(row); };
    connectiontree->setDoubleAction([this] { OnDoubleClickConnectionTree(); });
    connectiontree->colorDataSource().DeleteOutlineView = [this](ColorOutlineView *view) {
        DeleteOutlineView(view);
    };
    // The tree's search field and the open-connections switch filter the tree.
    const auto filterChanged = [this] {
        m_dataSource->connectionTreeSearchText = connectionTreeSearchField->text();
        m_dataSource->useConnectionTreeFilter = !connectionTreeSearchField->text().isEmpty();
        m_dataSource->useActiveConnectionInFilter = useActiveConnectionButton->isChecked();
        m_isFiltering = true;
        reloadConnectionTreeItem(nullptr);
        m_isFiltering = false;
    };
    connect(connectionTreeSearchField, &QLineEdit::textChanged, this, filterChanged);
    connect(useActiveConnectionButton, &QToolButton::toggled, this, filterChanged);
    connect(connectiontree, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        m_dataSource->itemDidExpand(m_treeModel->itemForIndex(index));
    });
    connect(connectiontree, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        m_dataSource->itemDidCollapse(m_treeModel->itemForIndex(index));
    });
}

void KorvaneMain::reloadConnectionTreeItem(const ConnectionTreeItem *item)
{
    if (!m_treeModel)
        return;
    RunOnMainThreadAndWait([&] {
        // The reload keeps the selected row selected, without running the selection's work again.
        const ConnectionTreeItem selected = m_treeModel->itemForIndex(connectiontree->currentIndex());
        m_treeModel->reloadItem(item);
        const QModelIndex again = selected.isValid() ? m_treeModel->indexForItem(selected) : QModelIndex();
        if (again.isValid() && again != connectiontree->currentIndex()) {
            const bool editing = m_majoroutlineviewEditConnectiontree;
            m_majoroutlineviewEditConnectiontree = true;
            connectiontree->setCurrentIndex(again);
            m_majoroutlineviewEditConnectiontree = editing;
        }
    });
}

void KorvaneMain::refreshWholeConnectionTreeWithRetrieveDBBySQL(bool retrieveBySQL)
{
    if (retrieveBySQL) {
        for (const TAdmServerPtr &server : TAdmServer::servers()) {
            if (server->Active())
                server->GetDatabases(true);
        }
    }
    reloadConnectionTreeItem(nullptr);
}

void KorvaneMain::RefreshByEntityId(int)
{
    // The listed kinds live on their schemas; the tree shows them again from there.
    reloadConnectionTreeItem(nullptr);
}

void KorvaneMain::_updateConnectionVGroup()
{
    TAdmServer::serversRemained() = TAdmServer::servers();
}

void KorvaneMain::TableButton()
{
    m_selectedType = 1;
    if (m_mainTab)
        m_mainTab->bottomBarButtonPrepare();
}

TAdmServerPtr KorvaneMain::GetSelectedServer() const
{
    if (!m_treeModel)
        return nullptr;
    for (QModelIndex index = connectiontree->currentIndex(); index.isValid(); index = index.parent()) {
        const ConnectionTreeItem item = m_treeModel->itemForIndex(index);
        if (item.kind == ConnectionTreeItem::Project || item.kind == ConnectionTreeItem::Heading)
            return nullptr;
        if (auto server = std::dynamic_pointer_cast<TAdmServer>(item.object))
            return server;
    }
    return nullptr;
}

TAdmObjectSpacePtr KorvaneMain::GetSelectedDatabase() const
{
    if (!m_treeModel)
        return nullptr;
    for (QModelIndex index = connectiontree->currentIndex(); index.isValid(); index = index.parent()) {
        const ConnectionTreeItem item = m_treeModel->itemForIndex(index);
        if (item.kind == ConnectionTreeItem::Schema)
            return std::static_pointer_cast<TAdmObjectSpace>(item.object);
    }
    return nullptr;
}

TAdmServerPtr KorvaneMain::findServer(const QString &name, int connType, const QString &projectUUID) const
{
    return TAdmServer::findServer(name, connType, projectUUID);
}

void KorvaneMain::OpenConnection(TAdmServer *server)
{
    TAdmServerPtr target =
        server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : GetSelectedServer();
    if (!target || target->Active())
        return;
    const std::shared_ptr<SQLConnectionBase> connection = target->sqlConnection();
    if (!connection)
        return;
    if (target->ShouldAskPasswordBeforeConnect()) {
        bool ok = false;
        const QString password = QInputDialog::getText(
            mainsheet, applicationName(),
            Localized(QStringLiteral("enterpassword")).replace(QStringLiteral("%@"), target->name()),
            QLineEdit::Password, QString(), &ok);
        if (!ok)
            return;
        if (DBSocketAddress *address = connection->address())
            address->setPassword(password);
    }
    if (!target->Activate()) {
        const QString message = connection->getLastErrorMessage();
        if (!message.isEmpty())
            ShowPlainAlert(mainsheet, Localized(QStringLiteral("error")), message);
        return;
    }
    target->GetDatabases(true);
    if (auto current = std::dynamic_pointer_cast<TAdmSchema>(target->currentSchema()))
        current->Activate();
    target->expandedInConnectionTree = true;
    const ConnectionTreeItem item = ConnectionTreeItem::forObject(target);
    reloadConnectionTreeItem(&item);
    setupStatusBar(nullptr);
}

void KorvaneMain::CloseConnection(TAdmServer *server)
{
    TAdmServerPtr target =
        server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : GetSelectedServer();
    if (!target || !target->Close())
        return;
    target->expandedInConnectionTree = false;
    const ConnectionTreeItem item = ConnectionTreeItem::forObject(target);
    reloadConnectionTreeItem(&item);
    RefreshMajorOutlineView();
    const QModelIndex row = m_treeModel->indexForItem(item);
    if (row.isValid())
        connectiontree->setCurrentIndex(row);
}

void KorvaneMain::renameMajorOutlineView()
{
    if (connectiontree->hasFocus() || !m_majoroutlineview->hasFocus()) {
        const QModelIndex index = connectiontree->currentIndex();
        if (index.isValid())
            connectiontree->edit(index);
    }
}
