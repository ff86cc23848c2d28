// The centre signing in through the library at the started service: the notifications and the
// completion in their order, the saved sign-in and its restore, the library's questions reaching the
// account window and the main controller, account creation, password change and the mail asked for,
// and where the password and the ticket end up.

#include "SyncServiceSuite.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "cloud/QCXAccountCallbacks.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXLogin.h"
#include "cloud/sync/korvanesync.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "support/CenterSignIn.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

constexpr const char *kPassword = "plain words 31 ahead";

// The main window as far as the library's questions go: it counts what it was asked.
class AccountController : public QObject, public QCXCenterMainControllerProtocol
{
public:
    void popSendEmailAgainMessage() override { ++verifyAsks; }
    void popLoginExpired() override { ++expiredAsks; }
    QCXLogin *qcxLoginWindow() const override { return window; }
    // Atomic, so that a question may be counted on whichever thread asks it.
    std::atomic<int> verifyAsks{0}, expiredAsks{0};
    // Becomes null by itself when the window is destroyed, so a window local to a test does not
    // leave a stale pointer here.
    QPointer<QCXLogin> window;
};

// Runs the main thread's events while it waits. The completions arrive through them, so a plain
// sleep would hold up the very thing waited for.
bool WaitForCenter(const std::function<bool()> &condition)
{
    return RunEventsUntil(condition, 5000);
}

std::string ScannedText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the stored preference itself and not the centre's records, so it shows what is saved. With
// nothing saved the map is empty.
QVariantMap LoginDataInFile()
{
    return GetUserDefaultValueFromPreferenceByServerType(3, QStringLiteral("logindata")).toMap();
}

// The centre, the settings and the controller live on from test to test, so each test starts and
// ends by putting them back to nobody signed in. A sign-in runs on the centre's queue and answers
// on the main thread; tests wait for the answer first and then for the queue to empty.
class CenterSignIn : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        StartService("center-sign-in");
        controller = new AccountController;
        QCXCenter::defaultCenter()->setMainController(controller);
    }
    static void TearDownTestSuite()
    {
        // Taken off the centre before it is deleted, so the centre is not left with a pointer to
        // it.
        QCXCenter::defaultCenter()->removeFromAllDelegates(controller);
        delete controller;
        SyncServiceSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        // Points the shared record at this suite's service; it must be done before the first
        // sign-in.
        qcx_set_data_service_address(center->korvaneSyncData(), service->address().c_str());
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"},
                                 {"password", kPassword},
                                 {"first_name", "Ada"},
                                 {"last_name", "Lovelace"}}));
        // The controller is shared by the whole suite, so its counts would otherwise carry over.
        controller->verifyAsks = 0;
        controller->expiredAsks = 0;
        forget();
    }
    void TearDown() override
    {
        // Queued work could still write to the records or settings after they are cleared, so it
        // has to finish first.
        center->operationQueue().waitUntilAllOperationsAreFinished();
        forget();
    }
    // Nobody signed in (the device identifier may still be on its way after a sign-in).
    void clearRecords() { korvane::test::ClearSignIn(center->korvaneSyncData()); }
    // Nobody signed in, nothing saved.
    void forget()
    {
        // The records are cleared first, then the saved sign-in, and the settings are written out
        // last so that the file agrees.
        clearRecords();
        PlistManager::defaultManager().cleanLoginData();
        PlistManager::defaultManager().savePlistSetting();
    }
    // A sign-in from the main thread, waited for: (result, error number).
    std::pair<int, int> signIn(const char *id, const char *password)
    {
        std::optional<std::pair<int, int>> outcome;
        center->qcxLoginWithUserName(id, password, [&](int result, int errorNo) {
            outcome = {result, errorNo};
        });
        EXPECT_TRUE(WaitForCenter([&] { return outcome.has_value(); }));
        // The completion is not the end of the work: operations may still be queued behind it, and
        // tests look at the saved data right after this helper.
        center->operationQueue().waitUntilAllOperationsAreFinished();
        // The pair of -1 stands for a completion that did not come.
        return outcome.value_or(std::pair{-1, -1});
    }
    static bool setFields(const nlohmann::json &fields) { return SetFields("ada@example.com", fields); }
    // The ticket of the secret store (the file holds none, which each test checks).
    static QString SavedTicket() { return PlistManager::defaultManager().tgtFromLoginData(); }
    static inline AccountController *controller = nullptr;
    QCXCenter *center = nullptr;
};

