/*
 * Shows a window controller's document in a tab although the tab system knows only view
 * controllers. An adapter answers the tab's questions from the controller and its own window, and
 * lends that window's central widget to the tab. Once the base constructor has built the tab from
 * the adapter, the item installs a forwarder as the controller's window. The destructor undoes
 * this: it resets the window, deletes the forwarder and returns the content.
 */
#include "ui/tabs/KRVWindowControllerTabViewItem.h"

#include "ui/controls/ToolbarView.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/KRVWindowController.h"
#include "ui/tabs/TabControlWindowForwarder.h"

#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The window controller as the tab system sees documents: each question answered from the
// controller or its own window.
class WindowControllerAdapter : public KRVViewController
{
public:
    // Loads the own window at once, because its title and icon signals drive the tab: a new window
    // title becomes tabTitleChanged, which makes the item update its label.
    explicit WindowControllerAdapter(KRVWindowController *controller) : m_controller(controller)
    {
        QMainWindow *own = controller->ownWindow();
        connect(controller, &KRVWindowController::statusStringChanged, this,
                &KRVViewController::statusStringChanged);
        // The controller's progress flag is what the tab shows as processing, so its change signal
        // is mapped to that one.
        connect(controller, &KRVWindowController::statusProgressIndicatorChanged, this,
                &KRVViewController::isProcessingChanged);
        connect(own, &QWidget::windowTitleChanged, this, &KRVViewController::tabTitleChanged);
        connect(own, &QWidget::windowIconChanged, this, &KRVViewController::tabIconChanged);
    }

    // The central widget taken out of the own window, null once given back.
    QWidget *content() const { return m_content; }

    QString tabTitle() const override
    {
        return m_controller ? m_controller->ownWindow()->windowTitle() : QString();
    }
    QIcon tabIcon() const override
    {
        return m_controller ? m_controller->ownWindow()->windowIcon() : QIcon();
    }
    QColor labelColor() const override { return m_controller ? m_controller->labelColor() : QColor(); }
    QString statusString() const override { return m_controller ? m_controller->statusString() : QString(); }
    bool isProcessing() const override { return m_controller && m_controller->statusProgressIndicator(); }
    bool isDocumentEdited() const override { return false; }

    // Puts the question to the delegate of the own window. Without a delegate, or once the
    // controller is gone, the tab may close.
    bool tabShouldClose(KRVTabViewItem *) override
    {
        KRVWindowDelegate *delegate = m_controller ? m_controller->ownWindowAccess()->delegate() : nullptr;
        return !delegate || delegate->windowShouldClose(m_controller);
    }
    bool tabCloseAnswersLater() const override
    {
        KRVWindowDelegate *delegate = m_controller ? m_controller->ownWindowAccess()->delegate() : nullptr;
        return delegate && delegate->windowCloseAnswersLater();
    }
    // Closing a tab does not go through KRVOwnWindow::close, so the announcement that method makes
    // is sent from here.
    void tabWillClose() override
    {
        if (m_controller)
            m_controller->postWindowWillClose();
    }
    // Selecting a tab stands in for activating a window, so the document gets both the main and
    // the key call, in that order.
    void tabDidSelect() override
    {
        if (m_controller) {
            m_controller->windowDidBecomeMain();
            m_controller->windowDidBecomeKey();
        }
    }
    void tabDidUnselect() override
    {
        if (m_controller) {
            m_controller->windowDidResignMain();
            m_controller->windowDidResignKey();
        }
    }
    // Only the key state follows the tab window's activation; the main state changes with the
    // selection.
    void tabWindowDidBecomeKey(QWidget *) override
    {
        if (m_controller)
            m_controller->windowDidBecomeKey();
    }
    void tabWindowDidResignKey(QWidget *) override
    {
        if (m_controller)
            m_controller->windowDidResignKey();
    }

    // The document's own bar wins; failing that, a ToolbarView is made if the own window has a
    // toolbar, and reused on later calls. The item asks while it is being constructed, so the
    // toolbar has to be set before the tab is made.
    QWidget *bottomBarView() override
    {
        if (!m_controller)
            return nullptr;
        if (QWidget *bar = m_controller->bottomBarView())
            return bar;
        if (!m_toolbarView && m_controller->ownWindowAccess()->toolbar())
            m_toolbarView = new ToolbarView(m_controller->ownWindow());
        return m_toolbarView;
    }
    ToolbarView *toolbarView() const { return m_toolbarView; }

protected:
    // The content sits in a container of ours, so the content itself outlives this adapter.
    QWidget *loadView() override
    {
        auto *container = new QWidget;
        auto *layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        if (m_controller) {
            // takeCentralWidget hands over ownership without deleting the widget, and the layout
            // then gives it the container as parent. The window has no central widget until the
            // item's destructor returns it.
            m_content = m_controller->ownWindow()->takeCentralWidget();
            if (m_content)
                layout->addWidget(m_content);
        }
        return container;
    }

private:
    QPointer<KRVWindowController> m_controller;
    // Weak because the document may delete its content while the tab is open; the destructor then
    // has nothing to give back.
    QPointer<QWidget> m_content;
    QPointer<ToolbarView> m_toolbarView;
};

} // namespace

// The adapter has no parent, so the base constructor adopts it. The controller itself serves as
// the identifier, which lets the tab be found by the document it shows.
KRVWindowControllerTabViewItem::KRVWindowControllerTabViewItem(KRVWindowController *controller,
                                                               QObject *parent)
    : KRVViewControllerTabViewItem(new WindowControllerAdapter(controller), controller, parent),
      m_originalWindowController(controller), m_originalWindow(controller->ownWindow()),
      m_originalTitle(controller->ownWindow()->windowTitle()),
      m_originalIcon(controller->ownWindow()->windowIcon()),
      m_originalWindowFrame(controller->ownWindow()->geometry())
{
    // The cast holds because this constructor passed the adapter in. The base has already asked it
    // for the view and the bar, so content() and toolbarView() are filled if the window had any.
    auto *adapter = static_cast<WindowControllerAdapter *>(viewController());
    m_content = adapter->content();
    m_toolbarView = adapter->toolbarView();
    m_forwarder = new TabControlWindowForwarder(this, controller->ownWindowAccess(), controller);
    // From here on the controller's window() answers the forwarder; during the base constructor it
    // was still the own window.
    controller->setWindow(m_forwarder);
    // A controller nobody owns goes with its tab, as a view controller does.
    if (!controller->parent())
        controller->setParent(this);
    connect(controller, &KRVWindowController::labelColorChanged, this, &KRVTabViewItem::serverColorDidChange);
}

// Has to finish before the base destructors run, since ~KRVTabViewItem deletes the tab's widgets
// and would take the borrowed content with them. A controller adopted by the item is still alive
// here and is deleted later, in ~QObject.
KRVWindowControllerTabViewItem::~KRVWindowControllerTabViewItem()
{
    if (m_originalWindowController) {
        disconnect(m_originalWindowController, nullptr, this, nullptr);
        // Reset before the forwarder is deleted, so the controller does not reach it while it is
        // being destroyed.
        m_originalWindowController->setWindow(nullptr);
    }
    delete m_forwarder.data();
    // The controller's pointers into its content stay valid: the content goes back to its window.
    if (m_content && m_originalWindow)
        m_originalWindow->setCentralWidget(m_content);
}
