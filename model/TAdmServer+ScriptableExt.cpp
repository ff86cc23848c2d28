#include "model/TAdmServer.h"

QString TAdmServer::getName() const
{
    return name();
}

TAdmObjectSpacePtr TAdmServer::valueInDatabasesWithName(const QString &name) const
{
    for (const TAdmObjectSpacePtr &database : databases())
        if (database && database->name() == name)
            return database;
    return nullptr;
}
