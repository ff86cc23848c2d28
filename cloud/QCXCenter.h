#pragma once

#include "app/CloudCenter.h"
#include "cloud/QCXCenterDelegates.h"
#include "cloud/QCXCenterShared.h"
#include "cloud/QCXCenterSyncData.h"
#include "cloud/QCXOperationQueue.h"
#include "platform/Task.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <semaphore>
#include <set>

class QObject;
class QDialog;
class QMessageBox;
class QProgressBar;
class QWidget;
class TAdmFile;
class TAdmModel;
class TAdmObject;
class TAdmProject;
class TAdmQuery;
class TAdmServer;
struct struct_qcx_data;
struct struct_qcx_ask;

// The error number of a sign-in without a sync service to talk to.
constexpr int kQCXErrorNoSyncService = -1000;

// The operations of the sync client not moved onto the library yet. The calls run on the centre's
// serial queue and answer the library's result code (0 success, 7 under maintenance). The account
// itself is in the library's records (QCXCenter::korvaneSyncData), which a sign-in fills.
class QCXCenterBackend
{
public:
    virtual ~QCXCenterBackend() = default;
    virtual int addServer(TAdmServer &server) = 0;
    virtual int updateServer(TAdmServer &server, const QString &oldName) = 0;
    virtual bool networkConnected() const { return true; }
};

class QCXCenter;

// The cloud sync centre, one per process (defaultCenter). It owns the sync library's per-client
// record, from which every state query reads the signed-in account; its serial queue runs the
// library's blocking calls one at a time, its priority queue the quota queries. Operations report
// through the delegates registered with it (weakly: a delegate that goes away drops out) and through
// notifications. The program installs it as the shell's cloud centre (app/CloudCenter.h).
class QCXCenter : public CloudCenter
{
public:
    // The first call registers the host's callback tables with the library and makes the centre.
    static QCXCenter *defaultCenter();
    QCXCenter();
    ~QCXCenter() override;
    QCXCenter(const QCXCenter &) = delete;
    QCXCenter &operator=(const QCXCenter &) = delete;

    struct_qcx_data *korvaneSyncData() const { return m_korvaneSyncData; }
    // Hands the service address (Preferences, else the environment) to the library; run at start
    // and whenever Preferences stores another one.
    void updateServiceAddress();
    QCXOperationQueue &operationQueue() { return m_qcxOperationQueue; }
    QCXOperationQueue &priorityOperationQueue() { return m_qcxPriorityOperationQueue; }

