#pragma once

#include <QList>
#include <QStackedWidget>

class KRVTabViewItem;
class TabControlView;

// What a tab view tells the one object that follows it (the window's tab strip).
class TabControlTabViewDelegate
{
public:
    virtual ~TabControlTabViewDelegate() = default;
    virtual bool tabViewShouldSelectTabViewItem(KRVTabViewItem *item)
    {
        Q_UNUSED(item);
        return true;
    }
    virtual void tabViewWillSelectTabViewItem(KRVTabViewItem *item) { Q_UNUSED(item); }
    virtual void tabViewDidSelectTabViewItem(KRVTabViewItem *item) { Q_UNUSED(item); }
    virtual void tabViewDidChangeNumberOfTabViewItems() {}
};

// The ordered tab items of one tab window, showing the selected item's view. Adding the first item
// selects it; removing the selected item selects its left neighbour (the first when it was first).
// Removing never deletes an item: a dragged tab moves on to another tab view.
class TabControlTabView : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TabControlTabView(QWidget *parent = nullptr);
    // The items still held go with the tab view.
    ~TabControlTabView() override;

    TabControlView *tabControl() const { return m_tabControl; }
    void setTabControl(TabControlView *tabControl) { m_tabControl = tabControl; }
    TabControlTabViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(TabControlTabViewDelegate *delegate) { m_delegate = delegate; }

    const QList<KRVTabViewItem *> &tabViewItems() const { return m_items; }
    int numberOfTabViewItems() const { return int(m_items.size()); }
    int indexOfTabViewItem(const KRVTabViewItem *item) const;
    int indexOfTabViewItemWithIdentifier(const QObject *identifier) const;
    KRVTabViewItem *tabViewItemAtIndex(int index) const;
    KRVTabViewItem *selectedTabViewItem() const { return m_selected; }

    void addTabViewItem(KRVTabViewItem *item);
    void insertTabViewItem(KRVTabViewItem *item, int index);
    void removeTabViewItem(KRVTabViewItem *item);
    void selectTabViewItem(KRVTabViewItem *item);
    void selectTabViewItemAtIndex(int index);

private:
    void changeSelection(KRVTabViewItem *item);

    QList<KRVTabViewItem *> m_items;
    KRVTabViewItem *m_selected = nullptr;
    TabControlView *m_tabControl = nullptr;
    TabControlTabViewDelegate *m_delegate = nullptr;
};
