#include "cloud/QCXCenter.h"

#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWidget>
#include <atomic>
#include <thread>

QString CloudQuotaToolTipKey(float usedShare)
{
    if (usedShare >= 1.0f)
        return QStringLiteral("korvanecloudquotafullmsg");
    if (usedShare >= 0.9f)
        return QStringLiteral("korvanecloudquotanearfullmsg");
    return QString();
}

QCXCenter *QCXCenter::defaultCenter()
{
    static QCXCenter center;
    return &center;
}

bool QCXCenter::isLogin() const
{
    return m_backend && m_backend->isLogin();
}

QString QCXCenter::uuid() const
{
    return m_backend ? m_backend->uuid() : QString();
}

QString QCXCenter::korvaneID() const
{
    return m_backend ? m_backend->korvaneID() : QString();
}

void QCXCenter::runQueued(const std::function<void()> &work)
{
    progressBarWithTitle(Localized("syncing"), work);
}

void QCXCenter::syncQueryWithData(const QCXCenterQuerySyncData &data,
                                  const std::function<void()> &queuedCompletion)
{
    if (m_backend && data.holder) {
        std::lock_guard lock(m_querySyncLock);
        m_backend->syncQueries(*data.holder);
    }
    if (queuedCompletion)
        queuedCompletion();
}

void QCXCenter::progressBarWithTitle(const QString &title, const std::function<void()> &work)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !IsMainThread()) {
        work();
        return;
    }
    QProgressDialog progress(title, QString(), 0, 0, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("QCXSyncProgress"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    QEventLoop loop;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work();
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!finished)
        loop.exec();
    worker.join();
}

void QCXCenter::addToSyncAsyncWithAdmServer(TAdmServer &server, const CodeCompletion &completion)
{
    int code = 0;
    if (m_backend) {
        runQueued([&] { code = m_backend->addServer(server); });
    } else {
        // No service to reach: the connection waits for the next synchronisation.
        server.setQcxLoginUserUUID(uuid());
        server.setQcxSyncTmp(true);
        server.setQcxDirtyFlag(true);
        server.qcxCommitTmp();
    }
    if (completion)
        completion(code);
}

void QCXCenter::updateToSyncAsyncWithAdmServer(TAdmServer &server, const QString &oldName,
                                               const CodeCompletion &completion)
{
    int code = 0;
    if (m_backend) {
        runQueued([&] { code = m_backend->updateServer(server, oldName); });
    } else {
        server.setQcxSyncTmp(true);
        server.setQcxDirtyFlag(true);
        server.qcxCommitTmp();
    }
    if (completion)
        completion(code);
}

std::shared_ptr<TAdmProject> QCXCenter::draftOwnedProject(const QString &name) const
{
    TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setName(name);
    project->setQcxOwnerUserUUID(uuid());
    project->setQcxOwnerKorvaneID(korvaneID());
    return project;
}

void QCXCenter::asyncAddToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                             const std::function<void(bool)> &queuedCompletion)
{
    if (!project)
        return;
    std::shared_ptr<QCXCenterBackend> backend = m_backend;
    krv_dispatch_async([backend, project, queuedCompletion] {
        const bool success = backend && backend->addProject(*project);
        if (queuedCompletion)
            queuedCompletion(success);
    });
}

void QCXCenter::queueProjectWork(const std::function<bool(QCXCenterBackend &)> &work,
                                 const SuccessCompletion &completion)
{
    std::shared_ptr<QCXCenterBackend> backend = m_backend;
    QObject *context = QCoreApplication::instance();
    krv_dispatch_async([backend, work, completion, context] {
        const bool success = backend && work(*backend);
        if (completion && context)
            QMetaObject::invokeMethod(
                context, [completion, success] { completion(success); }, Qt::QueuedConnection);
    });
}

void QCXCenter::asyncUpdateToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                                const SuccessCompletion &queuedCompletion)
{
    if (project)
        queueProjectWork([project](QCXCenterBackend &b) { return b.updateProject(*project); },
                         queuedCompletion);
}

