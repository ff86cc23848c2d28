/*
 * Builds the sign-in and new-account panels and carries a sign-in from the typed fields to the
 * delegate. An attempt locks its controls and calls the centre with loginCompletion;
 * didQcxLoginWithCenter takes the outcome, unlocks the controls and, on success, empties the form
 * and tells the delegate. The id and password box and the code box share one place and are swapped
 * by slideBoxes, with m_googleAuthComing saying which one is wanted even while they move.
 * m_expired keeps the id field locked to the expired account. The widgets exist once loadView has
 * run, so the set-up methods call view() first.
 */
#include "cloud/QCXLoginForm.h"

#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterDelegates.h"
#include "cloud/QCXLoginAccount.h"
#include "cloud/QCXServicePages.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "ui/controls/KRVSignInCells.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *FormField(QWidget *parent, const char *name, const QString &placeholder, bool secret = false)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(placeholder);
    // Password mode shows dots and keeps the text from being copied out of the field.
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

QPushButton *FormButton(QWidget *parent, const char *name, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps the Enter key from pressing whichever button has the focus order's favour; the sign-in
    // button is made the default by name in loadView.
    button->setAutoDefault(false);
    return button;
}

KRVTextButtonCell *LinkButton(QWidget *parent, const char *name, const QString &title)
{
    auto *button = new KRVTextButtonCell(title, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFontColor(QColor(56, 152, 250));
    button->setAutoDefault(false);
    return button;
}

QProgressBar *BusyIndicator(QWidget *parent, const char *name)
{
    auto *busy = new QProgressBar(parent);
    busy->setObjectName(QString::fromLatin1(name));
    // An empty range turns the bar into a moving busy sign without a percentage. It starts hidden
    // and is shown while a request runs.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(6);
    busy->hide();
    return busy;
}

QString IdPlaceholder()
{
    return QStringLiteral("%1 (%2)").arg(Localized(QStringLiteral("korvaneid")),
                                         Localized(QStringLiteral("email")));
}

} // namespace

// The notification may be posted from another thread, so the call is passed to the thread the form
// lives in. It may then be queued, which is why the form is tested a second time when it runs.
QCXLoginForm::QCXLoginForm(QObject *parent) : KRVViewController(parent)
{
    m_willLoginObserver = int(NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QCXWillLoginNotification), this,
        [self = QPointer<QCXLoginForm>(this)](const Notification &) {
            if (self)
                QMetaObject::invokeMethod(self, [self] {
                    if (self)
                        QCXCenter::defaultCenter()->willQcxLoginWithDelegate(self.data());
                });
        }));
}

QCXLoginForm::~QCXLoginForm()
{
    // The centre of notifications outlives the form, so the entry made in the constructor is taken
    // out here.
    NotificationCenter::defaultCenter().removeObserver(quint64(m_willLoginObserver));
}

QString QCXLoginForm::tabTitle() const
{
    return Localized(QStringLiteral("korvanecloud"));
}

