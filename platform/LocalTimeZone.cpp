#include "platform/LocalTimeZone.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

void HoldSystemTimeZoneForTheRun()
{
    // ":path" reads the same file as no TZ at all.
    static constexpr char kSystemZone[] = ":/etc/localtime";
    if (std::getenv("TZ") || ::access(kSystemZone + 1, R_OK) != 0)
        return;
    ::setenv("TZ", kSystemZone, 0);
    tzset();
}
