#pragma once

// The main window's refresh part: reloading connection tree rows, the object lists of a kind and
// the saved queries, and the notifications that ask for it, whose observations it owns. KorvaneMain
// owns it (refresh()); it is handed the tree and the selection it reads (RefreshSources) and asks the
// rest of the window through KorvaneMainRefreshHost, which the controller implements.

#include <QString>
#include <QVariantMap>
#include <memory>

class ConnectionOutlineView;
class ConnectionTreeModel;
class KorvaneMainSelection;
class QObject;
class TAdmObject;
class TAdmSchema;
struct ConnectionTreeItem;
struct ConnectionTreeSelectionState;
struct MainWindowOutlets;

// What the refresh part asks of the window besides its tree and its selection.
class KorvaneMainRefreshHost
{
public:
    // The object the queued reloads and the notices' observations live with, and their sender.
    virtual QObject *refreshContext() = 0;
    // The status bar while a list is read (its spinner and text), and after: what the view shows.
    virtual void showListReading(bool reading) = 0;
    virtual void statusBarFollows(QObject *view) = 0;
    // The object list shows its detail columns; they are laid out again after a reload.
    virtual bool listShowsDetails() const = 0;
    virtual void reloadListColumns() = 0;
    virtual void RefreshMajorOutlineView() = 0;
    // The tree's selection handled again after the whole tree was read anew.
    virtual void reselectConnectionTree() = 0;

protected:
    ~KorvaneMainRefreshHost() = default;
};

// The controller's members the refresh part reads and keeps in step.
struct RefreshSources
{
    const MainWindowOutlets &window;
    ConnectionTreeModel *const &treeModel;
    ConnectionTreeSelectionState &treeSelection;
    const KorvaneMainSelection &selection;
};

class KorvaneMainRefresh
{
public:
    KorvaneMainRefresh(KorvaneMainRefreshHost &host, RefreshSources sources)
        : m_host(host), m_sources(sources)
    {
    }
    // The observations end with the part: a notice posted while the window is torn down finds none.
    ~KorvaneMainRefresh() { removeObserverForKorvaneNotification(); }
    KorvaneMainRefresh(const KorvaneMainRefresh &) = delete;
    KorvaneMainRefresh &operator=(const KorvaneMainRefresh &) = delete;

    // Refresh (KorvaneMain+Refresh.cpp). reloadConnectionTreeItem may be called from any thread: it
    // runs on the main thread and the caller waits; the selection (or its nearest surviving
    // ancestor, never row 0) stays selected.
    void reloadConnectionTreeItem(const ConnectionTreeItem *item);
    void refreshWholeConnectionTreeWithRetrieveDBBySQL(bool retrieveBySQL);
    void syncAndRefreshConnectionTree(QObject *sender);
    void RefreshByEntityId(int typeId);
    void RefreshByEntityId(int typeId, bool reloadWholeConnectionTree);
    // A per-kind refresh action by its name ("RefreshSequence:", ...); NO when there is none.
    bool RefreshKind(const QString &action);
    void RefreshTable(QObject *sender);
    void refreshTable();
    void RefreshView(QObject *sender);
    void refreshViewsInSchema(const std::shared_ptr<TAdmSchema> &schema);
    void RefreshMaterializedView(QObject *sender);
    void refreshMaterializedView(const std::shared_ptr<TAdmSchema> &schema);
    void RefreshQuery(QObject *sender);
    void RefreshQueryLocal(QObject *sender);
    void _updateConnectionVGroup();
    void notified(const QString &name, const QVariantMap &userInfo);
    // The views' and materialized views' refresh notices (the controller starts observing them).
    void addObserverForKorvaneNotification();
    void removeObserverForKorvaneNotification();

private:
    void _reloadConnectionTreeItem(const ConnectionTreeItem *item);
    void afterKindRefresh(const TAdmObject *holder);
    void refreshListOfKind(const std::shared_ptr<TAdmSchema> &schema, int typeId);
    void refreshQueries(bool localOnly);
    ConnectionOutlineView *connectionTree() const;

    KorvaneMainRefreshHost &m_host;
    RefreshSources m_sources;
    quint64 m_refreshObserver = 0, m_materializedRefreshObserver = 0;
};
