// The account window and its sign-in form against the started service, driven through their
// widgets: refusals before anything is sent, the terms sheet and what ends it, a slow or missing
// terms document, changed terms, the expired form, the reset mail, the used units and the plan, the
// full sync asked for on closing and the avatar.

#include "SyncServiceSuite.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "cloud/QCXAccountTermsWindow.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXLogin.h"
#include "cloud/QCXLoginAccount.h"
#include "cloud/QCXServicePages.h"
#include "cloud/QCXWelcomeView.h"
#include "cloud/sync/korvanesync.h"
#include "platform/Localized.h"
#include "support/CenterSignIn.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/KRVPercentageBarBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// The pages the desktop was asked to open, none of them opened.
class OpenedPages : public QObject
{
    Q_OBJECT
public:
    // QDesktopServices keeps one handler per scheme for the whole process, so while such an object
    // lives, both web schemes go to the slot named "open". The slot is looked up by its name
    // through the meta-object, so it must stay a slot and the class must keep Q_OBJECT.
    OpenedPages()
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers are global, so they are taken back here; otherwise a page opened by a later
    // test would still be routed to this object after its end.
    ~OpenedPages() override
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Kept in the order of opening and with duplicates, so comparing the whole list also shows a
    // page that was opened twice.
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {

using nlohmann::json;

// The password SetUp gives Ada's account. Tests both type it and compare it with what a field
// still holds.
constexpr const char *kAdaPassword = "Secret-words 9";

// Runs the event loop of the test's own thread while it waits, so timers, queued calls and widget
// events go on. The result tells whether the condition came true within the time.
bool WindowEventually(const std::function<bool()> &condition, int ms = 5000)
{
    return RunEventsUntil(condition, ms);
}

// Replaces the field's content by real key events, so the widget reacts as it does to a user. A
// failed ASSERT leaves only this helper, not the test that called it.
void TypeInto(QWidget *window, const char *field, const QString &text)
{
    auto *edit = window->findChild<QLineEdit *>(field);
    ASSERT_TRUE(edit) << field;
    // Without this, the text of an earlier row or try would stay in front of the new one.
    edit->clear();
    QTest::keyClicks(edit, text);
}

void ClickButton(QWidget *window, const char *button)
{
    auto *b = window->findChild<QPushButton *>(button);
    ASSERT_TRUE(b) << button;
    // click() does nothing on a disabled button but does fire on a hidden one, which no user could
    // press; both cases are made a failure here.
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
    b->click();
}

// The alert open on the window, taken out of the way; "" when none came.
QString TakeLoginAlert(QWidget *window, int ms = 3000)
{
    // Assigned inside the condition, so after the wait it holds the result of the last search,
    // null when the time ran out.
    QMessageBox *box = nullptr;
    WindowEventually([&] { return (box = window->findChild<QMessageBox *>("QCXLoginAlert")) != nullptr; },
                     ms);
    if (!box)
        return {};
    const QString text = box->text();
    // The closed box may remain a child of the window for a while. Without its name the next
    // search cannot find it again and take it for a new alert.
    box->setObjectName(QString());
    box->accept();
    return text;
}

// Gives null when no sheet appears within two seconds, so callers assert on it before using it.
// The sheet belongs to the window, and the pointer is of no use once the sheet has ended.
QCXAccountTermsWindow *OpenTermsSheet(QWidget *window)
{
    QCXAccountTermsWindow *sheet = nullptr;
    WindowEventually([&] { return (sheet = window->findChild<QCXAccountTermsWindow *>()) != nullptr; }, 2000);
    return sheet;
}

// The tests share one started service and the one default center of the process. Each test
// therefore points the center at the service, makes Ada's account and drops any sign-in before it
// starts, and drops the sign-in again at its end.
class AccountWindow : public SyncServiceSuite
{
protected:
    // The flag lets a new account sign in without a confirmed mail, which the test that creates
    // one relies on.
    static void SetUpTestSuite() { StartService("account-window", {"--auto-verify"}); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        // Put into the environment before the center is told to update its address, so that the
        // new value is the one in place at that moment.
        qputenv("KORVANE_SYNC_SERVICE", QByteArray::fromStdString(service->address()));
        center->updateServiceAddress();
        // Takes back the one-second limit that the test of the slow terms document sets; otherwise
        // that limit would reach the tests after it.
        SetUserDefaultValue("CloudTermsTimeoutSeconds", QVariant());
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"},
                                 {"password", kAdaPassword},
                                 {"first_name", "Ada"},
                                 {"last_name", "Lovelace"}}));
        forget();
    }
    void TearDown() override
    {
        // Waited for first, since an operation that is still running could bring up another alert
        // after the loop below has closed those it found.
        center->operationQueue().waitUntilAllOperationsAreFinished();
        // An alert a row left open would outlive the test (and be counted as a leak).
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(window))
                window->close();
        // Objects given to deleteLater() are destroyed only when such an event is delivered;
        // sending the events here ends them within this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forget();
    }
    // Requests a sign-in queued (device, avatar, quota) must not outlive it into the next one.
    void forget()
    {
        center->operationQueue().waitUntilAllOperationsAreFinished();
        center->priorityOperationQueue().waitUntilAllOperationsAreFinished();
        korvane::test::ClearSignIn(center->korvaneSyncData());
        // Saving comes after cleaning, so that the stored settings lose the login data as well and
        // a window opened later does not find it there.
        PlistManager::defaultManager().cleanLoginData();
        PlistManager::defaultManager().savePlistSetting();
    }
    // Signs in through the form of the window.
    void signInThrough(QCXLogin &window, const QString &id, const QString &password)
    {
        // Only fills in the form and clicks; it does not wait. The caller waits for qcxResult() or
        // for the terms question. The window must be shown on its sign-in panel, or ClickButton
        // fails.
        TypeInto(&window, "m_signInEmailTextField", id);
        TypeInto(&window, "m_signInPasswordTextField", password);
        ClickButton(&window, "m_signInButton");
    }
    static json User(const std::string &name)
    {
        // post() gives the status and the body. parse() throws on a body that is not JSON, so for
        // an account that may not exist HasAccount, which looks at the status alone, is the one to
        // use.
        return json::parse(service->post("/_test/user", json{{"name", name}}.dump()).second);
    }
    static int RequestsTo(const std::string &path)
    {
        const json seen = json::parse(service->post("/_test/requests", "{}").second);
        int count = 0;
        // Paths are compared whole, and each match adds one because true counts as 1.
        for (const json &r : seen["requests"])
            count += r["path"] == path;
        return count;
    }
    static bool HasAccount(const std::string &name)
    {
        return service->post("/_test/user", json{{"name", name}}.dump()).first == 200;
    }
    QCXCenter *center = nullptr;
};

