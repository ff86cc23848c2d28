// Saved queries in the cloud: the sync of one container's query files, the dirty flags it leaves, the
// cloud information of one query, and one query file added, updated, removed or renamed.

#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterFiles.h"
#include "cloud/QCXQueryHolders.h"

#include "access/SQLConnectionBase.h"
#include "app/servertypes/ServerTypes.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"

#include <QSet>
#include <QThread>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

// A null C string becomes the text "(null)", while an empty one stays empty, so the two remain
// distinct in the guard key and in the project comparison below.
QString NullableText(const char *text)
{
    return text ? QString::fromUtf8(text) : QStringLiteral("(null)");
}

// The guard key of one container's query sync.
QString QuerySyncGuardKey(const QCXCenterQuerySyncData &data)
{
    // The three-dot key has fixed places: project "p" on server "s" without catalog or schema,
    // type 2, gives "TAdmQuerySync_p_s_(null)_(null)_2". Containers that differ in one of these
    // parts can therefore sync side by side.
    return QStringLiteral("TAdmQuerySync_%1_%2_%3_%4_%5")
        .arg(NullableText(data.projectUUID()), NullableText(data.serverName()),
             NullableText(data.catalogName()), NullableText(data.schemaName()))
        .arg(data.serverType());
}

QVariant SyncDataValue(const std::shared_ptr<QCXCenterQuerySyncData> &data)
{
    // QVariant stores the static type, so the pointer is converted to the base type first.
    // Observers must read it back as shared_ptr<const QCXCenterSyncData>, the type
    // runContainerSync also wraps.
    return QVariant::fromValue(std::shared_ptr<const QCXCenterSyncData>(data));
}

// The handle the library gets for a file. It owns nothing, so the caller has to keep the shared
// pointer for the length of the call.
void *FileHandle(const std::shared_ptr<TAdmFile> &file)
{
    // Converted to TAdmObject before it becomes void*: a void pointer may only be cast back to the
    // type it was made from, and a base can lie at another address than the derived object.
    return static_cast<TAdmObject *>(file.get());
}

// Gives the holder's queries and, through lock, the mutex that guards them. It does not take the
// mutex itself; a holder that is neither a server nor an object space, or is null, gives a null
// mutex and an empty list.
QList<std::shared_ptr<TAdmQuery>> HolderQueries(TAdmObject *holder, std::mutex **lock)
{
    if (auto *server = dynamic_cast<TAdmServer *>(holder)) {
        *lock = &server->objLock();
        return server->queries();
    }
    if (auto *space = dynamic_cast<TAdmObjectSpace *>(holder)) {
        *lock = &space->objLock();
        return space->queries();
    }
    *lock = nullptr;
    return {};
}

// The cloud project of a query: its own, else its connection's.
QString ProjectOfQuery(const TAdmQuery &query)
{
    if (!query.qcxProjectUUID().isEmpty())
        return query.qcxProjectUUID();
    // With neither a project of its own nor a connection, the query gives an empty string, which
    // matches only a container whose project text is empty too.
    const TAdmServer *server = query.syncConnection();
    return server ? server->qcxProjectUUID() : QString();
}

// The request's database and schema names for the query's holder.
std::pair<std::string, std::string> CachedInfoNames(const TAdmQuery &query)
{
    // Held in a local so that the raw schema and catalog pointers taken from it below stay valid
    // until the names are copied.
    const TAdmObjectPtr holder = query.holder();
    const TAdmServer *server = query.syncConnection();
    const auto connection = server ? server->sqlConnection() : nullptr;
    // Without a connection the type is 0, which matches neither group below, so both names come
    // out empty.
    const int type = connection ? connection->serverType() : 0;
    const auto *schema = dynamic_cast<const TAdmSchema *>(holder.get());
    const auto *catalog = dynamic_cast<const TAdmCatalog *>(holder.get());
    // For these server types the first name is the fixed word "default": a query in schema "main"
    // gives {"default", "main"}. A holder that is not a schema gives two empty names.
    if (type == 1 || type == 3 || type == 4 || type == 6)
        return schema ? std::pair<std::string, std::string>{"default", schema->name().toStdString()}
                      : std::pair<std::string, std::string>{};
    // Here the holder's level decides: catalog "sales" gives {"sales", ""}, and schema "public"
    // under it gives {"sales", "public"}.
    if (type == 2 || type == 5) {
        if (catalog)
            return {catalog->name().toStdString(), ""};
        if (schema) {
            const auto *parent = dynamic_cast<const TAdmNamedObject *>(schema->parent());
            return {parent ? parent->name().toStdString() : "", schema->name().toStdString()};
        }
    }
    // Reached for other server types, and for types 2 and 5 when the query hangs directly on the
    // server.
    return {};
}

} // namespace

