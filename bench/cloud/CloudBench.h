#pragma once
// What the cloud benchmarks share: their clock and a signed-in account at a started local service.

#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace korvane::bench {

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Starts the service, makes bench@example.com and signs the centre in to it; false when any step fails.
inline bool SignedInAtService(korvane::test::SyncServiceProcess &service, const char *password)
{
    return service.start() &&
           service.post("/_test/account",
                        nlohmann::json{{"name", "bench@example.com"}, {"password", password}}.dump())
                   .first == 200 &&
           korvane::test::SignInCenter(service.address(), "bench@example.com", password) == QCX_OK;
}

} // namespace korvane::bench
