#pragma once

// The main window's connection dialog commands, connection exchange files, and the Oracle object
// kinds by type id: new, design and run. Free functions over the window's controller: they keep no
// state of their own, everything they work on is the controller's selection and windows.

#include "model/TAdmObject.h"
#include "model/TAdmServer.h"

#include <QString>

class KorvaneMain;
class QObject;

namespace MainActions {

// The connection dialog's commands; 1 when the dialog saved.
int NewConnection(KorvaneMain &main);
int realConnectionProperties(KorvaneMain &main, const TAdmServerPtr &server, bool duplicateServer,
                             bool newServer);
// Export and import of connection exchange files, and the connection information window.
void ExportConnections(KorvaneMain &main, QObject *sender);
// An open panel as a sheet; a chosen file goes to importConnectionsFromFile.
void ImportConnections(KorvaneMain &main, QObject *sender);
// Adds the connections the file gives (replacing ones of the same name where they go) and, with a
// cloud project selected, sends them to that project. The number placed when it returns: one whose
// replaced connection's close waits for a tab's question is placed, or kept out, once it is answered.
int importConnectionsFromFile(KorvaneMain &main, const QString &path, bool forCloud,
                              const QString &projectUUID = QString());
void ConnectionInformation(KorvaneMain &main, QObject *sender);
// Oracle object kinds by type id. A passed target (schema or connection) or object is used when it
// is of the kind's class, else the selection. Design with nothing of the kind selected creates a new
// one where the kind does. NO when nothing opened.
bool NewObjectOfKind(KorvaneMain &main, int typeId, const TAdmObjectPtr &target = nullptr);
bool NewObjectType(KorvaneMain &main, bool objectType, const TAdmObjectPtr &target = nullptr);
bool DesignObjectOfKind(KorvaneMain &main, int typeId, const TAdmObjectPtr &passed = nullptr);
// The body of an object type (23) or package (51), created once when it has none.
bool DesignBodyOfKind(KorvaneMain &main, int typeId, const TAdmObjectPtr &passed = nullptr);
void RunPackage(KorvaneMain &main, bool debug);
// Refreshes the selected materialized views of the selected open schema at once.
bool ManualRefreshMaterializedView(KorvaneMain &main);
void OpenMaterializedViewLog(KorvaneMain &main, QObject *sender);
void OpenQueryLog(KorvaneMain &main, QObject *sender);

} // namespace MainActions
