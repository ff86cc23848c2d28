#pragma once

#include "ui/tabs/KRVTabViewItem.h"

class QSplitter;
class KRVViewController;

// The tab of a KRVViewController: the controller's view above, its bottom bar (if any) below, and
// every question forwarded to the controller.
class KRVViewControllerTabViewItem : public KRVTabViewItem
{
    Q_OBJECT
public:
    explicit KRVViewControllerTabViewItem(KRVViewController *controller, QObject *parent = nullptr);
    ~KRVViewControllerTabViewItem() override;

    KRVViewController *viewController() const;

    QString statusString() const override;
    QColor labelColor() const override;
    QString tabWindowTitle() const override;
    QString tabTitle() const override;
    bool isDocumentEdited() const override;
    QIcon tabIcon() const override;
    bool isProcessing() const override;

    QSplitter *splitView() const { return m_splitView; }
    QWidget *bottomBar() const { return m_bottomBar; }

protected:
    // A tab whose identifier is another object than the controller it shows.
    KRVViewControllerTabViewItem(KRVViewController *controller, QObject *identifier, QObject *parent);

private:
    void tabViewItemDidRequestClose();

    QPointer<KRVViewController> m_viewController;
    bool m_ownsController = false;
    QSplitter *m_splitView;
    QWidget *m_bottomBar;
    quint64 m_closeObserver = 0;
};

// The controller a tab shows, null for tabs of other kinds.
inline KRVViewController *ViewControllerOfTab(KRVTabViewItem *item)
{
    auto *viewControllerItem = qobject_cast<KRVViewControllerTabViewItem *>(item);
    return viewControllerItem ? viewControllerItem->viewController() : nullptr;
}
