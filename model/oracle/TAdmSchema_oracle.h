#pragma once

// The Oracle schema: opening on the shared connection, its save folder, the Oracle rename rule, the
// table list, and one internal and one shown list with a loaded flag per further object kind,
// loaded lazily by object type id through the kinds' loaders (virtual members of the per-database
// interfaces; each kind's own loader reads the dictionary).

#include "model/TAdmProfile.h" // materialized-view profiles
#include "model/TAdmSchema.h"

class TAdmPackage;
class TAdmTable_oracle;

class TAdmSchema_oracle : public TAdmSchema
{
public:
    TAdmObject *parent() const override;
    QString savepath() const override;
    bool RenameEntity(const QString &identity, const QString &kind, const QString &newName,
                      const QString &suffix) override;
    // The list loaders of the main kinds (TAdmSchema_oracle+Loaders.cpp); an inactive schema
    // empties the kind's list, a failed statement keeps it when errors are shown.
    bool RealGetTables(bool details, bool showError) override;
    // Reads the owner's tables by name: after the activation the session's current schema stays
    // where the user set it.
    bool GetTablesWithDetailsAndReloadCategories(bool details, bool showError) override;
    bool RealGetTables(bool details, bool withObjectTables, bool showError);
    bool RealGetViews(bool details, bool showError) override;
    bool RealGetStoredProcs(bool showError) override;
    void GetTypes(bool showError) override;
    void GetPackages(bool showError) override;
    QList<TAdmTablePtr> GetTableDefs() const override { return allTables(); }
    // Appends the columns to the table's field list (every listed table's without a table).
    DefinitionRead GetTableFields(TAdmTable *table, bool showError) override;
    static QString tableFieldsStatement(int32_t version, const QString &owner, const QString &table);
    // Fill the table's keys, foreign keys, unique and check constraints, and replace its indexes
    // (every listed table's without a table; TAdmSchema_oracle+Details.cpp).
    DefinitionRead GetTableConstraints(TAdmTable *table, bool showError) override;
    DefinitionRead GetTableIndexes(TAdmTable *table, bool showError) override;
    static QString tableConstraintsStatement(const QString &owner, const QString &table);
    // The schema's indexes made anew with their design details, in place of the index list
    // (TAdmSchema_oracle+IndexDetails.cpp); answers the empty text.
    QString GetIndexDetails(bool skipPrimaryKeyIndex, bool showError) override;
    // The index list from the basic information of the index class, each index found again by name.
    void GetIndexes(bool showError) override;
    // The trigger list (TAdmSchema_oracle+Triggers.cpp): a trigger's rows, one per UPDATE OF column,
    // make one trigger; from 11.0 each trigger also lists the triggers it FOLLOWS.
    void GetTriggers(bool showError) override;
    static QString triggersStatement(int32_t version, bool dbaUser, const QString &owner);
    static QString triggerOrderingStatement(const QString &owner);
    // The system events of a TRIGGERING_EVENT text, split at the OR between them.
    static QStringList SplitTriggeringEvents(const QString &event);
    // The DB_ROLE_CHANGE and SERVERERROR words a description (bytes in the connection's encoding)
    // names before its ON.
    static QStringList DescriptionEvents(const QByteArray &description, int serverType);
    // A body of the word COMPOUND followed by a blank, a line end or ";".
    static bool IsCompoundTriggerBody(const QString &statement);
    // Text, check option, its constraint and comment of the view (every listed view without one);
    // NO when the statement failed.
    bool GetViewDetails(TAdmNamedObject *view, bool showError) override;
    static QString viewDetailsStatement(const QString &owner, const QString &view);
    // The stand-alone routines' source texts, and their parameter texts (each built afresh).
    void GetStoredProcDetails(bool showError) override;
    void GetStoredProcParameters(bool showError) override;
    // Replaces the package's routines, with their parameter texts and return types.
    void GetStoredProcsInPackage(TAdmPackage *package, bool showError);
    // The loaders' statements for a server version; owner and package are literals.
    static QString tablesStatement(int32_t version, bool withObjectTables, const QString &owner);
    static QString viewsStatement(int32_t version, const QString &owner);
    static QString routinesStatement(int32_t version, const QString &owner);
    static QString typesStatement(int32_t version, const QString &owner);
    static QString packagesStatement(int32_t version, const QString &owner);
    static QString packageRoutinesStatement(int32_t version, const QString &owner, const QString &package);
    static QString packageArgumentsStatement(const QString &owner, const QString &package);
    void extraOpenSchema(bool) override {}
    // The loaders of sequences, synonyms, database links, materialized views and their logs
    // (TAdmSchema_oracle+SchemaObjects.cpp); owner is a literal.
    void GetSequences(bool showError) override;
    void GetSynonyms(bool showError) override;
    void GetDatabaseLinks(bool showError) override;
    static QString sequencesStatement(const QString &owner, int32_t version = 0);
    static QString synonymsStatement(bool dbaUser, const QString &owner);
    static QString databaseLinksStatement(const QString &owner);
    void GetMaterializedViews(bool showError) override;
    static QString materializedViewsStatement(int32_t version, const QString &owner);
    void GetMaterializedViewsLogs(bool showError) override;
    static QString materializedViewLogsStatement(int32_t version, const QString &owner);
    // The recycle bin from 10.0 (TAdmSchema_oracle+RecycleBin.cpp); an entry is found by the name
    // the server keeps it under.
    void GetRecycleBinObjects(bool showError) override;
    TAdmNamedObjectPtr FindRecycleBinObject(const QString &binName) const override;
    static QString recycleBinStatement(bool dbaUser, const QString &owner);
    // The Java objects (TAdmSchema_oracle+Java.cpp), a source with its text and resolver; a failed
    // source statement shown to the user keeps the lists as they were.
    void GetJava(bool showError) override;
    TAdmNamedObjectPtr FindJava(const QString &name, const QString &type) const override;
    static QString javaStatement(bool dbaUser, const QString &owner);
    static QString javaSourceStatement(const QString &owner, const QString &name);
    // The resolver of a Java source, names given as literals.
    static QString javaResolverStatement(const QString &owner, const QString &name);
    // The TEXT rows of a source: a line without its own line end gets one before the next.
    static QString JoinJavaSourceLines(const QVariantList &rows);
    // The XML schemas from 9.2 (TAdmSchema_oracle+XMLSchemas.cpp), found again by URL, local flag and
    // schema id; the id is the RAW's bytes in upper-case hexadecimal digits.
    void GetXMLSchemas(bool showError) override;
    TAdmNamedObjectPtr FindXMLSchema(const QString &url, bool local, const QString &schemaID) const override;
    static QString xmlSchemasStatement(int32_t version, bool dbaUser, const QString &owner);
    static QString XMLSchemaIDText(const QVariant &value);

