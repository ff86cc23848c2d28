#pragma once

// What a saved connection answers per kind of database. These are the generic answers; the Oracle
// connection class (TAdmServer_oracle) implements the Oracle set and whatever the Oracle server has.

#include "model/DEMObjectStorageProxy.h" // DEMObjectStorage, owned by the caller
#include "model/NeutralInterface.h"
#include "model/TAdmObject.h"

#include <QStringList>
#include <QVariantList>

struct KRVBreakPoint;
class OtherSchemasGroup;
class SecurityScopedBookmark;
class TAdmCatalog;
class TAdmObjectSpace;
using TAdmObjectSpacePtr = std::shared_ptr<TAdmObjectSpace>;
using KRVBreakPointPtr = std::shared_ptr<KRVBreakPoint>;

class TAdmServerExtendedAbstractInterface
{
public:
    virtual ~TAdmServerExtendedAbstractInterface() = default;

    // Schemas and databases
    virtual void AddSchema(const TAdmObjectSpacePtr &) {}
    virtual void GetSchemas() {}
    virtual void GetDatabases(bool) {}
    virtual TAdmObjectSpacePtr AddTmpDatabase(const QString &) { return nullptr; }
    virtual std::unique_ptr<DEMObjectStorage> objectStorageForType(int) { return nullptr; }
    virtual bool supportsCatalog() const { return false; }
    virtual std::shared_ptr<TAdmCatalog> FindCatalog(const QString &) const { return nullptr; }
    virtual TAdmObjectSpacePtr currentSchema() const { return nullptr; }
    virtual OtherSchemasGroup *otherSchemasGroup() const { return nullptr; }
    virtual QList<TAdmObjectSpacePtr> databases() const { return {}; }
    virtual QList<TAdmObjectSpacePtr> schemas() const { return {}; }
    virtual QList<TAdmObjectSpacePtr> catalogs() const { return {}; }

    // Users and roles
    virtual void GetUsers(bool) {}
    virtual void GetRoles(bool) {}
    virtual void GetUserProfiles(bool) {}
    virtual void GetDBAUser(bool) {}
    virtual QList<TAdmNamedObjectPtr> users() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> roles() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> userProfiles() const { return {}; }
    virtual TAdmNamedObjectPtr FindUserByName(const QString &) const { return nullptr; }
    virtual TAdmNamedObjectPtr FindUserByName(const QString &, const QString &) const { return nullptr; }
    virtual TAdmNamedObjectPtr FindUserByID(const QVariant &) const { return nullptr; }
    virtual TAdmNamedObjectPtr FindUserByDisplayName(const QString &) const { return nullptr; }
    virtual TAdmNamedObjectPtr FindRole(const QString &) const { return nullptr; }
    virtual bool DBAUser() const { return false; }
    virtual void setDBAUser(bool) {}
    // Privilege type codes (PrivilegeTypes.h).
    virtual QList<int> GetSupportedPrivs() { return {}; }
    // The principals of one kind (object type id).
    virtual QList<TAdmNamedObjectPtr> getAvailablePrincipals(int) const { return {}; }

    // Storage
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetTablespaces, FindTablespace, tablespaces)
    virtual void GetTablespaceGroups(bool) {}
    virtual void GetTablespaceNames(bool) {}
    virtual QStringList tablespaceGroups() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> allTablespaces() const { return {}; }
    virtual void GetEncodings() {}

    // Public objects
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetPublicDatabaseLinks, FindPublicDatabaseLink,
                         publicdatabaselinks)

    // Other
    KORVANE_NEUTRAL_PROPERTY(bool, saveEncryptPassword, SaveEncryptPassword, false)
    virtual void RefreshVisibleObjects(bool) {}
};

class TAdmServerExtendedAbstractInterfaceOracle
{
public:
    virtual ~TAdmServerExtendedAbstractInterfaceOracle() = default;

    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetDirectories, FindDirectory, directories)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetPublicSynonyms, FindPublicSynonym, publicsynonyms)

    // Debugger: the breakpoints kept per connection (null without a list) and the last watch list.
    virtual QList<KRVBreakPointPtr> *breakPointList() { return nullptr; }
    virtual void SetEditableForDebugEditors(bool) {}
    // The breakpoint lines of a model object, from its editor's markers.
    virtual void RefreshBreakPointList(const QList<int64_t> &, TAdmObject *) {}
    virtual void SetupBreakPointForObject(TAdmObject *, QObject *) {}
    // line, schema name, object name, class name of the object
    virtual KRVBreakPointPtr FindBreakPoint(int64_t, const QString &, const QString &, const QString &) const
    {
        return nullptr;
    }
    virtual void addBreakPoint(const KRVBreakPointPtr &) {}
    virtual void removeBreakPoint(const KRVBreakPointPtr &) {}
    virtual QStringList getIdentifiersWithSchema(const QString &, const QString &, int64_t) { return {}; }
    virtual QVariantList getWatchList() const { return {}; }
    virtual void setWatchList(const QVariantList &) {}
};

class TAdmServerExtendedAbstractInterfaceSQLite
{
public:
    virtual ~TAdmServerExtendedAbstractInterfaceSQLite() = default;

    // database file, its bookmark, password
    virtual bool attachDatabase(const QString &, const SecurityScopedBookmark *, const QString &)
    {
        return false;
    }
    virtual bool detachDatabase(const QString &) { return false; }
};

class TAdmServerExtendedAbstractInterfaceMSSQL
{
public:
    virtual ~TAdmServerExtendedAbstractInterfaceMSSQL() = default;

    virtual QStringList getAvailableCollations() const { return {}; }
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetEndpoints, FindEndpoint, endpoints)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetLinkedServers, FindLinkedServer, linkedServers)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetTriggers, FindTrigger, triggers)
    virtual void GetLinkedServerInfo(TAdmNamedObject *, bool) {}
    virtual void GetBackupDevice(bool) {}
    virtual QList<TAdmNamedObjectPtr> backupdevices() const { return {}; }
};
