/*
 * Declares two sets of catalog questions, one for PostgreSQL and one for SQL Server, and gives
 * nearly all of them a neutral answer: empty lists and maps, null pointers, false, or a loader
 * that does nothing. TAdmCatalog inherits both sets next to TAdmObjectSpace, so a name needed by
 * both, such as owner or comment, is declared in the PostgreSQL set alone; a second declaration
 * would make calls through the catalog ambiguous. The one pure virtual method is
 * OpenCatalogOnType, which the catalog answers by calling OpenCatalog of the PostgreSQL set.
 */
#pragma once

// What a database (catalog) answers on PostgreSQL and SQL Server. No catalog object is made in this
// system, so only these generic answers exist. GetOperators:, allOperators, GetSupportedPrivs,
// ChangeEncoding:, RefreshVisibleObjects: and the triggers are the object space's.

#include "model/NeutralInterface.h"
#include "model/TAdmObject.h"

#include <QStringList>
#include <QVariantMap>

// A forward declaration is enough here, because the interfaces only pass shared pointers to the
// class and never look inside it. Code that uses the object behind such a pointer has to include
// the full header.
class TAdmObjectSpace;
using TAdmObjectSpacePtr = std::shared_ptr<TAdmObjectSpace>;

// Every method has a body, so a class can inherit this set and override only what it can really
// answer. Methods left alone report that nothing exists or nothing was done, without raising an
// error.
class TAdmCatalogAbstractInterfacePgSQL
{
public:
    // Virtual, so that deleting an object through a pointer to this interface also runs the
    // destructors of the class that implements it.
    virtual ~TAdmCatalogAbstractInterfacePgSQL() = default;

    // owner and comment are the SQL Server set's too.
    KORVANE_NEUTRAL_PROPERTY(QString, owner, Owner, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, tablespace, Tablespace, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, dbPath, DbPath, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, encodingName, EncodingName, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, connLimit, ConnLimit, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, lc_collate, LcCollate, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, lc_ctype, LcCtype, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, DBTemplate, DBTemplate, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, comment, Comment, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QVariant, encoding, Encoding, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, lastSystemObjectOid, LastSystemObjectOid, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariantMap, acl, Acl, QVariantMap())

    virtual bool OpenCatalog() { return false; }
    // The loaders return nothing and, with these empty bodies, change nothing: the matching
    // readers give the same empty answer before and after the call.
    virtual void GetDatabaseInfo(bool) {}
    virtual void GetLastSystemObjectOid(bool) {}
    // Each line names the element type, the loader, the finder and the list reader of one kind of
    // object. Schemas use the object space pointer because they are opened and hold tables of
    // their own; the other kinds use the plain named object.
    KORVANE_NEUTRAL_KIND(TAdmObjectSpacePtr, GetSchemas, FindSchema, schemas)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetLanguages, FindLanguage, languages)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetForeignServers, FindForeignServer, foreignservers)
    virtual void GetCasts(bool) {}
    virtual QList<TAdmNamedObjectPtr> casts() const { return {}; }
    // source type, source schema, target type, target schema
    virtual TAdmNamedObjectPtr FindCastWithSourceType(const QString &, const QString &, const QString &,
                                                      const QString &) const
    {
        // Null means that no such cast was found, so a caller has to test the result before using
        // it.
        return nullptr;
    }
    // operator name, its schema, show errors
    virtual void GetOperatorInfo(const QString &, const QString &, bool) {}
    virtual void GetIndexAMs(bool) {}
    virtual QList<TAdmNamedObjectPtr> indexam() const { return {}; }
    virtual void GetTypesMap(bool) {}
    virtual QVariantMap typesmap() const { return {}; }
    // Null here too: a caller cannot take it for granted that a default schema exists.
    virtual TAdmObjectSpacePtr DefaultSchema() const { return nullptr; }
    virtual QVariantList GetAllTablePaths() const { return {}; }
    // schema name, its grant statements
    virtual bool CreateSchema(const QString &, const QString &) { return false; }
    // False says that no schema was dropped, just as CreateSchema answers false for one that was
    // not created.
    virtual bool DropSchema(const QString &) { return false; }
    // The pointer is not kept, so the call does not prolong the life of the schema and it does not
    // turn up in schemas().
    virtual void AddSchema(const TAdmObjectSpacePtr &) {}
    virtual void RefreshCatalogArray(bool) {}
    // The maps read for the editors: schema name to its types, operators, functions.
    virtual QVariantMap GetSchemaAndTypeDict(bool) const { return {}; }
    virtual QVariantMap GetSchemaAndOperatorDict(bool) const { return {}; }
    virtual QVariantMap GetSchemaAndFunctionDict(bool) const { return {}; }
};

