#pragma once

// The Oracle table class, as far as the object model needs it today: it stores the definition
// lists, the primary key and the main table properties, commits after empty, copies tables, and
// builds the CREATE or ALTER script of its columns and primary key against the table as loaded. The
// Oracle server model completes it (indexes, constraints, triggers, physical attributes, ...).

#include "model/TAdmTable.h"

class TAdmTable_oracle : public TAdmTable
{
public:
    bool init() override;
    std::shared_ptr<TAdmTable> cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const override;

    QList<TAdmFieldDefPtr> GetFieldDefs() const override { return m_fields; }
    QList<TAdmForeignKeyDefPtr> GetForeignKeyDefs() const override { return m_foreignKeys; }
    QList<TAdmConstraintDefPtr> GetUniqueDefs() const override { return m_uniques; }
    QList<TAdmConstraintDefPtr> GetCheckDefs() const override { return m_checks; }
    TAdmPrimaryKeyDefPtr primaryKeyDef() const override { return m_primaryKey; }
    void setPrimaryKeyDef(const TAdmPrimaryKeyDefPtr &key) override { m_primaryKey = key; }
    void addField(const TAdmFieldDefPtr &field) { m_fields.append(field); }
    void addForeignKey(const TAdmForeignKeyDefPtr &key) { m_foreignKeys.append(key); }

    bool isNewTable() const override { return m_newTable; }
    void setNewTable(bool isNew) override { m_newTable = isNew; }
    int16_t GetPrikeyDegree() const override;
    bool hasPrimaryKey() const override { return GetPrikeyDegree() > 0; }
    void resetFollowingKeyOrder(int64_t position) override;
    void ResetGenerateTableSQLOptions() override;

    bool empty() override;
    bool _duplicateTo(TAdmObject *target, bool withData) override;

    QString GetAddChangeFieldSQLWithPrimaryKey(bool withPrimaryKey, bool reorder, const TAdmTable *originalTable) const override;
    QString GetDropPrimaryKeySQL(const TAdmTable *originalTable) const override;
    QString GetAddChangePrimaryKeySQL(const TAdmTable *originalTable) const override;
    QStringList GetRenameFieldArray() const override;
    bool PrepareAlterSQL(QStringList *statements, QStringList *followUp, const TAdmTable *originalTable) override;
    using TAdmTable::PrepareAlterSQL;

    QVariant rows() const override { return m_rows; }
    void setRows(const QVariant &rows) override { m_rows = rows; }
    QString owner() const override { return m_owner; }
    void setOwner(const QString &owner) override { m_owner = owner; }
    QString tableSpace() const override { return m_tableSpace; }
    void setTableSpace(const QString &space) override { m_tableSpace = space; }
    QString comment() const override { return m_comment; }
    void setComment(const QString &comment) override { m_comment = comment; }
    int32_t tableTypeID() const override { return m_tableTypeID; }
    void setTableTypeID(int32_t id) override { m_tableTypeID = id; }

private:
    QStringList fieldClauses(bool withPrimaryKey, const TAdmTable *originalTable) const;

    QList<TAdmFieldDefPtr> m_fields;
    QList<TAdmForeignKeyDefPtr> m_foreignKeys;
    QList<TAdmConstraintDefPtr> m_uniques, m_checks;
    TAdmPrimaryKeyDefPtr m_primaryKey;
    bool m_newTable = false;
    QVariant m_rows;
    QString m_owner = QStringLiteral(""), m_tableSpace = QStringLiteral(""), m_comment = QStringLiteral("");
    int32_t m_tableTypeID = 1;
};
