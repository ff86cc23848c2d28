#pragma once

// The cloud account window: the sign-in form while signed out, the account (name, id, used share
// of the quota, plan, upgrade and sign-out) while signed in. The main window opens it modally and
// answers what the window asks of it.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class KRVPercentageBarBox;
class QPushButton;
class QWidget;

// What the account window asks of the main window.
struct QCXLoginHost
{
    std::function<void(int result, int errorNo)> didQcxLogin; // the main window's answer to a sign-in
    std::function<void()> updateQCXMenuItem;
    std::function<bool()> logout; // signs out when the main window agrees
    std::function<void()> openManagePlan;
    // The window closes; a sign-in happened while it was open when signedInHere.
    std::function<void(bool signedInHere)> windowWillClose;
};

class QCXLogin : public QDialog
{
    Q_OBJECT
public:
    explicit QCXLogin(QCXLoginHost host, QWidget *parent = nullptr);

    void PrepareShow();
    // Shows the panel for the centre's state.
    void loadQCXData();
    void showSignInForm();
    void showLoginExpireForm();
    bool isShowingSignInForm() const;

    void action_signIn();
    void action_signOut();
    void action_upgrade();
    // The two-factor step: the code box in place of the id and password, and back.
    void changeToGoogle2FABox();
    void google2FABoxGoAway();
    bool isShowingGoogle2FABox() const;
    void action_signInWithGoogleAuth();
    // The answer to the changed-terms question: agreed signs in again accepting them.
    void alertDidDismissTerms(bool agreed);
    // The last sign-in result, -1 until one arrives.
    int qcxResult() const { return m_qcxResult; }

protected:
    void done(int result) override;

private:
    void didQcxLogin(int result, int errorNo);
    void signInSuccess();
    void cleanUpForm();
    void showAlert(const QString &textKeyOrText, bool localize);

    QCXLoginHost m_host;
    QWidget *loginView = nullptr;
    QWidget *accountInfoView = nullptr;
    QLineEdit *m_signInEmailTextField = nullptr;
    QLineEdit *m_signInPasswordTextField = nullptr;
    QPushButton *m_signInButton = nullptr;
    QWidget *m_signInBox = nullptr;
    QWidget *m_googleAuthView = nullptr;
    QLineEdit *m_googleAuthTextField = nullptr;
    QPushButton *m_googleAuthVerifyButton = nullptr;
    QPushButton *m_signInBackButton = nullptr;
    QLabel *m_userNameLabel = nullptr;
    QLabel *m_userEmailLabel = nullptr;
    KRVPercentageBarBox *m_quotaBar = nullptr;
    QLabel *m_usageLabel = nullptr;
    QLabel *m_upgradeMessage = nullptr;
    int m_qcxResult = -1;
    bool m_needSync = false;
    bool m_isExpired = false;
    bool m_closing = false;
};