TEST_F(AccountWindow, NothingIsSentForAnEmptyPasswordOrAFaultyNewAccount)
{
    // The empty host has no callbacks, which is enough for a test that neither signs out nor looks
    // at what closing reports.
    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.show();
    SaveWindowPicture("sign-in-form", &window);
    // Only the id is typed; the password field stays empty, and that must be enough for a refusal.
    TypeInto(&window, "m_signInEmailTextField", "ada@example.com");
    ClickButton(&window, "m_signInButton");
    EXPECT_EQ(TakeLoginAlert(&window), Localized("usernameandpasswordempty"));
    // qcxResult() stays at -1 until a sign-in attempt has ended and is 0 after a successful one;
    // other tests wait on that change.
    EXPECT_EQ(window.qcxResult(), -1);

    // Each row breaks one rule and keeps the other fields good, so the alert can only come from
    // that rule: a first name of blanks only, an empty last name, an address whose domain has no
    // dot, and a password without an upper-case letter. A null key means the text is built from
    // the password.
    const struct
    {
        const char *first, *last, *email, *password, *key;
    } faults[] = {
        {"   ", "Lee", "kim@example.com", "Abcdefg1", "qcxMsgAccountUsernameInvalidErr"},
        {"Kim", "", "kim@example.com", "Abcdefg1", "qcxMsgAccountUsernameInvalidErr"},
        {"Kim", "Lee", "kim@example", "Abcdefg1", "qcxMsgAccountEmailInvalidErr"},
        {"Kim", "Lee", "kim@example.com", "abcdefg1", nullptr}, // the password rules, upper case marked
    };
    ClickButton(&window, "m_creatKIDButton");
    ASSERT_TRUE(window.loginForm()->isShowingSignUpPanel());
    for (const auto &f : faults) {
        TypeInto(&window, "m_signUpFirstNameTextField", f.first);
        TypeInto(&window, "m_signUpLastNameTextField", f.last);
        TypeInto(&window, "m_signUpEmailTextField", f.email);
        TypeInto(&window, "m_signUpPasswordTextField", f.password);
        ClickButton(&window, "m_signUpButton");
        // Taking the alert also closes and renames it, so each row of the loop sees its own alert
        // and not the one before.
        const QString alert = TakeLoginAlert(&window);
        if (f.key) {
            EXPECT_EQ(alert, Localized(f.key)) << f.email;
        } else {
            EXPECT_EQ(alert, QCXLoginAccount::errorMessageForPassword(f.password));
            // The broken rule's mark is one the window's font draws, never an empty box.
            const QString line = alert.split('\n').filter(Localized("containsuppercase")).value(0);
            // A line of the message is the mark, a tab and the rule's text, so the part before the
            // first tab is the mark.
            const QString mark = line.section('\t', 0, 0);
            ASSERT_FALSE(mark.isEmpty()) << alert.toStdString();
            // toUcs4() yields whole code points, so a mark stored as two UTF-16 units is looked up
            // as one character and not as half of it.
            EXPECT_TRUE(QFontMetrics(window.font()).inFontUcs4(mark.toUcs4().value(0))) << mark.toStdString();
        }
        // The sheet opens only for details that passed the checks, so finding one here would mean
        // that the faulty row got through.
        EXPECT_FALSE(window.findChild<QCXAccountTermsWindow *>()) << f.email;
    }
    // Asked once after all the rows: a single request from any of them, or from the sign-in
    // without a password, would show in these counts.
    EXPECT_EQ(RequestsTo("/v1/auth/login"), 0);
    EXPECT_EQ(RequestsTo("/v1/legal/terms"), 0);
    EXPECT_EQ(RequestsTo("/v1/account/create"), 0);
}

