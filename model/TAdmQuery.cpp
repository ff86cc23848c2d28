#include "model/TAdmQuery.h"

#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/TextFunctions.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/SafePath.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

bool signedIn()
{
    const CloudCenter *center = SharedCloudCenter();
    return center && center->isLogin();
}

bool isQueryHolder(const TAdmObject *holder)
{
    return dynamic_cast<const TAdmCatalog *>(holder) || dynamic_cast<const TAdmSchema *>(holder) ||
           dynamic_cast<const TAdmServer *>(holder);
}

TAdmServer *serverOfHolder(const TAdmObject *holder)
{
    if (auto server = dynamic_cast<const TAdmServer *>(holder))
        return const_cast<TAdmServer *>(server);
    if (auto space = dynamic_cast<const TAdmObjectSpace *>(holder))
        return space->serverObject();
    return nullptr;
}

bool isSynchronised(const TAdmObject *holder)
{
    const TAdmServer *server = serverOfHolder(holder);
    return server && server->qcxSync();
}

// The rename's answer, told to the query's windows when it took place.
bool toldRenamed(TAdmQuery *query, bool done)
{
    if (done)
        NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(TAdmQueryDidRenameNotification),
            QVariant::fromValue(static_cast<void *>(query)));
    return done;
}

// Reads the holder's query list again from its folder.
void reloadQueries(TAdmObject *holder)
{
    if (auto server = dynamic_cast<TAdmServer *>(holder))
        server->GetQueriesLocalAndReloadCategories(false);
    else if (auto space = dynamic_cast<TAdmObjectSpace *>(holder))
        space->GetQueriesLocalAndReloadCategories(false);
}

// The holder's listed query of that file; none when it is not listed.
std::shared_ptr<TAdmQuery> listedQuery(const TAdmObject *holder, const QString &path)
{
    QList<std::shared_ptr<TAdmQuery>> list;
    if (auto server = dynamic_cast<const TAdmServer *>(holder))
        list = server->queries();
    else if (auto space = dynamic_cast<const TAdmObjectSpace *>(holder))
        list = space->queries();
    for (const auto &query : list)
        if (query && query->path() == path)
            return query;
    return nullptr;
}

// Hands the queries to the sync client as one batch (to the cloud, or out of it with their local files);
// false when there is no client or a query did not go.
bool sendBatchToCloud(const QList<std::shared_ptr<TAdmQuery>> &queries, bool removal)
{
    if (queries.isEmpty())
        return true;
    CloudCenter *center = SharedCloudCenter();
    if (!center || !center->hasQuerySyncClient()) {
        SystemLog(QStringLiteral("no cloud sync client: the queries were not synchronised"));
        return false;
    }
    bool sent = false;
    const auto done = [&sent](bool success, const QList<std::shared_ptr<TAdmQuery>> &) { sent = success; };
    if (removal)
        center->removeCloudQueries(queries, done);
    else
        center->addOrUpdateCloudQueries(queries, done);
    return sent;
}

} // namespace

bool TAdmQuery::init()
{
    if (!TAdmFile::init())
        return false;
    setName(QStringLiteral(""));
    m_connection = NewConnectionForServerType(0);
    m_acl = {};
    m_comment = QStringLiteral("");
    return true;
}

void TAdmQuery::setName(const QString &name)
{
    TAdmFile::setName(StoredFileObjectName(name));
}

QString TAdmQuery::displayName() const
{
    return DisplayFileObjectName(name());
}

QString TAdmQuery::apparentHolder() const
{
    auto named = std::dynamic_pointer_cast<TAdmNamedObject>(holder());
    return named ? named->name() : QString();
}

TAdmObject *TAdmQuery::server() const
{
    auto named = std::dynamic_pointer_cast<TAdmNamedObject>(holder());
    return named ? named->server() : nullptr;
}

TAdmObjectPtr TAdmQuery::qcxHolder() const
{
    TAdmObjectPtr h = holder();
    if (dynamic_cast<TAdmObjectSpace *>(h.get()) || dynamic_cast<TAdmServer *>(h.get()) ||
        dynamic_cast<TAdmProject *>(h.get()))
        return h;
    return nullptr;
}

TAdmServer *TAdmQuery::syncConnection() const
{
    return serverOfHolder(holder().get());
}

