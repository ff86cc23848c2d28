#pragma once

// The name and the connection of any model object the tree and the list show.

#include "model/TAdmObject.h"
#include "model/TAdmServer.h"

// Empty for an object without a name.
inline QString NameOf(const TAdmObject *object)
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    return named ? named->name() : QString();
}

// A connection is its own; null for an object outside any.
inline TAdmServerPtr ServerOf(const TAdmObject *object)
{
    const auto shared = [](const TAdmObject *o) { return const_cast<TAdmObject *>(o)->shared_from_this(); };
    if (auto *server = dynamic_cast<const TAdmServer *>(object))
        return std::static_pointer_cast<TAdmServer>(shared(server));
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    return named && named->server() ? std::dynamic_pointer_cast<TAdmServer>(shared(named->server()))
                                    : nullptr;
}
