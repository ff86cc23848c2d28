/*
 * Shows either the sign-in form or the account panel in one dialog, by the login state the centre
 * reports. loadQCXData makes that choice: the account panel is filled at once from what the centre
 * holds and again when the quota answer arrives, while a signed-out or expired state goes to the
 * set-up methods of the form. The dialog is the form's delegate, so a finished sign-in returns
 * through signInSuccess, which notes it in m_needSync, tells the host and closes. done then hands
 * that note to the host. Host callbacks may be empty, so they are tested before the call.
 */
#include "cloud/QCXLogin.h"

#include "app/RoundedImage.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXServicePages.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/KRVPercentageBarBox.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The kinds of the used-units bar, in their order.
struct QuotaKind
{
    // The colour paints the kind's segment of the bar, and the key is localized as its caption
    // when the bar is built.
    QColor color;
    const char *labelKey;
};
// setupControlWithTotalQuota walks this table by index beside its own array of connections,
// queries, models and virtual groups. A row added, removed or moved here needs the same change
// there, or a caption stands beside another kind's number.
const QuotaKind kQuotaKinds[] = {
    {QColor(0, 162, 232), "connections"},
    {QColor(134, 60, 134), "queries"},
    {QColor(216, 108, 33), "models"},
    {QColor(28, 144, 62), "virtualgroups"},
};

// 0.9 in single precision, the share from which the warning shows.
constexpr double kNearlyFullShare = 0.8999999761581421;
// Upper limit in pixels for the side of an uploaded avatar; smaller pictures keep their size.
constexpr int kAvatarMaxSide = 320;
constexpr int kManageAccountItemTag = 5671;
constexpr int kSignOutItemTag = 5672;

QLabel *PlainLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // A QLabel guesses the text format by default, so a user name with markup in it would be
    // rendered as rich text. Plain text shows it letter by letter.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QString UnitsText(double units)
{
    // The fraction is cut towards zero. 1 takes the singular word, 0 and 2 the plural.
    const qint64 whole = qint64(units);
    return QStringLiteral("%1 %2").arg(whole).arg(
        Localized(units == 1 ? QStringLiteral("unit") : QStringLiteral("units")));
}

// Changes one role in a copy of the label's palette, so its other colours stay as they are.
void SetQuotaLabelColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

QCXLoginImageView::QCXLoginImageView(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("ivAvatar"));
    setFixedSize(72, 72);
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

// The label is fixed at 72 by 72, so the radius is 36, half the side, and a square picture comes
// out as a circle. A change of the fixed size carries over without a change here.
void QCXLoginImageView::setImage(const QImage &image)
{
    setPixmap(QPixmap::fromImage(roundCornersImageCornerRadius(imageResize(image, size()), width() / 2.0)));
}

// Clicks act once loadAvatar has set the login; before that the label treats them as a plain
// QLabel does.
void QCXLoginImageView::mousePressEvent(QMouseEvent *event)
{
    if (!m_qcxLogin)
        return QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        chooseAvatar();
    } else if (event->button() == Qt::RightButton) {
        QMenu *menu = makeContextMenu();
        // popup returns at once, while the menu is still open. The menu therefore lives on the
        // heap and deletes itself on closing.
        menu->popup(event->globalPosition().toPoint());
    }
}

// Built anew for each right click, so that the state of the remove item fits the avatar of that
// moment.
QMenu *QCXLoginImageView::makeContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("QCXAvatarMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Localized(QStringLiteral("chooseavatar")), this, &QCXLoginImageView::chooseAvatar);
    QAction *remove =
        menu->addAction(Localized(QStringLiteral("removeavatar")), this, &QCXLoginImageView::removeAvatar);
    // Nothing can be removed while the centre's picture is the default one.
    remove->setEnabled(m_qcxLogin && m_qcxLogin->hasAvatar());
    return menu;
}