TEST_F(AccountWindow, OnlyTheAgreeButtonOfTheTermsCreatesTheAccountWhichThenSignsIn)
{
    // The markup and the ampersand in the text show whether the sheet treats the document as plain
    // text. With version 0 no terms question is expected at the sign-in that ends this test;
    // versions 4 and 5 in the tests below do bring one.
    ASSERT_EQ(service->post("/_test/terms", R"({"version": 0, "text": "Keep <b>this</b> & that."})").first,
              200);
    // Agreeing has to be the last row. It creates the account and moves the window back to the
    // sign-in panel, while the three rows before it must leave the sign-up form open for the next
    // round.
    const struct
    {
        const char *how;
        std::function<void(QCXAccountTermsWindow *)> end;
        bool created;
    } endings[] = {
        {"decline", [](QCXAccountTermsWindow *s) { s->findChild<QPushButton *>("m_declineButton")->click(); },
         false},
        {"escape", [](QCXAccountTermsWindow *s) { QTest::keyClick(s, Qt::Key_Escape); }, false},
        {"close box", [](QCXAccountTermsWindow *s) { s->close(); }, false},
        {"agree", [](QCXAccountTermsWindow *s) { s->agreeButton()->click(); }, true},
    };
    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.showSignUpForm();
    window.show();
    for (const auto &e : endings) {
        TypeInto(&window, "m_signUpFirstNameTextField", " Ann ");
        TypeInto(&window, "m_signUpLastNameTextField", "Lee");
        TypeInto(&window, "m_signUpEmailTextField", "ann@example.com");
        TypeInto(&window, "m_signUpPasswordTextField", "Abcdefg1");
        ClickButton(&window, "m_signUpButton");
        QCXAccountTermsWindow *sheet = OpenTermsSheet(&window);
        ASSERT_TRUE(sheet) << e.how;
        // The button becomes enabled once the document is there, so this wait also makes the text
        // below ready to compare.
        ASSERT_TRUE(WindowEventually([&] { return sheet->agreeButton()->isEnabled(); })) << e.how;
        EXPECT_EQ(sheet->termsTextView()->toPlainText(), "Keep <b>this</b> & that.") << "shown as it came";
        SaveWindowPicture("new-account", &window);
        SaveWindowPicture("terms-sheet", sheet);
        // The sheet is to show the document without leaving a copy of it in the caches folder.
        EXPECT_FALSE(
            QFileInfo::exists(QDir(KorvaneCachesFolder()).filePath("KorvaneCloudLicenseAgreement.txt")));
        e.end(sheet);
        // Waits until the sheet is no longer a child of the window. The next round would otherwise
        // find this old sheet instead of its own.
        EXPECT_TRUE(WindowEventually([&] { return !window.findChild<QCXAccountTermsWindow *>(); })) << e.how;
        EXPECT_EQ(HasAccount("ann@example.com"), e.created) << e.how;
        if (!e.created) {
            // The empty string is what TakeLoginAlert gives when its time runs out. No alert is
            // expected, so the wait is cut to 200 ms instead of the usual three seconds.
            EXPECT_EQ(TakeLoginAlert(&window, 200), "") << e.how << ": nothing is shown";
        }
    }
    // Made: the sign-in panel with the address, the sign-up fields emptied, the success sheet.
    QMessageBox *success = nullptr;
    ASSERT_TRUE(WindowEventually(
        [&] { return (success = window.findChild<QMessageBox *>("m_createAccountSuccessWindow")); }));
    success->accept();
    EXPECT_FALSE(window.loginForm()->isShowingSignUpPanel());
    EXPECT_EQ(window.findChild<QLineEdit *>("m_signInEmailTextField")->text(), "ann@example.com");
    for (const char *field :
         {"m_signUpFirstNameTextField", "m_signUpEmailTextField", "m_signUpPasswordTextField"})
        EXPECT_TRUE(window.findChild<QLineEdit *>(field)->text().isEmpty()) << field;
    EXPECT_EQ(User("ann@example.com")["first_name"], " Ann ") << "the name is sent untrimmed";
    // Four rounds went through the sheet and one request was sent, so the three that ended without
    // agreement sent none.
    EXPECT_EQ(RequestsTo("/v1/account/create"), 1);

    // An address that has an account already: the service's refusal, the password emptied.
    ClickButton(&window, "m_creatKIDButton");
    TypeInto(&window, "m_signUpFirstNameTextField", "Ada");
    TypeInto(&window, "m_signUpLastNameTextField", "Lee");
    TypeInto(&window, "m_signUpEmailTextField", "ada@example.com");
    TypeInto(&window, "m_signUpPasswordTextField", "Abcdefg1");
    ClickButton(&window, "m_signUpButton");
    QCXAccountTermsWindow *again = OpenTermsSheet(&window);
    ASSERT_TRUE(again);
    ASSERT_TRUE(WindowEventually([&] { return again->agreeButton()->isEnabled(); }));
    again->agreeButton()->click();
    EXPECT_EQ(TakeLoginAlert(&window), Localized("qcxerraccountexists"));
    // The form stays on the sign-up panel so that another address can be tried; of the fields, the
    // password has to be typed again.
    EXPECT_TRUE(window.loginForm()->isShowingSignUpPanel());
    EXPECT_TRUE(window.findChild<QLineEdit *>("m_signUpPasswordTextField")->text().isEmpty());
    // The sign-in button can be clicked only on the other panel, so the window goes back there
    // first.
    ClickButton(&window, "m_backButton");

    // The demo service verifies at once: the new account signs in.
    TypeInto(&window, "m_signInPasswordTextField", "Abcdefg1");
    // The id field still holds the address that the successful creation put there, so only the
    // password had to be typed. The korvaneID() check below confirms which account it was.
    ClickButton(&window, "m_signInButton");
    EXPECT_TRUE(WindowEventually([&] { return window.qcxResult() == 0; }));
    EXPECT_EQ(center->korvaneID(), "ann@example.com");
}

TEST_F(AccountWindow, ASlowOrMissingTermsDocumentLeavesOnlyDeclineAndTheProgramAnswering)
{
    // The answer comes after 2.5 seconds while the sheet waits for one, so the sheet gives up
    // first and the document arrives about 1.5 seconds too late.
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/legal/terms", "delay_ms": 2500})").first, 200);
    SetUserDefaultValue("CloudTermsTimeoutSeconds", 1);
    QWidget parent;
    parent.show();
    // Ticks of the main thread counted while the sheet still waits for the document.
    int ticks = 0;
    // The ticker's lambda sees this variable by reference and may run before the sheet is found,
    // which is why loading() tests it for null first.
    QCXAccountTermsWindow *sheet = nullptr;
    const auto loading = [&] {
        return sheet && sheet->termsTextView()->toPlainText() == Localized("loading") + " ...";
    };
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks += loading() ? 1 : 0; });
    // At 20 ms a tick, one second of waiting has room for about 50 ticks. More than 10 are asked
    // for, which leaves room for a slow machine, while a main thread blocked by the fetch would
    // count next to none.
    ticker.start(20);
    // Empty until the sheet answers, so "no answer yet" cannot be mistaken for one of the codes: 0
    // from the Decline button and -1 from a sheet that was rejected.
    std::optional<int> code;
    QCXLoginAccount::beginTermsSheetForWindow(&parent, [&](int c) { code = c; });
    sheet = OpenTermsSheet(&parent);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->termsTextView()->toPlainText(), Localized("loading") + " ...");
    // Ends at the eleventh tick, or as soon as the sheet stops loading, so the test does not sit
    // out the five seconds if the count is never reached.
    RunEventsUntil([&] { return ticks > 10 || !loading(); }, 5000);
    EXPECT_GT(ticks, 10) << "the main thread goes on while the document is fetched";
    EXPECT_FALSE(sheet->agreeButton()->isEnabled());
    EXPECT_TRUE(WindowEventually(
        [&] { return sheet->termsTextView()->toPlainText() == Localized("termsnotloaded"); }));
    // The order follows the late document's way: the queue, then the dispatched fetch, then the
    // calls posted to the main thread. Only after all three does a button that is still disabled
    // prove that the document was ignored, and not merely that it had yet to arrive.
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(WaitForDispatchedWork(20000)) << "the late document's fetch";
    EXPECT_TRUE(RunPostedCalls());
    EXPECT_FALSE(sheet->agreeButton()->isEnabled()) << "the late document changes nothing";
    // Decline must work without any document, or the user could not leave the sheet by its button.
    sheet->findChild<QPushButton *>("m_declineButton")->click();
    EXPECT_EQ(code, 0);

    // No document at the service: the same.
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/legal/terms"})").first, 200);
    // An empty text is how the service is made to have no document. The fault set just above names
    // no delay, so this case is about what the answer holds and not about its lateness.
    ASSERT_EQ(service->post("/_test/terms", R"({"version": 0, "text": ""})").first, 200);
    // The code still holds 0 from the first sheet, so the -1 expected below can only come from
    // this one.
    QCXLoginAccount::beginTermsSheetForWindow(&parent, [&](int c) { code = c; });
    sheet = OpenTermsSheet(&parent);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(WindowEventually(
        [&] { return sheet->termsTextView()->toPlainText() == Localized("termsnotloaded"); }));
    EXPECT_FALSE(sheet->agreeButton()->isEnabled());
    // Rejecting the sheet, as opposed to pressing Decline, reports -1.
    sheet->reject();
    EXPECT_EQ(code, -1);
}

