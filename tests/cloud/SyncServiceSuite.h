#pragma once

// A test suite that shares one started sync service, reset to empty before each test.

#include "support/SyncServiceProcess.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class SyncServiceSuite : public ::testing::Test
{
protected:
    static void StartService(const std::string &name, std::vector<std::string> args = {})
    {
        service = std::make_unique<korvane::test::SyncServiceProcess>(name, std::move(args));
        ASSERT_TRUE(service->start());
    }
    static void TearDownTestSuite() { service.reset(); }
    void SetUp() override { ASSERT_EQ(service->post("/_test/reset", "{}").first, 200); }

    static inline std::unique_ptr<korvane::test::SyncServiceProcess> service;
};
