// The operations still carried by the backend seam, on the centre's queues, the quota, the full sync
// and pushed changes.

#include "cloud/QCXCenter.h"

#include "app/ApplicationFolders.h"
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

void QCXCenter::getOrRefreshQuotaAndThenUpdateAvatar()
{
    // The badge shows the share of the quota used: it is drawn again once the new figures are in.
    retrieveDiskQuotaDetailWithCompletion([this] { updateQCXToolbarItemForAllWindows(); });
}

void QCXCenter::updateQCXToolbarItemForAllWindows()
{
    RunOnMainThread([controller = QPointer<QObject>(mainController())] {
        if (auto *main = dynamic_cast<QCXCenterMainControllerProtocol *>(controller.data()))
            main->setUpToolbarLoginItem();
    });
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
    const bool syncGroups = !CloudRunsWithoutUserInterface();
    m_qcxOperationQueue.addOperation([this, syncGroups] {
        int projects = 0, connections = 0, vgroups = 0;
        int64_t firstError = 0;
        // The reason of the first step that failed, before a later step sets its own.
        const auto noteFailure = [&](int result) {
            if (result != 0 && firstError == 0)
                firstError = qcx_get_thread_error_no(m_korvaneSyncData);
            return result;
        };
        if (networkConnected()) {
            int32_t changed = 0, errorNo = 0;
            projects = noteFailure(qcx_sync_project(m_korvaneSyncData, &changed));
            connections = noteFailure(qcx_sync_connection(m_korvaneSyncData, &changed));
            if (syncGroups)
                vgroups = noteFailure(qcx_sync_vgroup(m_korvaneSyncData, nullptr, nullptr, 0, nullptr,
                                                      nullptr, 0, 0, &errorNo));
        }
        m_lastSyncErrorNo = firstError;
        const bool maintenance = projects == 7 || connections == 7 || vgroups == 7;
        m_isUnderMaintenance = maintenance;
        // A failed project sync still lets the tree show what the connection sync brought.
        const bool success = connections == 0;
        tellDelegates<QCXCenterQCXBigSyncDelegate>(BigSync, [this, success](QCXCenterQCXBigSyncDelegate &d) {
            d.didPerformBigSyncWithCenter(this, success);
        });
        const int result = maintenance ? 7 : (projects != 0 || connections != 0 || vgroups != 0 ? 1 : 0);
        postOnMainQueue(QCXDidBigSyncNotification, {{QCX_NOTIFY_KEY_SYNC_RESULT, result}});
    });
}

QString QCXCenter::profileDirectory()
{
    return KorvaneApplicationSupportFolder() + QStringLiteral("/Profiles");
}

void QCXCenter::syncPush(const QByteArray &message)
{
    std::lock_guard lock(m_lock);
    if (!isLogin())
        return;
    m_qcxOperationQueue.addOperation([this, message] {
        std::shared_ptr<const QCXCenterPushNotificationData> pushData;
        QString projectUUID;
        if (networkConnected()) {
            int32_t hasData = 0;
            struct_qcx_push_data *data = nullptr;
            qcx_sync_handle_push(m_korvaneSyncData, message.constData(), &hasData, &data);
            if (hasData)
                pushData = QCXCenterPushNotificationData::pushNotificationData(data);
            projectUUID = QString::fromUtf8(qcx_push_get_affected_project_uuid(data));
            qcx_sync_handle_push_free(m_korvaneSyncData, data);
        }
        tellDelegates<QCXCenterQCXPushDelegate>(Push, [&pushData](QCXCenterQCXPushDelegate &d) {
            d.didReceivePushNotificationWithData(pushData.get());
        });
        postOnMainQueue(QCXDidReceivedPushNotification,
                        pushData ? QVariantMap{{QCX_NOTIFY_KEY_USERDATA, QVariant::fromValue(pushData)}}
                                 : QVariantMap());
        if (!projectUUID.isEmpty())
            postOnMainQueue(QCXActivityDidChangedNotification,
                            {{QCX_NOTIFY_KEY_USERDATA,
                              QVariant::fromValue(std::shared_ptr<const QCXCenterSyncData>(
                                  QCXCenterSyncData::syncDataWithUUID({}, 0, {}, {}, {}, projectUUID)))}});
    });
}

void QCXCenter::registerProgressCallbackWithContext(void *context)
{
    qcx_register_callback_sync_progress(m_korvaneSyncData, context);
}

void QCXCenter::unregisterProgressCallbackWithContext(void *context)
{
    qcx_unregister_callback_sync_progress(m_korvaneSyncData, context);
}