TEST_F(CenterSignIn, TheCompletionComesBetweenTheNotificationsOnTheMainQueue)
{
    // The second case repeats the first without a completion, to show that the closing
    // notification does not depend on one.
    const struct
    {
        const char *what, *id, *password, *fault;
        bool completion;
        int result;
        const char *key;
    } cases[] = {
        {"signed in", "ada@example.com", kPassword, nullptr, true, QCX_OK, "qcxerrnone"},
        {"without a completion", "ada@example.com", kPassword, nullptr, false, QCX_OK, "qcxerrnone"},
        {"a wrong password", "ada@example.com", "wrong", nullptr, true, QCX_FAILED, "qcxerrwrongpassword"},
        {"an unknown id", "bob@example.com", kPassword, nullptr, true, QCX_FAILED, "qcxerrunknownaccount"},
        {"maintenance", "ada@example.com", kPassword, R"({"path": "/v1/auth/login", "maintenance": true})",
         true, QCX_UNDER_MAINTENANCE, "qcxerrundermaintenance"},
    };
    for (const auto &c : cases) {
        // A case without a fault of its own posts the bare path, which asks for no maintenance
        // answer.
        ASSERT_EQ(service->post("/_test/fault", c.fault ? c.fault : R"({"path": "/v1/auth/login"})").first,
                  200);
        QStringList events;
        const auto note = [&events](const QString &event) {
            // A callback on another thread changes its own text, so one comparison checks the
            // order and the thread together.
            events << event + (IsMainThread() ? "" : " off main");
        };
        NotificationCenter &notifications = NotificationCenter::defaultCenter();
        const quint64 will = notifications.addObserver(QCXWillLoginNotification, nullptr,
                                                       [&](const Notification &) { note("will"); });
        const quint64 did =
            notifications.addObserver(QCXDidLoginNotification, nullptr, [&](const Notification &n) {
                // The error number is turned into its key, so the expected texts below can be
                // written without knowing the number.
                note(QString("did %1 %2")
                         .arg(n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt())
                         .arg(qcx_get_error_key(n.userInfo.value(QCX_NOTIFY_KEY_ERROR_NO).toLongLong())));
            });
        QCXCenter::LoginCompletion completion;
        if (c.completion)
            completion = [&](int result, int errorNo) {
                note(QString("completion %1 %2").arg(result).arg(qcx_get_error_key(errorNo)));
            };
        center->qcxLoginWithUserName(c.id, c.password, completion);
        // Waiting for the count alone would also accept a wrong order; the comparison below
        // settles that.
        EXPECT_TRUE(WaitForCenter([&] { return events.size() == (c.completion ? 3 : 2); })) << c.what;
        // The observers refer to this round's list, so they are removed before it goes out of
        // scope.
        notifications.removeObserver(will);
        notifications.removeObserver(did);
        const QString ending = QString("%1 %2").arg(c.result).arg(c.key);
        QStringList expected{"will"};
        if (c.completion)
            expected << "completion " + ending;
        // The closing notification comes after the completion and carries the same result and
        // error.
        expected << "did " + ending;
        EXPECT_EQ(events, expected) << c.what;
        EXPECT_EQ(center->isLogin(), c.result == QCX_OK) << c.what;
        EXPECT_EQ(center->isUnderMaintenance(), c.result == QCX_UNDER_MAINTENANCE) << c.what;
        // The next case must start signed out, or its sign-in state could be a leftover of this
        // one.
        forget();
    }
}

