#pragma once

// The commands behind the resources' menu items: which main-window command a forwarder sends,
// the maintenance word of each maintenance item and the runner that applies it to the selected
// objects of its kind, the two recycle bin purges and the actions that do nothing.

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TAdmObject;

// The main-window command a forwarder sends: its own name unless it is renamed
// ("DesignSequence:" sends "SequenceProperties").
QString ForwardedCommand(const QString &action);
// The entry points of features this build has not (schedules, models, backups, virtual groups, the
// HTML structure views, RefreshAll:): menus and tags name them, and they return at once.
const QSet<QString> &InertActions();
bool IsEmptyResourceAction(const QString &action);

struct MaintenanceRunner
{
    const char *name;     // "TableRightClickAction:"
    int typeId;           // the kind it alters (the guard's type id)
    const char *refresh;  // the list refresh sent once after an alteration
    bool reloadSingleRow; // one selected row: reload its details and redraw it instead
};

struct MaintenanceItemAction
{
    const char *action; // "TableEnableLock:"
    const char *runner;
    const char *word; // "ENABLE TABLE LOCK"
};

const MaintenanceItemAction *MaintenanceItemOfAction(const QString &action);
const MaintenanceRunner *MaintenanceRunnerNamed(const QString &runner);

// The purge statement and its confirmation key of "PurgeRecycleBin:" and "PurgeDBARecycleBin:".
struct RecycleBinPurge
{
    const char *statement;
    const char *confirmationKey;
    bool everyUser; // the statement purges every user's bin
};
const RecycleBinPurge *RecycleBinPurgeOfAction(const QString &action);
// Whether the purge may run for the selected schema: the user's own bin is the login user's, so
// that purge runs only on the login user's schema; the whole server's purge runs on any.
bool PurgeRunsForSchema(const RecycleBinPurge &purge, const QString &schema, const QString &loginSchema);

// What a runner needs of the main window.
class MaintenanceRunnerHost
{
public:
    virtual ~MaintenanceRunnerHost() = default;
    // The guard: the focused list's most recent row is an object of the kind.
    virtual bool guardAccepts(int typeId) const = 0;
    // The objects of the focused list's selected rows, in ascending row order.
    virtual QList<std::shared_ptr<TAdmObject>> selectedRowObjects() const = 0;
    virtual void refresh(const QString &action) = 0;
    // Reloads the object's details from the server and redraws its row.
    virtual void reloadRow(const std::shared_ptr<TAdmObject> &object) = 0;
    // Runs one object's alteration where its statements may run (the window: its connection's worker).
    virtual bool alter(TAdmObject &object, const std::function<bool()> &alteration)
    {
        (void)object;
        return alteration();
    }
};

// Runs the word on the object when it is of the kind (its class or a subclass); false with
// *ofKind false for an object of another kind.
bool AlterObjectOfKind(int typeId, TAdmObject &object, const QString &word, bool *ofKind);
// Applies the word to every selected object of the runner's kind in ascending row order and
// stops at the first failure (the object has shown the error); answers the objects altered, and
// their names in alteredNames when given.
int RunMaintenance(const MaintenanceRunner &runner, const QString &word, MaintenanceRunnerHost &host,
                   QStringList *alteredNames = nullptr);
// The status line after a maintenance item ran: the item's title and the objects it altered.
QString MaintenanceDoneText(const QString &itemTitle, const QStringList &alteredNames);
