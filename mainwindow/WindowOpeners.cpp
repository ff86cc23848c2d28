/*
 * Holds one process-wide hook for each window or service that commands reach without knowing the
 * library behind it. A setter moves a function into its hook at start, and the matching open or
 * start function later forwards a request to it and hands back its answer. Where a request cannot
 * do without a certain object, that object is tested first, so the installed function does not
 * receive it as null. The Has functions let a command find out beforehand whether anything is
 * installed.
 */
#include "mainwindow/WindowOpeners.h"

#include "platform/Hook.h"

namespace {

// The hooks are private to this unit, so other code can reach them only through the functions
// below.
Hook<SqlFileDialogFactory> g_sqlFileDialog("SqlFileDialogFactory");
Hook<std::function<void(double)>> g_autosavingDelay("AutosavingDelaySetter");
Hook<std::function<void()>> g_autosaveRecovery("AutosaveRecoveryOffer");
Hook<QueryTabOpener> g_queryTab("QueryTabOpener");
Hook<TableDesignOpener> g_tableDesign("TableDesignOpener");
Hook<TransferWizardOpener> g_transferWizard("TransferWizardOpener");
Hook<PrivilegeManagerOpener> g_privilegeManager("PrivilegeManagerOpener");
Hook<SecurityDesignerOpener> g_securityDesigner("SecurityDesignerOpener");
Hook<DebuggerStarter> g_debugger("DebuggerStarter");
Hook<std::function<bool()>> g_debuggerRunning("DebuggerRunningProbe");
Hook<DatabaseFindOpener> g_databaseFind("DatabaseFindOpener");
Hook<ServerMonitorOpener> g_serverMonitor("ServerMonitorOpener");
Hook<ModelImportWizardOpener> g_modelImportWizard("ModelImportWizardOpener");
Hook<DataTransferOpener> g_dataTransfer("DataTransferOpener");
Hook<DataSynchronizeOpener> g_dataSynchronize("DataSynchronizeOpener");
Hook<StructureSynchronizeOpener> g_structureSynchronize("StructureSynchronizeOpener");

} // namespace

// The function is taken by value and moved on, so a caller passing a temporary causes no copy
// here; the other setters do the same.
void SetSqlFileDialogFactory(SqlFileDialogFactory factory)
{
    g_sqlFileDialog.set(std::move(factory));
}

// The caller owns the dialog it gets.
std::unique_ptr<SqlFileDialog> NewSqlFileDialog()
{
    return g_sqlFileDialog.call();
}

void SetAutosavingDelaySetter(std::function<void(double)> setter)
{
    g_autosavingDelay.set(std::move(setter));
}

void SetAutosaveRecoveryOffer(std::function<void()> offer)
{
    g_autosaveRecovery.set(std::move(offer));
}

// Does nothing when no offer is installed, so it can be called without a check.
void OfferAutosaveRecovery()
{
    if (g_autosaveRecovery.has())
        g_autosaveRecovery.call();
}

// Hands out the function itself instead of calling it. It can be empty, so test it before the
// call, as DebuggerIsRunning does with its probe.
std::function<void(double)> AutosavingDelaySetter()
{
    return g_autosavingDelay.get();
}

void SetQueryTabOpener(QueryTabOpener opener)
{
    g_queryTab.set(std::move(opener));
}

bool HasQueryTabOpener()
{
    return g_queryTab.has();
}

// The && stops at a null query, so the opener is not called for one and the answer is false.
bool OpenQueryTab(const QueryTabRequest &request)
{
    return request.query && g_queryTab.call(request);
}

void SetTableDesignOpener(TableDesignOpener opener)
{
    g_tableDesign.set(std::move(opener));
}

bool HasTableDesignOpener()
{
    return g_tableDesign.has();
}

// A new table needs a model object as well: a null table answers false whatever newTable says.
bool OpenTableDesign(const std::shared_ptr<TAdmTable> &table, bool newTable)
{
    return table && g_tableDesign.call(table, newTable);
}

void SetTransferWizardOpener(TransferWizardOpener opener)
{
    g_transferWizard.set(std::move(opener));
}

bool HasTransferWizardOpener()
{
    return g_transferWizard.has();
}

// Nothing is tested here, since which fields matter depends on the use: an import, an export of
// one object, a selection or a saved profile. The opener has to sort that out.
bool OpenTransferWizard(const TransferWizardRequest &request)
{
    return g_transferWizard.call(request);
}