TEST_F(CenterSignIn, TheFormShowsTheMessageOfEachRefusal)
{
    const struct
    {
        const char *id, *password, *fault;
        int result;
        const char *key;
    } cases[] = {
        {"ada@example.com", "wrong", nullptr, QCX_FAILED, "qcxerrwrongpassword"},
        {"bob@example.com", kPassword, nullptr, QCX_FAILED, "qcxerrunknownaccount"},
        {"ada@example.com", kPassword, R"({"path": "/v1/auth/login", "maintenance": true})",
         QCX_UNDER_MAINTENANCE, "qcxerrundermaintenance"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(service->post("/_test/fault", c.fault ? c.fault : R"({"path": "/v1/auth/login"})").first,
                  200);
        // A new window for each case, so an alert found below belongs to this refusal.
        QCXLogin window{QCXLoginHost{}};
        window.PrepareShow();
        window.show();
        window.findChild<QLineEdit *>("m_signInEmailTextField")->setText(c.id);
        window.findChild<QLineEdit *>("m_signInPasswordTextField")->setText(c.password);
        window.findChild<QPushButton *>("m_signInButton")->click();
        // The window records its result at the end of the attempt, so the alert and the form are
        // examined after that.
        EXPECT_TRUE(WaitForCenter([&] { return window.qcxResult() == c.result; })) << c.key;
        QMessageBox *alert = window.findChild<QMessageBox *>("QCXLoginAlert");
        ASSERT_TRUE(alert) << c.key;
        EXPECT_EQ(alert->text(), Localized(c.key));
        EXPECT_TRUE(window.isShowingSignInForm()) << c.key;
        EXPECT_FALSE(center->isLogin()) << c.key;
        // The form as it was, for another try.
        for (const auto &[field, text] : {std::pair{"m_signInEmailTextField", c.id},
                                          std::pair{"m_signInPasswordTextField", c.password}}) {
            // The fields must be usable again as well as filled: a form left disabled would allow
            // no second try.
            const QLineEdit *edit = window.findChild<QLineEdit *>(field);
            EXPECT_EQ(edit->text(), text) << c.key << " " << field;
            EXPECT_TRUE(edit->isEnabled()) << c.key << " " << field;
        }
    }
}

TEST_F(CenterSignIn, ASignInIsSavedWithItsTicketInTheSecretStoreAndComesBack)
{
    ASSERT_EQ(signIn("ada@example.com", kPassword).first, QCX_OK);
    // Copied now, because the records that hold it are cleared further down and the scan of the
    // files still needs it.
    const QByteArray ticket = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
    const QString uuid = center->uuid();
    const QVariantMap saved = LoginDataInFile();
    EXPECT_EQ(saved.value("id").toString(), uuid);
    EXPECT_EQ(saved.value("korvaneid").toString(), "ada@example.com");
    EXPECT_EQ(saved.value("firstname").toString(), "Ada");
    EXPECT_EQ(saved.value("lastname").toString(), "Lovelace");
    // The entry must exist and be empty; a missing entry would read as empty too, hence both
    // conditions.
    EXPECT_TRUE(saved.contains("avatar") && saved.value("avatar").toByteArray().isEmpty())
        << "no avatar: empty";
    EXPECT_FALSE(saved.contains("tgt"));
    EXPECT_EQ(SavedTicket(), QString::fromUtf8(ticket));

    // The next start: the records come from the saved sign-in, and the ticket still works.
    clearRecords();
    // With the records gone, whatever comes back below can come just from what was saved.
    ASSERT_FALSE(center->isLogin());
    center->loadLoginData();
    EXPECT_TRUE(center->isLogin());
    EXPECT_EQ(center->name(), "Ada Lovelace");
    EXPECT_EQ(center->uuid(), uuid);
    EXPECT_EQ(center->korvaneID(), "ada@example.com");
    // A request to the service: it succeeds only if the restored ticket is the real one and not
    // merely some text.
    EXPECT_EQ(qcx_user_info_check_quota_detail(center->korvaneSyncData(), nullptr), QCX_OK);

    // Nothing of the password or the ticket is in a file but the secret store's own.
    std::string everything;
    // Two places are left out of the scan: the secret store's own file, where the ticket belongs,
    // and the service's data folder. The latter lies below the same home but holds the server's
    // side.
    const fs::path secrets = SettingsSecretStore().fallbackFile().toStdString();
    for (const auto &entry : fs::recursive_directory_iterator(korvane::test::TestHomePath()))
        if (entry.is_regular_file() && entry.path() != secrets &&
            entry.path().string().find(service->dataDir()) != 0)
            everything += ScannedText(entry.path());
    // Guards the checks after it: if the scan had read nothing, the secrets would not be found
    // either and the test would pass for no reason.
    EXPECT_NE(everything.find("ada@example.com"), std::string::npos) << "the scan read the settings";
    EXPECT_EQ(everything.find(kPassword), std::string::npos) << "the password was found";
    EXPECT_EQ(everything.find(ticket.toStdString()), std::string::npos) << "the ticket was found";
    // The store may hold the ticket, but the password has no place even there.
    EXPECT_EQ(ScannedText(secrets).find(kPassword), std::string::npos) << "the password in the secret store";
}

TEST_F(CenterSignIn, TheSavedSignInIsRestoredAsItWasLeft)
{
    struct_qcx_data *record = center->korvaneSyncData();
    // A ticket alone: signed in, without a name.
    SetLoginDataSettings(QVariantMap{{"tgt", "T-alone"}});
    center->loadLoginData();
    EXPECT_TRUE(center->isLogin());
    EXPECT_EQ(center->name(), "");
    EXPECT_EQ(record->user_info, nullptr);
    forget();

    // Nothing saved: nothing handed over.
    center->loadLoginData();
    // A restore with nothing saved leaves both pointers null and does not make empty records.
    EXPECT_EQ(record->ticket, nullptr);
    EXPECT_EQ(record->user_info, nullptr);

    // An older version's ticket in the file moves to the secret store and out of the file.
    SetUserDefaultValueToPreferenceByServerType(
        3, "logindata", QVariantMap{{"tgt", "T-legacy"}, {"id", "u-1"}, {"firstname", "Al"}});
    // Makes sure that the old form really is in the file, as its absence later would otherwise
    // prove nothing.
    ASSERT_TRUE(LoginDataInFile().contains("tgt"));
    center->loadLoginData();
    ASSERT_TRUE(center->isLogin());
    EXPECT_STREQ(qcx_string_get(record->ticket->ticket), "T-legacy");
    EXPECT_EQ(center->uuid(), "u-1");
    EXPECT_EQ(center->firstName(), "Al");
    EXPECT_EQ(center->name(), "") << "no last name saved";
    EXPECT_FALSE(LoginDataInFile().contains("tgt"));
    EXPECT_EQ(SavedTicket(), "T-legacy");
    // Searches the file's bytes and not just the one key, so a copy of the ticket under another
    // name would be noticed too.
    EXPECT_EQ(ScannedText(PlistManager::defaultManager().settingsFilePath().toStdString()).find("T-legacy"),
              std::string::npos);
}

TEST_F(CenterSignIn, SavingKeepsTheAccountEntriesUntilAnAccountIsThere)
{
    struct_qcx_data *record = center->korvaneSyncData();
    // Just four bytes, the start of a PNG. Saving must store them as they are, without decoding
    // them as a picture.
    const unsigned char picture[] = {0x89, 'P', 'N', 'G'};
    qcx_user_info_fields fields{};
    fields.user_uuid = "u-7";
    fields.korvane_id = "k@example.com";
    fields.first_name = "Kim";
    fields.last_name = "Lee";
    fields.avatar = picture;
    fields.avatar_size = sizeof picture;
    qcx_set_data_user_info(record, &fields);
    qcx_set_data_ticket_granting_ticket(record, "T-1", 0);
    korvane_sync_save_login_data(record);
    const QVariantMap first = LoginDataInFile();
    // The hex escape ends before the P, which is no hex digit, so this is the same four bytes.
    EXPECT_EQ(first.value("avatar").toByteArray(), QByteArray("\x89PNG"));

    // A ticket without an account keeps the entries; no ticket deletes the secret item only.
    qcx_set_data_user_info(record, nullptr);
    // The account is gone but the ticket is new: the saved entries must stay equal to the first
    // ones while the secret store takes the new ticket.
    qcx_set_data_ticket_granting_ticket(record, "T-2", 0);
    korvane_sync_save_login_data(record);
    EXPECT_EQ(LoginDataInFile(), first);
    EXPECT_EQ(SavedTicket(), "T-2");
    qcx_set_data_ticket_granting_ticket(record, nullptr, 0);
    korvane_sync_save_login_data(record);
    EXPECT_EQ(LoginDataInFile(), first);
    EXPECT_TRUE(SavedTicket().isEmpty());
    EXPECT_FALSE(LoginDataInFile().contains("tgt"));
    // A null record must be accepted; the test passes if the call returns.
    korvane_sync_save_login_data(nullptr);
}

TEST_F(CenterSignIn, ChangedTermsAreAskedOnTheOpenAccountWindow)
{
    // Raises the service's terms to version 3 after SetUp has made the account, so the account has
    // not agreed to them yet.
    ASSERT_EQ(service->post("/_test/terms", R"({"version": 3})").first, 200);
    // Without an account window nothing is asked, and nobody is signed in.
    EXPECT_EQ(signIn("ada@example.com", kPassword).first, QCX_ASKED_USER);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->findChild<QMessageBox *>("QCXTermsQuestion"));

    // Declining comes first because it leaves the question open for the second round. Once agreed,
    // the version is stored with the account and nothing would be asked.
    for (const bool agree : {false, true}) {
        QCXLogin window{QCXLoginHost{}};
        window.PrepareShow();
        window.show();
        window.findChild<QLineEdit *>("m_signInEmailTextField")->setText("ada@example.com");
        window.findChild<QLineEdit *>("m_signInPasswordTextField")->setText(kPassword);
        window.findChild<QPushButton *>("m_signInButton")->click();
        QMessageBox *question = nullptr;
        ASSERT_TRUE(WaitForCenter([&] {
            // The assignment is meant: the search runs again until the box exists, and the pointer
            // is kept for use below.
            return (question = window.findChild<QMessageBox *>("QCXTermsQuestion"));
        })) << agree;
        EXPECT_EQ(question->text(), Localized("termsofserviceischangedwarning"));
        // The button is picked by its translated text, "iagree" or "cancel", since the box offers
        // its buttons in no order the test relies on.
        for (QAbstractButton *button : question->buttons())
            if (button->text() == Localized(agree ? "iagree" : "cancel"))
                button->click();
        const int expected = agree ? QCX_OK : QCX_ASKED_USER;
        EXPECT_TRUE(WaitForCenter([&] { return window.qcxResult() == expected; })) << window.qcxResult();
        center->operationQueue().waitUntilAllOperationsAreFinished();
        EXPECT_EQ(center->isLogin(), agree);
    }
    // The agreement has to reach the service: the account now carries the version that was set at
    // the start.
    EXPECT_EQ(nlohmann::json::parse(
                  service->post("/_test/user", R"({"name": "ada@example.com"})").second)["terms_version"],
              3);
}

