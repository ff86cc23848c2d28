#pragma once

// The demo schema (login demo/demo, its tables and PL/SQL units) on a stand-in server of the test's
// own, and the address the program's connections use to reach it.

#include "access/DBSocketAddress.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// more: further arguments for the server (--fault-control).
inline std::unique_ptr<korvane::test::StandinServerProcess>
StartDemoStandin(const std::vector<std::string> &more = {})
{
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    const std::string demo = std::string(getenv("KORVANE_SOURCE_DIR")) + "/standins/demo/";
    std::vector<std::string> args{"--user",
                                  "demo:demo",
                                  "--seed",
                                  "demo=" + demo + "demo.sql",
                                  "--seed-statements",
                                  "demo=" + demo + "demo-plsql.sql"};
    args.insert(args.end(), more.begin(), more.end());
    auto server = std::make_unique<korvane::test::StandinServerProcess>(
        korvane::test::TestHomePath() + "/standin-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        args);
    return server->start() ? std::move(server) : nullptr;
}

inline std::shared_ptr<DBSocketAddress> DemoAddress(const korvane::test::StandinServerProcess &server)
{
    return std::make_shared<DBSocketAddress>(
        QString("demo"), QString("127.0.0.1"), QString::number(server.port()), QString(""), 0,
        QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("demo"),
        QString("demo"), QString(""), QByteArray(), false, QString(""));
}
