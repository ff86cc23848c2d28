#pragma once

#include "tools/ServerMonitor.h"

#include "platform/TurnOrder.h"

// What the monitor and its worker threads share; a worker keeps it alive after the tab closed.
struct ServerMonitor::Shared
{
    // One piece of database work at a time, in the order asked: a page never lands over a later one.
    TurnOrder turns;
};
