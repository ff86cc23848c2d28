#include "Common/ObjectTypeId.h"
#include "access/SQLConnection.h"
#include "app/CloudCenter.h"
#include "model/EntityKinds.h"
#include "model/ProfileKinds.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// The files of a folder, one level deep, by name; none for a missing or unreadable folder.
QFileInfoList filesOf(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// Takes the object named name out of pool: the exact name first, then the name in other letter
// case. Each object serves one file only, so "Report" and "report" side by side (a case-sensitive
// file system) keep two objects instead of both files landing on one.
template <class T, class Pred>
std::shared_ptr<T> takeByName(QList<std::shared_ptr<T>> *pool, const QString &name, Pred accepts)
{
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (qsizetype i = 0; i < pool->size(); ++i) {
            const std::shared_ptr<T> &candidate = pool->at(i);
            if (candidate && accepts(*candidate) && QString::compare(candidate->name(), name, cs) == 0)
                return pool->takeAt(i);
        }
    }
    return nullptr;
}

bool isExportClass(const TAdmProfile &profile)
{
    const std::optional<ProfileKinds> kinds = CurrentProfileKinds();
    return kinds && kinds->isExportProfileClass && kinds->isExportProfileClass(profile);
}

std::shared_ptr<TAdmProfile> findProfile(const QList<std::shared_ptr<TAdmProfile>> &list, const QString &name,
                                         bool isExportProfile)
{
    for (const auto &profile : list) {
        if (profile && isExportClass(*profile) == isExportProfile &&
            QString::compare(profile->name(), name, Qt::CaseInsensitive) == 0)
            return profile;
    }
    return nullptr;
}

int32_t serverTypeOfSpace(const TAdmObjectSpace *space)
{
    const auto connection = space->sharedConnection();
    return connection ? connection->serverType() : 0;
}

} // namespace

void TAdmObjectSpace::releaseSavedFileLists()
{
    m_queries.clear();
    m_queriesCategories.clear();
    m_queriesNotInCategories.clear();
    m_profiles.clear();
    m_profilesNotInCategories.clear();
    m_tableProfiles.clear();
    m_tableProfilesNotInCategories.clear();
    m_viewProfiles.clear();
    m_viewProfilesNotInCategories.clear();
    m_queryProfiles.clear();
    m_queryProfilesNotInCategories.clear();
    if (QList<std::shared_ptr<TAdmProfile>> *list = materializedViewProfileList())
        list->clear();
}

void TAdmObjectSpace::LoadProfilesOfFolder(QList<std::shared_ptr<TAdmProfile>> *list,
                                           const TAdmObjectPtr &holder, const QString &folder,
                                           const QString &importExtension, const QString &exportExtension,
                                           int exportTypeId)
{
    const std::optional<ProfileKinds> kinds = CurrentProfileKinds();
    if (!kinds)
        return;
    // What a killed first save of a profile left is found here only: its name is never saved again.
    RemoveStaleTemporaryFilesOfFolder(folder, {importExtension, exportExtension});
    QList<std::shared_ptr<TAdmProfile>> pool = *list, loaded;
    for (const QFileInfo &entry : filesOf(folder)) {
        const QString extension = entry.suffix().toLower(), base = entry.completeBaseName();
        if (base.isEmpty())
            continue;
        std::shared_ptr<TAdmProfile> profile;
        if (!importExtension.isEmpty() && extension == importExtension) {
            profile = takeByName(&pool, base, [](const TAdmProfile &p) { return !isExportClass(p); });
            if (!profile && kinds->newImportProfile)
                profile = kinds->newImportProfile(base, holder);
        } else if (!exportExtension.isEmpty() && extension == exportExtension) {
            profile = takeByName(&pool, base, [](const TAdmProfile &p) { return isExportClass(p); });
            if (!profile && kinds->newExportProfile)
                profile = kinds->newExportProfile(base, holder, exportTypeId);
        }
        if (!profile)
            continue;
        profile->setName(base);
        loaded.append(profile);
    }
    *list = loaded;
}

bool TAdmObjectSpace::QueriesSyncWithCloud(const TAdmServer *server)
{
    const CloudCenter *center = SharedCloudCenter();
    return center && center->isLogin() && server && server->qcxSync();
}

void TAdmObjectSpace::LoadQueriesOfFolder(QList<std::shared_ptr<TAdmQuery>> *queries,
                                          const TAdmObjectPtr &holder, const QString &folder,
                                          const std::shared_ptr<SQLConnectionBase> &shared,
                                          const QString &defaultSchema)
{
    QList<std::shared_ptr<TAdmQuery>> unclaimed = *queries, added;
    for (const QFileInfo &entry : filesOf(folder)) {
        if (entry.suffix().toLower() != QLatin1String("sql"))
            continue;
        const QString base = entry.completeBaseName();
        if (base.isEmpty())
            continue;
        std::shared_ptr<TAdmQuery> query =
            takeByName(&unclaimed, base, [](const TAdmQuery &) { return true; });
        if (!query) {
            query = NewModelObject<TAdmQuery>(shared);
            if (!query)
                continue;
            added.append(query);
        }
        query->setHolder(holder);
        query->setName(base);
        query->setPath(folder + QLatin1Char('/') + entry.fileName());
        query->copyConnectionSettingsOf(shared);
        if (auto own = std::dynamic_pointer_cast<SQLConnection>(query->connection());
            own && !defaultSchema.isNull())
            own->setDefaultSchema(defaultSchema);
    }
    // Whatever no file claimed is gone from the folder.
    for (const auto &gone : unclaimed)
        queries->removeAll(gone);
    queries->append(added);
}