// Copies the names out of the library's list, so the set stays usable after the list is freed. A
// null list gives an empty set.
QSet<QByteArray> SyncedFileNames(const struct_qcx_string_list *list)
{
    // One look-up per file: a set of the names, not a walk of the list for each.
    QSet<QByteArray> names;
    for (int32_t i = 0; list && i < qcx_string_list_count(list); ++i)
        names.insert(QByteArray(qcx_string_list_get(list, i)));
    return names;
}

// The common frame of a container sync. The order is: guard, will notification, will, step,
// queuedCompletion, guard released, did, did notification. The callables are copied into the
// queued operation, so whatever they capture must outlive this call.
void QCXCenter::runContainerSync(const QString &key, int objectType,
                                 const std::shared_ptr<const QCXCenterSyncData> &data,
                                 const std::function<void()> &will,
                                 const std::function<std::pair<int, bool>()> &step,
                                 const std::function<void(int result, bool changed)> &did,
                                 const SyncCompletion &queuedCompletion)
{
    // A refused key ends the call with nothing posted and no callback run, queuedCompletion
    // included; callers must not wait for it.
    if (!beginObjectSync(key))
        return;
    const QVariant value = QVariant::fromValue(data);
    postOnMainQueue(QCXObjectWillSyncNotification,
                    {{QCX_NOTIFY_KEY_OBJECT_TYPE, objectType}, {QCX_NOTIFY_KEY_USERDATA, value}});
    will();
    // Everything is captured by value, since on the queued path this runs after the function has
    // returned. The guard is released first, so a delegate or observer told here may start the
    // next sync of the same container.
    const auto finish = [this, value, key, objectType, did](int result, bool changed) {
        endObjectSync(key);
        did(result, changed);
        postOnMainQueue(QCXObjectDidSyncNotification, {{QCX_NOTIFY_KEY_USERDATA, value},
                                                       {QCX_NOTIFY_KEY_OBJECT_TYPE, objectType},
                                                       {QCX_NOTIFY_KEY_SYNC_RESULT, result},
                                                       {QCX_NOTIFY_KEY_CLIENT_SIDE_CHANGED, changed}});
    };
    // Already on the operation queue, the step runs in place and is finished before this call
    // returns, so the surrounding operation can build on its outcome. The completion then runs
    // directly, while the key is still held.
    if (m_qcxOperationQueue.isCurrent()) {
        const auto [result, changed] = step();
        if (queuedCompletion)
            queuedCompletion(result == 0, changed);
        finish(result, changed);
        return;
    }
    // Taken before the work is queued: inside the operation, the caller would be the queue itself.
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    m_qcxOperationQueue.addOperation([step, finish, caller, queuedCompletion] {
        const auto [result, changed] = step();
        // The completion goes back to where the sync was asked for; the two values are copied
        // because the operation's locals may be gone by then.
        if (queuedCompletion)
            caller.run([queuedCompletion, result, changed] { queuedCompletion(result == 0, changed); });
        finish(result, changed);
    });
}

