#pragma once

// The base of saved jobs held by a connection, database or schema, as far as the object model
// needs it today (name and holder); the profile files are added with the profile issue.

#include "model/TAdmObject.h"

class TAdmProfile : public TAdmNamedObject
{
public:
    void initWithNameHolder(const QString &name, const std::shared_ptr<TAdmObject> &holder)
    {
        setName(name);
        m_holder = holder;
    }
    std::shared_ptr<TAdmObject> holder() const { return m_holder.lock(); }
    std::shared_ptr<SQLContext> contextForEntity() const override
    {
        const std::shared_ptr<TAdmObject> h = holder();
        return h ? h->contextForEntity() : nullptr;
    }

private:
    std::weak_ptr<TAdmObject> m_holder;
};