void QCXLoginImageView::chooseAvatar()
{
    if (!m_qcxLogin)
        return;
    // Makes one filter from what Qt can read here: the formats png and jpg would give "(*.png
    // *.jpg)".
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    auto *panel = new QFileDialog(window(), Localized(QStringLiteral("chooseavatar")), QString(),
                                  QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
    panel->setObjectName(QStringLiteral("QCXAvatarPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(panel);
    // The user may leave the picker open for long, so the login is held weakly and tested again
    // after the picture was read.
    const QPointer<QCXLogin> login(m_qcxLogin);
    // Queued: the upload and what it tells come once the panel has closed.
    connect(
        panel, &QFileDialog::fileSelected, this,
        [login](const QString &path) {
            QImageReader reader(path);
            // The limit is in megabytes of decoded picture. At four bytes a pixel, 4000 by 4000
            // needs about 61 and is read; 5000 by 5000 needs about 95, comes back null and ends in
            // the alert below.
            reader.setAllocationLimit(64);
            const QImage image = reader.read();
            if (!login)
                return;
            // A null image means "remove the avatar" to uploadImage. Without this test, choosing
            // an unreadable file would delete the user's picture.
            if (!image.isNull())
                return login->uploadImage(image);
            // No parent window, as for a failed upload: the closing panel would take the alert along.
            auto *box =
                NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                         Localized(QStringLiteral("avatarnotapicture")), QString(), QMessageBox::Ok, nullptr);
            box->setObjectName(QStringLiteral("QCXAvatarNotAPicture"));
            box->open();
        },
        Qt::QueuedConnection);
    panel->open();
}

void QCXLoginImageView::removeAvatar()
{
    if (m_qcxLogin)
        m_qcxLogin->uploadImage(QImage());
}

// Builds both panels but chooses neither. PrepareShow or loadQCXData has to run before the window
// is shown, as that is what hides one of them.
QCXLogin::QCXLogin(QCXLoginHost host, QWidget *parent) : QDialog(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("QCXLogin"));
    setWindowTitle(Localized(QStringLiteral("korvanecloud")));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto *layout = new QVBoxLayout(this);

    m_loginForm = new QCXLoginForm(this);
    // The dialog must be the delegate before a sign-in can end, since the form reports success
    // through it alone.
    m_loginForm->setDelegate(this);
    loginView = new QWidget(this);
    loginView->setObjectName(QStringLiteral("loginView"));
    auto *loginLayout = new QVBoxLayout(loginView);
    loginLayout->setContentsMargins(0, 0, 0, 0);
    loginLayout->addWidget(m_loginForm->view());

    accountInfoView = new QWidget(this);
    accountInfoView->setObjectName(QStringLiteral("accountInfoView"));
    auto *account = new QVBoxLayout(accountInfoView);
    ivAvatar = new QCXLoginImageView(accountInfoView);
    m_userNameLabel = PlainLabel(accountInfoView, QStringLiteral("m_userNameLabel"));
    m_userEmailLabel = new QPushButton(accountInfoView);
    m_userEmailLabel->setObjectName(QStringLiteral("m_userEmailLabel"));
    m_userEmailLabel->setFlat(true);
    auto *idMenu = new QMenu(m_userEmailLabel);
    idMenu->setObjectName(QStringLiteral("m_userEmailMenu"));
    QAction *manage =
        idMenu->addAction(Localized(QStringLiteral("manageaccount")), this, &QCXLogin::action_manageAccount);
    manage->setData(kManageAccountItemTag);
    manage->setObjectName(QStringLiteral("manageAccountItem"));
    QAction *signOut =
        idMenu->addAction(Localized(QStringLiteral("signout")), this, &QCXLogin::action_signOut);
    signOut->setData(kSignOutItemTag);
    signOut->setObjectName(QStringLiteral("signOutItem"));
    // The id button has no click handler of its own: with a menu set, a press opens the menu.
    m_userEmailLabel->setMenu(idMenu);
    m_usageLabel = PlainLabel(accountInfoView, QStringLiteral("m_usageLabel"));
    m_krvPercentageBox = new KRVPercentageBarBox(accountInfoView);
    m_krvPercentageBox->setObjectName(QStringLiteral("m_krvPercentageBox"));
    m_expiryDateLabel = PlainLabel(accountInfoView, QStringLiteral("m_expiryDateLabel"));
    m_upgradeMessage = PlainLabel(accountInfoView, QStringLiteral("m_upgradeMessage"));
    m_upgradeMessage->setWordWrap(true);
    manageAccountButton = new QPushButton(Localized(QStringLiteral("upgrade")), accountInfoView);
    manageAccountButton->setObjectName(QStringLiteral("manageAccountButton"));
    // Push buttons in a dialog are auto-default, so without this the Enter key could press the
    // upgrade button.
    manageAccountButton->setAutoDefault(false);
    account->addWidget(ivAvatar, 0, Qt::AlignHCenter);
    // The casts give the braced list one element type; the loop could not deduce it from label,
    // button and bar pointers mixed.
    for (QWidget *w : {static_cast<QWidget *>(m_userNameLabel), static_cast<QWidget *>(m_userEmailLabel),
                       static_cast<QWidget *>(m_usageLabel), static_cast<QWidget *>(m_krvPercentageBox),
                       static_cast<QWidget *>(m_expiryDateLabel), static_cast<QWidget *>(m_upgradeMessage)})
        account->addWidget(w);
    account->addWidget(manageAccountButton, 0, Qt::AlignHCenter);
    connect(manageAccountButton, &QPushButton::clicked, this, &QCXLogin::action_upgrade);

    layout->addWidget(loginView);
    layout->addWidget(accountInfoView);
    setMinimumWidth(420);
}

// Takes the larger width and the larger height of the two panels, the hidden one included, which
// the layout's own hint would leave out. Hints of 300 by 200 and 260 by 340 give 300 by 340; then
// the margins are added and the width is raised to the minimum of 420.
QSize QCXLogin::sizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    const QSize content = loginView->sizeHint().expandedTo(accountInfoView->sizeHint());
    return content.grownBy(margins).expandedTo(minimumSize());
}

