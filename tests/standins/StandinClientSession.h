#pragma once

// A client of the stand-in server through the stand-in client library's own entry points, and the
// fixture that starts a server with the users the client tests log in as.

#include "access/oracle/OracleClientAPI.h"
#include "standins/StandinServerProcess.h"
#include "standins/wire/Wire.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#define STANDIN_DECL(ret, name, params) extern "C" ret name params;
KRV_OCI_ENTRY_POINTS(STANDIN_DECL)

namespace korvane::test {

struct Client
{
    OCIEnv *env = nullptr;
    OCIError *err = nullptr;
    OCIServer *srv = nullptr;
    OCISvcCtx *svc = nullptr;
    OCISession *ses = nullptr;

    explicit Client(ub2 charset = OCI_UTF8_CHARSET_ID)
    {
        OCIEnvNlsCreate(&env, OCI_THREADED | OCI_OBJECT, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                        charset, charset);
        OCIHandleAlloc(env, reinterpret_cast<void **>(&err), OCI_HTYPE_ERROR, 0, nullptr);
    }
    ~Client()
    {
        if (ses) {
            OCISessionEnd(svc, err, ses, OCI_DEFAULT);
            OCIServerDetach(srv, err, OCI_DEFAULT);
        }
        // A failed attach or login still leaves the handles made before it.
        if (ses)
            OCIHandleFree(ses, OCI_HTYPE_SESSION);
        if (svc)
            OCIHandleFree(svc, OCI_HTYPE_SVCCTX);
        if (srv)
            OCIHandleFree(srv, OCI_HTYPE_SERVER);
        OCIHandleFree(err, OCI_HTYPE_ERROR);
        OCIHandleFree(env, OCI_HTYPE_ENV);
    }

    sword connect(const std::string &where, const std::string &user, const std::string &password)
    {
        OCIHandleAlloc(env, reinterpret_cast<void **>(&srv), OCI_HTYPE_SERVER, 0, nullptr);
        sword rc = OCIServerAttach(srv, err, reinterpret_cast<const OraText *>(where.c_str()),
                                   static_cast<sb4>(where.size()), OCI_DEFAULT);
        if (rc != OCI_SUCCESS)
            return rc;
        OCIHandleAlloc(env, reinterpret_cast<void **>(&svc), OCI_HTYPE_SVCCTX, 0, nullptr);
        OCIAttrSet(svc, OCI_HTYPE_SVCCTX, srv, 0, OCI_ATTR_SERVER, err);
        OCIHandleAlloc(env, reinterpret_cast<void **>(&ses), OCI_HTYPE_SESSION, 0, nullptr);
        OCIAttrSet(svc, OCI_HTYPE_SVCCTX, ses, 0, OCI_ATTR_SESSION, err);
        OCIAttrSet(ses, OCI_HTYPE_SESSION, const_cast<char *>(user.data()), static_cast<ub4>(user.size()),
                   OCI_ATTR_USERNAME, err);
        OCIAttrSet(ses, OCI_HTYPE_SESSION, const_cast<char *>(password.data()),
                   static_cast<ub4>(password.size()), OCI_ATTR_PASSWORD, err);
        return OCISessionBegin(svc, err, ses, OCI_CRED_RDBMS, OCI_DEFAULT);
    }

    std::string error(sb4 *code = nullptr)
    {
        OraText buf[1024] = {0};
        sb4 c = 0;
        OCIErrorGet(err, 1, nullptr, &c, buf, sizeof buf, OCI_HTYPE_ERROR);
        if (code)
            *code = c;
        return reinterpret_cast<char *>(buf);
    }

    OCIStmt *prepare(const std::string &sql)
    {
        OCIStmt *st = nullptr;
        OCIHandleAlloc(env, reinterpret_cast<void **>(&st), OCI_HTYPE_STMT, 0, nullptr);
        OCIStmtPrepare(st, err, reinterpret_cast<const OraText *>(sql.c_str()), static_cast<ub4>(sql.size()),
                       OCI_NTV_SYNTAX, OCI_DEFAULT);
        return st;
    }

