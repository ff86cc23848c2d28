#include "mainwindow/WindowOpeners.h"

namespace {

// The installed hook of each kind, found by its function type (a new hook of a type already here needs
// a type of its own).
template <typename Hook> Hook &hook()
{
    static Hook installed;
    return installed;
}

} // namespace

void SetSqlFileDialogFactory(SqlFileDialogFactory factory)
{
    hook<SqlFileDialogFactory>() = std::move(factory);
}

std::unique_ptr<SqlFileDialog> NewSqlFileDialog()
{
    return hook<SqlFileDialogFactory>() ? hook<SqlFileDialogFactory>()() : nullptr;
}

void SetAutosavingDelaySetter(std::function<void(double)> setter)
{
    hook<std::function<void(double)>>() = std::move(setter);
}

std::function<void(double)> AutosavingDelaySetter()
{
    return hook<std::function<void(double)>>();
}

void SetQueryTabOpener(QueryTabOpener opener)
{
    hook<QueryTabOpener>() = std::move(opener);
}

bool HasQueryTabOpener()
{
    return static_cast<bool>(hook<QueryTabOpener>());
}

bool OpenQueryTab(const QueryTabRequest &request)
{
    return hook<QueryTabOpener>() && request.query && hook<QueryTabOpener>()(request);
}

void SetTableDesignOpener(TableDesignOpener opener)
{
    hook<TableDesignOpener>() = std::move(opener);
}

bool HasTableDesignOpener()
{
    return static_cast<bool>(hook<TableDesignOpener>());
}

bool OpenTableDesign(const std::shared_ptr<TAdmTable> &table, bool newTable)
{
    return hook<TableDesignOpener>() && table && hook<TableDesignOpener>()(table, newTable);
}

void SetTransferWizardOpener(TransferWizardOpener opener)
{
    hook<TransferWizardOpener>() = std::move(opener);
}

bool HasTransferWizardOpener()
{
    return static_cast<bool>(hook<TransferWizardOpener>());
}

bool OpenTransferWizard(const TransferWizardRequest &request)
{
    return hook<TransferWizardOpener>() && hook<TransferWizardOpener>()(request);
}

void SetPrivilegeManagerOpener(PrivilegeManagerOpener opener)
{
    hook<PrivilegeManagerOpener>() = std::move(opener);
}

bool HasPrivilegeManagerOpener()
{
    return static_cast<bool>(hook<PrivilegeManagerOpener>());
}

bool OpenPrivilegeManager(const PrivilegeManagerRequest &request)
{
    return hook<PrivilegeManagerOpener>() && request.server && hook<PrivilegeManagerOpener>()(request);
}

void SetSecurityDesignerOpener(SecurityDesignerOpener opener)
{
    hook<SecurityDesignerOpener>() = std::move(opener);
}

bool HasSecurityDesignerOpener()
{
    return static_cast<bool>(hook<SecurityDesignerOpener>());
}

bool OpenSecurityDesigner(const TAdmObjectPtr &userOrRole)
{
    return hook<SecurityDesignerOpener>() && userOrRole && hook<SecurityDesignerOpener>()(userOrRole);
}
