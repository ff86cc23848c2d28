#pragma once

#include "ui/tabstrip/TBXTabBarControlDelegate.h"

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QMenu;
class QToolButton;
class KRVTabViewItem;
class TabControlEnclosingWindow;
class TabControlTabView;
class TBXTabBarControl;

// The tab area of one tab window: the strip (24 high) with the new-query button at its right, the
// tab view below. It is the strip's delegate: it runs the checks before a tab closes, follows
// selection, shows the tab context menu, handles drops; and it mirrors the selected tab into its
// window (title, edited state, icon with the connection's colour mark, status text).
class TabControlView : public QWidget, public TBXTabBarControlDelegate
{
    Q_OBJECT
public:
    explicit TabControlView(QWidget *parent = nullptr);
    ~TabControlView() override;

    TBXTabBarControl *tabBar() const { return m_tabBar; }
    TabControlTabView *tabView() const { return m_tabView; }
    QToolButton *addTabButton() const { return m_addTabButton; }

    // Makes this the window's tab control view, filling its content.
    void setEnclosingWindow(TabControlEnclosingWindow *window);
    QWidget *enclosingWindow() const { return window(); }
    bool isKorvaneMainTabControlView() const;

    void setTabBarPartnerView(QWidget *view);
    bool canCloseOnlyTab() const;
    void setCanCloseOnlyTab(bool value);
    bool canHideForSingleTab() const;
    void setCanHideForSingleTab(bool value);
    // A widget shown left of the strip (the main window's home button).
    void setStripLeadingWidget(QWidget *widget);

    void addTab(KRVTabViewItem *item);
    bool closeTab(KRVTabViewItem *item);
    void selectMainTab();
    void showHideKorvaneConnectionTree(bool show);
    void actionNewQuery();
    void nextTab();
    void previousTab();
    void moveToAdjacentTab(bool backwards);
    // True for the object-list tab (the selected tab when item is null).
    bool isKorvaneMainObjectListTab(KRVTabViewItem *item = nullptr) const;
    void updateHideSingleTabByPref();

    void updateWindowTitle(const QString &title, bool documentEdited);
    void updateWindowTitle(bool documentEdited) { updateWindowTitle(QString(), documentEdited); }
    void updateWindowIcon(const QIcon &icon, const QColor &labelColor);
    void updateStatus(const QString &status);
    void becomeObserverForTabViewItem(KRVTabViewItem *item);
    void resignObserverForTabViewItem(KRVTabViewItem *item);

    // The tab context menu for item ("closeothertabs" 0, "closetab" 1, "opentabinnewwindow" 2).
    QMenu *contextMenuForTabViewItem(KRVTabViewItem *item);
    void controlClickMenuAction(int tag, KRVTabViewItem *item);

    // The last colour mark drawn into the window icon (invalid when none), for the window and tests.
    QColor windowLabelColor() const { return m_windowLabelColor; }
    // A closing alert of a document that is still open (window-modal), or null.
    QDialog *openClosingAlert() const { return m_closingAlert; }

    // Strip delegate.
    bool tabViewShouldCloseTabViewItem(TabControlTabView *, KRVTabViewItem *) override;
    void tabViewWillCloseTabViewItem(TabControlTabView *, KRVTabViewItem *) override;
    void tabViewDidCloseTabViewItem(TabControlTabView *, KRVTabViewItem *) override;
    bool tabViewDisableTabCloseForTabViewItem(TabControlTabView *, KRVTabViewItem *) override;
    void tabViewDidControlClickOnTabViewItem(TabControlTabView *, KRVTabViewItem *, const QPoint &) override;
    bool tabViewShouldDragTabViewItem(TabControlTabView *, KRVTabViewItem *) override;
    void tabViewTabBarDidHide(TabControlTabView *, TBXTabBarControl *) override;
    void tabViewTabBarDidUnhide(TabControlTabView *, TBXTabBarControl *) override;
    QPixmap tabViewDragImageForTabViewItem(TabControlTabView *, KRVTabViewItem *) override;
    void tabViewWillDropTabViewItemToTabView(TabControlTabView *, KRVTabViewItem *,
                                             TabControlTabView *) override;
    void tabViewDidDropTabViewItemToTabView(TabControlTabView *, KRVTabViewItem *,
                                            TabControlTabView *) override;
    void tabViewDidDropTabViewItemAtPoint(TabControlTabView *, KRVTabViewItem *, const QPoint &) override;
    void tabViewCloseWindowForLastTabViewItem(TabControlTabView *) override;
    void tabViewWillSelectTabViewItem(TabControlTabView *, KRVTabViewItem *) override;
    void tabViewDidSelectTabViewItem(TabControlTabView *, KRVTabViewItem *) override;
    void tabViewDidChangeNumberOfTabViewItems(TabControlTabView *) override;
    void tabViewChangeTabWindowKey(TabControlTabView *, KRVTabViewItem *, bool useCurrentTabKey);

signals:
    // After a tab became the selected one (its observers are in place).
    void didSelectTabViewItem(KRVTabViewItem *item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutStrip();
    void closeWindowWhenEmpty();

    TBXTabBarControl *m_tabBar;
    QToolButton *m_addTabButton;
    TabControlTabView *m_tabView;
    QPointer<QWidget> m_leadingWidget;
    QPointer<KRVTabViewItem> m_observed;
    QList<QMetaObject::Connection> m_observations;
    QColor m_windowLabelColor;
    QPointer<QDialog> m_closingAlert;
};