TEST_F(AccountWindow, ChangedTermsAreViewedOnTheSheetAndAgreedThere)
{
    // The account made in SetUp has not agreed to version 4, so a sign-in with the right password
    // stops at a question first.
    ASSERT_EQ(service->post("/_test/terms", R"({"version": 4, "text": "Version four."})").first, 200);
    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.show();
    signInThrough(window, "ada@example.com", kAdaPassword);
    QMessageBox *question = nullptr;
    ASSERT_TRUE(
        WindowEventually([&] { return (question = window.findChild<QMessageBox *>("QCXTermsQuestion")); }));
    // The question's buttons are told apart by their localised titles.
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("viewterms"))
            button->click();
    QCXAccountTermsWindow *sheet = OpenTermsSheet(&window);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(WindowEventually([&] { return sheet->agreeButton()->isEnabled(); }));
    EXPECT_EQ(sheet->termsTextView()->toPlainText(), "Version four.");
    // Agreeing carries the waiting sign-in on by itself; the sign-in button is not clicked a
    // second time.
    sheet->agreeButton()->click();
    EXPECT_TRUE(WindowEventually([&] { return window.qcxResult() == 0; }));
    EXPECT_TRUE(center->isLogin());
    // Read back from the service, so the agreement is known to be recorded there and not only in
    // the program.
    EXPECT_EQ(User("ada@example.com")["terms_version"], 4);
    // The password goes once the sign-in has succeeded; the next test covers the endings that must
    // keep it.
    EXPECT_TRUE(window.findChild<QLineEdit *>("m_signInPasswordTextField")->text().isEmpty());
}

// Changed terms put off at the question or declined on their sheet: no sign-in, and the typed id and
// password stay for another try.
TEST_F(AccountWindow, ChangedTermsPutOffOrDeclinedKeepTheTypedPassword)
{
    ASSERT_EQ(service->post("/_test/terms", R"({"version": 5, "text": "Version five."})").first, 200);
    // The two ways of not agreeing: "cancel" ends at the question itself, while "viewterms" goes
    // on to the sheet, which is then rejected.
    for (const char *answer : {"cancel", "viewterms"}) {
        SCOPED_TRACE(answer);
        QCXLogin window{QCXLoginHost{}};
        window.PrepareShow();
        window.show();
        signInThrough(window, "ada@example.com", kAdaPassword);
        QMessageBox *question = nullptr;
        ASSERT_TRUE(WindowEventually(
            [&] { return (question = window.findChild<QMessageBox *>("QCXTermsQuestion")); }));
        for (QAbstractButton *button : question->buttons())
            if (button->text() == Localized(answer))
                button->click();
        if (QString(answer) == "viewterms") {
            QCXAccountTermsWindow *sheet = OpenTermsSheet(&window);
            ASSERT_TRUE(sheet);
            sheet->reject();
        }
        // Lets whatever the refusal has queued run before the form is looked at.
        QCoreApplication::processEvents();
        EXPECT_FALSE(center->isLogin());
        EXPECT_EQ(window.findChild<QLineEdit *>("m_signInEmailTextField")->text(), "ada@example.com");
        EXPECT_EQ(window.findChild<QLineEdit *>("m_signInPasswordTextField")->text(), kAdaPassword);
        // Each round opens a new window, and this makes the second one start from the same
        // signed-out state as the first.
        forget();
    }
}

