#pragma once

// The main window's connection dialog commands, connection exchange files, and the Oracle object
// kinds by type id: new, design and run. KorvaneMain derives from it.

#include "model/TAdmObject.h"
#include "model/TAdmServer.h"

#include <QString>
#include <memory>

class KorvaneMain;
class QObject;
class TAdmSynonym;

class KorvaneMainActions
{
public:
    explicit KorvaneMainActions(KorvaneMain &main) : m_main(main) {}

    // The connection dialog's commands (KorvaneMain+Action.cpp); 1 when the dialog saved.
    int NewConnection();
    int realConnectionProperties(const TAdmServerPtr &server, bool duplicateServer, bool newServer);
    // Export and import of connection exchange files, and the connection information window.
    void ExportConnections(QObject *sender);
    // An open panel as a sheet; a chosen file goes to importConnectionsFromFile.
    void ImportConnections(QObject *sender);
    // Adds the connections the file gives (replacing local ones of the same name) and, with the
    // selection in the cloud part, sends them to the cloud. The number of connections read.
    int importConnectionsFromFile(const QString &path, bool forCloud);
    void ConnectionInformation(QObject *sender);
    // Oracle object kinds by type id (KorvaneMain+Action.cpp). A passed target (schema or
    // connection) or object is used when it is of the kind's class, else the selection. Design
    // with nothing of the kind selected creates a new one where the kind does. NO when nothing
    // opened.
    bool NewObjectOfKind(int typeId, const TAdmObjectPtr &target = nullptr);
    bool NewObjectType(bool objectType, const TAdmObjectPtr &target = nullptr);
    bool DesignObjectOfKind(int typeId, const TAdmObjectPtr &passed = nullptr);
    // The body of an object type (23) or package (51), created once when it has none.
    bool DesignBodyOfKind(int typeId, const TAdmObjectPtr &passed = nullptr);
    void RunPackage(bool debug);
    // Refreshes the selected materialized views of the selected open schema at once.
    bool ManualRefreshMaterializedView();
    void OpenMaterializedViewLog(QObject *sender);
    void OpenQueryLog(QObject *sender);

protected:
    bool openSynonymDesigner(const std::shared_ptr<TAdmSynonym> &found, const TAdmObjectPtr &holder,
                             bool isPublic);

private:
    KorvaneMain &m_main;
};
