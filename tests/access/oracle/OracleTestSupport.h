#pragma once

#include "access/DBSocketAddress.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// A stand-in server of its own for each test, with ORACLE_HOME at the stand-in client library.
class OracleStandinTest : public ::testing::Test
{
protected:
    virtual std::vector<std::string> serverArgs() const
    {
        return {"--user", "scott:tiger", "--user", "hr:hr", "--user", "old:secret:expired", "--user", "old2:secret:expired", "--warn-on", "WARN_ME"};
    }
    void SetUp() override
    {
        setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
        server = std::make_unique<korvane::test::StandinServerProcess>(
            korvane::test::TestHomePath() + "/oracle-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            serverArgs());
        ASSERT_TRUE(server->start());
    }
    std::shared_ptr<DBSocketAddress> address(const QString &login = "scott", const QString &password = "tiger") const
    {
        return std::make_shared<DBSocketAddress>(QString("demo"), QString("127.0.0.1"), QString::number(server->port()),
                                                 QString(""), 0, QString("ORCL"), QString("SERVICE_NAME"), 0, false,
                                                 QString(""), 0, QString(""), login, password, QString(""), QByteArray(),
                                                 false, QString(""));
    }
    std::unique_ptr<korvane::test::StandinServerProcess> server;
};