QWidget *QCXLoginForm::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("QCXLoginForm"));
    view->setAutoFillBackground(true);
    QPalette white = view->palette();
    white.setColor(QPalette::Window, Qt::white);
    view->setPalette(white);
    auto *layout = new QVBoxLayout(view);

    // The sign-in panel: id and password, or the code box in their place.
    m_signInView = new QWidget(view);
    m_signInView->setObjectName(QStringLiteral("m_signInView"));
    auto *signIn = new QVBoxLayout(m_signInView);
    // The id and password box and the code box share one place; they slide past each other in it.
    m_signInMainView = new QWidget(m_signInView);
    m_signInMainView->setObjectName(QStringLiteral("m_signInMainView"));
    // This place has no layout, since the boxes must be free to move in it. The filter sees its
    // resizes and fits the boxes by hand.
    m_signInMainView->installEventFilter(this);
    m_usernamePasswordView = new QWidget(m_signInMainView);
    m_usernamePasswordView->setObjectName(QStringLiteral("m_usernamePasswordView"));
    auto *idBox = new QVBoxLayout(m_usernamePasswordView);
    m_signInEmailTextField = FormField(m_usernamePasswordView, "m_signInEmailTextField", IdPlaceholder());
    m_signInPasswordTextField = FormField(m_usernamePasswordView, "m_signInPasswordTextField",
                                          Localized(QStringLiteral("password")), true);
    m_signInButton =
        FormButton(m_usernamePasswordView, "m_signInButton", Localized(QStringLiteral("signin")));
    // The helper switched auto-default off; this one button takes the Enter key.
    m_signInButton->setDefault(true);
    idBox->addWidget(m_signInEmailTextField);
    idBox->addWidget(m_signInPasswordTextField);
    idBox->addWidget(m_signInButton);

    m_googleAuthView = new QWidget(m_signInMainView);
    m_googleAuthView->setObjectName(QStringLiteral("m_googleAuthView"));
    auto *codeBox = new QVBoxLayout(m_googleAuthView);
    m_googleAuthTextField =
        FormField(m_googleAuthView, "m_googleAuthTextField", Localized(QStringLiteral("twofactorcode")));
    m_googleAuthVerifyButton =
        FormButton(m_googleAuthView, "m_googleAuthVerifyButton", Localized(QStringLiteral("verify")));
    m_googleAuthLostDeviceButton =
        LinkButton(m_googleAuthView, "m_googleAuthLostDeviceButton", Localized(QStringLiteral("lostdevice")));
    m_googleAuthVerifyProgressIndicator =
        BusyIndicator(m_googleAuthView, "m_googleAuthVerifyProgressIndicator");
    codeBox->addWidget(m_googleAuthTextField);
    codeBox->addWidget(m_googleAuthVerifyButton);
    codeBox->addWidget(m_googleAuthVerifyProgressIndicator);
    codeBox->addWidget(m_googleAuthLostDeviceButton);
    m_googleAuthView->hide();
    // A widget without a layout takes no size from its children. The larger hint of the two boxes
    // is set in each direction, so neither is cut off and the form doesn't jump when they change
    // places.
    m_signInMainView->setMinimumHeight(
        std::max(m_usernamePasswordView->sizeHint().height(), m_googleAuthView->sizeHint().height()));
    m_signInMainView->setMinimumWidth(
        std::max(m_usernamePasswordView->sizeHint().width(), m_googleAuthView->sizeHint().width()));

    m_loginProgressIndicator = BusyIndicator(m_signInView, "m_loginProgressIndicator");
    m_signInBackButton = FormButton(m_signInView, "m_signInBackButton", Localized(QStringLiteral("back")));
    // Shown when the code box has arrived and hidden again when it leaves.
    m_signInBackButton->hide();
    m_forgotPasswordButton =
        LinkButton(m_signInView, "m_forgotPasswordButton",
                   QStringLiteral("%1?").arg(Localized(QStringLiteral("forgotpassword"))));
    m_creatKIDButton =
        LinkButton(m_signInView, "m_creatKIDButton", Localized(QStringLiteral("createkorvaneid")));
    m_signInAnotherAccount =
        LinkButton(m_signInView, "m_signInAnotherAccount", Localized(QStringLiteral("signinanotheraccount")));
    auto *faq = LinkButton(m_signInView, "m_faqButton", Localized(QStringLiteral("faq")));
    auto *links = new QHBoxLayout;
    links->addWidget(m_forgotPasswordButton);
    links->addWidget(faq);
    links->addStretch();
    links->addWidget(m_creatKIDButton);
    links->addWidget(m_signInAnotherAccount);
    signIn->addWidget(m_signInMainView);
    signIn->addWidget(m_loginProgressIndicator);
    signIn->addWidget(m_signInBackButton);
    signIn->addLayout(links);

    // The new-account panel.
    m_signUpView = new QWidget(view);
    m_signUpView->setObjectName(QStringLiteral("m_signUpView"));
    auto *signUp = new QFormLayout(m_signUpView);
    m_signUpFirstNameTextField =
        FormField(m_signUpView, "m_signUpFirstNameTextField", Localized(QStringLiteral("firstname")));
    m_signUpLastNameTextField =
        FormField(m_signUpView, "m_signUpLastNameTextField", Localized(QStringLiteral("lastname")));
    m_signUpEmailTextField = FormField(m_signUpView, "m_signUpEmailTextField", IdPlaceholder());
    m_signUpPasswordTextField =
        FormField(m_signUpView, "m_signUpPasswordTextField", Localized(QStringLiteral("password")), true);
    m_backButton = FormButton(m_signUpView, "m_backButton", Localized(QStringLiteral("back")));
    m_signUpButton = FormButton(m_signUpView, "m_signUpButton", Localized(QStringLiteral("createkorvaneid")));
    auto *names = new QHBoxLayout;
    names->addWidget(m_signUpFirstNameTextField);
    names->addWidget(m_signUpLastNameTextField);
    signUp->addRow(names);
    signUp->addRow(m_signUpEmailTextField);
    signUp->addRow(m_signUpPasswordTextField);
    auto *signUpButtons = new QHBoxLayout;
    signUpButtons->addWidget(m_backButton);
    signUpButtons->addStretch();
    signUpButtons->addWidget(m_signUpButton);
    signUp->addRow(signUpButtons);
    m_signUpView->hide();

    layout->addWidget(m_signInView);
    layout->addWidget(m_signUpView);
    layout->addStretch();

    connect(m_signInButton, &QPushButton::clicked, this, &QCXLoginForm::action_signIn);
    connect(m_signInPasswordTextField, &QLineEdit::returnPressed, this, &QCXLoginForm::action_signIn);
    connect(m_googleAuthVerifyButton, &QPushButton::clicked, this,
            &QCXLoginForm::action_signInWithGoogleAuth);
    connect(m_googleAuthTextField, &QLineEdit::returnPressed, this,
            &QCXLoginForm::action_signInWithGoogleAuth);
    connect(m_googleAuthLostDeviceButton, &QPushButton::clicked, this,
            [] { QCXOpenServicePage(QCXServicePage::LostDevice); });
    connect(m_signInBackButton, &QPushButton::clicked, this, &QCXLoginForm::google2FABoxGoAway);
    connect(faq, &QPushButton::clicked, this, [] { QCXOpenServicePage(QCXServicePage::Faq); });
    connect(m_forgotPasswordButton, &QPushButton::clicked, this, &QCXLoginForm::action_forgetPassword);
    // The two buttons that switch panels share one method, which compares the pointer passed here
    // to find the direction.
    connect(m_creatKIDButton, &QPushButton::clicked, this,
            [this] { action_switchCloudView(m_creatKIDButton); });
    connect(m_backButton, &QPushButton::clicked, this, [this] { action_switchCloudView(m_backButton); });
    connect(m_signInAnotherAccount, &QPushButton::clicked, this, &QCXLoginForm::action_signInAnotherAccount);
    connect(m_signUpButton, &QPushButton::clicked, this, &QCXLoginForm::action_signUp);

    return view;
}

