#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

// What the sync centre tells the objects registered with it, and the names and keys of its
// notifications. Every delegate method is optional: the defaults do nothing. The centre calls them on
// the main thread.

class QCXCenter;
class QCXCenterSyncData;
class QString;
class QCXCenterPushNotificationData;
class QCXLogin;
class TAdmModel;
class TAdmObject;
class QWidget;
template <typename T> class QList;

// The main window as the centre's main controller: what the library's questions at sign-in reach.
class QCXCenterMainControllerProtocol
{
public:
    virtual ~QCXCenterMainControllerProtocol() = default;
    // Offers the verification mail again, on the open account window.
    virtual void popSendEmailAgainMessage() {}
    // Asks whether to sign in again after the sign-in expired.
    virtual void popLoginExpired() {}
    // The account window while it is open, else none.
    virtual QCXLogin *qcxLoginWindow() const { return nullptr; }
    // Redraws the tree item of a query holder whose dirty flags changed, and the object list.
    virtual void reloadQueryHolderTreeItem(const std::shared_ptr<TAdmObject> &) {}
    // Draws the toolbar's cloud item again from the centre's account: name, picture and quota.
    virtual void setUpToolbarLoginItem() {}
};

// Told around a sign-in by the one that asked for it (handed to the centre with each call, never
// registered).
class QCXCenterLoginDelegate
{
public:
    virtual ~QCXCenterLoginDelegate() = default;
    virtual void willQcxLoginWithCenter(QCXCenter *) {}
    virtual void didQcxLoginWithCenter(QCXCenter *, int /*result*/, int /*errorNo*/) {}
};

class QCXLogoutDelegate
{
public:
    virtual ~QCXLogoutDelegate() = default;
    virtual void willQcxLogoutWithCenter(QCXCenter *) {}
    virtual void didQcxLogoutWithCenter(QCXCenter *, int /*result*/) {}
};

class QCXCenterQCXConnectionDelegate
{
public:
    virtual ~QCXCenterQCXConnectionDelegate() = default;
    virtual void willAddOrUpdateCloudConnectionWithCenter(QCXCenter *) {}
    virtual void didAddOrUpdateCloudConnectionWithCenter(QCXCenter *, bool /*success*/) {}
    virtual void willDeleteCloudConnectionWithCenter(QCXCenter *) {}
    virtual void didDeleteCloudConnectionWithCenter(QCXCenter *, bool /*success*/) {}
    virtual void willSyncConnectionWithCenter(QCXCenter *) {}
    virtual void didSyncConnectionWithCenter(QCXCenter *, bool /*success*/, bool /*clientSideChanged*/) {}
};

class QCXCenterQCXQueryDelegate
{
public:
    virtual ~QCXCenterQCXQueryDelegate() = default;
    virtual void willSyncQueryWithCenter(QCXCenter *, const QCXCenterSyncData &) {}
    virtual void didSyncQueryWithCenter(QCXCenter *, bool /*success*/, bool /*clientSideChanged*/,
                                        const QCXCenterSyncData &)
    {
    }
    virtual void willAddOrUpdateCloudQueryWithCenter(QCXCenter *) {}
    virtual void didAddOrUpdateCloudQueryWithCenter(QCXCenter *, bool /*success*/) {}
    virtual void willDeleteCloudQueryWithCenter(QCXCenter *) {}
    virtual void didDeleteCloudQueryWithCenter(QCXCenter *, bool /*success*/) {}
    virtual void willRenameCloudQueryWithCenter(QCXCenter *) {}
    virtual void didRenameCloudQueryWithCenter(QCXCenter *, bool /*success*/) {}
};

