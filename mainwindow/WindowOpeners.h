#pragma once

// Windows of libraries above the main window that its commands open: query tabs, the table
// designer and the import and export wizards. Each library installs its opener at start; without one the
// command tells the user the window is not available.

#include "model/TAdmObject.h"
#include "platform/StringEncoding.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class SQLConnectionBase;
class TabControlView;
class TAdmObjectSpace;
class TAdmProfile;
class TAdmQuery;
class TAdmSchema;
class TAdmServer;
class TAdmTable;

// Saved queries and queries whose text is of these kinds run as soon as their tab opens.
constexpr int kQueryTypeMaskRunOnOpen = 3;

struct QueryTabRequest
{
    std::shared_ptr<TAdmQuery> query;   // a new query has an empty name
    int runQueryTypeMask = 0;           // nonzero: run the text at once when its type is in the mask
    TabControlView *tabStrip = nullptr; // a tab window's strip to add to; null: the main window
    QString sql;                        // the editor's first text
    // A file handed to the program: its text replaces the editor's in this encoding, and the tab
    // opens edited. The opener answers false (nothing opened) when the file does not decode.
    QString filePath;
    StringEncoding fileEncoding = kStringEncodingUTF8;
};
using QueryTabOpener = std::function<bool(const QueryTabRequest &request)>;
void SetQueryTabOpener(QueryTabOpener opener);
bool HasQueryTabOpener();
bool OpenQueryTab(const QueryTabRequest &request);

// The dialog that asks on which connection, in which schema and with which encoding a handed
// ".sql" file opens. One dialog is asked again while the chosen encoding does not decode the file.
struct SqlFileTarget
{
    std::shared_ptr<TAdmServer> connection;
    QString database;
    QString schema;
    StringEncoding encoding = kStringEncodingUTF8;
};
class SqlFileDialog
{
public:
    virtual ~SqlFileDialog() = default;
    // The choice on OK; nothing when the user cancelled.
    virtual std::optional<SqlFileTarget> run() = 0;
};
using SqlFileDialogFactory = std::function<std::unique_ptr<SqlFileDialog>()>;
void SetSqlFileDialogFactory(SqlFileDialogFactory factory);
std::unique_ptr<SqlFileDialog> NewSqlFileDialog(); // null without a factory

// The autosave delay setter of the library that autosaves editors; the Preferences window calls it
// when its delay was changed. Empty without one.
void SetAutosavingDelaySetter(std::function<void(double)> setter);
std::function<void(double)> AutosavingDelaySetter();
// Offers the editors the last run left autosaved; the launch asks once its connections are open.
void SetAutosaveRecoveryOffer(std::function<void()> offer);
void OfferAutosaveRecovery();

// The table designer on a table model: a table as loaded, or a new one (no name yet, its table
// type id set) that opens with one empty field row. Answers whether a designer opened.
using TableDesignOpener = std::function<bool(const std::shared_ptr<TAdmTable> &table, bool newTable)>;
void SetTableDesignOpener(TableDesignOpener opener);
bool HasTableDesignOpener();
bool OpenTableDesign(const std::shared_ptr<TAdmTable> &table, bool newTable);

struct TransferWizardRequest
{
    bool exporting = false;
    std::shared_ptr<TAdmProfile> profile; // a saved profile to load; else the fields below
    QString profilePath;                  // a profile file handed to the program, to load
    // Import: the target object space and the tables offered as existing targets.
    std::shared_ptr<TAdmObjectSpace> database;
    QList<std::shared_ptr<TAdmTable>> referenceTables;
    // Import of dropped data files: their paths, in the order given (the wizard opens on step 2).
    QStringList sourcePaths;
    // Export of one object: the table, view, materialized view or saved query and its entity type
    // (1, 4, 56, 8); server is the holder's connection object.
    TAdmObjectPtr object;
    int entityType = 0;
    std::shared_ptr<TAdmServer> server;
    // Export from the main window's object list: the objects selected there (all of them are
    // checked in the wizard).
    bool fromMainList = false;
    QList<TAdmObjectPtr> selection;
    // Export from a data window: the grid whose rows are exported (null: the whole object), and
    // whether only its selected rows are.
    QObject *sourceGrid = nullptr;
    bool selectedRowsOnly = false;
    // Export of a query tab's result: the text whose rows are exported (the editor's).
    QString sql;
};
using TransferWizardOpener = std::function<bool(const TransferWizardRequest &request)>;
void SetTransferWizardOpener(TransferWizardOpener opener);
bool HasTransferWizardOpener();
bool OpenTransferWizard(const TransferWizardRequest &request);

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

// The PL/SQL debugger window (one at a time) on a block: the connection it copies for its two
// sessions, the unit whose connection object keeps the breakpoints, and the block to run. Answers
// false when a run is active already (the window says so) or no debugger is installed.
struct DebugRunRequest
{
    std::shared_ptr<SQLConnectionBase> connection;
    TAdmObjectPtr target;
    QString block;
};
using DebuggerStarter = std::function<bool(const DebugRunRequest &request)>;
void SetDebuggerStarter(DebuggerStarter starter);
bool HasDebuggerStarter();
bool StartDebugger(const DebugRunRequest &request);
// Whether the debugger window is in a run: a caller refuses a new one before it asks the user
// anything. False when no debugger is installed or none was opened.
void SetDebuggerRunningProbe(std::function<bool()> probe);
bool DebuggerIsRunning();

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
