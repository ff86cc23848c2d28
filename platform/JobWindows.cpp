#include "platform/JobWindows.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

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

// A window went: the last one resumes a waiting quit.
void WindowGone()
{
    Registry &r = registry();
    if (!r.resume)
        return;
    QTimer::singleShot(0, [] {
        Registry &later = registry();
        if (!later.resume || !LiveWindows().isEmpty())
            return;
        std::function<void()> resume = std::exchange(later.resume, nullptr);
        resume();
    });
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
