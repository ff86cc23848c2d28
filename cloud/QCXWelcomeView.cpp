#include "cloud/QCXWelcomeView.h"

#include "app/ApplicationFolders.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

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
        const int grey = i == m_current ? 115 : 217;
        painter.setBrush(QColor(grey, grey, grey));
        painter.setPen(QPen(QColor(25, 25, 25, 38), 1));
        painter.drawEllipse(dot);
    }
}

void QCXPageControl::mousePressEvent(QMouseEvent *event)
{
    // A click anywhere in a dot's column picks that dot.
    const int x = event->position().toPoint().x();
    for (int i = 0; i < m_pages; ++i) {
        const QRect column = dotRect(i).adjusted(-kDotMargin / 2, -4, kDotMargin / 2, 4);
        if (x >= column.left() && x <= column.right()) {
            emit didSelectPageAtIndex(i);
            return;
        }
    }
}

QCXWelcomeView::QCXWelcomeView(std::function<void(bool)> openAccountWindow, QWidget *parent)
    : QWidget(parent, Qt::Window), m_openAccountWindow(std::move(openAccountWindow))
{
    setObjectName(QStringLiteral("QCXWelcomeView"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QHBoxLayout;
    btnLeft = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnLeft->setFlat(true);
    btnRight = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
    btnRight->setObjectName(QStringLiteral("btnRight"));
    btnRight->setFlat(true);
    containerView = new QStackedWidget(this);
    containerView->addWidget(Page(QStringLiteral("qcxwelcomepage1")));
    containerView->addWidget(Page(QStringLiteral("qcxwelcomepage2")));
    pages->addWidget(btnLeft);
    pages->addWidget(containerView, 1);
    pages->addWidget(btnRight);
    layout->addLayout(pages);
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
    totalNumOfPages = containerView->count();
    m_currentPageNum = 0;
    m_control->setNumberOfPages(totalNumOfPages);
    setWindowTitle(Localized(QStringLiteral("korvanecloud")));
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
    containerView->setCurrentIndex(page);
    m_control->setCurrentPage(page);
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
    showPageAtNum(m_currentPageNum + 1);
}

void QCXWelcomeView::previousPage()
{
    if (m_currentPageNum <= 0)
        return;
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
