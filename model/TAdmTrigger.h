#pragma once

// A trigger: its name, owner, holder schema, change status, DML events and timing. The generic
// answers are neutral; the Oracle trigger class (TAdmTrigger_oracle) is what the factory makes.

#include "model/TAdmObject.h"

class TAdmSchema;

class TAdmTrigger : public TAdmNamedObject, public DEMObject
{
public:
    // A new Oracle trigger bound to the context.
    static std::shared_ptr<TAdmTrigger> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 53; }
    // The working copy; the generic trigger copies its own fields.
    virtual std::shared_ptr<TAdmTrigger> copy() const;
    // -1 unchanged, 13 changed, 29 only the enabled state changed.
    virtual int compare(const TAdmTrigger &) const { return TAdmCompareUnchanged; }
    virtual QString getQuotedTriggerColumnList() const { return QStringLiteral(""); }

    // The holder schema is not owned (it owns its triggers).
    std::shared_ptr<TAdmSchema> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmSchema> &holder) { m_holder = holder; }
    QString holderName() const;
    TAdmObject *parentNode() const override;
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override;
    // Its own connection (the holder schema's).
    std::shared_ptr<SQLContext> contextForEntity() const override;

    QString owner() const { return m_owner; }
    void setOwner(const QString &v) { m_owner = v; }
    QString oldOwner() const { return m_oldOwner; }
    void setOldOwner(const QString &v) { m_oldOwner = v; }
    bool before() const { return m_before; }
    void setBefore(bool v) { m_before = v; }
    bool updateEvent() const { return m_updateEvent; }
    void setUpdateEvent(bool v) { m_updateEvent = v; }
    bool insertEvent() const { return m_insertEvent; }
    void setInsertEvent(bool v) { m_insertEvent = v; }
    bool deleteEvent() const { return m_deleteEvent; }
    void setDeleteEvent(bool v) { m_deleteEvent = v; }

    // The name as loaded; null for a trigger added in a designer.
    QString oldName;
    int32_t status = -1;

protected:
    void copyTriggerFieldsTo(TAdmTrigger &target) const;

private:
    std::weak_ptr<TAdmSchema> m_holder;
    QString m_owner = QStringLiteral("");
    QString m_oldOwner = QStringLiteral("");
    bool m_updateEvent = false, m_insertEvent = false, m_deleteEvent = false, m_before = false;
};

using TAdmTriggerPtr = std::shared_ptr<TAdmTrigger>;
