#pragma once

#include "app/CloudCenter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class TAdmProject;
class TAdmServer;

// What the sync client does for the centre: the account and the library's calls. The calls run on
// the centre's queue (a worker thread) and answer the library's result code (0 success).
class QCXCenterBackend
{
public:
    virtual ~QCXCenterBackend() = default;
    virtual bool isLogin() const = 0;
    virtual QString uuid() const = 0;
    virtual QString korvaneID() const = 0;
    virtual int addServer(TAdmServer &server) = 0;
    virtual int updateServer(TAdmServer &server, const QString &oldName) = 0;
    virtual bool addProject(TAdmProject &project) = 0;
    virtual void refreshQuota() = 0;
};

// Whoever shows the centre's alerts while it is open (a connection dialog).
class QCXErrorPopingHandler
{
public:
    virtual ~QCXErrorPopingHandler() = default;
    virtual QWidget *windowToPopQCXCenterError() = 0;
};

// The cloud sync centre. Without a backend (the sync client is not built yet) it is signed out; it
// records the main controller and the delegates registered with it. The program installs it as the
// shell's cloud centre (app/CloudCenter.h), which is how the settings store and the model see it.
class QCXCenter : public CloudCenter
{
public:
    static QCXCenter *defaultCenter();

    void setBackend(std::shared_ptr<QCXCenterBackend> backend) { m_backend = std::move(backend); }
    QCXCenterBackend *backend() const { return m_backend.get(); }

    // The library's add or update of a connection on the centre's queue, behind a modal progress
    // window; the completion runs on the calling (main) thread before these return. Without a
    // backend the connection is only marked as pending (code 0).
    using CodeCompletion = std::function<void(int code)>;
    void addToSyncAsyncWithAdmServer(TAdmServer &server, const CodeCompletion &completion);
    void updateToSyncAsyncWithAdmServer(TAdmServer &server, const QString &oldName,
                                        const CodeCompletion &completion);
    // Adds a project on the centre's queue; the completion gets the outcome on that queue.
    void asyncAddToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                      const std::function<void(bool success)> &queuedCompletion);
    void getOrRefreshQuotaAndThenUpdateAvatar();

    void setErrorPopingHandler(QCXErrorPopingHandler *handler) { m_errorPopingHandler = handler; }
    QCXErrorPopingHandler *errorPopingHandler() const { return m_errorPopingHandler; }
    // Where the centre's alerts go: the handler's window, else the given main window.
    QWidget *windowForErrors(QWidget *mainWindow) const;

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
    // Runs the work on a worker thread while the main thread shows the progress window.
    void runQueued(const std::function<void()> &work);

    std::shared_ptr<QCXCenterBackend> m_backend;
    QCXErrorPopingHandler *m_errorPopingHandler = nullptr;
    QObject *m_mainController = nullptr;
    QList<QPair<DelegateKind, QObject *>> m_delegates;
};

// Runs the function on the main thread: at once when already there, else waiting for it.
void runOnMainQueue(const std::function<void()> &function);
