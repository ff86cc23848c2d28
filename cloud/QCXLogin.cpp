#include "cloud/QCXLogin.h"

#include "cloud/QCXCenter.h"
#include "platform/Localized.h"
#include "ui/controls/KRVPercentageBarBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *PlainLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

QCXLogin::QCXLogin(QCXLoginHost host, QWidget *parent) : QDialog(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("QCXLogin"));
    setWindowTitle(Localized(QStringLiteral("korvanecloud")));
    auto *layout = new QVBoxLayout(this);

    loginView = new QWidget(this);
    loginView->setObjectName(QStringLiteral("loginView"));
    auto *loginLayout = new QVBoxLayout(loginView);
    m_signInBox = new QWidget(loginView);
    auto *form = new QFormLayout(m_signInBox);
    m_signInEmailTextField = new QLineEdit(m_signInBox);
    m_signInEmailTextField->setObjectName(QStringLiteral("m_signInEmailTextField"));
    m_signInPasswordTextField = new QLineEdit(m_signInBox);
    m_signInPasswordTextField->setObjectName(QStringLiteral("m_signInPasswordTextField"));
    m_signInPasswordTextField->setEchoMode(QLineEdit::Password);
    m_signInPasswordTextField->setPlaceholderText(Localized(QStringLiteral("password")));
    m_signInButton = new QPushButton(Localized(QStringLiteral("signin")), m_signInBox);
    m_signInButton->setObjectName(QStringLiteral("m_signInButton"));
    m_signInButton->setDefault(true);
    form->addRow(m_signInEmailTextField);
    form->addRow(m_signInPasswordTextField);
    form->addRow(m_signInButton);
    connect(m_signInButton, &QPushButton::clicked, this, &QCXLogin::action_signIn);

    // The two-factor code box takes the place of the id and password while the code is asked.
    m_googleAuthView = new QWidget(loginView);
    m_googleAuthView->setObjectName(QStringLiteral("m_googleAuthView"));
    auto *codeForm = new QFormLayout(m_googleAuthView);
    m_googleAuthTextField = new QLineEdit(m_googleAuthView);
    m_googleAuthTextField->setObjectName(QStringLiteral("m_googleAuthTextField"));
    m_googleAuthTextField->setPlaceholderText(Localized(QStringLiteral("twofactorcode")));
    m_googleAuthVerifyButton = new QPushButton(Localized(QStringLiteral("verify")), m_googleAuthView);
    m_googleAuthVerifyButton->setObjectName(QStringLiteral("m_googleAuthVerifyButton"));
    codeForm->addRow(m_googleAuthTextField);
    codeForm->addRow(m_googleAuthVerifyButton);
    connect(m_googleAuthVerifyButton, &QPushButton::clicked, this, &QCXLogin::action_signInWithGoogleAuth);
    m_googleAuthView->hide();
    m_signInBackButton = new QPushButton(Localized(QStringLiteral("back")), loginView);
    m_signInBackButton->setObjectName(QStringLiteral("m_signInBackButton"));
    m_signInBackButton->hide();
    connect(m_signInBackButton, &QPushButton::clicked, this, &QCXLogin::google2FABoxGoAway);
    loginLayout->addWidget(m_signInBox);
    loginLayout->addWidget(m_googleAuthView);
    loginLayout->addWidget(m_signInBackButton);

    accountInfoView = new QWidget(this);
    accountInfoView->setObjectName(QStringLiteral("accountInfoView"));
    auto *account = new QVBoxLayout(accountInfoView);
    m_userNameLabel = PlainLabel(accountInfoView, QStringLiteral("m_userNameLabel"));
    m_userEmailLabel = PlainLabel(accountInfoView, QStringLiteral("m_userEmailLabel"));
    m_usageLabel = PlainLabel(accountInfoView, QStringLiteral("m_usageLabel"));
    m_quotaBar = new KRVPercentageBarBox(accountInfoView);
    m_quotaBar->setObjectName(QStringLiteral("m_quotaBar"));
    m_upgradeMessage = PlainLabel(accountInfoView, QStringLiteral("m_upgradeMessage"));
    m_upgradeMessage->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    auto *upgrade = new QPushButton(Localized(QStringLiteral("upgrade")), accountInfoView);
    upgrade->setObjectName(QStringLiteral("upgradeButton"));
    auto *signOut = new QPushButton(Localized(QStringLiteral("signout")), accountInfoView);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    buttons->addWidget(upgrade);
    buttons->addWidget(signOut);
    for (QWidget *w : {static_cast<QWidget *>(m_userNameLabel), static_cast<QWidget *>(m_userEmailLabel),
                       static_cast<QWidget *>(m_usageLabel), static_cast<QWidget *>(m_quotaBar),
                       static_cast<QWidget *>(m_upgradeMessage)})
        account->addWidget(w);
    account->addLayout(buttons);
    connect(upgrade, &QPushButton::clicked, this, &QCXLogin::action_upgrade);
    connect(signOut, &QPushButton::clicked, this, &QCXLogin::action_signOut);

    layout->addWidget(loginView);
    layout->addWidget(accountInfoView);
    setMinimumWidth(360);
}

