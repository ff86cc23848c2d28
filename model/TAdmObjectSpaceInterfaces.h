#pragma once

// What every object space (database or schema) answers for each kind of object of each kind of
// database: load a kind (Get...), look one up by name (Find...), read its list. These are the
// generic answers; TAdmSchema implements tables, views and routines, the Oracle schema class the
// Oracle kinds. A selector that several databases share is declared once, in the first set that
// names it; the later sets say where it is.

#include "model/DEMObjectStorageProxy.h" // DEMObjectStorage, owned by the caller
#include "model/DefinitionRead.h"
#include "model/NeutralInterface.h"
#include "model/TAdmObject.h"

#include <QStringList>

class TAdmTable;
using TAdmTablePtr = std::shared_ptr<TAdmTable>;

// Every object space. The dump profile builders sit with the dump operations of TAdmObjectSpace.
class TAdmObjectSpaceExtendedAbstractInterface
{
public:
    virtual ~TAdmObjectSpaceExtendedAbstractInterface() = default;

    virtual void setParent(TAdmObject *) {}
    virtual TAdmObject *parent() const { return nullptr; }
    virtual QString savepath() const { return QStringLiteral(""); }
    virtual QStringList getAvailableFieldTypes() const { return {}; }
    virtual bool Activate() { return false; }
    virtual bool Close() { return false; }
    virtual bool GetTablesWithDetailsAndReloadCategories(bool, bool) { return false; }
    virtual bool GetViewsWithDetailsAndReloadCategories(bool, bool) { return false; }
    virtual void GetStoredProcsAndReloadCategories(bool) {}
    virtual TAdmTablePtr FindTable(const QString &) const { return nullptr; }
    virtual TAdmNamedObjectPtr FindStoredProc(const QString &) const { return nullptr; }
    // name, "PROCEDURE" or "FUNCTION"
    virtual TAdmNamedObjectPtr FindStoredProcOfProcedureType(const QString &, const QString &) const
    {
        return nullptr;
    }
    // name, parameter text
    virtual TAdmNamedObjectPtr FindStoredProcWithParam(const QString &, const QString &) const
    {
        return nullptr;
    }
    virtual TAdmNamedObjectPtr FindView(const QString &, const QList<TAdmNamedObjectPtr> &) const
    {
        return nullptr;
    }
    virtual QList<TAdmTablePtr> tables() const { return {}; }
    virtual QList<TAdmObjectPtr> tablesCategories() const { return {}; }
    virtual QList<TAdmTablePtr> tablesNotInCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> views() const { return {}; }
    virtual QList<TAdmObjectPtr> viewsCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> viewsNotInCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> storedprocs() const { return {}; }
    virtual QList<TAdmObjectPtr> storedprocsCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> storedprocsNotInCategories() const { return {}; }
    // Each given out-list is replaced (here by an empty one).
    virtual void splitStoredProcsIntoProcedures(QList<TAdmNamedObjectPtr> *procedures,
                                                QList<TAdmNamedObjectPtr> *functions) const
    {
        if (procedures)
            *procedures = {};
        if (functions)
            *functions = {};
    }
    virtual void ChangeEncoding(uint64_t) {}
};

// The kinds of an Oracle schema. Triggers, indexes and materialized views are declared here for
// the PostgreSQL, SQLite and SQL Server sets too; synonyms for SQL Server.
class TAdmObjectSpaceExtendedAbstractInterfaceOracle
{
public:
    virtual ~TAdmObjectSpaceExtendedAbstractInterfaceOracle() = default;

    // details, with object tables, show errors
    virtual void RealGetTablesWithObjectTables(bool, bool, bool) {}
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetSynonyms, FindSynonym, synonyms)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetDatabaseLinks, FindDatabaseLink, databaselinks)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetPackages, FindPackage, packages)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetTriggers, FindTrigger, triggers)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetIndexes, FindIndex, indexes)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetMaterializedViews, FindMaterializedView, materializedviews)
    virtual QList<TAdmObjectPtr> materializedViewProfiles() const { return {}; }
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetMaterializedViewsLogs, FindMaterializedViewLog,
                         materializedviewslogs)
    virtual void GetJava(bool) {}
    // name, Java object type
    virtual TAdmNamedObjectPtr FindJava(const QString &, const QString &) const { return nullptr; }
    virtual QList<TAdmNamedObjectPtr> java() const { return {}; }
    virtual void GetXMLSchemas(bool) {}
    // URL, local, schema id
    virtual TAdmNamedObjectPtr FindXMLSchema(const QString &, bool, const QString &) const { return nullptr; }
    virtual QList<TAdmNamedObjectPtr> xmlschemas() const { return {}; }
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetRecycleBinObjects, FindRecycleBinObject, recyclebinobjects)
    // package, show errors
    virtual void GetStoredProcsInPackage(TAdmNamedObject *, bool) {}

    // Details readers. A null table or view stands for all of them.
    virtual QList<TAdmTablePtr> GetTableDefs() const { return {}; }
    // How the read ended; a space without these readers has nothing to read.
    virtual DefinitionRead GetTableFields(TAdmTable *, bool) { return DefinitionRead::whole(); }
    virtual DefinitionRead GetTableConstraints(TAdmTable *, bool) { return DefinitionRead::whole(); }
    virtual void GetStoredProcDetails(bool) {}
    virtual void GetStoredProcParameters(bool) {}
    // skip primary-key indexes, show errors
    virtual QString GetIndexDetails(bool, bool) { return QStringLiteral(""); }
    virtual bool GetViewDetails(TAdmNamedObject *, bool) { return false; }
};

