// Server users and roles: new ones and the selected ones open in their designers.

#include "mainwindow/KorvaneMain.h"
#include "mainwindow/WindowOpeners.h"
#include "model/TAdmServer.h"
#include "model/TAdmUser.h"
#include "model/oracle/TAdmGroup.h"

namespace {

// The designers come from the users-and-privileges library; without it nothing opens.
bool openDesigner(const TAdmObjectPtr &model)
{
    return HasSecurityDesignerOpener() && OpenSecurityDesigner(model);
}

} // namespace

TAdmServerPtr KorvaneMain::securityTarget(const TAdmObjectPtr &passed) const
{
    if (auto server = std::dynamic_pointer_cast<TAdmServer>(passed))
        return server;
    return GetSelectedServer();
}

namespace {

// A new user or role of the connection in its designer; NO when none opened.
template <typename Model> bool designNew(const TAdmServerPtr &server)
{
    const auto model = Model::GetInstanceByContext(server->sqlConnection(), true);
    if (!model)
        return false;
    model->setServer(server);
    return openDesigner(model);
}

} // namespace

bool KorvaneMain::NewServerUser(const TAdmObjectPtr &passed)
{
    const TAdmServerPtr server = securityTarget(passed);
    if (!server)
        return false;
    const bool opened = designNew<TAdmUser>(server);
    if (!opened)
        showWindowNotBuilt();
    return opened;
}

bool KorvaneMain::NewServerRole(const TAdmObjectPtr &passed)
{
    const TAdmServerPtr server = securityTarget(passed);
    // Server roles exist on PostgreSQL and Oracle only.
    if (!server || (server->serverType() != 2 && server->serverType() != 3))
        return false;
    const bool opened = designNew<TAdmGroup>(server);
    if (!opened)
        showWindowNotBuilt();
    return opened;
}

bool KorvaneMain::DesignSecurityObject(int typeId, const TAdmObjectPtr &passed)
{
    TAdmObjectPtr object;
    if (std::dynamic_pointer_cast<TAdmUser>(passed) || std::dynamic_pointer_cast<TAdmGroup>(passed))
        object = passed;
    else
        object = GetSelectedAdmObjectOfType(typeId);
    if (!object) {
        // Nothing of the kind selected: a new one. Database users are created by other servers only.
        if (typeId == 113)
            return NewServerUser(nullptr);
        if (typeId == 114)
            return NewServerRole(nullptr);
        return false;
    }
    const bool opened = openDesigner(object);
    if (!opened)
        showWindowNotBuilt();
    return opened;
}