void QCXLogin::PrepareShow()
{
    m_usageLabel->setText(Localized(QStringLiteral("usage")));
    loadQCXData();
}

void QCXLogin::loadQCXData()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    if (center->isLogin() && !center->isLoginExpired()) {
        loginView->hide();
        accountInfoView->show();
        m_userNameLabel->setText(center->firstName());
        m_userEmailLabel->setText(center->korvaneID());
        const float used = std::max(0.0f, center->percentageOfUsedQuota());
        // The service answers the used share as a whole, so the bar has one segment.
        const QColor segment = used >= 1.0f ? QColor(224, 52, 52) : QColor(26, 131, 252);
        const QString percent = QStringLiteral("%1 %").arg(qRound(used * 100));
        m_quotaBar->setItems(QList<KRVPercentageBarColorItem>{KRVPercentageBarColorItem::itemWithColor(
            segment, std::min(1.0f, used), Localized(QStringLiteral("usage")), percent)});
        m_quotaBar->quotaLabel()->setText(percent);
        const QString key = CloudQuotaToolTipKey(used);
        m_upgradeMessage->setText(key.isEmpty() ? QString()
                                                : Localized(key) + QStringLiteral("\n") +
                                                      Localized(QStringLiteral("upgradekorvanecloudmsg")));
    } else if (center->isLogin()) {
        showLoginExpireForm();
    } else {
        showSignInForm();
    }
}

void QCXLogin::showSignInForm()
{
    m_isExpired = false;
    accountInfoView->hide();
    loginView->show();
    m_signInEmailTextField->clear();
    m_signInEmailTextField->setEnabled(true);
    m_signInEmailTextField->setPlaceholderText(QStringLiteral("%1 (%2)").arg(
        Localized(QStringLiteral("korvaneid")), Localized(QStringLiteral("email"))));
    m_signInEmailTextField->setFocus();
}

void QCXLogin::showLoginExpireForm()
{
    showSignInForm();
    m_isExpired = true;
    m_signInEmailTextField->setText(QCXCenter::defaultCenter()->korvaneID());
    m_signInEmailTextField->setEnabled(false);
    m_signInPasswordTextField->setFocus();
}

bool QCXLogin::isShowingSignInForm() const
{
    return !loginView->isHidden();
}

