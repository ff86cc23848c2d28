#include "model/DEMObjectStorageProxy.h"

#include "platform/SystemLog.h"

#include <algorithm>

DEMObjectStorageProxy::DEMObjectStorageProxy(QList<TAdmNamedObjectPtr> *storage, Creator creationClass,
                                             bool nameIsUnique, std::shared_ptr<SQLContext> sqlContext)
    : m_storage(storage), m_creationClass(std::move(creationClass)), m_sqlContext(std::move(sqlContext)),
      m_selfFinding(nameIsUnique)
{
    if (m_selfFinding)
        m_find = [this](const QString &name, void *) { return FindTAdmNamedObjectWithUniqueNamed(name); };
}

DEMObjectStorageProxy::DEMObjectStorageProxy(QList<TAdmNamedObjectPtr> *storage, Creator creationClass,
                                             std::shared_ptr<SQLContext> sqlContext,
                                             FindFunction findFunction, void *context)
    : m_storage(storage), m_creationClass(std::move(creationClass)), m_sqlContext(std::move(sqlContext)),
      m_find(std::move(findFunction)), m_contextInfo(context)
{
}

DEMObjectStorageProxy::~DEMObjectStorageProxy() = default;

TAdmNamedObjectPtr DEMObjectStorageProxy::FindTAdmNamedObjectWithUniqueNamed(const QString &name) const
{
    return ::FindTAdmNamedObjectWithUniqueNamed(*m_storage, name);
}

TAdmNamedObjectPtr DEMObjectStorageProxy::findDEMObjectNamed(const QString &name, bool createIfNotFound)
{
    TAdmNamedObjectPtr found = m_find ? m_find(name, m_contextInfo) : nullptr;
    if (found || !createIfNotFound || !m_find)
        return found;
    TAdmNamedObjectPtr created = newDEMObject();
    if (created)
        m_storage->append(created);
    return created;
}

bool DEMObjectStorageProxy::removeObjectsNotInNamesSet(const QSet<QString> &names)
{
    if (!m_selfFinding)
        return false;
    m_storage->removeIf(
        [&names](const TAdmNamedObjectPtr &object) { return !names.contains(object->name()); });
    return true;
}

TAdmNamedObjectPtr DEMObjectStorageProxy::newDEMObject()
{
    return m_creationClass ? m_creationClass(m_sqlContext) : nullptr;
}

void DEMObjectStorageProxy::beginRefresh()
{
    m_refresh = std::make_unique<RefreshState>();
    std::stable_sort(
        m_storage->begin(), m_storage->end(),
        [](const TAdmNamedObjectPtr &a, const TAdmNamedObjectPtr &b) { return a->compareIDWith(*b) < 0; });
    m_refresh->snapshot.assign(m_storage->begin(), m_storage->end());
    m_refresh->seen.assign(m_refresh->snapshot.size(), false);
}

void DEMObjectStorageProxy::putDEMObject(TAdmNamedObjectPtr *object)
{
    if (!m_refresh || !object || !*object)
        return;
    auto &snapshot = m_refresh->snapshot;
    const TAdmNamedObjectPtr fresh = *object;
    auto it = std::lower_bound(
        snapshot.begin(), snapshot.end(), fresh,
        [](const TAdmNamedObjectPtr &a, const TAdmNamedObjectPtr &b) { return a->compareIDWith(*b) < 0; });
    if (it != snapshot.end() && (*it)->compareIDWith(*fresh) == 0) {
        const size_t index = static_cast<size_t>(it - snapshot.begin());
        if (!m_refresh->seen[index]) {
            m_refresh->seen[index] = true;
            *object = *it;
            return;
        }
        // A duplicate within one refresh: both objects are kept (the verbose log is empty here).
    }
    m_refresh->newObjects.append(fresh);
}

void DEMObjectStorageProxy::endRefresh()
{
    if (!m_refresh)
        return;
    for (size_t i = 0; i < m_refresh->snapshot.size(); ++i) {
        if (!m_refresh->seen[i])
            m_storage->removeAll(m_refresh->snapshot[i]);
    }
    *m_storage += m_refresh->newObjects;
    m_refresh.reset();
}

TAdmNamedObjectPtr FindTAdmNamedObjectWithUniqueNamed(const QList<TAdmNamedObjectPtr> &list,
                                                      const QString &name)
{
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if ((*it)->name() == name)
            return *it;
    }
    return nullptr;
}

namespace {
bool noImplementation(int code)
{
    SystemLog(QStringLiteral("No implementation DEM_Get[%1]").arg(code));
    return false;
}
} // namespace

bool DEM_GetIndepDatabases(TAdmObject *, int code, DEMObjectStorage *, QSet<QString> *)
{
    return noImplementation(code);
}
bool DEM_GetTables(TAdmObject *, int code, DEMObjectStorage *, QSet<QString> *)
{
    return noImplementation(code);
}
bool DEM_GetViews(TAdmObject *, int code, DEMObjectStorage *, QSet<QString> *)
{
    return noImplementation(code);
}
bool DEM_GetFields(TAdmObject *, int code, DEMObjectStorage *, QSet<QString> *)
{
    return noImplementation(code);
}
bool DEM_GetIndexes(TAdmObject *, int code, DEMObjectStorage *, QSet<QString> *)
{
    return noImplementation(code);
}
bool DEM_GetForeignKeys(TAdmObject *, int code, DEMObjectStorage *, QSet<QString> *)
{
    return noImplementation(code);
}

#define KORVANE_DEM_LOADER(Name)                                                                             \
    bool Name(TAdmObject *, TAdmObject *, int code, DEMObjectStorage *, QSet<QString> *)                     \
    {                                                                                                        \
        return noImplementation(code);                                                                       \
    }
KORVANE_DEM_FURTHER_LOADERS(KORVANE_DEM_LOADER)
#undef KORVANE_DEM_LOADER

std::shared_ptr<DEMStubObject>
DEMStubObject::stubWithName(const QString &name, const std::shared_ptr<TAdmObject> &parent,
                            const std::shared_ptr<SQLConnectionBase> &sharedConnection)
{
    auto stub = std::make_shared<DEMStubObject>();
    stub->m_name = name;
    stub->m_parentNode = parent;
    stub->m_sharedConnection = sharedConnection;
    return stub;
}