// Unlike the PostgreSQL set this one is abstract: a class that inherits it can be created only
// once OpenCatalogOnType is implemented.
class TAdmCatalogAbstractInterfaceMSSQL
{
public:
    virtual ~TAdmCatalogAbstractInterfaceMSSQL() = default;

    // Null means that no copy was made; it must not be read as a copy that is empty.
    virtual TAdmObjectPtr copyWithZone() const { return nullptr; }
    // with the grant statements
    virtual QStringList GetCreateDatabaseSQLs(bool) const { return {}; }
    // the database as it was loaded
    virtual QStringList GetChangeDatabaseSQLs(const TAdmObject *) const { return {}; }

    // Same pattern as in the PostgreSQL set. A name used there must not be used again here, since
    // TAdmCatalog inherits both.
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetUsers, FindUserByName, users)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetRoles, FindRole, roles)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetFilegroups, FindFilegroup, filegroups)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetFiles, FindFile, files)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetAssemblies, FindAssembly, assemblies)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetPartitionFuncs, FindPartitionFunc, partitionFuncs)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetPartitionSchemes, FindPartitionScheme, partitionSchemes)
    virtual TAdmNamedObjectPtr FindDatabaseRole(const QString &) const { return nullptr; }
    // Database roles and application roles have finders and lists of their own, apart from the
    // general FindRole and roles.
    virtual TAdmNamedObjectPtr FindApplicationRole(const QString &) const { return nullptr; }
    virtual QList<TAdmNamedObjectPtr> databaseroles() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> applicationroles() const { return {}; }

    // Opens the database whatever the object type id (the catalog answers OpenCatalog).
    virtual bool OpenCatalogOnType(int typeId) = 0;

    // owner is the PostgreSQL set's.
    KORVANE_NEUTRAL_PROPERTY(QString, collation, Collation, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(int, recoveryModel, RecoveryModel, -1)
    KORVANE_NEUTRAL_PROPERTY(int, compatibilityLevel, CompatibilityLevel, -1)
    KORVANE_NEUTRAL_PROPERTY(int, edition, Edition, -1)
    KORVANE_NEUTRAL_PROPERTY(int64_t, maxSize, MaxSize, -1)
    KORVANE_NEUTRAL_PROPERTY(int, state, State, 0)
    KORVANE_NEUTRAL_PROPERTY(int, userAccess, UserAccess, 0)
    KORVANE_NEUTRAL_PROPERTY(int, pageVerifyOption, PageVerifyOption, 0)
    KORVANE_NEUTRAL_PROPERTY(int, retentionPeriod, RetentionPeriod, 0)
    KORVANE_NEUTRAL_PROPERTY(int, retentionPeriodUnit, RetentionPeriodUnit, 0)
    KORVANE_NEUTRAL_PROPERTY(bool, isAutoCloseOn, IsAutoCloseOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAutoCreateStatsOn, IsAutoCreateStatsOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAutoShrinkOn, IsAutoShrinkOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAutoUpdateStatsOn, IsAutoUpdateStatsOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAutoUpdateStatsAsyncOn, IsAutoUpdateStatsAsyncOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isCursorCloseOnCommitOn, IsCursorCloseOnCommitOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isLocalCursorDefault, IsLocalCursorDefault, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isReadOnly, IsReadOnly, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isEncrypted, IsEncrypted, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAnsiNullDefaultOn, IsAnsiNullDefaultOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAnsiNullsOn, IsAnsiNullsOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAnsiPaddingOn, IsAnsiPaddingOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAnsiWarningsOn, IsAnsiWarningsOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isArithAbortOn, IsArithAbortOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isConcatNullYieldsNullOn, IsConcatNullYieldsNullOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isNumericRoundabortOn, IsNumericRoundabortOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isQuotedIdentifierOn, IsQuotedIdentifierOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isRecursiveTriggersOn, IsRecursiveTriggersOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isBrokerEnabled, IsBrokerEnabled, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isHonorBrokerPriorityOn, IsHonorBrokerPriorityOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isDateCorrelationOn, IsDateCorrelationOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isDbChainingOn, IsDbChainingOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isTrustworthyOn, IsTrustworthyOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isParameterizationForced, IsParameterizationForced, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isVarDecimalStorageFormatOn, IsVarDecimalStorageFormatOn, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isChangeTrackingEnabled, IsChangeTrackingEnabled, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isAutoCleanupEnabled, IsAutoCleanupEnabled, false)
};
