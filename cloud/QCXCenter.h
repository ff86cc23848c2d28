#pragma once

#include "app/CloudCenter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class QObject;
class QWidget;
class TAdmObject;
class TAdmProject;
class TAdmServer;

// The error number of a sign-in without a sync service to talk to.
constexpr int kQCXErrorNoSyncService = -1000;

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
    // The account's first name and used share of its quota (0-1 and above).
    virtual QString firstName() const { return QString(); }
    virtual float percentageOfUsedQuota() const { return 0; }
    virtual bool isLoginExpired() const { return false; }
    virtual bool isUnderMaintenance() const { return false; }
    virtual bool networkConnected() const { return true; }
    virtual bool updateProject(TAdmProject &) { return false; }
    virtual bool removeProject(TAdmProject &) { return false; }
    virtual bool removeProjectMembers(const QString &, const QString &, bool) { return false; }
    // Signs out (switching: another account follows); the library's result, 0 success; -1 cancelled.
    virtual int logout(bool) { return 0; }
    // Signs in with an account id and password: the library's result (0 success, 1 or 7 refused with
    // the error number set).
    virtual int login(const QString &, const QString &, int *errorNo)
    {
        *errorNo = kQCXErrorNoSyncService;
        return 1;
    }
    virtual int resendVerifyEmail() { return -1; }
    // Syncs the query files of a connection, catalog or schema; the library's result, 0 success.
    virtual int syncQueries(TAdmObject &) { return 0; }
};

// The sync data of one holder's query files (a connection, catalog or schema).
struct QCXCenterQuerySyncData
{
    std::shared_ptr<TAdmObject> holder;
    static QCXCenterQuerySyncData querySyncDataByLevelObject(const std::shared_ptr<TAdmObject> &holder)
    {
        return {holder};
    }
};

class QCXCenter;

// The sign-out callback of whoever registered as a sign-out delegate.
class QCXLogoutDelegate
{
public:
    virtual ~QCXLogoutDelegate() = default;
    virtual void didQcxLogoutWithCenter(QCXCenter *center, int result) = 0;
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
    QCXCenter() = default;
    ~QCXCenter() override = default;

    // Runs the block on the centre's queue while a modal progress window with the title shows; returns
    // when the block has ended.
    virtual void progressBarWithTitle(const QString &title, const std::function<void()> &codeBlock);
    // Syncs the holder's query files, one holder at a time, then runs the completion on the calling
    // queue (not necessarily the main one). Without a backend there is nothing to sync.
    virtual void syncQueryWithData(const QCXCenterQuerySyncData &data,
                                   const std::function<void()> &queuedCompletion);
    // The elements of the list whose cloud project is the given one; none for an empty UUID.
    template <class List> static List retrieveArray(const List &list, const QString &projectUUID)
    {
        List found;
        if (projectUUID.isEmpty())
            return found;
        for (const auto &element : list)
            if (element && element->qcxProjectUUID() == projectUUID)
                found.append(element);
        return found;
    }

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
    // A new project of the given name owned by the signed-in account, not yet sent.
    std::shared_ptr<TAdmProject> draftOwnedProject(const QString &name) const;
    void asyncAddToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                      const std::function<void(bool success)> &queuedCompletion);
    // Project changes on the centre's queue; the completion comes back later on the main thread.
    using SuccessCompletion = std::function<void(bool success)>;
    void asyncUpdateToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                         const SuccessCompletion &queuedCompletion);
    void asyncRemoveFromSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                           const SuccessCompletion &queuedCompletion);
    void asyncRemoveProjectMembersToSyncWithProjectUUID(const QString &projectUUID, const QString &infoJson,
                                                        bool quitProject,
                                                        const SuccessCompletion &queuedCompletion);
    void getOrRefreshQuotaAndThenUpdateAvatar();
    // Signs out and tells the sign-out delegates; NO when nothing went ahead (no account, or the
    // user cancelled waiting for a running sync).
    bool qcxLogout(bool switching);
    // Signs in on the centre's queue; the completion gets the result and error number on the main
    // thread. Without a sync client nobody can sign in.
    void qcxLoginWithUserName(const QString &id, const QString &password,
                              const std::function<void(int result, int errorNo)> &queuedCompletion);
    // The resend answers the error number (0 success) on the main thread.
    void resendVerifyEmail(const std::function<void(int errorNo)> &completion);
    QString firstName() const;
    float percentageOfUsedQuota() const;
    bool isLoginExpired() const;
    bool isUnderMaintenance() const;
    bool networkConnected() const;
    // The generic sheet for an unreachable service.
    static void popupMsgGenericNetworkErr(QWidget *window);
    static QString errorMessageWithErrorNumber(int errorNo);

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
    // Runs the work on the centre's queue and hands its answer to the completion on the main thread.
    void queueProjectWork(const std::function<bool(QCXCenterBackend &)> &work,
                          const SuccessCompletion &completion);

    std::shared_ptr<QCXCenterBackend> m_backend;
    std::mutex m_querySyncLock; // one query sync at a time
    QCXErrorPopingHandler *m_errorPopingHandler = nullptr;
    QObject *m_mainController = nullptr;
    QList<QPair<DelegateKind, QObject *>> m_delegates;
};

// The warning key for a used share of the quota: full from 1, nearly full from 0.9 (single precision),
// none below.
QString CloudQuotaToolTipKey(float usedShare);

// Runs the function on the main thread: at once when already there, else waiting for it.
void runOnMainQueue(const std::function<void()> &function);
