#pragma once

// The main window's connection part: opening and closing connections and their schemas, the
// connection dialog's commands, copying and moving connections into cloud projects, renaming,
// external editing of saved queries, and connection exchange files. KorvaneMain derives from it.

#include "model/TAdmProject.h"
#include "model/TAdmServer.h"

#include <QString>
#include <memory>
#include <optional>

class ConnectionCloudOperations;
class KorvaneMain;
class QAction;
class QObject;
class SQLConnectionBase;

class KorvaneMainConnections
{
public:
    explicit KorvaneMainConnections(KorvaneMain &main) : m_main(main) {}

    // Connections (KorvaneMain+Connections.cpp); a null argument means the tree's selection. A
    // password typed for it elsewhere is taken instead of asking.
    void OpenConnection(TAdmServer *server, const std::optional<QString> &typedPassword = std::nullopt);
    // The password-saving flags as they were before the save-password question: put back when the
    // settings file does not take the connection saved after it.
    struct PasswordSaveFlags
    {
        bool http = false;
        bool ssh = false;
        bool login = false;
        static PasswordSaveFlags of(const TAdmServer &server);
        void putBack(TAdmServer &server) const;
    };
    void continueOpenConnection(const TAdmServerPtr &server,
                                const std::optional<PasswordSaveFlags> &beforeQuestion = std::nullopt);
    // The save-password sheet ended: 1 "save".
    void alertDidDismissWindowStop(int returnCode, const TAdmServerPtr &server);
    // A sheet whose message is rich text (links open in the browser); callers escape what they put in.
    void BeginAlertSheetWithAttributedMessage(const QString &title, const QString &defaultButton,
                                              const QString &richMessage);
    void CloseAllConnection(QObject *sender);
    void OpenDatabase(TAdmObjectSpace *space);
    void CloseObjectSpace(TAdmObjectSpace *space);
    void CloseSchema(TAdmObjectSpace *space);
    // The selected connection in the dialog; a copy with a free name in the dialog (saved only
    // when the dialog saves); removed after a confirmation (KorvaneMain+ConnectionActions.cpp).
    void ConnectionProperties(QObject *sender);
    void DuplicateConnection(QObject *sender);
    void RemoveConnection(QObject *sender);
    TAdmServerPtr duplicateServer(const TAdmServerPtr &server) const;
    // Copy or move a connection into a cloud project, or (null) to the local connections; NO when
    // nothing was copied or moved. The cloud operations come from the sync client.
    void setConnectionCloudOperations(std::shared_ptr<ConnectionCloudOperations> operations);
    // Removes the cloud connection at the service first; false (and said) when that failed.
    bool removedFromCloud(TAdmServer &server, bool *offline);
    bool _copyConnection(const TAdmServerPtr &source, const TAdmProjectPtr &target);
    bool _moveConnection(const TAdmServerPtr &source, const TAdmProjectPtr &target);
    bool _copyConnectionToNewProjectWithName(const TAdmServerPtr &source, const QString &name);
    bool _moveConnectionToNewProjectWithName(const TAdmServerPtr &source, const QString &name);
    // The selected connection; the item's project (none: the local connections). Moving asks first.
    void action_copyConnectionTo(QAction *item);
    void action_moveConnectionTo(QAction *item);
    // The selected connection into a project named by the user.
    void action_copyConnectionToNewProject(QObject *sender);
    void action_moveConnectionToNewProject(QObject *sender);
    // Edits the selected connection's name in place in the tree.
    void RenameConnection(QObject *sender);
    // The selected saved-query files in the external editor (the preference "ExternalEditorPath",
    // else each file's default application), after a warning that outside edits do not sync;
    // or shown in the file manager.
    void OpenWithExternalEditor(QObject *sender);
    void OpenDialogBeforeExternalEditor(QObject *sender);
    void OpenInFinder(QObject *sender);

protected:
    bool refusedByNameInProject(const TAdmServer &source, const TAdmProject &target, bool copying);
    // Says the name is taken when a local connection of the source's type has it.
    bool refusedByLocalName(const TAdmServer &source);
    // result: the cloud operation's code; connectionName: the connection it was for.
    void afterCloudConnectionFailure(int result, const QString &connectionName);
    void showConnectionFailure(SQLConnectionBase &connection);

private:
    KorvaneMain &m_main;
    // Copies and moves connections between projects (the sync client's); null until set.
    std::shared_ptr<ConnectionCloudOperations> m_connectionCloud;
};
