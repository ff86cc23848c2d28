#pragma once

// The Oracle table class: it stores the definition lists, the primary key and every Oracle table
// property, reads them from the dictionary, commits after empty, copies and duplicates tables, and
// builds the CREATE script of a new table or the ALTER script against the table as loaded.

#include "model/TAdmTable.h"
#include "model/oracle/CatalogNumbers.h"

class TAdmServer;

class TAdmTable_oracle : public TAdmTable
{
public:
    bool init() override;
    std::shared_ptr<TAdmTable>
    cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const override;
    // The definition lists and settings of source, copied in place of this table's own (a designer's
    // last known table, kept when a read of the new one failed).
    void takeDefinitionOf(const TAdmTable_oracle &source);

    QList<TAdmFieldDefPtr> GetFieldDefs() const override { return m_fields; }
    QList<TAdmIndexPtr> GetIndexDefs() const override { return m_indexes; }
    QList<TAdmForeignKeyDefPtr> GetForeignKeyDefs() const override { return m_foreignKeys; }
    QList<TAdmTriggerPtr> GetTriggerDefs() const override { return m_triggers; }
    QList<TAdmConstraintDefPtr> GetUniqueDefs() const override { return m_uniques; }
    QList<TAdmConstraintDefPtr> GetCheckDefs() const override { return m_checks; }
    TAdmPrimaryKeyDefPtr primaryKeyDef() const override { return m_primaryKey; }
    void setPrimaryKeyDef(const TAdmPrimaryKeyDefPtr &key) override { m_primaryKey = key; }
    void addField(const TAdmFieldDefPtr &field) override { m_fields.append(field); }
    void addIndex(const TAdmIndexPtr &index) override { m_indexes.append(index); }
    void addForeignKey(const TAdmForeignKeyDefPtr &key) override { m_foreignKeys.append(key); }
    void addUnique(const TAdmConstraintDefPtr &unique) override { m_uniques.append(unique); }
    void addCheck(const TAdmConstraintDefPtr &check) override { m_checks.append(check); }
    void addTrigger(const TAdmTriggerPtr &trigger) override { m_triggers.append(trigger); }
    void clearIndexes() { m_indexes.clear(); }
    void clearDefinitionItems() override;
    // Only the columns stay, and the primary key when asked: the table a script creates before its
    // keys, constraints, indexes and triggers, which come later.
    void keepOnlyColumns(bool withPrimaryKey);
    // NO when the list does not hold it.
    bool removeIndex(const TAdmIndexPtr &index) { return m_indexes.removeOne(index); }
    bool removeForeignKey(const TAdmForeignKeyDefPtr &key) { return m_foreignKeys.removeOne(key); }
    bool removeUnique(const TAdmConstraintDefPtr &unique) { return m_uniques.removeOne(unique); }
    bool removeCheck(const TAdmConstraintDefPtr &check) { return m_checks.removeOne(check); }
    bool removeTrigger(const TAdmTriggerPtr &trigger) { return m_triggers.removeOne(trigger); }
    // The table designer's edits of the field list, on the very objects its grid shows. An index
    // past either end appends or prepends.
    void insertField(qsizetype index, const TAdmFieldDefPtr &field);
    // NO when the list does not hold the field.
    bool removeField(const TAdmFieldDefPtr &field);
    // Puts the field right before or right after neighbour; NO when either is missing or they are
    // the same field.
    bool moveField(const TAdmFieldDefPtr &field, const TAdmFieldDefPtr &neighbour, bool after);
    // After part of a save ran, a field the reloaded table holds under its new name (a rename or
    // an addition that went through) is known by that name, so the next script compares it
    // instead of renaming or adding it again.
    void rebaseFieldsOn(const TAdmTable &reloaded);
    // The index or trigger by the name and owner it had when loaded.
    TAdmIndexPtr FindIndexOfOwner(const QString &name, const QString &owner) const;
    TAdmTriggerPtr FindTriggerOfOwner(const QString &name, const QString &owner) const;

    // Column order is never a change here.
    bool fieldSameOrder(const QList<TAdmFieldDefPtr> &, const TAdmTable *) const override { return true; }
    bool isNewTable() const override { return m_newTable; }
    void setNewTable(bool isNew) override { m_newTable = isNew; }
    int16_t GetPrikeyDegree() const override;
    bool hasPrimaryKey() const override { return GetPrikeyDegree() > 0; }
    void resetFollowingKeyOrder(int64_t position) override;
    void ResetGenerateTableSQLOptions() override;

