#pragma once

#include <memory>

class SQLConnection;

// A new, unconnected connection of the source's server type with its settings copied
// (CopyConnectionConfig); server type 0 without a source.
std::unique_ptr<SQLConnection> NewConnectionLike(SQLConnection *source);
