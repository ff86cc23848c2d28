// The centre's reads of activity feeds through the library: a project's feed cached and from the
// service, further pages, and a saved query's feed with the two notifications that tell the side
// panel of fetches others started.

#include "cloud/QCXCenter.h"

#include "cloud/sync/korvanesync.h"
#include "model/TAdmQuery.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QLocale>

namespace {

// The handle's text, null for none, and the handle released with the call's own function.
QString TakeActivitiesJson(struct_qcx_json *json, void (*release)(struct_qcx_json *))
{
    const char *text = json ? qcx_json_get_string(json) : nullptr;
    // The text is copied before the handle is released, so no pointer into it survives. An empty
    // text also comes back as a null string, so callers need only test isNull.
    QString taken = text && *text ? QString::fromUtf8(text) : QString();
    release(json);
    return taken;
}

TAdmQuery *SavedQuery(const std::shared_ptr<TAdmObject> &object)
{
    // Null for an empty pointer as well as for an object of another type. The result is borrowed,
    // so the lambdas below hold the shared pointer while they use it.
    return dynamic_cast<TAdmQuery *>(object.get());
}

int32_t ActivitiesLanguage()
{
    // The first of the preferred interface languages decides; an empty list passes an empty string
    // on.
    const QStringList preferred = QLocale().uiLanguages();
    return ::getLanguageEnum(preferred.isEmpty() ? QString() : preferred.first());
}

QVariantMap FetchUserInfo(int result, const QString &json)
{
    QVariantMap info{{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeQueryFile)},
                     {QCX_NOTIFY_KEY_SYNC_RESULT, result}};
    // The JSON key is left out when there is no text, so a listener has to check for it rather
    // than expect an empty value.
    if (!json.isNull())
        info.insert(QCX_NOTIFY_KEY_RESULT_JSON, json);
    return info;
}

} // namespace

// Reports the cached feed and the service's feed separately, each through the completion. Nothing
// here orders the two, as the cached read runs outside the operation queue.
void QCXCenter::loadAsyncActivitiesJSONWithProjectUUID(
    const QString &projectUUID, QCXCenterAvatarsAsyncDownloadDelegate *avatarDownloadDelegate, long tag,
    const ActivityCompletion &completion)
{
    // Taken on the calling thread, because the lambdas below run elsewhere and use it to bring the
    // completion back.
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    if (projectUUID.isNull() || !networkConnected()) {
        caller.run([completion] { completion(false, false, QString()); });
        return;
    }
    // The tag names the request: a new load with tag 3 cancels the earlier service read for tag 3
    // and leaves other tags alone. The cached read carries no name and is not cancelled.
    const QString identifier = QStringLiteral("Fetch Activities for project with tag :%1").arg(tag);
    m_qcxOperationQueue.cancelOperations(identifier);
    // The bytes are captured by value, so constData stays valid for as long as either lambda
    // lives.
    const QByteArray project = projectUUID.toUtf8();
    struct_qcx_data *data = m_korvaneSyncData;
    krv_dispatch_async([data, project, caller, completion] {
        struct_qcx_json *out = nullptr;
        const int result = qcx_get_cached_activities_json(data, project.constData(), &out);
        const QString json = TakeActivitiesJson(out, qcx_get_cached_activities_json_free);
        caller.run([completion, result, json] { completion(result == 0, false, json); });
    });
    m_qcxOperationQueue.addOperation(
        [this, data, project, avatarDownloadDelegate, caller, completion] {
            struct_qcx_json *out = nullptr;
            const int result = qcx_sync_get_activities_json(data, project.constData(), ActivitiesLanguage(),
                                                            &out, avatarDownloadDelegate);
            const QString json = TakeActivitiesJson(out, qcx_sync_get_activities_json_free);
            // The service's answer is noted before the completion hears of it; the cached read
            // above notes nothing.
            noteSyncResult(result);
            caller.run([completion, result, json] { completion(result == 0, false, json); });
        },
        identifier, QCXOperationQueue::High);
}

