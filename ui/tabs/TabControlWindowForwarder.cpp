#include "ui/tabs/TabControlWindowForwarder.h"

#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

TabControlWindowForwarder::TabControlWindowForwarder(KRVWindowControllerTabViewItem *tab,
                                                     KRVOwnWindow *originalWindow, QObject *parent)
    : KRVWindow(parent), m_tab(tab), m_own(originalWindow)
{
}

QWidget *TabControlWindowForwarder::tabWindow() const
{
    if (!m_tab || !m_tab->tabView() || !m_tab->tabView()->tabControl())
        return nullptr;
    return m_tab->tabView()->tabControl()->window();
}

QWidget *TabControlWindowForwarder::route()
{
    QWidget *target = tabWindow();
    if (!target)
        target = originalWindow();
    m_currentForwardTarget = target;
    return target;
}

void TabControlWindowForwarder::performClose()
{
    if (tabWindow())
        m_tab->tabView()->tabControl()->closeTab(m_tab);
    else if (m_own)
        m_own->performClose();
}

void TabControlWindowForwarder::close()
{
    if (m_own)
        m_own->close();
    m_tab = nullptr;
}

QString TabControlWindowForwarder::title() const
{
    return m_own ? m_own->title() : QString();
}

void TabControlWindowForwarder::setTitle(const QString &title)
{
    // The tab's title is the own window's; the tab window follows its selected tab's title.
    if (m_own)
        m_own->setTitle(title);
    if (m_tab)
        m_tab->setLabel(title);
}

void TabControlWindowForwarder::setDocumentEdited(bool edited)
{
    if (m_currentForwardTarget)
        m_currentForwardTarget->setWindowModified(edited);
}

QWidget *TabControlWindowForwarder::sheetParent()
{
    return route();
}

QWidget *TabControlWindowForwarder::focusWidget()
{
    QWidget *target = route();
    return target ? target->focusWidget() : nullptr;
}

void TabControlWindowForwarder::makeFirstResponder(QWidget *widget)
{
    route();
    if (widget)
        widget->setFocus();
}

bool TabControlWindowForwarder::isKeyWindow()
{
    QWidget *target = route();
    return target && target->isActiveWindow();
}

void TabControlWindowForwarder::setReleasedWhenClosed(bool released)
{
    if (m_own)
        m_own->setReleasedWhenClosed(released);
}

KRVWindowDelegate *TabControlWindowForwarder::delegate() const
{
    return m_own ? m_own->delegate() : nullptr;
}

void TabControlWindowForwarder::setDelegate(KRVWindowDelegate *delegate)
{
    if (m_own)
        m_own->setDelegate(delegate);
}

QToolBar *TabControlWindowForwarder::toolbar() const
{
    return m_own ? m_own->toolbar() : nullptr;
}

void TabControlWindowForwarder::setToolbar(QToolBar *toolbar)
{
    if (m_own)
        m_own->setToolbar(toolbar);
}

void TabControlWindowForwarder::setFrameAutosaveName(const QString &name)
{
    if (m_own)
        m_own->setFrameAutosaveName(name);
}

QString TabControlWindowForwarder::frameAutosaveName() const
{
    return m_own ? m_own->frameAutosaveName() : QString();
}

QString TabControlWindowForwarder::stringWithSavedFrame() const
{
    return m_own ? m_own->stringWithSavedFrame() : QString();
}

void TabControlWindowForwarder::sheetDidDismissWindowShouldClose(int returnCode)
{
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    if (m_tab)
        manager->removeTabFromTabsPendingToClose(m_tab);
    if (m_tab && m_tab->windowController())
        m_tab->windowController()->sheetDidDismissWindowShouldClose(returnCode);
    manager->continueClosingPendingTabs();
}