TEST_F(AccountWindow, AnExpiredSignInShowsTheFormWithTheIdFixedAndAResetIsAskedForTheTypedAddress)
{
    // Signs in through the library and not through the form, so that the windows below are the
    // first to meet the expired state.
    ASSERT_EQ(qcx_auth_login(center->korvaneSyncData(), "ada@example.com", kAdaPassword, nullptr), QCX_OK);
    ASSERT_EQ(service->post("/_test/expire", R"({"name": "ada@example.com"})").first, 200);
    // The center learns of the expiry from a request that fails, so this call is needed between
    // expiring the sign-in at the service and asking isLoginExpired().
    ASSERT_NE(qcx_user_info_check_quota_detail(center->korvaneSyncData(), nullptr), QCX_OK);
    ASSERT_TRUE(center->isLoginExpired());
    // Another account: the main window is asked, as a switch, to sign out. A refusal leaves the form
    // as it was (the id fixed, the code box still there); a sign-out frees the id, and a code box the
    // sign-in had asked for goes at once, without its slide.
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "sign-out allowed" : "sign-out refused");
        // Holds the argument of each call, so one comparison checks both how often the host was
        // asked and what it was told.
        std::vector<bool> asked;
        QCXLoginHost host;
        // The host's answer decides whether the form may let go of the account. This one only
        // answers and signs nothing out; the refusal is tried first.
        host.logout = [&](bool switching) {
            asked.push_back(switching);
            return allowed;
        };
        QCXLogin window{host};
        window.PrepareShow();
        window.show();
        EXPECT_TRUE(window.isShowingSignInForm());
        auto *id = window.findChild<QLineEdit *>("m_signInEmailTextField");
        EXPECT_EQ(id->text(), "ada@example.com");
        EXPECT_FALSE(id->isEnabled());
        EXPECT_TRUE(window.findChild<QPushButton *>("m_signInAnotherAccount")->isVisible());
        EXPECT_FALSE(window.findChild<QPushButton *>("m_creatKIDButton")->isVisible());
        if (allowed)
            SaveWindowPicture("expired-form", &window);

        // Typed only so that there is something to lose: it must survive a refusal and be gone
        // after a sign-out.
        TypeInto(&window, "m_signInPasswordTextField", "typed");
        window.changeToGoogle2FABox();
        // The code box comes in by a slide, and the password view counts as hidden only when that
        // is over. Clicking earlier would test the middle of the slide.
        ASSERT_TRUE(WindowEventually(
            [&] { return window.findChild<QWidget *>("m_usernamePasswordView")->isHidden(); }));
        ClickButton(&window, "m_signInAnotherAccount");
        EXPECT_EQ(asked, std::vector<bool>{true}) << "asked once, as a switch of account";
        // Checked straight after the click with no events run in between, so a change back that
        // was animated would fail here.
        EXPECT_EQ(window.findChild<QWidget *>("m_usernamePasswordView")->isHidden(), !allowed);
        EXPECT_EQ(window.findChild<QWidget *>("m_googleAuthView")->isHidden(), allowed);
        EXPECT_EQ(window.loginForm()->isShowingGoogle2FABox(), !allowed);
        EXPECT_EQ(id->isEnabled(), allowed);
        EXPECT_EQ(id->text(), allowed ? QString() : QString("ada@example.com"));
        EXPECT_EQ(window.findChild<QLineEdit *>("m_signInPasswordTextField")->text(),
                  allowed ? QString() : QString("typed"));
        EXPECT_EQ(window.findChild<QPushButton *>("m_creatKIDButton")->isVisible(), allowed);
        EXPECT_EQ(window.findChild<QPushButton *>("m_signInAnotherAccount")->isVisible(), !allowed);
        if (allowed) {
            // The slide moves this view, so being visible is not enough; it must also be back at
            // its own place.
            EXPECT_EQ(window.findChild<QWidget *>("m_usernamePasswordView")->pos(), QPoint(0, 0));
            EXPECT_TRUE(window.findChild<QWidget *>("m_signInBackButton")->isHidden());
        }
    }
    forget();

    // Forgot Password opens the service's page whatever the id field holds; no mail is sent for it.
    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.show();
    // One entry is a full address and the other is not, and the page must open for both without an
    // alert or a check in the way.
    for (const char *typed : {"ada@example.com", "ada"}) {
        SCOPED_TRACE(typed);
        // Made anew for each round, so the list starts empty and the handlers are taken back at
        // the round's end.
        OpenedPages opened;
        TypeInto(&window, "m_signInEmailTextField", typed);
        ClickButton(&window, "m_forgotPasswordButton");
        EXPECT_EQ(opened.urls, QList<QUrl>{QCXServicePageAddress(QCXServicePage::ForgotPassword)});
    }
    // A mail request would go through this queue, so the mail list is read only after the queue
    // has run dry.
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(json::parse(service->post("/_test/mail", "{}").second)["mail"], json::array());
}

TEST_F(AccountWindow, TheUsedUnitsPerKindThePlanAndTheWarnings)
{
    // The rows stand on the limits: of 100 units, 89 used gives no warning, 90 gives the
    // nearly-full one and 100 the full one in red. Plan 0 shows as basic, 1 as pro, and 7 adds no
    // plan name. The expiry shows on plan 1 with subscription 1 or 2, but not with 4, nor on plan
    // 7 with subscription 1.
    const struct
    {
        int used, total, connections, queries, models, vGroups, plan, subscription;
        const char *message; // the warning's first line, "" none
        bool red, expiryShown;
        QString usage;
    } rows[] = {
        {50, 100, 1, 0, 2, 47, 0, 0, "", false, false, "usage | basicplan"},
        {90, 100, 40, 30, 19, 1, 1, 1, "korvanecloudquotanearfullmsg", false, true, "usage | proplan"},
        {100, 100, 100, 0, 0, 0, 1, 4, "korvanecloudquotafullmsg", true, false, "usage | proplan"},
        {89, 100, 89, 0, 0, 0, 1, 2, "", false, true, "usage | proplan"},
        {10, 100, 10, 0, 0, 0, 7, 1, "", false, false, "usage"},
    };
    for (const auto &r : rows) {
        // Set before the sign-in, so that what the program fetches is already the row's data. The
        // expiry date is the same in all rows, so whether it is shown depends on the plan and the
        // subscription.
        ASSERT_TRUE(SetFields("ada@example.com", {{"used_units", r.used},
                                                  {"total_units", r.total},
                                                  {"connection_quota", r.connections},
                                                  {"query_quota", r.queries},
                                                  {"model_quota", r.models},
                                                  {"vgroup_quota", r.vGroups},
                                                  {"plan_type", r.plan},
                                                  {"subscription_type", r.subscription},
                                                  {"expiry_date", 1767225600}}));
        ASSERT_EQ(qcx_auth_login(center->korvaneSyncData(), "ada@example.com", kAdaPassword, nullptr),
                  QCX_OK);
        QCXLogin window{QCXLoginHost{}};
        window.PrepareShow();
        window.show();
        auto *box = window.findChild<KRVPercentageBarBox *>("m_krvPercentageBox");
        const QString units =
            LocalizedWithArguments("numberofusedunits", {QString::number(r.used), QString::number(r.total)});
        // The figures arrive some time after the window is shown, so this label is waited for
        // before the others are read. No two rows have the same used units, so a text left from an
        // earlier row cannot satisfy it.
        ASSERT_TRUE(WindowEventually([&] { return box->quotaLabel()->text() == units; })) << r.used;
        EXPECT_EQ(window.findChild<QLabel *>("m_userNameLabel")->text(), "Ada Lovelace") << r.used;
        if (r.used == 90)
            SaveWindowPicture("account-nearly-full", &window);
        // Only the first line is compared; whatever the message says below it is left open.
        const QString message = window.findChild<QLabel *>("m_upgradeMessage")->text();
        EXPECT_EQ(message.section('\n', 0, 0), Localized(r.message)) << r.used;
        // Both sides are truth values, so the row fails when the red is missing and also when it
        // appears without cause.
        EXPECT_EQ(box->quotaLabel()->palette().color(QPalette::WindowText) == QColor(Qt::red), r.red)
            << r.used;
        EXPECT_EQ(window.findChild<QLabel *>("m_expiryDateLabel")->isVisible(), r.expiryShown) << r.used;
        // The row's text is a pattern of keys: "usage | proplan" turns into the two localised
        // words with the bar between them, and "usage" alone stands for a plan that has no name.
        EXPECT_EQ(window.findChild<QLabel *>("m_usageLabel")->text(),
                  QString(r.usage)
                      .replace("usage", Localized("usage"))
                      .replace("basicplan", Localized("basicplan"))
                      .replace("proplan", Localized("proplan")));
        // Gathered in the order of the legend, so the comparison at the end also fixes that order:
        // connections, queries, models, vGroups.
        QStringList extras;
        for (KRVPercentageBarLabel *entry : box->legendEntries()) {
            extras << entry->extraString();
            // Each column holds its texts as they are drawn, after the swatch ("Queries" was clipped).
            QFont font = entry->font();
            font.setPixelSize(13);
            const QFontMetricsF metrics(font);
            // The wider of the two texts must fit behind 18 pixels kept for the swatch. A name 60
            // wide over units 45 wide, for example, needs a column of at least 78.
            EXPECT_GE(entry->width(), 18 + std::max(metrics.horizontalAdvance(entry->string()),
                                                    metrics.horizontalAdvance(entry->extraString())))
                << entry->string().toStdString() << " at " << r.used;
        }
        // Only 1 takes the singular. The first row covers it: its 1 connection reads as "unit",
        // while its 0 queries and 2 models read as "units".
        const auto unitsOf = [](int n) {
            return QString("%1 %2").arg(n).arg(Localized(n == 1 ? "unit" : "units"));
        };
        EXPECT_EQ(extras, (QStringList{unitsOf(r.connections), unitsOf(r.queries), unitsOf(r.models),
                                       unitsOf(r.vGroups)}));
        // Ends this row's sign-in, so that the next row signs in afresh with the new figures.
        forget();
    }
}

