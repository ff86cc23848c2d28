#pragma once

// The object space of one schema. Lists of tables, views and routines are loaded on first demand per
// object type id and remember that they were loaded; the readers (RealGet...) belong to the
// database's schema class (TAdmSchema_oracle).

#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchemaInterfaces.h"

#include <functional>
#include <optional>

class TAdmSchema : public TAdmObjectSpace,
                   public TAdmSchemaAbstractInterface,
                   public TAdmSchemaAbstractInterfaceMySQL,
                   public TAdmSchemaAbstractInterfacePgSQL,
                   public TAdmSchemaAbstractInterfaceOracle,
                   public TAdmSchemaAbstractInterfaceSQLite,
                   public TAdmSchemaAbstractInterfaceMSSQL
{
public:
    // Always the Oracle schema class, bound to the context and sharing it as its connection.
    static std::shared_ptr<TAdmSchema> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    static QString classnameUnderContext(const SQLContext *context);

    bool init() override;
    bool initWithSharedConnection(const std::shared_ptr<SQLConnectionBase> &connection);
    int32_t databaseType() const;
    int entityTypeId() const override;
    TAdmObject *parent() const override;

    bool Activate() override;
    bool Close() override;
    void setActive(bool active) override { m_fActive = active; }
    bool OpenSchema() { return OpenSchema(true, -1); }
    bool OpenSchema(bool details, int typeId);
    // Reads the saved queries and the import and export profiles of the schema's folder.
    void LoadSavedFiles();

    bool GetSelectedTypeOfObjects(bool details, int typeId, bool refresh);
    bool IsObjectGottenForSelectedType(int typeId) const;
    bool IsQueryObjectGottenForSelectedType(int typeId) const;
    void SetQueryObjectGottenForSelectedType(int typeId, bool gotten);
    void releaseAllEntities() override;

    bool GetTablesWithDetailsAndReloadCategories(bool details, bool reloadCategories) override;
    bool GetViewsWithDetailsAndReloadCategories(bool details, bool reloadCategories) override;
    void GetStoredProcsAndReloadCategories(bool reloadCategories) override;
    bool loadViews() { return GetViews(); }
    void loadMaterializedViews() { GetMaterializedViews(false); }
    // The internal (unfiltered) list of tables (1, 96), views (4, 97) or routines (5, 6, 98); none for
    // other ids.
    std::optional<QList<TAdmObjectPtr>> getInternalList(int typeId) const;

    TAdmTablePtr FindTable(const QString &name) const override;
    // The first table of tables() bound to the given data-model table.
    TAdmTablePtr FindTableByModelTable(const void *modelTable) const;
    TAdmNamedObjectPtr FindStoredProc(const QString &name) const override;
    // The type text ("PROCEDURE", "FUNCTION") is compared exactly, the name by the name rule.
    TAdmNamedObjectPtr FindStoredProcOfProcedureType(const QString &name, const QString &type) const override;
    // As above; a "PROCEDURE" must also carry the given procedure number.
    TAdmNamedObjectPtr FindStoredProcOfProcedureTypeProcedureNumber(const QString &name, const QString &type,
                                                                    int32_t number) const;
    // The parameter texts are compared without enclosing double quotes.
    TAdmNamedObjectPtr FindStoredProcWithParam(const QString &name, const QString &param) const override;
    TAdmNamedObjectPtr FindStoredProcByObjectDisplayName(const QString &displayName) const;
    void splitStoredProcsIntoProcedures(QList<TAdmNamedObjectPtr> *procedures,
                                        QList<TAdmNamedObjectPtr> *functions) const override;
    TAdmNamedObjectPtr findView(const QString &name) const;
    // The element of the list whose view-base copy has the name (by the name rule).
    TAdmNamedObjectPtr FindView(const QString &name, const QList<TAdmNamedObjectPtr> &list) const override;

    QList<TAdmTablePtr> tables() const override { return m_visibleTables; }
    QList<TAdmTablePtr> tablesNotInCategories() const override { return m_tablesNotInCategories; }
    QList<TAdmNamedObjectPtr> views() const override { return m_visibleViews; }
    QList<TAdmNamedObjectPtr> storedprocs() const override { return m_visibleStoredprocs; }
    bool cloudQueryObtained() const { return m_cloudQueryObtained; }
    void setCloudQueryObtained(bool v) { m_cloudQueryObtained = v; }

    // The per-database interfaces are in TAdmSchemaInterfaces.h. DropEntity:type:suffix: of the
    // space and DropEntity:type: of the Oracle set are both reachable here.
    using TAdmObjectSpace::DropEntity;
    using TAdmSchemaAbstractInterfaceOracle::DropEntity;

protected:
    // Readers replace the internal lists and copy them into the visible ones.
    const QList<TAdmTablePtr> &allTables() const { return m_tables; }
    void setTables(const QList<TAdmTablePtr> &tables);
    void setViews(const QList<TAdmNamedObjectPtr> &views);
    void setStoredProcs(const QList<TAdmNamedObjectPtr> &routines);
    void queueConnectionErrorAlert() const;
    // Activates the schema: select (choosing the session's schema, or nothing) runs before the
    // session is proven, both on the connection's worker while the session is open.
    bool activateAfter(const std::function<void()> &select);

private:
    bool loadStoredProcs(bool reloadCategories);

    QList<TAdmTablePtr> m_visibleTables, m_tablesNotInCategories, m_tables;
    QList<TAdmNamedObjectPtr> m_visibleViews, m_views;
    QList<TAdmNamedObjectPtr> m_visibleStoredprocs, m_storedprocs;
    bool tableObtained = false, viewObtained = false, storedprocObtained = false;
    bool queryTableObtained = false, queryViewObtained = false, queryStoredprocObtained = false;
    bool m_cloudQueryObtained = false;
};

using TAdmSchemaPtr = std::shared_ptr<TAdmSchema>;
