#pragma once

// The tool windows and tabs a command opens: find in database, the server monitor, the model
// import wizard, data transfer and the two synchronizations (WindowOpeners.h).

#include <QString>
#include <functional>
#include <memory>

class TAdmSchema;
class TAdmServer;

// The find-in-database window on a schema, a new one every time. Answers whether one opened.
using DatabaseFindOpener = std::function<bool(const std::shared_ptr<TAdmSchema> &schema)>;
void SetDatabaseFindOpener(DatabaseFindOpener opener);
bool HasDatabaseFindOpener();
bool OpenDatabaseFind(const std::shared_ptr<TAdmSchema> &schema);

// The server monitor: a monitor tab over the user's connections, or the open one brought to the
// front. Answers whether one is shown.
using ServerMonitorOpener = std::function<bool()>;
void SetServerMonitorOpener(ServerMonitorOpener opener);
bool HasServerMonitorOpener();
bool OpenServerMonitor();

// The model import wizard, run modally with no model design (this program has no designer of its
// own). Answers the code it ended with: 1 after an import, 0 when cancelled; -1 without an opener.
using ModelImportWizardOpener = std::function<int()>;
void SetModelImportWizardOpener(ModelImportWizardOpener opener);
bool HasModelImportWizardOpener();
int OpenModelImportWizard();

// The Data Transfer tab, preset to a connection of the tree and a schema of it (empty: none chosen
// yet). A new tab every time; answers whether one opened.
struct DataTransferRequest
{
    std::shared_ptr<TAdmServer> server;
    QString schema;
};
using DataTransferOpener = std::function<bool(const DataTransferRequest &request)>;
void SetDataTransferOpener(DataTransferOpener opener);
bool HasDataTransferOpener();
bool OpenDataTransfer(const DataTransferRequest &request);

// The Data Synchronization tab, preset to a connection of the tree and a schema of it as the source
// (empty: none chosen yet). A new tab every time; answers whether one opened.
struct DataSynchronizeRequest
{
    std::shared_ptr<TAdmServer> server;
    QString schema;
};
using DataSynchronizeOpener = std::function<bool(const DataSynchronizeRequest &request)>;
void SetDataSynchronizeOpener(DataSynchronizeOpener opener);
bool HasDataSynchronizeOpener();
bool OpenDataSynchronize(const DataSynchronizeRequest &request);

// The Structure Synchronization tab, its source preset to a connection of the tree and a schema of
// it (empty: none chosen yet). A new tab every time; answers whether one opened.
struct StructureSynchronizeRequest
{
    std::shared_ptr<TAdmServer> server;
    QString schema;
};
using StructureSynchronizeOpener = std::function<bool(const StructureSynchronizeRequest &request)>;
void SetStructureSynchronizeOpener(StructureSynchronizeOpener opener);
bool HasStructureSynchronizeOpener();
bool OpenStructureSynchronize(const StructureSynchronizeRequest &request);