// Wraps a query sync into the three callables runContainerSync needs. queuedCompletion gets
// success and whether a local file changed.
void QCXCenter::syncQueryWithData(const QCXCenterQuerySyncData &data, const SyncCompletion &queuedCompletion)
{
    // One copy shared by the callables, because the caller's reference need not live until the
    // queued step runs.
    const auto shared = std::make_shared<QCXCenterQuerySyncData>(data);
    const auto will = [this, shared] {
        tellDelegates<QCXCenterQCXQueryDelegate>(Query, [this, shared](QCXCenterQCXQueryDelegate &d) {
            d.willSyncQueryWithCenter(this, *shared);
        });
    };
    // The library's result and whether a local file changed.
    const auto step = [this, shared]() -> std::pair<int, bool> {
        // The preparation runs offline as well; only the sync call below depends on the network.
        qcx_prepare_new_files_meta(m_korvaneSyncData, 0, shared->projectUUID(), shared->server.get(), 0,
                                   shared->catalog.get(), shared->schema.get());
        // Stays 0 when offline, so a skipped sync reaches the completion and the delegates as a
        // success with nothing changed.
        int result = 0;
        int32_t changed = 0;
        if (networkConnected())
            result = qcx_sync_file(m_korvaneSyncData, 0, shared->projectUUID(), shared->uuid(),
                                   int32_t(shared->serverType()), shared->serverName(), shared->catalogName(),
                                   shared->schemaName(), &changed);
        noteSyncResult(result);
        return {result, changed != 0};
    };
    // Translates the library's number for the delegates: 0 is success, any other value is failure.
    const auto did = [this, shared](int result, bool changed) {
        tellDelegates<QCXCenterQCXQueryDelegate>(Query, [&](QCXCenterQCXQueryDelegate &d) {
            d.didSyncQueryWithCenter(this, result == 0, changed, *shared);
        });
    };
    runContainerSync(QuerySyncGuardKey(data), QCXObjectTypeQueryFile, shared, will, step, did,
                     queuedCompletion);
}

// Marks the queries of one container as dirty or not by comparing them with the library's list of
// synced files. syncResult does not influence the flags; it is only passed on in the notification.
void QCXCenter::updateQueryDirtyFlagAsyncWithData(const QCXCenterQuerySyncData &data, bool syncResult,
                                                  const std::function<void()> &completion)
{
    const auto shared = std::make_shared<QCXCenterQuerySyncData>(data);
    // Taken on the calling thread, since the block below runs on another one.
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    // Its own thread: it may overlap the serial queue's work.
    krv_dispatch_async_queue(nullptr, [this, shared, syncResult, completion, caller] {
        qcx_prepare_new_files_meta(m_korvaneSyncData, 0, shared->projectUUID(), shared->server.get(),
                                   int32_t(shared->serverType()), shared->catalog.get(),
                                   shared->schema.get());
        struct_qcx_string_list *synced = qcx_get_synced_files(
            m_korvaneSyncData, 0, shared->projectUUID(), shared->uuid(), int32_t(shared->serverType()),
            shared->serverName(), shared->catalogName(), shared->schemaName());
        // Without a list the flags stay as they are, but the completion and the notification still
        // go out. An empty list is different: it marks every query of the project as dirty.
        if (synced) {
            const QSet<QByteArray> names = SyncedFileNames(synced);
            std::mutex *lock = nullptr;
            // This first call is only for the mutex; the list that is walked is fetched again
            // below, under the lock.
            HolderQueries(shared->holder.get(), &lock);
            if (lock) {
                // std::mutex is not recursive, so nothing called inside this block may take the
                // holder's objLock again.
                std::lock_guard guard(*lock);
                std::mutex *unused = nullptr;
                const QString project = NullableText(shared->projectUUID());
                for (const auto &query : HolderQueries(shared->holder.get(), &unused)) {
                    // The holder can list queries of other projects. Their names are not in this
                    // project's set, so without this test they would be marked dirty.
                    if (!query || ProjectOfQuery(*query) != project)
                        continue;
                    // Compared byte for byte in composed form: "é" typed as e plus an accent is
                    // three bytes in UTF-8 and the composed letter two, so the same name could
                    // otherwise miss.
                    const QByteArray name = query->name().normalized(QString::NormalizationForm_C).toUtf8();
                    // Sets and clears alike: with "a" and "b" synced, query "c" becomes dirty and
                    // "a" loses its flag.
                    query->setQcxDirtyFlag(!names.contains(name));
                }
            }
            // The library allocated the list and has to free it; the names used above were copies.
            qcx_get_synced_files_free(m_korvaneSyncData, synced);
        }
        // May be empty, as it is when syncQueriesOfHolder calls.
        if (completion)
            caller.run(completion);
        // Posted whether or not flags were set. The bool is turned back into a result number, true
        // to 0 and false to 1, so observers read it as they do after a sync.
        postOnMainQueue(QCXObjectDidUpdateDirtyFlagNotification,
                        {{QCX_NOTIFY_KEY_USERDATA, SyncDataValue(shared)},
                         {QCX_NOTIFY_KEY_SYNC_RESULT, syncResult ? 0 : 1},
                         {QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeQueryFile)}});
    });
}

