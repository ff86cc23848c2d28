#pragma once

// A schema whose operator classes are fixed names, counting how often it is asked to load them.
#include "model/TAdmSchema.h"

#include <QStringList>

class OperatorClassSchema : public TAdmSchema
{
public:
    QStringList names;
    int loads = 0;
    void GetOperatorClasses(bool) override { ++loads; }
    QList<TAdmNamedObjectPtr> operclasses() const override
    {
        QList<TAdmNamedObjectPtr> list;
        for (const QString &name : names) {
            auto opClass = std::make_shared<OperatorClassSchema>();
            opClass->setName(name);
            list << opClass;
        }
        return list;
    }
};