void SetPrivilegeManagerOpener(PrivilegeManagerOpener opener)
{
    g_privilegeManager.set(std::move(opener));
}

bool HasPrivilegeManagerOpener()
{
    return g_privilegeManager.has();
}

// Answers false for a request without a server, before the opener is reached.
bool OpenPrivilegeManager(const PrivilegeManagerRequest &request)
{
    return request.server && g_privilegeManager.call(request);
}

void SetSecurityDesignerOpener(SecurityDesignerOpener opener)
{
    g_securityDesigner.set(std::move(opener));
}

bool HasSecurityDesignerOpener()
{
    return g_securityDesigner.has();
}

// A null user or role answers false without reaching the designer.
bool OpenSecurityDesigner(const TAdmObjectPtr &userOrRole)
{
    return userOrRole && g_securityDesigner.call(userOrRole);
}

void SetDebuggerStarter(DebuggerStarter starter)
{
    g_debugger.set(std::move(starter));
}

bool HasDebuggerStarter()
{
    return g_debugger.has();
}

// Needs a connection and an installed starter; if either is missing the answer is false and
// nothing is started.
bool StartDebugger(const DebugRunRequest &request)
{
    return request.connection && g_debugger.has() && g_debugger.call(request);
}

void SetDebuggerRunningProbe(std::function<bool()> probe)
{
    g_debuggerRunning.set(std::move(probe));
}

// The probe is copied out first, so the copy being called stays whole even if the hook is set
// again meanwhile. With no probe the debugger counts as not running.
bool DebuggerIsRunning()
{
    const std::function<bool()> probe = g_debuggerRunning.get();
    return probe && probe();
}

void SetDatabaseFindOpener(DatabaseFindOpener opener)
{
    g_databaseFind.set(std::move(opener));
}

bool HasDatabaseFindOpener()
{
    return g_databaseFind.has();
}

// A null schema answers false without opening a window.
bool OpenDatabaseFind(const std::shared_ptr<TAdmSchema> &schema)
{
    return schema && g_databaseFind.call(schema);
}

void SetServerMonitorOpener(ServerMonitorOpener opener)
{
    g_serverMonitor.set(std::move(opener));
}

bool HasServerMonitorOpener()
{
    return g_serverMonitor.has();
}

// Testing has() first makes a missing opener answer false, the same as an opener that showed
// nothing.
bool OpenServerMonitor()
{
    return g_serverMonitor.has() && g_serverMonitor.call();
}

void SetModelImportWizardOpener(ModelImportWizardOpener opener)
{
    g_modelImportWizard.set(std::move(opener));
}

bool HasModelImportWizardOpener()
{
    return g_modelImportWizard.has();
}

int OpenModelImportWizard()
{
    // The wizard's own codes include 0 for a cancel, so a missing opener needs a value apart from
    // it.
    return g_modelImportWizard.has() ? g_modelImportWizard.call() : -1;
}

void SetDataTransferOpener(DataTransferOpener opener)
{
    g_dataTransfer.set(std::move(opener));
}

bool HasDataTransferOpener()
{
    return g_dataTransfer.has();
}

// The request goes on unchecked: the opener must be ready for a null server as well as an empty
// schema.
bool OpenDataTransfer(const DataTransferRequest &request)
{
    return g_dataTransfer.has() && g_dataTransfer.call(request);
}

void SetDataSynchronizeOpener(DataSynchronizeOpener opener)
{
    g_dataSynchronize.set(std::move(opener));
}

bool HasDataSynchronizeOpener()
{
    return g_dataSynchronize.has();
}

// As with data transfer, only the opener's presence is tested, not the server in the request.
bool OpenDataSynchronize(const DataSynchronizeRequest &request)
{
    return g_dataSynchronize.has() && g_dataSynchronize.call(request);
}

void SetStructureSynchronizeOpener(StructureSynchronizeOpener opener)
{
    g_structureSynchronize.set(std::move(opener));
}

bool HasStructureSynchronizeOpener()
{
    return g_structureSynchronize.has();
}

// The server is not tested here either; false means no opener or an opener that opened nothing.
bool OpenStructureSynchronize(const StructureSynchronizeRequest &request)
{
    return g_structureSynchronize.has() && g_structureSynchronize.call(request);
}
