#pragma once

// For the length of a test's scope, server work the GUI thread starts while it serves an event fails the
// test, whatever KORVANE_GUI_GUARD says: a window's job that should run on the worker and does not is
// caught even where the suite only reports.

#include "platform/GuiGuard.h"

class GuiThreadWatched
{
public:
    GuiThreadWatched() : m_before(CurrentGuiGuardMode()) { SetGuiGuardMode(GuiGuardMode::Fail); }
    ~GuiThreadWatched() { SetGuiGuardMode(m_before); }
    GuiThreadWatched(const GuiThreadWatched &) = delete;
    GuiThreadWatched &operator=(const GuiThreadWatched &) = delete;

private:
    GuiGuardMode m_before;
};
