#include "model/TAdmObjectSpace.h"

#include "model/TAdmQuery.h"
#include "model/TAdmTable.h"

TAdmTablePtr TAdmObjectSpace::valueInTablesWithName(const QString &name) const
{
    return FindTable(name);
}

std::shared_ptr<TAdmQuery> TAdmObjectSpace::valueInQueriesWithName(const QString &name) const
{
    return FindQuery(name);
}
