#pragma once

// What the windows above the main window may ask of it: its window and icons, the selection and
// the few lookups they need. KorvaneMain implements it; holding this header instead of KorvaneMain's
// keeps those folders from rebuilding on every change to it. The menu bar's services and the
// refreshes after a change are in MainWindowServices+Menus.h and MainWindowServices+Refresh.h, the
// controller as a sender in MainWindowServices+Controller.h: each family of callers includes only
// the one it calls.

#include <QList>
#include <memory>

class KorvaneMainIcons;
class QObject;
class QString;
class QWidget;
class TAdmObjectSpace;
class TAdmProject;
class TAdmServer;

class MainWindowServices
{
public:
    // The shared main controller (null before its window is built and in runs without one).
    static MainWindowServices *shared();
    // The model's main controller when it is the main window's; null otherwise.
    static MainWindowServices *of(QObject *controller);

    virtual QWidget *window() = 0;
    // The icons of the main window's resources (KorvaneMainResources+Icons.h); null before they are made.
    virtual const KorvaneMainIcons *icons() const = 0;

    virtual void OpenConnection(TAdmServer *server) = 0;

    // The selection and lookups.
    virtual std::shared_ptr<TAdmServer> GetSelectedServer() const = 0;
    virtual std::shared_ptr<TAdmProject> GetSelectedProject() const = 0;
    virtual std::shared_ptr<TAdmObjectSpace> GetSelectedDatabase(bool openOnly, bool promptOnError) const = 0;
    std::shared_ptr<TAdmObjectSpace> GetSelectedDatabase() const { return GetSelectedDatabase(false, false); }
    virtual std::shared_ptr<TAdmProject> findProject(const QString &uuid) const = 0;
    virtual QList<std::shared_ptr<TAdmProject>> cloudProjects() const = 0;
    // A project the cloud took: into the project list and the tree.
    virtual void addCloudProject(const std::shared_ptr<TAdmProject> &project) = 0;

protected:
    ~MainWindowServices() = default;
};
