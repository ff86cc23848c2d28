#pragma once

// What the objects of a connection's own lists (roles, tablespaces) share: the connection object
// that holds them, not owned, and its connection, through which they run their statements.

#include "access/SQLConnectionBase.h"
#include "model/TAdmObject.h"

class TAdmServer;

class TAdmServerLevelObject : public TAdmNamedObject, public DEMObject
{
public:
    TAdmServer *serverObject() const { return m_server.lock().get(); }
    void setServer(const std::shared_ptr<TAdmServer> &server) { m_server = server; }
    TAdmObject *server() const override;
    TAdmObject *parentNode() const override { return server(); }
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override;
    std::shared_ptr<SQLContext> contextForEntity() const override { return sharedConnection(); }

protected:
    std::shared_ptr<TAdmServer> lockedServer() const { return m_server.lock(); }

private:
    std::weak_ptr<TAdmServer> m_server;
};
