#pragma once

// The data source of the query window's message, profile and status grids and the delegate of its
// tab views and split view. It holds only a back reference to its window.

#include <QAbstractTableModel>
#include <QPointer>

class QueryBuildViewBase;
class QTabWidget;

class __QueryBuildViewBaseDelegateHandler : public QObject
{
    Q_OBJECT
public:
    explicit __QueryBuildViewBaseDelegateHandler(QueryBuildViewBase *base);
    static __QueryBuildViewBaseDelegateHandler *
    delegateHandlerWithQueryBuildViewBase(QueryBuildViewBase *base)
    {
        return new __QueryBuildViewBaseDelegateHandler(base);
    }
    QAbstractTableModel *messageModel() const { return m_messages; }
    QAbstractTableModel *profileModel() const { return m_profile; }
    QAbstractTableModel *statusModel() const { return m_status; }
    // The message rows changed.
    void reloadMessages();
    void reloadProfileAndStatus();

private:
    QueryBuildViewBase *_base;
    bool _convertingQueryToQueryBuilder = false;
    QAbstractTableModel *m_messages;
    QAbstractTableModel *m_profile;
    QAbstractTableModel *m_status;
};
