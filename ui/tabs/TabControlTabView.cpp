#include "ui/tabs/TabControlTabView.h"

#include "ui/tabs/KRVTabViewItem.h"

TabControlTabView::TabControlTabView(QWidget *parent) : QStackedWidget(parent) {}

TabControlTabView::~TabControlTabView()
{
    m_delegate = nullptr;
    const QList<KRVTabViewItem *> items = m_items;
    m_items.clear();
    m_selected = nullptr;
    for (KRVTabViewItem *item : items) {
        item->setTabView(nullptr);
        delete item;
    }
}

int TabControlTabView::indexOfTabViewItem(const KRVTabViewItem *item) const
{
    return int(m_items.indexOf(const_cast<KRVTabViewItem *>(item)));
}

int TabControlTabView::indexOfTabViewItemWithIdentifier(const QObject *identifier) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->identifier() == identifier)
            return i;
    }
    return -1;
}

KRVTabViewItem *TabControlTabView::tabViewItemAtIndex(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

void TabControlTabView::addTabViewItem(KRVTabViewItem *item)
{
    insertTabViewItem(item, numberOfTabViewItems());
}

void TabControlTabView::insertTabViewItem(KRVTabViewItem *item, int index)
{
    if (!item || m_items.contains(item))
        return;
    if (TabControlTabView *previous = item->tabView())
        previous->removeTabViewItem(item);
    index = qBound(0, index, numberOfTabViewItems());
    m_items.insert(index, item);
    item->setTabView(this);
    insertWidget(index, item->view());
    if (!m_selected)
        changeSelection(item);
    else
        setCurrentWidget(m_selected->view());
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems();
}

void TabControlTabView::removeTabViewItem(KRVTabViewItem *item)
{
    const int index = indexOfTabViewItem(item);
    if (index < 0)
        return;
    if (item == m_selected) {
        KRVTabViewItem *next = nullptr;
        if (m_items.size() > 1)
            next = m_items[index > 0 ? index - 1 : 1];
        if (next)
            changeSelection(next);
        else
            m_selected = nullptr;
    }
    m_items.removeAt(index);
    removeWidget(item->view());
    item->view()->setParent(nullptr);
    item->setTabView(nullptr);
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems();
}

void TabControlTabView::selectTabViewItem(KRVTabViewItem *item)
{
    if (!item || item == m_selected || !m_items.contains(item))
        return;
    if (m_delegate && !m_delegate->tabViewShouldSelectTabViewItem(item))
        return;
    changeSelection(item);
}

void TabControlTabView::selectTabViewItemAtIndex(int index)
{
    selectTabViewItem(tabViewItemAtIndex(index));
}

void TabControlTabView::changeSelection(KRVTabViewItem *item)
{
    if (m_delegate)
        m_delegate->tabViewWillSelectTabViewItem(item);
    m_selected = item;
    setCurrentWidget(item->view());
    if (m_delegate)
        m_delegate->tabViewDidSelectTabViewItem(item);
}
