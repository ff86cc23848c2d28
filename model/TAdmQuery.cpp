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

// Reads the holder's query list again from its folder.
void reloadQueries(TAdmObject *holder)
{
    if (auto server = dynamic_cast<TAdmServer *>(holder))
        server->GetQueriesLocalAndReloadCategories(false);
    else if (auto space = dynamic_cast<TAdmObjectSpace *>(holder))
        space->GetQueriesLocalAndReloadCategories(false);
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
        return qcxModifiedTimestamp() == 0 ? QDateTime()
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
        if (!signedIn() || !center->hasQuerySyncClient() || stored.isEmpty() || stored == name())
            return false;
        const auto self = std::static_pointer_cast<TAdmQuery>(shared_from_this());
        const QString newPath = QFileInfo(path()).absolutePath() + QLatin1Char('/') +
                                SafePathComponent(stored) + QStringLiteral(".sql");
        center->renameCloudQuery(self, stored, [&](bool success) { done = success; });
        if (done) {
            setName(stored);
            setPath(newPath);
        }
        // The cloud copy is renamed with it: nothing is left for the next sync.
        return done;
    }
    done = _rename(newName);
    // Only a rename that happened leaves something for the next sync.
    if (done)
        setQcxDirtyFlag(true);
    return done;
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
    setName(stored);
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
    for (const auto &query : queries) {
        const QString chosen =
            ChooseDuplicateName(query->name(), [&](const QString &n) { return FindQueryFile(to.get(), n); });
        const QString newPath = pathInHolder(to.get(), chosen);
        const bool copied = !newPath.isEmpty() && CreateDirectories(QFileInfo(newPath).absolutePath()) &&
                            QFile::copy(query->path(), newPath);
        result = result && copied;
        if (copied && copies)
            copies->append(queryAtPath(to, newPath));
    }
    if (toCloud) {
        // Handing the copies to the cloud needs the sync client, which this build does not have.
        SystemLog(QStringLiteral("no cloud sync client: copied queries stay local"));
        result = false;
    }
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
    for (const auto &query : queries) {
        const QString newPath = pathInHolder(to.get(), query->name());
        if (newPath == query->path())
            continue;
        const bool moved = !newPath.isEmpty() && CreateDirectories(QFileInfo(newPath).absolutePath()) &&
                           RenamePathWithoutOverwriting(query->path(), newPath);
        result = result && moved;
        if (moved) {
            const TAdmObjectPtr from = query->holder();
            query->setHolder(to);
            query->setPath(newPath);
            // Both lists follow the file: the old holder drops it, the target lists it.
            reloadQueries(from.get());
            reloadQueries(to.get());
        }
    }
    if (cloud) {
        SystemLog(QStringLiteral("no cloud sync client: moved queries were not synchronised"));
        result = false;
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
        // Removed by the sync client with their cloud copies, one by one.
        for (const auto &query : cloudList) {
            bool removed = false;
            center->removeCloudQuery(query, [&](bool success) { removed = success; });
            if (removed)
                reloadQueries(query->holder().get());
            result = removed && result;
        }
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
