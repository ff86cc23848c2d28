#pragma once

// A stand-in server of its own per test case, with scott (the user given as flags) and hr, and an
// Oracle connection object on it; the banners of the releases the tests run on.

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using korvane::test::StandinServerProcess;

const char *const kBanner817 = "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production";
const char *const kBanner92 = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";
const char *const kBanner102 = "Oracle Database 10g Enterprise Edition Release 10.2.0.4.0 - 64bit Production";
const char *const kBanner112 = "Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production";

class OracleServerOnStandin : public ::testing::Test
{
protected:
    void SetUp() override { setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1); }
    std::shared_ptr<TAdmServer_oracle> open(const std::string &banner, const std::string &scottFlags = "",
                                            const std::vector<std::string> &serverOptions = {})
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string scott = "scott:tiger";
        if (!scottFlags.empty())
            scott += ":" + scottFlags;
        m_server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/oracle-" + name + "-" + std::to_string(++m_count), [&] {
                std::vector<std::string> options{"--banner", banner, "--user", scott, "--user", "hr:hr"};
                options.insert(options.end(), serverOptions.begin(), serverOptions.end());
                return options;
            }());
        if (!m_server->start())
            return nullptr;
        return newServerObject();
    }
    // A new server object for the running stand-in, scott's address set, not yet connected.
    std::shared_ptr<TAdmServer_oracle> newServerObject() const
    {
        auto server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
        server->setName("demo");
        server->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
            QString("demo"), QString("127.0.0.1"), QString::number(m_server->port()), QString(""), 0,
            QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("scott"),
            QString("tiger"), QString(""), QByteArray(), false, QString("")));
        return server;
    }
    StandinServerProcess *process() const { return m_server.get(); }
    // The server's schema of the name after logging in, activated; null when either fails.
    static std::shared_ptr<TAdmSchema_oracle> activeSchema(const std::shared_ptr<TAdmServer_oracle> &server,
                                                           const QString &name)
    {
        if (!server || !server->Activate())
            return nullptr;
        server->GetSchemas(true);
        auto schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase(name));
        if (schema)
            schema->Activate();
        return schema;
    }
    // Runs a statement on the server's connection; answers the server's message (empty on success).
    static QString runStatement(TAdmServer_oracle &server, const QString &statement)
    {
        SQLConnectionBase *c = server.sqlConnection().get();
        c->_clearErrorBuffer();
        c->queryString(statement);
        return c->getLastErrorMessage();
    }

private:
    std::unique_ptr<StandinServerProcess> m_server;
    int m_count = 0;
};

} // namespace
