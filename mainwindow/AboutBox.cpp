#include "mainwindow/AboutBox.h"

#include "mainwindow/AddressOpener.h"
#include "mainwindow/KorvaneMain.h"
#include "platform/Localized.h"
#include "platform/MainBundle.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <limits>

namespace {

constexpr int kReleaseYear = 2026;
constexpr int kTickMs = 30, kDelayMs = 5000, kHiddenOffset = 120;

// The link buttons: their titles and the keys of their addresses.
const struct
{
    const char *title, *key;
} kLinks[] = {{"Website", "websitelink"},     {"Facebook", "facebooklink"}, {"Twitter", "twitterlink"},
              {"Instagram", "instagramlink"}, {"LinkedIn", "linkedinlink"}, {"Google+", "googlepluslink"},
              {"YouTube", "youtubelink"}};
constexpr int kLinkColumns = 3;

QPixmap AboutPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0xb7, 0x1c, 0x1c));
    gradient.setColorAt(1, QColor(0x4a, 0x0e, 0x0e));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Korvane · Oracle"));
    return picture;
}

} // namespace

const QString kAboutCredits = QStringLiteral(
    "Credits: Ada Brennan, Tomasz Wielgosz, Hana Okafor, Luis Carvalho, Mei Lin Zhou, Oskar Lindqvist, "
    "Priya Raman, Jonas Feld, Ines Moreau, Kwame Asante");

ScrollingTextView::ScrollingTextView(QWidget *parent) : QWidget(parent)
{
    m_scrollingTimer.setInterval(kTickMs);
    QObject::connect(&m_scrollingTimer, &QTimer::timeout, this, [this] { scroll(); });
}

void ScrollingTextView::start()
{
    if (m_scrollingTimer.isActive())
        stop();
    // Pad both ends with spaces until the padding alone is wider than the view, so that even a
    // short text scrolls in from the right and out to the left.
    const QFontMetricsF metrics(font());
    const double visible = width();
    int padding = 0;
    QString padded = m_text;
    do {
        padded = QLatin1Char(' ') + padded + QLatin1Char(' ');
        ++padding;
    } while (metrics.horizontalAdvance(padded.left(padding)) <= visible && padding < 4096);
    m_shownText = padded;
    m_restartAtTop = false;
    m_currentScrollPosition = 0;
    m_maxScrollPosition = std::max(0.0, metrics.horizontalAdvance(m_shownText) - visible);
    scrollX(0);
    m_scrollingTimer.start();
}

void ScrollingTextView::stop()
{
    m_scrollingTimer.stop();
    if (m_callBack)
        m_callBack();
}

void ScrollingTextView::scroll()
{
    if (m_restartAtTop) {
        m_restartAtTop = false;
        scrollX(0);
        stop();
    } else if (m_currentScrollPosition >= m_maxScrollPosition) {
        m_currentScrollPosition = 0;
        m_restartAtTop = true;
    } else {
        m_currentScrollPosition += 1;
        scrollX(m_currentScrollPosition);
    }
}

void ScrollingTextView::scrollX(double x)
{
    m_shownX = x;
    update();
}

void ScrollingTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(-m_shownX, 0, std::numeric_limits<int>::max() / 2.0, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_shownText);
}

void ScrollingTextView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (clicked)
        clicked(this);
}

void TextFieldWithClick::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (clicked)
        clicked(this);
}

ButtonWithPointingHandCursor::ButtonWithPointingHandCursor(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
}

ASplashScreenWindow::ASplashScreenWindow(const QSize &size, QWidget *parent)
    : QWidget(parent,
              Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint | Qt::Tool)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette clear = palette();
    clear.setColor(QPalette::Window, QColor(255, 255, 255, 0));
    setPalette(clear);
    resize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

AboutBox *AboutBox::sharedInstance()
{
    static AboutBox *shared = new AboutBox;
    return shared;
}

AboutBox::AboutBox()
{
    openUrl = [this](const QUrl &url) { OpenAddressOrSay(url, m_panel); };
    m_scrollingDelay.setSingleShot(true);
    m_scrollingDelay.setInterval(kDelayMs);
    connect(&m_scrollingDelay, &QTimer::timeout, this, &AboutBox::showScrollingTextView);
    m_footerTimer.setInterval(kTickMs);
}