// Fetches further entries of a project's feed from the service, with no cached answer. A refused
// request answers through the caller's context, a finished one from the operation queue, so
// queuedCompletion must cope with both.
void QCXCenter::asyncGetMoreActivitiesJsonUsingProjectUUID(
    const QString &projectUUID, bool older, bool newer, int64_t timestamp,
    QCXCenterAvatarsAsyncDownloadDelegate *clientContext, const ActivityJsonCompletion &queuedCompletion)
{
    if (projectUUID.isNull() || !networkConnected()) {
        QCXOperationQueue::caller().run([queuedCompletion] { queuedCompletion(false, QString()); });
        return;
    }
    const QByteArray project = projectUUID.toUtf8();
    // clientContext is captured as a bare pointer and so must live until this operation has run.
    m_qcxOperationQueue.addOperation([this, project, older, newer, timestamp, clientContext,
                                      queuedCompletion] {
        struct_qcx_json *out = nullptr;
        const int result =
            qcx_sync_get_more_activities_json(m_korvaneSyncData, project.constData(), ActivitiesLanguage(),
                                              older ? 1 : 0, newer ? 1 : 0, timestamp, &out, clientContext);
        const QString json = TakeActivitiesJson(out, qcx_sync_get_activities_json_free);
        noteSyncResult(result);
        // Behind whatever was queued meanwhile; the caller moves to the main thread itself.
        m_qcxOperationQueue.addOperation(
            [queuedCompletion, result, json] { queuedCompletion(result == 0, json); });
    });
}

// The saved-query counterpart of the project pages above. The captured shared pointer keeps the
// object alive while the operation waits, so the raw query handed to the library stays valid.
void QCXCenter::asyncGetMoreActivitiesJsonUsingObject(const std::shared_ptr<TAdmObject> &object, bool older,
                                                      bool newer, int64_t timestamp,
                                                      QCXCenterAvatarsAsyncDownloadDelegate *clientContext,
                                                      const ActivityJsonCompletion &queuedCompletion)
{
    if (!object || !networkConnected()) {
        QCXOperationQueue::caller().run([queuedCompletion] { queuedCompletion(false, QString()); });
        return;
    }
    m_qcxOperationQueue.addOperation(
        [this, object, older, newer, timestamp, clientContext, queuedCompletion] {
            TAdmQuery *query = SavedQuery(object);
            if (!query)
                return;
            struct_qcx_json *out = nullptr;
            const int result = qcx_sync_get_more_object_activities_json(m_korvaneSyncData, 4, nullptr, query,
                                                                        nullptr, older ? 1 : 0, newer ? 1 : 0,
                                                                        timestamp, &out, clientContext);
            const QString json = TakeActivitiesJson(out, qcx_sync_get_activities_json_free);
            noteSyncResult(result);
            m_qcxOperationQueue.addOperation(
                [queuedCompletion, result, json] { queuedCompletion(result == 0, json); });
        });
}

// Unlike the other service reads, this one does not look at the network first and accepts an empty
// completion. The cached answer is reported before the service's, because both calls run one after
// the other in the same lambda.
void QCXCenter::fetchAsyncObjectActivitiesJSONUsingObject(
    const std::shared_ptr<TAdmObject> &object, QCXCenterAvatarsAsyncDownloadDelegate *clientContext,
    const ActivityCompletion &completion)
{
    if (!object) {
        if (completion)
            completion(false, false, QString());
        return;
    }
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    krv_dispatch_async([this, object, clientContext, caller, completion] {
        TAdmQuery *query = SavedQuery(object);
        if (!query)
            return;
        // Each answer goes out two ways: to the completion in the caller's context, and as a
        // notification posted straight from the dispatched lambda. Capturing by reference works
        // because report is only called inside that lambda; what travels to the caller is copied.
        const auto report = [&](int result, bool fromService, const QString &json, const char *notification) {
            if (completion)
                caller.run(
                    [completion, result, fromService, json] { completion(result == 0, fromService, json); });
            NotificationCenter::defaultCenter().postNotification(
                QString::fromLatin1(notification), QVariant::fromValue(static_cast<void *>(this)),
                FetchUserInfo(result, json));
        };
        struct_qcx_json *out = nullptr;
        int result = qcx_get_cached_object_activities_json(m_korvaneSyncData, 4, nullptr, query, &out);
        report(result, false, TakeActivitiesJson(out, qcx_get_cached_activities_json_free),
               QCXObjectDidFetchCacheActivityNotification);
        // The first handle has been released, so the variable is cleared before the second call
        // uses it.
        out = nullptr;
        result = qcx_sync_get_object_activities_json(m_korvaneSyncData, 4, nullptr, query, nullptr, &out,
                                                     clientContext);
        const QString json = TakeActivitiesJson(out, qcx_sync_get_object_activities_json_free);
        noteSyncResult(result);
        report(result, true, json, QCXObjectDidFetchCloudActivityNotification);
    });
}