void QCXCenter::asyncRemoveFromSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                                  const SuccessCompletion &queuedCompletion)
{
    if (project)
        queueProjectWork([project](QCXCenterBackend &b) { return b.removeProject(*project); },
                         queuedCompletion);
}

void QCXCenter::asyncRemoveProjectMembersToSyncWithProjectUUID(const QString &projectUUID,
                                                               const QString &infoJson, bool quitProject,
                                                               const SuccessCompletion &queuedCompletion)
{
    queueProjectWork(
        [projectUUID, infoJson, quitProject](QCXCenterBackend &b) {
            return b.removeProjectMembers(projectUUID, infoJson, quitProject);
        },
        queuedCompletion);
}

bool QCXCenter::qcxLogout(bool switching)
{
    if (!m_backend)
        return false;
    int result = 0;
    runQueued([&] { result = m_backend->logout(switching); });
    if (result == -1)
        return false;
    for (QObject *delegate : delegates(Logout)) {
        if (auto *logout = dynamic_cast<QCXLogoutDelegate *>(delegate))
            logout->didQcxLogoutWithCenter(this, result);
    }
    return true;
}

void QCXCenter::qcxLoginWithUserName(const QString &id, const QString &password,
                                     const std::function<void(int, int)> &queuedCompletion)
{
    std::shared_ptr<QCXCenterBackend> backend = m_backend;
    QObject *context = QCoreApplication::instance();
    krv_dispatch_async([backend, id, password, queuedCompletion, context] {
        int errorNo = kQCXErrorNoSyncService;
        const int result = backend ? backend->login(id, password, &errorNo) : 1;
        if (queuedCompletion && context)
            QMetaObject::invokeMethod(
                context, [queuedCompletion, result, errorNo] { queuedCompletion(result, errorNo); },
                Qt::QueuedConnection);
    });
}

void QCXCenter::resendVerifyEmail(const std::function<void(int)> &completion)
{
    std::shared_ptr<QCXCenterBackend> backend = m_backend;
    QObject *context = QCoreApplication::instance();
    krv_dispatch_async([backend, completion, context] {
        const int errorNo = backend ? backend->resendVerifyEmail() : -1;
        if (completion && context)
            QMetaObject::invokeMethod(
                context, [completion, errorNo] { completion(errorNo); }, Qt::QueuedConnection);
    });
}

QString QCXCenter::firstName() const
{
    return m_backend ? m_backend->firstName() : QString();
}

float QCXCenter::percentageOfUsedQuota() const
{
    return m_backend ? m_backend->percentageOfUsedQuota() : 0.0f;
}

bool QCXCenter::isLoginExpired() const
{
    return m_backend && m_backend->isLoginExpired();
}

bool QCXCenter::isUnderMaintenance() const
{
    return m_backend && m_backend->isUnderMaintenance();
}

bool QCXCenter::networkConnected() const
{
    return m_backend && m_backend->networkConnected();
}

void QCXCenter::popupMsgGenericNetworkErr(QWidget *window)
{
    auto *box = new QMessageBox(QMessageBox::Warning, Localized("error"), Localized("networkerror"),
                                QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("QCXNetworkError"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

QString QCXCenter::errorMessageWithErrorNumber(int errorNo)
{
    if (errorNo == kQCXErrorNoSyncService)
        return Localized("qcxnosyncservice");
    return QStringLiteral("%1 (%2)").arg(Localized("networkerror")).arg(errorNo);
}

void QCXCenter::getOrRefreshQuotaAndThenUpdateAvatar()
{
    if (m_backend)
        m_backend->refreshQuota();
}

QWidget *QCXCenter::windowForErrors(QWidget *mainWindow) const
{
    if (m_errorPopingHandler)
        if (QWidget *window = m_errorPopingHandler->windowToPopQCXCenterError())
            return window;
    return mainWindow;
}

void runOnMainQueue(const std::function<void()> &function)
{
    RunOnMainThreadAndWait(function);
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
