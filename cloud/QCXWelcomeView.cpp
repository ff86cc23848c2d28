#include "cloud/QCXWelcomeView.h"

#include "app/ApplicationFolders.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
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

} // namespace

QCXWelcomeView::QCXWelcomeView(std::function<void()> openAccountWindow, QWidget *parent)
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
    m_dots = new QLabel(this);
    m_dots->setObjectName(QStringLiteral("pageIndicator"));
    m_dots->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_dots);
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
    QString dots;
    for (int i = 0; i < totalNumOfPages; ++i)
        dots += i == page ? QChar(0x25CF) : QChar(0x25CB);
    m_dots->setText(dots);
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
    // An account window already open only comes to the front; this window stays.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String("QCXLogin")) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
    const std::function<void()> open = m_openAccountWindow;
    close();
    if (open)
        QTimer::singleShot(0, qApp, open);
}

void QCXWelcomeView::newAccBtnAction()
{
    // The new-account panel is not built: the account window opens at its sign-in form.
    loginBtnAction();
}
