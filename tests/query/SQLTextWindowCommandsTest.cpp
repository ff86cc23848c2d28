// The main window's File menu offers the two windows once the program has installed them, and opens
// them on the selected connection only.

#include "KorvaneMainResourcesLookups.h"
#include "mainwindow/MainWindowUnderTest.h"
#include "query/ExecuteBatch.h"
#include "query/SQLTextWindows.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SQLTextWindowCommands, FileMenuOffersBothWindowsOnTheSelection)
{
    InstallSQLTextWindows();
    auto main = std::make_unique<MainWindowUnderTest>();
    main->awakeFromNib();
    QMenu *file = ResourcesFileMenu(main->resources());
    ASSERT_TRUE(file);
    QAction *execute = nullptr;
    QAction *console = nullptr;
    for (QAction *action : file->actions()) {
        if (action->text() == QString::fromUtf8("Execute SQL File\xE2\x80\xA6"))
            execute = action;
        if (action->text() == QString::fromUtf8("Console\xE2\x80\xA6"))
            console = action;
    }
    ASSERT_TRUE(execute);
    ASSERT_TRUE(console);
    // Nothing selected: nothing opens.
    execute->trigger();
    console->trigger();
    QApplication::processEvents();
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ExecuteBatch *>(widget));
    main->window()->close();
}

} // namespace