void QCXLogin::showAlert(const QString &text, bool localize)
{
    auto *box = new QMessageBox(QMessageBox::Warning, Localized(QStringLiteral("error")),
                                localize ? Localized(text) : text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("QCXLoginAlert"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void QCXLogin::action_signIn()
{
    const QString id = m_signInEmailTextField->text();
    const QString password = m_signInPasswordTextField->text();
    if (id.isEmpty() || password.isEmpty()) {
        showAlert(QStringLiteral("usernameandpasswordempty"), true);
        return;
    }
    m_signInEmailTextField->setEnabled(false);
    m_signInPasswordTextField->setEnabled(false);
    m_signInButton->setEnabled(false);
    QCXCenter::defaultCenter()->qcxLoginWithUserName(
        id, password, [self = QPointer<QCXLogin>(this)](int result, int errorNo) {
            if (self)
                self->didQcxLogin(result, errorNo);
        });
}

void QCXLogin::didQcxLogin(int result, int errorNo)
{
    m_qcxResult = result;
    m_signInEmailTextField->setEnabled(!m_isExpired);
    m_signInPasswordTextField->setEnabled(true);
    m_signInButton->setEnabled(true);
    if (result == 0) {
        cleanUpForm();
        QCXCenter::defaultCenter()->getOrRefreshQuotaAndThenUpdateAvatar();
        if (m_host.didQcxLogin)
            m_host.didQcxLogin(result, errorNo);
        signInSuccess();
    } else if (result == 1 || result == 7) {
        showAlert(QCXCenter::errorMessageWithErrorNumber(errorNo), false);
    }
    m_googleAuthVerifyButton->setEnabled(true);
}

void QCXLogin::changeToGoogle2FABox()
{
    if (isShowingGoogle2FABox())
        return;
    m_signInBox->hide();
    m_googleAuthView->show();
    m_signInBackButton->show();
    m_googleAuthTextField->setFocus();
}

void QCXLogin::google2FABoxGoAway()
{
    if (!isShowingGoogle2FABox())
        return;
    m_googleAuthTextField->clear();
    m_googleAuthView->hide();
    m_signInBackButton->hide();
    m_signInBox->show();
    m_signInEmailTextField->setEnabled(!m_isExpired);
    m_signInPasswordTextField->setEnabled(true);
    m_signInPasswordTextField->setFocus();
}

bool QCXLogin::isShowingGoogle2FABox() const
{
    return !m_googleAuthView->isHidden();
}

void QCXLogin::action_signInWithGoogleAuth()
{
    const QByteArray code = m_googleAuthTextField->text().trimmed().toUtf8();
    if (code.isEmpty()) {
        showAlert(QStringLiteral("Please input the Two-Factor Authentication Code"), false);
        return;
    }
    m_googleAuthVerifyButton->setEnabled(false);
    QCXCenter::defaultCenter()->qcxLoginWithGoogleToken(
        code, [self = QPointer<QCXLogin>(this)](int result, int errorNo) {
            if (self)
                self->didQcxLogin(result, errorNo);
        });
}

void QCXLogin::alertDidDismissTerms(bool agreed)
{
    if (!agreed)
        return;
    m_signInEmailTextField->setEnabled(false);
    m_signInPasswordTextField->setEnabled(false);
    m_signInButton->setEnabled(false);
    QCXCenter::defaultCenter()->qcxAcceptLicenseAndLoginWithID(
        m_signInEmailTextField->text(), m_signInPasswordTextField->text(),
        [self = QPointer<QCXLogin>(this)](int result, int errorNo) {
            if (self)
                self->didQcxLogin(result, errorNo);
        });
}

void QCXLogin::cleanUpForm()
{
    m_signInEmailTextField->clear();
    m_signInPasswordTextField->clear();
    m_signInEmailTextField->setEnabled(true);
    google2FABoxGoAway();
}

void QCXLogin::signInSuccess()
{
    m_needSync = true;
    if (m_host.updateQCXMenuItem)
        m_host.updateQCXMenuItem();
    close();
}

void QCXLogin::action_signOut()
{
    if (m_host.logout && m_host.logout()) {
        m_needSync = false;
        showSignInForm();
    }
}

void QCXLogin::action_upgrade()
{
    if (m_host.openManagePlan)
        m_host.openManagePlan();
}

void QCXLogin::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        if (m_host.windowWillClose)
            m_host.windowWillClose(m_needSync && QCXCenter::defaultCenter()->isLogin());
        m_needSync = false;
    }
    QDialog::done(result);
}
