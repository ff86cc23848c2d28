#include "ui/tabs/TabControlEnclosingWindow.h"

#include "platform/NotificationCenter.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabstrip/TBXTabBarControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>

namespace {
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
} // namespace

bool TabArrowKeysBelongToWidget(const QObject *focus)
{
    if (!focus)
        return false;
    for (const char *name : {"QLineEdit", "QTextEdit", "QPlainTextEdit", "QsciScintilla", "InnerView"}) {
        if (focus->inherits(name))
            return true;
    }
    return false;
}

TabControlEnclosingWindow::TabControlEnclosingWindow(QWidget *parent)
    : QMainWindow(parent), m_contentView(new QWidget(this))
{
    setCentralWidget(m_contentView);
    m_contentView->installEventFilter(this);
    qApp->installEventFilter(this);
    connect(TabControlViewManager::sharedInstance(), &TabControlViewManager::mainMenusChanged, this,
            &TabControlEnclosingWindow::installMainMenu);
    installMainMenu();
}

TabControlEnclosingWindow::~TabControlEnclosingWindow()
{
    qApp->removeEventFilter(this);
    setTabControlView(nullptr);
}

void TabControlEnclosingWindow::setTabControlView(TabControlView *view)
{
    m_tabControlView = view;
}

void TabControlEnclosingWindow::toggleToolbarShown()
{
    if (!canToggleToolbarShown())
        return;
    for (QToolBar *toolbar : findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        toolbar->setVisible(!toolbar->isVisibleTo(this));
    NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("TabControlEnclosingWindowToggleToolbarShownNotification"));
}

void TabControlEnclosingWindow::installMainMenu()
{
    menuBar()->clear();
    for (QMenu *menu : TabControlViewManager::sharedInstance()->mainMenus())
        menuBar()->addMenu(menu);
}

bool TabControlEnclosingWindow::isStatusBarShown() const
{
    return m_statusBarShown;
}

void TabControlEnclosingWindow::showStatusBar(bool show)
{
    if (m_tabControlView && m_tabControlView->isKorvaneMainTabControlView())
        return;
    m_statusBarShown = show;
    if (m_tabStatusBar)
        m_tabStatusBar->setHidden(!show);
    layoutContent();
}

void TabControlEnclosingWindow::updateStatus(const QString &status)
{
    if (m_tabStatusBar)
        m_tabStatusBar->setText(status);
}

void TabControlEnclosingWindow::layoutContent()
{
    const QRect content = m_contentView->rect();
    const int bar = m_statusBarShown ? kStatusBarHeight : 0;
    if (m_tabControlView && m_tabControlView->parentWidget() == m_contentView)
        m_tabControlView->setGeometry(0, 0, content.width(), content.height() - bar);
    if (m_tabStatusBar)
        m_tabStatusBar->setGeometry(20, content.height() - kStatusBarHeight + 1, content.width() - 40, 19);
}

bool TabControlEnclosingWindow::handleKey(QObject *target, QKeyEvent *event)
{
    const Qt::KeyboardModifiers needed = Qt::ControlModifier | Qt::ShiftModifier;
    if ((event->modifiers() & needed) != needed)
        return false;
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_BraceLeft:
    case Qt::Key_BracketLeft:
        direction = -1;
        break;
    case Qt::Key_BraceRight:
    case Qt::Key_BracketRight:
        direction = 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The focused widget decides, also when a key it ignored travels on to its parents.
        QWidget *focus = QApplication::focusWidget();
        if (TabArrowKeysBelongToWidget(focus && focus->window() == this ? focus : target))
            return false;
        direction = event->key() == Qt::Key_Left ? -1 : 1;
        break;
    }
    default:
        return false;
    }
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    // The key went to this window, which is therefore the one to switch in.
    if (m_tabControlView)
        manager->setCurrentTabControlView(m_tabControlView);
    if (direction < 0)
        manager->previousTab();
    else
        manager->nextTab();
    return true;
}

bool TabControlEnclosingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentView) {
        if (event->type() == QEvent::Resize)
            layoutContent();
        return false;
    }
    if (!isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this)
        return false;
    if (!m_acceptEvent)
        return true;
    if (event->type() == QEvent::KeyPress)
        return handleKey(watched, static_cast<QKeyEvent *>(event));
    return false;
}

void TabControlEnclosingWindow::closeEvent(QCloseEvent *event)
{
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    if (m_tabControlView && m_tabControlView->isKorvaneMainTabControlView()) {
        QMainWindow::closeEvent(event);
        return;
    }
    if (!manager->windowShouldClose(this)) {
        event->ignore();
        return;
    }
    event->accept();
    manager->windowWillClose(this);
}

void TabControlEnclosingWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_tabControlView)
        return;
    // The strip's colours depend on whether its window is the active one.
    m_tabControlView->tabBar()->update();
    if (isActiveWindow())
        TabControlViewManager::sharedInstance()->windowDidBecomeKey(this);
    else
        TabControlViewManager::sharedInstance()->windowDidResignKey(this);
}

void TabControlEnclosingWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The main window too: a new tab window opens over the window the user last moved or resized.
    if (m_tabControlView)
        TabControlViewManager::sharedInstance()->windowDidMoveOrResize(this);
}

void TabControlEnclosingWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_tabControlView)
        TabControlViewManager::sharedInstance()->windowDidMoveOrResize(this);
}
