#pragma once

// What the windows above the main window may ask of it: its window and menus, the refresh of a kind
// or of the tree, the selection, and the few lookups they need. KorvaneMain implements it; holding
// this header instead of KorvaneMain's keeps those folders from rebuilding on every change to it.

#include <QList>
#include <memory>

class ConnectionTreeItem;
class KorvaneMainResources;
class QMenu;
class QObject;
class QString;
class QWidget;
class TAdmObjectSpace;
class TAdmProject;
class TAdmQuery;
class TAdmServer;

class MainWindowServices
{
public:
    // The shared main controller (null before its window is built and in runs without one).
    static MainWindowServices *shared();
    // The model's main controller when it is the main window's; null otherwise.
    static MainWindowServices *of(QObject *controller);
    // The shared main controller as the sender of a model object's design and new actions.
    static QObject *sharedController();

    virtual QWidget *window() = 0;
    virtual KorvaneMainResources *resources() const = 0;

    // The menu bar follows the window in front: its menu source, and the edit and debug menus of a
    // window that shows the main menu bar.
    virtual void setMainMenuSource(QObject *source) = 0;
    virtual void refreshMainMenu() = 0;
    virtual void SetupExtraEditMenu(QMenu *menu) = 0;
    virtual void SetupDebugMenu(QMenu *menu) = 0;

    // Refreshes after a designer or wizard changed the server; a null item reloads the whole tree.
    virtual bool RefreshKind(const QString &action) = 0;
    virtual void RefreshTable(QObject *sender) = 0;
    virtual void RefreshView(QObject *sender) = 0;
    virtual void RefreshMaterializedView(QObject *sender) = 0;
    virtual void RefreshQuery(QObject *sender) = 0;
    virtual void RefreshQueryLocal(QObject *sender) = 0;
    virtual void RefreshMajorOutlineView() = 0;
    virtual void reloadConnectionTreeItem(const ConnectionTreeItem *item) = 0;
    virtual void fetchActivitiesOfSavedQuery(const std::shared_ptr<TAdmQuery> &query) = 0;
    virtual void setSelectedProfile(const QString &name, bool import) = 0;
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