// Told around the model file operations (a project's sync, add or change, removal, rename).
class QCXCenterQCXModelDelegate
{
public:
    virtual ~QCXCenterQCXModelDelegate() = default;
    virtual void willSyncModelWithCenter(QCXCenter *, const QCXCenterSyncData &) {}
    virtual void didSyncModelWithCenter(QCXCenter *, bool /*success*/, bool /*clientSideChanged*/,
                                        const QCXCenterSyncData &)
    {
    }
    virtual void willAddOrUpdateCloudModelWithCenter(QCXCenter *) {}
    virtual void didAddOrUpdateCloudModelWithCenter(QCXCenter *, bool /*success*/) {}
    virtual void willDeleteCloudModelWithCenter(QCXCenter *) {}
    virtual void didDeleteCloudModelWithCenter(QCXCenter *, bool /*success*/) {}
    virtual void willRenameCloudModelWithCenter(QCXCenter *) {}
    virtual void didRenameCloudModelWithCenter(QCXCenter *, bool /*success*/) {}
};

// Whoever lists the cloud model files (the main controller): one TAdmModel per model file of each
// project's folder, read and changed under the lock.
class QCXSyncModelHolder
{
public:
    virtual ~QCXSyncModelHolder() = default;
    virtual QList<std::shared_ptr<TAdmModel>> cloudModels() const = 0;
    virtual std::mutex &objLock() = 0;
};

// Told around a full sync (projects, then connections).
class QCXCenterQCXBigSyncDelegate
{
public:
    virtual ~QCXCenterQCXBigSyncDelegate() = default;
    virtual void willPerformBigSyncWithCenter(QCXCenter *) {}
    virtual void didPerformBigSyncWithCenter(QCXCenter *, bool /*success*/) {}
};

// Told by the account callbacks once the avatars the library named for a read have been downloaded.
// The library hands the delegate back as a bare pointer, perhaps after its window has closed: every
// live delegate is listed with a ticket of its own, and only a listed one is told. Pass this
// interface's pointer (not a derived object's), the address the list knows.
class QCXCenterAvatarsAsyncDownloadDelegate
{
public:
    QCXCenterAvatarsAsyncDownloadDelegate();
    QCXCenterAvatarsAsyncDownloadDelegate(const QCXCenterAvatarsAsyncDownloadDelegate &);
    QCXCenterAvatarsAsyncDownloadDelegate &operator=(const QCXCenterAvatarsAsyncDownloadDelegate &)
    {
        return *this;
    }
    virtual ~QCXCenterAvatarsAsyncDownloadDelegate();
    virtual void didAsyncDownloadAvatars(bool success, const QString &json) = 0;
    // The ticket of the live delegate at this address, 0 when none lives there; a delegate made later
    // at a freed address has a new ticket.
    static std::uint64_t liveTicket(const void *delegate);
    // The delegate of the ticket while it lives, else null; on the thread the delegates die on.
    static QCXCenterAvatarsAsyncDownloadDelegate *withTicket(const void *delegate, std::uint64_t ticket);
};

// Told of a pushed change: what it affects, or none when the message named nothing shown here.
class QCXCenterQCXPushDelegate
{
public:
    virtual ~QCXCenterQCXPushDelegate() = default;
    virtual void didReceivePushNotificationWithData(const QCXCenterPushNotificationData *) {}
};

// Told around the project operations (list sync, add or change, rename, removal).
class QCXCenterQCXProjectDelegate
{
public:
    virtual ~QCXCenterQCXProjectDelegate() = default;
    virtual void willSyncProjectWithCenter(QCXCenter *) {}
    virtual void didSyncProjectWithCenter(QCXCenter *, bool /*success*/, bool /*clientSideChanged*/) {}
    virtual void willAddOrUpdateProjectWithCenter(QCXCenter *) {}
    virtual void didAddOrUpdateProjectWithCenter(QCXCenter *, bool /*success*/) {}
    virtual void willRenameProjectWithCenter(QCXCenter *) {}
    virtual void didRenameProjectWithCenter(QCXCenter *, bool /*success*/) {}
    virtual void willDeleteProjectWithCenter(QCXCenter *) {}
    virtual void didDeleteProjectWithCenter(QCXCenter *, bool /*success*/) {}
};

// Whoever shows the centre's questions while it is open (a connection dialog).
class QCXErrorPopingHandler
{
public:
    virtual ~QCXErrorPopingHandler() = default;
    virtual QWidget *windowToPopQCXCenterError() = 0;
};

