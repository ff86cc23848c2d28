#include "support/DesignerJobs.h"

#include "access/ConnectionWorker.h"
#include "designers/common/ObjectDesignerTab.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

bool AnyDesignerJobOnItsWay()
{
    TabControlViewManager *tabs = TabControlViewManager::sharedInstance();
    if (!tabs)
        return false;
    for (KRVTabViewItem *item : tabs->allTabs())
        if (auto *designer = qobject_cast<ObjectDesignerTab *>(item->identifier()))
            if (designer->isProcessing())
                return true;
    return false;
}

bool WaitForDesignerJobs(qint64 milliseconds)
{
    const bool ended = RunEventsUntil([] { return !AnyDesignerJobOnItsWay(); }, milliseconds);
    EXPECT_TRUE(ended) << "the designers' jobs to end";
    return ended;
}

bool WorkerIdle(SQLConnectionBase &connection)
{
    SerialWorker &worker = WorkerOfConnection(connection);
    const bool idle = RunEventsUntil([&] { return worker.pending() == 0; }, 60000);
    QCoreApplication::processEvents();
    return idle;
}
