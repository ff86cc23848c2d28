#include "cloud/QCXWelcomeView.h"

#include "app/ApplicationFolders.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

QLabel *Page(const QString &key)
{
    auto *page = new QLabel(Localized(key));
    page->setTextFormat(Qt::PlainText);
    page->setWordWrap(true);
    page->setAlignment(Qt::AlignCenter);
    page->setMinimumSize(420, 220);
    return page;
}

constexpr int kDotDiameter = 5;
constexpr int kDotMargin = 15;
// The arrows are tall side areas at the window's edges, the dots a fixed distance above its bottom.
constexpr int kArrowWidth = 100;
constexpr int kArrowHeight = 700;
constexpr int kDotsAboveBottom = 50;
// The band between the pages and the buttons that the dots stand in; the buttons stay below the dots,
// inside the window's bottom 50.
constexpr int kDotsBand = 30;
constexpr int kSignInHeight = 36;
constexpr int kBottomMargin = 8;

// The sign-in button's picture: its localised title in white, 24 points (as pixels, as the rest of the
// program sizes the fonts its windows name in points), centred on whole pixels.
QPixmap SignInImage(const QString &title, bool pressed)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(24);
    const QFontMetrics metrics(font);
    const QSize size(std::max(160, metrics.horizontalAdvance(title) + 40), kSignInHeight);
    QPixmap image(size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? QColor(22, 96, 176) : QColor(38, 132, 226));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QPoint origin(int(std::floor((size.width() - metrics.horizontalAdvance(title)) / 2.0)),
                        int(std::floor((size.height() - metrics.height()) / 2.0)) + metrics.ascent());
    painter.drawText(origin, title);
    return image;
}

// A button drawn as its picture, the pressed picture while it is held down.
class PictureButton : public QPushButton
{
public:
    PictureButton(QPixmap normal, QPixmap pressed, QWidget *parent)
        : QPushButton(parent), m_normal(std::move(normal)), m_pressed(std::move(pressed))
    {
        setFixedSize(m_normal.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawPixmap(0, 0, isDown() ? m_pressed : m_normal);
    }

private:
    QPixmap m_normal;
    QPixmap m_pressed;
};

} // namespace

QCXPageControl::QCXPageControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QCXPageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    updateGeometry();
    update();
}

void QCXPageControl::setCurrentPage(int page)
{
    m_current = page;
    update();
}

QRect QCXPageControl::dotRect(int page) const
{
    return QRect(page * (kDotDiameter + kDotMargin), 2, kDotDiameter, kDotDiameter);
}

QSize QCXPageControl::sizeHint() const
{
    return QSize(m_pages > 0 ? m_pages * kDotDiameter + (m_pages - 1) * kDotMargin : 0, kDotDiameter + 4);
}

void QCXPageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_pages; ++i) {
        const QRectF dot = dotRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(dot.translated(0, 1.5));
        const int grey = i == m_current ? 115 : i == m_pressed ? 150 : 217;
        painter.setBrush(QColor(grey, grey, grey));
        painter.setPen(QPen(QColor(25, 25, 25, 38), 1));
        painter.drawEllipse(dot);
    }
}

int QCXPageControl::pageAt(const QPoint &point) const
{
    // A point anywhere in a dot's column is that dot.
    for (int i = 0; i < m_pages; ++i) {
        const QRect column = dotRect(i).adjusted(-kDotMargin / 2, -4, kDotMargin / 2, 4);
        if (point.x() >= column.left() && point.x() <= column.right())
            return i;
    }
    return -1;
}

void QCXPageControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = pageAt(event->position().toPoint());
    update();
}

void QCXPageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = std::exchange(m_pressed, -1);
    update();
    if (pressed >= 0 && pageAt(event->position().toPoint()) == pressed)
        emit didSelectPageAtIndex(pressed);
}

