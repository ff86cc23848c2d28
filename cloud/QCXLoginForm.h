#pragma once

// The sign-in form of the cloud account window: id and password, the two-factor code box, the
// expired state with the id fixed, and the new-account panel whose account is made after the terms.
// The account window embeds its view and is its delegate.

#include "cloud/QCXCenterDelegates.h"
#include "ui/tabs/KRVViewController.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <functional>

class QLineEdit;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QWidget;

class QCXLoginFormDelegate
{
public:
    virtual ~QCXLoginFormDelegate() = default;
    virtual void signInSuccess() {}
    virtual void signUpSuccess() {}
    // Signs the expired account out so another can sign in; false when the main window refuses or
    // the sign-out did not go, and the form then stays as it was.
    virtual bool signOutForAnotherAccount() { return false; }
};

class QCXLoginForm : public KRVViewController, public QCXCenterLoginDelegate
{
    Q_OBJECT
public:
    explicit QCXLoginForm(QObject *parent = nullptr);
    ~QCXLoginForm() override;
    QString tabTitle() const override;

    void setDelegate(QCXLoginFormDelegate *delegate) { m_delegate = delegate; }
    // The last sign-in result, -1 until one arrives.
    int qcxResult() const { return m_qcxResult; }

    void setupSignInUI();
    void setupExpiredUI();
    void setupSignUpUI();
    void cleanUpForm();
    bool isShowingSignUpPanel() const;
    // The code box in place of the id and password, and back; each only from the other state.
    void changeToGoogle2FABox();
    void google2FABoxGoAway();
    bool isShowingGoogle2FABox() const;
    // The id and password box at once, the code box gone, for a form that starts over.
    void changeToUsernamePasswordBox();
    // The answer to the changed-terms question: 0 view the terms, 1 agree and sign in, else nothing.
    void alertDidDismissSaveButton(int returnCode);

    void willQcxLoginWithCenter(QCXCenter *center) override;
    void didQcxLoginWithCenter(QCXCenter *center, int result, int errorNo) override;

    void action_signIn();
    void action_signUp();
    void action_forgetPassword();
    void action_signInAnotherAccount();
    void action_signInWithGoogleAuth();

protected:
    QWidget *loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void viewDidLoad() override;

private:
    void action_switchCloudView(QObject *sender);
    // The completion of a sign-in call: the result reaches the form while it lives.
    std::function<void(int, int)> loginCompletion();
    void popupTermsSheetInWindow();
    void acceptTermsThenLogin();
    void popupSignUpSuccessWindow();
    void setSignInFieldsEnabled(bool enabled);
    void slideBoxes(QWidget *leaving, QWidget *coming, bool toTheLeft, std::function<void()> done);
    void wipePasswords();
    QWidget *window() const;

    QCXLoginFormDelegate *m_delegate = nullptr;
    int m_qcxResult = -1;
    bool m_expired = false;
    QWidget *m_signInView = nullptr;
    QWidget *m_signInMainView = nullptr;
    QWidget *m_usernamePasswordView = nullptr;
    QPointer<QAbstractAnimation> m_slide;
    bool m_googleAuthComing = false; // the code box is shown or sliding in
    QLineEdit *m_signInEmailTextField = nullptr;
    QLineEdit *m_signInPasswordTextField = nullptr;
    QPushButton *m_signInButton = nullptr;
    QPushButton *m_forgotPasswordButton = nullptr;
    QPushButton *m_creatKIDButton = nullptr;
    QPushButton *m_signInAnotherAccount = nullptr;
    QProgressBar *m_loginProgressIndicator = nullptr;
    QPushButton *m_signInBackButton = nullptr;
    QWidget *m_googleAuthView = nullptr;
    QLineEdit *m_googleAuthTextField = nullptr;
    QPushButton *m_googleAuthVerifyButton = nullptr;
    QPushButton *m_googleAuthLostDeviceButton = nullptr;
    QProgressBar *m_googleAuthVerifyProgressIndicator = nullptr;
    QWidget *m_signUpView = nullptr;
    QLineEdit *m_signUpFirstNameTextField = nullptr;
    QLineEdit *m_signUpLastNameTextField = nullptr;
    QLineEdit *m_signUpEmailTextField = nullptr;
    QLineEdit *m_signUpPasswordTextField = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_signUpButton = nullptr;
    QPointer<QMessageBox> m_createAccountSuccessWindow;
    int m_willLoginObserver = 0;
};
