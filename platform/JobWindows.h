#pragma once

// The windows of their own (not tabs) that run a job moving data: the export and import wizards, the
// dump's progress window. A quit asks each of them as closing it asks (its own question, its own
// answer), since a quit sends them no close event (Qt 6.4) and their jobs were cut without a word.
// The tabs (transfer, synchronisation) are asked by the tab system's close run.

#include <QWidget>
#include <functional>

namespace JobWindows {

// Registers a window for as long as it lives.
void Add(QWidget *window);
// Closes every registered window that is shown, as the user's close does, on the main thread. Yes
// when none is left; no when one refused, or while one is still there (it goes once its job ended,
// or its user still answers): then resume runs (queued, once) after the last of them was destroyed,
// unless a window's user refused meanwhile.
bool CloseAllForQuit(std::function<void()> resume);
// A window's user kept it, job and all: a quit waiting for the windows is called off.
void CloseRefused();

} // namespace JobWindows
