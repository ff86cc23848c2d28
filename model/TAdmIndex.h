#pragma once

// An index: its name, type number, change status, holder schema and connection, and its indexed
// columns. The generic answers are neutral; the factory makes the Oracle index class
// (TAdmIndex_oracle), which keeps every Oracle property.

#include "model/TAdmObject.h"

#include <QVariantList>

class TAdmSchema;

class TAdmIndex : public TAdmNamedObject, public DEMObject
{
public:
    static constexpr int32_t PrimaryKeyType = 255;

    // A new Oracle index bound to the context.
    static std::shared_ptr<TAdmIndex> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 55; }
    // A working copy bound to the same context.
    virtual std::shared_ptr<TAdmIndex> copy() const;

    // The indexed columns as text: quoted names with their collation and order, joined by ", ".
    virtual QString getListFromColumns() const;
    // "itNormal", "itUnique", ... of the type number.
    QString typeString() const;

    // The holder schema is not owned (it owns its indexes).
    std::shared_ptr<TAdmSchema> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmSchema> &holder) { m_holder = holder; }
    QString holderName() const;
    std::shared_ptr<SQLConnectionBase> connection() const { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    TAdmObject *parentNode() const override;
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    // The holder schema's connection.
    std::shared_ptr<SQLContext> contextForEntity() const override;

    // The name as loaded; null for an index added in a designer.
    QString oldname;
    // The constraint behind the index; empty for a plain index.
    QString constraintSymbol = QStringLiteral("");
    int32_t type = 1;
    // -1 untouched, 12 added, 9 to be dropped.
    int32_t status = -1;
    // Entries with "column", "order" (and "collate" where the server has one).
    QVariantList columns;

protected:
    void copyIndexFieldsTo(TAdmIndex &target) const;

private:
    std::weak_ptr<TAdmSchema> m_holder;
    std::shared_ptr<SQLConnectionBase> m_connection;
};

using TAdmIndexPtr = std::shared_ptr<TAdmIndex>;