    // Selects this schema on the connection before the first activation.
    bool Activate() override;
    // The kinds below by object type id: YES when a loader ran.
    bool extraGetSelectedTypeOfObjects(bool details, int typeId, bool refresh) override;
    bool IsObjectGottenForExtraSelectedType(int typeId) const override;
    void releaseAllEntities() override;

#define KORVANE_ORACLE_SCHEMA_KIND(Find, list, kind)                                                         \
    TAdmNamedObjectPtr Find(const QString &name) const override                                              \
    {                                                                                                        \
        return FindNamedObject(name, m_kinds[kind].internal);                                                \
    }                                                                                                        \
    QList<TAdmNamedObjectPtr> list() const override                                                          \
    {                                                                                                        \
        return m_kinds[kind].shown;                                                                          \
    }
    KORVANE_ORACLE_SCHEMA_KIND(FindTrigger, triggers, TriggerKind)
    KORVANE_ORACLE_SCHEMA_KIND(FindType, types, TypeKind)
    KORVANE_ORACLE_SCHEMA_KIND(FindSequence, sequences, SequenceKind)
    KORVANE_ORACLE_SCHEMA_KIND(FindSynonym, synonyms, SynonymKind)
    KORVANE_ORACLE_SCHEMA_KIND(FindDatabaseLink, databaselinks, DatabaseLinkKind)
    KORVANE_ORACLE_SCHEMA_KIND(FindPackage, packages, PackageKind)
    KORVANE_ORACLE_SCHEMA_KIND(FindIndex, indexes, IndexKind)
    KORVANE_ORACLE_SCHEMA_KIND(FindMaterializedView, materializedviews, MaterializedViewKind)
    KORVANE_ORACLE_SCHEMA_KIND(FindMaterializedViewLog, materializedviewslogs, MaterializedViewLogKind)
#undef KORVANE_ORACLE_SCHEMA_KIND
    QList<TAdmNamedObjectPtr> xmlschemas() const override
    {
        return m_kinds[XMLSchemaKind].shown;
    }
    QList<TAdmNamedObjectPtr> java() const override
    {
        return m_kinds[JavaKind].shown;
    }
    QList<TAdmNamedObjectPtr> recyclebinobjects() const override
    {
        return m_kinds[RecycleBinKind].shown;
    }

