#include "ui/tabs/TabControlView.h"

#include "app/ApplicationFolders.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"
#include "ui/tabs/TabControlEnclosingWindow.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabs/TabMainController.h"
#include "ui/tabs/TabNewQueryButton.h"
#include "ui/tabstrip/TBXKorvaneTabStyle.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabBarScrollControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int kStripHeight = 24;

TabControlViewManager *manager()
{
    return TabControlViewManager::sharedInstance();
}

TabMainController *mainController()
{
    return manager()->mainController();
}

// The colour mark: an 8 x 8 square of the label colour in a 16 x 16 image, with a light border.
QPixmap colourMark(const QColor &colour)
{
    QPixmap mark(16, 16);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    QColor fill = colour;
    fill.setAlphaF(0.8);
    painter.fillRect(QRectF(4, 4, 8, 8), fill);
    painter.setPen(QColor(193, 193, 193));
    painter.drawRect(QRectF(3.5, 3.5, 9, 9));
    return mark;
}
} // namespace

TabControlView::TabControlView(QWidget *parent)
    : QWidget(parent), m_tabBar(new TBXTabBarControl(this)), m_addTabButton(new TabNewQueryButton(this)),
      m_tabView(new TabControlTabView(this))
{
    m_tabBar->setTabView(m_tabView);
    m_tabBar->setDelegate(this);
    m_tabBar->setPartnerView(m_tabView);
    connect(m_tabBar, &TBXTabBarControl::showHideAnimationFinished, this, &TabControlView::layoutStrip);
    m_tabView->setTabControl(this);
    m_addTabButton->setToolTip(Localized(QStringLiteral("newquery")));
    connect(m_addTabButton, &QToolButton::clicked, this, &TabControlView::actionNewQuery);
    layoutStrip();
}

TabControlView::~TabControlView()
{
    // The strip goes first: it follows the tab view.
    delete m_tabBar->scrollControl();
}

void TabControlView::setEnclosingWindow(TabControlEnclosingWindow *window)
{
    window->setTabControlView(this);
    QWidget *content = window->contentView();
    setParent(content);
    setGeometry(content->rect());
    show();
    setTabBarPartnerView(m_tabView);
    updateHideSingleTabByPref();
    m_tabBar->setCanCloseOnlyTab(true);

    auto *statusBar = new QLabel(content);
    QFont font = statusBar->font();
    font.setPixelSize(11);
    statusBar->setFont(font);
    statusBar->setAlignment(Qt::AlignCenter);
    statusBar->setTextFormat(Qt::PlainText);
    statusBar->hide();
    window->setTabStatusBar(statusBar);
}

bool TabControlView::isKorvaneMainTabControlView() const
{
    if (manager()->mainTabControlView() == this)
        return true;
    TabMainController *main = mainController();
    return main && main->window() && main->window() == window();
}

void TabControlView::setTabBarPartnerView(QWidget *view)
{
    m_tabBar->setPartnerView(view);
}

bool TabControlView::canCloseOnlyTab() const
{
    return m_tabBar->canCloseOnlyTab();
}

void TabControlView::setCanCloseOnlyTab(bool value)
{
    m_tabBar->setCanCloseOnlyTab(value);
}

bool TabControlView::canHideForSingleTab() const
{
    return m_tabBar->canHideForSingleTab();
}

void TabControlView::setCanHideForSingleTab(bool value)
{
    m_tabBar->setCanHideForSingleTab(value);
}

void TabControlView::setStripLeadingWidget(QWidget *widget)
{
    m_leadingWidget = widget;
    if (widget)
        widget->setParent(this);
    layoutStrip();
}

void TabControlView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutStrip();
}

void TabControlView::layoutStrip()
{
    const bool hidden = m_tabBar->isTabBarHidden();
    // A leading button of a fixed size is wider than its hint: the strip starts after the whole of it.
    const int leading =
        m_leadingWidget ? m_leadingWidget->sizeHint().expandedTo(m_leadingWidget->minimumSize()).width() : 0;
    const int addWidth = kStripHeight;
    const int top = hidden ? 0 : kStripHeight;
    if (m_leadingWidget) {
        m_leadingWidget->setGeometry(0, 0, leading, kStripHeight);
        m_leadingWidget->setVisible(!hidden);
    }
    m_addTabButton->setGeometry(width() - addWidth, 0, addWidth, kStripHeight);
    m_addTabButton->setVisible(!hidden);
    // While the strip slides, the slide moves it and the view below; the pass after it places both.
    if (m_tabBar->isShowHideAnimating())
        return;
    m_tabBar->scrollControl()->setGeometry(leading, hidden ? -kStripHeight : 0, width() - leading - addWidth,
                                           hidden ? 0 : kStripHeight);
    m_tabView->setGeometry(0, top, width(), height() - top);
}

