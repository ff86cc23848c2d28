#pragma once

// The privilege manager and the user and role designers a command opens (WindowOpeners.h).

#include "model/TAdmObject.h"

#include <functional>
#include <memory>

class TAdmServer;

// The privilege manager on a connection, with an object to select (none: nothing selected), and
// the user and role designers on a user or role model (new ones are marked new). Each opens a new
// window every time.
struct PrivilegeManagerRequest
{
    std::shared_ptr<TAdmServer> server;
    TAdmObjectPtr select;
};
using PrivilegeManagerOpener = std::function<bool(const PrivilegeManagerRequest &request)>;
void SetPrivilegeManagerOpener(PrivilegeManagerOpener opener);
bool HasPrivilegeManagerOpener();
bool OpenPrivilegeManager(const PrivilegeManagerRequest &request);
// The designer of a user (TAdmUser) or role (TAdmGroup) model; a new one has no name yet.
using SecurityDesignerOpener = std::function<bool(const TAdmObjectPtr &userOrRole)>;
void SetSecurityDesignerOpener(SecurityDesignerOpener opener);
bool HasSecurityDesignerOpener();
bool OpenSecurityDesigner(const TAdmObjectPtr &userOrRole);