void AboutBox::buildPanel()
{
    m_panel = new QDialog;
    m_panel->setObjectName(QStringLiteral("AboutBox"));
    m_panel->setWindowTitle(
        Localized(QStringLiteral("aboutapp")).replace(QStringLiteral("%@"), KorvaneMain::applicationName()));
    m_panel->setFixedSize(480, 336);
    const auto close = [this](QWidget *control) { clickOnControl(control); };

    auto *picture = new QLabel(m_panel);
    picture->setObjectName(QStringLiteral("aboutButton"));
    picture->setGeometry(20, 10, 440, 110);
    picture->setPixmap(AboutPicture(picture->size()));

    auto *name = new QLabel(KorvaneMain::applicationName(), m_panel);
    name->setObjectName(QStringLiteral("aboutName"));
    name->setAlignment(Qt::AlignCenter);
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    name->setGeometry(20, 124, 440, 30);

    const QString version =
        MainBundle::infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString();
    m_versionField = new TextFieldWithClick(
        version.isEmpty() ? QString() : Localized(QStringLiteral("version")) + QLatin1Char(' ') + version,
        m_panel);
    m_versionField->setObjectName(QStringLiteral("versionfield"));
    m_versionField->setTextFormat(Qt::PlainText);
    m_versionField->setAlignment(Qt::AlignCenter);
    m_versionField->setGeometry(20, 156, 440, 20);
    m_versionField->clicked = close;

    m_upperFrameRect = QRect(20, 180, 260, 60);
    m_lowerFrameRect = QRect(20, 228, 260, 60);
    QFont user = m_panel->font();
    user.setPointSize(12);

    m_copyRightsField = new TextFieldWithClick(
        Localized(QStringLiteral("aboutcopyrightsstatement")).arg(kReleaseYear), m_panel);
    m_copyRightsField->setObjectName(QStringLiteral("aboutNotice"));
    m_copyRightsField->setTextFormat(Qt::PlainText);
    m_copyRightsField->setWordWrap(true);
    m_copyRightsField->setFont(user);
    m_copyRightsField->clicked = close;

    m_scrollingTextView = new ScrollingTextView(m_panel);
    m_scrollingTextView->setObjectName(QStringLiteral("aboutCredits"));
    m_scrollingTextView->setFont(user);
    m_scrollingTextView->clicked = close;

    m_socialNetworkView = new QWidget(m_panel);
    m_socialNetworkView->setObjectName(QStringLiteral("socialNetworkView"));
    auto *links = new QGridLayout(m_socialNetworkView);
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(2);
    int place = 0;
    for (const auto &link : kLinks) {
        const QString key = QString::fromLatin1(link.key);
        auto *button = new ButtonWithPointingHandCursor(QString::fromLatin1(link.title), m_socialNetworkView);
        button->setObjectName(key);
        button->setToolTip(Localized(key));
        // Drawn as a link: the palette's link colour, underlined, no frame.
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: palette(link); "
                                             "text-decoration: underline; text-align: left; }"));
        connect(button, &QPushButton::clicked, this, [this, key] { openLink(key); });
        links->addWidget(button, place / kLinkColumns, place % kLinkColumns);
        ++place;
    }

    auto *closeButton = new QPushButton(Localized(QStringLiteral("close")), m_panel);
    closeButton->setObjectName(QStringLiteral("aboutClose"));
    closeButton->setGeometry(370, 296, 90, 28);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, [this] { closePanel(); });

    // Closing the panel by its window button counts as closing it here.
    connect(m_panel, &QDialog::finished, this, [this] {
        stopTimers();
        m_isShown = false;
    });
}

void AboutBox::showPanel(QObject *)
{
    if (!m_panel)
        buildPanel();
    stopTimers();
    m_copyRightsField->setGeometry(m_lowerFrameRect);
    m_scrollingTextView->setGeometry(m_lowerFrameRect.translated(0, kHiddenOffset));
    m_socialNetworkView->setGeometry(QRect(288, m_lowerFrameRect.y(), 182, m_lowerFrameRect.height()));
    m_scrollingTextView->setCallBack([this] { hideScrollingTextView(); });
    if (!m_isShown && QGuiApplication::primaryScreen())
        m_panel->move(QGuiApplication::primaryScreen()->availableGeometry().center() -
                      m_panel->rect().center());
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_scrollingDelay.start();
    m_isShown = true;
}

void AboutBox::stopTimers()
{
    m_scrollingDelay.stop();
    m_footerTimer.stop();
    m_footerTimer.disconnect();
    if (m_scrollingTextView) {
        // Stopping runs the end-of-run callback, which would start the footer down again.
        m_scrollingTextView->setCallBack(nullptr);
        m_scrollingTextView->stop();
    }
}

void AboutBox::showScrollingTextView()
{
    m_scrollingDelay.stop();
    m_footerTimer.disconnect();
    connect(&m_footerTimer, &QTimer::timeout, this, &AboutBox::_moveFooterUp);
    m_footerTimer.start();
}

void AboutBox::_moveFooterUp()
{
    QRect notice = m_copyRightsField->geometry();
    const int raised = notice.y() - 1;
    if (raised < m_upperFrameRect.y()) {
        m_footerTimer.stop();
        m_footerTimer.disconnect();
        m_scrollingTextView->setGeometry(m_lowerFrameRect);
        m_scrollingTextView->setText(kAboutCredits);
        m_scrollingTextView->start();
        return;
    }
    notice.moveTop(raised);
    m_copyRightsField->setGeometry(notice);
    m_socialNetworkView->move(m_socialNetworkView->x(), m_socialNetworkView->y() - 1);
}

void AboutBox::hideScrollingTextView()
{
    m_scrollingTextView->setGeometry(m_lowerFrameRect.translated(0, kHiddenOffset));
    m_footerTimer.disconnect();
    connect(&m_footerTimer, &QTimer::timeout, this, &AboutBox::_moveFooterDown);
    m_footerTimer.start();
}

void AboutBox::_moveFooterDown()
{
    QRect notice = m_copyRightsField->geometry();
    const int lowered = notice.y() + 1;
    if (lowered > m_lowerFrameRect.y()) {
        m_footerTimer.stop();
        m_footerTimer.disconnect();
        return;
    }
    notice.moveTop(lowered);
    m_copyRightsField->setGeometry(notice);
    m_socialNetworkView->move(m_socialNetworkView->x(), m_socialNetworkView->y() + 1);
}

void AboutBox::clickOnControl(QWidget *)
{
    closePanel();
}

void AboutBox::openLink(const QString &key)
{
    const QUrl url(Localized(key), QUrl::StrictMode);
    // Only a web address from the strings table is opened.
    if (openUrl && url.isValid() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        openUrl(url);
}

void AboutBox::closePanel(QObject *)
{
    stopTimers();
    if (m_panel)
        m_panel->close();
    m_isShown = false;
}
