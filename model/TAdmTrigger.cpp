#include "model/TAdmTrigger.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmTrigger_oracle.h"

std::shared_ptr<TAdmTrigger> TAdmTrigger::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmTrigger_oracle>(context);
}

bool TAdmTrigger::init()
{
    if (!TAdmNamedObject::init())
        return false;
    oldName = QString();
    status = -1;
    return true;
}

void TAdmTrigger::copyTriggerFieldsTo(TAdmTrigger &target) const
{
    target.setName(name());
    target.m_holder = m_holder;
    target.m_owner = m_owner;
    target.oldName = oldName;
    target.m_oldOwner = m_oldOwner;
    target.m_before = m_before;
    target.m_updateEvent = m_updateEvent;
    target.m_insertEvent = m_insertEvent;
    target.m_deleteEvent = m_deleteEvent;
    target.status = status;
}

std::shared_ptr<TAdmTrigger> TAdmTrigger::copy() const
{
    auto trigger = NewModelObject<TAdmTrigger>(getSQLContext());
    copyTriggerFieldsTo(*trigger);
    return trigger;
}

QString TAdmTrigger::holderName() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->name() : QString();
}

TAdmObject *TAdmTrigger::parentNode() const
{
    return holder().get();
}

std::shared_ptr<SQLConnectionBase> TAdmTrigger::sharedConnection() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->sharedConnection() : nullptr;
}

std::shared_ptr<SQLContext> TAdmTrigger::contextForEntity() const
{
    return sharedConnection();
}
