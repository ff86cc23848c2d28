#pragma once

// The connection the object model holds. Model objects work on the access layer's connection base;
// new connections are SQLConnection objects (the Oracle driver's connection class) unless a factory
// set with SetModelConnectionFactory makes them (tests put a scripted socket behind them).

#include "access/SQLConnectionBase.h"

#include <functional>
#include <memory>

class SQLConnection;
class TAdmObject;

using ModelConnectionFactory = std::function<std::shared_ptr<SQLConnectionBase>(int32_t serverType)>;

// A new, closed connection for the server type.
std::shared_ptr<SQLConnectionBase> NewConnectionForServerType(int32_t serverType);
// Replaces the factory (an empty function restores the built-in one); answers the previous factory.
ModelConnectionFactory SetModelConnectionFactory(ModelConnectionFactory factory);

// Whether names compare case-sensitively on the connection: Oracle and PostgreSQL yes, SQLite and
// SQL Server no, MySQL and MariaDB yes until the server says otherwise.
bool ConnectionIsCaseSensitive(const SQLContext *connection);

// Makes the schema current on the connection (reconnecting when needed); false when it could not.
bool ConnectionSelectDB(SQLConnectionBase *connection, const QString &name);

// True when the connection's last error text is empty: how model statements decide success.
bool ConnectionSucceeded(SQLConnectionBase *connection);

// A new, closed connection with the settings of a saved connection's or object space's connection, on
// the schema's name when the object is a schema; null when the object has no such connection.
std::shared_ptr<SQLConnection> CloneObjectSpaceConnection(TAdmObject *serverOrObjectSpace);
