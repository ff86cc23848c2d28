#pragma once

// The main window's commands that open the selected objects: table and view data, the designers
// of tables, views, saved queries and routines, and the import and export wizards. Free functions
// over the window's controller: they keep no state of their own.

#include "model/TAdmObject.h"
#include "model/TAdmObjectSpace.h"

#include <memory>

class KorvaneMain;
class QObject;
class TAdmProfile;
class TabControlView;
class TAdmQuery;
class TAdmStoredProc;
class TAdmTable;
class TAdmView;

namespace OpenActions {

void NewQueryFor(KorvaneMain &main, TabControlView *strip, const TAdmObjectPtr &holder);
void OpenAdmObject(KorvaneMain &main, const TAdmObjectPtr &object, const TAdmObjectSpacePtr &database);
void OpenAdmObjectOfType(KorvaneMain &main, const TAdmObjectPtr &object, int typeId);
// A menu item sender chooses the large-object mode (tag 202 leaves them out); a passed table or
// view opens alone, else the selected ones.
void OpenTable(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmTable> &table = nullptr);
void OpenView(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmView> &view = nullptr);
// The table designer on the passed or selected table, else on a new table; a new table of the
// type id (1 normal, 2 external, 3 index-organized, 6 foreign) goes into the passed schema or
// the selected open one.
void DesignTable(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmTable> &table = nullptr);
bool NewTableWithType(KorvaneMain &main, int tableType, const TAdmObjectPtr &target);
void DesignView(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmView> &view = nullptr);
// A view designer for a new view of the passed schema or the selected open one.
void NewView(KorvaneMain &main, QObject *sender, const TAdmObjectPtr &target = nullptr);
// Saved queries: open (running a SELECT-like text at once) or design the selected ones.
void OpenQuery(KorvaneMain &main, QObject *sender);
void DesignQuery(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmQuery> &query = nullptr);
// Routines; isTrigger: PostgreSQL trigger functions.
void NewAbstractFunction(KorvaneMain &main, QObject *sender, bool isTrigger,
                         const TAdmObjectPtr &target = nullptr);
void DesignAbstractFunction(KorvaneMain &main, QObject *sender, bool isTrigger,
                            const std::shared_ptr<TAdmStoredProc> &routine = nullptr);
void DeleteAbstractFunction(KorvaneMain &main, QObject *sender, bool isTrigger);
void ExecuteAbstractFunction(KorvaneMain &main, QObject *sender, bool isTrigger);
void DebugAbstractFunction(KorvaneMain &main, QObject *sender, bool isTrigger);
// Import and export: saved profiles, the wizards for the selection, export of one object.
void OpenProfile(KorvaneMain &main, QObject *sender);
void RefreshProfile(KorvaneMain &main, QObject *sender);
void ImportWizard(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmProfile> &profile = nullptr);
void ImportWizardForView(KorvaneMain &main, QObject *sender);
void ExportWizard(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmProfile> &profile = nullptr);
void ExportWizardForTable(KorvaneMain &main, QObject *sender);
void ExportWizardForView(KorvaneMain &main, QObject *sender);
void ExportWizardForMaterializedView(KorvaneMain &main, QObject *sender);
void ExportWizardForQuery(KorvaneMain &main, QObject *sender);

} // namespace OpenActions
