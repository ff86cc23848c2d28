#include "mainwindow/ConnectionTreeDragDrop.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/SQLTextWindowsHook.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/ShortcutFiles.h"
#include "mainwindow/TransferWizardOpener.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "mainwindow/connectiontree/ObjectNames.h"
#include "model/EntityKinds.h"
#include "model/ModelServices.h"
#include "model/SafePath.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/PropertyList.h"
#include "platform/StandardPaths.h"
#include "ui/controls/ColorOutlineView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <unistd.h>

const QString DragTypeForKorvaneMain = QStringLiteral("DragTypeForKorvaneMain");
const QString CopyTypeForKorvaneMain = QStringLiteral("CopyTypeForKorvaneMain");

namespace {

TAdmObjectPtr SharedOf(const TAdmObject *object)
{
    return object ? const_cast<TAdmObject *>(object)->shared_from_this() : nullptr;
}

QList<QUrl> UrlsOf(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

QStringList LocalFilesOf(const QMimeData *data)
{
    QStringList files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

Qt::DropAction ActionOf(int operation)
{
    if (operation == kDragNone)
        return Qt::IgnoreAction;
    return operation == kDragMove ? Qt::MoveAction : Qt::CopyAction;
}

} // namespace

DragHolder DragHolderOf(const TAdmObject *holder)
{
    DragHolder h;
    if (!holder)
        return h;
    h.identity = holder;
    const TAdmServerPtr server = ServerOf(holder);
    h.server = server.get();
    h.serverType = server ? server->serverType() : 0;
    if (dynamic_cast<const TAdmServer *>(holder)) {
        h.kind = DragHolder::Server;
    } else if (dynamic_cast<const TAdmCatalog *>(holder)) {
        h.kind = DragHolder::Catalog;
        h.catalog = holder;
    } else if (auto *schema = dynamic_cast<const TAdmSchema *>(holder)) {
        h.kind = DragHolder::Schema;
        h.catalog = dynamic_cast<const TAdmCatalog *>(schema->parent());
    } else {
        h.kind = DragHolder::Other;
    }
    return h;
}

DragController &DragController::defaultDragController()
{
    static DragController shared;
    return shared;
}

DragController &DragController::defaultCopyController()
{
    static DragController shared;
    return shared;
}

bool DragController::resetItems(const QList<TAdmObjectPtr> &items, bool signedIn)
{
    m_items.clear();
    m_commonHolder = DragHolder();
    m_holderObject.reset();
    m_typeMask = 0;
    QList<DragItemFacts> facts;
    QHash<const void *, TAdmObjectPtr> holders;
    for (const TAdmObjectPtr &item : items) {
        DragItemFacts fact;
        fact.bit = DragTypeMaskForItem(item.get());
        if (auto *server = dynamic_cast<const TAdmServer *>(item.get())) {
            if (signedIn) {
                fact.holder.kind = DragHolder::Heading;
                fact.holder.heading = Localized(server->qcxSyncTmp() ? QStringLiteral("korvanecloud")
                                                                     : QStringLiteral("myconnections"));
            }
        } else if (item) {
            const TAdmObject *holder = HolderOfObject(*item);
            fact.holder = DragHolderOf(holder);
            if (holder)
                holders.insert(holder, SharedOf(holder));
        }
        facts << fact;
    }
    if (!ResetDragItems(facts, &m_typeMask, &m_commonHolder))
        return false;
    m_holderObject = holders.value(m_commonHolder.identity);
    m_items = items;
    return true;
}

ConnectionTreeDragDrop::ConnectionTreeDragDrop(KorvaneMain &main) : m_main(main)
{
    beep = [] { QApplication::beep(); };
    chooseFromMenu = [this](const QList<QPair<QString, int>> &entries, int cancelTag, const QPoint &at) {
        QMenu menu(QStringLiteral("Drag Menu"), m_main.window());
        for (const auto &[key, tag] : entries)
            menu.addAction(Localized(key))->setData(tag);
        menu.addSeparator();
        menu.addAction(Localized(QStringLiteral("cancel")))->setData(cancelTag);
        QAction *chosen = menu.exec(at);
        return chosen ? chosen->data().toInt() : cancelTag;
    };
    confirm = [this](const QString &title, const QString &message) {
        QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, m_main.window());
        box.setTextFormat(Qt::PlainText);
        QPushButton *ok = box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
        RunModal(&box);
        return box.clickedButton() == ok;
    };
}

ConnectionTreeDragDrop::~ConnectionTreeDragDrop() = default;

QString ConnectionTreeDragDrop::ShortcutFolder()
{
    // The user's own folder: another user cannot put or swap files there. It outlives the program, so
    // a drop target or a clipboard that keeps only the path still finds the file after a quit.
    if (UserCachesFolder().isEmpty())
        return {};
    const QString folder = KorvaneCachesFolder() + QStringLiteral("/Object Shortcuts");
    if (!CreateDirectories(folder, 0700))
        return {};
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::geteuid())
        return {};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

void ConnectionTreeDragDrop::sound(int times)
{
    for (int i = 0; i < times; ++i) {
        if (beep)
            beep();
    }
}

QStringList ConnectionTreeDragDrop::propertyListForDragFilesWithItems(const QList<TAdmObjectPtr> &items)
{
    QStringList paths;
    for (const TAdmObjectPtr &item : items) {
        const int typeId = GetTypeIdForEntity(item.get());
        if (typeId == kTypeIdTable || typeId == kTypeIdView) {
            const QVariantMap content = ShortcutContentForEntity(item.get());
            const TAdmServerPtr server = ServerOf(HolderOfObject(*item));
            if (content.isEmpty() || !server)
                return {};
            const QString folder = ShortcutFolder();
            if (folder.isEmpty())
                return {};
            const QString name = content.value("ObjectName").toString() + "." +
                                 ShortcutExtensionByServerType(server->serverType());
            const QString path = SafeChildPath(folder, name);
            if (!WritePlistFile(path, content))
                return {};
            paths << path;
        } else if (auto *query = dynamic_cast<const TAdmQuery *>(item.get())) {
            paths << query->path();
        } else if (auto *profile = dynamic_cast<const TAdmProfile *>(item.get())) {
            const QString path = profile->filePath();
            if (path.isEmpty())
                return {};
            paths << path;
        } else {
            return {};
        }
    }
    return paths;
}

QMimeData *ConnectionTreeDragDrop::writeItems(ColorOutlineView *view, const QModelIndexList &rows)
{
    QList<TAdmObjectPtr> items;
    for (const QModelIndex &row : rows)
        items << (objectAt ? objectAt(view, row) : nullptr);
    DragController &controller = DragController::defaultDragController();
    if (items.isEmpty() || !controller.resetItems(items, signedIn()))
        return nullptr;
    auto *data = new QMimeData;
    const QStringList files = propertyListForDragFilesWithItems(items);
    if (!files.isEmpty())
        data->setUrls(UrlsOf(files));
    QByteArray rowNumbers;
    if (GetTypeIdForEntity(items.first().get()) == kTypeIdTable) {
        QVariantList numbers;
        for (const QModelIndex &row : rows)
            numbers << view->rowForIndex(row);
        rowNumbers = PlistToData(numbers);
    }
    data->setData(DragTypeForKorvaneMain, rowNumbers);
    return data;
}

DropTarget ConnectionTreeDragDrop::dropTargetOf(ColorOutlineView *view, const QModelIndex &target) const
{
    DropTarget t;
    t.toConnectionTree = view == m_main.connectionTree();
    if (!t.toConnectionTree) {
        t.kind = DropTarget::Other;
        t.selectedDatabase = DragHolderOf(m_main.GetSelectedDatabase().get());
        t.selectedServer = DragHolderOf(m_main.GetSelectedServer().get());
        return t;
    }
    const ConnectionTreeItem item = treeItemAt ? treeItemAt(target) : ConnectionTreeItem();
    switch (item.kind) {
    case ConnectionTreeItem::Node:
        t.kind = DropTarget::NodeRow;
        t.nodeType = item.node->type();
        t.holder = DragHolderOf(item.node->holder().get());
        break;
    case ConnectionTreeItem::Server:
        t.kind = DropTarget::Server;
        t.holder = DragHolderOf(item.object.get());
        break;
    case ConnectionTreeItem::Project:
        t.kind = DropTarget::Project;
        break;
    case ConnectionTreeItem::Heading:
        t.kind = item.heading == Localized(QStringLiteral("myconnections")) ? DropTarget::LocalHeading
                                                                            : DropTarget::Other;
        break;
    default:
        t.holder = DragHolderOf(item.object.get());
        if (t.holder.kind == DragHolder::Schema)
            t.kind = DropTarget::Schema;
        else if (t.holder.kind == DragHolder::Catalog)
            t.kind = DropTarget::Catalog;
        else
            t.kind = DropTarget::Other;
        break;
    }
    return t;
}

TAdmObjectPtr ConnectionTreeDragDrop::dropTargetObject(ColorOutlineView *view, const QModelIndex &target,
                                                       int *rowType) const
{
    *rowType = 0;
    if (view != m_main.connectionTree())
        return nullptr;
    const ConnectionTreeItem item = treeItemAt ? treeItemAt(target) : ConnectionTreeItem();
    if (item.kind == ConnectionTreeItem::Node) {
        // The queries and tables rows stand for their schema; the other rows take no files.
        const int type = item.node->type();
        if (type != kTypeIdQuery && type != kTypeIdTable)
            return nullptr;
        *rowType = type;
        return item.node->holder();
    }
    return item.object;
}

Qt::DropAction ConnectionTreeDragDrop::validateDrop(ColorOutlineView *view, const QMimeData *data,
                                                    const QModelIndex &target, int childIndex)
{
    if (!data)
        return Qt::IgnoreAction;
    if (data->hasFormat(DragTypeForKorvaneMain)) {
        const DragController &controller = DragController::defaultDragController();
        return ActionOf(ValidateItemDrop(dropTargetOf(view, target), childIndex, controller.getTypeMask(),
                                         controller.getCommonHolder()));
    }
    if (!data->hasUrls())
        return Qt::IgnoreAction;
    FileDropTarget files;
    int rowType = 0;
    const TAdmObjectPtr object = dropTargetObject(view, target, &rowType);
    if (view != m_main.connectionTree()) {
        files.kind = FileDropTarget::ObjectList;
        files.selectedType = m_main.selectedType();
        files.hasOpenDatabase = m_main.GetSelectedDatabase(true, false) != nullptr;
    } else if (rowType == kTypeIdQuery) {
        files.kind = FileDropTarget::QueriesRow;
    } else if (rowType == kTypeIdTable) {
        files.kind = FileDropTarget::TablesRow;
    } else if (dynamic_cast<const TAdmTable *>(object.get())) {
        files.kind = FileDropTarget::Table;
    } else if (dynamic_cast<const TAdmServer *>(object.get())) {
        files.kind = FileDropTarget::Server;
    } else if (dynamic_cast<const TAdmCatalog *>(object.get())) {
        files.kind = FileDropTarget::Catalog;
    } else if (dynamic_cast<const TAdmSchema *>(object.get())) {
        files.kind = FileDropTarget::Schema;
    }
    return ActionOf(ValidateFileDrop(files, childIndex, LocalFilesOf(data)));
}

bool ConnectionTreeDragDrop::acceptDrop(ColorOutlineView *view, const QMimeData *data,
                                        const QModelIndex &target, int childIndex, const QPoint &globalPos)
{
    if (!data || childIndex != -1)
        return false;
    if (!data->hasFormat(DragTypeForKorvaneMain)) {
        return data->hasUrls() && acceptFileDrop(view, LocalFilesOf(data), target, globalPos);
    }
    const DragController &controller = DragController::defaultDragController();
    const QList<TAdmObjectPtr> items = controller.getItems();
    const TAdmServerPtr first =
        items.isEmpty() ? nullptr : std::dynamic_pointer_cast<TAdmServer>(items.first());
    const DropTarget where = dropTargetOf(view, target);
    // A row of a kind stands for its schema.
    const ConnectionTreeItem item =
        view == m_main.connectionTree() && treeItemAt ? treeItemAt(target) : ConnectionTreeItem();
    TAdmObjectPtr object = item.kind == ConnectionTreeItem::Node ? item.node->holder() : item.object;
    QString targetProject;
    if (auto project = std::dynamic_pointer_cast<TAdmProject>(object))
        targetProject = project->qcxProjectUUID();
    const DropDecision decision =
        DecideItemDrop(where, controller.getTypeMask(), controller.getCommonHolder(),
                       first && first->qcxSyncTmp(), first ? first->qcxProjectUUID() : QString(),
                       targetProject, Localized(QStringLiteral("myconnections")));
    if (where.kind == DropTarget::Other && !where.toConnectionTree) {
        // The object list stands for its selected schema, else its selected connection.
        object = m_main.GetSelectedDatabase();
        if (!object)
            object = m_main.GetSelectedServer();
    }
    switch (decision.action) {
    case DropAction::Refuse:
        return false;
    case DropAction::DropMenu: {
        if (items.isEmpty())
            return false;
        bool allTables = true;
        for (const TAdmObjectPtr &item : items)
            allTables = allTables && GetTypeIdForEntity(item.get()) == kTypeIdTable;
        const int tag = chooseFromMenu(DropMenuEntries(allTables), 4, globalPos);
        if (tag == 4)
            return true;
        const TAdmObjectPtr holder = controller.commonHolderObject();
        const bool done = DropMenuTagMoves(tag)
                              ? moveItems(items, holder, decision.menuMask, object)
                              : copyItems(items, holder, decision.menuMask, object, DropMenuTagWithData(tag));
        if (!done)
            sound(1);
        return true;
    }
    case DropAction::ConnectionDrop:
        return connectionDrop(items, object);
    case DropAction::CopyToLocal:
        return copyConnection(first, nullptr);
    case DropAction::CopyToProject: {
        const auto project = std::dynamic_pointer_cast<TAdmProject>(object);
        // Into a project, nothing copied is no success.
        return project && copyConnection(first, project);
    }
    case DropAction::SelectFirst:
        // A connection dropped on the project it is in is there already: the drop is taken.
        selectInTree(first);
        return true;
    }
    return false;
}

bool ConnectionTreeDragDrop::connectionDrop(const QList<TAdmObjectPtr> &items, const TAdmObjectPtr &target)
{
    // Only the first dragged connection goes anywhere.
    const TAdmServerPtr first =
        items.isEmpty() ? nullptr : std::dynamic_pointer_cast<TAdmServer>(items.first());
    const TAdmServerPtr to = std::dynamic_pointer_cast<TAdmServer>(target);
    if (!first)
        return false;
    if (!to) {
        selectInTree(first);
        return false;
    }
    const DragHolder &holder = DragController::defaultDragController().getCommonHolder();
    if (!signedIn()) {
        const bool answer = reorderServer(first, to);
        selectInTree(first);
        return answer;
    }
    if (holder.kind != DragHolder::Heading) {
        selectInTree(first);
        return false;
    }
    // The project a cloud target lies in; none for a local one.
    const TAdmProjectPtr targetProject = to->qcxSyncTmp() && !to->qcxProjectUUID().isEmpty()
                                             ? m_main.findProject(to->qcxProjectUUID())
                                             : nullptr;
    if (holder.heading == Localized(QStringLiteral("myconnections"))) {
        // A local connection goes into the target's project; onto a local one nothing is copied.
        const bool answer = copyConnection(first, targetProject);
        reorderServer(first, to);
        return answer;
    }
    bool answer = false;
    if (!to->qcxSyncTmp())
        answer = copyConnection(first, nullptr);
    else if (targetProject && first->qcxProjectUUID() != to->qcxProjectUUID())
        answer = copyConnection(first, targetProject);
    // Within its own project (or one not known here) nothing is copied, but the order still changes.
    reorderServer(first, to);
    selectInTree(first);
    return answer;
}

bool ConnectionTreeDragDrop::copyConnection(const TAdmServerPtr &connection, const TAdmProjectPtr &project)
{
    if (!connection)
        return false;
    const QString sourceUUID = connection->qcxProjectUUID();
    const bool inProject = !sourceUUID.isEmpty() && m_main.findProject(sourceUUID);
    bool ok = true;
    if (project || inProject) {
        ok = m_main._copyConnection(connection, project);
    } else {
        // Nothing to copy: the tree is built again and the connection stays selected.
        m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
        m_main.selection().selectServerWithName(connection->name(), QString());
    }
    TellUnlessConnectionsWritten(TAdmServer::saveAllServersToPlist());
    if (QCXCenter *center = QCXCenter::defaultCenter(); center && signedIn())
        center->getOrRefreshQuotaAndThenUpdateAvatar();
    return ok;
}

bool ConnectionTreeDragDrop::reorderServer(const TAdmServerPtr &dragged, const TAdmServerPtr &target)
{
    if (!dragged || !target || dragged->order == target->order)
        return false;
    TAdmServerList &servers = TAdmServer::servers();
    QList<int64_t> orders;
    for (const TAdmServerPtr &server : servers)
        orders << server->order;
    ReorderServerOrders(orders, dragged->order, target->order);
    for (qsizetype i = 0; i < servers.size(); ++i)
        servers[i]->order = orders[i];
    for (const TAdmServerPtr &server : TAdmServer::serversRemained()) {
        if (const TAdmServerPtr same =
                TAdmServer::findServer(server->name(), server->serverType(), server->qcxProjectUUID()))
            server->order = same->order;
    }
    TellUnlessConnectionsWritten(m_main.SaveServerOrder());
    m_main.reloadConnectionTreeItem(nullptr);
    m_main.setupStatusBar(m_main.connectionTree());
    m_main.kindButtons().setupObjectLeftSegmentedControl();
    return true;
}

bool ConnectionTreeDragDrop::copyItems(const QList<TAdmObjectPtr> &items, const TAdmObjectPtr &holder,
                                       int mask, const TAdmObjectPtr &target, bool withData)
{
    if (!CopyItemsAllowed(mask, DragHolderOf(holder.get()), DragHolderOf(target.get())))
        return false;
    return copyItemsByEntityMethod(items, target, mask, withData);
}

bool ConnectionTreeDragDrop::moveItems(const QList<TAdmObjectPtr> &items, const TAdmObjectPtr &holder,
                                       int mask, const TAdmObjectPtr &target)
{
    if (!CopyItemsAllowed(mask, DragHolderOf(holder.get()), DragHolderOf(target.get())))
        return false;
    return moveItemsByEntityMethod(items, target, mask);
}

namespace {

QList<std::shared_ptr<TAdmQuery>> QueriesOf(const QList<TAdmObjectPtr> &items)
{
    QList<std::shared_ptr<TAdmQuery>> queries;
    for (const TAdmObjectPtr &item : items) {
        if (auto query = std::dynamic_pointer_cast<TAdmQuery>(item))
            queries << query;
    }
    return queries;
}

} // namespace

bool ConnectionTreeDragDrop::copyItemsByEntityMethod(const QList<TAdmObjectPtr> &items,
                                                     const TAdmObjectPtr &target, int mask, bool withData)
{
    bool result = false;
    // Copies that landed while others did not are shown all the same.
    bool landed = false;
    if (mask == kDragQueries && !items.isEmpty()) {
        if (!std::dynamic_pointer_cast<TAdmQuery>(items.first()))
            return false;
        QList<std::shared_ptr<TAdmQuery>> copies;
        result = TAdmQuery::duplicateQueries(QueriesOf(items), target, &copies);
        landed = !copies.isEmpty();
    } else {
        for (const TAdmObjectPtr &item : items) {
            auto *named = dynamic_cast<TAdmNamedObject *>(item.get());
            if (withData && named)
                result = named->duplicateTo(target.get()) || result;
            else if (auto *table = dynamic_cast<TAdmTable *>(item.get()))
                result = table->duplicateStructureOnlyTo(target.get()) || result;
        }
    }
    if (!result && !landed)
        return false;
    if (target) {
        if (!treeHasRow(target))
            return result;
        selectInTree(target);
    }
    refreshByMask(mask);
    return result;
}

bool ConnectionTreeDragDrop::moveItemsByEntityMethod(const QList<TAdmObjectPtr> &items,
                                                     const TAdmObjectPtr &target, int mask)
{
    if (mask != kDragQueries || items.isEmpty() || !target)
        return false;
    auto first = std::dynamic_pointer_cast<TAdmQuery>(items.first());
    if (!first)
        return false;
    if (dynamic_cast<const TAdmSchema *>(target.get()) && first->holder() == target)
        return false;
    const QList<std::shared_ptr<TAdmQuery>> queries = QueriesOf(items);
    QList<TAdmObjectPtr> sources;
    for (const auto &query : queries) {
        if (const TAdmObjectPtr holder = query->holder(); holder && !sources.contains(holder))
            sources << holder;
    }
    const bool moved = TAdmQuery::moveQueries(queries, target);
    // The rows of the holders the queries left go at once, not at the tree's next rebuild.
    for (const TAdmObjectPtr &source : sources) {
        const ConnectionTreeItem row = ConnectionTreeItem::forObject(source);
        m_main.reloadConnectionTreeItem(&row);
    }
    if (!moved) {
        // Some files may have gone while the cloud refused others: the list is read again from the
        // folder, so that no row names a query that now lives elsewhere.
        m_main.RefreshQueryLocal(nullptr);
        return false;
    }
    if (treeHasRow(target)) {
        selectInTree(target);
        m_main.RefreshQuery(nullptr);
    }
    return true;
}

void ConnectionTreeDragDrop::refreshByMask(int mask)
{
    switch (mask) {
    case kDragTables:
        m_main.RefreshTable(nullptr);
        break;
    case kDragViews:
        m_main.RefreshView(nullptr);
        break;
    case kDragRoutines:
        m_main.refresh().RefreshByEntityId(kTypeIdProcedure);
        break;
    case kDragEvents:
        m_main.refresh().RefreshByEntityId(kTypeIdEvent);
        break;
    case kDragQueries:
        m_main.RefreshQuery(nullptr);
        break;
    default:
        break;
    }
}

bool ConnectionTreeDragDrop::treeHasRow(const TAdmObjectPtr &object) const
{
    ColorOutlineView *tree = m_main.connectionTree();
    const QModelIndex index = m_main.treeIndexOf(ConnectionTreeItem::forObject(object));
    return tree && index.isValid() && tree->rowForIndex(index) >= 0;
}

void ConnectionTreeDragDrop::selectInTree(const TAdmObjectPtr &object)
{
    ColorOutlineView *tree = m_main.connectionTree();
    if (!tree || !object)
        return;
    const QModelIndex index = m_main.treeIndexOf(ConnectionTreeItem::forObject(object));
    const int row = index.isValid() ? tree->rowForIndex(index) : -1;
    if (row < 0)
        return;
    tree->selectRowAlone(row);
    tree->scrollTo(index);
}

bool ConnectionTreeDragDrop::acceptFileDrop(ColorOutlineView *view, const QStringList &files,
                                            const QModelIndex &target, const QPoint &globalPos)
{
    int rowType = 0;
    TAdmObjectPtr object = dropTargetObject(view, target, &rowType);
    if (IsImportDataSet(ExtensionsSetFromFiles(files))) {
        if (view != m_main.connectionTree())
            return m_main.selectedType() == kTypeIdTable &&
                   openImportWizardsWithFiles(files, m_main.GetSelectedDatabase(true, false), nullptr);
        auto table = std::dynamic_pointer_cast<TAdmTable>(object);
        if (table)
            return openImportWizardsWithFiles(files, table->holder(), table);
        if (rowType == kTypeIdTable || dynamic_cast<const TAdmSchema *>(object.get()) ||
            dynamic_cast<const TAdmCatalog *>(object.get()))
            return openImportWizardsWithFiles(files, object, nullptr);
        return false;
    }
    if (!IsSQLSet(ExtensionsSetFromFiles(files)))
        return false;
    bool onQueries = rowType == kTypeIdQuery;
    if (view != m_main.connectionTree()) {
        if (m_main.selectedType() != kTypeIdQuery)
            return false;
        object = m_main.GetSelectedDatabase(true, false);
        onQueries = object != nullptr;
    }
    if (onQueries) {
        if (files.isEmpty() || !object)
            return false;
        const QList<QPair<QString, int>> entries{{QStringLiteral("move"), 0}, {QStringLiteral("copy"), 1}};
        const int tag = chooseFromMenu(entries, 2, globalPos);
        if (tag == 0 || tag == 1)
            moveOrCopySQLFiles(files, object, tag == 0);
        return true;
    }
    if (auto server = std::dynamic_pointer_cast<TAdmServer>(object))
        return openExecuteBatchWithFiles(files, server, nullptr);
    if (dynamic_cast<const TAdmSchema *>(object.get()) || dynamic_cast<const TAdmCatalog *>(object.get()))
        return openExecuteBatchWithFiles(files, ServerOf(object.get()), object);
    return false;
}

bool ConnectionTreeDragDrop::openImportWizardsWithFiles(const QStringList &files,
                                                        const TAdmObjectPtr &database,
                                                        const std::shared_ptr<TAdmTable> &table)
{
    auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(database);
    const QList<QStringList> groups = ImportFileGroups(files);
    if (!space || groups.isEmpty())
        return false;
    if (groups.size() > 1) {
        const QString message = Localized(QStringLiteral("openmultiwindows"))
                                    .arg(groups.size())
                                    .arg(Localized(QStringLiteral("importwizard")));
        if (!confirm || !confirm(Localized(QStringLiteral("warning")), message))
            return false;
    }
    for (const QStringList &group : groups) {
        TransferWizardRequest request;
        request.database = space;
        if (table)
            request.referenceTables << table;
        request.sourcePaths = group;
        OpenTransferWizard(request);
    }
    return true;
}

bool ConnectionTreeDragDrop::openExecuteBatchWithFiles(const QStringList &files, const TAdmServerPtr &server,
                                                       const TAdmObjectPtr &database)
{
    QString databaseName, schemaName;
    if (auto *space = dynamic_cast<const TAdmNamedObject *>(database.get())) {
        const int type = server ? server->serverType() : 0;
        if (dynamic_cast<const TAdmSchema *>(space) &&
            (type == kServerTypePostgreSQL || type == kServerTypeSQLServer))
            schemaName = space->name();
        // An Oracle schema is its own database; elsewhere the catalog above it where there is one.
        auto *wrapped = dynamic_cast<const TAdmNamedObject *>(WrapToCatalogIfSupported(database.get()));
        databaseName = wrapped ? wrapped->name() : space->name();
    }
    if (files.size() > 1) {
        const QString message = Localized(QStringLiteral("openmultiwindows"))
                                    .arg(files.size())
                                    .arg(Localized(QStringLiteral("executebatchfile")));
        if (!confirm || !confirm(Localized(QStringLiteral("warning")), message))
            return false;
    }
    const SQLTextWindowOpener &opener = InstalledExecuteSQLFileWindow();
    if (!opener)
        return files.isEmpty();
    for (const QString &file : files)
        opener({server, databaseName, schemaName, m_main.window(), file});
    return true;
}

bool ConnectionTreeDragDrop::moveOrCopySQLFiles(const QStringList &files, const TAdmObjectPtr &database,
                                                bool move)
{
    const QString folder = TAdmQuery::folderOfHolder(database.get());
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    for (const QString &file : files) {
        const QString destination = SafeChildPath(folder, QFileInfo(file).fileName());
        // An existing query file is never replaced.
        if (QFileInfo::exists(destination))
            return false;
        const bool done = move ? QFile::rename(file, destination) : QFile::copy(file, destination);
        if (!done)
            return false;
    }
    m_main.RefreshQuery(nullptr);
    return true;
}

void ConnectionTreeDragDrop::copy()
{
    ColorOutlineView *view = m_main.selection().GetSelectedOutlineView();
    QList<TAdmObjectPtr> items;
    if (view && view->selectionModel()) {
        QModelIndexList rows = view->selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end(), [view](const QModelIndex &a, const QModelIndex &b) {
            return view->rowForIndex(a) < view->rowForIndex(b);
        });
        for (const QModelIndex &row : rows)
            items << (objectAt ? objectAt(view, row) : nullptr);
    }
    DragController &controller = DragController::defaultCopyController();
    if (items.isEmpty() || !controller.resetItems(items, signedIn())) {
        sound(1);
        return;
    }
    auto *data = new QMimeData;
    data->setData(CopyTypeForKorvaneMain, QByteArray());
    const QStringList files = propertyListForDragFilesWithItems(items);
    if (!files.isEmpty())
        data->setUrls(UrlsOf(files));
    QApplication::clipboard()->setMimeData(data);
}