    // The column type names designers offer, sorted by character code; BOOLEAN for PL/SQL.
    QStringList getAvailableFieldTypes(bool includeBoolean) const;
    QStringList getAvailableFieldTypes() const override
    {
        return getAvailableFieldTypes(false);
    }
    // saved queries and profiles: the materialized-view export profiles are kept here
    QList<TAdmObjectPtr> materializedViewProfiles() const override
    {
        return QList<TAdmObjectPtr>(m_materializedViewProfiles.begin(), m_materializedViewProfiles.end());
    }

    // Dump profiles: the option dictionaries come back completed with their defaults.
    std::shared_ptr<TAdmDataTransferProfile> ProfileForDumpToFileWithObjects(QVariantMap *objects,
                                                                             QVariantMap *options) override;
    std::shared_ptr<TAdmDataTransferProfile> ProfileForDumpToFileWithTables(const QList<TAdmTablePtr> &tables,
                                                                            QVariantMap *options) override;

    // The lazily loaded kinds, in the order their type ids are tested.
    enum Kind {
        TriggerKind,
        TypeKind,
        SequenceKind,
        SynonymKind,
        DatabaseLinkKind,
        PackageKind,
        IndexKind,
        MaterializedViewKind,
        MaterializedViewLogKind,
        XMLSchemaKind,
        JavaKind,
        RecycleBinKind,
        KindCount
    };

protected:
    // A loader's result: the internal list becomes the new list, the shown list a copy of it.
    void setKindList(Kind kind, const QList<TAdmNamedObjectPtr> &objects);
    // saved queries and profiles
    QList<std::shared_ptr<TAdmProfile>> *materializedViewProfileList() override
    {
        return &m_materializedViewProfiles;
    }

private:
    // The table a detail row is about (the given one, else the listed table of its TABLE_NAME,
    // kept alive by keep), and the owner a detail statement names.
    TAdmTable_oracle *detailTarget(TAdmTable *table, const QVariantMap &row, TAdmTablePtr *keep) const;
    QString detailOwner(TAdmTable *table) const;
    // Why a detail reader read nothing: the schema has no connection or could not be opened.
    QString unopenedError() const;
    bool dbaUser() const;
    // The loaded trigger rows as triggers, each found again by name or made; the list is not replaced.
    QList<TAdmNamedObjectPtr> MergeTriggerRows(const QVariantList &rows);
    // Loads a kind of schema object from its statement (version, owner literal): each row's object
    // found again by its key column or made, named, then filled from the row.
    template <class Object, class Statement, class Make, class Fill>
    void loadKind(Kind kind, Statement statement, const char *keyColumn, bool showError, Make make,
                  Fill fill);
    // Loads a kind of PL/SQL unit: each row's unit found again by its key column or made, bound to
    // the schema, then filled (unit, row, version, holder, server).
    template <class Unit, class Fill>
    void loadUnitKind(Kind kind, QString (*statement)(int32_t, const QString &), const char *keyColumn,
                      bool showError, Fill fill);

    struct KindLists
    {
        QList<TAdmNamedObjectPtr> internal, shown;
        bool obtained = false;
    };
    KindLists m_kinds[KindCount];
    QList<std::shared_ptr<TAdmProfile>> m_materializedViewProfiles;
};
