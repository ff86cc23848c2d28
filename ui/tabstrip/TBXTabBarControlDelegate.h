#pragma once

#include <QPixmap>
#include <QPoint>

class QContextMenuEvent;
class KRVTabViewItem;
class TabControlTabView;
class TBXTabBarControl;

// What the tab strip tells its delegate (the window's tab control view). The defaults are the
// strip's behaviour when a delegate does not answer: close, drag and select allowed, close buttons
// shown, no drag image of its own.
class TBXTabBarControlDelegate
{
public:
    virtual ~TBXTabBarControlDelegate() = default;

    virtual bool tabViewShouldCloseTabViewItem(TabControlTabView *, KRVTabViewItem *) { return true; }
    virtual void tabViewWillCloseTabViewItem(TabControlTabView *, KRVTabViewItem *) {}
    virtual void tabViewDidCloseTabViewItem(TabControlTabView *, KRVTabViewItem *) {}
    virtual bool tabViewDisableTabCloseForTabViewItem(TabControlTabView *, KRVTabViewItem *) { return false; }
    // item is null for a click on no tab; globalPos is where the menu opens.
    virtual void tabViewDidControlClickOnTabViewItem(TabControlTabView *, KRVTabViewItem *, const QPoint &) {}
    virtual bool tabViewShouldDragTabViewItem(TabControlTabView *, KRVTabViewItem *) { return true; }
    virtual void tabViewTabBarDidHide(TabControlTabView *, TBXTabBarControl *) {}
    virtual void tabViewTabBarDidUnhide(TabControlTabView *, TBXTabBarControl *) {}
    virtual QPixmap tabViewDragImageForTabViewItem(TabControlTabView *, KRVTabViewItem *)
    {
        return QPixmap();
    }
    virtual void tabViewWillDropTabViewItemToTabView(TabControlTabView *, KRVTabViewItem *,
                                                     TabControlTabView *)
    {
    }
    virtual void tabViewDidDropTabViewItemToTabView(TabControlTabView *, KRVTabViewItem *,
                                                    TabControlTabView *)
    {
    }
    // Dropped outside every strip, at a global screen point.
    virtual void tabViewDidDropTabViewItemAtPoint(TabControlTabView *, KRVTabViewItem *, const QPoint &) {}
    virtual void tabViewCloseWindowForLastTabViewItem(TabControlTabView *) {}

    // The tab view's own notices, passed on by the strip.
    virtual bool tabViewShouldSelectTabViewItem(TabControlTabView *, KRVTabViewItem *) { return true; }
    virtual void tabViewWillSelectTabViewItem(TabControlTabView *, KRVTabViewItem *) {}
    virtual void tabViewDidSelectTabViewItem(TabControlTabView *, KRVTabViewItem *) {}
    virtual void tabViewDidChangeNumberOfTabViewItems(TabControlTabView *) {}
};
