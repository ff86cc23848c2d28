// Batches of saved-query files to the cloud or out of it: one progress window, one report at the end.

#include "cloud/QCXBatchTally.h"
#include "cloud/QCXCenter.h"

#include "cloud/sync/korvanesync.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"

namespace {

using LibraryFileCall = int (*)(struct_qcx_data *, int32_t kind, void *file, int32_t online);

constexpr int32_t kQueryFileKind = 0;

// The failed files of one reason, in the order they failed.
struct FailedGroup
{
    QString reason;
    QStringList names;
};

// Groups stay in the order their reason first came up. If a fails as locked, b as full and c as
// locked, the result is locked with a and c, then full with b.
void NoteFailure(QList<FailedGroup> &groups, const QString &reason, const QString &name)
{
    for (FailedGroup &group : groups) {
        if (group.reason == reason) {
            group.names << name;
            return;
        }
    }
    groups.append({reason, {name}});
}

} // namespace

// The two batches: which files they work on, the call, and what they report.
struct QCXCenter::BatchOperation
{
    const char *titleKey;
    const char *failedKey; // names the files that failed and why
    bool touchesEveryFile; // a removal works on every file, an upload on saved queries only
    LibraryFileCall call;
    const char *didNotification;
    // A member pointer lets runBatch call the delegate method that fits the operation without
    // knowing which batch it runs.
    void (QCXCenterQCXQueryDelegate::*did)(QCXCenter *, bool);
};

// Works through the files one at a time and reports at the end. A given completion is called even
// when no file was touched; delegates and listeners are then left out. An empty list thus gives
// the completion false, since the tally is still at -1, and nothing else.
void QCXCenter::runBatch(const BatchOperation &operation, const QList<std::shared_ptr<TAdmFile>> &objects,
                         const BatchCompletion &completion)
{
    QCXBatchTally tally;
    bool touched = false, anyDone = false;
    QList<std::shared_ptr<TAdmFile>> failed;
    m_batchOperation = true;
    // The lambda works on this function's locals by reference and the code after it reads them, so
    // the work has to be finished when progressBarWithTitle returns.
    progressBarWithTitle(QString(), [&] {
        // A connection changed while offline reaches the cloud before its files.
        const auto *first =
            objects.isEmpty() ? nullptr : dynamic_cast<const TAdmQuery *>(objects.first().get());
        // Only the first file's connection is looked at; a first file that is not a saved query
        // gives none.
        TAdmServer *server = first ? first->syncConnection() : nullptr;
        if (server && server->qcxDirtyFlag())
            syncPendingAction({std::static_pointer_cast<TAdmServer>(server->shared_from_this())});
        QList<FailedGroup> groups;
        QString stoppedAt;
        for (const std::shared_ptr<TAdmFile> &file : objects) {
            auto *query = dynamic_cast<TAdmQuery *>(file.get());
            if (file && (query || operation.touchesEveryFile)) {
                touched = true;
                progressBarUpdateWindowTitle(
                    LocalizedFormat(QString::fromLatin1(operation.titleKey), file->name()));
            }
            // A file that is not a saved query makes no library call and counts as 0, so it cannot
            // fail the batch.
            int code = 0;
            // The file reaches the library as a void pointer, so the cast settles which address is
            // handed over: that of the TAdmObject base.
            if (query)
                code = operation.call(m_korvaneSyncData, kQueryFileKind, static_cast<TAdmObject *>(query),
                                      networkConnected() ? 1 : 0);
            // Kept apart from the overall result: codes 5 then 0 leave the tally at 5 but anyDone
            // true.
            anyDone = anyDone || (query && code == 0);
            m_isUnderMaintenance = code == QCXBatchTally::kUnderMaintenance;
            // The file that meets maintenance goes neither into failed nor into a group; the
            // closing message names it instead. Codes 0, 5, 7 give one failed file, a tally of 5
            // and no call for the files after the third.
            if (!tally.record(code)) {
                // file is not null here, since a nonzero code needs a query.
                stoppedAt = file->name();
                break;
            }
            if (code != 0) {
                failed << file;
                // This call's own reason: a push listener's call may have set the record's since.
                NoteFailure(groups, QCXGetErrMessage(qcx_get_thread_error_no(m_korvaneSyncData)),
                            file->name());
            }
        }
        {
            // One message per reason, so that every file that failed is named however many there are.
            std::lock_guard lock(m_errorMessageLock);
            for (const FailedGroup &group : groups)
                m_errorMessageCache << LocalizedWithArguments(
                    QString::fromLatin1(operation.failedKey),
                    {group.names.join(QStringLiteral(", ")), group.reason});
            if (!stoppedAt.isNull())
                m_errorMessageCache << LocalizedWithArguments(QStringLiteral("cloudbatchstopped"),
                                                              {stoppedAt});
        }
        // Called after the block above has given up the message lock.
        showAlertCached();
        m_batchOperation = false;
    });
    if (completion)
        completion(tally.succeeded(), failed);
    if (!touched)
        return;
    // The delegates get plain success or failure; the notification below also carries the first
    // failing code and whether any query went through.
    tellDelegates<QCXCenterQCXQueryDelegate>(
        Query, [&](QCXCenterQCXQueryDelegate &d) { (d.*operation.did)(this, tally.succeeded()); });
    postOnMainQueue(operation.didNotification, {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeQueryFile)},
                                                {QCX_NOTIFY_KEY_SYNC_RESULT, tally.result()},
                                                {QCX_NOTIFY_KEY_ANY_DONE, anyDone}});
}

