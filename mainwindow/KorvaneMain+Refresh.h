#pragma once

// The main window's refresh part: reloading connection tree rows, the object lists of a kind and
// the saved queries, and the notifications that ask for it. KorvaneMain derives from it.

#include <QString>
#include <QVariantMap>
#include <memory>

class KorvaneMain;
class QObject;
class TAdmObject;
class TAdmSchema;
struct ConnectionTreeItem;

class KorvaneMainRefresh
{
public:
    explicit KorvaneMainRefresh(KorvaneMain &main) : m_main(main) {}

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

protected:
    void _reloadConnectionTreeItem(const ConnectionTreeItem *item);
    void afterKindRefresh(const TAdmObject *holder);
    void refreshListOfKind(const std::shared_ptr<TAdmSchema> &schema, int typeId);
    void refreshQueries(bool localOnly);
    void addObserverForKorvaneNotification();
    void removeObserverForKorvaneNotification();

    quint64 m_refreshObserver = 0, m_materializedRefreshObserver = 0;

private:
    KorvaneMain &m_main;
};
