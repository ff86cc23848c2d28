#pragma once

// The main window's commands that open the selected objects: table and view data, the designers
// of tables, views, saved queries and routines, and the import and export wizards.
// KorvaneMain derives from it.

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

class KorvaneMainOpenActions
{
public:
    explicit KorvaneMainOpenActions(KorvaneMain &main) : m_main(main) {}

    void NewQueryFor(TabControlView *strip, const TAdmObjectPtr &holder);
    void OpenAdmObject(const TAdmObjectPtr &object, const TAdmObjectSpacePtr &database);
    void OpenAdmObjectOfType(const TAdmObjectPtr &object, int typeId);
    // A menu item sender chooses the large-object mode (tag 202 leaves them out); a passed table or
    // view opens alone, else the selected ones.
    void OpenTable(QObject *sender, const std::shared_ptr<TAdmTable> &table = nullptr);
    void OpenView(QObject *sender, const std::shared_ptr<TAdmView> &view = nullptr);
    // The table designer on the passed or selected table, else on a new table; a new table of the
    // type id (1 normal, 2 external, 3 index-organized, 6 foreign) goes into the passed schema or
    // the selected open one.
    void DesignTable(QObject *sender, const std::shared_ptr<TAdmTable> &table = nullptr);
    bool NewTableWithType(int tableType, const TAdmObjectPtr &target);
    void DesignView(QObject *sender, const std::shared_ptr<TAdmView> &view = nullptr);
    // A view designer for a new view of the passed schema or the selected open one.
    void NewView(QObject *sender, const TAdmObjectPtr &target = nullptr);
    // Saved queries: open (running a SELECT-like text at once) or design the selected ones.
    void OpenQuery(QObject *sender);
    void DesignQuery(QObject *sender, const std::shared_ptr<TAdmQuery> &query = nullptr);
    // Routines; isTrigger: PostgreSQL trigger functions.
    void NewAbstractFunction(QObject *sender, bool isTrigger, const TAdmObjectPtr &target = nullptr);
    void DesignAbstractFunction(QObject *sender, bool isTrigger,
                                const std::shared_ptr<TAdmStoredProc> &routine = nullptr);
    void DeleteAbstractFunction(QObject *sender, bool isTrigger);
    void ExecuteAbstractFunction(QObject *sender, bool isTrigger);
    void DebugAbstractFunction(QObject *sender, bool isTrigger);
    // Import and export: saved profiles, the wizards for the selection, export of one object.
    void OpenProfile(QObject *sender);
    void RefreshProfile(QObject *sender);
    void ImportWizard(QObject *sender, const std::shared_ptr<TAdmProfile> &profile = nullptr);
    void ImportWizardForView(QObject *sender);
    void ExportWizard(QObject *sender, const std::shared_ptr<TAdmProfile> &profile = nullptr);
    void ExportWizardForTable(QObject *sender);
    void ExportWizardForView(QObject *sender);
    void ExportWizardForMaterializedView(QObject *sender);
    void ExportWizardForQuery(QObject *sender);

protected:
    // A passed or selected saved profile of the direction opens in its wizard; NO when there is none.
    bool openSavedProfile(bool exporting, const std::shared_ptr<TAdmProfile> &passed);

private:
    KorvaneMain &m_main;
};
