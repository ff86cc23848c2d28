#include "mainwindow/SQLTextWindowsHook.h"

#include "platform/Hook.h"

namespace {

Hook<SQLTextWindowOpener> g_executeSQLFile("ExecuteSQLFileWindow");
Hook<SQLTextWindowOpener> g_serverConsole("ServerConsoleWindow");

} // namespace

void InstallExecuteSQLFileWindow(SQLTextWindowOpener opener)
{
    g_executeSQLFile.set(std::move(opener));
}

void InstallServerConsoleWindow(SQLTextWindowOpener opener)
{
    g_serverConsole.set(std::move(opener));
}

SQLTextWindowOpener InstalledExecuteSQLFileWindow()
{
    return g_executeSQLFile.get();
}

SQLTextWindowOpener InstalledServerConsoleWindow()
{
    return g_serverConsole.get();
}