void ConnectionTreeDragDrop::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (data && data->hasFormat(CopyTypeForKorvaneMain)) {
        const DragController &controller = DragController::defaultCopyController();
        const QList<TAdmObjectPtr> items = controller.getItems();
        TAdmObjectPtr target;
        switch (items.isEmpty() ? PasteTarget::Refuse
                                : PasteTargetFor(m_main.selectedType(), controller.getTypeMask())) {
        case PasteTarget::Refuse:
            break;
        case PasteTarget::Database:
            target = m_main.GetSelectedDatabase();
            break;
        case PasteTarget::DatabaseCatalogOrServer:
            target = m_main.GetSelectedDatabase();
            if (!target)
                target = m_main.selection().GetSelectedCatalog(false, false);
            if (!target)
                target = m_main.GetSelectedServer();
            break;
        }
        if (!target ||
            !copyItems(items, controller.commonHolderObject(), controller.getTypeMask(), target, true))
            sound(2);
        return;
    }
    if (data && data->hasUrls()) {
        const QStringList files = LocalFilesOf(data);
        const TAdmObjectPtr database = m_main.selectedType() == kTypeIdQuery
                                           ? TAdmObjectPtr(m_main.GetSelectedDatabase(true, false))
                                           : nullptr;
        if (!database || !IsSQLSet(ExtensionsSetFromFiles(files)) ||
            !moveOrCopySQLFiles(files, database, false))
            sound(2);
        return;
    }
    sound(1);
}