// Puts neutral values in place first, so that the bar and labels don't show the numbers of an
// earlier visit while the quota answer is on its way.
void QCXLogin::PrepareShow()
{
    // This also writes the quota label's text and colour, so the loading text and the grey below
    // must come after it. The warning line follows the centre's own share, not the zeros passed
    // here.
    setupControlWithTotalQuota(150, 0, 0, 0, 0);
    m_usageLabel->setText(Localized(QStringLiteral("usage")));
    const QString loading = Localized(QStringLiteral("loading")) + QStringLiteral(" ...");
    m_expiryDateLabel->setText(loading);
    SetQuotaLabelColor(m_krvPercentageBox->quotaLabel(), QColor(142, 142, 142));
    m_krvPercentageBox->quotaLabel()->setText(loading);
    loadQCXData();
}

void QCXLogin::loadQCXData()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    if (center->isLogin() && !center->isLoginExpired()) {
        loginView->hide();
        accountInfoView->show();
        m_userNameLabel->setText(center->name());
        m_userEmailLabel->setText(center->korvaneID());
        loadAvatar();
        const QPointer<QCXLogin> self(this);
        // The completion hops to the application's event loop, because widgets may be touched only
        // on the GUI thread. The window may be gone by the time the queued call runs, hence the
        // weak pointer and the test inside.
        center->retrieveDiskQuotaDetailWithCompletion([self, center] {
            QMetaObject::invokeMethod(
                qApp,
                [self, center] {
                    if (!self)
                        return;
                    self->updatePlanRelatedUI();
                    self->setupControlWithTotalQuota(
                        double(center->totalQuota()), double(center->connectionQuota()),
                        double(center->queryQuota()), double(center->modelQuota()),
                        double(center->vGroupQuota()));
                },
                Qt::QueuedConnection);
        });
    } else if (center->isLogin()) {
        // Still logged in but expired: the form keeps the id fixed and asks for the password
        // alone.
        showLoginExpireForm();
    } else {
        showSignInForm();
    }
}