void QCXCenter::dispatchSyncAddOrUpdateToCloudWithObjects(const QList<std::shared_ptr<TAdmFile>> &objects,
                                                          const BatchCompletion &completion)
{
    static const BatchOperation operation{"updatingtokorvanecloud",
                                          "cloudbatchnotsent",
                                          false,
                                          qcx_sync_add_or_update_obj_file_to_sync,
                                          QCXObjectDidAddOrUpdateNotification,
                                          &QCXCenterQCXQueryDelegate::didAddOrUpdateCloudQueryWithCenter};
    runBatch(operation, objects, completion);
}

void QCXCenter::dispatchSyncRemoveFromCloudWithObjects(const QList<std::shared_ptr<TAdmFile>> &objects,
                                                       const BatchCompletion &completion)
{
    // Removal counts every file that is not null as touched, so a batch without saved queries
    // still reports to delegates and listeners.
    static const BatchOperation operation{"deletingfromkorvanecloud",
                                          "cloudbatchnotremoved",
                                          true,
                                          qcx_sync_remove_obj_file_from_sync_and_delete,
                                          QCXObjectDidDeleteNotification,
                                          &QCXCenterQCXQueryDelegate::didDeleteCloudQueryWithCenter};
    runBatch(operation, objects, completion);
}

namespace {

// The saved-query model's batch through the file batch: queries in, queries out.
void RunQueryBatch(const QList<std::shared_ptr<TAdmQuery>> &queries, const CloudCenter::QueriesDone &done,
                   const std::function<void(const QList<std::shared_ptr<TAdmFile>> &,
                                            const QCXCenter::BatchCompletion &)> &batch)
{
    // Copied element by element, because a list of query pointers does not convert to a list of
    // file pointers.
    const QList<std::shared_ptr<TAdmFile>> files(queries.begin(), queries.end());
    // done is captured by reference, which relies on batch calling back before it returns, as
    // runBatch does.
    batch(files, [&](bool success, const QList<std::shared_ptr<TAdmFile>> &failed) {
        QList<std::shared_ptr<TAdmQuery>> failedQueries;
        // The downcast holds because every file in this batch came from queries.
        for (const auto &file : failed)
            failedQueries << std::static_pointer_cast<TAdmQuery>(file);
        if (done)
            done(success, failedQueries);
    });
}

} // namespace

void QCXCenter::addOrUpdateCloudQueries(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                        const QueriesDone &done)
{
    RunQueryBatch(queries, done, [this](const auto &files, const auto &completion) {
        dispatchSyncAddOrUpdateToCloudWithObjects(files, completion);
    });
}

void QCXCenter::removeCloudQueries(const QList<std::shared_ptr<TAdmQuery>> &queries, const QueriesDone &done)
{
    RunQueryBatch(queries, done, [this](const auto &files, const auto &completion) {
        dispatchSyncRemoveFromCloudWithObjects(files, completion);
    });
}