QDateTime TAdmQuery::GetFileUpdateTime() const
{
    const TAdmServer *s = syncConnection();
    if (s && s->qcxSync())
        return qcxModifiedTimestamp() == 0 ? QDateTime()
                                           : QDateTime::fromSecsSinceEpoch(qcxModifiedTimestamp());
    return TAdmFile::GetFileUpdateTime();
}

QDateTime TAdmQuery::GetFileCreateTime() const
{
    const TAdmServer *s = syncConnection();
    if (s && s->qcxSync())
        return qcxCreatedTimestamp() == 0 ? QDateTime()
                                          : QDateTime::fromSecsSinceEpoch(qcxCreatedTimestamp());
    return TAdmFile::GetFileCreateTime();
}

QString TAdmQuery::folderOfHolder(const TAdmObject *holder)
{
    return SaveFolderOfHolder(holder);
}

QString TAdmQuery::pathInHolder(const TAdmObject *holder, const QString &name)
{
    const QString folder = folderOfHolder(holder);
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + SafePathComponent(StoredFileObjectName(name)) + QStringLiteral(".sql");
}

bool TAdmQuery::FindQueryFile(const TAdmObject *holder, const QString &name)
{
    const QString path = pathInHolder(holder, name);
    return !path.isEmpty() && QFileInfo::exists(path);
}

std::shared_ptr<TAdmQuery> TAdmQuery::queryAtPath(const TAdmObjectPtr &holder, const QString &path)
{
    auto query = NewModelObject<TAdmQuery>(holder ? holder->getSQLContext() : nullptr);
    query->setName(QFileInfo(path).completeBaseName());
    query->setHolder(holder);
    query->setPath(path);
    return query;
}

void TAdmQuery::copyConnectionSettingsOf(const std::shared_ptr<SQLConnectionBase> &shared)
{
    auto own = std::dynamic_pointer_cast<SQLConnection>(m_connection);
    if (auto source = std::dynamic_pointer_cast<SQLConnection>(shared); own && source)
        CopyConnectionConfig(own.get(), source.get());
}

bool TAdmQuery::drop()
{
    if (isSynchronised(holder().get()) && signedIn()) {
        // The sync client removes the file with the cloud copy.
        return dropQueries({std::static_pointer_cast<TAdmQuery>(shared_from_this())});
    }
    if (!QFile::remove(path()))
        return false;
    return true;
}

bool TAdmQuery::rename(const QString &newName)
{
    bool done = false;
    if (isSynchronised(holder().get())) {
        // A synchronised query is renamed by the sync client together with its cloud copy; without
        // a signed-in account (or a sync client) nothing is renamed.
        CloudCenter *center = SharedCloudCenter();
        const QString stored = StoredFileObjectName(newName);
        if (stored.isEmpty() || stored == name())
            return false;
        if (!signedIn() || !center->hasQuerySyncClient()) {
            ModelQueueAlertError(LocalizedWithArguments(
                QStringLiteral("cloudnotrenamed"), {name(), Localized(QStringLiteral("qcxerrnotsignedin"))}));
            return false;
        }
        const auto self = std::static_pointer_cast<TAdmQuery>(shared_from_this());
        const QString newPath = QFileInfo(path()).absolutePath() + QLatin1Char('/') +
                                SafePathComponent(stored) + QStringLiteral(".sql");
        // Each refusal is told once the list's editor has closed. A taken name is said as a local
        // rename says it: the cloud would take the name over the other query's file.
        if (QFileInfo::exists(newPath) && QFileInfo(newPath) != QFileInfo(path())) {
            ModelQueueAlertError(LocalizedFormat(QStringLiteral("querynameexists"), newName));
            return false;
        }
        center->renameCloudQuery(self, stored, [&](bool success) { done = success; });
        if (done) {
            setName(stored);
            setPath(newPath);
        } else {
            ModelQueueAlertError(LocalizedWithArguments(QStringLiteral("cloudnotrenamed"),
                                                        {name(), center->lastQueryFailure()}));
        }
        // The cloud copy is renamed with it: nothing is left for the next sync.
        return toldRenamed(this, done);
    }
    done = _rename(newName);
    // Only a rename that happened leaves something for the next sync.
    if (done)
        setQcxDirtyFlag(true);
    return toldRenamed(this, done);
}

