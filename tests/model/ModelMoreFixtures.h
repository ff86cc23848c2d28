#pragma once

// A closed connection of a server type and version, for model objects that only format text.

#include "access/SQLConnectionBase.h"

#include <memory>

inline std::shared_ptr<SQLConnectionBase> connectionOfType(int type, int version = 0)
{
    auto c = std::make_shared<SQLConnectionBase>();
    c->setServerType(type);
    c->version = version;
    return c;
}
