#pragma once

// What the main window's gestures choose, without a window: the delete action of a type id, the
// web addresses the Help menu may open, and the answer of the host-key question.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TAdmObjectSpace;
class TAdmServer;
class TAdmTable;

// The action the Delete key runs for a selected row of that type id ("DeleteTable:", ...); empty
// when none (the computer beeps).
QString DeleteActionForTypeId(int typeId);

// The refresh action of a type id ("RefreshTable:", ...; "reloadConnectionTreeItem:" for
// connections); empty when the type has none.
QString RefreshActionForTypeId(int typeId);

// Whether an object of the type id is covered by the kind tag (3002-3048) of a delete, drop or
// duplicate command.
bool IsTypeAllowToPreformActionForGivenTag(quint32 typeId, int tag);
// The kind tag of a type id's delete command, of a delete command by name ("DeleteTable:",
// "DropSequence"); 0 for none.
int KindTagForTypeId(int typeId);
int KindTagForDeleteAction(const QString &action);
// Tables, views, routines, saved queries, events, profiles, users and roles can be duplicated.
bool KindTagHasDuplicate(int tag);

// The passwords of the connection not saved with it (its login, SSH tunnel, HTTP tunnel
// authentication, whether or not the HTTP tunnel is in use); and saving those typed for the
// tunnels in use and the login: each is marked saved only when the store seals it, and the
// answer says, a line each, which were not and why (empty when all were).
int UnsavedPasswordCount(const TAdmServer &server);
QString SaveTypedPasswords(TAdmServer &server);

// The suggested name of a dump: "<table>.sql" for one table, "<schema>.sql" for several.
QString DumpFileName(const QList<std::shared_ptr<TAdmTable>> &tables, const TAdmObjectSpace &schema);

// Only web addresses (http, https) open in the browser.
bool IsWebAddress(const QString &address);

class QObject;

// The large-object choice of a sender that opens table rows: a menu item's tag 202 leaves large
// objects out of the query, its other tags keep them; other senders leave the executor's default.
std::optional<bool> BlobTableChoiceOfSender(const QObject *sender);

// What opening a listed object by its type id does.
enum class OpenRoute {
    TableData,              // tables and views: the table data window, not asked of the policy
    ImportWizard,           // import profiles
    ExportWizard,           // export profiles
    RoutineEditor,          // procedures and functions
    Nothing,                // events
    SavedQuery,             // a query tab that runs a SELECT at once
    TablespaceProperties,   // tablespaces
    OpenAction,             // the object's own open action
    OpenActionIfDesignable, // the open action of a designable object, else a beep
};
OpenRoute OpenRouteForTypeId(int typeId);