TEST_F(CenterSignIn, TheCodeBoxAsksForTheTwoFactorCodeOnlyWhileTheAccountWindowIsOpen)
{
    // Gives the account a code, so the right password alone no longer signs it in.
    ASSERT_TRUE(setFields({{"two_factor", "424242"}}));
    EXPECT_EQ(signIn("ada@example.com", kPassword).first, QCX_ASKED_USER) << "no window: nothing shown";

    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.show();
    // The controller hands this window to the library's questions; without it the code would not
    // be asked for, as the attempt before showed.
    controller->window = &window;
    window.findChild<QLineEdit *>("m_signInEmailTextField")->setText("ada@example.com");
    window.findChild<QLineEdit *>("m_signInPasswordTextField")->setText(kPassword);
    window.findChild<QPushButton *>("m_signInButton")->click();
    QCXLoginForm *form = window.loginForm();
    auto *idBox = window.findChild<QWidget *>("m_usernamePasswordView");
    auto *codeBox = window.findChild<QWidget *>("m_googleAuthView");
    // The code box slides in from the right while the id box slides out to the left, then stands alone.
    const auto slide = [&](QWidget *leaving, QWidget *coming, int from) {
        // Positions are noted inside the wait, each time the condition is tried while both boxes
        // are visible. The wait ends when the leaving box is hidden, and the coming box must then
        // stand at the origin.
        QList<int> seen;
        EXPECT_TRUE(WaitForCenter([&] {
            if (!coming->isHidden() && !leaving->isHidden())
                seen << coming->x();
            return leaving->isHidden();
        }));
        EXPECT_FALSE(seen.isEmpty()) << "both boxes are seen during the slide";
        // The direction is a sign: +1 expects the box right of its place and -1 left of it. At x =
        // -120 with -1 the product is 120, so it counts; at x = 0 it would not.
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](int x) { return x * from > 0; }))
            << "the coming box starts beside its place";
        EXPECT_EQ(coming->pos(), QPoint(0, 0));
        EXPECT_FALSE(coming->isHidden());
    };
    // The form reports the code box as soon as the change begins, so the slide can still be
    // watched after this wait.
    ASSERT_TRUE(WaitForCenter([&] { return form->isShowingGoogle2FABox(); }));
    // Called in the middle of the slide, this must neither restart it nor turn it back, as the
    // check of the slide that follows shows.
    window.changeToGoogle2FABox();
    EXPECT_TRUE(form->isShowingGoogle2FABox()) << "twice in a row changes nothing";
    slide(idBox, codeBox, +1);
    SaveWindowPicture("two-factor-box", &window);
    EXPECT_TRUE(idBox->isHidden());
    EXPECT_FALSE(window.findChild<QWidget *>("m_signInBackButton")->isHidden());
    // Back slides the id box in from the left; the code is asked for again.
    window.findChild<QPushButton *>("m_signInBackButton")->click();
    slide(codeBox, idBox, -1);
    EXPECT_TRUE(window.findChild<QWidget *>("m_signInBackButton")->isHidden());
    // The id and password are still in their fields, so the button alone starts the second
    // attempt.
    window.findChild<QPushButton *>("m_signInButton")->click();
    ASSERT_TRUE(WaitForCenter([&] { return form->isShowingGoogle2FABox(); }));
    slide(idBox, codeBox, +1);
    // Enters a code, presses the button and waits for the expected result, then for the queue, so
    // the sign-in state can be read right after it.
    const auto verify = [&](const char *code, int expected) {
        window.findChild<QLineEdit *>("m_googleAuthTextField")->setText(code);
        window.findChild<QPushButton *>("m_googleAuthVerifyButton")->click();
        EXPECT_TRUE(WaitForCenter([&] { return window.qcxResult() == expected; })) << code;
        center->operationQueue().waitUntilAllOperationsAreFinished();
    };
    // The wrong code comes first: it must end in an alert and leave the code box usable, because
    // the right code is then entered without starting over.
    verify("000000", QCX_FAILED);
    EXPECT_FALSE(center->isLogin());
    QMessageBox *alert = window.findChild<QMessageBox *>("QCXLoginAlert");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), Localized("qcxerrwrongcode"));
    alert->setObjectName(QString());
    alert->accept();
    verify("424242", QCX_OK);
    EXPECT_TRUE(center->isLogin());
    EXPECT_EQ(center->korvaneID(), "ada@example.com");
    EXPECT_FALSE(form->isShowingGoogle2FABox()) << "the form is cleaned up";
    controller->window = nullptr;
}

