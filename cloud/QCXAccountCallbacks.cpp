/*
 * Connects the sync library's account callbacks to the centre that owns the calling record. Most
 * callbacks look that centre up first and do nothing for a record without one; what needs a window
 * then moves to the main thread. The picture download outlives its call, so its requester is
 * remembered as an address with a ticket, and a locked registry filled by the delegates'
 * constructors and emptied by their destructor tells whether that same delegate still lives when
 * the result arrives. The library gets the callbacks through one constant table.
 */
#include "cloud/QCXAccountCallbacks.h"

#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXLogin.h"
#include "platform/MainThread.h"

#include <QByteArray>
#include <QRegularExpression>
#include <unordered_map>

namespace {

// The centre that owns the record; none for a record of nobody's (a test's, a sign-out's copy).
QCXCenter *CenterOfRecord(struct_qcx_data *data)
{
    return data ? QCXCenter::centerOfRecord(data) : nullptr;
}

// Gives null for no centre, for no controller and for a controller that does not implement the
// protocol, so callers need just one test before they use it.
QCXCenterMainControllerProtocol *MainControllerOf(QCXCenter *center)
{
    return center ? dynamic_cast<QCXCenterMainControllerProtocol *>(center->mainController()) : nullptr;
}

QString TextOf(const struct_qcx_string *text)
{
    return QString::fromUtf8(qcx_string_get(text));
}

// The live avatar delegates by address, each with its ticket.
struct AvatarDelegates
{
    // Guards both fields below, since a library thread may ask for a ticket while another thread
    // makes or destroys a delegate.
    std::mutex lock;
    std::unordered_map<const void *, std::uint64_t> live;
    // Raised before use and never reset: the first ticket is 1, which leaves 0 free to mean "no
    // live delegate".
    std::uint64_t lastTicket = 0;
};

AvatarDelegates &LiveAvatarDelegates()
{
    // Built on first use, so even a delegate constructed early in the start finds the registry
    // ready.
    static AvatarDelegates delegates;
    return delegates;
}

} // namespace

QCXCenterAvatarsAsyncDownloadDelegate::QCXCenterAvatarsAsyncDownloadDelegate()
{
    AvatarDelegates &delegates = LiveAvatarDelegates();
    const std::lock_guard<std::mutex> hold(delegates.lock);
    // The key is the address of the delegate part. In a class that inherits something else first,
    // such as a dialog, that can differ from the object's own address, so a requester must be
    // passed as a pointer to this base.
    delegates.live[this] = ++delegates.lastTicket;
}

// A copy is a delegate at a new address, so it registers itself under a ticket of its own instead
// of taking over the source's.
QCXCenterAvatarsAsyncDownloadDelegate::QCXCenterAvatarsAsyncDownloadDelegate(
    const QCXCenterAvatarsAsyncDownloadDelegate &)
    : QCXCenterAvatarsAsyncDownloadDelegate()
{
}

QCXCenterAvatarsAsyncDownloadDelegate::~QCXCenterAvatarsAsyncDownloadDelegate()
{
    AvatarDelegates &delegates = LiveAvatarDelegates();
    const std::lock_guard<std::mutex> hold(delegates.lock);
    delegates.live.erase(this);
}

std::uint64_t QCXCenterAvatarsAsyncDownloadDelegate::liveTicket(const void *delegate)
{
    AvatarDelegates &delegates = LiveAvatarDelegates();
    const std::lock_guard<std::mutex> hold(delegates.lock);
    const auto found = delegates.live.find(delegate);
    return found == delegates.live.end() ? 0 : found->second;
}

// An address alone is not enough, because memory is reused. If the delegate with ticket 5 is
// destroyed and another is made at the same address with ticket 6, asking with 5 gives null and
// the newcomer is not told of a download it never requested. Ticket 0 is refused first, as it
// would otherwise match an address where nothing lives.
QCXCenterAvatarsAsyncDownloadDelegate *QCXCenterAvatarsAsyncDownloadDelegate::withTicket(const void *delegate,
                                                                                         std::uint64_t ticket)
{
    if (!ticket || liveTicket(delegate) != ticket)
        return nullptr;
    return static_cast<QCXCenterAvatarsAsyncDownloadDelegate *>(const_cast<void *>(delegate));
}

void korvane_sync_save_login_data(struct_qcx_data *data)
{
    // Only the centre's own sign-in is the one kept between starts.
    if (!CenterOfRecord(data))
        return;
    // One step: the main thread may change the store meanwhile.
    ChangeSettingsInOneStep([&] {
        // Starting from the stored map keeps the entries not written here: when the record has no
        // user info, only the ticket changes and the saved names and picture stay.
        QVariantMap login = GetLoginDataSettings().toMap();
        // An empty ticket deletes the secret store's item; a ticket never stays in the file.
        login.insert(QStringLiteral("tgt"), data->ticket ? TextOf(data->ticket->ticket) : QString());
        if (const struct_qcx_user_info *user = data->user_info) {
            login.insert(QStringLiteral("id"), TextOf(user->user_uuid));
            login.insert(QStringLiteral("korvaneid"), TextOf(user->korvane_id));
            login.insert(QStringLiteral("firstname"), TextOf(user->first_name));
            login.insert(QStringLiteral("lastname"), TextOf(user->last_name));
            // The picture is copied by its size, since image bytes may contain zeros. A user
            // without one gets empty bytes, which replace the picture of an earlier sign-in.
            login.insert(QStringLiteral("avatar"),
                         user->avatar ? QByteArray(reinterpret_cast<const char *>(user->avatar),
                                                   static_cast<qsizetype>(user->avatar_size))
                                      : QByteArray(""));
        }
        SetLoginDataSettings(login);
    });
    SynchronizeSettings();
}

