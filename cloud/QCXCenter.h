#pragma once

#include "app/CloudCenter.h"

#include <QList>
#include <QString>

class QObject;

// The cloud sync centre. The sync client is not built yet: the one centre is always signed out; it
// records the main controller and the delegates registered with it. The program installs it as the
// shell's cloud centre (app/CloudCenter.h), which is how the settings store and the model see it.
class QCXCenter : public CloudCenter
{
public:
    static QCXCenter *defaultCenter();

    bool isLogin() const override;
    QString uuid() const override;
    QString korvaneID() const override;

    void setMainController(QObject *controller) { m_mainController = controller; }
    QObject *mainController() const { return m_mainController; }

    // The delegate kinds a controller can register as.
    enum DelegateKind { Logout, Connection, Model, Query, VGroup, BigSync, Push };
    void addDelegate(DelegateKind kind, QObject *delegate);
    void removeDelegate(DelegateKind kind, QObject *delegate);
    QList<QObject *> delegates(DelegateKind kind) const;

    void addLogoutDelegate(QObject *d) { addDelegate(Logout, d); }
    void addQCXConnectionDelegate(QObject *d) { addDelegate(Connection, d); }
    void addQCXQueryDelegate(QObject *d) { addDelegate(Query, d); }
    void addQCXBigSyncDelegate(QObject *d) { addDelegate(BigSync, d); }
    void addQCXPushDelegate(QObject *d) { addDelegate(Push, d); }
    // Removes the controller from every kind (the main controller's tear-down).
    void removeFromAllDelegates(QObject *delegate);

private:
    QObject *m_mainController = nullptr;
    QList<QPair<DelegateKind, QObject *>> m_delegates;
};
