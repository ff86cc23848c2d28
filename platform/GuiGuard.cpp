/*
 * Reports server work that starts on the main thread while it is serving an event.
 * GuardedApplication::notify raises a depth counter around event delivery, and GuardServerWork
 * acts only while that counter is above zero and no GuiGuardListedWait is open. Depending on the
 * mode, a case is then printed, handed to the failure callback, or ends the program.
 */
#include "platform/GuiGuard.h"

#include "platform/DialogButtonLook.h"
#include "platform/FileChooserLook.h"
#include "platform/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>

namespace {

std::atomic<GuiGuardMode> g_mode{GuiGuardMode::Off};
std::atomic<GuiGuardFailure> g_failure{nullptr};
std::atomic<int> g_cases{0};
// A depth and not a flag, because a handler can send events or run a nested loop, which enters
// notify again before the outer call returns.
int g_dispatchDepth = 0; // main thread only
int g_listedWaits = 0;   // main thread only

std::string CallSite()
{
    constexpr int kFrames = 48;
    void *frames[kFrames];
    const int count = backtrace(frames, kFrames);
    std::string site;
    if (char **names = backtrace_symbols(frames, count)) {
        // The first two frames are this function and the guard itself.
        for (int i = 2; i < count; ++i)
            site += std::string("    ") + names[i] + "\n";
        // backtrace_symbols allocates one block for the array and its strings, so a single free
        // releases both.
        std::free(names);
    }
    return site;
}

} // namespace

GuiGuardMode GuiGuardModeFromEnvironment(GuiGuardMode fallback)
{
    const char *value = std::getenv("KORVANE_GUI_GUARD");
    if (!value)
        return fallback;
    if (std::strcmp(value, "fail") == 0)
        return GuiGuardMode::Fail;
    if (std::strcmp(value, "report") == 0)
        return GuiGuardMode::Report;
    if (std::strcmp(value, "off") == 0)
        return GuiGuardMode::Off;
    return fallback;
}

void SetGuiGuardMode(GuiGuardMode mode)
{
    g_mode.store(mode);
}

GuiGuardMode CurrentGuiGuardMode()
{
    return g_mode.load();
}

void SetGuiGuardFailure(GuiGuardFailure failure)
{
    g_failure.store(failure);
}

void GuardServerWork(const char *what)
{
    const GuiGuardMode mode = g_mode.load();
    // The thread test comes before the two counters because they are plain ints that other threads
    // must not read.
    if (mode == GuiGuardMode::Off || !IsMainThread() || g_dispatchDepth == 0 || g_listedWaits > 0)
        return;
    ++g_cases;
    const std::string report =
        std::string("server work on the GUI thread (") + what + "), from:\n" + CallSite();
    if (mode == GuiGuardMode::Report) {
        std::fprintf(stderr, "KORVANE_GUI_GUARD: %s", report.c_str());
        return;
    }
    // A callback that returns sends control back to the caller; only without one is the abort
    // below reached.
    if (GuiGuardFailure failure = g_failure.load()) {
        failure(report);
        return;
    }
    std::fprintf(stderr, "KORVANE_GUI_GUARD: %s", report.c_str());
    std::abort();
}

int GuiGuardCases()
{
    return g_cases.load();
}

GuiGuardListedWait::GuiGuardListedWait(const char *where)
{
    (void)where; // the name is for the reader and the check that keeps the list and the notes agreed
    if (IsMainThread())
        ++g_listedWaits;
}

GuiGuardListedWait::~GuiGuardListedWait()
{
    if (IsMainThread())
        --g_listedWaits;
}

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallFileChooserLook(*this);
    InstallDialogButtonLook(*this);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Only the main thread's events count: a worker's own event loop may do server work.
    if (!IsMainThread())
        return QApplication::notify(receiver, event);
    ++g_dispatchDepth;
    struct Leave
    {
        // Lowers the depth once the base notify has returned, or when an exception leaves it.
        ~Leave() { --g_dispatchDepth; }
    } leave;
    return QApplication::notify(receiver, event);
}
