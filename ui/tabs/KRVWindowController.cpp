/*
 * Gives a window controller its lazily made main window and a KRVWindow object through which that
 * window is addressed. Callers use window(), which answers a substitute set with setWindow and
 * otherwise the own window. Closing through KRVOwnWindow asks the delegate, then announces the
 * close, then closes the widget.
 */
#include "ui/tabs/KRVWindowController.h"

#include "platform/NotificationCenter.h"

#include <QToolBar>

KRVOwnWindow::KRVOwnWindow(KRVWindowController *controller, QMainWindow *window)
    : KRVWindow(controller), m_controller(controller), m_window(window)
{
}

void KRVOwnWindow::performClose()
{
    if (m_delegate && !m_delegate->windowShouldClose(m_controller))
        return;
    close();
}

// Skips the delegate, unlike performClose. The announcement goes out first, while listeners can
// still use the window.
void KRVOwnWindow::close()
{
    if (!m_window)
        return;
    if (m_controller)
        m_controller->postWindowWillClose();
    m_window->close();
}

QString KRVOwnWindow::title() const
{
    return m_window ? m_window->windowTitle() : QString();
}

void KRVOwnWindow::setTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void KRVOwnWindow::setDocumentEdited(bool edited)
{
    if (m_window)
        m_window->setWindowModified(edited);
}

QWidget *KRVOwnWindow::focusWidget()
{
    return m_window ? m_window->focusWidget() : nullptr;
}

void KRVOwnWindow::makeFirstResponder(QWidget *widget)
{
    // A null widget leaves the focus where it is.
    if (widget)
        widget->setFocus();
}

bool KRVOwnWindow::isKeyWindow()
{
    return m_window && m_window->isActiveWindow();
}

void KRVOwnWindow::setReleasedWhenClosed(bool released)
{
    if (m_window)
        m_window->setAttribute(Qt::WA_DeleteOnClose, released);
}

// Looks at direct children only, so a toolbar nested inside the document's content is not taken
// for the window's.
QToolBar *KRVOwnWindow::toolbar() const
{
    return m_window ? m_window->findChild<QToolBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void KRVOwnWindow::setToolbar(QToolBar *toolbar)
{
    if (!m_window)
        return;
    if (QToolBar *old = this->toolbar(); old && old != toolbar) {
        // removeToolBar only hides the bar and takes it out of the layout. The deletion is
        // deferred, so a call coming from one of the old bar's own actions can finish.
        m_window->removeToolBar(old);
        old->deleteLater();
    }
    if (toolbar)
        m_window->addToolBar(toolbar);
}

QString KRVOwnWindow::stringWithSavedFrame() const
{
    if (!m_window)
        return QString();
    // geometry() leaves out the window decoration: a window at 100,80 of size 640x480 gives "100
    // 80 640 480".
    const QRect frame = m_window->geometry();
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

KRVWindowController::KRVWindowController(QObject *parent) : QObject(parent) {}

KRVWindowController::~KRVWindowController()
{
    // The own window is a top-level widget of this controller, not a child object.
    delete m_ownWindow;
}

QMainWindow *KRVWindowController::ownWindow()
{
    // loadWindow is virtual, so the first call must come after the subclass is constructed, or its
    // override is not reached.
    if (!m_ownWindow)
        m_ownWindow = loadWindow();
    return m_ownWindow;
}

// Also creates the own window if there is none yet. The object is a child of the controller and is
// deleted with it.
KRVOwnWindow *KRVWindowController::ownWindowAccess()
{
    if (!m_ownWindowAccess)
        m_ownWindowAccess = new KRVOwnWindow(this, ownWindow());
    return m_ownWindowAccess;
}

KRVWindow *KRVWindowController::window()
{
    // The QPointer turns null when the substitute is deleted, and requests then go to the own
    // window again.
    return m_window ? m_window.data() : ownWindowAccess();
}

void KRVWindowController::setWindow(KRVWindow *window)
{
    m_window = window;
}

void KRVWindowController::postWindowWillClose()
{
    emit windowWillClose();
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("NSWindowWillCloseNotification"),
                                                         QVariant::fromValue<QObject *>(ownWindow()));
}

QMainWindow *KRVWindowController::loadWindow()
{
    auto *window = new QMainWindow;
    // The empty widget gives a tab something to take when a subclass sets no content.
    window->setCentralWidget(new QWidget);
    return window;
}