TEST_F(AccountWindow, ClosingAfterASignInAsksForOneSyncAndAfterAFailedOneForNone)
{
    // The failed attempt comes first, while nobody is signed in, so its false cannot owe anything
    // to an earlier success.
    for (const char *password : {"Wrong-words 1", kAdaPassword}) {
        QList<bool> closes;
        QCXLoginHost host;
        // The list records every call, so closing must report exactly once as well as with the
        // right value.
        host.windowWillClose = [&](bool signedInHere) { closes << signedInHere; };
        QCXLogin window{host};
        window.PrepareShow();
        window.show();
        signInThrough(window, "ada@example.com", password);
        // Any result other than -1 will do, since both the refused and the accepted attempt have
        // to have ended before the window closes.
        EXPECT_TRUE(WindowEventually([&] { return window.qcxResult() != -1; }));
        // A refused sign-in leaves an alert on the window, and it is taken away before closing.
        // After a good one there is none and the short wait just runs out.
        TakeLoginAlert(&window, 200);
        window.close();
        EXPECT_EQ(closes, QList<bool>{center->isLogin()}) << password;
        // This compares two pointers, not two texts. It works because the loop's list holds
        // kAdaPassword itself; a copy of the same words would count as different.
        EXPECT_EQ(center->isLogin(), password == kAdaPassword);
    }
}

TEST_F(AccountWindow, AChosenPictureUploadsAsACentredSquareAndCanBeRemoved)
{
    ASSERT_EQ(qcx_auth_login(center->korvaneSyncData(), "ada@example.com", kAdaPassword, nullptr), QCX_OK);
    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.show();
    auto *avatar = window.findChild<QCXLoginImageView *>("ivAvatar");
    ASSERT_TRUE(avatar);
    // The menu is built anew at each call, so it shows the state of the moment, and the caller has
    // to delete it. The entry that removes the picture is the second one, index 1.
    const auto removeEnabled = [&] {
        QMenu *menu = avatar->makeContextMenu();
        const bool enabled = menu->actions().value(1)->isEnabled();
        delete menu;
        return enabled;
    };
    EXPECT_FALSE(removeEnabled()) << "no picture yet";

    // 64 x 48: a red stripe at each side, blue in the middle square.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // A centred square of 48 out of 64 columns drops (64 - 48) / 2 = 8 on each side and keeps 8 to
    // 55. The stripes in columns 0 to 3 and 60 to 63 lie wholly in the part that is dropped.
    for (int y = 0; y < 48; ++y)
        for (int x : {0, 1, 2, 3, 60, 61, 62, 63})
            picture.setPixel(x, y, qRgb(255, 0, 0));
    const QString path = QDir(QString::fromStdString(service->dataDir())).filePath("picture.png");
    ASSERT_TRUE(picture.save(path));
    QTest::mouseClick(avatar, Qt::LeftButton);
    QFileDialog *panel = nullptr;
    ASSERT_TRUE(
        WindowEventually([&] { return (panel = window.findChild<QFileDialog *>("QCXAvatarPanel")); }));
    panel->selectFile(path);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog *>(panel)->accept();
    // The avatar differing from the default one is the sign that the chosen picture has been taken
    // over.
    ASSERT_TRUE(WindowEventually([&] { return center->avatar() != QCXCenter::defaultAvatar(); }));
    const QImage sent = center->avatar();
    EXPECT_EQ(sent.width(), sent.height());
    // Column 1 lies just inside the edge: blue after a proper cut, but red if the whole picture
    // had been squeezed into the square.
    EXPECT_EQ(QColor(sent.pixel(1, sent.height() / 2)), QColor(Qt::blue)) << "the sides are cut off";
    EXPECT_TRUE(removeEnabled());

    QMenu *menu = avatar->makeContextMenu();
    // The action is triggered while its menu still exists; the menu owns it, so deleting comes
    // after.
    menu->actions().value(1)->trigger();
    delete menu;
    EXPECT_TRUE(WindowEventually([&] { return center->avatar() == QCXCenter::defaultAvatar(); }));
}