// Builds the library's JSON request for one query and leaves the call to fetchCachedObjectInfo.
// For a null query it returns without calling queuedCompletion.
void QCXCenter::getQueryCachedObjectInfoFromSyncWithTAdmQuery(
    const std::shared_ptr<TAdmQuery> &query, const std::function<void(bool)> &queuedCompletion)
{
    if (!query)
        return;
    const TAdmServer *server = query->syncConnection();
    const auto [catalog, schema] = CachedInfoNames(*query);
    // The brace depth matters: a list of string-led pairs becomes an object and any other list an
    // array, so "objects" is an array holding one object.
    const nlohmann::json request = {
        {"objects",
         {{{"object_type", "file"},
           {"file_type", "query"},
           {"model_type", ""},
           {"vgroup_type", ""},
           {"proj_id", server ? server->qcxProjectUUID().toStdString() : std::string()},
           {"conn_id", server ? server->qcxUUID().toStdString() : std::string()},
           {"catalog_name", catalog},
           {"schema_name", schema},
           {"object_name", query->name().normalized(QString::NormalizationForm_C).toStdString()}}}}};
    fetchCachedObjectInfo(request, *query, queuedCompletion);
}

// Asks the library on the calling thread and hands the answer to the file on the main queue. The
// completion hears only whether the library call succeeded.
void QCXCenter::fetchCachedObjectInfo(const nlohmann::json &request, TAdmFile &file,
                                      const std::function<void(bool)> &queuedCompletion)
{
    // Starts as a failure, so offline the completion gets false.
    int result = 1;
    std::string answer;
    if (networkConnected()) {
        struct_qcx_json *out = nullptr;
        // The dumped text is a temporary that lives until the end of this statement, long enough
        // for the call.
        result =
            qcx_get_cached_object_infos_in_objects_json(m_korvaneSyncData, request.dump(4).c_str(), &out);
        if (result == 0 && out)
            answer = qcx_json_get_string(out);
        // Freed even when the call failed but left an object; the answer was copied into the
        // string before.
        if (out)
            qcx_get_cached_object_infos_in_objects_json_free(m_korvaneSyncData, out);
    }
    // Captures locals by reference, so runOnMainQueue has to finish the block before it returns.
    // After a failure or offline the answer is empty, and the file is still told.
    runOnMainQueue([&] { TakeCachedQueryInfo(file, answer); });
    if (queuedCompletion)
        QCXOperationQueue::caller().run([queuedCompletion, result] { queuedCompletion(result == 0); });
}

