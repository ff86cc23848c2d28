#pragma once

// The privilege manager's class operations on the one privilege name table (model/PrivilegeTypes),
// usable without a window.

#include "model/PrivilegeTypes.h"

class PrivilegeManager
{
public:
    static int32_t GetTypeFromString(const QVariant &name, int32_t serverType, bool isServer)
    {
        return PrivilegeTypeFromString(name, serverType, isServer);
    }
    static QString GetStringFromPrivType(int32_t type, int32_t serverType)
    {
        return PrivilegeStringFromType(type, serverType);
    }
};
