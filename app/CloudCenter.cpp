#include "app/CloudCenter.h"

#include <atomic>

namespace {

// Read from worker threads too (saved queries load off the main thread).
std::atomic<CloudCenter *> g_cloudCenter{nullptr};

} // namespace

CloudCenter *SharedCloudCenter()
{
    return g_cloudCenter.load();
}

void SetCloudCenter(CloudCenter *center)
{
    g_cloudCenter.store(center);
}