bool TAdmQuery::_rename(const QString &newName)
{
    const QString stored = StoredFileObjectName(newName);
    if (stored.isEmpty() || stored == name())
        return false;
    const QString oldPath = path();
    const QString newPath = QFileInfo(oldPath).absolutePath() + QLatin1Char('/') + SafePathComponent(stored) +
                            QStringLiteral(".sql");
    if (!RenameObjectFile(oldPath, newPath, QStringLiteral("querynameexists"), newName))
        return false;
    // The name the file gives, as the list reads it back: a leading dot made safe shows in every window.
    setName(QFileInfo(newPath).completeBaseName());
    setPath(newPath);
    return true;
}

bool TAdmQuery::duplicate()
{
    return duplicateTo(holder().get());
}

bool TAdmQuery::duplicateTo(TAdmObject *target)
{
    if (!target || !isQueryHolder(target))
        return false;
    const TAdmObjectPtr targetPtr = target->weak_from_this().lock();
    auto self = std::dynamic_pointer_cast<TAdmQuery>(weak_from_this().lock());
    if (!targetPtr || !self)
        return false;
    return duplicateQueries({self}, targetPtr);
}

bool TAdmQuery::cloudProjectsPresent(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                     const TAdmObject *target)
{
    auto present = [](const QString &uuid) { return TAdmProject::findProject(uuid) != nullptr; };
    if (isSynchronised(target)) {
        const TAdmServer *server = serverOfHolder(target);
        if (!present(server->qcxProjectUUID()))
            return false;
    }
    for (const auto &query : queries) {
        if (query && isSynchronised(query->holder().get()) && !present(query->qcxProjectUUID()))
            return false;
    }
    return true;
}

bool TAdmQuery::duplicateQueries(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                 const TAdmObjectPtr &target, QList<std::shared_ptr<TAdmQuery>> *copies)
{
    if (queries.isEmpty())
        return true;
    const TAdmObjectPtr to = target ? target : queries.first()->holder();
    if (!to || !isQueryHolder(to.get()))
        return false;
    const bool toCloud = signedIn() && isSynchronised(to.get());
    // A missing project is found before any file is copied.
    if (toCloud && !cloudProjectsPresent(queries, to.get()))
        return false;
    bool result = true;
    QStringList newPaths;
    for (const auto &query : queries) {
        const QString chosen =
            ChooseDuplicateName(query->name(), [&](const QString &n) { return FindQueryFile(to.get(), n); });
        const QString newPath = pathInHolder(to.get(), chosen);
        const bool copied = !newPath.isEmpty() && CreateDirectories(QFileInfo(newPath).absolutePath()) &&
                            QFile::copy(query->path(), newPath);
        result = result && copied;
        if (copied)
            newPaths << newPath;
    }
    // The list read once for all copies; the cloud hears of the listed objects.
    if (!newPaths.isEmpty())
        reloadQueries(to.get());
    QList<std::shared_ptr<TAdmQuery>> forCloud;
    for (const QString &newPath : newPaths) {
        std::shared_ptr<TAdmQuery> copy = listedQuery(to.get(), newPath);
        if (!copy)
            copy = queryAtPath(to, newPath);
        if (copies)
            copies->append(copy);
        if (toCloud) {
            copy->setQcxDirtyFlag(true); // until the cloud has it
            forCloud << copy;
        }
    }
    if (toCloud)
        result = sendBatchToCloud(forCloud, false) && result;
    return result;
}

bool TAdmQuery::moveQueries(const QList<std::shared_ptr<TAdmQuery>> &queries, const TAdmObjectPtr &target)
{
    if (!ModelWarningAlert(Localized(QStringLiteral("rusuremovequery")), true))
        return false;
    return moveQueriesWithoutAsking(queries, target);
}

