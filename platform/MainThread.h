#pragma once

#include <functional>

// Work for the main (user interface) thread, sent from any thread.
// Without a QCoreApplication, or when already on the main thread, RunOnMainThreadAndWait runs the
// function at once; RunOnMainThread queues it on the main event loop (at once without an
// application object).
bool IsMainThread();
void RunOnMainThread(std::function<void()> function);
void RunOnMainThreadAndWait(const std::function<void()> &function);

// Runs the function asynchronously on a background thread.
void krv_dispatch_async(std::function<void()> function);