void QCXLoginForm::viewDidLoad()
{
    // Expired needs both answers: somebody is logged in and the login has run out. Signed out
    // gives the empty sign-in form.
    QCXCenter *center = QCXCenter::defaultCenter();
    if (center->isLogin() && center->isLoginExpired())
        setupExpiredUI();
    else
        setupSignInUI();
}

// Null before the view was built, so that merely asking for a window to hang an alert on doesn't
// build the form. The cast is needed because view() isn't const.
QWidget *QCXLoginForm::window() const
{
    return isViewLoaded() ? const_cast<QCXLoginForm *>(this)->view()->window() : nullptr;
}

void QCXLoginForm::setupSignInUI()
{
    // Builds the widgets if that hasn't happened yet; the fields below are null until then.
    view();
    // While this is set, setSignInFieldsEnabled keeps the id field locked.
    m_expired = false;
    m_signInEmailTextField->clear();
    m_signInEmailTextField->setEnabled(true);
    m_signInEmailTextField->setFocus();
    m_signInAnotherAccount->hide();
    m_creatKIDButton->show();
    m_signUpView->hide();
    m_signInView->show();
}

void QCXLoginForm::setupExpiredUI()
{
    view();
    m_expired = true;
    // The id is filled in and locked, so the renewal is for this account. Another one goes through
    // action_signInAnotherAccount, which asks the delegate first.
    m_signInEmailTextField->setText(QCXCenter::defaultCenter()->korvaneID());
    m_signInEmailTextField->setEnabled(false);
    m_signInPasswordTextField->setFocus();
    m_signInAnotherAccount->show();
    m_creatKIDButton->hide();
    m_signUpView->hide();
    m_signInView->show();
}

void QCXLoginForm::setupSignUpUI()
{
    view();
    m_signUpView->show();
    m_signInView->hide();
    m_signUpFirstNameTextField->setFocus();
}

// Also answers before the view is built, when the panel pointer is still null.
bool QCXLoginForm::isShowingSignUpPanel() const
{
    return m_signUpView && !m_signUpView->isHidden();
}

// Returns the form to its first state, for a sign-in that went well or a change of account. The
// view must be loaded.
void QCXLoginForm::cleanUpForm()
{
    m_signInEmailTextField->clear();
    wipePasswords();
    m_signInEmailTextField->setEnabled(true);
    // Must come before the slide below: when that ends it calls setSignInFieldsEnabled(true),
    // which would lock the id again if the form still counted as expired.
    m_expired = false;
    // Does nothing when the code box isn't up. Otherwise the slide goes on after this method has
    // returned.
    google2FABoxGoAway();
    m_signUpView->hide();
    m_signInView->show();
    m_creatKIDButton->show();
    m_signInAnotherAccount->hide();
    m_signInEmailTextField->setFocus();
}