// Chooses the file in the account window's avatar panel as the user does; answers the alert of
// that name that is still shown once the panel has closed (null when none is).
QPointer<QMessageBox> AlertAfterChoosingAvatar(QCXLogin &window, const QString &path, const QString &alert)
{
    auto *avatar = window.findChild<QCXLoginImageView *>("ivAvatar");
    if (!avatar) {
        // The ASSERT macros work only in functions that return void, so this one records the
        // failure and returns null, and the caller's own ASSERT ends the test.
        ADD_FAILURE() << "the avatar";
        return {};
    }
    QTest::mouseClick(avatar, Qt::LeftButton);
    // The panel is destroyed some time after it closes, and a guarded pointer turns null at that
    // moment, which is what the check near the end waits for.
    QPointer<QFileDialog> panel;
    if (!WindowEventually([&] { return (panel = window.findChild<QFileDialog *>("QCXAvatarPanel")); })) {
        ADD_FAILURE() << "the panel";
        return {};
    }
    panel->selectFile(path);
    static_cast<QDialog *>(panel.data())->accept();
    QPointer<QMessageBox> box;
    const auto shownBox = [&] {
        // Searches all widgets of the program and not only the window's children, so an alert with
        // another parent is found too. It has to be visible, so one that went away with the panel
        // does not count.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *candidate = qobject_cast<QMessageBox *>(widget);
                candidate && candidate->objectName() == alert && candidate->isVisible())
                box = candidate;
        return !box.isNull();
    };
    if (!WindowEventually(shownBox)) {
        ADD_FAILURE() << "the alert";
        return {};
    }
    // The panel is gone by now; the alert is still there to be read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WindowEventually([&] { return panel.isNull(); })) << "the panel closed";
    return box;
}

// A picture that cannot be written for the upload is told in an alert that stays until the user
// closes it; the avatar stays as it was.
TEST_F(AccountWindow, AnAvatarThatCannotBeWrittenIsToldInAnAlertThatStays)
{
    ASSERT_EQ(qcx_auth_login(center->korvaneSyncData(), "ada@example.com", kAdaPassword, nullptr), QCX_OK);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = QDir(QString::fromStdString(service->dataDir())).filePath("green.png");
    ASSERT_TRUE(picture.save(path));
    // The caches folder turned into a file: the prepared picture has nowhere to go.
    const QString caches = KorvaneCachesFolder();
    // The folder has to be gone first, since a file cannot be created under the name of an
    // existing folder.
    ASSERT_TRUE(QDir(caches).removeRecursively());
    {
        // The inner block closes the empty file at once; its mere presence keeps anything from
        // being written below that path.
        QFile blocker(caches);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Done in a destructor so that the folder comes back even when an ASSERT leaves the test
    // early. As it is declared before the window, it runs after the window is gone.
    struct Restore
    {
        QString caches;
        ~Restore()
        {
            QFile::remove(caches);
            QDir().mkpath(caches);
        }
    } restore{caches};

    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.show();
    const QPointer<QMessageBox> box = AlertAfterChoosingAvatar(window, path, "QCXAvatarUploadError");
    ASSERT_TRUE(box) << "the alert outlives the panel";
    EXPECT_TRUE(box->isVisible());
    // The message may stand in the main text or in the smaller text below it; either place will
    // do.
    EXPECT_TRUE(box->informativeText().contains(Localized("uploadImageError")) ||
                box->text().contains(Localized("uploadImageError")))
        << box->text().toStdString();
    EXPECT_EQ(center->avatar(), QCXCenter::defaultAvatar());
    // Return presses the box's default button, as a user at the keyboard would.
    QTest::keyClick(box, Qt::Key_Return);
    // The null test stands first because the box may already be destroyed, and then isVisible()
    // must not be called on it.
    EXPECT_TRUE(WindowEventually([&] { return box.isNull() || !box->isVisible(); }));
}

// A chosen file that does not read as a picture is told in an alert that stays; nothing is sent.
TEST_F(AccountWindow, AChosenFileThatIsNoPictureIsToldInAnAlertThatStays)
{
    ASSERT_EQ(qcx_auth_login(center->korvaneSyncData(), "ada@example.com", kAdaPassword, nullptr), QCX_OK);
    // The name ends like a picture's, so only reading the content can show that it is none.
    const QString path = QDir(QString::fromStdString(service->dataDir())).filePath("notes.png");
    {
        // The block closes the file, so the whole text is on disk before the panel hands the path
        // over.
        QFile notes(path);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("these are notes, no picture\n");
    }
    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.show();
    const QPointer<QMessageBox> box = AlertAfterChoosingAvatar(window, path, "QCXAvatarNotAPicture");
    ASSERT_TRUE(box) << "the alert outlives the panel";
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), Localized("avatarnotapicture"));
    EXPECT_EQ(center->avatar(), QCXCenter::defaultAvatar());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(WindowEventually([&] { return box.isNull() || !box->isVisible(); }));
}

} // namespace