    // Runs the block on the serial queue while a modal progress window with the title shows; returns
    // when the block has ended.
    virtual void progressBarWithTitle(const QString &title, const std::function<void()> &codeBlock);
    // The same with the work handed to dispatch (the serial queue, a background thread); off the main
    // thread or on the serial queue the work runs at once.
    using Dispatch = std::function<void(std::function<void()>)>;
    void progressBarWhile(const QString &title, const Dispatch &dispatch, const std::function<void()> &work);
    Dispatch serialDispatch();
    // Syncs the holder's query files on the serial queue, then runs the completion on the queue it was
    // called from (the main thread when called there). A sync of the same holder still running makes
    // this return at once, and its completion never runs. Called on the serial queue itself (inside a
    // progress block) it runs there at once, completion included. Offline only the local files are
    // handed to the library, and it counts as done.
    using SyncCompletion = std::function<void(bool success, bool clientSideChanged)>;
    virtual void syncQueryWithData(const QCXCenterQuerySyncData &data,
                                   const SyncCompletion &queuedCompletion);
    // ---- Saved queries (QCXCenter+Query.cpp)
    // Marks the holder's queries of the sync data's project clean when the library has them in step,
    // dirty otherwise, on a thread of its own; then the completion goes to the calling queue and
    // QCXObjectDidUpdateDirtyFlagNotification is posted (result 0 for a successful sync, else 1).
    void updateQueryDirtyFlagAsyncWithData(const QCXCenterQuerySyncData &data, bool syncResult,
                                           const std::function<void()> &completion);
    // The query's cloud authors, times and size as the last sync learnt them; offline nothing changes
    // and the completion hears failure.
    void
    getQueryCachedObjectInfoFromSyncWithTAdmQuery(const std::shared_ptr<TAdmQuery> &query,
                                                  const std::function<void(bool success)> &queuedCompletion);
    // One query file to the cloud, out of it with its local file, or renamed in both places, behind the
    // progress window; the completion runs on the calling (main) thread before these return. Offline
    // nothing is sent and they report failure.
    void addOrUpdateToSyncAsyncWithAdmFile(const std::shared_ptr<TAdmFile> &file,
                                           const std::function<void(bool success)> &completion);
    void removeFromSyncAndDeleteAsyncWithAdmFile(const std::shared_ptr<TAdmFile> &file,
                                                 const std::function<void(bool success)> &completion);
    void renameInSyncAsyncWithAdmFile(const std::shared_ptr<TAdmFile> &file, const QString &newName,
                                      const std::function<void(bool success)> &completion);
    // The model's way in (app/CloudCenter.h).
    bool hasQuerySyncClient() const override { return true; }
    void syncQueriesOfHolder(const std::shared_ptr<TAdmObject> &holder) override;
    void fetchQueryCloudInformation(const std::shared_ptr<TAdmQuery> &query) override;
    void addOrUpdateCloudQuery(const std::shared_ptr<TAdmQuery> &query, const QueryDone &done) override;
    void removeCloudQuery(const std::shared_ptr<TAdmQuery> &query, const QueryDone &done) override;
    void renameCloudQuery(const std::shared_ptr<TAdmQuery> &query, const QString &newName,
                          const QueryDone &done) override;
    QString lastQueryFailure() const override;
    // ---- Model files (QCXCenter+Model.cpp): the files of each cloud project in its subfolder of the
    // local model folder, listed by the main controller (QCXSyncModelHolder). The twins of the query
    // operations with the model delegates and object type 4.
    // "DataModelsPath" of Preferences, else "models" in the application folder.
    static QString localModelDirectory();
    // The listed models in one call after one prepare per project; an empty list does nothing and
    // never completes. Posts QCXObjectDidSyncCrossProjectObjectNotification.
    void syncModels(const QList<std::shared_ptr<TAdmModel>> &models, const SyncCompletion &queuedCompletion);
    // One project's model files; a sync of the project still running makes this return at once.
    void syncModelWithData(const QCXCenterModelSyncData &data, const SyncCompletion &queuedCompletion);
    // Marks the holder's models of the project clean when in step, dirty otherwise, on a thread of its own.
    void updateModelDirtyFlagAsyncWithData(const QCXCenterModelSyncData &data, bool syncResult,
                                           const std::function<void()> &completion);
    void
    getModelCachedObjectInfoFromSyncWithTAdmModel(const std::shared_ptr<TAdmModel> &model,
                                                  const QString &projectUUID,
                                                  const std::function<void(bool success)> &queuedCompletion);
    // Behind the progress window; success is the library's 0 for each of the three.
    void addOrUpdateTAdmModel(const std::shared_ptr<TAdmModel> &model,
                              const std::function<void(bool success)> &completion);
    void removeTAdmModel(const std::shared_ptr<TAdmModel> &model,
                         const std::function<void(bool success)> &completion);
    void renameTAdmModel(const std::shared_ptr<TAdmModel> &model, const QString &newName,
                         const std::function<void(bool success)> &completion);

    // ---- Batches of files (QCXCenter+Batch.cpp). Saved queries are sent to the cloud, or removed from
    // it with their local files, one after the other on the serial queue behind one progress window
    // whose title names the file at work; other files are skipped and count as done. A file that fails
    // does not stop the batch, an answer of 7 does. The messages of the batch, with every file that
    // failed, show in one sheet at its end. The completion runs on the calling (main) thread before
    // these return: success only when every file went (an empty batch is no success), and the files
    // that failed, in order.
    using BatchCompletion = std::function<void(bool success, const QList<std::shared_ptr<TAdmFile>> &failed)>;
    void dispatchSyncAddOrUpdateToCloudWithObjects(const QList<std::shared_ptr<TAdmFile>> &objects,
                                                   const BatchCompletion &completion);
    void dispatchSyncRemoveFromCloudWithObjects(const QList<std::shared_ptr<TAdmFile>> &objects,
                                                const BatchCompletion &completion);
    void addOrUpdateCloudQueries(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                 const QueriesDone &done) override;
    void removeCloudQueries(const QList<std::shared_ptr<TAdmQuery>> &queries,
                            const QueriesDone &done) override;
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