void TabControlView::addTab(KRVTabViewItem *item)
{
    m_tabView->addTabViewItem(item);
    TabMainController *main = mainController();
    if (main && item->identifier() == main->controllerObject()) {
        // The home button left of the strip stands for the object-list tab.
        for (TBXTabCell *cell : m_tabBar->cells()) {
            if (cell->representedObject() == item) {
                cell->setCanAutoresize(false);
                cell->frame = QRectF();
            }
        }
        m_tabBar->updateTabBar();
    }
    updateHideSingleTabByPref();
}

bool TabControlView::closeTab(KRVTabViewItem *item)
{
    return m_tabBar->closeTab(item);
}

void TabControlView::selectMainTab()
{
    TabMainController *main = mainController();
    if (!main || !isKorvaneMainTabControlView())
        return;
    m_tabView->selectTabViewItemAtIndex(
        m_tabView->indexOfTabViewItemWithIdentifier(main->controllerObject()));
    if (QAbstractButton *home = main->homeButton())
        home->setChecked(true);
}

void TabControlView::showHideKorvaneConnectionTree(bool show)
{
    TabMainController *main = mainController();
    if (main && isKorvaneMainTabControlView())
        main->showHideConnectionTree(show, 0.2);
}

void TabControlView::actionNewQuery()
{
    if (TabMainController *main = mainController())
        main->NewQuery(this);
}

void TabControlView::nextTab()
{
    moveToAdjacentTab(false);
}

void TabControlView::previousTab()
{
    moveToAdjacentTab(true);
}

void TabControlView::moveToAdjacentTab(bool backwards)
{
    const QList<KRVTabViewItem *> items = m_tabBar->representedTabViewItems();
    if (items.isEmpty())
        return;
    int i = int(items.indexOf(m_tabView->selectedTabViewItem()));
    i = backwards ? i - 1 : i + 1;
    i = i < 0 ? int(items.size()) - 1 : i % int(items.size());
    m_tabView->selectTabViewItem(items[i]);
}

bool TabControlView::isKorvaneMainObjectListTab(KRVTabViewItem *item) const
{
    if (!item)
        item = m_tabView->selectedTabViewItem();
    TabMainController *main = mainController();
    return item && main && item->identifier() == main->controllerObject();
}

void TabControlView::updateHideSingleTabByPref()
{
    if (manager()->newTabStyle() == 2) {
        const QVariantMap tabs = GetPreferencesDictionary().value(QStringLiteral("TabsPreferences")).toMap();
        const QVariant always = tabs.value(QStringLiteral("AlwaysShowTabBar"));
        m_tabBar->setHideForSingleTab(!always.toBool());
    } else {
        m_tabBar->setHideForSingleTab(false);
    }
    layoutStrip();
    updateWindowTitle(window()->property("tabWindowTitle").toString(), window()->isWindowModified());
}

void TabControlView::updateWindowTitle(const QString &title, bool documentEdited)
{
    QWidget *win = window();
    if (title.isNull()) {
        win->setWindowModified(documentEdited);
        return;
    }
    // Kept for the title rules, which show or hide it as the strip hides and shows.
    win->setProperty("tabWindowTitle", title);
    QString shown = title;
    if (!isKorvaneMainTabControlView()) {
        const bool stripHidden = m_tabView->numberOfTabViewItems() == 1 && m_tabBar->hideForSingleTab();
        if (!stripHidden)
            shown.clear();
    }
    win->setWindowTitle(shown + QStringLiteral("[*]"));
    win->setWindowModified(documentEdited);
}

void TabControlView::updateWindowIcon(const QIcon &icon, const QColor &labelColor)
{
    m_windowLabelColor = labelColor;
    QWidget *win = window();
    if (icon.isNull() && !labelColor.isValid()) {
        win->setWindowIcon(QIcon());
    } else {
        // The document icon with the connection's colour mark in its lower left corner.
        QPixmap composed(32, 32);
        composed.fill(Qt::transparent);
        QPainter painter(&composed);
        if (!icon.isNull())
            painter.drawPixmap(QRect(0, 0, 32, 32), icon.pixmap(32, 32));
        if (labelColor.isValid())
            painter.drawPixmap(QRect(0, 16, 16, 16), colourMark(labelColor));
        painter.end();
        win->setWindowIcon(QIcon(composed));
    }
    m_tabBar->update();
}

void TabControlView::updateStatus(const QString &status)
{
    if (auto *win = qobject_cast<TabControlEnclosingWindow *>(window()))
        win->updateStatus(status);
}

