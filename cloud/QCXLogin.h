#pragma once

// The cloud account window: the sign-in form while signed out or expired, the account (avatar,
// name, id with its menu, used units per kind, plan and dates, the nearly-full and full warnings)
// while signed in. The main window opens it modally and answers what the window asks of it.

#include "cloud/QCXLoginForm.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <functional>

class QLabel;
class QMenu;
class KRVPercentageBarBox;
class QPushButton;
class QWidget;
class QCXLogin;

// What the account window asks of the main window.
struct QCXLoginHost
{
    std::function<void(int result, int errorNo)> didQcxLogin; // the main window's answer to a sign-in
    std::function<void()> updateQCXMenuItem;
    std::function<void()> showActivityLog; // after a sign-in from the plain (not the expired) form
    // Signs out when the main window agrees; switching when another account is to sign in next.
    std::function<bool(bool switching)> logout;
    std::function<void()> openManagePlan;
    std::function<void()> avatarDidChange; // the toolbar's account item shows the new picture
    // The window closes; a sign-in happened while it was open when signedInHere.
    std::function<void(bool signedInHere)> windowWillClose;
};

// The avatar: a click chooses a picture, a right click offers choose and remove.
class QCXLoginImageView : public QLabel
{
    Q_OBJECT
public:
    explicit QCXLoginImageView(QWidget *parent = nullptr);
    void setQCXLogin(QCXLogin *login) { m_qcxLogin = login; }
    void setImage(const QImage &image);
    void chooseAvatar();
    void removeAvatar();
    // The context menu as a right click shows it.
    QMenu *makeContextMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QCXLogin *m_qcxLogin = nullptr;
};

class QCXLogin : public QDialog, public QCXLoginFormDelegate
{
    Q_OBJECT
public:
    explicit QCXLogin(QCXLoginHost host, QWidget *parent = nullptr);

    void PrepareShow();
    // Shows the panel for the centre's state.
    void loadQCXData();
    void showSignInForm();
    void showSignUpForm();
    void showLoginExpireForm();
    bool isShowingSignInForm() const;
    QCXLoginForm *loginForm() const { return m_loginForm; }
    // The last sign-in result, -1 until one arrives.
    int qcxResult() const { return m_loginForm->qcxResult(); }

    void setupControlWithTotalQuota(double total, double connections, double queries, double models,
                                    double vGroups);
    void updatePlanRelatedUI();
    bool hasAvatar() const;
    // Uploads the picture cropped to a centred square (a null image removes the avatar).
    void uploadImage(const QImage &image);
    static QImage squareAvatarImage(const QImage &image);

    void action_signOut();
    void action_manageAccount();
    void action_upgrade();
    // The library asks for the code box (forwarded to the form).
    void changeToGoogle2FABox() { m_loginForm->changeToGoogle2FABox(); }
    // The answer to the changed-terms question: 0 view the terms, 1 agree, else cancel.
    void alertDidDismissSaveButton(int returnCode) { m_loginForm->alertDidDismissSaveButton(returnCode); }

    void signInSuccess() override;
    bool signOutForAnotherAccount() override;
    // One size for the sign-in form and the account, whichever shows: the form keeps its place on the
    // screen whether the window opens signed out or comes to it by a sign-out.
    QSize sizeHint() const override;

protected:
    void done(int result) override;

private:
    void showLoginUI();
    void loadAvatar();

    QCXLoginHost m_host;
    QCXLoginForm *m_loginForm = nullptr;
    QWidget *loginView = nullptr;
    QWidget *accountInfoView = nullptr;
    QCXLoginImageView *ivAvatar = nullptr;
    QLabel *m_userNameLabel = nullptr;
    QPushButton *m_userEmailLabel = nullptr;
    KRVPercentageBarBox *m_krvPercentageBox = nullptr;
    QLabel *m_usageLabel = nullptr;
    QLabel *m_expiryDateLabel = nullptr;
    QLabel *m_upgradeMessage = nullptr;
    QPushButton *manageAccountButton = nullptr;
    bool m_needSync = false;
    bool m_isExpired = false;
    bool m_closing = false;
};
