#pragma once

// The import and export wizards a command opens (WindowOpeners.h).

#include "model/TAdmObject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;
class TAdmObjectSpace;
class TAdmProfile;
class TAdmServer;
class TAdmTable;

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
// The wizards' classes as the instance policy knows them (InstallTransferWizards registers them).
inline constexpr char kExportWizardClass[] = "ExportWizardWindow";
inline constexpr char kImportWizardClass[] = "ImportWizard";

using TransferWizardOpener = std::function<bool(const TransferWizardRequest &request)>;
void SetTransferWizardOpener(TransferWizardOpener opener);
bool HasTransferWizardOpener();
bool OpenTransferWizard(const TransferWizardRequest &request);