void QCXLogin::showLoginUI()
{
    accountInfoView->hide();
    loginView->show();
}

void QCXLogin::showSignInForm()
{
    showLoginUI();
    // signInSuccess reads this flag: after the plain form it also shows the activity log, after
    // the expired form it doesn't.
    m_isExpired = false;
    m_loginForm->setupSignInUI();
}

void QCXLogin::showSignUpForm()
{
    showLoginUI();
    m_loginForm->setupSignUpUI();
}

void QCXLogin::showLoginExpireForm()
{
    showLoginUI();
    m_isExpired = true;
    m_loginForm->setupExpiredUI();
}

// isHidden looks at the panel's own flag, so the answer also holds before the dialog is on the
// screen, when isVisible would be false. It is true for the new-account panel too, which lies
// inside the same view.
bool QCXLogin::isShowingSignInForm() const
{
    return !loginView->isHidden();
}

void QCXLogin::loadAvatar()
{
    ivAvatar->setImage(QCXCenter::defaultCenter()->avatar());
    // From here on the avatar answers clicks; before the account panel was first filled it has no
    // login to act on.
    ivAvatar->setQCXLogin(this);
}

// Compares the pictures by content, so an uploaded picture equal to the default counts as none.
bool QCXLogin::hasAvatar() const
{
    return QCXCenter::defaultCenter()->avatar() != QCXCenter::defaultAvatar();
}

void QCXLogin::setupControlWithTotalQuota(double total, double connections, double queries, double models,
                                          double vGroups)
{
    // Same order as kQuotaKinds.
    const double units[] = {connections, queries, models, vGroups};
    QLabel *quotaLabel = m_krvPercentageBox->quotaLabel();
    quotaLabel->setText(LocalizedWithArguments(
        QStringLiteral("numberofusedunits"),
        {QString::number(qint64(connections + queries + models + vGroups)), QString::number(qint64(total))}));
    QList<KRVPercentageBarColorItem> items;
    // A total of 0 gives empty segments instead of a division by zero. With a total of 150, 30
    // queries fill 0.2 of the bar.
    for (size_t i = 0; i < std::size(kQuotaKinds); ++i)
        items.append(KRVPercentageBarColorItem::itemWithColor(
            kQuotaKinds[i].color, total > 0 ? units[i] / total : 0,
            Localized(QString::fromLatin1(kQuotaKinds[i].labelKey)), UnitsText(units[i])));
    m_krvPercentageBox->setItems(items, false);

    // The warning goes by the centre's share, not by the arguments. 0.95 gives the nearly-full
    // message with the number in grey, 1 the full message with the number in red. Below the limit
    // the message stays empty, which also wipes an earlier warning.
    const double used = QCXCenter::defaultCenter()->percentageOfUsedQuota();
    QString message;
    if (used >= kNearlyFullShare)
        message = Localized(used >= 1 ? QStringLiteral("korvanecloudquotafullmsg")
                                      : QStringLiteral("korvanecloudquotanearfullmsg")) +
                  QStringLiteral("\n") + Localized(QStringLiteral("upgradekorvanecloudmsg"));
    SetQuotaLabelColor(quotaLabel, used >= 1 ? QColor(Qt::red) : QColor(142, 142, 142));
    m_upgradeMessage->setText(message);
}

