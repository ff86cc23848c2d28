#pragma once

// Tests that read the public material beside the checkout (../shared/corpora) skip when it is missing,
// except in CI (CI=true), where a missing corpus fails the run instead of passing it unseen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace korvane::test {

inline bool CorporaRequired()
{
    const char *ci = std::getenv("CI");
    return ci && (std::string_view(ci) == "true" || std::string_view(ci) == "1");
}

} // namespace korvane::test

// In a test body, where the corpus it needs is missing.
#define KORVANE_SKIP_WITHOUT_CORPORA(reason)                                                                 \
    do {                                                                                                     \
        if (korvane::test::CorporaRequired())                                                                \
            FAIL() << reason << " (CI=true: the shared corpora must be there)";                              \
        GTEST_SKIP() << reason;                                                                              \
    } while (0)