TEST_F(CenterSignIn, AnExpiredSignInIsToldUnlessTheAccountWindowIsOpenAndAnUnverifiedOneOffersItsMail)
{
    // The open window comes first on purpose. The count is not reset between the rounds, so it
    // must still be 0 after the first and reach 1 in the second.
    for (const bool windowOpen : {true, false}) {
        ASSERT_EQ(signIn("ada@example.com", kPassword).first, QCX_OK);
        // Ends the sign-in on the service alone; the client learns of it with its next request.
        ASSERT_EQ(service->post("/_test/expire", R"({"name": "ada@example.com"})").first, 200);
        QCXLogin window{QCXLoginHost{}};
        if (windowOpen)
            controller->window = &window;
        int32_t result = 0;
        std::atomic<bool> done{false};
        // The request runs on a queue, since the main thread must stay free to run the events that
        // the question may need.
        center->priorityOperationQueue().addOperation([&] {
            qcx_user_info_check_quota_detail(center->korvaneSyncData(), &result);
            // Set after the result is written, so the main thread can read the plain integer once
            // it sees the flag.
            done = true;
        });
        EXPECT_TRUE(WaitForCenter([&] { return done.load(); }));
        EXPECT_EQ(result, QCX_FAILED);
        EXPECT_TRUE(center->isLoginExpired());
        EXPECT_EQ(controller->expiredAsks, windowOpen ? 0 : 1) << windowOpen;
        controller->window = nullptr;
        forget();
    }

    ASSERT_TRUE(setFields({{"verified", false}}));
    // The right password is not enough for an unverified account, and the controller is asked once
    // to offer the mail.
    EXPECT_EQ(signIn("ada@example.com", kPassword).first, QCX_ASKED_USER);
    EXPECT_EQ(controller->verifyAsks, 1);
    std::optional<int> resent;
    center->resendVerifyEmail([&](int errorNo) { resent = errorNo; });
    ASSERT_TRUE(WaitForCenter([&] { return resent.has_value(); }));
    EXPECT_EQ(*resent, 0);
    // The whole list is compared, so a second mail or one of another kind would fail.
    EXPECT_EQ(nlohmann::json::parse(service->post("/_test/mail", "{}").second)["mail"],
              nlohmann::json::parse(R"([{"kind": "verify", "name": "ada@example.com"}])"));
}

