#include "query/PrivateConnection.h"

#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"

std::unique_ptr<SQLConnection> NewConnectionLike(SQLConnection *source)
{
    auto connection = std::make_unique<SQLConnection>(source ? source->serverType() : 0);
    CopyConnectionConfig(connection.get(), source);
    return connection;
}