namespace {

TEST_F(AccountWindow, TheWelcomeButtonsBringAnOpenAccountWindowForwardOrOpenOneAtTheAskedPanel)
{
    // Declared before the welcome window, whose callback writes to it by reference. Each entry is
    // one request to open an account window; true asks for the new-account panel.
    std::vector<bool> opened;
    // Created on the heap because the window destroys itself after closing, as the wait on the
    // guarded pointer below requires; on the stack it would be destroyed twice.
    auto *welcome = new QCXWelcomeView([&](bool newAccount) { opened.push_back(newAccount); });
    welcome->PrepareShow();
    welcome->show();
    const QPointer<QCXWelcomeView> alive(welcome);
    // The pointer leaving hides both arrows; coming back shows the page's.
    QEvent leave(QEvent::Leave);
    // Leave and enter events are sent directly, so the result does not depend on where the real
    // mouse pointer is.
    QApplication::sendEvent(welcome, &leave);
    EXPECT_TRUE(welcome->leftArrow()->isHidden() && welcome->rightArrow()->isHidden());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(welcome, &enter);
    // The window is on its first page, so there is nothing to go back to and only the right arrow
    // returns.
    EXPECT_TRUE(welcome->leftArrow()->isHidden());
    EXPECT_FALSE(welcome->rightArrow()->isHidden());
    {
        // Lives only within this block, so an account window is open for the first button and none
        // is open any more for the second.
        QCXLogin open{QCXLoginHost{}};
        open.PrepareShow();
        open.show();
        ClickButton(welcome, "btnSignIn");
        RunPostedCalls(); // a second account window would be opened by now

        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(alive && alive->isVisible()) << "the welcome window stays";
    }
    ClickButton(welcome, "btnCreateID");
    EXPECT_TRUE(WindowEventually([&] { return !alive; })) << "it closes and goes";
    // Waited for separately, since the request may come only after the welcome window has gone.
    EXPECT_TRUE(WindowEventually([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened, std::vector<bool>{true});

    // The account window the program opens then: the new-account panel.
    QCXLogin window{QCXLoginHost{}};
    window.PrepareShow();
    window.showSignUpForm();
    EXPECT_TRUE(window.loginForm()->isShowingSignUpPanel());
}

} // namespace

namespace {

// The welcome window places its arrows, its dots and its sign-in picture itself, wherever the window's
// size goes: the arrows are side areas centred on the height with the pages between them, the dots are
// centred a fixed distance above the bottom, and the sign-in button is its picture, pressed or not.
TEST_F(AccountWindow, TheWelcomeWindowPlacesItsArrowsAndDotsByItsSizeAndDrawsTheSignInButton)
{
    auto *welcome = new QCXWelcomeView([](bool) {});
    const QPointer<QCXWelcomeView> alive(welcome);
    welcome->PrepareShow();
    welcome->show();
    // Positions are compared below, so the window first has to be on the screen with its final
    // size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(welcome));
    const QSize opened = welcome->size();
    // The window keeps its size: it offers no maximise, and a larger size is refused.
    EXPECT_FALSE(welcome->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(welcome->minimumSize(), welcome->maximumSize());
    // The second size asks for 160 by 120 more than the window has. It must be refused, so both
    // rounds check the same layout.
    for (const QSize &size : {opened, opened + QSize(160, 120)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        welcome->resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(welcome->size(), opened);
        const QRect left = welcome->leftArrow()->geometry();
        const QRect right = welcome->rightArrow()->geometry();
        for (const QRect &arrow : {left, right}) {
            EXPECT_EQ(arrow.size(), QSize(100, 700));
            // One pixel is allowed for whole-number rounding: in a window 800 high an arrow from
            // 50 to 749 has its centre at 399, while half the height is 400.
            EXPECT_NEAR(arrow.center().y(), welcome->height() / 2, 1);
        }
        EXPECT_EQ(left.left(), 0);
        // QRect::right() is one less than left plus width, so the outer edge is worked out from
        // the sum.
        EXPECT_EQ(right.left() + right.width(), welcome->width());
        const QRect pages = welcome->pageContainer()->geometry();
        EXPECT_GT(pages.left(), left.right());
        EXPECT_LT(pages.right(), right.left());
        const QRect dots = welcome->pageControl()->geometry();
        EXPECT_EQ(dots.size(), welcome->pageControl()->sizeHint());
        EXPECT_NEAR(dots.center().x(), welcome->width() / 2, 1);
        EXPECT_EQ(welcome->height() - (dots.y() + dots.height()), 50);
        EXPECT_GT(dots.top(), pages.bottom()) << "the dots stand below the pages";
        for (const char *button : {"btnSignIn", "btnCreateID"})
            EXPECT_LT(dots.bottom(), welcome->findChild<QPushButton *>(button)->geometry().top())
                << "and above the buttons: " << button;
    }

    auto *signIn = welcome->findChild<QPushButton *>("btnSignIn");
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(signIn->text().isEmpty()) << "the title is drawn in the picture";
    // Draws the button into an image as it looks at that moment, so its states can be compared
    // pixel by pixel.
    const auto picture = [signIn] { return signIn->grab().toImage(); };
    const QImage normal = picture();
    // Counts along the middle row, which has to cross the strokes of the title if the picture was
    // drawn at all.
    int white = 0;
    for (int x = 0; x < normal.width(); ++x)
        white += normal.pixelColor(x, normal.height() / 2) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(white, 0) << "the title's white strokes";
    // Pressed without a release, so that the button stays down while it is drawn.
    QTest::mousePress(signIn, Qt::LeftButton);
    EXPECT_NE(picture(), normal) << "pressed, the pressed picture";
    // Let go outside: no click, the picture back.
    QTest::mouseRelease(signIn, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(picture(), normal);
    // A click would have closed the window, so its being alive shows that the release outside
    // counted for nothing.
    EXPECT_TRUE(alive);
    welcome->close();
    EXPECT_TRUE(WindowEventually([&] { return !alive; }));
}

} // namespace

#include "QCXAccountWindowTest.moc"
// The sign-in box sits where it sat on the screen whether the window opens signed out or comes to the
// form by a sign-out: the window opened on the form smaller, and so the box lower, than the account's.
TEST_F(AccountWindow, TheSignInBoxHasOnePlaceOnAFirstOpenAndAfterASignOut)
{
    struct Place
    {
        QSize window;
        QRect box; // on the screen
    };
    // Runs the waiting events first so that the layout is settled, then takes the box in screen
    // coordinates. A window of another size or place therefore shows up even if the box keeps its
    // position inside it.
    const auto placeOf = [](QCXLogin &window) {
        QCoreApplication::processEvents();
        auto *box = window.findChild<QWidget *>("m_usernamePasswordView");
        return Place{window.size(), QRect(box->mapToGlobal(QPoint(0, 0)), box->size())};
    };
    Place first;
    {
        // The first window has a block of its own and is gone before the sign-in, so the two
        // windows never stand on the screen together.
        QCXLogin window{QCXLoginHost{}};
        window.PrepareShow();
        window.show();
        ASSERT_TRUE(window.isShowingSignInForm());
        first = placeOf(window);
    }
    ASSERT_EQ(qcx_auth_login(center->korvaneSyncData(), "ada@example.com", kAdaPassword, nullptr), QCX_OK);
    QCXLoginHost host;
    // Here the host really signs out, by clearing the center, before it agrees; the window may
    // then turn to its form.
    host.logout = [&](bool) {
        forget();
        return true;
    };
    QCXLogin window{host};
    window.PrepareShow();
    window.show();
    ASSERT_FALSE(window.isShowingSignInForm()) << "signed in, the account shows";
    auto *signOut = window.findChild<QAction *>("signOutItem");
    ASSERT_TRUE(signOut);
    signOut->trigger();
    // Looked at directly after the action with no wait, so the form has to be there by the time
    // the action returns.
    ASSERT_TRUE(window.isShowingSignInForm());
    const Place after = placeOf(window);
    EXPECT_EQ(after.window, first.window);
    EXPECT_EQ(after.box, first.box);
}