void korvane_sync_send_device_identifier(struct_qcx_data *data)
{
    // On the centre's priority queue, which the centre waits for before its record goes.
    if (QCXCenter *center = CenterOfRecord(data))
        center->priorityOperationQueue().addOperation(
            [data] { qcx_auth_send_login_device_identifier(data); });
}

void korvane_sync_get_avatar(struct_qcx_data *data)
{
    if (QCXCenter *center = CenterOfRecord(data))
        center->syncGetAvatar(data);
}

void korvane_sync_download_user_avatars_in_json_async(struct_qcx_data *data, const char *json,
                                                      void *requester)
{
    QCXCenter *center = CenterOfRecord(data);
    if (!center || !json || !requester)
        return;
    // The requester is only an address: it is told when the delegate that lived there when asked
    // still lives when the pictures are in.
    const std::uint64_t ticket = QCXCenterAvatarsAsyncDownloadDelegate::liveTicket(requester);
    center->asyncDownloadUserAvatarsInJson(
        QString::fromUtf8(json), [requester, ticket](bool success, const QString &result) {
            // The ticket is checked on the main thread, right before the call, and not when the
            // download ends.
            RunOnMainThread([requester, ticket, success, result] {
                if (QCXCenterAvatarsAsyncDownloadDelegate *delegate =
                        QCXCenterAvatarsAsyncDownloadDelegate::withTicket(requester, ticket))
                    delegate->didAsyncDownloadAvatars(success, result);
            });
        });
}

void korvane_sync_show_agreement(struct_qcx_data *data)
{
    if (QCXCenter *center = CenterOfRecord(data))
        runOnMainQueue([center] { center->popupTermsSheetDialogBox(); });
}

void korvane_sync_show_verify_email(struct_qcx_data *data)
{
    QCXCenter *center = CenterOfRecord(data);
    // A record without a centre still makes the hop here; MainControllerOf then gives null and
    // nothing is shown.
    runOnMainQueue([center] {
        if (QCXCenterMainControllerProtocol *controller = MainControllerOf(center))
            controller->popSendEmailAgainMessage();
    });
}

void korvane_sync_show_login_expired(struct_qcx_data *data)
{
    QCXCenter *center = CenterOfRecord(data);
    runOnMainQueue([center] {
        QCXCenterMainControllerProtocol *controller = MainControllerOf(center);
        // With a login window already open, the user can sign in there, so no further message is
        // shown.
        if (controller && !controller->qcxLoginWindow())
            controller->popLoginExpired();
    });
}

void korvane_sync_show_google_2FA(struct_qcx_data *data)
{
    QCXCenter *center = CenterOfRecord(data);
    runOnMainQueue([center] {
        QCXCenterMainControllerProtocol *controller = MainControllerOf(center);
        // The code box is a state of the login window, so without an open one nothing is shown.
        if (QCXLogin *window = controller ? controller->qcxLoginWindow() : nullptr)
            window->changeToGoogle2FABox();
    });
}

void korvane_sync_get_avatar_local_path(struct_qcx_string *user_id, struct_qcx_string *out)
{
    if (!user_id || !out)
        return;
    const QString id = TextOf(user_id).normalized(QString::NormalizationForm_C);
    static const QRegularExpression kSafeId(QStringLiteral("^[A-Za-z0-9-]+$"));
    if (!kSafeId.match(id).hasMatch())
        return;
    // The temporary UTF-8 array lives until the end of this statement, so the pointer is valid
    // throughout the call.
    qcx_string_set(
        out, (KorvaneApplicationSupportFolder() + QStringLiteral("/%1.jpeg").arg(id)).toUtf8().constData());
}

// Not in the table: korvane_sync_get_avatar_local_path, which has to be reached by its name. The
// table is a static, so the reference stays valid while the program runs.
const qcx_callback_auth &QCXAccountCallbackTable()
{
    static const qcx_callback_auth table{
        .save_login_data = korvane_sync_save_login_data,
        .send_device_identifier = korvane_sync_send_device_identifier,
        .get_avatar = korvane_sync_get_avatar,
        .download_user_avatars_in_json_async = korvane_sync_download_user_avatars_in_json_async,
        .show_agreement = korvane_sync_show_agreement,
        .show_verify_email = korvane_sync_show_verify_email,
        .show_login_expired = korvane_sync_show_login_expired,
        .show_google_2FA = korvane_sync_show_google_2FA,
    };
    return table;
}