void QCXLoginForm::wipePasswords()
{
    m_signInPasswordTextField->clear();
    m_signUpPasswordTextField->clear();
}

void QCXLoginForm::setSignInFieldsEnabled(bool enabled)
{
    // An expired account keeps its id locked even when the other fields are released after a
    // refused attempt.
    m_signInEmailTextField->setEnabled(enabled && !m_expired);
    m_signInPasswordTextField->setEnabled(enabled);
    m_signInButton->setEnabled(enabled);
}

// Going back leaves the typed new-account fields as they are, so the user can return to them.
void QCXLoginForm::action_switchCloudView(QObject *sender)
{
    if (sender == m_backButton) {
        m_signUpView->hide();
        m_signInView->show();
        m_signInEmailTextField->setFocus();
    } else if (sender == m_creatKIDButton) {
        setupSignUpUI();
    }
}

void QCXLoginForm::action_signIn()
{
    const QString id = m_signInEmailTextField->text();
    const QString password = m_signInPasswordTextField->text();
    // The texts are tested as typed, without trimming: an id of spaces passes here and is left to
    // the service.
    if (id.isEmpty() || password.isEmpty()) {
        QCXShowLoginAlert(window(), Localized(QStringLiteral("error")),
                          Localized(QStringLiteral("usernameandpasswordempty")));
        return;
    }
    // Locked until the answer comes, so a second click can't start another attempt.
    // didQcxLoginWithCenter unlocks them.
    setSignInFieldsEnabled(false);
    QCXCenter::defaultCenter()->qcxLoginWithUserName(id, password, loginCompletion());
}

// Shared by the three ways to start: password, code and accepted terms. The weak pointer drops an
// answer that arrives after the form is gone.
std::function<void(int, int)> QCXLoginForm::loginCompletion()
{
    return [self = QPointer<QCXLoginForm>(this)](int result, int errorNo) {
        if (self)
            QCXCenter::defaultCenter()->didQcxLoginWithResult(result, errorNo, self.data());
    };
}

void QCXLoginForm::willQcxLoginWithCenter(QCXCenter *)
{
    // The notification can arrive while the form has no widgets yet.
    if (!isViewLoaded())
        return;
    m_loginProgressIndicator->show();
    // Both links lead away from the attempt, so they rest until didQcxLoginWithCenter enables them
    // again.
    m_creatKIDButton->setEnabled(false);
    m_forgotPasswordButton->setEnabled(false);
}

void QCXLoginForm::didQcxLoginWithCenter(QCXCenter *, int result, int errorNo)
{
    // Stored first, so that qcxResult already gives the new value to code called further down.
    m_qcxResult = result;
    setSignInFieldsEnabled(true);
    if (result == 0) {
        // This clears the form's m_expired. QCXLogin keeps a flag of its own and can still tell a
        // renewed sign-in from a new one.
        cleanUpForm();
        QCXCenter::defaultCenter()->getOrRefreshQuotaAndThenUpdateAvatar();
    } else if (result == 1 || result == 7) {
        // Results 1 and 7 are the ones reported here; another refusal just restores the controls.
        QCXShowLoginAlert(window(), Localized(QStringLiteral("error")),
                          QCXCenter::errorMessageWithErrorNumber(errorNo));
    }
    // A refusal leaves the form as it was, so that the user may correct a field and try again; a sign-in
    // that went empties it (cleanUpForm).
    m_googleAuthVerifyButton->setEnabled(true);
    m_googleAuthVerifyProgressIndicator->hide();
    m_loginProgressIndicator->hide();
    m_creatKIDButton->setEnabled(true);
    m_forgotPasswordButton->setEnabled(true);
    // Kept for last: the delegate closes the window in signInSuccess, and by now the controls are
    // ready for the next showing.
    if (result == 0 && m_delegate)
        m_delegate->signInSuccess();
}

// Fits both boxes, the hidden one too, so it has the right size when it is shown. While a slide
// runs the animation owns the positions, and the end of the slide fits the arriving box to the
// size of that moment.
bool QCXLoginForm::eventFilter(QObject *watched, QEvent *event)
{
    // Outside a slide the shown box fills the shared place.
    if (watched == m_signInMainView && event->type() == QEvent::Resize && !m_slide)
        for (QWidget *box : {m_usernamePasswordView, m_googleAuthView})
            box->setGeometry(m_signInMainView->rect());
    return KRVViewController::eventFilter(watched, event);
}

