#pragma once

// The main window of the whole program (its install list) on the demo connection, started for each
// test; the tabs it opened are closed unasked at the end.

#include "MainWindowFixture.h"
#include "program/InstallHooks.h"
#include "query/window/QueryView.h"
#include "support/InstallHooksOnce.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

class DemoProgramWindow : public DemoMainWindow
{
protected:
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        InstallHooksOnce();
        main = started();
    }
    void TearDown() override
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs()) {
            if (auto *query = qobject_cast<QueryView *>(item->identifier()))
                query->setSqlEdited(false);
            if (item->tabView() && item->identifier() != main->controllerObject())
                item->tabView()->tabControl()->closeTab(item);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        DemoMainWindow::TearDown();
    }
    std::unique_ptr<MainWindowUnderTest> main;
};
