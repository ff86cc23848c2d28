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
    // The arrows lie at the window's edges beside the pages, outside the layout: showing one or the
    // other never moves the pages.
    const int side = std::max(btnLeft->sizeHint().width(), btnRight->sizeHint().width());
    layout->setContentsMargins(side, layout->contentsMargins().top(), side,
                               layout->contentsMargins().bottom());
    layout->addWidget(containerView, 0, Qt::AlignHCenter);
    m_control = new QCXPageControl(this);
    layout->addWidget(m_control, 0, Qt::AlignHCenter);
    connect(m_control, &QCXPageControl::didSelectPageAtIndex, this,
            &QCXWelcomeView::pageControlDidSelectPageAtIndex);
    auto *buttons = new QHBoxLayout;
    auto *btnSignIn = new QPushButton(Localized(QStringLiteral("signin")), this);
    btnSignIn->setObjectName(QStringLiteral("btnSignIn"));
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
}

void QCXWelcomeView::PrepareShow()
{
    totalNumOfPages = m_strip->layout()->count();
    m_currentPageNum = 0;
    m_control->setNumberOfPages(totalNumOfPages);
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
    const QRect pages = containerView->geometry();
    for (QPushButton *arrow : {btnLeft, btnRight}) {
        arrow->resize(arrow->sizeHint().width(), pages.height());
        arrow->raise();
    }
    btnLeft->move(0, pages.top());
    btnRight->move(width() - btnRight->width(), pages.top());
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