void TabControlView::becomeObserverForTabViewItem(KRVTabViewItem *item)
{
    resignObserverForTabViewItem(m_observed);
    if (!item)
        return;
    m_observed = item;
    m_observations << connect(item, &KRVTabViewItem::statusStringChanged, this, [this, item] {
        updateStatus(item->statusString());
    }) << connect(item, &KRVTabViewItem::tabIconChanged, this, [this, item] {
        updateWindowIcon(item->tabIcon(), item->labelColor());
    }) << connect(item, &KRVTabViewItem::tabTitleChanged, this, [this, item] {
        updateWindowTitle(item->tabWindowTitle(), item->isDocumentEdited());
    });
}

void TabControlView::resignObserverForTabViewItem(KRVTabViewItem *)
{
    for (const QMetaObject::Connection &observation : std::as_const(m_observations))
        disconnect(observation);
    m_observations.clear();
    m_observed = nullptr;
}

void TabControlView::tabViewWillSelectTabViewItem(TabControlTabView *tabView, KRVTabViewItem *)
{
    KRVTabViewItem *leaving = tabView->selectedTabViewItem();
    resignObserverForTabViewItem(leaving);
    if (!leaving)
        return;
    if (KRVViewController *controller = ViewControllerOfTab(leaving)) {
        controller->tabDidUnselect();
    } else if (isKorvaneMainObjectListTab(leaving)) {
        // The name the program shows as its own: the platform adds nothing to a title ending in it.
        window()->setWindowTitle(leaving->tabWindowTitle() + QStringLiteral("[*]"));
        updateWindowIcon(QIcon(), QColor());
        mainController()->windowDidResignMain();
        mainController()->windowDidResignKey();
    }
}

void TabControlView::tabViewDidSelectTabViewItem(TabControlTabView *, KRVTabViewItem *item)
{
    becomeObserverForTabViewItem(item);
    TabMainController *main = mainController();
    const bool objectList = isKorvaneMainObjectListTab(item);
    if (isKorvaneMainTabControlView()) {
        if (main && main->homeButton())
            main->homeButton()->setChecked(objectList);
        manager()->clearBackToMainTabFlag();
    }
    if (window()->isActiveWindow())
        manager()->setCurrentTabControlView(this);
    if (KRVViewController *controller = ViewControllerOfTab(item)) {
        updateWindowIcon(item->icon(), item->labelColor());
        updateWindowTitle(controller->tabWindowTitle(), item->isDocumentEdited());
        updateStatus(item->statusString());
        window()->setWindowModified(false);
        controller->tabDidSelect();
    } else if (objectList) {
        updateWindowIcon(QIcon(), QColor());
        updateWindowTitle(main->windowTitle(), item->isDocumentEdited());
        updateStatus(item->statusString());
        main->windowDidBecomeMain();
        main->windowDidBecomeKey();
    }
    manager()->refreshMainMenuWithTabViewItem(item);
    emit didSelectTabViewItem(item);
}

bool TabControlView::tabViewShouldCloseTabViewItem(TabControlTabView *tabView, KRVTabViewItem *item)
{
    if (!item->canClose()) {
        tabView->selectTabViewItem(item);
        return false;
    }
    KRVViewController *controller = ViewControllerOfTab(item);
    if (!controller || controller->tabShouldClose(item))
        return true;
    if (QDialog *alert = controller->tabClosingAlert()) {
        alert->setParent(window(), alert->windowFlags() | Qt::Sheet);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        MakeSheet(alert);
        QPointer<KRVViewController> asking(controller);
        connect(alert, &QDialog::finished, this, [asking](int returnCode) {
            if (!asking)
                return;
            if (asking->tabShouldContinueBatchClosingWithClosingAlertReturnCode(returnCode))
                manager()->continueClosingPendingTabs();
            else
                manager()->cancelClosingPendingTabs(); // nothing else would end the waiting run
        });
        m_closingAlert = alert;
        alert->open();
    }
    tabView->selectTabViewItem(item);
    return false;
}

void TabControlView::tabViewWillCloseTabViewItem(TabControlTabView *tabView, KRVTabViewItem *item)
{
    resignObserverForTabViewItem(tabView->selectedTabViewItem());
    if (isKorvaneMainTabControlView() && manager()->needToGetBackObjectTabAfterClose())
        selectMainTab();
    if (QWidget *focus = window()->focusWidget())
        focus->clearFocus();
    if (tabView->numberOfTabViewItems() == 1)
        tabViewChangeTabWindowKey(tabView, item, false);
    if (KRVViewController *controller = ViewControllerOfTab(item))
        controller->tabWillClose();
}

void TabControlView::closeWindowWhenEmpty()
{
    if (isKorvaneMainTabControlView() || !window()->isWindow())
        return;
    if (m_tabView->numberOfTabViewItems() == 0)
        window()->close();
}