    // The library's add or update of a connection on the serial queue, behind a modal progress
    // window; the completion runs on the calling (main) thread before these return. Without a
    // backend the connection is only marked as pending (code 0).
    using CodeCompletion = std::function<void(int code)>;
    void addToSyncAsyncWithAdmServer(TAdmServer &server, const CodeCompletion &completion);
    void updateToSyncAsyncWithAdmServer(TAdmServer &server, const QString &oldName,
                                        const CodeCompletion &completion);
    void updateCloudConnection(TAdmServer &server, const QString &oldName,
                               const ConnectionDone &done) override;
    // ---- Connections in the cloud (QCXCenter+Connection.cpp), each behind the progress window, the
    // completion run on the main thread before they return. A copy into a project uploads target (a fresh
    // duplicate whose pending project is the target one), a move the source itself; "new project" sends
    // the project first (none: nothing happens). Offline, a local connection is marked pending.
    void copyToSyncAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                      const CodeCompletion &completion);
    void moveToSyncAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                      const CodeCompletion &completion);
    void copyToNewProjectSyncAsyncFromAdmServer(TAdmServer &source, TAdmServer &target, TAdmProject *project,
                                                const CodeCompletion &completion);
    void moveToNewProjectSyncAsyncFromAdmServer(TAdmServer &source, TAdmServer &target, TAdmProject *project,
                                                const CodeCompletion &completion);
    // offline: removed while offline; the caller keeps it among the deleted connections.
    void removeFromSyncAsyncWithAdmServer(TAdmServer &server,
                                          const std::function<void(int code, bool offline)> &completion);
    void copyFromSyncToLocalAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                               const CodeCompletion &completion);
    void moveFromSyncToLocalAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                               const CodeCompletion &completion);
    // Syncs all cloud connections: on the calling thread with the completion queued on the operation
    // queue current at the call, or, asked from the main thread, on the serial queue with the
    // completion back on the main thread. A sync already running makes this return at once.
    void syncConnectionWithQueuedCompletion(const std::function<void(bool success)> &completion);
    // The full sync on the serial queue: the project list, then every connection. Posts
    // QCXWillBigSyncNotification, tells the full-sync delegates before and after (success unless the
    // connection sync failed), then posts QCXDidBigSyncNotification with 7 (under maintenance), 1 (a
    // sync failed) or 0. Offline nothing is asked and it counts as done.
    void sync();
    // A pushed message the library handed over (any thread): signed in, it is handled on the serial
    // queue; the push delegates hear what it affects, then QCXDidReceivedPushNotification is posted,
    // and QCXActivityDidChangedNotification for the project it names.
    void syncPush(const QByteArray &message);
    // The library's progress reports of the syncs reach the host's progress entry with the context
    // from the one call to the other.
    void registerProgressCallbackWithContext(void *context);
    void unregisterProgressCallbackWithContext(void *context);
    // "Profiles" in the application folder, and the name of the virtual groups' file.
    static QString profileDirectory();
    static QString vgroupFileName() { return QStringLiteral("vgroup.json"); }
    // Sends connections marked pending while offline, in order, stopping when the network goes.
    void syncPendingAction(const QList<std::shared_ptr<TAdmServer>> &servers);
    // A fresh folder path for the connection (its project's cloud folder, else the application folder);
    // NO when the project folder cannot be made or the names would lead outside the cloud folder.
    bool generateNewSettingsSavePath(TAdmServer &server);

    // A new project of the given name owned by the signed-in account, not yet sent.
    std::shared_ptr<TAdmProject> draftOwnedProject(const QString &name) const;
    // ---- Projects and members (QCXCenter+Projects.cpp). The library calls run on the serial queue;
    // each completion goes to the queue current at the call (the main thread when called there; none
    // elsewhere). Project operations post their Will and Did notifications (object type 1) and tell
    // the project delegates; offline, a list sync and a change count as done, an add fails, a removal
    // still asks the library, and every member call but the cached reads fails.
    using SuccessCompletion = std::function<void(bool success)>;
    // A second list sync while one is queued or running is dropped (its completion never runs).
    void syncProjectWithQueuedCompletion(
        const std::function<void(bool success, bool clientSideChanged)> &completion);
    // A project change's outcome with the service's error number of a failure (0 on success), read
    // as the call ended: a later call on the queue resets the library's own.
    using ProjectCompletion = std::function<void(bool success, int errorNo)>;
    void asyncAddToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                      const ProjectCompletion &queuedCompletion);
    void asyncAddToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                      const SuccessCompletion &queuedCompletion);
    // Sends the project's name (its nameOld the one it had).
    void asyncUpdateToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                         const ProjectCompletion &queuedCompletion);
    void asyncUpdateToSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                         const SuccessCompletion &queuedCompletion);
    void asyncRemoveFromSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                           const ProjectCompletion &queuedCompletion);
    void asyncRemoveFromSyncWithAdmProject(const std::shared_ptr<TAdmProject> &project,
                                           const SuccessCompletion &queuedCompletion);
    // The member list, reported twice: the cached copy (fromService NO), then the service's. Queued
    // before the normal operations; a load with the same tag not started yet is dropped for it. An
    // empty uuid reports (NO, NO, null) at once.
    using MembersCompletion = std::function<void(bool success, bool fromService, const QString &json)>;
    void
    loadAsyncProjectMembersJSONWithProjectUUID(const QString &projectUUID,
                                               QCXCenterAvatarsAsyncDownloadDelegate *avatarDownloadDelegate,
                                               long tag, const MembersCompletion &completion);
    // Member changes with the window's JSON texts; the JSON is the service's answer (null on failure).
    // A missing uuid or text does nothing.
    using JsonCompletion = std::function<void(bool success, const QString &json)>;
    void asyncAddProjectMembersToSyncWithProjectUUID(const QString &projectUUID, const QString &infoJson,
                                                     void *clientContext,
                                                     const JsonCompletion &queuedCompletion);
    void asyncUpdateProjectMembersToSyncWithProjectUUID(const QString &projectUUID, const QString &infoJson,
                                                        const JsonCompletion &queuedCompletion);
    void asyncRemoveProjectMembersToSyncWithProjectUUID(const QString &projectUUID, const QString &infoJson,
                                                        bool quitProject,
                                                        const JsonCompletion &queuedCompletion);
    // ---- Activity feeds (QCXCenter+Activity.cpp); the JSON texts are the library's, unparsed, null
    // when it gave none. The avatar delegate (client context) goes to the library as it is and must
    // outlive the read. A project feed completes twice on the caller's queue (the cached copy, then
    // the service's; flag always NO): a pending load of the same tag is dropped, and offline the only
    // completion is (NO, NO, null). Further pages and the single-shot query read complete on the serial
    // queue, the cached query read on a background thread. Only saved queries have object feeds: for
    // another object nothing completes.
    using ActivityCompletion = std::function<void(bool success, bool flag, const QString &json)>;
    using ActivityJsonCompletion = std::function<void(bool success, const QString &json)>;
    void loadAsyncActivitiesJSONWithProjectUUID(const QString &projectUUID,
                                                QCXCenterAvatarsAsyncDownloadDelegate *avatarDownloadDelegate,
                                                long tag, const ActivityCompletion &completion);
    void asyncGetMoreActivitiesJsonUsingProjectUUID(const QString &projectUUID, bool older, bool newer,
                                                    int64_t timestamp,
                                                    QCXCenterAvatarsAsyncDownloadDelegate *clientContext,
                                                    const ActivityJsonCompletion &queuedCompletion);
    void asyncGetMoreActivitiesJsonUsingObject(const std::shared_ptr<TAdmObject> &object, bool older,
                                               bool newer, int64_t timestamp,
                                               QCXCenterAvatarsAsyncDownloadDelegate *clientContext,
                                               const ActivityJsonCompletion &queuedCompletion);
    // The cached and then the service's feed of a saved query (fromService NO, then YES), each also
    // posted as QCXObjectDidFetchCacheActivityNotification and QCXObjectDidFetchCloudActivityNotification
    // on the reading thread; the completion may be empty.
    void fetchAsyncObjectActivitiesJSONUsingObject(const std::shared_ptr<TAdmObject> &object,
                                                   QCXCenterAvatarsAsyncDownloadDelegate *clientContext,
                                                   const ActivityCompletion &completion);
    void asyncGetObjectActivitiesJsonUsingObject(const std::shared_ptr<TAdmObject> &object,
                                                 QCXCenterAvatarsAsyncDownloadDelegate *clientContext,
                                                 const ActivityJsonCompletion &queuedCompletion);
    void asyncGetCachedObjectActivitiesJsonUsingObject(const std::shared_ptr<TAdmObject> &object,
                                                       const ActivityJsonCompletion &queuedCompletion);
    // The names the library knows today for files of a container named by their ids (type 0 saved
    // queries, 1 model files): the request {"file_ids": [{"file_id"}]}, the answer {"file_ids":
    // [{"file_id", "file_name"}]} into json; the library's result. Synchronous, on any thread.
    int getFileNameInSyncJSONWithType(int type, const QString &projectID, const QString &connectionID,
                                      const QString &catalogName, const QString &schemaName,
                                      const QString &request, QString *json);
    // The role changes, then the removals; an empty text (or offline) makes no call and counts as done.
    using TwoStepCompletion = std::function<void(bool updateSuccess, const QString &updateJson,
                                                 bool removeSuccess, const QString &removeJson)>;
    void asyncUpdateProjectMemberWithProjectUUID(const QString &projectUUID, const QString &jsonForUpdate,
                                                 const QString &jsonForRemove,
                                                 const TwoStepCompletion &completion);
    // The cached list on a background thread, where the completion runs; an empty uuid answers NO at once.
    void asyncGetCachedProjectMembersJsonUsingProjectUUID(const QString &projectUUID,
                                                          const JsonCompletion &completion);
    void asyncDownloadUserAvatarsInJson(const QString &json, const JsonCompletion &queuedCompletion);
    // Up to timesToGet pages of the cached account ids (no network needed).
    void asyncGetCachedKorvaneIdsSizeToGetEachTime(
        int sizeToGetEachTime, int timesToGet, bool ascOrder,
        const std::function<void(bool success, const QStringList &pages)> &queuedCompletion);
    // The project delegates told on the main thread (waiting), each with the centre.
    void willSyncProject();
    void didSyncProjectWithBoolResult(bool success, bool clientSideChanged);
    void willAddOrUpdateProject();
    void didAddOrUpdateProjectWithBoolResult(bool success);
    void willRenameProject();
    void didRenameProjectWithBoolResult(bool success);
    void willDeleteProject();
    void didDeleteProjectWithBoolResult(bool success);
    // Asks the service for the quota (retrieveDiskQuotaDetailWithCompletion), then draws the toolbar's
    // cloud item again with it.
    void getOrRefreshQuotaAndThenUpdateAvatar();
    // Has the main controller draw its toolbar's cloud item again, on the main thread.
    void updateQCXToolbarItemForAllWindows();
    // Signed in and not expired: asks the library for the quota on the priority queue and then runs
    // the completion there; otherwise nothing, and the completion does not run.
    void retrieveDiskQuotaDetailWithCompletion(const std::function<void()> &completion);
    // Signs out (on the main thread): waits behind the progress window for a running sync, forgets
    // the account, tells the sign-out delegates and observers, then ends the ticket at the service in
    // the background. Queued syncs that had not started never run.
    bool qcxLogout(bool switching);

    // ---- Sign-in (QCXCenter+Login.cpp)
    // The three sign-ins run on the serial queue after QCXWillLoginNotification is posted; the
    // completion gets (result, error number) on the queue the call was made on (the main thread
    // there), then QCXDidLoginNotification is posted. Result 2: the library asked the user first
    // (terms, a two-factor code, an unverified address). The password is not kept.
    using LoginCompletion = std::function<void(int result, int errorNo)>;
    void qcxLoginWithUserName(const QString &id, const QString &password,
                              const LoginCompletion &queuedCompletion);
    void qcxAcceptLicenseAndLoginWithID(const QString &id, const QString &password,
                                        const LoginCompletion &queuedCompletion);
    void qcxLoginWithGoogleToken(const QByteArray &code, const LoginCompletion &queuedCompletion);
    // Tell the delegate of a sign-in on the main thread (waiting for it); the second notes the result
    // first (7: the service is under maintenance). A null delegate is told nothing.
    void willQcxLoginWithDelegate(QCXCenterLoginDelegate *delegate);
    void didQcxLoginWithResult(int result, int64_t errorNo, QCXCenterLoginDelegate *delegate);
    // The saved sign-in into the library's records (a ticket found in the settings file moves to the
    // secret store); run once at start by setMainController.
    void loadLoginData();
    // Account operations on a background thread behind the progress window; the completion runs on
    // the main thread.
    void createUserWithFirstName(const QString &firstName, const QString &lastName, const QString &email,
                                 const QString &password, const LoginCompletion &completion);
    void changePassword(const QString &oldPassword, const QString &newPassword,
                        const std::function<void(int result, int errorNo)> &completion);
    // The resend answers the error number (0 success) on the main thread.
    void resendVerifyEmail(const std::function<void(int errorNo)> &completion);
    // Asks for a reset mail on the serial queue behind the progress window, then shows the outcome.
    void resetPasswordAfterForgotPassword(const QString &email);
    // The account's picture: drawn at 320 x 320 into a temporary file of the caches folder and sent
    // (a null image removes it) on the serial queue behind the progress window; -1 when the file
    // cannot be written. The completion gets the result on the main thread.
    void uploadAvatarImage(const QImage &image, const std::function<void(int result)> &completionHandler);
    int prepareAndUploadAvatarImage(const QImage &image, int64_t *errorNo);
    // The temporary file the next picture goes to: "temp-korvane-avatar.jpg", else the first free
    // "temp-korvane-avatar-N.jpg".
    static QString temporaryAvatarPath();
    // The account's picture from the service on the serial queue, then QCXAvatarDidSyncNotification.
    void syncGetAvatar(struct_qcx_data *data);
    void syncRefreshUserInfoAndDownloadAvatar();
    // The changed-terms question as a sheet on the open account window; nothing without one.
    void popupTermsSheetDialogBox();
    // The centre owning a library record, none for another record.
    static QCXCenter *centerOfRecord(const struct_qcx_data *data);

    // The account, read from the library's records: "" (or 0, -1 for the plan) when there is none.
    bool isLogin() const override;
    bool isLoginExpired() const;
    // A signed-out ticket is still being ended at the service.
    bool isEndingTickets() const { return m_ticketEnds.isRunning(); }
    QString uuid() const override;
    QString korvaneID() const override;
    QString firstName() const;
    // First and last name; "" unless both are there.
    QString name() const;
    // The account's picture, else the default one.
    QImage avatar() const;
    static QImage defaultAvatar();
    bool isFullQuota() const;
    // Used over total units, 0 without a total.
    float percentageOfUsedQuota() const;
    int64_t totalQuota() const;
    int64_t connectionQuota() const;
    int64_t queryQuota() const;
    int64_t modelQuota() const;
    int64_t vGroupQuota() const;
    // "used of total" units, "naused" without a total.
    QString quotaString() const;
    int planType() const;
    int subscriptionType() const;
    int64_t expiryDate() const;
    // Set by a sync call that answered 7, cleared by the next that answered anything else.
    bool isUnderMaintenance() const { return m_isUnderMaintenance; }
    bool networkConnected() const;
    // Replaces the system's network status (tests going offline); none restores it.
    void setNetworkProbe(std::function<bool()> probe) { m_networkProbe = std::move(probe); }

    // ---- Questions of the library and the progress window
    // Asked on a library thread: shows the question as a sheet on the main thread and returns once
    // the user answered (the answer recorded in the question). During a batch operation information
    // is collected instead and answered at once.
    void showAlertAskUserAction(struct_qcx_ask *ask);
    // At the end of a batch operation: one sheet with the collected messages (nothing when none);
    // returns when it is closed.
    void showAlertCached();
    void setBatchOperation(bool batch) { m_batchOperation = batch; }
    bool batchOperation() const { return m_batchOperation; }
    // Called with every question sheet right after it opened, on the main thread (tests answer
    // through it); none in the program, where the user answers.
    using QuestionAnswerer = std::function<void(QMessageBox *sheet)>;
    void setQuestionAnswerer(QuestionAnswerer answerer) { m_questionAnswerer = std::move(answerer); }
    // Shows the modal progress window and turns the event loop until every show is ended; a show
    // while it is up only retitles it (and needs its own end).
    void progressBarShowAndRunModalWithTitle(const QString &title);
    // Ends one show; never below none. Any thread.
    void progressBarEndAndAbortModal();
    void progressBarUpdateWindowTitle(const QString &title);
    void progressBarWindowHide();
    void progressBarWindowUnhide();
    // The progress window while it is up.
    QDialog *progressWindow() const { return m_progressWnd; }

    // The generic sheet for an unreachable service.
    static void popupMsgGenericNetworkErr(QWidget *window);
    static QString errorMessageWithErrorNumber(int errorNo);
    // Tells a failed cloud call once, as a sheet on the window: offline the network text, else the
    // heading with what failed and the library's reason for the error number.
    void tellFailure(QWidget *window, const QString &heading, const QString &subject, int64_t errorNo);
    // The error number of the last full sync's first failed step (0 when it went).
    int64_t lastSyncErrorNo() const { return m_lastSyncErrorNo; }

    void setErrorPopingHandler(QCXErrorPopingHandler *handler) { m_errorPopingHandler = handler; }
    QCXErrorPopingHandler *errorPopingHandler() const { return m_errorPopingHandler; }
    // Where the centre's alerts go: the handler's window, else the given main window.
    QWidget *windowForErrors(QWidget *mainWindow) const;

    // Set once (a second controller while one lives is refused with std::logic_error); hands the
    // device's description to the library and starts its record.
    void setMainController(QObject *controller);
    QObject *mainController() const { return m_mainController; }

    // The delegate kinds a controller can register as.
    enum DelegateKind { Logout, Connection, Model, Query, VGroup, BigSync, Push, Project, DelegateKindCount };
    void addDelegate(DelegateKind kind, QObject *delegate);
    void removeDelegate(DelegateKind kind, QObject *delegate);
    // The registered delegates of the kind that still live, in the order they registered.
    QList<QObject *> delegates(DelegateKind kind) const;

    void addLogoutDelegate(QObject *d) { addDelegate(Logout, d); }
    void removeLogoutDelegate(QObject *d) { removeDelegate(Logout, d); }
    void addQCXConnectionDelegate(QObject *d) { addDelegate(Connection, d); }
    void removeQCXConnectionDelegate(QObject *d) { removeDelegate(Connection, d); }
    void addQCXQueryDelegate(QObject *d) { addDelegate(Query, d); }
    void removeQCXQueryDelegate(QObject *d) { removeDelegate(Query, d); }
    void addQCXModelDelegate(QObject *d) { addDelegate(Model, d); }
    void removeQCXModelDelegate(QObject *d) { removeDelegate(Model, d); }
    void addQCXProjectDelegate(QObject *d) { addDelegate(Project, d); }
    void removeQCXProjectDelegate(QObject *d) { removeDelegate(Project, d); }
    void addQCXBigSyncDelegate(QObject *d) { addDelegate(BigSync, d); }
    void removeQCXBigSyncDelegate(QObject *d) { removeDelegate(BigSync, d); }
    void addQCXPushDelegate(QObject *d) { addDelegate(Push, d); }
    void removeQCXPushDelegate(QObject *d) { removeDelegate(Push, d); }
    // Removes the controller from every kind (the main controller's tear-down).
    void removeFromAllDelegates(QObject *delegate);

    // Guard keys of the syncs now running: a key is taken only when free.
    bool beginObjectSync(const QString &key);
    void endObjectSync(const QString &key);

    // Notes a sync call's library result (7: the service is under maintenance).
    void noteSyncResult(int result) { m_isUnderMaintenance = result == 7; }

