#include "mainwindow/SQLTextWindowsHook.h"

namespace {

SQLTextWindowOpener &executeSQLFileSlot()
{
    static SQLTextWindowOpener opener;
    return opener;
}

SQLTextWindowOpener &serverConsoleSlot()
{
    static SQLTextWindowOpener opener;
    return opener;
}

} // namespace

void InstallExecuteSQLFileWindow(SQLTextWindowOpener opener)
{
    executeSQLFileSlot() = std::move(opener);
}

void InstallServerConsoleWindow(SQLTextWindowOpener opener)
{
    serverConsoleSlot() = std::move(opener);
}

const SQLTextWindowOpener &InstalledExecuteSQLFileWindow()
{
    return executeSQLFileSlot();
}

const SQLTextWindowOpener &InstalledServerConsoleWindow()
{
    return serverConsoleSlot();
}