// Both boxes move one box width together, the leaving one out of view and the coming one into its
// place; done runs once they are there.
void QCXLoginForm::slideBoxes(QWidget *leaving, QWidget *coming, bool toTheLeft, std::function<void()> done)
{
    constexpr int kSlideMs = 300;
    // Stopping an animation before its end emits no finished signal, so the interrupted slide
    // neither runs its done nor hides a box that is now coming in.
    if (m_slide)
        m_slide->stop();
    const QRect place = m_signInMainView->rect();
    // In a place 300 wide, a slide to the left has a shift of -300: the coming box starts at x 300
    // and ends at 0, the leaving one goes from 0 to -300. To the right the signs are reversed.
    const int shift = toTheLeft ? -place.width() : place.width();
    coming->setGeometry(place.translated(-shift, 0));
    coming->show();
    // An interrupted slide may have left this box halfway, so it is put back before the start
    // value is read from its position.
    leaving->setGeometry(place);
    auto *slide = new QParallelAnimationGroup(this);
    for (QWidget *box : {leaving, coming}) {
        // With the group as parent, the animation joins it, runs in step with the other and is
        // deleted along with it.
        auto *move = new QPropertyAnimation(box, "pos", slide);
        move->setDuration(kSlideMs);
        move->setEasingCurve(QEasingCurve::InQuad);
        move->setStartValue(box->pos());
        move->setEndValue(box->pos() + QPoint(shift, 0));
    }
    // While this is set, eventFilter leaves the boxes alone.
    m_slide = slide;
    connect(slide, &QAbstractAnimation::finished, this, [this, slide, leaving, coming, done] {
        // Cleared only if no newer slide has taken over the member.
        if (m_slide == slide)
            m_slide = nullptr;
        slide->deleteLater();
        leaving->hide();
        // Measured anew, because the window may have been resized during the slide.
        coming->setGeometry(m_signInMainView->rect());
        done();
    });
    slide->start();
}

void QCXLoginForm::changeToGoogle2FABox()
{
    view();
    // A repeated request returns here, also while the box is still sliding in, as the flag below
    // is set before the slide begins.
    if (isShowingGoogle2FABox())
        return;
    m_googleAuthComing = true;
    slideBoxes(m_usernamePasswordView, m_googleAuthView, true, [this] {
        // The wait is now for the user and not for the service, so the busy sign goes.
        m_loginProgressIndicator->hide();
        m_googleAuthTextField->setFocus();
        m_signInBackButton->show();
    });
}

void QCXLoginForm::google2FABoxGoAway()
{
    if (!isShowingGoogle2FABox())
        return;
    // Changed at the start of the slide, so a second press of the back button does nothing.
    m_googleAuthComing = false;
    slideBoxes(m_googleAuthView, m_usernamePasswordView, false, [this] {
        m_signInPasswordTextField->setFocus();
        m_googleAuthTextField->clear();
        m_signInBackButton->hide();
        // The attempt that led to the code box had locked the id and password fields; going back
        // must release them.
        setSignInFieldsEnabled(true);
    });
}

// The id and password at once, without a slide: for a form that starts over.
void QCXLoginForm::changeToUsernamePasswordBox()
{
    // Nothing to do when the id and password are in place and at rest. During a slide that box is
    // visible as well, so the slide has to be tested too.
    if (!m_usernamePasswordView->isHidden() && !m_slide)
        return;
    // A stopped slide emits no finished signal. Its deletion and the final places of the boxes are
    // therefore taken care of here.
    if (m_slide) {
        QAbstractAnimation *slide = m_slide;
        m_slide = nullptr;
        slide->stop();
        slide->deleteLater();
    }
    m_googleAuthComing = false;
    m_usernamePasswordView->setGeometry(m_signInMainView->rect());
    m_usernamePasswordView->show();
    m_googleAuthView->hide();
    m_googleAuthTextField->clear();
    m_signInBackButton->hide();
    m_loginProgressIndicator->hide();
    m_signInEmailTextField->setFocus();
}

// Tells which box is wanted, not what is visible: true from the start of the slide in, false from
// the start of the slide out.
bool QCXLoginForm::isShowingGoogle2FABox() const
{
    return m_googleAuthView && m_googleAuthComing;
}

