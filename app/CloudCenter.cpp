#include "app/CloudCenter.h"

#include "platform/Hook.h"

namespace {

// Read from worker threads too (saved queries load off the main thread).
Hook<CloudCenter *> g_cloudCenter("CloudCenter");

} // namespace

CloudCenter *SharedCloudCenter()
{
    return g_cloudCenter.get();
}

void SetCloudCenter(CloudCenter *center)
{
    g_cloudCenter.set(center);
}
