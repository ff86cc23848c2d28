#pragma once

// A designer's save, compile and picker lists run as jobs on its connection's worker: a test that
// pressed Save waits here, bounded, for every designer tab's jobs to end before it looks.

#include "designers/common/ObjectDesignerTab.h"
#include "support/RunEventsUntil.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlViewManager.h"

inline bool AnyDesignerJobOnItsWay()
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

// Yes when they ended in time; the queued answers of the last job are handed over too.
inline bool WaitForDesignerJobs(qint64 milliseconds = 60000)
{
    const bool ended = RunEventsUntil([] { return !AnyDesignerJobOnItsWay(); }, milliseconds);
    EXPECT_TRUE(ended) << "the designers' jobs to end";
    return ended;
}

// Yes once nothing is left on the connection's worker: every late answer was handed over or dropped.
inline bool WorkerIdle(SQLConnectionBase &connection)
{
    SerialWorker &worker = WorkerOfConnection(connection);
    const bool idle = RunEventsUntil([&] { return worker.pending() == 0; }, 60000);
    QCoreApplication::processEvents();
    return idle;
}
