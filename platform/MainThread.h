#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Work for the main (user interface) thread, sent from any thread.
// Without a QCoreApplication, or when already on the main thread, RunOnMainThreadAndWait runs the
// function at once; RunOnMainThread queues it on the main event loop (at once without an
// application object).
bool IsMainThread();
void RunOnMainThread(std::function<void()> function);
void RunOnMainThreadAndWait(const std::function<void()> &function);
// On the main thread, while it waits for a thread to end: runs the calls threads wait for in
// RunOnMainThreadAndWait, and nothing else of the event loop. Yes when one ran.
bool ServeWaitedCalls();
// Joins the thread; on the main thread it serves the waited calls until the thread sets ended (its
// last act), so a thread that waits for the main thread, itself or through a helper thread it joins,
// cannot hold the join for ever.
void JoinServingWaitedCalls(std::thread &thread, const std::atomic<bool> &ended);

// Runs the function asynchronously on a background thread of the program's own pool, never on Qt's
// global one: Qt's image work runs there while the main thread waits for it, and these functions may
// wait for the main thread.
void krv_dispatch_async(std::function<void()> function);
// Waits until no dispatched function runs or waits to run, serving the waited calls meanwhile on the
// main thread; false when timeoutMs ran out first (-1: no bound).
bool WaitForDispatchedWork(int timeoutMs = -1);
