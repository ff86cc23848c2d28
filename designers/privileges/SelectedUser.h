#pragma once

// A user or role offered in the privilege manager's grantee list.

#include <memory>

class TAdmNamedObject;

struct SelectedUser
{
    std::shared_ptr<TAdmNamedObject> user;
    bool selected = false;
};