    // The definition readers: each replaces what its list held.
    DefinitionRead GetFieldsInfo() override;
    DefinitionRead GetTableCommentInfo() override;
    DefinitionRead GetIndexesInfoWithUpdatePrimaryKeyInfo(bool) override;
    DefinitionRead GetForeignKeysInfo() override;
    DefinitionRead GetTriggersInfo() override;
    DefinitionRead GetExternalTable() override;
    DefinitionRead GetIndexOrganizedTable() override;
    // The readers' own statements; owner and table are literals.
    static QString triggersStatement(const QString &owner, const QString &table);
    static QString triggerOrderingStatement(const QString &owner, const QString &trigger);
    static QString externalTableStatement(const QString &owner, const QString &table);
    static QString indexOrganizedTableStatement(const QString &owner, const QString &table);

    bool empty() override;
    // The information pane's rows for the holder's server release, labels localised
    // (TAdmTable_oracle+Information.cpp), and the DDL pane's text as the server renders it.
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;
    // Duplication, maintenance, generated DDL and privileges (TAdmTable_oracle+Actions.cpp).
    bool _duplicateTo(TAdmObject *target, bool withData) override;
    // The copy a duplication into target creates, read from the dictionary with its constraint
    // names freed and its clashing index and trigger names changed; none for a table type that
    // cannot be duplicated (after the alert).
    std::shared_ptr<TAdmTable_oracle> duplicateCopy(TAdmSchema &target) const;
    // Index and trigger names are schema-wide: those a copy into target would clash with (the
    // owner's lists read again) take the first free "_copy" name; triggers of the own schema move
    // to target.
    void chooseFreeIndexAndTriggerNames(TAdmSchema &target);
    // A maintenance action word of the main window, run on the holder's connection.
    using TAdmTable::runAlterAction;
    bool runAlterAction(const QString &action);
    static QString maintenanceStatement(const QString &action, const QString &schema, const QString &table,
                                        const SQLContext *context);
    static QList<int> supportedPrivileges(SQLConnectionBase *connection);
    QStringList GetSupportedPrivs() const override;
    QString obtainObjectDDLWithIndex(bool withIndex, bool includeComment) const override;

