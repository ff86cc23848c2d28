// Cloud projects and their members through the library: the project list sync, adding, renaming and
// removing one project, the member list (cached, then the service's), invitations, role changes,
// removals and leaving, the members' pictures and the cached account ids.

#include "cloud/QCXCenter.h"

#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"

namespace {

const QString kProjectSyncKey = QStringLiteral("TAdmProjectSync");

// The text of a library call's out handle when the call succeeded (null otherwise); the handle is
// released whatever the result.
QString TakeProjectJson(int result, struct_qcx_json *out, void (*release)(struct_qcx_json *))
{
    const QString text = result == 0 && out ? QString::fromUtf8(qcx_json_get_string(out)) : QString();
    if (out)
        release(out);
    return text;
}

using MemberChange = std::function<int(struct_qcx_data *, const char *, const char *, struct_qcx_json **)>;

// One member change, or 1 offline; the answer's text into json.
int ChangeProjectMembers(QCXCenter &center, const MemberChange &call, void (*release)(struct_qcx_json *),
                         const QString &projectUUID, const QString &text, QString &json)
{
    if (!center.networkConnected())
        return 1;
    struct_qcx_json *out = nullptr;
    const int result =
        call(center.korvaneSyncData(), projectUUID.toUtf8().constData(), text.toUtf8().constData(), &out);
    json = TakeProjectJson(result, out, release);
    return result;
}

// One member change on the serial queue, its completion on the caller's queue.
void QueueMemberChange(QCXCenter &center, const MemberChange &call, void (*release)(struct_qcx_json *),
                       const QString &projectUUID, const QString &text,
                       const QCXCenter::JsonCompletion &completion)
{
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    center.operationQueue().addOperation([&center, caller, call, release, projectUUID, text, completion] {
        QString json;
        const int result = ChangeProjectMembers(center, call, release, projectUUID, text, json);
        center.noteSyncResult(result);
        if (completion)
            caller.run([completion, result, json] { completion(result == 0, json); });
    });
}

// Tells each live project delegate on the main thread, waiting.
template <class... Args>
void TellProjectDelegates(QCXCenter &center,
                          void (QCXCenterQCXProjectDelegate::*method)(QCXCenter *, Args...), Args... args)
{
    runOnMainQueue([&] {
        for (QObject *delegate : center.delegates(QCXCenter::Project))
            if (auto *protocol = dynamic_cast<QCXCenterQCXProjectDelegate *>(delegate))
                (protocol->*method)(&center, args...);
    });
}

QCXCenter::ProjectCompletion WithoutErrorNo(const QCXCenter::SuccessCompletion &completion)
{
    if (!completion)
        return {};
    return [completion](bool success, int) { completion(success); };
}

} // namespace

void QCXCenter::willSyncProject()
{
    TellProjectDelegates(*this, &QCXCenterQCXProjectDelegate::willSyncProjectWithCenter);
}

void QCXCenter::didSyncProjectWithBoolResult(bool success, bool clientSideChanged)
{
    TellProjectDelegates(*this, &QCXCenterQCXProjectDelegate::didSyncProjectWithCenter, success,
                         clientSideChanged);
}

void QCXCenter::willAddOrUpdateProject()
{
    TellProjectDelegates(*this, &QCXCenterQCXProjectDelegate::willAddOrUpdateProjectWithCenter);
}

void QCXCenter::didAddOrUpdateProjectWithBoolResult(bool success)
{
    TellProjectDelegates(*this, &QCXCenterQCXProjectDelegate::didAddOrUpdateProjectWithCenter, success);
}

void QCXCenter::willRenameProject()
{
    TellProjectDelegates(*this, &QCXCenterQCXProjectDelegate::willRenameProjectWithCenter);
}

void QCXCenter::didRenameProjectWithBoolResult(bool success)
{
    TellProjectDelegates(*this, &QCXCenterQCXProjectDelegate::didRenameProjectWithCenter, success);
}

void QCXCenter::willDeleteProject()
{
    TellProjectDelegates(*this, &QCXCenterQCXProjectDelegate::willDeleteProjectWithCenter);
}

