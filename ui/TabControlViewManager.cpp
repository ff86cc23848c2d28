/*
 * Keeps the shared manager as an atomic pointer; setting another one neither deletes nor takes
 * ownership of the old.
 */
#include "ui/TabControlViewManager.h"

#include <atomic>

namespace {
std::atomic<TabControlViewManager *> g_sharedManager{nullptr};
}

TabControlViewManager *TabControlViewManager::sharedInstance()
{
    return g_sharedManager.load();
}

void TabControlViewManager::setSharedInstance(TabControlViewManager *manager)
{
    g_sharedManager.store(manager);
}
