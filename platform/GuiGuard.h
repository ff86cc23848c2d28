#pragma once

// The GUI thread never waits on the server. While the main thread serves an event (a click, a key, a
// timer, a job's done step), a statement sent or a connection opened on it is reported with its call
// site, unless a wait listed in tests/layers/check_gui_waits.py is open around it (GuiGuardListedWait).
// KORVANE_GUI_GUARD chooses: `fail` (the test programs' default) fails the running test, `report`
// prints each case, `off` (the program's default) looks at nothing.

#include <QApplication>
#include <string>

enum class GuiGuardMode { Off, Report, Fail };

// The mode KORVANE_GUI_GUARD names; the fallback when it names none.
GuiGuardMode GuiGuardModeFromEnvironment(GuiGuardMode fallback);
void SetGuiGuardMode(GuiGuardMode mode);
GuiGuardMode CurrentGuiGuardMode();

// In `fail` mode the report goes here (a test fails the running test); without one the program aborts.
using GuiGuardFailure = void (*)(const std::string &report);
void SetGuiGuardFailure(GuiGuardFailure failure);

// Called where server work starts: reports when the main thread runs it while serving an event.
void GuardServerWork(const char *what);
// How many cases were reported or failed since the start.
int GuiGuardCases();

// Opened around one of the listed waits that may run server work on the main thread; `where` is the
// file the list names.
class GuiGuardListedWait
{
public:
    explicit GuiGuardListedWait(const char *where);
    ~GuiGuardListedWait();
    GuiGuardListedWait(const GuiGuardListedWait &) = delete;
    GuiGuardListedWait &operator=(const GuiGuardListedWait &) = delete;
};

// The application object: it knows when the main thread serves an event.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