    sword run(const std::string &sql)
    {
        OCIStmt *st = prepare(sql);
        sword rc = OCIStmtExecute(svc, st, err, 1, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return rc;
    }

    // Runs and commits one statement: its error number (0 when it ran) and the rows it changed.
    std::pair<sb4, ub4> runCounted(const std::string &sql)
    {
        OCIStmt *st = prepare(sql);
        sb4 code = 0;
        ub4 rows = 0;
        if (OCIStmtExecute(svc, st, err, 1, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS) != OCI_SUCCESS)
            error(&code);
        else
            OCIAttrGet(st, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, err);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return {code, rows};
    }

    // The first column of the first row as text.
    std::string scalar(const std::string &sql)
    {
        OCIStmt *st = prepare(sql);
        char buf[4096] = {0};
        sb2 ind = 0;
        ub2 len = 0;
        std::string out = "<error>";
        if (OCIStmtExecute(svc, st, err, 0, 0, nullptr, nullptr, OCI_DEFAULT) == OCI_SUCCESS) {
            OCIDefine *d = nullptr;
            OCIDefineByPos(st, &d, err, 1, buf, sizeof buf, SQLT_STR, &ind, &len, nullptr, OCI_DEFAULT);
            sword rc = OCIStmtFetch2(st, err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
            out = rc == OCI_SUCCESS ? (ind == -1 ? "<null>" : std::string(buf, len)) : "<none>";
        }
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return out;
    }

    // The first column of every row as text.
    std::vector<std::string> column(const std::string &sql)
    {
        OCIStmt *st = prepare(sql);
        char buf[4096] = {0};
        sb2 ind = 0;
        ub2 len = 0;
        std::vector<std::string> out;
        if (OCIStmtExecute(svc, st, err, 0, 0, nullptr, nullptr, OCI_DEFAULT) == OCI_SUCCESS) {
            OCIDefine *d = nullptr;
            OCIDefineByPos(st, &d, err, 1, buf, sizeof buf, SQLT_STR, &ind, &len, nullptr, OCI_DEFAULT);
            while (OCIStmtFetch2(st, err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT) == OCI_SUCCESS)
                out.push_back(ind == -1 ? "<null>" : std::string(buf, len));
        }
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return out;
    }
};

// What a block said through a SAY procedure that appends to a table SAID (N, LINE), its lines joined
// by "|" and the table emptied; or the first line of the block's error.
inline std::string SaidOrError(Client &c, const std::string &block)
{
    if (c.run(block) != OCI_SUCCESS) {
        const std::string error = c.error();
        return error.substr(0, error.find("\nORA-06512"));
    }
    std::string said;
    for (const std::string &line : c.column("SELECT LINE FROM SAID ORDER BY N"))
        said += (said.empty() ? "" : "|") + line;
    c.run("DELETE FROM SAID");
    return said;
}

// A stored object's USER_OBJECTS status (VALID, INVALID), empty when there is none.
inline std::string ObjectStatus(Client &c, const std::string &name, const std::string &type)
{
    return c.scalar("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = '" + name + "' AND OBJECT_TYPE = '" +
                    type + "'");
}

// A login frame of the wire itself, for tests of the server's own answers.
inline standin::Writer loginRequest(const std::string &user, const std::string &password)
{
    standin::Writer login;
    login.u8(static_cast<uint8_t>(standin::Op::Login)).str(user).str(password).u8(0).str("").u32(0);
    return login;
}

// Every row of a statement, its columns as text joined by "|" (NULL as "<null>"); "<error>" when it
// fails.
inline std::vector<std::string> rowsOf(Client &c, const std::string &sql)
{
    OCIStmt *st = c.prepare(sql);
    std::vector<std::string> out;
    if (OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT) != OCI_SUCCESS) {
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return {"<error> " + c.error()};
    }
    ub4 count = 0;
    OCIAttrGet(st, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, c.err);
    std::vector<std::array<char, 512>> buffers(count);
    std::vector<sb2> indicators(count);
    std::vector<ub2> lengths(count);
    for (ub4 i = 0; i < count; ++i) {
        OCIDefine *d = nullptr;
        OCIDefineByPos(st, &d, c.err, i + 1, buffers[i].data(), sizeof buffers[i], SQLT_STR, &indicators[i],
                       &lengths[i], nullptr, OCI_DEFAULT);
    }
    while (OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT) == OCI_SUCCESS) {
        std::string row;
        for (ub4 i = 0; i < count; ++i)
            row += (i ? "|" : "") +
                   (indicators[i] == -1 ? std::string("<null>") : std::string(buffers[i].data(), lengths[i]));
        out.push_back(row);
    }
    OCIHandleFree(st, OCI_HTYPE_STMT);
    return out;
}

class StandinClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "scott:tiger", "--user", "old:secret:expired", "--user",
                                     "hr:hr"});
        ASSERT_TRUE(server->start());
    }
    std::unique_ptr<StandinServerProcess> server;
};

// The same on an 11.2 server.
class StandinClient112 : public ::testing::Test
{
protected:
    void SetUp() override;
    std::unique_ptr<StandinServerProcess> server;
};

// The ORA number a statement answers, 0 when it runs.
inline sb4 statementFailure(Client &c, const std::string &sql)
{
    sb4 code = 0;
    if (c.run(sql) != OCI_SUCCESS)
        c.error(&code);
    return code;
}

// A change, the ORA number and row count it answers, and a table's rows after it (a column of
// "ID:..." texts joined by blanks).
struct ChangeRow
{
    const char *sql;
    sb4 code;
    ub4 rows;
    const char *table;
};

// Runs the rows in order, reading the table with tableQuery after each.
inline void expectChanges(Client &c, const std::vector<ChangeRow> &rows, const std::string &tableQuery)
{
    for (const ChangeRow &k : rows) {
        SCOPED_TRACE(k.sql);
        const auto [code, count] = c.runCounted(k.sql);
        EXPECT_EQ(code, k.code) << c.error();
        EXPECT_EQ(count, k.rows);
        std::string table;
        for (const std::string &row : c.column(tableQuery))
            table += (table.empty() ? "" : " ") + row;
        EXPECT_EQ(table, k.table);
    }
}

// The banner of an 11.2 server, for what is about that release: the stand-in reports 19c unless told.
inline constexpr const char *kRelease112Banner =
    "Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production";

// The banner of a 12c server: the stand-in then takes that release's forms.
inline constexpr const char *kRelease12cBanner =
    "Oracle Database 12c Enterprise Edition Release 12.2.0.1.0 - 64bit Production";

inline void StandinClient112::SetUp()
{
    server = std::make_unique<StandinServerProcess>(
        korvane::test::TestHomePath() + "/standin-112-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        std::vector<std::string>{"--user", "scott:tiger", "--banner", kRelease112Banner});
    ASSERT_TRUE(server->start());
}

// A 12c stand-in of its own for each test, in a folder named after the test, with scott connected as c.
class Standin12cSession : public ::testing::Test
{
protected:
    explicit Standin12cSession(const char *folder) : m_folder(folder) {}
    void SetUp() override
    {
        server = std::make_unique<StandinServerProcess>(
            TestHomePath() + "/" + m_folder + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "scott:tiger", "--banner", kRelease12cBanner});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    }
    std::unique_ptr<StandinServerProcess> server;
    Client c;

private:
    const char *m_folder;
};

} // namespace korvane::test