// PostgreSQL. GetIndexes:, GetTriggers: and GetMaterializedViews: with their lookups and lists are
// the Oracle set's.
class TAdmObjectSpaceExtendedAbstractInterfacePgSQL
{
public:
    virtual ~TAdmObjectSpaceExtendedAbstractInterfacePgSQL() = default;

    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetTriggerFunctions, FindTriggerFunction, triggerfuncs)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetSequences, FindSequence, sequences)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetDomains, FindDomain, domains)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetTypes, FindType, types)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetAggregates, FindAggregate, aggregates)
    KORVANE_NEUTRAL_KIND(TAdmNamedObjectPtr, GetConversions, FindConversion, conversions)
    virtual void GetOperators(bool) {}
    virtual void GetOperatorClasses(bool) {}
    virtual QList<TAdmNamedObjectPtr> operators() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> operclasses() const { return {}; }
    // The loaders' second form, with the show-errors flag second.
    virtual void GetDomains(bool, bool) {}
    virtual void GetOperators(bool, bool) {}
    virtual void GetOperatorClasses(bool, bool) {}
    // name, parameter text
    virtual TAdmNamedObjectPtr FindTriggerFunction(const QString &, const QString &) const { return nullptr; }
    virtual TAdmNamedObjectPtr FindAggregate(const QString &, const QString &) const { return nullptr; }
    // name, left type schema, left type, right type schema, right type
    virtual TAdmNamedObjectPtr FindOperator(const QString &, const QString &, const QString &,
                                            const QString &, const QString &) const
    {
        return nullptr;
    }
    // name, index method
    virtual TAdmNamedObjectPtr FindOperClass(const QString &, const QString &) const { return nullptr; }
    virtual QList<TAdmNamedObjectPtr> allOperators() const { return {}; }
    // by object type id
    virtual QList<TAdmNamedObjectPtr> getInternalArray(int) const { return {}; }
    virtual QList<TAdmNamedObjectPtr> getVisibleArray(int) const { return {}; }
    virtual std::unique_ptr<DEMObjectStorage> objectStorageForType(int) { return nullptr; }
    virtual qsizetype indexOfOperatorWith(const TAdmNamedObjectPtr &, const QList<TAdmNamedObjectPtr> &) const
    {
        return -1;
    }
    virtual QStringList GetSupportedPrivs() const { return {}; }
    // Also the SQL Server set's.
    virtual void RefreshVisibleObjects(bool) {}
};

class TAdmObjectSpaceExtendedAbstractInterfaceMySQL
{
public:
    virtual ~TAdmObjectSpaceExtendedAbstractInterfaceMySQL() = default;

    void GetEvents() { GetEventsAndReloadCategories(true); }
    virtual void GetEventsAndReloadCategories(bool) {}
    virtual TAdmNamedObjectPtr FindEvent(const QString &) const { return nullptr; }
    virtual QList<TAdmNamedObjectPtr> events() const { return {}; }
    virtual QList<TAdmObjectPtr> eventsCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> eventsNotInCategories() const { return {}; }
    virtual void setActive(bool) {}
    virtual void GetBackupProfiles() {}
};

// SQLite. GetTriggers:, GetIndexes:, triggers and indexes are the Oracle set's.
class TAdmObjectSpaceExtendedAbstractInterfaceSQLite
{
public:
    virtual ~TAdmObjectSpaceExtendedAbstractInterfaceSQLite() = default;

    virtual bool isMain() const { return false; }
    virtual bool isTemp() const { return false; }
    virtual bool isAttached() const { return false; }
    virtual void GetTriggersAndReloadCategories(bool) {}
    virtual void GetIndexesAndReloadCategories(bool) {}
    virtual QList<TAdmObjectPtr> triggersCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> triggersNotInCategories() const { return {}; }
    virtual QList<TAdmObjectPtr> indexesCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> indexesNotInCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> allIndexes() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> allTriggers() const { return {}; }
};

// SQL Server. GetIndexes:, GetTriggers:, GetSynonyms:, GetViewDetails:showError:, FindTrigger:,
// FindSynonym:, indexes, triggers and synonyms are the Oracle set's; RefreshVisibleObjects: is the
// PostgreSQL set's.
class TAdmObjectSpaceExtendedAbstractInterfaceMSSQL
{
public:
    virtual ~TAdmObjectSpaceExtendedAbstractInterfaceMSSQL() = default;

    virtual QStringList getAvailableCollations(bool) const { return {}; }
    // The principals of one kind (object type id).
    virtual QList<TAdmNamedObjectPtr> getAvailablePrincipals(int) const { return {}; }
    // index name, name of its table or view
    virtual TAdmNamedObjectPtr FindIndexWithObject(const QString &, const QString &) const { return nullptr; }
    virtual TAdmNamedObjectPtr FindPureIndex(const QString &, const QString &) const { return nullptr; }
    virtual QList<TAdmNamedObjectPtr> pureIndexes() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> uniques() const { return {}; }
};