inline constexpr char QCXWillLoginNotification[] = "QCXWillLoginNotification";
inline constexpr char QCXDidLoginNotification[] = "QCXDidLoginNotification";
inline constexpr char QCXAvatarDidSyncNotification[] = "QCXAvatarDidSyncNotification";
inline constexpr char QCXWillLogoutNotification[] = "QCXWillLogoutNotification";
inline constexpr char QCXDidLogoutNotification[] = "QCXDidLogoutNotification";
inline constexpr char QCXWillBigSyncNotification[] = "QCXWillBigSyncNotification";
inline constexpr char QCXDidBigSyncNotification[] = "QCXDidBigSyncNotification";
inline constexpr char QCXDidReceivedPushNotification[] = "QCXDidReceivedPushNotification";
inline constexpr char QCXActivityDidChangedNotification[] = "QCXActivityDidChangedNotification";
inline constexpr char QCXProjectMemberDidChangedNotification[] = "QCXProjectMemberDidChangedNotification";
inline constexpr char QCXDidRequestManagingPlanNotification[] = "QCXDidRequestManagingPlanNotification";
inline constexpr char QCXObjectWillSyncNotification[] = "QCXObjectWillSyncNotification";
inline constexpr char QCXObjectDidSyncNotification[] = "QCXObjectDidSyncNotification";
inline constexpr char QCXObjectWillAddOrUpdateNotification[] = "QCXObjectWillAddOrUpdateNotification";
inline constexpr char QCXObjectDidAddOrUpdateNotification[] = "QCXObjectDidAddOrUpdateNotification";
inline constexpr char QCXObjectWillDeleteNotification[] = "QCXObjectWillDeleteNotification";
inline constexpr char QCXObjectDidDeleteNotification[] = "QCXObjectDidDeleteNotification";
inline constexpr char QCXObjectDidFetchCacheActivityNotification[] =
    "QCXObjectDidFetchCacheActivityNotification";
inline constexpr char QCXObjectDidFetchCloudActivityNotification[] =
    "QCXObjectDidFetchCloudActivityNotification";

inline constexpr char QCXObjectWillRenameNotification[] = "QCXObjectWillRenameNotification";
inline constexpr char QCXObjectDidRenameNotification[] = "QCXObjectDidRenameNotification";
inline constexpr char QCXObjectDidUpdateDirtyFlagNotification[] = "QCXObjectDidUpdateDirtyFlagNotification";
inline constexpr char QCXObjectDidSyncCrossProjectObjectNotification[] =
    "QCXObjectDidSyncCrossProjectObjectNotification";
inline constexpr char QCX_NOTIFY_KEY_OBJECT_TYPE[] = "QCX_NOTIFY_KEY_OBJECT_TYPE";
inline constexpr char QCX_NOTIFY_KEY_SYNC_RESULT[] = "QCX_NOTIFY_KEY_SYNC_RESULT";
inline constexpr char QCX_NOTIFY_KEY_CLIENT_SIDE_CHANGED[] = "QCX_NOTIFY_KEY_CLIENT_SIDE_CHANGED";
inline constexpr char QCX_NOTIFY_KEY_USERDATA[] = "QCX_NOTIFY_KEY_USERDATA";
inline constexpr char QCX_NOTIFY_KEY_RESULT_JSON[] = "QCX_NOTIFY_KEY_RESULT_JSON";
inline constexpr char QCX_NOTIFY_KEY_ERROR_NO[] = "QCX_NOTIFY_KEY_ERROR_NO";
// A batch's Did notification: whether any of its files went, though the result names a failure.
inline constexpr char QCX_NOTIFY_KEY_ANY_DONE[] = "QCX_NOTIFY_KEY_ANY_DONE";

// The object types of QCX_NOTIFY_KEY_OBJECT_TYPE.
enum QCXObjectType {
    QCXObjectTypeProject = 1,
    QCXObjectTypeConnection,
    QCXObjectTypeVGroup,
    QCXObjectTypeModelFile,
    QCXObjectTypeQueryFile
};
