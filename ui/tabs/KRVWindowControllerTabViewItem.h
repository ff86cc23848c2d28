#pragma once

// The tab of a window controller: the controller's central widget moves out of its own window into
// the tab, the own window's toolbar (or the controller's bottom bar) shows in the tab's bar pane,
// and the controller's window becomes a TabControlWindowForwarder. When the item goes, the
// controller gets its own window back, with its central widget. A controller without a parent is
// owned by its tab and deleted with it.

#include "ui/controls/ToolbarView.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"
#include "ui/tabs/KRVWindowController.h"
#include "ui/tabs/TabControlWindowForwarder.h"

#include <QRect>

class KRVWindowControllerTabViewItem : public KRVViewControllerTabViewItem
{
    Q_OBJECT
public:
    explicit KRVWindowControllerTabViewItem(KRVWindowController *controller, QObject *parent = nullptr);
    ~KRVWindowControllerTabViewItem() override;

    KRVWindowController *windowController() const { return m_originalWindowController; }
    QMainWindow *originalWindow() const { return m_originalWindow; }
    QString originalTitle() const { return m_originalTitle; }
    QRect originalWindowFrame() const { return m_originalWindowFrame; }
    TabControlWindowForwarder *forwarder() const { return m_forwarder; }
    // The bar pane mirroring the own window's toolbar; null when the controller gave its own bar or
    // the window has no toolbar.
    ToolbarView *toolbarView() const { return m_toolbarView; }

private:
    QPointer<KRVWindowController> m_originalWindowController;
    QPointer<QMainWindow> m_originalWindow;
    QString m_originalTitle;
    QIcon m_originalIcon;
    QRect m_originalWindowFrame;
    QPointer<QWidget> m_content;
    QPointer<TabControlWindowForwarder> m_forwarder;
    QPointer<ToolbarView> m_toolbarView;
};

// The window controller a tab shows, null for tabs of other kinds.
inline KRVWindowController *WindowControllerOfTab(KRVTabViewItem *item)
{
    auto *windowItem = qobject_cast<KRVWindowControllerTabViewItem *>(item);
    return windowItem ? windowItem->windowController() : nullptr;
}