void TabControlView::tabViewDidCloseTabViewItem(TabControlTabView *, KRVTabViewItem *item)
{
    closeWindowWhenEmpty();
    manager()->removeTabFromTabsPendingToClose(item);
}

void TabControlView::tabViewCloseWindowForLastTabViewItem(TabControlTabView *)
{
    closeWindowWhenEmpty();
}

bool TabControlView::tabViewDisableTabCloseForTabViewItem(TabControlTabView *, KRVTabViewItem *item)
{
    return isKorvaneMainObjectListTab(item);
}

QMenu *TabControlView::contextMenuForTabViewItem(KRVTabViewItem *item)
{
    auto *menu = new QMenu(QStringLiteral("TITLE"), this);
    const int count = m_tabView->numberOfTabViewItems();
    const bool objectList = isKorvaneMainObjectListTab(item);
    QPointer<KRVTabViewItem> target(item);
    const auto add = [&](const char *key, int tag, bool enabled) {
        QAction *action = menu->addAction(Localized(QString::fromLatin1(key)));
        action->setData(tag);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, tag, target] {
            if (target)
                controlClickMenuAction(tag, target);
        });
    };
    if (count >= 2)
        add("closeothertabs", 0, true);
    add("closetab", 1, !objectList);
    if (count > 1)
        add("opentabinnewwindow", 2, !objectList);
    return menu;
}

void TabControlView::tabViewDidControlClickOnTabViewItem(TabControlTabView *, KRVTabViewItem *item,
                                                         const QPoint &globalPos)
{
    if (!item)
        return;
    QMenu *menu = contextMenuForTabViewItem(item);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void TabControlView::controlClickMenuAction(int tag, KRVTabViewItem *item)
{
    switch (tag) {
    case 2:
        m_tabView->removeTabViewItem(item);
        manager()->addTabToNewWindow(item, QCursor::pos());
        break;
    case 1:
        m_tabView->selectTabViewItem(item);
        manager()->closeTabs({item});
        break;
    case 0: {
        QList<KRVTabViewItem *> others = m_tabView->tabViewItems();
        others.removeAll(item);
        manager()->closeTabs(others);
        break;
    }
    default:
        break;
    }
}

bool TabControlView::tabViewShouldDragTabViewItem(TabControlTabView *tabView, KRVTabViewItem *item)
{
    if (tabView->numberOfTabViewItems() == 1 && window()->isFullScreen())
        return false;
    return item->canDrag();
}

void TabControlView::tabViewTabBarDidHide(TabControlTabView *, TBXTabBarControl *)
{
    layoutStrip();
}

void TabControlView::tabViewTabBarDidUnhide(TabControlTabView *, TBXTabBarControl *)
{
    layoutStrip();
}

QPixmap TabControlView::tabViewDragImageForTabViewItem(TabControlTabView *, KRVTabViewItem *item)
{
    return item->dragImage();
}

void TabControlView::tabViewWillDropTabViewItemToTabView(TabControlTabView *source, KRVTabViewItem *,
                                                         TabControlTabView *)
{
    resignObserverForTabViewItem(source->selectedTabViewItem());
}

void TabControlView::tabViewDidDropTabViewItemToTabView(TabControlTabView *, KRVTabViewItem *item,
                                                        TabControlTabView *destination)
{
    destination->selectTabViewItem(item);
}

void TabControlView::tabViewDidDropTabViewItemAtPoint(TabControlTabView *tabView, KRVTabViewItem *item,
                                                      const QPoint &point)
{
    resignObserverForTabViewItem(tabView->selectedTabViewItem());
    if (tabView->numberOfTabViewItems() == 1) {
        // The single tab stays in its window, which goes where the tab was dropped.
        QWidget *win = window();
        win->move(point.x() - win->width() / 2, point.y());
        win->setWindowOpacity(1.0);
        win->raise();
        win->activateWindow();
        becomeObserverForTabViewItem(tabView->selectedTabViewItem());
        return;
    }
    manager()->addTabToNewWindow(item, point);
}

void TabControlView::tabViewDidChangeNumberOfTabViewItems(TabControlTabView *tabView)
{
    manager()->refreshMainMenuWithTabViewItem(tabView->selectedTabViewItem());
}

void TabControlView::tabViewChangeTabWindowKey(TabControlTabView *, KRVTabViewItem *item,
                                               bool useCurrentTabKey)
{
    TabMainController *main = mainController();
    if (!main || !isKorvaneMainTabControlView())
        return;
    updateStatus(item ? item->statusString() : QString());
    if (useCurrentTabKey)
        main->windowDidBecomeKey();
}
