#pragma once

#include "tools/ServerMonitor.h"

#include <mutex>

// What the monitor and its worker threads share; a worker keeps it alive after the tab closed.
struct ServerMonitor::Shared
{
    std::mutex running; // one piece of database work at a time, in the order asked
};
