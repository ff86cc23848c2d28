#pragma once

// A trigger of a table, as far as the table's lookups read it.

#include "model/TAdmObject.h"

class TAdmTrigger : public TAdmNamedObject
{
public:
    static std::shared_ptr<TAdmTrigger> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    // A working copy bound to the same context.
    std::shared_ptr<TAdmTrigger> copy() const;

    // The name as loaded; null for a trigger added in a designer.
    QString oldName;
};

using TAdmTriggerPtr = std::shared_ptr<TAdmTrigger>;
