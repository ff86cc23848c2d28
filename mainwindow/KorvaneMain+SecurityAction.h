#pragma once

// The main window's security commands: server users and roles in their designers, the
// database-level objects, the event scheduler panel, and editing an object's name in the list.
// KorvaneMain derives from it.

#include "mainwindow/window/EventSchedulerPanelOutlets.h"
#include "model/TAdmObject.h"
#include "platform/Task.h"

#include <QDialog>
#include <QString>

class KorvaneMain;
class QObject;

class KorvaneMainSecurityActions
{
public:
    explicit KorvaneMainSecurityActions(KorvaneMain &main) : m_main(main) {}

    // Server users (113) and roles (114) in their designers (KorvaneMain+SecurityAction.cpp); a passed
    // connection, user or role is used, else the selection. Design with none selected makes a new
    // one; database users (115) only design. NO when nothing opened.
    bool NewServerUser(const TAdmObjectPtr &passed);
    bool NewServerRole(const TAdmObjectPtr &passed);
    bool DesignSecurityObject(int typeId, const TAdmObjectPtr &passed);
    // Database users, roles, application roles, assemblies and partitions: the target database is
    // looked up (with its sheet when none is open) and nothing more happens in this build.
    void NewDatabaseUser(const TAdmObjectPtr &passed);
    void NewDatabaseLevelObject(const TAdmObjectPtr &passed);
    // The event scheduler panel: the server's state chosen and set (servers that have one).
    void SetEventScheduler(QObject *sender);
    void EventSchedulerOKButton(QObject *sender);
    void EventSchedulerCancelButton(QObject *sender);
    QDialog *eventSchedulerPanel() const { return m_eventScheduler.eventschedulerpanel; }
    // Selects the object's row in the focused list, else in the other one, and edits its name.
    void _editCategory(const TAdmObjectPtr &object);
    // The cloud project of the selected connection or saved query; empty for anything else.
    QString senderProjectUUID() const;

protected:
    EventSchedulerPanelOutlets m_eventScheduler;

private:
    void showEventSchedulerPanel(const QString &state);

    KorvaneMain &m_main;
    // The panel's read of the server's state and the change OK sends, each on the connection's worker.
    TaskGeneration m_eventSchedulerReads, m_eventSchedulerChanges;
};