void TAdmObjectSpace::GetQueriesLocalAndReloadCategories(bool)
{
    if (savepath().isEmpty())
        return;
    LoadQueriesOfFolder(&m_queries, shared_from_this(), SaveFolderOfHolder(this), sharedConnection(),
                        GetDefaultSchemaConfig(this));
    // No query stands in a category in this build: the grouped list shows them all.
    m_queriesNotInCategories = m_queries;
}

void TAdmObjectSpace::GetQueriesAndReloadCategories(bool reloadCategories)
{
    GetQueriesLocalAndReloadCategories(reloadCategories);
    const TAdmServer *server = serverObject();
    if (QueriesSyncWithCloud(server) && server->holder && !CloudRunsWithoutUserInterface())
        syncQuery();
}

void TAdmObjectSpace::syncQuery()
{
    CloudCenter *center = SharedCloudCenter();
    if (center && (dynamic_cast<TAdmCatalog *>(this) || dynamic_cast<TAdmSchema *>(this)))
        center->syncQueriesOfHolder(shared_from_this());
}

void TAdmObjectSpace::retrieveSyncedQuery()
{
    GetQueriesLocalAndReloadCategories(false);
    FetchCloudInformationOfQueries(m_queries);
}

void TAdmObjectSpace::FetchCloudInformationOfQueries(const QList<std::shared_ptr<TAdmQuery>> &queries)
{
    if (CloudCenter *center = SharedCloudCenter())
        for (const auto &query : queries)
            center->fetchQueryCloudInformation(query);
}

std::shared_ptr<TAdmQuery> TAdmObjectSpace::FindQuery(const QString &name) const
{
    for (const auto &query : m_queries) {
        if (query && QString::compare(query->name(), name, Qt::CaseInsensitive) == 0)
            return query;
    }
    return nullptr;
}

QList<std::shared_ptr<TAdmProfile>> *TAdmObjectSpace::profileListForTypeId(int typeId)
{
    switch (typeId) {
    case kTypeIdTable:
    case kTypeIdImportProfile:
    case kTypeIdTableExportProfile:
    case kTypeIdTableImportProfile:
        return &m_tableProfiles;
    case kTypeIdView:
    case kTypeIdViewImportProfile:
    case kTypeIdViewExportProfile:
        return &m_viewProfiles;
    case kTypeIdQuery:
    case kTypeIdQueryExportProfile:
        return &m_queryProfiles;
    case kTypeIdMaterializedView:
    case kTypeIdMaterializedViewImportProfile:
    case kTypeIdMaterializedViewExportProfile:
        return materializedViewProfileList();
    default:
        return nullptr;
    }
}

void TAdmObjectSpace::GetImportExportProfiles(int typeId)
{
    if (savepath().isEmpty())
        return;
    const std::optional<ProfileKinds> kinds = CurrentProfileKinds();
    // Type 2 shares the table list for lookups, but no file is of that kind.
    QList<std::shared_ptr<TAdmProfile>> *list =
        typeId == kTypeIdImportProfile ? nullptr : profileListForTypeId(typeId);
    if (!kinds || !list)
        return;
    // Old saved profiles become profile files before the folder is read (each once).
    ConvertOldImportExportProfiles();
    const int32_t serverType = serverTypeOfSpace(this);
    const QString importExtension =
        typeId == kTypeIdTable && kinds->importExtension ? kinds->importExtension(serverType) : QString();
    const QString exportExtension =
        kinds->exportExtensionForType ? kinds->exportExtensionForType(typeId, serverType) : QString();
    LoadProfilesOfFolder(list, shared_from_this(), SaveFolderOfHolder(this), importExtension, exportExtension,
                         typeId);
}

void TAdmObjectSpace::GetImportExportProfiles()
{
    if (savepath().isEmpty())
        return;
    const std::optional<ProfileKinds> kinds = CurrentProfileKinds();
    if (!kinds)
        return;
    ConvertOldImportExportProfiles();
    const int32_t serverType = serverTypeOfSpace(this);
    LoadProfilesOfFolder(&m_profiles, shared_from_this(), SaveFolderOfHolder(this),
                         kinds->importExtension ? kinds->importExtension(serverType) : QString(),
                         kinds->exportExtension ? kinds->exportExtension(serverType) : QString(), 1);
}

void TAdmObjectSpace::ConvertOldImportExportProfiles()
{
    ConvertOldProfiles(this, 1, dynamic_cast<TAdmCatalog *>(this) != nullptr);
}

std::shared_ptr<TAdmProfile> TAdmObjectSpace::FindImportExportProfiles(const QString &name,
                                                                       bool isExportProfile) const
{
    return findProfile(m_profiles, name, isExportProfile);
}

std::shared_ptr<TAdmProfile> TAdmObjectSpace::FindImportExportProfiles(const QString &name, int typeId,
                                                                       bool isExportProfile) const
{
    const QList<std::shared_ptr<TAdmProfile>> *list =
        const_cast<TAdmObjectSpace *>(this)->profileListForTypeId(typeId);
    return list ? findProfile(*list, name, isExportProfile) : nullptr;
}

bool TAdmCatalog::GetSelectedTypeOfObjects(bool, int typeId, bool refresh)
{
    if (typeId == kTypeIdQuery && (refresh || !cloudQueryObtained())) {
        if (QueriesSyncWithCloud(serverObject()))
            GetQueries();
        else
            GetQueriesLocalAndReloadCategories(true);
    }
    return false;
}
