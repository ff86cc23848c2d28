#include "model/TAdmTrigger.h"

std::shared_ptr<TAdmTrigger> TAdmTrigger::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmTrigger>(context);
}

bool TAdmTrigger::init()
{
    if (!TAdmNamedObject::init())
        return false;
    oldName = QString();
    return true;
}

std::shared_ptr<TAdmTrigger> TAdmTrigger::copy() const
{
    auto trigger = GetInstanceByContext(getSQLContext());
    trigger->setName(name());
    trigger->oldName = oldName;
    return trigger;
}
