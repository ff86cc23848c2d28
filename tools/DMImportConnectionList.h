#pragma once

// The connection picker's items of the model import wizard: a cloud group of projects with their
// connections (while signed in) and a group of the local connections. Updated in place from the
// main window's lists: items shown stay, new ones go at the end, stale ones go. Also the names of
// the cloud syncs the loading indicator spins for.

#include "connection/KRVConnectionListView.h"

#include <QStringList>

class DMImportConnectionList : public KRVConnectionListViewDataSource
{
public:
    DMImportConnectionList();

    // The projects are sorted in place; a project's connections are those of servers with its uuid.
    void reloadServerList(QList<TAdmProjectPtr> &projects, const TAdmServerList &servers, bool signedIn);
    bool signedIn() const { return m_signedIn; }
    const std::shared_ptr<KRVConnectionListViewItem> &cloudNode() const { return m_cloudNode; }
    const std::shared_ptr<KRVConnectionListViewItem> &localNode() const { return m_localNode; }

    // The sync names the indicator shows; answers whether it spins afterwards.
    bool startLoading(const QString &name);
    bool stopLoading(const QString &name);
    bool isLoading() const { return !m_qcxLoadingCounter.isEmpty(); }

    KRVConnectionListViewItem *connectionListViewChild(KRVConnectionListView *view, qint64 index,
                                                       KRVConnectionListViewItem *item) override;
    bool connectionListViewIsItemExpandable(KRVConnectionListView *view,
                                            KRVConnectionListViewItem *item) override;
    qint64 connectionListViewNumberOfChildrenOfItem(KRVConnectionListView *view,
                                                    KRVConnectionListViewItem *item) override;
    QVariant connectionListViewObjectValue(KRVConnectionListView *view, int column,
                                           KRVConnectionListViewItem *item) override;

private:
    std::shared_ptr<KRVConnectionListViewItem> m_cloudNode;
    std::shared_ptr<KRVConnectionListViewItem> m_localNode;
    QStringList m_qcxLoadingCounter;
    bool m_signedIn = false;
};
