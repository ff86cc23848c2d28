// Signing in and out through the sync library, the saved sign-in, and the account operations.

#include "cloud/QCXCenter.h"

#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "cloud/QCXLogin.h"
#include "cloud/sync/korvanesync.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <thread>

namespace {

// Overwrites a text that held a password before it goes.
void WipeBytes(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

QByteArray Utf8OrNothing(const QVariantMap &map, const char *key, bool *present)
{
    *present = map.contains(QLatin1String(key));
    return map.value(QLatin1String(key)).toString().toUtf8();
}

// Account work on a thread of its own, as the global background queue runs it.
QCXCenter::Dispatch BackgroundDispatch()
{
    return [](std::function<void()> work) { krv_dispatch_async(std::move(work)); };
}

QString processingTitle()
{
    return Localized(QStringLiteral("processing")) + QStringLiteral("...");
}

} // namespace

void QCXCenter::queueSignIn(const std::function<int(int64_t *)> &call, const LoginCompletion &completion)
{
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    postOnMainQueue(QCXWillLoginNotification, {});
    m_qcxOperationQueue.addOperation([this, call, completion, caller] {
        int64_t errorNo = 0;
        const int result = call(&errorNo);
        noteSyncResult(result);
        if (completion)
            caller.run([completion, result, errorNo] { completion(result, int(errorNo)); });
        postOnMainQueue(QCXDidLoginNotification,
                        {{QCX_NOTIFY_KEY_SYNC_RESULT, result},
                         {QCX_NOTIFY_KEY_ERROR_NO, QVariant::fromValue<qint64>(errorNo)}});
    });
}

void QCXCenter::willQcxLoginWithDelegate(QCXCenterLoginDelegate *delegate)
{
    if (delegate)
        runOnMainQueue([this, delegate] { delegate->willQcxLoginWithCenter(this); });
}

void QCXCenter::didQcxLoginWithResult(int result, int64_t errorNo, QCXCenterLoginDelegate *delegate)
{
    noteSyncResult(result);
    if (delegate)
        runOnMainQueue([this, result, errorNo, delegate] {
            delegate->didQcxLoginWithCenter(this, result, int(errorNo));
        });
}

void QCXCenter::qcxLoginWithUserName(const QString &id, const QString &password,
                                     const LoginCompletion &queuedCompletion)
{
    const QByteArray account = id.toUtf8();
    auto secret = std::make_shared<QByteArray>(password.toUtf8());
    queueSignIn(
        [this, account, secret](int64_t *errorNo) {
            const int result =
                qcx_auth_login(m_korvaneSyncData, account.constData(), secret->constData(), errorNo);
            WipeBytes(*secret);
            return result;
        },
        queuedCompletion);
}

void QCXCenter::qcxAcceptLicenseAndLoginWithID(const QString &id, const QString &password,
                                               const LoginCompletion &queuedCompletion)
{
    const QByteArray account = id.toUtf8();
    auto secret = std::make_shared<QByteArray>(password.toUtf8());
    queueSignIn(
        [this, account, secret](int64_t *errorNo) {
            const int result = qcx_auth_login_accept_terms(m_korvaneSyncData, account.constData(),
                                                           secret->constData(), 1, errorNo);
            WipeBytes(*secret);
            return result;
        },
        queuedCompletion);
}

void QCXCenter::qcxLoginWithGoogleToken(const QByteArray &code, const LoginCompletion &queuedCompletion)
{
    queueSignIn(
        [this, code](int64_t *errorNo) {
            return qcx_auth_login_google_auth(m_korvaneSyncData, code.constData(), errorNo);
        },
        queuedCompletion);
}

void QCXCenter::loadLoginData()
{
    const QVariantMap inFile =
        GetUserDefaultValueFromPreferenceByServerType(3, QStringLiteral("logindata")).toMap();
    QVariantMap login = GetLoginDataSettings().toMap();
    QByteArray ticket = login.value(QStringLiteral("tgt")).toString().toUtf8();
    if (!ticket.isEmpty()) {
        qcx_set_data_ticket_granting_ticket(m_korvaneSyncData, ticket.constData(), 0);
        // An older version kept the ticket in the file: it moves to the secret store now.
        if (inFile.contains(QStringLiteral("tgt"))) {
            SetLoginDataSettings(login);
            SynchronizeSettings();
        }
        WipeBytes(ticket);
    }
    if (!login.contains(QStringLiteral("id")))
        return;
    bool has[4] = {};
    const QByteArray texts[4] = {
        Utf8OrNothing(login, "id", &has[0]), Utf8OrNothing(login, "korvaneid", &has[1]),
        Utf8OrNothing(login, "firstname", &has[2]), Utf8OrNothing(login, "lastname", &has[3])};
    const QByteArray avatar = login.value(QStringLiteral("avatar")).toByteArray();
    qcx_user_info_fields fields{};
    const char **targets[4] = {&fields.user_uuid, &fields.korvane_id, &fields.first_name, &fields.last_name};
    for (int i = 0; i < 4; ++i)
        *targets[i] = has[i] ? texts[i].constData() : nullptr;
    fields.avatar = avatar.isEmpty() ? nullptr : reinterpret_cast<const unsigned char *>(avatar.constData());
    fields.avatar_size = static_cast<uint64_t>(avatar.size());
    qcx_set_data_user_info(m_korvaneSyncData, &fields);
}

bool QCXCenter::qcxLogout(bool)
{
    postOnMainQueue(QCXWillLogoutNotification, {});
    tellDelegates<QCXLogoutDelegate>(Logout,
                                     [this](QCXLogoutDelegate &d) { d.willQcxLogoutWithCenter(this); });
    // Work not started on either queue never runs; an operation already running is awaited, since
    // it may be between two library calls (no call counted as running) and read the record after it.
    m_qcxOperationQueue.cancelAllOperations();
    m_qcxPriorityOperationQueue.cancelAllOperations();
    const auto ticketText = [this] {
        return isLogin() ? QByteArray(qcx_string_get(m_korvaneSyncData->ticket->ticket)) : QByteArray();
    };
    QByteArray ticket = ticketText();
    const bool operationRunning =
        m_qcxOperationQueue.operationCount() > 0 || m_qcxPriorityOperationQueue.operationCount() > 0;
    if (!operationRunning && qcx_auth_before_login_clear(m_korvaneSyncData) != QCX_SYNC_RUNNING) {
        finishLogout(ticket, 0);
        return true;
    }
    // A sync still runs: it is stopped and awaited behind the waiting window.
    qcx_set_cancel_all(m_korvaneSyncData, 1);
    int result = QCX_OK;
    progressBarWhile(Localized(QStringLiteral("waitingsynctocomplete")), serialDispatch(), [&] {
        m_qcxPriorityOperationQueue.waitUntilAllOperationsAreFinished();
        qcx_block_until_can_logout(m_korvaneSyncData);
        if (ticket.isEmpty())
            ticket = ticketText();
        result = qcx_auth_before_login_clear(m_korvaneSyncData);
        qcx_set_cancel_all(m_korvaneSyncData, 0);
    });
    finishLogout(ticket, result);
    return true;
}

void QCXCenter::finishLogout(const QByteArray &ticket, int result)
{
    // Offline the service is not told; the sign-in here is gone all the same.
    if (result == QCX_OK && !ticket.isEmpty() && networkConnected()) {
        // The service ends the ticket on a record of its own, so nothing here waits for it.
        const QByteArray address = qcx_string_get(m_korvaneSyncData->service_url);
        RunDetachedBeside<int>(
            &m_ticketEndsOwner, m_ticketEnds,
            [ticket = QByteArray(ticket), address](const TaskTicket &) mutable {
                struct_qcx_data *ending = qcx_create_data(nullptr, 3, 1);
                qcx_set_data_service_address(ending, address.constData());
                qcx_set_data_ticket_granting_ticket(ending, ticket.constData(), 0);
                WipeBytes(ticket);
                const int ended = qcx_auth_logout(ending, nullptr);
                qcx_free_data(ending);
                return ended;
            },
            [](int) {});
    }
    tellDelegates<QCXLogoutDelegate>(
        Logout, [this, result](QCXLogoutDelegate &d) { d.didQcxLogoutWithCenter(this, result); });
    postOnMainQueue(QCXDidLogoutNotification, {{QCX_NOTIFY_KEY_SYNC_RESULT, result},
                                               {QCX_NOTIFY_KEY_ERROR_NO, QVariant::fromValue<qint64>(0)}});
}

void QCXCenter::createUserWithFirstName(const QString &firstName, const QString &lastName,
                                        const QString &email, const QString &password,
                                        const LoginCompletion &completion)
{
    // The first preferred language: the program's locale, which follows the system's.
    const QStringList preferred = QLocale().uiLanguages();
    const int32_t language = ::getLanguageEnum(preferred.isEmpty() ? QString() : preferred.first());
    int result = -1;
    int64_t errorNo = 0;
    QList<QByteArray> texts{firstName.toUtf8(), lastName.toUtf8(), email.toUtf8(), password.toUtf8()};
    progressBarWhile(processingTitle(), BackgroundDispatch(), [&] {
        result = qcx_user_info_create_user(m_korvaneSyncData, texts[0].constData(), texts[1].constData(),
                                           texts[2].constData(), texts[3].constData(), language, 1, &errorNo);
    });
    WipeBytes(texts[3]);
    if (completion)
        completion(result, int(errorNo));
}

void QCXCenter::changePassword(const QString &oldPassword, const QString &newPassword,
                               const std::function<void(int, int)> &completion)
{
    int result = -1;
    int64_t errorNo = 0;
    QByteArray oldText = oldPassword.toUtf8(), newText = newPassword.toUtf8();
    progressBarWhile(processingTitle(), BackgroundDispatch(), [&] {
        result = qcx_user_info_change_password(m_korvaneSyncData, oldText.constData(), newText.constData(),
                                               &errorNo);
    });
    WipeBytes(oldText);
    WipeBytes(newText);
    if (completion)
        completion(result, int(errorNo));
}

void QCXCenter::resendVerifyEmail(const std::function<void(int)> &completion)
{
    krv_dispatch_async([this, completion] {
        int64_t errorNo = 0;
        const int result = qcx_user_info_resend_verify_email(m_korvaneSyncData, &errorNo);
        const int answer = result == QCX_OK ? 0 : errorNo ? int(errorNo) : int(QCX_ERR_FAILED);
        if (completion)
            RunOnMainThread([completion, answer] { completion(answer); });
    });
}

void QCXCenter::resetPasswordAfterForgotPassword(const QString &email)
{
    const QByteArray address = email.toUtf8();
    int result = -1;
    int64_t errorNo = 0;
    progressBarWhile(processingTitle(), serialDispatch(), [&] {
        result = qcx_user_info_forgot_password(m_korvaneSyncData, address.constData(), &errorNo);
    });
    auto *box =
        NewSheet(QMessageBox::Information,
                 Localized(result == QCX_OK ? QStringLiteral("forgotpassword") : QStringLiteral("error")),
                 result == QCX_OK ? Localized(QStringLiteral("resetpwsucceses"))
                                  : errorMessageWithErrorNumber(int(errorNo)),
                 QString(), QMessageBox::Ok, QApplication::activeModalWidget());
    box->setObjectName(QStringLiteral("QCXResetPasswordOutcome"));
    box->button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    box->open();
}

QString QCXCenter::temporaryAvatarPath()
{
    const QString folder = KorvaneCachesFolder();
    QString path = folder + QStringLiteral("/temp-korvane-avatar.jpg");
    for (int number = 1; QFileInfo::exists(path); ++number)
        path = folder + QStringLiteral("/temp-korvane-avatar-%1.jpg").arg(number);
    return path;
}

int QCXCenter::prepareAndUploadAvatarImage(const QImage &image, int64_t *errorNo)
{
    if (image.isNull())
        return qcx_user_info_upload_user_avatar(m_korvaneSyncData, nullptr, errorNo);
    QImage drawn(320, 320, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 320, 320), image);
    }
    // PNG bytes under the ".jpg" name the library is given.
    const QString path = temporaryAvatarPath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !drawn.save(&file, "PNG") || !file.commit())
        return -1;
    return qcx_user_info_upload_user_avatar(m_korvaneSyncData, QFile::encodeName(path).constData(), errorNo);
}

