// The operations still carried by the backend seam, on the centre's queues, the quota and the full
// sync.

#include "cloud/QCXCenter.h"

#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

void QCXCenter::runQueued(const std::function<void()> &work)
{
    progressBarWithTitle(Localized("syncing"), work);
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
    m_qcxOperationQueue.addOperation([backend, project, queuedCompletion] {
        const bool success = backend && backend->addProject(*project);
        if (queuedCompletion)
            queuedCompletion(success);
    });
}

void QCXCenter::queueProjectWork(const std::function<bool(QCXCenterBackend &)> &work,
                                 const SuccessCompletion &completion)
{
    std::shared_ptr<QCXCenterBackend> backend = m_backend;
    m_qcxOperationQueue.addOperation([backend, work, completion] {
        const bool success = backend && work(*backend);
        if (completion)
            RunOnMainThread([completion, success] { completion(success); });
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

void QCXCenter::getOrRefreshQuotaAndThenUpdateAvatar()
{
    retrieveDiskQuotaDetailWithCompletion({});
}

void QCXCenter::retrieveDiskQuotaDetailWithCompletion(const std::function<void()> &completion)
{
    if (!isLogin() || isLoginExpired())
        return;
    m_qcxPriorityOperationQueue.addOperation([this, completion] {
        int32_t result = 0;
        qcx_user_info_check_quota_detail(m_korvaneSyncData, &result);
        if (completion)
            completion();
    });
}

void QCXCenter::sync()
{
    postOnMainQueue(QCXWillBigSyncNotification, {});
    tellDelegates<QCXCenterQCXBigSyncDelegate>(
        BigSync, [this](QCXCenterQCXBigSyncDelegate &d) { d.willPerformBigSyncWithCenter(this); });
    m_qcxOperationQueue.addOperation([this] {
        int projects = 0, connections = 0;
        if (networkConnected()) {
            int32_t changed = 0;
            projects = qcx_sync_project(m_korvaneSyncData, &changed);
            connections = qcx_sync_connection(m_korvaneSyncData, &changed);
        }
        const bool maintenance = projects == 7 || connections == 7;
        m_isUnderMaintenance = maintenance;
        // A failed project sync still lets the tree show what the connection sync brought.
        const bool success = connections == 0;
        tellDelegates<QCXCenterQCXBigSyncDelegate>(BigSync, [this, success](QCXCenterQCXBigSyncDelegate &d) {
            d.didPerformBigSyncWithCenter(this, success);
        });
        const int result = maintenance ? 7 : (projects != 0 || connections != 0 ? 1 : 0);
        postOnMainQueue(QCXDidBigSyncNotification, {{QCX_NOTIFY_KEY_SYNC_RESULT, result}});
    });
}
