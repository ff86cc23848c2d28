#include "cloud/QCXCenter.h"

QCXCenter *QCXCenter::defaultCenter()
{
    static QCXCenter center;
    return &center;
}

bool QCXCenter::isLogin() const
{
    return false;
}

QString QCXCenter::uuid() const
{
    return {};
}

QString QCXCenter::korvaneID() const
{
    return {};
}

void QCXCenter::addDelegate(DelegateKind kind, QObject *delegate)
{
    if (delegate && !m_delegates.contains(qMakePair(kind, delegate)))
        m_delegates.append(qMakePair(kind, delegate));
}

void QCXCenter::removeDelegate(DelegateKind kind, QObject *delegate)
{
    m_delegates.removeAll(qMakePair(kind, delegate));
}

QList<QObject *> QCXCenter::delegates(DelegateKind kind) const
{
    QList<QObject *> list;
    for (const auto &entry : m_delegates) {
        if (entry.first == kind)
            list << entry.second;
    }
    return list;
}

void QCXCenter::removeFromAllDelegates(QObject *delegate)
{
    m_delegates.removeIf([delegate](const auto &entry) { return entry.second == delegate; });
    if (m_mainController == delegate)
        m_mainController = nullptr;
}
