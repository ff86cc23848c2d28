#include "mainwindow/WindowOpeners.h"

namespace {

QueryTabOpener &queryTabs()
{
    static QueryTabOpener opener;
    return opener;
}

TransferWizardOpener &wizards()
{
    static TransferWizardOpener opener;
    return opener;
}

SqlFileDialogFactory &sqlFileDialogs()
{
    static SqlFileDialogFactory factory;
    return factory;
}

TableDesignOpener &tableDesigners()
{
    static TableDesignOpener opener;
    return opener;
}

std::function<void(double)> &autosavingDelaySetter()
{
    static std::function<void(double)> setter;
    return setter;
}

} // namespace

void SetSqlFileDialogFactory(SqlFileDialogFactory factory)
{
    sqlFileDialogs() = std::move(factory);
}

std::unique_ptr<SqlFileDialog> NewSqlFileDialog()
{
    return sqlFileDialogs() ? sqlFileDialogs()() : nullptr;
}

void SetAutosavingDelaySetter(std::function<void(double)> setter)
{
    autosavingDelaySetter() = std::move(setter);
}

std::function<void(double)> AutosavingDelaySetter()
{
    return autosavingDelaySetter();
}

void SetQueryTabOpener(QueryTabOpener opener)
{
    queryTabs() = std::move(opener);
}

bool HasQueryTabOpener()
{
    return static_cast<bool>(queryTabs());
}

bool OpenQueryTab(const QueryTabRequest &request)
{
    return queryTabs() && request.query && queryTabs()(request);
}

void SetTableDesignOpener(TableDesignOpener opener)
{
    tableDesigners() = std::move(opener);
}

bool HasTableDesignOpener()
{
    return static_cast<bool>(tableDesigners());
}

bool OpenTableDesign(const std::shared_ptr<TAdmTable> &table, bool newTable)
{
    return tableDesigners() && table && tableDesigners()(table, newTable);
}

void SetTransferWizardOpener(TransferWizardOpener opener)
{
    wizards() = std::move(opener);
}

bool HasTransferWizardOpener()
{
    return static_cast<bool>(wizards());
}

bool OpenTransferWizard(const TransferWizardRequest &request)
{
    return wizards() && wizards()(request);
}

namespace {

PrivilegeManagerOpener &privilegeManagers()
{
    static PrivilegeManagerOpener opener;
    return opener;
}

SecurityDesignerOpener &securityDesigners()
{
    static SecurityDesignerOpener opener;
    return opener;
}

} // namespace

void SetPrivilegeManagerOpener(PrivilegeManagerOpener opener)
{
    privilegeManagers() = std::move(opener);
}

bool HasPrivilegeManagerOpener()
{
    return static_cast<bool>(privilegeManagers());
}

bool OpenPrivilegeManager(const PrivilegeManagerRequest &request)
{
    return privilegeManagers() && request.server && privilegeManagers()(request);
}

void SetSecurityDesignerOpener(SecurityDesignerOpener opener)
{
    securityDesigners() = std::move(opener);
}

bool HasSecurityDesignerOpener()
{
    return static_cast<bool>(securityDesigners());
}

bool OpenSecurityDesigner(const TAdmObjectPtr &userOrRole)
{
    return securityDesigners() && userOrRole && securityDesigners()(userOrRole);
}