private:
    // Runs the work on the serial queue while the main thread shows the progress window.
    void runQueued(const std::function<void()> &work);
    // Frame of the single-project operations on the serial queue.
    void runProjectOperation(const std::shared_ptr<TAdmProject> &project, bool deleting,
                             const std::function<int(TAdmProject &)> &work,
                             const ProjectCompletion &completion);
    // Tells each live delegate of the kind that is a Protocol, on the main thread, waiting.
    template <class Protocol>
    void tellDelegates(DelegateKind kind, const std::function<void(Protocol &)> &tell);

    // The main controller's window, else none.
    QWidget *mainWindow() const;
    // Posts the notification with the centre as its object on the main thread, later.
    void postOnMainQueue(const char *name, const QVariantMap &userInfo);
    void queueSignIn(const std::function<int(int64_t *errorNo)> &call, const LoginCompletion &completion);
    // The forgetting half of a sign-out (the ticket is ended at the service afterwards, apart).
    void finishLogout(const QByteArray &ticket, int result);
    // Shows a question sheet on the main thread; the asking thread waits on the semaphore.
    void showQCXOKAlertView(const QString &title, const QString &message, int userAction, struct_qcx_ask *ask,
                            const std::shared_ptr<std::binary_semaphore> &semaphore);
    void showQCXMultipleButtonsAlertView(const QString &title, const QStringList &buttons,
                                         const QString &message, const QString &cancelButtonTitle,
                                         const QString &destructiveButtonTitle, struct_qcx_ask *ask,
                                         const std::shared_ptr<std::binary_semaphore> &semaphore);
    QMessageBox *openSheet(const QString &title, const QString &message);
    // Maps the clicked title back to an offered action and records its index.
    static void setUserAction(const QString &title, struct_qcx_ask *ask);
    int64_t progressCount();
    // Counts one show; yes when it is the first, which makes and runs the window.
    bool countProgressShow(const QString &title);
    // The progress window as the main thread last set it; workers read it under the progress lock.
    QPointer<QDialog> lockedProgressWindow();
    void runProgressWindow(const QString &title);
    bool prepareQCXExecWindow(const QString &title);

    // Frame of the one-file operations behind the progress window (QCXCenter+Query.cpp).
    struct FileOperation;
    void runFileOperation(const FileOperation &operation, const std::shared_ptr<TAdmFile> &file,
                          const std::function<int(void *handle)> &call, const SuccessCompletion &completion);
    FileOperation queryFileOperation(const char *willNotification, const char *didNotification,
                                     const char *titleKey, bool retitle,
                                     void (QCXCenterQCXQueryDelegate::*will)(QCXCenter *),
                                     void (QCXCenterQCXQueryDelegate::*did)(QCXCenter *, bool));
    FileOperation modelFileOperation(const char *willNotification, const char *didNotification,
                                     const char *titleKey, bool retitle,
                                     void (QCXCenterQCXModelDelegate::*will)(QCXCenter *),
                                     void (QCXCenterQCXModelDelegate::*did)(QCXCenter *, bool));
    // Frame of a container's sync: the guard key, the Will and Did notifications of the object type
    // around the step (the library's result and whether a local file changed).
    void runContainerSync(const QString &key, int objectType,
                          const std::shared_ptr<const QCXCenterSyncData> &data,
                          const std::function<void()> &will,
                          const std::function<std::pair<int, bool>()> &step,
                          const std::function<void(int result, bool changed)> &did,
                          const SyncCompletion &queuedCompletion);
    // The library's cached information for the request, applied to the file on the main thread.
    void fetchCachedObjectInfo(const nlohmann::json &request, TAdmFile &file,
                               const std::function<void(bool success)> &queuedCompletion);
    // Frame of the two batches (QCXCenter+Batch.cpp).
    struct BatchOperation;
    void runBatch(const BatchOperation &operation, const QList<std::shared_ptr<TAdmFile>> &objects,
                  const BatchCompletion &completion);
    // Frame of the connection operations behind the progress window; answers the library's result.
    int runConnectionOperation(const QString &title, bool deleting, bool holdLock,
                               const std::function<int()> &work, const std::function<void(int)> &completion);
    struct_qcx_data *m_korvaneSyncData = nullptr;
    std::mutex m_lock; // copies and moves into projects, and push handling
    std::function<bool()> m_networkProbe;
    quint64 m_serviceAddressObserver = 0;
    quint64 m_queryHolderObserver = 0; // dirty flags reported: the named holder's tree item redrawn
    std::shared_ptr<QCXCenterBackend> m_backend;
    QCXErrorPopingHandler *m_errorPopingHandler = nullptr;
    QPointer<QObject> m_mainController;
    mutable std::mutex m_delegatesLock;
    QList<QPointer<QObject>> m_delegates[DelegateKindCount];
    std::atomic<bool> m_isUnderMaintenance{false};
    std::atomic<int64_t> m_lastSyncErrorNo{0};
    std::mutex m_objectSyncLock;
    std::set<QString> objectSyncSet;
    std::atomic<bool> m_batchOperation{false};
    mutable std::mutex m_errorMessageLock;
    QString m_lastFileFailure; // written by a file operation's worker before its window closes
    QStringList m_errorMessageCache;
    QPointer<QMessageBox> OKAlert, MultipleButtonsAlert;
    QuestionAnswerer m_questionAnswerer;
    QPointer<QDialog> m_progressWnd;
    QPointer<QProgressBar> m_progressBar;
    int64_t m_progressStackCount = 0;
    std::mutex m_progressBarLock;
    QCXOperationQueue m_qcxOperationQueue;
    QCXOperationQueue m_qcxPriorityOperationQueue;
    // The ends of signed-out tickets, each on a thread of its own; every one is wanted.
    QObject m_ticketEndsOwner;
    TaskGeneration m_ticketEnds;
};

template <class Protocol>
void QCXCenter::tellDelegates(DelegateKind kind, const std::function<void(Protocol &)> &tell)
{
    runOnMainQueue([&] {
        for (QObject *delegate : delegates(kind))
            if (auto *protocol = dynamic_cast<Protocol *>(delegate))
                tell(*protocol);
    });
}

// The warning key for a used share of the quota: full from 1, nearly full from 0.9 (single precision),
// none below.
QString CloudQuotaToolTipKey(float usedShare);