TEST_F(CenterSignIn, ANewAccountTakesTheLanguageOfTheFirstPreferredOne)
{
    // Holds the present default locale, which is shared by the whole process and is changed in
    // every round below.
    const QLocale kept;
    // The script decides and not just the language: both Chinese locales begin with zh, yet
    // zh_Hans_CN gives 3 and zh_Hant_TW gives 0, the same as German.
    const struct
    {
        const char *locale, *email;
        int language;
    } cases[] = {{"zh_Hans_CN", "wei@example.com", 3},
                 {"zh_Hant_TW", "mei@example.com", 0},
                 {"de_DE", "jo@example.com", 0}};
    for (const auto &c : cases) {
        QLocale::setDefault(QLocale(c.locale));
        std::optional<std::pair<int, int>> outcome;
        center->createUserWithFirstName("First", "Last", c.email, "long enough 8",
                                        [&](int result, int errorNo) {
                                            outcome = {result, errorNo};
                                        });
        ASSERT_TRUE(outcome.has_value()) << "the progress window returns once the account is made";
        EXPECT_EQ(outcome->first, QCX_OK) << c.locale;
        // The language is read from the service's own record of the account, so it has to have
        // been sent and not just chosen. A new account is unverified there.
        const auto user = nlohmann::json::parse(
            service->post("/_test/user", nlohmann::json{{"name", c.email}}.dump()).second);
        EXPECT_EQ(user["language"], c.language) << c.locale;
        EXPECT_EQ(user["verified"], false) << c.locale;
    }
    QLocale::setDefault(kept);
}

