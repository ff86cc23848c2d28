#pragma once

// The refreshes the windows above ask of the main window after a designer, wizard or dialog changed
// the server or the saved connections. KorvaneMain implements it.

#include <memory>

class QObject;
class QString;
class TAdmQuery;
struct ConnectionTreeItem;

class MainWindowRefreshServices
{
public:
    // The shared main controller (null before its window is built and in runs without one).
    static MainWindowRefreshServices *shared();
    // The model's main controller when it is the main window's; null otherwise.
    static MainWindowRefreshServices *of(QObject *controller);

    virtual bool RefreshKind(const QString &action) = 0;
    virtual void RefreshTable(QObject *sender) = 0;
    virtual void RefreshView(QObject *sender) = 0;
    virtual void RefreshMaterializedView(QObject *sender) = 0;
    virtual void RefreshQuery(QObject *sender) = 0;
    virtual void RefreshQueryLocal(QObject *sender) = 0;
    virtual void RefreshMajorOutlineView() = 0;
    // A null item reloads the whole tree.
    virtual void reloadConnectionTreeItem(const ConnectionTreeItem *item) = 0;
    virtual void fetchActivitiesOfSavedQuery(const std::shared_ptr<TAdmQuery> &query) = 0;
    virtual void setSelectedProfile(const QString &name, bool import) = 0;

protected:
    ~MainWindowRefreshServices() = default;
};
