/*
 * Registers how user and role design tabs are made and how the main window reaches them. The
 * registry calls makeSecurityDesign with a request and gets a tab bound to the connection and
 * model, or null when the request does not fit. The opener starts from the object instead and lets
 * it open its own design.
 */
#include "designers/security/SecurityDesigners.h"

#include "Common/ServerType.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/security/RoleDesign.h"
#include "designers/security/UserDesign.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "mainwindow/SecurityOpeners.h"

namespace {

template <class Designer, class Model>
ObjectDesignerTab *makeSecurityDesign(const OracleDesignerRequest &request)
{
    auto model = std::dynamic_pointer_cast<Model>(request.object);
    // The cast also gives null for a missing object or one of the other kind, so a role request
    // never yields a user designer.
    if (!model || !request.connection || request.connection->serverType() != kServerTypeOracle)
        return nullptr;
    auto *designer = new Designer;
    designer->setSQLConnection(request.connection);
    // Decided at compile time, because the branch not taken would not compile: it calls the other
    // designer's setter.
    if constexpr (std::is_same_v<Model, TAdmUser_oracle>)
        designer->setUser(model);
    else
        designer->setRole(model);
    designer->setPrivilegeDesignDuplicateUserObjectName(request.privilegeSourceName);
    return designer;
}

} // namespace

void InstallSecurityDesigners()
{
    DesignerRegistry &registry = DesignerRegistry::shared();
    registry.registerDesigner(&UserDesign::staticMetaObject,
                              makeSecurityDesign<UserDesign_oracle, TAdmUser_oracle>);
    registry.registerDesigner(&RoleDesign::staticMetaObject,
                              makeSecurityDesign<RoleDesign_oracle, TAdmRole_oracle>);
    SetSecurityDesignerOpener([](const TAdmObjectPtr &object) {
        auto *designable = dynamic_cast<TAdmDesignableItem *>(object.get());
        auto *named = dynamic_cast<TAdmNamedObject *>(object.get());
        if (!designable || !named)
            return false;
        // A new account or role opens at once; one on the server goes by the window-instance policy.
        if (named->name().isEmpty())
            return designable->openDesignView(SharedMainWindowController());
        return object->performDesignAction(SharedMainWindowController());
    });
}
