/*
 * Base fixture for grid tests that need a real session. A derived fixture calls startServer()
 * first, as connect() needs that server's port, and stores the session in the connection member,
 * which run() and stored() use without checking it.
 */
#pragma once

// A stand-in server of its own for each grid test, connections to it, and the waits of a grid test.

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "standins/StandinServerProcess.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

class StandinGridTest : public ::testing::Test
{
protected:
    // The prefix keeps fixtures apart and the test's name keeps tests apart in the server's path.
    bool startServer(const std::string &prefix, const std::vector<std::string> &arguments)
    {
        setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
        server = std::make_unique<korvane::test::StandinServerProcess>(
            korvane::test::TestHomePath() + "/" + prefix +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            arguments);
        return server->start();
    }
    std::unique_ptr<SQLConnection> connect()
    {
        auto c = std::make_unique<SQLConnection>(3, "127.0.0.1", "s", "s", server->port());
        c->setServiceName("ORCL");
        // A method that returns a value cannot use ASSERT, so a failed connection is reported and
        // still returned.
        EXPECT_TRUE(c->connect()) << c->getLastErrorMessage().toStdString();
        return c;
    }
    void run(const QString &sql)
    {
        std::unique_ptr<SQLResult> r = connection->queryString(sql);
        ASSERT_TRUE(connection->getLastErrorMessage().isEmpty())
            << sql.toStdString() << ": " << connection->getLastErrorMessage().toStdString();
    }
    // One value as another session sees it.
    QString stored(const QString &sql)
    {
        std::unique_ptr<SQLResult> r = connection->queryString(sql);
        const QString value = r ? r->fetchRowAsArray().toList().value(0).toString() : QString("<none>");
        if (r)
            r->fetchIsOver();
        return value;
    }
    void waitWhile(const std::function<bool()> &busy)
    {
        // The wait has a limit and may end while still busy, so the test's own checks must show
        // the outcome.
        RunEventsUntil([&] { return !busy(); }, 20000);
        QApplication::processEvents();
    }

    std::unique_ptr<korvane::test::StandinServerProcess> server;
    std::unique_ptr<SQLConnection> connection;
};
