#include "platform/JobWindows.h"

#include "platform/Task.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

constexpr int kRetryMs = 10;

struct Registry
{
    QList<QPointer<QWidget>> windows;
    std::function<void()> resume; // set while a quit waits for the windows
    bool refused = false;         // a window's user refused during the current ask
};

Registry &registry()
{
    static Registry r;
    return r;
}

// A window counts until it is destroyed: a closed one whose job still ends (a dump's hidden progress
// window, a wizard closing once its run ended) keeps the quit waiting.
QList<QWidget *> LiveWindows()
{
    QList<QWidget *> live;
    registry().windows.removeIf([](const QPointer<QWidget> &w) { return !w; });
    for (const QPointer<QWidget> &window : registry().windows)
        live.append(window);
    return live;
}

// Resumes a waiting quit once no registered window is left. Never inside a command's wait for a
// worker (the refresh an import posts at its end waits so): the quit would take the main window down
// under it; it is tried again once that wait is over.
void ResumeWhenGone()
{
    Registry &r = registry();
    if (!r.resume || !LiveWindows().isEmpty())
        return;
    if (WorkerWaitScope::isOpen()) {
        QTimer::singleShot(kRetryMs, [] { ResumeWhenGone(); });
        return;
    }
    std::function<void()> resume = std::exchange(r.resume, nullptr);
    resume();
}

// A window went: posted behind whatever its job posted before it was joined.
void WindowGone()
{
    if (registry().resume)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { ResumeWhenGone(); }, Qt::QueuedConnection);
}

} // namespace

namespace JobWindows {

void Add(QWidget *window)
{
    if (!window)
        return;
    registry().windows.append(window);
    QObject::connect(window, &QObject::destroyed, [] { WindowGone(); });
}

bool CloseAllForQuit(std::function<void()> resume)
{
    Registry &r = registry();
    r.resume = nullptr;
    r.refused = false;
    // Each close may ask in a modal run of its own, during which windows come and go.
    QList<QPointer<QWidget>> asked;
    for (QWidget *window : LiveWindows())
        if (window->isVisible())
            asked.append(window);
    for (const QPointer<QWidget> &window : asked) {
        if (window)
            window->close();
        if (r.refused)
            return false;
    }
    if (LiveWindows().isEmpty())
        return true;
    // The rest go once their jobs ended, or their users still answer a question opened for the close.
    r.resume = std::move(resume);
    return false;
}

void CloseRefused()
{
    Registry &r = registry();
    r.refused = true;
    r.resume = nullptr;
}

} // namespace JobWindows