void QCXLoginForm::action_signInWithGoogleAuth()
{
    // Spaces around a pasted code are dropped, and a code of nothing but spaces counts as empty.
    const QByteArray code = m_googleAuthTextField->text().trimmed().toUtf8();
    if (code.isEmpty()) {
        QCXShowLoginAlert(window(), Localized(QStringLiteral("error")),
                          QStringLiteral("Please input the Two-Factor Authentication Code"));
        return;
    }
    // Off until didQcxLoginWithCenter has the answer, so the same code isn't sent twice by clicks.
    m_googleAuthVerifyButton->setEnabled(false);
    m_googleAuthVerifyProgressIndicator->show();
    QCXCenter::defaultCenter()->qcxLoginWithGoogleToken(code, loginCompletion());
}

void QCXLoginForm::alertDidDismissSaveButton(int returnCode)
{
    if (returnCode == 0)
        popupTermsSheetInWindow();
    else if (returnCode == 1)
        acceptTermsThenLogin();
}

void QCXLoginForm::popupTermsSheetInWindow()
{
    // The same sheet as for a new account. A sheet ended without agreement sends nothing.
    QCXLoginAccount::beginTermsSheetForWindow(window(), [self = QPointer<QCXLoginForm>(this)](int code) {
        if (!self)
            return;
        if (code == QCXTermsAgreed)
            self->acceptTermsThenLogin();
    });
}

// Sends what the fields hold at this moment. That works because a refused sign-in leaves the id
// and password standing; a step that cleared them in between would send empty texts.
void QCXLoginForm::acceptTermsThenLogin()
{
    setSignInFieldsEnabled(false);
    QCXCenter::defaultCenter()->qcxAcceptLicenseAndLoginWithID(
        m_signInEmailTextField->text(), m_signInPasswordTextField->text(), loginCompletion());
}

void QCXLoginForm::action_signUp()
{
    // Copied now, since the answer comes later and the field could have been edited by then. The
    // copy is what lands in the sign-in form.
    const QString email = m_signUpEmailTextField->text();
    QCXLoginAccount::signUpWithEmail(
        email, m_signUpPasswordTextField->text(), m_signUpFirstNameTextField->text(),
        m_signUpLastNameTextField->text(), window(),
        [self = QPointer<QCXLoginForm>(this), email](bool created) {
            if (!self)
                return;
            // The password was sent: it is typed again for another try.
            self->m_signUpPasswordTextField->clear();
            if (!created)
                return;
            // The new account isn't signed in yet. The user comes to the sign-in panel with the id
            // filled in and the password still to be typed.
            self->m_signUpView->hide();
            self->m_signInView->show();
            self->m_signInEmailTextField->setText(email);
            self->m_signInPasswordTextField->setFocus();
            for (QLineEdit *field : {self->m_signUpFirstNameTextField, self->m_signUpLastNameTextField,
                                     self->m_signUpEmailTextField, self->m_signUpPasswordTextField})
                field->clear();
            self->popupSignUpSuccessWindow();
        });
}

void QCXLoginForm::popupSignUpSuccessWindow()
{
    auto *sheet = NewSheet(QMessageBox::Information, Localized(QStringLiteral("korvanecloud")),
                           Localized(QStringLiteral("accountcreated")), QString(), QMessageBox::Ok, window());
    sheet->setObjectName(QStringLiteral("m_createAccountSuccessWindow"));
    sheet->button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    // The delegate hears of the new account when the user has dismissed the message, not when the
    // service answered.
    connect(sheet, &QMessageBox::finished, this, [this] {
        if (m_delegate)
            m_delegate->signUpSuccess();
    });
    m_createAccountSuccessWindow = sheet;
    sheet->open();
}

void QCXLoginForm::action_forgetPassword()
{
    // The service's page asks for the address itself: no mail leaves for whatever the id field holds.
    QCXOpenServicePage(QCXServicePage::ForgotPassword);
}

void QCXLoginForm::action_signInAnotherAccount()
{
    // The main window is asked first: while it refuses (a cloud connection still open) the expired
    // account stays signed in and the form keeps its fixed id, so no other account can sign in over
    // connections that belong to this one.
    if (!m_delegate || !m_delegate->signOutForAnotherAccount())
        return;
    // Clears the expired state and the old id, and may start the code box sliding away.
    cleanUpForm();
    // Cuts that slide short, so the form for the next account stands ready at once. It must follow
    // cleanUpForm, which would otherwise leave the slide running.
    changeToUsernamePasswordBox();
}