QCXWelcomeView::QCXWelcomeView(std::function<void(bool)> openAccountWindow, QWidget *parent)
    : QWidget(parent, Qt::Window), m_openAccountWindow(std::move(openAccountWindow))
{
    setObjectName(QStringLiteral("QCXWelcomeView"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    btnLeft = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnLeft->setFlat(true);
    btnRight = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
    btnRight->setObjectName(QStringLiteral("btnRight"));
    btnRight->setFlat(true);
    // The pages stand side by side in a strip that slides inside a container of one page's size, so
    // the window keeps its size whichever page shows.
    containerView = new QWidget(this);
    m_strip = new QWidget(containerView);
    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QSize pageSize(420, 220);
    QList<QLabel *> pagesShown = {Page(QStringLiteral("qcxwelcomepage1")),
                                  Page(QStringLiteral("qcxwelcomepage2"))};
    for (QLabel *page : pagesShown)
        pageSize.setHeight(std::max(pageSize.height(), page->heightForWidth(pageSize.width())));
    for (QLabel *page : pagesShown) {
        page->setFixedSize(pageSize);
        row->addWidget(page);
    }
    containerView->setFixedSize(pageSize);
    m_strip->setFixedSize(pageSize.width() * int(pagesShown.size()), pageSize.height());
    m_slide = new QPropertyAnimation(m_strip, "pos", this);
    m_slide->setDuration(250);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    // The arrows lie in side areas at the window's edges beside the pages, outside the layout: showing
    // one or the other never moves the pages. The dots too are placed by the window, not the layout.
    layout->setContentsMargins(kArrowWidth, layout->contentsMargins().top(), kArrowWidth, kBottomMargin);
    layout->addWidget(containerView, 0, Qt::AlignHCenter);
    // A taller window keeps the dots' band and the buttons at its bottom.
    layout->addStretch();
    layout->addSpacing(kDotsBand);
    m_control = new QCXPageControl(this);
    m_control->resize(m_control->sizeHint());
    connect(m_control, &QCXPageControl::didSelectPageAtIndex, this,
            &QCXWelcomeView::pageControlDidSelectPageAtIndex);
    auto *buttons = new QHBoxLayout;
    // The sign-in button is its picture, drawn with the title; held down, the pressed picture.
    const QString signInTitle = Localized(QStringLiteral("signin"));
    auto *btnSignIn =
        new PictureButton(SignInImage(signInTitle, false), SignInImage(signInTitle, true), this);
    btnSignIn->setObjectName(QStringLiteral("btnSignIn"));
    btnSignIn->setAccessibleName(signInTitle);
    auto *btnCreateID = new QPushButton(Localized(QStringLiteral("createkorvaneid")), this);
    btnCreateID->setObjectName(QStringLiteral("btnCreateID"));
    buttons->addStretch();
    buttons->addWidget(btnSignIn);
    buttons->addWidget(btnCreateID);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnLeft, &QPushButton::clicked, this, &QCXWelcomeView::previousPage);
    connect(btnRight, &QPushButton::clicked, this, &QCXWelcomeView::nextPage);
    connect(btnSignIn, &QPushButton::clicked, this, &QCXWelcomeView::loginBtnAction);
    connect(btnCreateID, &QPushButton::clicked, this, &QCXWelcomeView::newAccBtnAction);
    // A titled window that closes and minimises: it keeps its size, so no resize and no maximise.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void QCXWelcomeView::PrepareShow()
{
    totalNumOfPages = m_strip->layout()->count();
    m_currentPageNum = 0;
    m_control->setNumberOfPages(totalNumOfPages);
    m_control->resize(m_control->sizeHint());
    placeArrowsAndDots();
    setWindowTitle(Localized(QStringLiteral("korvanecloud")));
    slideToPage(m_currentPageNum, false);
    showPageAtNum(m_currentPageNum);
    SetUserDefaultValue(QStringLiteral("didCloudWelcomePageShow"), true);
    SynchronizeUserDefault();
}

void QCXWelcomeView::showPageAtNum(int page)
{
    m_currentPageNum = page;
    if (page < 0 || page >= totalNumOfPages)
        return;
    btnLeft->setHidden(page == 0);
    btnRight->setHidden(page == totalNumOfPages - 1);
    m_control->setCurrentPage(page);
}

void QCXWelcomeView::slideToPage(int page, bool animated)
{
    const QPoint end(-page * containerView->width(), 0);
    m_slide->stop();
    if (!animated) {
        m_strip->move(end);
        return;
    }
    m_slide->setStartValue(m_strip->pos());
    m_slide->setEndValue(end);
    m_slide->start();
}

void QCXWelcomeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeArrowsAndDots();
}

void QCXWelcomeView::placeArrowsAndDots()
{
    // Each arrow a side area centred on the window's height, whatever the window's size.
    const int top = (height() - kArrowHeight) / 2;
    btnLeft->setGeometry(0, top, kArrowWidth, kArrowHeight);
    btnRight->setGeometry(width() - kArrowWidth, top, kArrowWidth, kArrowHeight);
    m_control->move((width() - m_control->width()) / 2, height() - kDotsAboveBottom - m_control->height());
    for (QWidget *placed : {static_cast<QWidget *>(btnLeft), static_cast<QWidget *>(btnRight),
                            static_cast<QWidget *>(m_control)})
        placed->raise();
}

void QCXWelcomeView::enterEvent(QEnterEvent *event)
{
    showPageAtNum(m_currentPageNum);
    QWidget::enterEvent(event);
}

void QCXWelcomeView::leaveEvent(QEvent *event)
{
    btnLeft->hide();
    btnRight->hide();
    QWidget::leaveEvent(event);
}

void QCXWelcomeView::nextPage()
{
    if (m_currentPageNum >= totalNumOfPages - 1)
        return;
    slideToPage(m_currentPageNum + 1, true);
    showPageAtNum(m_currentPageNum + 1);
}

void QCXWelcomeView::previousPage()
{
    if (m_currentPageNum <= 0)
        return;
    slideToPage(m_currentPageNum - 1, true);
    showPageAtNum(m_currentPageNum - 1);
}

void QCXWelcomeView::pageControlDidSelectPageAtIndex(int page)
{
    if (page > m_currentPageNum)
        nextPage();
    else if (page < m_currentPageNum)
        previousPage();
}

void QCXWelcomeView::loginBtnAction()
{
    openAccountWindow(false);
}

void QCXWelcomeView::newAccBtnAction()
{
    openAccountWindow(true);
}

void QCXWelcomeView::openAccountWindow(bool newAccount)
{
    // An account window already open only comes to the front; this window stays.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String("QCXLogin")) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
    const std::function<void(bool)> open = m_openAccountWindow;
    close();
    if (open)
        QTimer::singleShot(0, qApp, [open, newAccount] { open(newAccount); });
}
