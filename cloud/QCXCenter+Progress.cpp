// The modal progress window of interactive cloud operations.

#include "cloud/QCXCenter.h"

#include "platform/MainThread.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QProgressBar>
#include <QScreen>

namespace {

// Wakes the main event loop so a loop waiting for more events looks at its condition again.
void WakeMainLoop()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

// Turns the main event loop until the condition holds; the wakes come from WakeMainLoop.
void TurnEventsUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The progress window holds the program while its work runs: Escape and the close button, which
// would end a plain dialog, are refused until the work has ended and the centre closes it.
class ProgressWindow : public QDialog
{
public:
    explicit ProgressWindow(std::function<bool()> workRuns)
        : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint), m_workRuns(std::move(workRuns))
    {
    }
    void reject() override
    {
        if (!m_workRuns())
            QDialog::reject();
    }

private:
    std::function<bool()> m_workRuns;
};

} // namespace

int64_t QCXCenter::progressCount()
{
    std::lock_guard lock(m_progressBarLock);
    return m_progressStackCount;
}

bool QCXCenter::prepareQCXExecWindow(const QString &title)
{
    auto *window = new ProgressWindow([this] { return progressCount() > 0; });
    window->setObjectName(QStringLiteral("QCXProgressWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(300, 50);
    window->setWindowTitle(title);
    window->setWindowModality(Qt::ApplicationModal);
    auto *bar = new QProgressBar(window);
    bar->setGeometry(20, 20, 260, 22);
    bar->setRange(0, 0); // indeterminate
    bar->setTextVisible(false);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    std::lock_guard lock(m_progressBarLock);
    m_progressWnd = window;
    m_progressBar = bar;
    return true;
}

QPointer<QDialog> QCXCenter::lockedProgressWindow()
{
    std::lock_guard lock(m_progressBarLock);
    return m_progressWnd;
}

bool QCXCenter::countProgressShow(const QString &title)
{
    std::lock_guard lock(m_progressBarLock);
    if (m_progressStackCount++ == 0)
        return true;
    // Up already: this show only retitles, and its end is counted with the others.
    RunOnMainThread([window = m_progressWnd, title] {
        if (window)
            window->setWindowTitle(title);
    });
    return false;
}

void QCXCenter::runProgressWindow(const QString &title)
{
    prepareQCXExecWindow(title);
    QPointer<QDialog> window = lockedProgressWindow();
    window->show();
    window->raise();
    window->activateWindow();
    TurnEventsUntil([this] { return progressCount() == 0; });
    // A title the work set just before it ended is queued ahead of the end: shown before the window goes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (window)
        window->close();
}

void QCXCenter::progressBarShowAndRunModalWithTitle(const QString &title)
{
    if (countProgressShow(title))
        runProgressWindow(title);
}

void QCXCenter::progressBarEndAndAbortModal()
{
    {
        std::lock_guard lock(m_progressBarLock);
        if (m_progressStackCount > 0)
            --m_progressStackCount;
    }
    WakeMainLoop();
}

void QCXCenter::progressBarUpdateWindowTitle(const QString &title)
{
    if (progressCount() == 0)
        return;
    // The window is looked up when the title is set: work that starts at once may retitle it before
    // the main thread has made it.
    RunOnMainThread([this, title] {
        if (const QPointer<QDialog> window = lockedProgressWindow())
            window->setWindowTitle(title);
    });
}

void QCXCenter::progressBarWindowHide()
{
    RunOnMainThread([window = lockedProgressWindow()] {
        if (window)
            window->hide();
    });
}

void QCXCenter::progressBarWindowUnhide()
{
    RunOnMainThread([window = lockedProgressWindow()] {
        if (window) {
            window->show();
            window->raise();
            window->activateWindow();
        }
    });
}

void QCXCenter::progressBarWhile(const QString &title, const Dispatch &dispatch,
                                 const std::function<void()> &work)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !IsMainThread() ||
        m_qcxOperationQueue.isCurrent()) {
        work();
        return;
    }
    // The show is counted before the work is handed on, so the work's end cannot come first.
    const bool firstShow = countProgressShow(title);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    dispatch([this, work, ended] {
        work();
        *ended = true;
        progressBarEndAndAbortModal();
    });
    if (firstShow)
        runProgressWindow(title);
    // A show that only retitled returns at once: the caller still gets its work's end.
    TurnEventsUntil([ended] { return ended->load(); });
}

void QCXCenter::progressBarWithTitle(const QString &title, const std::function<void()> &codeBlock)
{
    progressBarWhile(title, serialDispatch(), codeBlock);
}

QCXCenter::Dispatch QCXCenter::serialDispatch()
{
    return [this](std::function<void()> work) { m_qcxOperationQueue.addOperation(std::move(work)); };
}