void QCXCenter::asyncGetObjectActivitiesJsonUsingObject(const std::shared_ptr<TAdmObject> &object,
                                                        QCXCenterAvatarsAsyncDownloadDelegate *clientContext,
                                                        const ActivityJsonCompletion &queuedCompletion)
{
    if (!object || !networkConnected()) {
        QCXOperationQueue::caller().run([queuedCompletion] { queuedCompletion(false, QString()); });
        return;
    }
    // The address in hexadecimal tells operations for different objects apart; 255 would read ff.
    // The shared pointer captured below keeps the address from being reused while the operation
    // exists.
    const QString identifier =
        QStringLiteral("Get Object Activities for object :%1").arg(quintptr(object.get()), 0, 16);
    m_qcxOperationQueue.addOperation(
        [this, object, clientContext, queuedCompletion] {
            TAdmQuery *query = SavedQuery(object);
            if (!query)
                return;
            struct_qcx_json *out = nullptr;
            const int result = qcx_sync_get_object_activities_json(m_korvaneSyncData, 4, nullptr, query,
                                                                   nullptr, &out, clientContext);
            const QString json = TakeActivitiesJson(out, qcx_sync_get_object_activities_json_free);
            noteSyncResult(result);
            m_qcxOperationQueue.addOperation(
                [queuedCompletion, result, json] { queuedCompletion(result == 0, json); });
        },
        identifier);
}

// Runs on the calling thread and returns the library's code without noting it. The converted
// arguments are temporary byte arrays that last only until the call statement ends.
int QCXCenter::getFileNameInSyncJSONWithType(int type, const QString &projectID, const QString &connectionID,
                                             const QString &catalogName, const QString &schemaName,
                                             const QString &request, QString *json)
{
    struct_qcx_json *out = nullptr;
    const int result = qcx_get_file_names_in_file_uuids_json(
        m_korvaneSyncData, type, projectID.toUtf8().constData(), connectionID.toUtf8().constData(),
        catalogName.toUtf8().constData(), schemaName.toUtf8().constData(), request.toUtf8().constData(),
        &out);
    // json is optional. Without a handle it is set to a null string, so an old value does not
    // linger.
    if (json)
        *json = out ? QString::fromUtf8(qcx_json_get_string(out)) : QString();
    // This release function also takes the library data, so TakeActivitiesJson cannot be used with
    // it.
    if (out)
        qcx_get_file_names_in_file_uuids_json_free(m_korvaneSyncData, out);
    return result;
}

// Reads the cache only, so it does not ask for a network and notes no sync result. The completion
// runs directly in the dispatched lambda; only the answer for a null object goes through the
// caller's context.
void QCXCenter::asyncGetCachedObjectActivitiesJsonUsingObject(const std::shared_ptr<TAdmObject> &object,
                                                              const ActivityJsonCompletion &queuedCompletion)
{
    if (!object) {
        QCXOperationQueue::caller().run([queuedCompletion] { queuedCompletion(false, QString()); });
        return;
    }
    krv_dispatch_async([this, object, queuedCompletion] {
        TAdmQuery *query = SavedQuery(object);
        if (!query)
            return;
        struct_qcx_json *out = nullptr;
        const int result = qcx_get_cached_object_activities_json(m_korvaneSyncData, 4, nullptr, query, &out);
        queuedCompletion(result == 0, TakeActivitiesJson(out, qcx_get_cached_activities_json_free));
    });
}
