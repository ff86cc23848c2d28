#include "app/CloudCenter.h"

#include "platform/Hook.h"

#include <atomic>

namespace {

// Read from worker threads too (saved queries load off the main thread).
Hook<CloudCenter *> g_cloudCenter("CloudCenter");
std::atomic<bool> g_withoutUserInterface{false};

} // namespace

CloudCenter *SharedCloudCenter()
{
    return g_cloudCenter.get();
}

void SetCloudCenter(CloudCenter *center)
{
    g_cloudCenter.set(center);
}

void SetCloudRunsWithoutUserInterface(bool on)
{
    g_withoutUserInterface = on;
}

bool CloudRunsWithoutUserInterface()
{
    return g_withoutUserInterface;
}
