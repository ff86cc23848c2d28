// The connection tree in the window: its model and view, selection lookups, reloads and opening
// and closing connections.

#include "mainwindow/KorvaneMain.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"

#include "platform/MainThread.h"
#include "ui/controls/ColorOutlineView.h"
#include <algorithm>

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
    m_window.connectiontree->setModel(m_treeModel);
    m_treeModel->setView(m_window.connectiontree);
    m_window.connectiontree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click is the tree's own action (opening a connection expands it); the view must not
    // toggle the row as well.
    m_window.connectiontree->setExpandsOnDoubleClick(false);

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
        ShowPlainAlert(m_window.mainsheet, title, message);
    };
    ds.selectedServer = [this] { return GetSelectedServer(); };
    ds.menuForSelectedRow = [this]() -> QMenu * {
        const ConnectionTreeItem item = m_treeModel->itemForIndex(m_window.connectiontree->currentIndex());
        if (!item.object)
            return nullptr;
        return m_resources->GetEntityMenuByContext(GetContextForEntity(item.object.get()),
                                                   GetTypeIdForEntity(item.object.get()), item.object.get());
    };

    ColorOutlineViewDelegate &delegate = m_window.connectiontree->colorDelegate();
    delegate.menuForRow = [this](ColorOutlineView *view, int row) -> QMenu * {
        const ConnectionTreeItem item = m_treeModel->itemForIndex(view->indexForRow(row));
        const bool localHeading = item.kind == ConnectionTreeItem::Heading &&
                                  item.heading != Localized(QStringLiteral("korvanecloud"));
        if (item.kind == ConnectionTreeItem::None || localHeading) {
            // The empty area and the local heading: the general connection menu.
            QMenu *menu = m_resources->GetEntityMenuByContext(nullptr, 38, nullptr);
            if (menu)
                validateMenuItems(menu);
            return menu;
        }
        if (item.kind == ConnectionTreeItem::Node && item.node) {
            // An object group: the menu of its kind on the selected connection.
            const TAdmServerPtr server = GetSelectedServer();
            return m_resources->GetEntityMenuByContext(server ? server->sqlConnection() : nullptr,
                                                       item.node->type(), nullptr);
        }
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
    m_window.connectiontree->setDoubleAction([this] { OnDoubleClickConnectionTree(); });
    m_window.connectiontree->colorDataSource().DeleteOutlineView = [this](ColorOutlineView *view) {
        DeleteOutlineView(view);
    };
    // The search field narrows the tree and expands it; the open-connections switch filters it.
    m_treeSearch = std::make_unique<ConnectionTreeSearch>(*m_window.connectiontree, *m_treeModel, ds,
                                                          m_treeSelection.m_isFiltering);
    m_treeSearch->reloadWholeTree = [this] { reloadConnectionTreeItem(nullptr); };
    m_treeSearch->findProject = [this](const QString &uuid) { return findProject(uuid); };
    m_treeSearch->cancelActiveConnectionTreeFilter = [this] {
        return m_treeSelection.m_cancelActiveConnectionTreeFilter;
    };
    connect(m_window.connectionTreeSearchField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_treeSearch->searchConnectionTree(text); });
    connect(m_window.useActiveConnectionButton, &QToolButton::toggled, this, [this](bool checked) {
        m_dataSource->useActiveConnectionInFilter = checked;
        m_treeSelection.m_isFiltering = true;
        reloadConnectionTreeItem(nullptr);
        m_treeSelection.m_isFiltering = false;
    });
    connect(m_window.connectiontree, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        m_dataSource->itemDidExpand(m_treeModel->itemForIndex(index));
    });
    connect(m_window.connectiontree, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        m_dataSource->itemDidCollapse(m_treeModel->itemForIndex(index));
    });
}

void KorvaneMain::TableButton()
{
    m_objectList.selectedType = 1;
    if (m_mainTab)
        m_mainTab->bottomBarButtonPrepare();
}

void KorvaneMain::renameMajorOutlineView()
{
    // The focused outline view's selected row, on the list's name column.
    ColorOutlineView *view = GetSelectedOutlineView();
    QModelIndex index = view ? view->currentIndex() : QModelIndex();
    if (!index.isValid())
        return;
    if (view == m_window.m_majoroutlineview)
        index = index.siblingAtColumn(std::max(0, m_objectList.model->columnOf(QStringLiteral("name"))));
    view->edit(index);
}