void QCXCenter::uploadAvatarImage(const QImage &image, const std::function<void(int)> &completionHandler)
{
    int result = -1;
    int64_t errorNo = 0;
    progressBarWhile(Localized(image.isNull() ? QStringLiteral("updating") : QStringLiteral("uploading")) +
                         QStringLiteral("..."),
                     serialDispatch(), [&] { result = prepareAndUploadAvatarImage(image, &errorNo); });
    if (result == -1 || result == QCX_FAILED) {
        // No parent window: the one in front may be the closing file panel, which would take the
        // alert with it.
        auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                             result == -1 ? Localized(QStringLiteral("uploadImageError"))
                                          : errorMessageWithErrorNumber(int(errorNo)),
                             QString(), QMessageBox::Ok, nullptr);
        box->setObjectName(QStringLiteral("QCXAvatarUploadError"));
        box->open();
    }
    if (completionHandler)
        completionHandler(result);
}

void QCXCenter::syncGetAvatar(struct_qcx_data *data)
{
    m_qcxOperationQueue.addOperation([this, data] {
        qcx_user_info_download_user_avatar(data);
        postOnMainQueue(QCXAvatarDidSyncNotification, {});
    });
}

void QCXCenter::syncRefreshUserInfoAndDownloadAvatar()
{
    m_qcxOperationQueue.addOperation([this] {
        if (qcx_user_info_refresh_user_info(m_korvaneSyncData, 1) != QCX_OK)
            return;
        qcx_user_info_download_user_avatar(m_korvaneSyncData);
        postOnMainQueue(QCXAvatarDidSyncNotification, {});
    });
}

void QCXCenter::popupTermsSheetDialogBox()
{
    QCXLogin *window = nullptr;
    for (QWidget *candidate : QApplication::topLevelWidgets())
        if (auto *login = qobject_cast<QCXLogin *>(candidate); login && login->isVisible())
            window = login;
    if (!window)
        return;
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                         Localized(QStringLiteral("termsofserviceischangedwarning")), QString(),
                         QMessageBox::NoButton, window);
    box->setObjectName(QStringLiteral("QCXTermsQuestion"));
    QPushButton *view = box->addButton(Localized(QStringLiteral("viewterms")), QMessageBox::ActionRole);
    QPushButton *agree = box->addButton(Localized(QStringLiteral("iagree")), QMessageBox::AcceptRole);
    box->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    box->setDefaultButton(agree);
    QObject::connect(
        box, &QMessageBox::finished, window, [box, view, agree, login = QPointer<QCXLogin>(window)] {
            // 0 view the terms, 1 agree, -1 cancel (or the box closed another way).
            const QAbstractButton *clicked = box->clickedButton();
            if (login)
                login->alertDidDismissSaveButton(clicked == view ? 0 : clicked == agree ? 1 : -1);
        });
    box->open();
}