// Runs one add, update, remove or rename. Despite the callers' names, completion is called
// directly on this thread before the function returns, ahead of the delegates and the did
// notifications.
void QCXCenter::runFileOperation(const FileOperation &operation, const std::shared_ptr<TAdmFile> &file,
                                 const std::function<int(void *handle)> &call,
                                 const std::function<void(bool)> &completion)
{
    // Stays -1 when prepare refuses the file or the network is away, and so counts as a failure.
    int fileResult = -1;
    const int groupResult = -1; // no virtual group holds saved files in this build
    postOnMainQueue(operation.willNotification, {{QCX_NOTIFY_KEY_OBJECT_TYPE, operation.objectType}});
    operation.will();
    const QString title =
        LocalizedFormat(QString::fromLatin1(operation.titleKey), file ? file->name() : QString());
    progressBarWithTitle(title, [&] {
        // This return leaves only the block: completion, delegates and notifications still follow,
        // with -1.
        if (!operation.prepare(file.get()))
            return;
        if (operation.retitle)
            progressBarUpdateWindowTitle(title);
        // Asked once, so the decision to call and the reason recorded below cannot disagree.
        const bool online = networkConnected();
        if (online)
            fileResult = call(FileHandle(file));
        noteSyncResult(fileResult);
        // This call's own reason: a push listener's call may change the record's.
        std::lock_guard lock(m_errorMessageLock);
        // Offline is tested first, because fileResult is then -1 without a library call whose
        // error number could be read. Success clears the reason.
        m_lastFileFailure = !online           ? Localized(QStringLiteral("qcxMsgGenericNetworkErr"))
                            : fileResult != 0 ? QCXGetErrMessage(qcx_get_thread_error_no(m_korvaneSyncData))
                                              : QString();
    });
    // Success is the library's 0 for each of the three.
    if (completion)
        completion(fileResult == 0);
    operation.did(fileResult == 0);
    postOnMainQueue(operation.didNotification, {{QCX_NOTIFY_KEY_OBJECT_TYPE, operation.objectType},
                                                {QCX_NOTIFY_KEY_SYNC_RESULT, fileResult}});
    // Sent after all three operations, with -1 as its result even when the file itself succeeded.
    postOnMainQueue(
        QCXObjectDidAddOrUpdateNotification,
        {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeVGroup)}, {QCX_NOTIFY_KEY_SYNC_RESULT, groupResult}});
}

// Bundles what differs between the three operations. The delegate methods come as member pointers,
// so one function serves them all. The notification names and title key are kept as bare pointers
// and must outlive the operation; the callers pass constants and literals.
QCXCenter::FileOperation
QCXCenter::queryFileOperation(const char *willNotification, const char *didNotification, const char *titleKey,
                              bool retitle, void (QCXCenterQCXQueryDelegate::*will)(QCXCenter *),
                              void (QCXCenterQCXQueryDelegate::*did)(QCXCenter *, bool))
{
    // The values are matched by position, so their order must follow the members of FileOperation.
    return {
        willNotification,
        didNotification,
        titleKey,
        retitle,
        QCXObjectTypeQueryFile,
        [this, will] { tellDelegates<QCXCenterQCXQueryDelegate>(Query, [&](auto &d) { (d.*will)(this); }); },
        [this, did](bool success) {
            tellDelegates<QCXCenterQCXQueryDelegate>(Query, [&](auto &d) { (d.*did)(this, success); });
        },
        [this](TAdmFile *file) {
            // A connection changed while offline goes up before its query.
            auto *query = dynamic_cast<TAdmQuery *>(file);
            // A null file or one that is not a query leaves this null too, and the final return
            // then refuses the operation.
            TAdmServer *server = query ? query->syncConnection() : nullptr;
            if (server && server->qcxDirtyFlag()) {
                // The pending list needs an owning pointer. shared_from_this requires that the
                // server is already owned by a shared pointer and throws otherwise.
                const TAdmServerPtr pending =
                    std::static_pointer_cast<TAdmServer>(server->shared_from_this());
                // Its outcome is not looked at here; the query's own operation goes on either way.
                syncPendingAction({pending});
            }
            return query != nullptr;
        }};
}

// Supplies the add-or-update call; the frame, the network test and the reporting are
// runFileOperation's.
void QCXCenter::addOrUpdateToSyncAsyncWithAdmFile(const std::shared_ptr<TAdmFile> &file,
                                                  const std::function<void(bool)> &completion)
{
    runFileOperation(
        queryFileOperation(QCXObjectWillAddOrUpdateNotification, QCXObjectDidAddOrUpdateNotification,
                           "updatingtokorvanecloud", true,
                           &QCXCenterQCXQueryDelegate::willAddOrUpdateCloudQueryWithCenter,
                           &QCXCenterQCXQueryDelegate::didAddOrUpdateCloudQueryWithCenter),
        file,
        [this](void *handle) {
            return qcx_sync_add_or_update_obj_file_to_sync(m_korvaneSyncData, 0, handle, 1);
        },
        completion);
}