void QCXCenter::didDeleteProjectWithBoolResult(bool success)
{
    TellProjectDelegates(*this, &QCXCenterQCXProjectDelegate::didDeleteProjectWithCenter, success);
}

void QCXCenter::syncProjectWithQueuedCompletion(const std::function<void(bool, bool)> &completion)
{
    if (!beginObjectSync(kProjectSyncKey))
        return;
    postOnMainQueue(QCXObjectWillSyncNotification, {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeProject)}});
    willSyncProject();
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    // A sync dropped before it ran (a sign-out cancels the queue) frees the key all the same.
    const auto unstarted = std::shared_ptr<bool>(new bool(true), [this](bool *pending) {
        if (*pending)
            endObjectSync(kProjectSyncKey);
        delete pending;
    });
    m_qcxOperationQueue.addOperation([this, caller, completion, unstarted] {
        *unstarted = false;
        int32_t changed = 0;
        const int result = networkConnected() ? qcx_sync_project(m_korvaneSyncData, &changed) : 0;
        noteSyncResult(result);
        // As for the connection sync: the key is free before the completion hears.
        endObjectSync(kProjectSyncKey);
        if (completion)
            caller.run([completion, result, changed] { completion(result == 0, changed != 0); });
        didSyncProjectWithBoolResult(result == 0, changed != 0);
        postOnMainQueue(QCXObjectDidSyncNotification,
                        {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeProject)},
                         {QCX_NOTIFY_KEY_SYNC_RESULT, result},
                         {QCX_NOTIFY_KEY_CLIENT_SIDE_CHANGED, changed != 0}});
    });
}

void QCXCenter::runProjectOperation(const std::shared_ptr<TAdmProject> &project, bool deleting,
                                    const std::function<int(TAdmProject &)> &work,
                                    const ProjectCompletion &completion)
{
    // No project: nothing at all, no completion.
    if (!project)
        return;
    postOnMainQueue(deleting ? QCXObjectWillDeleteNotification : QCXObjectWillAddOrUpdateNotification,
                    {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeProject)}});
    deleting ? willDeleteProject() : willAddOrUpdateProject();
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    m_qcxOperationQueue.addOperation([this, project, deleting, work, completion, caller] {
        const int result = work(*project);
        const int errorNo = result == 0 ? 0 : qcx_get_data_error_no(m_korvaneSyncData);
        noteSyncResult(result);
        if (completion)
            caller.run([completion, result, errorNo] { completion(result == 0, errorNo); });
        deleting ? didDeleteProjectWithBoolResult(result == 0)
                 : didAddOrUpdateProjectWithBoolResult(result == 0);
        postOnMainQueue(
            deleting ? QCXObjectDidDeleteNotification : QCXObjectDidAddOrUpdateNotification,
            {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeProject)}, {QCX_NOTIFY_KEY_SYNC_RESULT, result}});
    });
}

void QCXCenter::asyncAddToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                             const ProjectCompletion &queuedCompletion)
{
    runProjectOperation(
        project, false,
        [this](TAdmProject &p) {
            return networkConnected() ? qcx_sync_add_obj_project_to_sync(m_korvaneSyncData, &p) : 1;
        },
        queuedCompletion);
}

void QCXCenter::asyncUpdateToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                                const ProjectCompletion &queuedCompletion)
{
    // Offline the change stays here.
    runProjectOperation(
        project, false,
        [this](TAdmProject &p) {
            return networkConnected() ? qcx_sync_update_obj_project_to_sync(m_korvaneSyncData, &p,
                                                                            p.nameOld().toUtf8().constData())
                                      : 0;
        },
        queuedCompletion);
}

void QCXCenter::asyncRemoveFromSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                                  const ProjectCompletion &queuedCompletion)
{
    runProjectOperation(
        project, true,
        [this](TAdmProject &p) { return qcx_sync_remove_obj_project_from_sync(m_korvaneSyncData, &p); },
        queuedCompletion);
}

