#pragma once

#include "access/DBSocketAddress.h"
#include "access/SQLEscapeMethods.h"
#include "access/oracle/OracleAPISocket.h"
#include "access/tabu_table.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A stand-in server of its own for each test, with ORACLE_HOME at the stand-in client library.
class OracleStandinTest : public ::testing::Test
{
protected:
    // SetUp calls this through the virtual, so a derived fixture can append accounts to the base
    // list.
    virtual std::vector<std::string> serverArgs() const
    {
        return {"--user", "scott:tiger",         "--user",    "hr:hr",  "--user", "old:secret:expired",
                "--user", "old2:secret:expired", "--warn-on", "WARN_ME"};
    }
    void SetUp() override
    {
        // The final 1 replaces an ORACLE_HOME already set; the change is process-wide and is not
        // undone after the test.
        setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
        server = std::make_unique<korvane::test::StandinServerProcess>(
            korvane::test::TestHomePath() + "/oracle-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            serverArgs());
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(server->start());
    }
    std::shared_ptr<DBSocketAddress> address(const QString &login = "scott",
                                             const QString &password = "tiger") const
    {
        return std::make_shared<DBSocketAddress>(
            QString("demo"), QString("127.0.0.1"), QString::number(server->port()), QString(""), 0,
            QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), login, password,
            QString(""), QByteArray(), false, QString(""));
    }
    std::unique_ptr<korvane::test::StandinServerProcess> server;
};

struct Fetched
{
    // nullopt is a NULL column, distinct from an empty string.
    std::vector<std::vector<std::optional<std::string>>> rows;
};

// Every row of the socket's last result, as the bytes the result reader wrote.
inline Fetched fetchAll(OracleAPISocket &socket, uint64_t batch = 100)
{
    Fetched out;
    std::shared_ptr<DBResult> result = socket.getLastDbResult();
    if (!result)
        return out;
    tabu_table table;
    tabu_table_alloc(&table, static_cast<uint32_t>(result->numberOfColumns()));
    // Rows pile up in the table until a fetch returns zero or less: 250 rows in full batches of
    // 100 take 100, 100, 50, then 0.
    while (result->fetchRowsMaxCount(&table, batch) > 0) {
    }
    for (uint64_t r = 0; r < table.row_count; ++r) {
        tabu_row *row = tabu_table_row(&table, r);
        std::vector<std::optional<std::string>> values;
        // The explicit length keeps zero bytes inside a value.
        for (uint32_t c = 0; c < table.column_count; ++c)
            if (row->values[c])
                values.emplace_back(std::string(row->values[c], row->lengths[c]));
            else
                values.emplace_back(std::nullopt);
        out.rows.push_back(values);
    }
    tabu_table_free(table);
    return out;
}

inline int32_t run(OracleAPISocket &s, const char *sql)
{
    return s.runQuery(sql, strlen(sql));
}

// Returns null if no socket could be created; a failed connect only records a test failure, and
// the unconnected socket is still returned.
inline std::shared_ptr<OracleAPISocket> connected(const std::shared_ptr<DBSocketAddress> &address)
{
    auto socket = OracleAPISocket::create();
    if (!socket)
        return nullptr;
    socket->setSQLEscapeMethods(std::make_shared<OracleEscapeMethods>());
    socket->setDestinationAddress(address.get());
    if (!socket->connect())
        ADD_FAILURE() << socket->getLastErrorMessage().toStdString();
    return socket;
}