void QCXLogin::updatePlanRelatedUI()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    const QString usage = Localized(QStringLiteral("usage"));
    const QString date = QLocale::system().toString(QDateTime::fromSecsSinceEpoch(center->expiryDate()),
                                                    QStringLiteral("MMM d, yyyy, h:mm AP"));
    QString expiry;
    // Only plan type 1 with subscription type 1, 2 or 3 gets a date line. In the other cases
    // expiry stays empty and the label is hidden below.
    switch (center->planType()) {
    case 1:
        m_usageLabel->setText(QStringLiteral("%1 | %2").arg(usage, Localized(QStringLiteral("proplan"))));
        manageAccountButton->setText(Localized(QStringLiteral("manageplan")));
        if (center->subscriptionType() == 1)
            expiry = QStringLiteral("%1: %2").arg(Localized(QStringLiteral("expirydate")), date);
        else if (center->subscriptionType() == 2 || center->subscriptionType() == 3)
            expiry = QStringLiteral("%1: %2").arg(Localized(QStringLiteral("nextpaymentdate")), date);
        break;
    case 0:
        m_usageLabel->setText(QStringLiteral("%1 | %2").arg(usage, Localized(QStringLiteral("basicplan"))));
        break;
    default:
        m_usageLabel->setText(usage);
    }
    m_expiryDateLabel->setText(expiry);
    m_expiryDateLabel->setHidden(expiry.isEmpty());
}

// Cuts the middle square out, then shrinks it if needed. 800 by 600 gives the 600 square from x
// 100, scaled to 320; 200 by 100 gives the 100 square from x 50, left at that size. A null image
// stays null, so a removal passes through.
QImage QCXLogin::squareAvatarImage(const QImage &image)
{
    if (image.isNull())
        return {};
    const int side = std::min(image.width(), image.height());
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    const int target = std::min(side, kAvatarMaxSide);
    return imageResize(square, QSize(target, target));
}

void QCXLogin::uploadImage(const QImage &image)
{
    QCXCenter::defaultCenter()->uploadAvatarImage(
        squareAvatarImage(image), [self = QPointer<QCXLogin>(this)](int result) {
            if (result != 0 || !self)
                return;
            // The picture is taken back from the centre, so the window shows what the centre now
            // holds, the default after a removal for instance. The host is told after that.
            self->ivAvatar->setImage(QCXCenter::defaultCenter()->avatar());
            if (self->m_host.avatarDidChange)
                self->m_host.avatarDidChange();
        });
}

void QCXLogin::signInSuccess()
{
    // Must be set before close, because closing runs done, which reads it.
    m_needSync = true;
    if (m_host.didQcxLogin)
        m_host.didQcxLogin(0, 0);
    if (m_host.updateQCXMenuItem)
        m_host.updateQCXMenuItem();
    // A renewed sign-in leaves the window as the user had it.
    if (!m_isExpired && m_host.showActivityLog)
        m_host.showActivityLog();
    close();
}

// Without a logout callback the answer is no, and the form then stays with its expired account.
bool QCXLogin::signOutForAnotherAccount()
{
    return m_host.logout && m_host.logout(true);
}

void QCXLogin::action_signOut()
{
    if (m_host.logout && m_host.logout(false)) {
        // The sign-in noted earlier no longer counts, so closing the window now reports none.
        m_needSync = false;
        showSignInForm();
    }
}

void QCXLogin::action_manageAccount()
{
    QCXOpenServicePage(QCXServicePage::ManageAccount);
}

void QCXLogin::action_upgrade()
{
    if (m_host.openManagePlan)
        m_host.openManagePlan();
}

void QCXLogin::done(int result)
{
    // The flag is set before the host is called: if the host closes the window from inside
    // windowWillClose, the nested call goes straight to QDialog::done and no second report is
    // made.
    if (!m_closing) {
        m_closing = true;
        if (m_host.windowWillClose)
            m_host.windowWillClose(m_needSync && QCXCenter::defaultCenter()->isLogin());
        m_needSync = false;
    }
    QDialog::done(result);
}