void QCXCenter::loadAsyncProjectMembersJSONWithProjectUUID(
    const QString &projectUUID, QCXCenterAvatarsAsyncDownloadDelegate *avatarDownloadDelegate, long tag,
    const MembersCompletion &completion)
{
    if (projectUUID.isEmpty()) {
        if (completion)
            completion(false, false, QString());
        return;
    }
    // The same caller's load still waiting is replaced by this one.
    const QString identifier = QStringLiteral("Fetch Members for project with tag %1").arg(tag);
    m_qcxOperationQueue.cancelOperations(identifier);
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    const QByteArray uuid = projectUUID.toUtf8();
    m_qcxOperationQueue.addOperation(
        [this, caller, completion, uuid, avatarDownloadDelegate] {
            struct_qcx_json *out = nullptr;
            int result = qcx_get_cached_project_members_json(m_korvaneSyncData, uuid.constData(), &out);
            const QString cached = TakeProjectJson(result, out, qcx_get_cached_project_members_json_free);
            noteSyncResult(result);
            if (completion)
                caller.run([completion, result, cached] { completion(result == 0, false, cached); });
            out = nullptr;
            result = networkConnected()
                         ? qcx_sync_get_project_members_json(m_korvaneSyncData, uuid.constData(), &out,
                                                             avatarDownloadDelegate)
                         : 1;
            const QString fresh = TakeProjectJson(result, out, qcx_sync_get_project_members_json_free);
            noteSyncResult(result);
            if (completion)
                caller.run([completion, result, fresh] { completion(result == 0, true, fresh); });
        },
        identifier, QCXOperationQueue::High);
}

void QCXCenter::asyncAddProjectMembersToSyncWithProjectUUID(const QString &projectUUID,
                                                            const QString &infoJson, void *clientContext,
                                                            const JsonCompletion &queuedCompletion)
{
    if (projectUUID.isEmpty() || infoJson.isEmpty() || !clientContext)
        return;
    // The client context passes through unchanged.
    const MemberChange invite = [clientContext](struct_qcx_data *data, const char *uuid, const char *text,
                                                struct_qcx_json **out) {
        return qcx_sync_add_obj_project_members_to_sync(data, uuid, text, out, clientContext);
    };
    QueueMemberChange(*this, invite, qcx_sync_add_obj_project_members_to_sync_free, projectUUID, infoJson,
                      queuedCompletion);
}

void QCXCenter::asyncUpdateProjectMembersToSyncWithProjectUUID(const QString &projectUUID,
                                                               const QString &infoJson,
                                                               const JsonCompletion &queuedCompletion)
{
    if (!projectUUID.isEmpty() && !infoJson.isEmpty())
        QueueMemberChange(*this, qcx_sync_update_obj_project_members_to_sync,
                          qcx_sync_update_obj_project_members_to_sync_free, projectUUID, infoJson,
                          queuedCompletion);
}

void QCXCenter::asyncRemoveProjectMembersToSyncWithProjectUUID(const QString &projectUUID,
                                                               const QString &infoJson, bool,
                                                               const JsonCompletion &queuedCompletion)
{
    // Leaving is the removal of one's own id: the flag changes nothing in the request.
    if (!projectUUID.isEmpty() && !infoJson.isEmpty())
        QueueMemberChange(*this, qcx_sync_remove_obj_project_members_from_sync,
                          qcx_sync_remove_obj_project_members_from_sync_free, projectUUID, infoJson,
                          queuedCompletion);
}

void QCXCenter::asyncUpdateProjectMemberWithProjectUUID(const QString &projectUUID,
                                                        const QString &jsonForUpdate,
                                                        const QString &jsonForRemove,
                                                        const TwoStepCompletion &completion)
{
    if (projectUUID.isEmpty())
        return;
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    m_qcxOperationQueue.addOperation([this, caller, completion, projectUUID, jsonForUpdate, jsonForRemove] {
        // A step not made counts as done.
        const auto step = [&](const MemberChange &call, void (*release)(struct_qcx_json *),
                              const QString &text, QString &json) {
            const int result = networkConnected() && !text.isEmpty()
                                   ? ChangeProjectMembers(*this, call, release, projectUUID, text, json)
                                   : 0;
            noteSyncResult(result);
            return result;
        };
        QString updateJson, removeJson;
        const int updated = step(qcx_sync_update_obj_project_members_to_sync,
                                 qcx_sync_update_obj_project_members_to_sync_free, jsonForUpdate, updateJson);
        const int removed =
            step(qcx_sync_remove_obj_project_members_from_sync,
                 qcx_sync_remove_obj_project_members_from_sync_free, jsonForRemove, removeJson);
        if (completion)
            caller.run([=] { completion(updated == 0, updateJson, removed == 0, removeJson); });
    });
}

