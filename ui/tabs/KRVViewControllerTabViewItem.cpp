/*
 * Joins a controller to a tab: the constructor swaps the base item's container for a split, loads
 * the controller's view into the upper pane and its bar into the lower one. After that the
 * controller's signals are relayed as the item's own, and the item's getters read the controller
 * live instead of keeping copies. A close request arrives as a notification and goes on to the tab
 * control. The controller is held weakly, so each getter has an empty answer for when it is gone.
 */
#include "ui/tabs/KRVViewControllerTabViewItem.h"

#include "platform/NotificationCenter.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace {
// The split of a view-controller tab: document above, bottom bar below, a 1-px divider that cannot
// be dragged and a bottom pane whose height stays fixed when the tab resizes.
QSplitter *makeSplitView(QWidget *parent, QWidget **content, QWidget **bottomBar)
{
    auto *split = new QSplitter(Qt::Vertical, parent);
    split->setHandleWidth(1);
    split->setChildrenCollapsible(false);
    *content = new QWidget(split);
    auto *contentLayout = new QVBoxLayout(*content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    *bottomBar = new QWidget(split);
    auto *barLayout = new QVBoxLayout(*bottomBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    split->addWidget(*content);
    split->addWidget(*bottomBar);
    // Extra height goes to the document pane alone; the fixed height set on the bar pane later
    // keeps the lower one constant.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // Handle 1 lies between the two panes; handle 0 belongs to the first widget and is always
    // hidden by Qt.
    split->handle(1)->setEnabled(false);
    return split;
}
} // namespace

KRVViewControllerTabViewItem::KRVViewControllerTabViewItem(KRVViewController *controller, QObject *parent)
    : KRVViewControllerTabViewItem(controller, controller, parent)
{
}

KRVViewControllerTabViewItem::KRVViewControllerTabViewItem(KRVViewController *controller, QObject *identifier,
                                                           QObject *parent)
    : KRVTabViewItem(identifier, parent), m_viewController(controller)
{
    QWidget *content = nullptr;
    m_splitView = makeSplitView(view(), &content, &m_bottomBar);
    // The split takes the base container's place.
    QWidget *baseContainer = contentContainer();
    delete view()->layout()->replaceWidget(baseContainer, m_splitView); // the old layout item is ours
    // replaceWidget only takes the widget out of the layout, so the old container has to be
    // deleted separately.
    delete baseContainer;
    // Has to precede setTabContentView, which adds the view to this container's layout; the base
    // still points at the deleted one until now.
    setContentContainer(content);

    // A controller that already has a parent keeps it and may outlive the tab. One without is
    // adopted and deleted by ~QObject.
    if (!controller->parent()) {
        controller->setParent(this);
        m_ownsController = true;
    }
    // Set before view() is called, so loadView and viewDidLoad can already reach the item.
    controller->setParentItem(this);
    setTabContentView(controller->view());
    setLabel(controller->tabTitle());
    property().icon = controller->tabIcon();

    if (QWidget *bar = controller->bottomBarView()) {
        // The layout reparents the bar into the tab, so it is destroyed with the tab's widgets
        // unless it is moved out first.
        m_bottomBar->layout()->addWidget(bar);
        m_bottomBar->setFixedHeight(bar->sizeHint().height());
    } else {
        m_bottomBar->setFixedHeight(0);
    }

    m_closeObserver = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("KRVViewControllerTabViewItemDidRequestClose"), this,
        [this](const Notification &note) {
            // The request is broadcast to the observers of all such tabs; comparing the controller
            // picks the one it concerns.
            if (note.object.value<QObject *>() == m_viewController.data())
                tabViewItemDidRequestClose();
        });

    // An unchanged title raises no labelChanged, since setLabel ignores equal text, but
    // tabTitleChanged is passed on each time.
    connect(controller, &KRVViewController::tabTitleChanged, this, [this] {
        if (m_viewController)
            setLabel(m_viewController->tabTitle());
        emit tabTitleChanged();
    });
    connect(controller, &KRVViewController::tabIconChanged, this, [this] {
        if (isSelected() && tabView()->tabControl())
            tabView()->tabControl()->updateWindowIcon(icon(), labelColor());
        emit tabIconChanged();
        // icon() returns tabIcon() unless overridden, so both values are announced as changed.
        emit iconChanged();
    });
    connect(controller, &KRVViewController::documentEditedChanged, this,
            &KRVTabViewItem::documentEditedChanged);
    connect(controller, &KRVViewController::isProcessingChanged, this, &KRVTabViewItem::isProcessingChanged);
    connect(controller, &KRVViewController::statusStringChanged, this, &KRVTabViewItem::statusStringChanged);
}

// The controller is still alive here even when the item owns it, because children are deleted only
// in ~QObject. By then the base destructor has deleted the widgets, and the controller finds its
// view pointer null.
KRVViewControllerTabViewItem::~KRVViewControllerTabViewItem()
{
    NotificationCenter::defaultCenter().removeObserver(m_closeObserver);
    if (m_viewController) {
        m_viewController->setParentItem(nullptr);
        // No signal sent from here on may reach an item that is half destroyed.
        disconnect(m_viewController, nullptr, this, nullptr);
    }
}

KRVViewController *KRVViewControllerTabViewItem::viewController() const
{
    return m_viewController;
}

QString KRVViewControllerTabViewItem::statusString() const
{
    return m_viewController ? m_viewController->statusString() : QString();
}

QColor KRVViewControllerTabViewItem::labelColor() const
{
    return m_viewController ? m_viewController->labelColor() : QColor();
}

QString KRVViewControllerTabViewItem::tabWindowTitle() const
{
    return m_viewController ? m_viewController->tabWindowTitle() : QString();
}

QString KRVViewControllerTabViewItem::tabTitle() const
{
    return m_viewController ? m_viewController->tabTitle() : QString();
}

bool KRVViewControllerTabViewItem::isDocumentEdited() const
{
    return m_viewController && m_viewController->isDocumentEdited();
}

QIcon KRVViewControllerTabViewItem::tabIcon() const
{
    return m_viewController ? m_viewController->tabIcon() : QIcon();
}

bool KRVViewControllerTabViewItem::isProcessing() const
{
    return m_viewController && m_viewController->isProcessing();
}

// An item outside a tab view, or in one without a tab control, ignores the request.
void KRVViewControllerTabViewItem::tabViewItemDidRequestClose()
{
    if (tabView() && tabView()->tabControl())
        tabView()->tabControl()->closeTab(this);
}
