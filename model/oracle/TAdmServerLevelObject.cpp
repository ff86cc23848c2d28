/*
 * Resolves the weakly held server on each call; once it is gone, both methods return null.
 */
#include "model/oracle/TAdmServerLevelObject.h"

#include "model/TAdmServer.h"

TAdmObject *TAdmServerLevelObject::server() const
{
    return serverObject();
}

std::shared_ptr<SQLConnectionBase> TAdmServerLevelObject::sharedConnection() const
{
    auto s = m_server.lock();
    return s ? s->sqlConnection() : nullptr;
}