void QCXCenter::asyncGetCachedProjectMembersJsonUsingProjectUUID(const QString &projectUUID,
                                                                 const JsonCompletion &completion)
{
    if (projectUUID.isEmpty()) {
        if (completion)
            completion(false, QString());
        return;
    }
    krv_dispatch_async_queue(nullptr, [this, completion, uuid = projectUUID.toUtf8()] {
        struct_qcx_json *out = nullptr;
        const int result = qcx_get_cached_project_members_json(m_korvaneSyncData, uuid.constData(), &out);
        const QString json = TakeProjectJson(result, out, qcx_get_cached_project_members_json_free);
        noteSyncResult(result);
        if (completion)
            completion(result == 0, json);
    });
}

void QCXCenter::asyncDownloadUserAvatarsInJson(const QString &json, const JsonCompletion &queuedCompletion)
{
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    m_qcxOperationQueue.addOperation([this, caller, queuedCompletion, wanted = json.toUtf8()] {
        struct_qcx_json *out = nullptr;
        void *unused = nullptr;
        const int result = networkConnected() ? qcx_user_info_download_user_avatars_in_json(
                                                    m_korvaneSyncData, wanted.constData(), &out, &unused)
                                              : 1;
        const QString text = TakeProjectJson(result, out, qcx_user_info_download_user_avatars_in_json_free);
        if (queuedCompletion)
            caller.run([queuedCompletion, result, text] { queuedCompletion(result == 0, text); });
    });
}

void QCXCenter::asyncGetCachedKorvaneIdsSizeToGetEachTime(
    int sizeToGetEachTime, int timesToGet, bool ascOrder,
    const std::function<void(bool success, const QStringList &pages)> &queuedCompletion)
{
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    m_qcxOperationQueue.addOperation(
        [this, caller, queuedCompletion, sizeToGetEachTime, timesToGet, ascOrder] {
            QStringList pages;
            struct_qcx_korvane_ids *cursor = nullptr;
            const int result = qcx_get_cached_korvane_ids(m_korvaneSyncData, &cursor, ascOrder ? 1 : 0);
            if (result == 0) {
                // A page that fails or is not there counts as taken, so the loop ends.
                for (int taken = 0; taken < timesToGet; ++taken) {
                    struct_qcx_json *page = nullptr;
                    qcx_get_cached_korvane_ids_json(m_korvaneSyncData, cursor, sizeToGetEachTime, &page);
                    if (page) {
                        pages << QString::fromUtf8(qcx_json_get_string(page));
                        qcx_get_cached_korvane_ids_json_free(page);
                    }
                }
                qcx_get_cached_korvane_ids_free(m_korvaneSyncData, cursor);
            }
            noteSyncResult(result);
            if (queuedCompletion)
                caller.run([queuedCompletion, result, pages] { queuedCompletion(result == 0, pages); });
        });
}

void QCXCenter::asyncAddToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                             const SuccessCompletion &queuedCompletion)
{
    asyncAddToSyncWithAdmProject(project, WithoutErrorNo(queuedCompletion));
}

void QCXCenter::asyncUpdateToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                                const SuccessCompletion &queuedCompletion)
{
    asyncUpdateToSyncWithAdmProject(project, WithoutErrorNo(queuedCompletion));
}

void QCXCenter::asyncRemoveFromSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                                  const SuccessCompletion &queuedCompletion)
{
    asyncRemoveFromSyncWithAdmProject(project, WithoutErrorNo(queuedCompletion));
}