void QCXCenter::removeFromSyncAndDeleteAsyncWithAdmFile(const std::shared_ptr<TAdmFile> &file,
                                                        const std::function<void(bool)> &completion)
{
    runFileOperation(
        queryFileOperation(QCXObjectWillDeleteNotification, QCXObjectDidDeleteNotification,
                           "deletingfromkorvanecloud", true,
                           &QCXCenterQCXQueryDelegate::willDeleteCloudQueryWithCenter,
                           &QCXCenterQCXQueryDelegate::didDeleteCloudQueryWithCenter),
        file,
        [this](void *handle) {
            return qcx_sync_remove_obj_file_from_sync_and_delete(m_korvaneSyncData, 0, handle, 1);
        },
        completion);
}

void QCXCenter::renameInSyncAsyncWithAdmFile(const std::shared_ptr<TAdmFile> &file, const QString &newName,
                                             const std::function<void(bool)> &completion)
{
    // Composed like the names in the dirty-flag comparison, so a renamed file is found there
    // again. The lambda keeps its own copy of the bytes for the library call.
    const QByteArray name = newName.normalized(QString::NormalizationForm_C).toUtf8();
    // The one operation that passes false for retitle. Its title shows the name the file has now,
    // not newName.
    runFileOperation(
        queryFileOperation(QCXObjectWillRenameNotification, QCXObjectDidRenameNotification,
                           "renaminginkorvanecloud", false,
                           &QCXCenterQCXQueryDelegate::willRenameCloudQueryWithCenter,
                           &QCXCenterQCXQueryDelegate::didRenameCloudQueryWithCenter),
        file,
        [this, name](void *handle) {
            return qcx_sync_rename_obj_file_in_sync(m_korvaneSyncData, 0, handle, name.constData(), 1);
        },
        completion);
}

// Syncs the queries of one server or object space, reloads them and then refreshes their dirty
// flags. If a sync of the same container holds the guard, none of this happens.
void QCXCenter::syncQueriesOfHolder(const std::shared_ptr<TAdmObject> &holder)
{
    if (!holder)
        return;
    const QCXCenterQuerySyncData data = QCXCenterQuerySyncData::querySyncDataByLevelObject(holder);
    const std::weak_ptr<TAdmObject> weak = holder;
    syncQueryWithData(data, [this, weak, data](bool success, bool) {
        // If the holder is gone by now, the reload is skipped, but the flag update is still asked
        // for. The reload does not depend on success.
        if (const TAdmObjectPtr synced = weak.lock()) {
            if (auto *server = dynamic_cast<TAdmServer *>(synced.get()))
                server->retrieveSyncedQuery();
            else if (auto *space = dynamic_cast<TAdmObjectSpace *>(synced.get()))
                space->retrieveSyncedQuery();
        }
        // Comes after the reload call, because the flags are set on the queries the holder lists
        // at that time.
        updateQueryDirtyFlagAsyncWithData(data, success, {});
    });
}

void QCXCenter::fetchQueryCloudInformation(const std::shared_ptr<TAdmQuery> &query)
{
    getQueryCachedObjectInfoFromSyncWithTAdmQuery(query, {});
}

void QCXCenter::addOrUpdateCloudQuery(const std::shared_ptr<TAdmQuery> &query, const QueryDone &done)
{
    addOrUpdateToSyncAsyncWithAdmFile(query, done);
}

void QCXCenter::removeCloudQuery(const std::shared_ptr<TAdmQuery> &query, const QueryDone &done)
{
    removeFromSyncAndDeleteAsyncWithAdmFile(query, done);
}

QString QCXCenter::lastQueryFailure() const
{
    // runFileOperation writes the text under this same lock; the caller gets a copy.
    std::lock_guard lock(m_errorMessageLock);
    return m_lastFileFailure;
}

void QCXCenter::renameCloudQuery(const std::shared_ptr<TAdmQuery> &query, const QString &newName,
                                 const QueryDone &done)
{
    renameInSyncAsyncWithAdmFile(query, newName, done);
}