TEST_F(CenterSignIn, AWrongOldPasswordChangesNothingAndTheResetMailIsAskedForOnce)
{
    ASSERT_EQ(signIn("ada@example.com", kPassword).first, QCX_OK);
    std::optional<std::pair<int, int>> changed;
    center->changePassword("not it", "new words 5", [&](int result, int errorNo) {
        changed = {result, errorNo};
    });
    // Checked without waiting for events, so the change must have finished by the time the call
    // returns.
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->first, QCX_FAILED);
    EXPECT_STREQ(qcx_get_error_key(changed->second), "qcxerrwrongpassword");
    // Signs out first, so the next line is a real sign-in with the old password and not a leftover
    // of the earlier one.
    forget();
    EXPECT_EQ(signIn("ada@example.com", kPassword).first, QCX_OK) << "the old password still works";

    center->resetPasswordAfterForgotPassword("ada@example.com");
    QMessageBox *outcome = nullptr;
    ASSERT_TRUE(WaitForCenter([&] {
        // The box has no window of the test as its parent, so it is looked for among the visible
        // top-level windows by its object name.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "QCXResetPasswordOutcome" && w->isVisible())
                outcome = qobject_cast<QMessageBox *>(w);
        return outcome != nullptr;
    }));
    EXPECT_EQ(outcome->text(), Localized("resetpwsucceses"));
    outcome->accept();
    // One entry in the list: the single request sent a single mail.
    EXPECT_EQ(nlohmann::json::parse(service->post("/_test/mail", "{}").second)["mail"],
              nlohmann::json::parse(R"([{"kind": "reset", "name": "ada@example.com"}])"));
}

TEST_F(CenterSignIn, AnUploadedPictureComesBackAtTheNextSignInAndNoneRemovesIt)
{
    const QString folder = KorvaneCachesFolder();
    // Starts from a known folder: the three names are removed, then two of them are created as
    // empty files, so the upload has to pass over both and use the third.
    for (const char *name :
         {"temp-korvane-avatar.jpg", "temp-korvane-avatar-1.jpg", "temp-korvane-avatar-2.jpg"})
        QFile::remove(folder + "/" + name);
    for (const char *name : {"temp-korvane-avatar.jpg", "temp-korvane-avatar-1.jpg"}) {
        QFile taken(folder + "/" + name);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(signIn("ada@example.com", kPassword).first, QCX_OK);
    // Twice as wide as high and much smaller than 320, so the size below shows that it was both
    // squared and enlarged.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const auto upload = [this](const QImage &image) {
        std::optional<int> result;
        center->uploadAvatarImage(image, [&](int r) { result = r; });
        EXPECT_TRUE(WaitForCenter([&] { return result.has_value(); }));
        // -2 stands for an upload that did not report back.
        return result.value_or(-2);
    };
    EXPECT_EQ(upload(red), QCX_OK);
    EXPECT_TRUE(QFileInfo::exists(folder + "/temp-korvane-avatar-2.jpg")) << "the next free name";
    EXPECT_EQ(center->avatar().size(), QSize(320, 320)) << "shown at once";

    const auto signInAgain = [&] {
        forget();
        std::atomic<int> synced{0};
        // The observer is added before the sign-in, because the picture may arrive during it and
        // the notification would be missed.
        const quint64 token = NotificationCenter::defaultCenter().addObserver(
            QCXAvatarDidSyncNotification, nullptr, [&](const Notification &) { ++synced; });
        EXPECT_EQ(signIn("ada@example.com", kPassword).first, QCX_OK);
        // The picture comes separately from the sign-in's completion, so this has its own wait.
        EXPECT_TRUE(WaitForCenter([&] { return synced > 0; }));
        NotificationCenter::defaultCenter().removeObserver(token);
    };
    signInAgain();
    const QImage back = center->avatar();
    EXPECT_EQ(back.size(), QSize(320, 320));
    EXPECT_EQ(QColor(back.pixel(100, 100)), QColor(Qt::red));
    // The saved bytes are decoded again, which shows that they hold a whole picture and not just
    // something non-empty.
    EXPECT_EQ(QImage::fromData(LoginDataInFile().value("avatar").toByteArray()).size(), QSize(320, 320))
        << "saved with the sign-in";

    // An empty image asks for the picture to be removed. The next sign-in must then find none in
    // the record, in the settings or on show, where the default one appears.
    EXPECT_EQ(upload(QImage()), QCX_OK);
    signInAgain();
    EXPECT_EQ(center->korvaneSyncData()->user_info->avatar, nullptr);
    EXPECT_EQ(center->avatar(), QCXCenter::defaultAvatar());
    EXPECT_TRUE(LoginDataInFile().value("avatar").toByteArray().isEmpty());
    for (const char *name :
         {"temp-korvane-avatar.jpg", "temp-korvane-avatar-1.jpg", "temp-korvane-avatar-2.jpg"})
        QFile::remove(folder + "/" + name);
}

