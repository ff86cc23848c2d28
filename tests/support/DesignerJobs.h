#pragma once

// A designer's save, compile and picker lists run as jobs on its connection's worker: a test that
// pressed Save waits here, bounded, for every designer tab's jobs to end before it looks. Compiled
// once in the designers' test library, so that a test sees no designer's header through it.

#include "support/RunEventsUntil.h"

#include <QtGlobal>

class SQLConnectionBase;

bool AnyDesignerJobOnItsWay();

// Yes when they ended in time; the queued answers of the last job are handed over too.
bool WaitForDesignerJobs(qint64 milliseconds = 60000);

// Yes once nothing is left on the connection's worker: every late answer was handed over or dropped.
bool WorkerIdle(SQLConnectionBase &connection);