bool TAdmQuery::moveQueriesWithoutAsking(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                         const TAdmObjectPtr &target)
{
    if (queries.isEmpty())
        return true;
    const TAdmObjectPtr to = target ? target : queries.first()->holder();
    if (!to || !isQueryHolder(to.get()))
        return false;
    const bool cloud = signedIn() && (isSynchronised(to.get()) ||
                                      std::any_of(queries.begin(), queries.end(), [](const auto &q) {
                                          return isSynchronised(q->holder().get());
                                      }));
    if (cloud && !cloudProjectsPresent(queries, to.get()))
        return false;
    bool result = true;
    QList<std::shared_ptr<TAdmQuery>> adds, removals;
    for (const auto &query : queries) {
        const QString newPath = pathInHolder(to.get(), query->name());
        if (newPath == query->path())
            continue;
        const QString oldPath = query->path();
        const bool moved = !newPath.isEmpty() && CreateDirectories(QFileInfo(newPath).absolutePath()) &&
                           RenamePathWithoutOverwriting(oldPath, newPath);
        result = result && moved;
        if (!moved)
            continue;
        const TAdmObjectPtr from = query->holder();
        if (cloud && !isSynchronised(to.get()) && isSynchronised(from.get())) {
            // The cloud copy goes with the query as it was there; its local file has moved already.
            auto left = queryAtPath(from, oldPath);
            left->setName(query->name());
            removals << left;
        }
        query->setHolder(to);
        query->setPath(newPath);
        // Both lists follow the file: the old holder drops it, the target lists it.
        reloadQueries(from.get());
        reloadQueries(to.get());
        if (cloud && isSynchronised(to.get())) {
            // The cloud hears of the listed object, which is to be sent until it has gone.
            const std::shared_ptr<TAdmQuery> listed = listedQuery(to.get(), newPath);
            adds << (listed ? listed : query);
            adds.last()->setQcxDirtyFlag(true);
        }
    }
    if (cloud) {
        result = sendBatchToCloud(adds, false) && result;
        for (const auto &left : removals)
            SystemLog(QStringLiteral("move %1 to local!").arg(left->name()));
        result = sendBatchToCloud(removals, true) && result;
    }
    return result;
}

bool TAdmQuery::dropQueries(const QList<std::shared_ptr<TAdmQuery>> &queries)
{
    QList<std::shared_ptr<TAdmQuery>> cloudList, localList;
    for (const auto &query : queries)
        (isSynchronised(query->holder().get()) ? cloudList : localList).append(query);
    bool result = true;
    CloudCenter *center = SharedCloudCenter();
    if (!cloudList.isEmpty() && signedIn() && center->hasQuerySyncClient()) {
        // Removed by the sync client with their cloud copies, as one batch.
        result = sendBatchToCloud(cloudList, true);
        QList<TAdmObjectPtr> holders;
        for (const auto &query : cloudList)
            if (const TAdmObjectPtr holder = query->holder(); holder && !holders.contains(holder))
                holders << holder;
        for (const TAdmObjectPtr &holder : holders)
            reloadQueries(holder.get());
    } else if (!cloudList.isEmpty()) {
        // Signed out (or without the client) they stay, and that is no success.
        SystemLog(QStringLiteral("queries of a synchronised connection were not dropped"));
        result = false;
    }
    for (const auto &query : localList)
        result = query->drop() && result;
    return result;
}

QStringList TAdmQuery::getObjectLabels()
{
    QStringList keys = {"queryname", "groupname", "file", "filesize", "createtime", "modifieddate"};
    if (isSynchronised(holder().get()))
        keys << "createduser"
             << "modifieduser";
    QStringList labels;
    for (const QString &key : keys)
        labels << Localized(key);
    return labels;
}

QVariantList TAdmQuery::getObjectValues()
{
    QVariantList values = {displayName(), QStringLiteral(""), displayPath()};
    if (isSynchronised(holder().get())) {
        auto stamp = [](int64_t t) {
            return t < 1 ? QStringLiteral("") : KorvaneExt::formattedDate(QDateTime::fromSecsSinceEpoch(t));
        };
        values << qcxFormattedFileSize() << stamp(qcxCreatedTimestamp()) << stamp(qcxModifiedTimestamp())
               << qcxCreatedUser() << qcxModifiedUser();
    } else {
        values << KorvaneExt::fileSizeToStringFromByte(quint64(GetFilesize()))
               << KorvaneExt::formattedDate(TAdmFile::GetFileCreateTime())
               << KorvaneExt::formattedDate(TAdmFile::GetFileUpdateTime());
    }
    if (values.size() != getObjectLabels().size())
        return {};
    return values;
}

QString TAdmQuery::getObjectDDL()
{
    const QString text = readFromFile(nullptr);
    return text.isNull() ? QStringLiteral("") : text;
}

std::shared_ptr<TAdmView> TAdmQuery::copyAsViewBase() const
{
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(holder());
    if (!schema)
        return nullptr;
    auto view = TAdmView::GetInstanceByContext(m_connection);
    return view->setupViewBaseWithName(name(), schema, schema->sharedConnection());
}