TEST(AvatarDecoding, APictureTooLargeToDecodeShowsTheDefaultOne)
{
    // The larger picture has 16 million pixels, the smaller about 100 thousand. Even grey packs
    // well, so the large one is still a short PNG and the refusal cannot rest on its byte count.
    const struct
    {
        QSize size;
        bool shown;
    } cases[] = {{{320, 320}, true}, {{4000, 4000}, false}};
    for (const auto &c : cases) {
        QImage image(c.size, QImage::Format_Grayscale8);
        image.fill(128);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        qcx_user_info_fields fields{};
        fields.user_uuid = "u-9";
        fields.avatar = reinterpret_cast<const unsigned char *>(png.constData());
        fields.avatar_size = uint64_t(png.size());
        QCXCenter *center = QCXCenter::defaultCenter();
        qcx_set_data_user_info(center->korvaneSyncData(), &fields);
        // A refused picture shows itself by the default avatar's size; an accepted one keeps its
        // own.
        EXPECT_EQ(center->avatar().size(), c.shown ? c.size : QCXCenter::defaultAvatar().size())
            << c.size.width();
        // The centre is shared with other tests, so the account made here is taken out again.
        qcx_set_data_user_info(center->korvaneSyncData(), nullptr);
    }
}

TEST(ProgressWhile, WorkThatEndsBeforeTheWindowIsUpStillEndsIt)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    // Counts the callback of both calls below. The first starts the work at once on this thread,
    // the second hands it to the background.
    int runs = 0;
    // The work is done before the window could open: the wait must still end, and no window stays.
    center->progressBarWhile(
        "quick", [](std::function<void()> work) { work(); }, [&] { ++runs; });
    center->progressBarWhile(
        "background", [](std::function<void()> work) { krv_dispatch_async(std::move(work)); },
        [&] { ++runs; });
    // Read without waiting, so both calls must have let the callback run before they returned.
    EXPECT_EQ(runs, 2);
    RunEventsUntil(
        [&] {
            // Objects released with deleteLater go away when their deferred-delete event is
            // handled, which nested event processing may put off. Sending those events here lets a
            // closed window really disappear.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return center->progressWindow() == nullptr;
        },
        5000);

    EXPECT_EQ(center->progressWindow(), nullptr);
}

TEST(AvatarPath, OnlyAnIdOfLettersDigitsAndHyphensNamesACacheFile)
{
    // The refused ids hold dots or slashes, which as part of a path could lead out of the cache
    // folder: "../x" would name a file in its parent.
    const struct
    {
        const char *id;
        bool named;
    } cases[] = {{"u1", true}, {"0f3a-Beef-12", true}, {"../x", false}, {"a/b", false}, {"", false},
                 {".", false}};
    for (const auto &c : cases) {
        struct_qcx_string *id = qcx_string_new();
        struct_qcx_string *out = qcx_string_new();
        qcx_string_set(id, c.id);
        korvane_sync_get_avatar_local_path(id, out);
        // The handle is new in each round, so it becomes valid only if a path was written; for a
        // refused id it must stay as it was made.
        EXPECT_EQ(qcx_string_valid(out) == 1, c.named) << c.id;
        if (c.named) {
            EXPECT_EQ(QString::fromUtf8(qcx_string_get(out)),
                      KorvaneApplicationSupportFolder() + "/" + QString::fromUtf8(c.id) + ".jpeg");
        }
        // A null target must be accepted for good and refused ids alike; the test passes if the
        // call returns.
        korvane_sync_get_avatar_local_path(id, nullptr);
        qcx_string_free(id);
        qcx_string_free(out);
    }
}

} // namespace
