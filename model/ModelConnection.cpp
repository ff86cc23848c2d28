/*
 * Makes, switches, checks and copies the connections that model objects work on. New connections
 * come from a replaceable factory, so the helpers accept the common base class and cast to
 * SQLConnection where they need what that class alone offers. Any other class takes a plainer path
 * through the base interface and its socket.
 */
#include "model/ModelConnection.h"

#include "Common/ServerType.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/EntityKinds.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"

#include "platform/Hook.h"
#include "platform/Task.h"

namespace {

// A test seam: empty in the program, which makes its connections itself.
Hook<ModelConnectionFactory> g_factory("ModelConnectionFactory");

} // namespace

std::shared_ptr<SQLConnectionBase> NewConnectionForServerType(int32_t serverType)
{
    // Takes a copy of the factory, so the one tested is the one called even if another is set
    // meanwhile.
    if (const ModelConnectionFactory factory = g_factory.get())
        return factory(serverType);
    return std::make_shared<SQLConnection>(serverType);
}

ModelConnectionFactory SetModelConnectionFactory(ModelConnectionFactory factory)
{
    return g_factory.set(std::move(factory));
}

bool ConnectionIsCaseSensitive(const SQLContext *connection)
{
    // With no connection to ask, names are held to differ by case.
    if (!connection)
        return true;
    // The Oracle connection class knows (and caches) the server's own rule.
    if (auto sql = dynamic_cast<const SQLConnection *>(connection))
        return const_cast<SQLConnection *>(sql)->isCaseSensitive();
    // Reached by connections of other classes, such as a factory may make; the server type alone
    // decides.
    switch (connection->serverType()) {
    case kServerTypeSQLite:
    case kServerTypeSQLServer:
        return false;
    default:
        return true;
    }
}

bool ConnectionSelectDB(SQLConnectionBase *connection, const QString &name)
{
    if (!connection)
        return false;
    if (auto sql = dynamic_cast<SQLConnection *>(connection)) {
        // On the connection's worker in a command's wait, at once elsewhere, as the loaders' reads.
        bool selected = false;
        // The lambda writes to a local by reference, which is valid because this call returns
        // after the lambda has run.
        RunOnWorkerAndWait(sql->serialWorker(), [&] { selected = sql->selectDB(name); });
        return selected;
    }
    // No schema is asked for and none is set, so this succeeds without opening the connection. An
    // empty name with a default schema set still goes on to the socket.
    if (name.isEmpty() && connection->getDefaultSchema().isEmpty())
        return true;
    if (!connection->isConnected() && !connection->connect())
        return false;
    DBSocketBase *socket = connection->socket();
    if (!socket || !socket->switchSqlSchema(name))
        return false;
    // Recorded after the socket has accepted the switch, so a refused name is not kept as the
    // default.
    connection->setDefaultSchema(name);
    return true;
}

bool ConnectionSucceeded(SQLConnectionBase *connection)
{
    return connection && connection->getLastErrorMessage().isEmpty();
}

std::shared_ptr<SQLConnection> CloneObjectSpaceConnection(TAdmObject *object)
{
    std::shared_ptr<SQLConnectionBase> source;
    if (auto *server = dynamic_cast<TAdmServer *>(object))
        source = server->sqlConnection();
    else if (auto *space = dynamic_cast<TAdmObjectSpace *>(object))
        source = space->sqlConnection();
    // Casting a null pointer gives null, so an object of another kind, a holder without a
    // connection and a connection of another class all end in the null return below.
    auto connection = std::dynamic_pointer_cast<SQLConnection>(source);
    if (!connection)
        return nullptr;
    auto clone = std::make_shared<SQLConnection>(0);
    CopyConnectionConfig(clone.get(), connection.get());
    if (auto *schema = dynamic_cast<TAdmSchema *>(FilterSchemaOnly(object)))
        clone->setDefaultSchema(schema->name());
    return clone;
}