    // The DDL generator (TAdmTable_oracle+DDL.cpp): CREATE TABLE of a new table, or the ordered
    // ALTER script that brings the base table (as loaded) in line with this one. Statements carry no
    // semicolon; pieces that go inside one statement are fragments. Index pieces are statements
    // each followed by ";\n".
    QString GetAddChangeFieldSQLWithPrimaryKey(bool withPrimaryKey, bool reorder,
                                               const TAdmTable *originalTable) const override;
    QString GetDropFieldSQL(const TAdmTable *originalTable) const override;
    using TAdmTable::GetDropFieldSQL;
    QStringList GetRenameFieldArray() const override;
    QStringList GetCommentSQL(const TAdmTable *originalTable) const override;
    QString GetDropPrimaryKeySQL(const TAdmTable *originalTable) const override;
    QString GetAddChangePrimaryKeySQL(const TAdmTable *originalTable) const override;
    using TAdmTable::GetDropPrimaryKeySQL;
    QString GetAddChangeForeignKeySQL(const TAdmTable *originalTable) const override;
    QString GetDropForeignKeySQL(const TAdmTable *originalTable) const override;
    using TAdmTable::GetDropForeignKeySQL;
    // Kind 0 uniques and checks, 1 uniques only, 2 checks only.
    QString GetAddChangeConstraintSQL(const TAdmTable *originalTable, int kind) const override;
    QString GetDropConstraintSQL(const TAdmTable *originalTable, int kind) const override;
    using TAdmTable::GetDropConstraintSQL;
    QString GetAddChangeIndexSQL(bool flag, const TAdmTable *originalTable) const override;
    using TAdmTable::GetAddChangeIndexSQL;
    QString GetDropIndexSQL(const TAdmTable *originalTable) const override;
    using TAdmTable::GetDropIndexSQL;
    QStringList GetAddChangeTriggerSQL(const TAdmTable *originalTable) const override;
    QStringList GetDropTriggerSQL(const TAdmTable *originalTable) const override;
    using TAdmTable::GetDropTriggerSQL;
    QString GetTableCommentSQL(const TAdmTable *originalTable) const override;
    // The table-level clauses against the base table (nil or a new table: the CREATE form), in
    // TAdmTable_oracle+Clauses.cpp. Options are the texts after CREATE TABLE's closing parenthesis
    // or after the ALTER TABLE head (a move to another tablespace comes first, alone).
    QStringList GetTableOptionsSQL(const TAdmTable *base) const override;
    QString GetNormalPhysicalAttributesSQL(const TAdmTable *base) const override;
    QString GetOverflowPhysicalAttributesSQL(const TAdmTable *base) const override;
    QString GetAddChangeExternalPropertiesSQL(const TAdmTable *base) const override;
    QString GetAddChangeIndexOrganizedSQL(const TAdmTable *base) const override;
    bool PrepareAlterSQL(QStringList *statements, QStringList *followUp,
                         const TAdmTable *originalTable) override;
    using TAdmTable::PrepareAlterSQL;
    // The statements an ordinary table with these edits would get that this table's kind does not:
    // a temporary or clustered table is given only its index, trigger and comment statements, so
    // its other edits have no statement to travel in. Empty for the kinds written in full.
    QStringList AlterSQLItsKindCannotSend(const TAdmTable *originalTable);

#define KORVANE_ORACLE_STORED_PROPERTY(Type, getter, Setter, fallback)                                       \
    Type getter() const override                                                                             \
    {                                                                                                        \
        return m_properties.getter;                                                                          \
    }                                                                                                        \
    void set##Setter(const Type &value) override                                                             \
    {                                                                                                        \
        const Type previous = m_properties.getter;                                                           \
        m_properties.getter = value;                                                                         \
        didSet(&Properties::getter, previous);                                                               \
    }
    KORVANE_ORACLE_SHARED_TABLE_PROPERTIES(KORVANE_ORACLE_STORED_PROPERTY)
    KORVANE_ORACLE_TABLE_PROPERTIES(KORVANE_ORACLE_STORED_PROPERTY)
#undef KORVANE_ORACLE_STORED_PROPERTY
    // Dictionary texts: NULL or blanks give 0, a leading integer (after blanks) is stored, and any
    // other text (DEFAULT) leaves the value as it was.
    void setDegreeWithString(const QString &text) override
    {
        m_properties.degree = CatalogLeadingInteger(text, m_properties.degree);
    }
    void setInstancesWithString(const QString &text) override
    {
        m_properties.instances = CatalogLeadingInteger(text, m_properties.instances);
    }

private:
    SQLConnectionBase *holderConnection() const;
    const SQLContext *clauseContext() const;
    // The degree a base table lacks: that of a table nobody set one on.
    int64_t baseDegree(const TAdmTable *base) const;
    QList<QPair<QString, QString>> informationRows() const;
    // The rows of a settings statement (owner, table) on the table's connection, and how the read
    // ended (a failure for a table without a holder or connection).
    DefinitionRead settingsRows(QString (*statement)(const QString &, const QString &),
                                QVariantList *rows) const;
    // The quoted table, schema-qualified when the options ask for it.
    QString tableReference() const;
    // The base to compare with: none for a new table.
    const TAdmTable_oracle *comparedBase(const TAdmTable *originalTable) const;
    QList<TAdmConstraintDefPtr> constraintsOfKind(int kind) const;
    QString triggerName(const TAdmTrigger &trigger) const;

#define KORVANE_ORACLE_PROPERTY_FIELD(Type, getter, Setter, fallback) Type getter = fallback;
    struct Properties
    {
        KORVANE_ORACLE_SHARED_TABLE_PROPERTIES(KORVANE_ORACLE_PROPERTY_FIELD)
        KORVANE_ORACLE_TABLE_PROPERTIES(KORVANE_ORACLE_PROPERTY_FIELD)
    };
#undef KORVANE_ORACLE_PROPERTY_FIELD
    template <class T> void didSet(T Properties::*, const T &) {}
    // A table turned index-organized starts from an empty overflow segment; setting the type it has
    // keeps the segment's attributes.
    void didSet(int32_t Properties::*member, int32_t previous);

    QList<TAdmFieldDefPtr> m_fields;
    QList<TAdmIndexPtr> m_indexes;
    QList<TAdmForeignKeyDefPtr> m_foreignKeys;
    QList<TAdmConstraintDefPtr> m_uniques, m_checks;
    QList<TAdmTriggerPtr> m_triggers;
    TAdmPrimaryKeyDefPtr m_primaryKey;
    bool m_newTable = false;
    Properties m_properties;
};

// The statements of a generator's text of statements each followed by ";\n" (index pieces).
QStringList SplitGeneratedStatements(const QString &text);

// The server's schema of that exact name; none when it lists no such schema.
TAdmSchema *_locateSchemaInServer(TAdmServer *server, const QString &name);
