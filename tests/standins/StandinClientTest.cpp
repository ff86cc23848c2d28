// The stand-in client library against the stand-in server, through the library's own entry points.

#include "access/oracle/OracleClientAPI.h"
#include "standins/StandinClientSession.h"
#include "standins/StandinServerProcess.h"
#include "standins/wire/Wire.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;
using korvane::test::StandinServerProcess;

TEST_F(StandinClient, LoginErrors)
{
    struct Row
    {
        const char *name;
        std::string where;
        const char *user, *password;
        sb4 code;
    };
    // The first two rows fail while attaching, before a session handle exists; the others reach
    // the server and fail at the logon. A wrong password and an unknown user share 1017, so the
    // answer does not tell which of the two was wrong, while 28001 needs the right password of the
    // expired account.
    const Row rows[] = {
        {"no listener",
         "(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=127.0.0.1)(PORT=" +
             std::to_string(StandinServerProcess::unusedPort()) + "))(CONNECT_DATA=(SERVICE_NAME=X)))",
         "scott", "tiger", 12541},
        {"unknown net service name", "NOSUCHNAME", "scott", "tiger", 12154},
        {"wrong password", server->descriptor(), "scott", "lion", 1017},
        {"unknown user", server->descriptor(), "nobody", "x", 1017},
        {"expired password", server->descriptor(), "old", "secret", 28001},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A Client serves one connect: connect() allocates its handles anew without freeing
        // earlier ones, so each row takes a new object.
        Client c;
        EXPECT_EQ(c.connect(r.where, r.user, r.password), OCI_ERROR);
        sb4 code = 0;
        std::string text = c.error(&code);
        EXPECT_EQ(code, r.code);
        char prefix[16];
        // The number is padded to five digits, so 1017 must appear as "ORA-01017: ". That is 11
        // characters and a terminator, which fits the 16 bytes.
        snprintf(prefix, sizeof prefix, "ORA-%05d: ", r.code);
        EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
    }
}

// --fail-logon NUMBER[:TEXT] refuses every logon, good password or not, with exactly that error.
TEST(StandinFailLogon, EveryLogonFailsWithTheGivenError)
{
    // The last row gives a number without a text. The client must then report that number with an
    // empty message and not make up a text of its own.
    const struct
    {
        const char *argument;
        sb4 code;
        const char *text;
    } rows[] = {
        {"12514:ORA-12514: TNS:listener does not currently know of service requested in connect descriptor",
         12514, "ORA-12514: TNS:listener does not currently know of service requested in connect descriptor"},
        {"28000:ORA-28000: the account is locked", 28000, "ORA-28000: the account is locked"},
        {"1017", 1017, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.argument);
        StandinServerProcess server(korvane::test::TestHomePath() + "/standin-fail-" + std::to_string(r.code),
                                    {"--user", "scott:tiger", "--fail-logon", r.argument});
        ASSERT_TRUE(server.start());
        // "tiger" is the right password and "lion" a wrong one; both must meet the configured
        // error, which shows that it does not depend on the password check.
        for (const char *password : {"tiger", "lion"}) {
            Client c;
            EXPECT_EQ(c.connect(server.descriptor(), "scott", password), OCI_ERROR);
            sb4 code = 0;
            // The call fills code as well as returning the text, so it has to come before the
            // comparison of code below.
            EXPECT_EQ(c.error(&code), r.text);
            EXPECT_EQ(code, r.code);
        }
    }
}

TEST_F(StandinClient, ExpiredPasswordChangeLogsIn)
{
    // A refused change leaves the account as it was: still expired under its old password.
    const struct
    {
        const char *name;
        const char *oldPassword, *newPassword;
        int error;
    } refused[] = {
        {"a wrong old password", "guess", "fresh", 1017},
        {"the old password again", "secret", "secret", 28007},
        {"an empty new password", "secret", "", 28007},
    };
    for (const auto &c : refused) {
        Client c1;
        // The logon fails with the expired password, but connect() has by then attached the server
        // and set the session and user on the service context. The password change below works on
        // exactly these handles.
        ASSERT_EQ(c1.connect(server->descriptor(), "old", "secret"), OCI_ERROR);
        EXPECT_EQ(OCIPasswordChange(c1.svc, c1.err, reinterpret_cast<const OraText *>("old"), 3,
                                    reinterpret_cast<const OraText *>(c.oldPassword),
                                    static_cast<ub4>(strlen(c.oldPassword)),
                                    reinterpret_cast<const OraText *>(c.newPassword),
                                    static_cast<ub4>(strlen(c.newPassword)), OCI_AUTH),
                  OCI_ERROR)
            << c.name;
        sb4 code = 0;
        c1.error(&code);
        EXPECT_EQ(code, c.error) << c.name;
        Client again;
        EXPECT_EQ(again.connect(server->descriptor(), "old", c.newPassword), OCI_ERROR) << c.name;
        again.error(&code);
        // The account must still have its old password. Logging on with the refused "secret"
        // therefore finds the right but expired password, 28001, while "fresh" and the empty
        // password are simply wrong, 1017.
        EXPECT_EQ(code, strcmp(c.newPassword, "secret") == 0 ? 28001 : 1017) << c.name;
    }

    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "old", "secret"), OCI_ERROR);
    const char *user = "old", *oldPw = "secret", *newPw = "fresh";
    // OCI_AUTH asks for a logon along with the change, so the same client can run a query right
    // after it without another connect. The lengths 3, 6 and 5 are those of "old", "secret" and
    // "fresh".
    ASSERT_EQ(OCIPasswordChange(c.svc, c.err, reinterpret_cast<const OraText *>(user), 3,
                                reinterpret_cast<const OraText *>(oldPw), 6,
                                reinterpret_cast<const OraText *>(newPw), 5, OCI_AUTH),
              OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(c.scalar("select user from dual"), "OLD");
    Client again;
    // A separate client proves that the new password was stored in the server and not just
    // accepted for the session that changed it.
    EXPECT_EQ(again.connect(server->descriptor(), "old", "fresh"), OCI_SUCCESS) << again.error();
}

TEST_F(StandinClient, NetServiceNameFromTnsnames)
{
    std::string admin = server->dataDir() + "/admin";
    std::filesystem::create_directories(admin);
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before the client looks for it. The comment and the OTHER entry come first
    // so that the lookup has something to pass over.
    std::ofstream(admin + "/tnsnames.ora")
        << "# demo\nOTHER = (DESCRIPTION=(ADDRESS=(HOST=nowhere)(PORT=1)))\n"
        << "ORCL.EXAMPLE =\n  (DESCRIPTION =\n    (ADDRESS = (PROTOCOL = TCP)(HOST = 127.0.0.1)(PORT = "
        << server->port() << "))\n    (CONNECT_DATA = (SERVICE_NAME = ORCL)))\n";
    // The variable belongs to the whole process. It is removed straight after the connect so that
    // later tests do not resolve names through this folder.
    setenv("TNS_ADMIN", admin.c_str(), 1);
    Client c;
    // The file spells the entry ORCL.EXAMPLE, while the client asks for ORCL: a name without its
    // domain must still find it.
    EXPECT_EQ(c.connect("ORCL", "scott", "tiger"), OCI_SUCCESS) << c.error();
    unsetenv("TNS_ADMIN");
    // Two ways of asking for the session id must agree, since callers may use either one.
    EXPECT_EQ(c.scalar("SELECT USERENV('SID') FROM DUAL"),
              c.scalar("SELECT SID FROM V$MYSTAT WHERE ROWNUM = 1"));
}

TEST_F(StandinClient, StatementErrors)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // The table must exist before the rows run: it makes "SELECT B FROM T" fail for its column,
    // 904, and not for its table, 942, and it makes the second CREATE TABLE T fail with 955.
    ASSERT_EQ(c.run("CREATE TABLE T (A NUMBER)"), OCI_SUCCESS) << c.error();
    struct Row
    {
        const char *sql;
        sb4 code;
    } rows[] = {
        {"SELECT * FROM NOPE", 942},
        {"SELECT B FROM T", 904},
        // A quoted name that names no column is no text.
        {"SELECT \"B\" FROM T", 904},
        {"SELECT \"nope\" FROM DUAL", 904},
        {"SELECT A FROM T WHERE \"B\" = 'x'", 904},
        {"FROBNICATE T", 900},
        {"CREATE TABLE T (A NUMBER)", 955},
        {"ALTER SESSION SET CURRENT_SCHEMA = NOBODY", 1435},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.sql);
        OCIStmt *st = c.prepare(r.sql);
        // The prepare's result is not looked at; the refusal is expected from the execute. The
        // error number is read before the statement handle is freed.
        EXPECT_EQ(OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
        sb4 code = 0;
        c.error(&code);
        EXPECT_EQ(code, r.code);
        OCIHandleFree(st, OCI_HTYPE_STMT);
    }
}

// The statement's kind, and so whether it brings rows, is read past leading comments.
TEST_F(StandinClient, StatementKindIsReadPastComments)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // Type 0 stands for text in which no statement begins. An unclosed comment swallows the SELECT
    // behind it, so that row counts as comment to its end.
    struct Row
    {
        const char *sql;
        ub2 type;
    } rows[] = {
        {"-- x\nSELECT 'A' FROM DUAL", OCI_STMT_SELECT},
        {"/* x */ SELECT 'A' FROM DUAL", OCI_STMT_SELECT},
        {"/* a */ -- b\n  /* c\n */ SELECT 'A' FROM DUAL", OCI_STMT_SELECT},
        {"-- only a comment", 0},
        {"/* unclosed SELECT 'A' FROM DUAL", 0},
        {"--x\nCREATE TABLE T (A NUMBER)", OCI_STMT_CREATE},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.sql);
        OCIStmt *st = c.prepare(r.sql);
        ub2 type = 0;
        // The kind is read after the prepare and before any execute, so a caller can decide from
        // it how to run the statement. The CREATE row is prepared and not executed.
        OCIAttrGet(st, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, c.err);
        EXPECT_EQ(type, r.type);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        if (r.type == OCI_STMT_SELECT) {
            EXPECT_EQ(rowsOf(c, r.sql), std::vector<std::string>{"A"});
        }
    }
}

TEST_F(StandinClient, TransactionsAndSchemas)
{
    Client a, b;
    ASSERT_EQ(a.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << a.error();
    ASSERT_EQ(b.connect(server->descriptor(), "hr", "hr"), OCI_SUCCESS) << b.error();
    EXPECT_NE(a.scalar("SELECT USERENV('SID') FROM DUAL"), b.scalar("SELECT USERENV('SID') FROM DUAL"));
    ASSERT_EQ(a.run("CREATE TABLE T (A NUMBER)"), OCI_SUCCESS) << a.error();
    // Without this grant, hr could not count the rows of SCOTT.T below, and the check of
    // uncommitted rows would fail for a different reason.
    ASSERT_EQ(a.run("GRANT SELECT ON T TO hr"), OCI_SUCCESS) << a.error();
    OCIStmt *st = a.prepare("INSERT INTO T VALUES (1)");
    // Executed by hand with OCI_DEFAULT because run() commits on success. The row has to stay
    // uncommitted until the explicit COMMIT, so that the other session sees 0 first and 1
    // afterwards.
    ASSERT_EQ(OCIStmtExecute(a.svc, st, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << a.error();
    OCIHandleFree(st, OCI_HTYPE_STMT);
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM SCOTT.T"), "0"); // not committed yet
    ASSERT_EQ(a.run("COMMIT"), OCI_SUCCESS);
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM SCOTT.T"), "1");
    ASSERT_EQ(b.run("ALTER SESSION SET CURRENT_SCHEMA = SCOTT"), OCI_SUCCESS) << b.error();
    // The unqualified T now resolves in SCOTT. The query on the next line shows that only name
    // resolution moved: USER is still HR.
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM T"), "1");
    EXPECT_EQ(b.scalar("SELECT USERNAME FROM SYS.ALL_USERS WHERE USERNAME = USER"), "HR");
    // A schema's table list, from the session's own schema and from another one.
    const char *list = "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'SCOTT' ORDER BY TABLE_NAME";
    EXPECT_EQ(a.scalar(list), "T");
    // A new hr session is needed because b has switched its current schema to SCOTT. This one
    // still stands in its own schema and must find T through the owner condition alone.
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "hr", "hr"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(c.scalar(list), "T");
}

TEST_F(StandinClient, FetchesOracleForms)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE V (N NUMBER, D DATE, TS TIMESTAMP(6), C CLOB, L LONG)"), OCI_SUCCESS)
        << c.error();
    ASSERT_EQ(c.run("INSERT INTO V VALUES (12.5, TO_DATE('2020-01-01 10:00:00','YYYY-MM-DD HH24:MI:SS'), "
                    "'2021-02-03 04:05:06.250000', 'abcdefghij', 'long text')"),
              OCI_SUCCESS)
        << c.error();
    // The LONG column is left out here and read by a statement of its own below, since it is
    // fetched piece by piece and not into a ready buffer.
    OCIStmt *st = c.prepare("SELECT N, D, TS, C FROM V");
    ASSERT_EQ(OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << c.error();
    ub4 cols = 0;
    OCIAttrGet(st, OCI_HTYPE_STMT, &cols, nullptr, OCI_ATTR_PARAM_COUNT, c.err);
    ASSERT_EQ(cols, 4u);
    ub2 types[4] = {0};
    // The columns are described before anything is defined. Positions count from 1, hence i + 1,
    // and each parameter descriptor is freed once its type has been read.
    for (ub4 i = 0; i < 4; ++i) {
        void *p = nullptr;
        OCIParamGet(st, OCI_HTYPE_STMT, c.err, &p, i + 1);
        OCIAttrGet(p, OCI_DTYPE_PARAM, &types[i], nullptr, OCI_ATTR_DATA_TYPE, c.err);
        OCIDescriptorFree(p, OCI_DTYPE_PARAM);
    }
    EXPECT_EQ(types[0], SQLT_NUM);
    EXPECT_EQ(types[1], SQLT_DAT);
    EXPECT_EQ(types[2], SQLT_TIMESTAMP);
    EXPECT_EQ(types[3], SQLT_CLOB);

    // SQLT_VNU writes a length byte followed by up to 21 bytes of number, which makes 22.
    ub1 num[22];
    OCIDate date;
    OCIDateTime *ts = nullptr;
    OCILobLocator *lob = nullptr;
    // The timestamp and LOB descriptors have to exist before the fetch: the defines below pass the
    // address of the pointer, and the fetch fills the descriptor behind it.
    OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&ts), OCI_DTYPE_TIMESTAMP, 0, nullptr);
    OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&lob), OCI_DTYPE_LOB, 0, nullptr);
    OCIDefine *d[4];
    sb2 ind[4];
    OCIDefineByPos(st, &d[0], c.err, 1, num, sizeof num, SQLT_VNU, &ind[0], nullptr, nullptr, OCI_DEFAULT);
    OCIDefineByPos(st, &d[1], c.err, 2, &date, sizeof date, SQLT_ODT, &ind[1], nullptr, nullptr, OCI_DEFAULT);
    OCIDefineByPos(st, &d[2], c.err, 3, &ts, sizeof ts, SQLT_TIMESTAMP, &ind[2], nullptr, nullptr,
                   OCI_DEFAULT);
    OCIDefineByPos(st, &d[3], c.err, 4, &lob, sizeof lob, SQLT_CLOB, &ind[3], nullptr, nullptr, OCI_DEFAULT);
    ASSERT_EQ(OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT), OCI_SUCCESS) << c.error();
    // The 3 is the length. Each base-100 digit is stored one higher, so 12 becomes 13 and the
    // fraction .50 becomes 51.
    const ub1 expectedNumber[] = {3, 0xC1, 13, 51}; // 12.5: exponent 0, base-100 digits 12 and 50
    EXPECT_EQ(memcmp(num, expectedNumber, sizeof expectedNumber), 0);
    EXPECT_EQ(date.OCIDateYYYY, 2020);
    EXPECT_EQ(date.OCIDateTime.OCITimeHH, 10);
    OraText text[64];
    ub4 size = sizeof text;
    const char *tsFormat = "YYYY-MM-DD HH24:MI:SS.FF";
    // The format's FF has no digit count of its own; the argument 6 asks for six fractional
    // digits, which brings back .250000 as it was inserted.
    ASSERT_EQ(OCIDateTimeToText(c.env, c.err, ts, reinterpret_cast<const OraText *>(tsFormat),
                                static_cast<ub1>(strlen(tsFormat)), 6, nullptr, 0, &size, text),
              OCI_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char *>(text), "2021-02-03 04:05:06.250000");
    // a CLOB read in pieces of 4 bytes
    std::string clob;
    char piece[4];
    oraub8 amount = 0, chars = 0;
    ub1 which = OCI_FIRST_PIECE;
    sword rc;
    do {
        // Both amounts are read by the call as well as written. They go back to 0 for each piece,
        // and afterwards amount holds the bytes placed in the buffer.
        amount = 0;
        chars = 0;
        rc = OCILobRead2(c.svc, c.err, lob, &amount, &chars, 1, piece, sizeof piece, which, nullptr, nullptr,
                         871, 1);
        // Appended before the return code is tested, because the last piece arrives together with
        // OCI_SUCCESS. The ten characters do not fit one buffer of 4 bytes, so the loop has to go
        // round more than once.
        clob.append(piece, amount);
        which = OCI_NEXT_PIECE;
    } while (rc == OCI_NEED_DATA);
    EXPECT_EQ(rc, OCI_SUCCESS);
    EXPECT_EQ(clob, "abcdefghij");
    EXPECT_EQ(OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT), OCI_NO_DATA);
    OCIHandleFree(st, OCI_HTYPE_STMT);

    // LONG values come in pieces through the piece calls
    st = c.prepare("SELECT L FROM V");
    ASSERT_EQ(OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
    OCIDefine *ld = nullptr;
    // No buffer is given, just the largest length. OCI_DYNAMIC_FETCH makes the fetch stop and ask
    // for one each time it has a piece to deliver.
    OCIDefineByPos(st, &ld, c.err, 1, nullptr, 0x7fffffff, SQLT_LNG, nullptr, nullptr, nullptr,
                   OCI_DYNAMIC_FETCH);
    // Ten rows are asked for, yet the call must stop with OCI_NEED_DATA inside the first row,
    // because its value has nowhere to go until a buffer is supplied.
    ASSERT_EQ(OCIStmtFetch2(st, c.err, 10, OCI_FETCH_NEXT, 0, OCI_DEFAULT), OCI_NEED_DATA);
    std::string longValue;
    do {
        void *h = nullptr;
        ub4 type = 0, iter = 0, idx = 0;
        ub1 inout = 0, pc = 0;
        // Each round has a fixed order: ask which define is waiting, hand it a buffer, then fetch
        // to have it filled. After the fetch, len no longer holds the buffer's size but the bytes
        // received, so "long text" with its 9 bytes is put together from pieces of at most 4.
        ASSERT_EQ(OCIStmtGetPieceInfo(st, c.err, &h, &type, &inout, &iter, &idx, &pc), OCI_SUCCESS);
        // The handle that wants data must be the define made above; a caller with several such
        // columns would choose its buffer by it.
        EXPECT_EQ(h, ld);
        char buf[4];
        ub4 len = sizeof buf;
        sb2 lind = 0;
        OCIStmtSetPieceInfo(h, type, c.err, buf, &len, pc, &lind, nullptr);
        rc = OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
        longValue.append(buf, len);
    } while (rc == OCI_NEED_DATA);
    EXPECT_EQ(rc, OCI_SUCCESS);
    EXPECT_EQ(longValue, "long text");
    OCIHandleFree(st, OCI_HTYPE_STMT);
    OCIDescriptorFree(ts, OCI_DTYPE_TIMESTAMP);
    OCIDescriptorFree(lob, OCI_DTYPE_LOB);
}

// NUMBER bytes of integers (to the ends of 64 bits) and of reals, which show their 15 significant
// digits, fetched in one array.
// The server steps a cursor ahead while the client works on its last rows: whatever the batches and
// pauses, every row arrives once and in order, and a row that fails later fails the fetch that reaches it.
TEST_F(StandinClient, RowsSteppedAheadArriveOnceInOrder)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE T (N NUMBER)"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO T VALUES (1)"), OCI_SUCCESS) << c.error();
    // Each round adds the row count to every number present, which doubles the table without gaps
    // or repeats: {1} becomes {1, 2}, then {1, 2, 3, 4}. Twelve rounds give 2^12 = 4096 rows
    // numbered from 1.
    for (int i = 0; i < 12; ++i) // 4096 rows
        ASSERT_EQ(c.run("INSERT INTO T SELECT N + (SELECT COUNT(*) FROM T) FROM T"), OCI_SUCCESS)
            << c.error();

    // Fetches with the array sizes in turn, pausing after each call so that the server gets ahead;
    // answers the numbers fetched, then the code of the error that ended them (0 at the end of the rows).
    auto fetchAll = [&](const std::string &sql, const std::vector<ub4> &sizes, sb4 &code) {
        OCIStmt *st = c.prepare(sql);
        std::vector<int> numbers;
        // The value -1 means that no outcome is known yet. It is what the caller sees when the
        // execute itself fails; a fetch error replaces it, and a normal end turns it into 0 below.
        code = -1;
        if (OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT) != OCI_SUCCESS) {
            OCIHandleFree(st, OCI_HTYPE_STMT);
            return numbers;
        }
        // Room for the largest array size used below, 1000. A larger batch would write past the
        // end, so this has to grow with the sizes.
        std::vector<int> values(1000);
        OCIDefine *d = nullptr;
        OCIDefineByPos(st, &d, c.err, 1, values.data(), sizeof(int), SQLT_INT, nullptr, nullptr, nullptr,
                       OCI_DEFAULT);
        for (size_t call = 0;; ++call) {
            sword rc = OCIStmtFetch2(st, c.err, sizes[call % sizes.size()], OCI_FETCH_NEXT, 0, OCI_DEFAULT);
            ub4 rows = 0;
            OCIAttrGet(st, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROWS_FETCHED, c.err);
            // The rows are taken before the return code is looked at, because the last fetch can
            // bring some along with OCI_NO_DATA: with batches of 1000, the fifth call delivers the
            // remaining 96.
            numbers.insert(numbers.end(), values.begin(), values.begin() + rows);
            if (rc == OCI_ERROR)
                c.error(&code);
            if (rc != OCI_SUCCESS)
                break;
            // Pausing after two calls in each hundred gives the server time to get ahead without
            // making the test slow. With batches of one row there are over 4000 calls, and about
            // 80 pauses take under a second, where a pause after each would take over 40.
            if (call % 100 < 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (code == -1)
            code = 0;
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return numbers;
    };
    std::vector<int> all(4096);
    for (int i = 0; i < 4096; ++i)
        all[static_cast<size_t>(i)] = i + 1;
    // The sizes cover single rows, large batches and changes from call to call, so that a fetch
    // may need fewer rows than are waiting, or more.
    const std::vector<std::vector<ub4>> batches = {{1000}, {1}, {256}, {7, 300, 1, 999, 256}, {600, 3}};
    for (const auto &sizes : batches) {
        sb4 code = -1;
        EXPECT_EQ(fetchAll("SELECT N FROM T ORDER BY N", sizes, code), all) << sizes.front();
        EXPECT_EQ(code, 0);
    }

    // The row with 1500 fails (in the table's order, which is N's): the batches of 256 before its batch
    // arrive, then its error.
    const std::string failing =
        "SELECT N, TO_DATE(CASE WHEN N = 1500 THEN 'x' ELSE '2020-01-01' END, 'YYYY-MM-DD') FROM T";
    sb4 code = 0;
    const std::vector<int> before = fetchAll(failing, {256}, code);
    // Five batches of 256 make 1280 rows. Row 1500 lies in the sixth, rows 1281 to 1536, which
    // must fail as a whole: the rows before 1500 in that batch are not delivered.
    EXPECT_EQ(before, std::vector<int>(all.begin(), all.begin() + 1280));
    EXPECT_EQ(code, 1861);

    // A statement run while rows wait ahead ends the cursor they belong to.
    OCIStmt *st = c.prepare("SELECT N FROM T ORDER BY N");
    ASSERT_EQ(OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
    int n = 0;
    OCIDefine *d = nullptr;
    OCIDefineByPos(st, &d, c.err, 1, &n, sizeof n, SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT);
    ASSERT_EQ(OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT), OCI_SUCCESS);
    // Gives the server time to step further rows ahead, so that the next statement arrives while
    // they are waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The answer must be the new statement's own, 4096 - 4000 = 96, and not a row left over from
    // the open cursor.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T WHERE N > 4000"), "96");
    OCIHandleFree(st, OCI_HTYPE_STMT);
}

TEST_F(StandinClient, NumbersFetchAsOracleNumberBytes)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE NUMS (I NUMBER, N NUMBER)"), OCI_SUCCESS) << c.error();
    // The first byte after the length holds sign and exponent, and the rest are base-100 digits
    // stored one higher. Negative numbers store 101 minus the digit and end with 102: -123.45 has
    // the digits 1, 23 and 45, which become 100, 78 and 56. Zero is the single byte 0x80.
    const struct
    {
        const char *literal;
        std::vector<ub1> bytes; // the length, then the bytes
    } cases[] = {
        {"0", {1, 0x80}},
        {"1", {2, 0xC1, 2}},
        {"-1", {3, 0x3E, 100, 102}},
        {"100", {2, 0xC2, 2}},
        {"10", {2, 0xC1, 11}},
        {"1000001", {5, 0xC4, 2, 1, 1, 2}},
        {"-10000", {3, 0x3C, 100, 102}},
        {"123.45", {4, 0xC2, 2, 24, 46}},
        {"-123.45", {5, 0x3D, 100, 78, 56, 102}},
        {"0.001", {2, 0xBF, 11}},
        {"0.1 + 0.2", {2, 0xC0, 31}},
        {"1e20", {2, 0xCB, 2}},
        {"2.5e-7", {2, 0xBD, 26}},
        {"1234567.891", {7, 0xC4, 2, 24, 46, 68, 90, 11}},
        {"1.0 / 3", {9, 0xC0, 34, 34, 34, 34, 34, 34, 34, 31}},
        {"9223372036854775807", {11, 0xCA, 10, 23, 34, 73, 4, 69, 55, 78, 59, 8}},
        {"-9223372036854775807", {12, 0x35, 92, 79, 68, 29, 98, 33, 47, 24, 43, 94, 102}},
    };
    const size_t count = std::size(cases);
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(c.run("INSERT INTO NUMS VALUES (" + std::to_string(i) + ", " + cases[i].literal + ")"),
                  OCI_SUCCESS)
            << cases[i].literal << ": " << c.error();
    OCIStmt *st = c.prepare("SELECT N FROM NUMS ORDER BY I");
    ASSERT_EQ(OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << c.error();
    // Two more slots than there are rows, so that one fetch takes them all and also meets the end.
    // It therefore answers OCI_NO_DATA, and the rows-fetched attribute tells how many slots were
    // filled.
    std::vector<std::array<ub1, 22>> numbers(count + 2);
    std::vector<sb2> indicators(count + 2);
    OCIDefine *d = nullptr;
    // The buffer length of 22 is also the step from one row to the next, so it has to equal the
    // size of an array element.
    OCIDefineByPos(st, &d, c.err, 1, numbers.data(), 22, SQLT_VNU, indicators.data(), nullptr, nullptr,
                   OCI_DEFAULT);
    EXPECT_EQ(OCIStmtFetch2(st, c.err, static_cast<ub4>(count + 2), OCI_FETCH_NEXT, 0, OCI_DEFAULT),
              OCI_NO_DATA);
    ub4 fetched = 0;
    OCIAttrGet(st, OCI_HTYPE_STMT, &fetched, nullptr, OCI_ATTR_ROWS_FETCHED, c.err);
    ASSERT_EQ(fetched, count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(indicators[i], 0) << cases[i].literal;
        // Compares the length byte and the bytes it covers; what lies behind them in the 22-byte
        // slot is not part of the number.
        EXPECT_EQ(std::vector<ub1>(numbers[i].begin(), numbers[i].begin() + cases[i].bytes.size()),
                  cases[i].bytes)
            << cases[i].literal;
    }
    OCIHandleFree(st, OCI_HTYPE_STMT);
}

TEST_F(StandinClient, BreakInterruptsTheRunningCall)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    std::thread breaker([&] {
        // The wait lets the main thread enter the sleep first, so that the break meets a running
        // call.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        OCIBreak(c.svc, c.err);
    });
    // A sleep that ends by itself succeeds: the error comes only from the break.
    EXPECT_EQ(c.run("BEGIN DBMS_LOCK.SLEEP(20); END;"), OCI_ERROR);
    // The breaker uses the same error handle, so it has to be finished before the number is read
    // from it.
    breaker.join();
    sb4 code = 0;
    c.error(&code);
    EXPECT_EQ(code, 1013);
    EXPECT_EQ(c.scalar("select 1 from dual"), "1"); // the session survives the break
}

TEST_F(StandinClient, DroppedServerGivesEndOfFile)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // The client is not told that the process has gone. It finds out on its next call, which must
    // report 3113, and the ping after that must fail too instead of appearing to reach a server.
    server->kill();
    EXPECT_EQ(c.run("select 1 from dual"), OCI_ERROR);
    sb4 code = 0;
    c.error(&code);
    EXPECT_EQ(code, 3113);
    EXPECT_EQ(OCIPing(c.svc, c.err, OCI_DEFAULT), OCI_ERROR);
}

TEST_F(StandinClient, VersionBanner)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    OraText banner[513];
    ASSERT_EQ(OCIServerVersion(c.svc, c.err, banner, sizeof banner, OCI_HTYPE_SVCCTX), OCI_SUCCESS);
    // A current release unless told otherwise.
    EXPECT_NE(std::string(reinterpret_cast<char *>(banner)).find("Release 19.0.0.0.0"), std::string::npos);
    // A second server runs beside the fixture's, in a folder of its own next to the first. The
    // banner given on its command line must come back through the same call.
    StandinServerProcess old(
        server->dataDir() + "-old",
        {"--user", "scott:tiger", "--banner", "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production"});
    ASSERT_TRUE(old.start());
    Client c9;
    ASSERT_EQ(c9.connect(old.descriptor(), "scott", "tiger"), OCI_SUCCESS) << c9.error();
    OCIServerVersion(c9.svc, c9.err, banner, sizeof banner, OCI_HTYPE_SVCCTX);
    EXPECT_NE(std::string(reinterpret_cast<char *>(banner)).find("Release 9.2.0.1.0"), std::string::npos);
}

TEST_F(StandinClient, CharacterSetsConvertAsDeclared)
{
    const std::string smile = "\xF0\x9F\x98\x80";              // U+1F600 in UTF-8
    const std::string surrogates = "\xED\xA0\xBD\xED\xB8\x80"; // the same in CESU-8 ("UTF8")
    const std::string replacement = "\xEF\xBF\xBD";
    // This client's character set is plain UTF-8, so what it reads back shows the stored text
    // without the surrogate form the other clients use.
    Client setup(OCI_AL32UTF8_CHARSET_ID);
    ASSERT_EQ(setup.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << setup.error();
    ASSERT_EQ(setup.run("CREATE TABLE T (ID NUMBER, S VARCHAR2(20))"), OCI_SUCCESS) << setup.error();
    // Each row: what a client of that set sends, and what the server then holds.
    const struct
    {
        ub2 charset;
        std::string sent, stored;
    } sent[] = {
        {OCI_AL32UTF8_CHARSET_ID, smile, smile},
        {OCI_UTF8_CHARSET_ID, surrogates, smile},
        {OCI_UTF8_CHARSET_ID, smile, replacement}, // not a character of CESU-8
    };
    int id = 0;
    for (const auto &row : sent) {
        SCOPED_TRACE(id);
        // The character set is fixed when the environment is created, so each row needs its own
        // client.
        Client c(row.charset);
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        ++id;
        ASSERT_EQ(c.run("INSERT INTO T VALUES (" + std::to_string(id) + ", 'a" + row.sent + "b')"),
                  OCI_SUCCESS)
            << c.error();
        // The third row sends a four-byte sequence from a client that declared CESU-8, where it is
        // no character. One replacement character is stored in its place, and the letters a and b
        // around it must survive.
        EXPECT_EQ(setup.scalar("SELECT S FROM T WHERE ID = " + std::to_string(id)), "a" + row.stored + "b");
    }
    Client cesu(OCI_UTF8_CHARSET_ID);
    ASSERT_EQ(cesu.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS);
    // The way back: row 1 was stored as one four-byte character, and a CESU-8 client must receive
    // it as two three-byte surrogates.
    EXPECT_EQ(cesu.scalar("SELECT S FROM T WHERE ID = 1"), "a" + surrogates + "b");

    OCIEnv *env = nullptr;
    // An unknown character set must fail right at the creation of the environment, leaving the
    // pointer null so that there is nothing to free.
    EXPECT_EQ(OCIEnvNlsCreate(&env, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, 1),
              OCI_ERROR);
    EXPECT_EQ(env, nullptr);
}

TEST_F(StandinClient, RefusesWhatTheClientLibraryRefuses)
{
    Client c(OCI_AL32UTF8_CHARSET_ID);
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE R (ID NUMBER, B RAW(16))"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO R VALUES (1, HEXTORAW('AB'))"), OCI_SUCCESS) << c.error();
    // Kept to the end: freeing one would clear the error a case left.
    std::vector<std::shared_ptr<OCILobLocator>> lobs;
    // Makes a temporary LOB of the wanted kind for one case and hands out the bare locator, while
    // the list above keeps ownership.
    auto temporary = [&](ub1 kind) {
        OCILobLocator *lob = nullptr;
        OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&lob), OCI_DTYPE_LOB, 0, nullptr);
        OCILobCreateTemporary(c.svc, c.err, lob, OCI_AL32UTF8_CHARSET_ID, SQLCS_IMPLICIT, kind, 1,
                              OCI_DURATION_SESSION);
        // The deleter frees the LOB in the session first and its locator second, since the first
        // call needs the locator. The list is declared after the client, so this runs while the
        // client is still connected.
        lobs.emplace_back(lob, [&](OCILobLocator *l) {
            OCILobFreeTemporary(c.svc, c.err, l);
            OCIDescriptorFree(l, OCI_DTYPE_LOB);
        });
        return lob;
    };
    // Builds a fixed timestamp with the given zone text and returns the call's code. The length is
    // passed apart from the text, which lets a case count one byte too many: 7 for "+08:00" takes
    // in the terminator and must be refused.
    auto zone = [&](const char *text, size_t length) {
        OCIDateTime *dt = nullptr;
        OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&dt), OCI_DTYPE_TIMESTAMP_TZ, 0, nullptr);
        sword rc = OCIDateTimeConstruct(c.env, c.err, dt, 2020, 1, 2, 3, 4, 5, 0,
                                        reinterpret_cast<OraText *>(const_cast<char *>(text)), length);
        OCIDescriptorFree(dt, OCI_DTYPE_TIMESTAMP_TZ);
        return rc;
    };
    char text[] = "abc";
    oraub8 bytes = 3, chars = 0;
    const struct
    {
        const char *what;
        std::function<sword()> call;
        sb4 code; // 0: accepted
    } cases[] = {
        {"flush of an unbuffered LOB",
         [&] { return OCILobFlushBuffer(c.svc, c.err, temporary(OCI_TEMP_BLOB), OCI_LOB_BUFFER_NOFREE); },
         22276},
        {"a LOB opened twice",
         [&] {
             // The first open is expected to work and its result is not checked; the case answers
             // with the second.
             OCILobLocator *lob = temporary(OCI_TEMP_BLOB);
             OCILobOpen(c.svc, c.err, lob, OCI_LOB_READWRITE);
             return OCILobOpen(c.svc, c.err, lob, OCI_LOB_READWRITE);
         },
         22293},
        {"a LOB closed unopened", [&] { return OCILobClose(c.svc, c.err, temporary(OCI_TEMP_BLOB)); }, 22289},
        {"a CLOB written without a character amount",
         [&] {
             // The null pointer stands where the character amount belongs. For a CLOB the byte
             // amount alone is not enough, and the next case passes both and is accepted.
             return OCILobWrite2(c.svc, c.err, temporary(OCI_TEMP_CLOB), &bytes, nullptr, 1, text, 3,
                                 OCI_ONE_PIECE, nullptr, nullptr, 0, SQLCS_IMPLICIT);
         },
         24801},
        {"a CLOB written with one",
         [&] {
             return OCILobWrite2(c.svc, c.err, temporary(OCI_TEMP_CLOB), &bytes, &chars, 1, text, 3,
                                 OCI_ONE_PIECE, nullptr, nullptr, 0, SQLCS_IMPLICIT);
         },
         0},
        {"a CLOB read without a character amount",
         [&] {
             return OCILobRead2(c.svc, c.err, temporary(OCI_TEMP_CLOB), &bytes, nullptr, 1, text, 3,
                                OCI_FIRST_PIECE, nullptr, nullptr, 0, SQLCS_IMPLICIT);
         },
         24801},
        {"a non-temporary LOB freed as temporary",
         [&] {
             // The locator is allocated but no temporary LOB is created behind it, so there is
             // nothing for the call to free.
             OCILobLocator *lob = nullptr;
             OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&lob), OCI_DTYPE_LOB, 0, nullptr);
             sword rc = OCILobFreeTemporary(c.svc, c.err, lob);
             OCIDescriptorFree(lob, OCI_DTYPE_LOB);
             return rc;
         },
         22275},
        {"a password change with a logon mode",
         [&] {
             // The accepted changes in the test above pass OCI_AUTH alone; here a logon mode is
             // added, and the call must be refused for that although user and old password are
             // right.
             return OCIPasswordChange(c.svc, c.err, reinterpret_cast<const OraText *>("scott"), 5,
                                      reinterpret_cast<const OraText *>("tiger"), 5,
                                      reinterpret_cast<const OraText *>("lion"), 4, OCI_AUTH | OCI_SYSDBA);
         },
         24300},
        {"a zone without its colon", [&] { return zone("+0800", 5); }, 1857},
        {"a zone with its terminator counted", [&] { return zone("+08:00", 7); }, 1857},
        {"a zone as [+|-]HH:MM", [&] { return zone("-03:30", 6); }, 0},
        {"a VARRAW whose count exceeds its buffer",
         [&] {
             OCIStmt *st = c.prepare("UPDATE R SET B = :1");
             // SQLT_VBI takes the first two bytes as the length of the data. Read low byte first,
             // AB CD is 0xCDAB, or 52651, while the bind declares a buffer of 2 bytes.
             const char raw[] = "\xAB\xCD"; // read as a count of 52651 bytes
             OCIBind *b = nullptr;
             OCIBindByPos(st, &b, c.err, 1, const_cast<char *>(raw), 2, SQLT_VBI, nullptr, nullptr, nullptr,
                          0, nullptr, OCI_DEFAULT);
             sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
             OCIHandleFree(st, OCI_HTYPE_STMT);
             return rc;
         },
         1460},
        {"a cursor column defined into a null handle",
         [&] {
             OCIStmt *st = c.prepare("SELECT CURSOR(SELECT ID FROM R) FROM R");
             OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT);
             // The define receives the address of a statement handle that was not allocated. The
             // execute may pass; the refusal is expected from the fetch, which would have to put
             // the cursor there.
             OCIStmt *nested = nullptr;
             OCIDefine *d = nullptr;
             OCIDefineByPos(st, &d, c.err, 1, &nested, 0, SQLT_RSET, nullptr, nullptr, nullptr, OCI_DEFAULT);
             sword rc = OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
             OCIHandleFree(st, OCI_HTYPE_STMT);
             return rc;
         },
         1008},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        sword rc = row.call();
        sb4 code = 0;
        // The error is read only when one is expected. After an accepted call, the handle could
        // still hold the number of an earlier case.
        std::string message = row.code ? c.error(&code) : std::string();
        EXPECT_EQ(rc, row.code ? OCI_ERROR : OCI_SUCCESS) << c.error();
        EXPECT_EQ(code, row.code) << message;
    }
}

TEST_F(StandinClient, TemporaryLobsStayUntilFreed)
{
    Client c(OCI_AL32UTF8_CHARSET_ID);
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    const std::string count = "SELECT CACHE_LOBS + NOCACHE_LOBS FROM V$TEMPORARY_LOBS";
    auto make = [&] {
        OCILobLocator *lob = nullptr;
        OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&lob), OCI_DTYPE_LOB, 0, nullptr);
        EXPECT_EQ(OCILobCreateTemporary(c.svc, c.err, lob, OCI_AL32UTF8_CHARSET_ID, SQLCS_IMPLICIT,
                                        OCI_TEMP_CLOB, 1, OCI_DURATION_SESSION),
                  OCI_SUCCESS);
        return lob;
    };
    EXPECT_EQ(c.scalar(count), "0");
    OCILobLocator *freed = make();
    OCILobLocator *dropped = make();
    EXPECT_EQ(c.scalar(count), "2");
    // This gives the LOB back to the session, and the line after it frees the locator. The second
    // LOB gets just the latter, which is why one is still counted.
    EXPECT_EQ(OCILobFreeTemporary(c.svc, c.err, freed), OCI_SUCCESS);
    OCIDescriptorFree(freed, OCI_DTYPE_LOB);
    // Freeing only the locator leaves the LOB in the session.
    OCIDescriptorFree(dropped, OCI_DTYPE_LOB);
    EXPECT_EQ(c.scalar(count), "1");
    // Another session of the same user must see 0, because the count covers the LOBs of the asking
    // session and not those of the user or the server.
    Client other(OCI_AL32UTF8_CHARSET_ID);
    ASSERT_EQ(other.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS);
    EXPECT_EQ(other.scalar(count), "0");
}

// An error's number is the one its text names: a second logon on a logged-on session.
// CREATE VIEW as a view designer sends it, in order: each row's statement answers its code (0
// success, 1 success with info), and the dictionary then shows what the server made.
TEST_F(StandinClient, ViewStatementsAnswerAsTheServer)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE T (A NUMBER, B VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO T VALUES (1, 'x')"), OCI_SUCCESS) << c.error();
    // The order matters: "the name again" needs the first row's view, and the failed replace must
    // find the READ ONLY version in place. The comment and compile rows work on that same view.
    const struct
    {
        const char *name, *sql;
        sb4 code;
    } rows[] = {
        {"a new view", "CREATE VIEW \"SCOTT\".\"V\" AS SELECT A FROM T", 0},
        {"the name again", "CREATE VIEW \"SCOTT\".\"V\" AS SELECT B FROM T", 955},
        {"replaced", "CREATE OR REPLACE VIEW \"SCOTT\".\"V\" AS SELECT A, B FROM T WITH READ ONLY", 0},
        {"a table is not replaced", "CREATE OR REPLACE VIEW \"SCOTT\".\"T\" AS SELECT 1 X FROM DUAL", 955},
        {"a missing table", "CREATE VIEW \"SCOTT\".\"W\" AS SELECT A FROM NOPE", 942},
        {"a missing column", "CREATE OR REPLACE NOFORCE VIEW \"SCOTT\".\"W\" AS SELECT C FROM T", 904},
        {"a missing table, forced", "CREATE FORCE VIEW \"SCOTT\".\"F\" AS SELECT A FROM NOPE", 1},
        {"a failed replace keeps the view", "CREATE OR REPLACE VIEW \"SCOTT\".\"V\" AS SELECT A FROM NOPE",
         942},
        {"a named check option",
         "CREATE VIEW \"SCOTT\".\"C\" AS SELECT A FROM T WHERE A > 0 WITH CHECK OPTION CONSTRAINT \"C_CHK\"",
         0},
        {"an unnamed check option",
         "CREATE NO FORCE VIEW \"SCOTT\".\"U\" AS SELECT A FROM T WITH CHECK OPTION", 0},
        {"a named read only",
         "CREATE VIEW \"SCOTT\".\"R\" AS SELECT A FROM T WITH READ ONLY CONSTRAINT \"R_RO\"", 0},
        {"read only with a bad name", "CREATE VIEW \"SCOTT\".\"X\" AS SELECT A FROM T WITH READ ONLY NAMED",
         933},
        {"a bad restriction", "CREATE VIEW \"SCOTT\".\"X\" AS SELECT A FROM T WITH CHECK OPTION NOW", 933},
        {"OR without REPLACE", "CREATE OR VIEW \"SCOTT\".\"X\" AS SELECT A FROM T", 922},
        {"the view's comment", "COMMENT ON TABLE \"SCOTT\".\"V\" IS 'read-only A and B'", 0},
        {"compiled", "ALTER VIEW \"SCOTT\".\"V\" COMPILE", 0},
        {"compiled without its owner", "alter view v compile", 0},
        {"a missing view compiled", "ALTER VIEW \"SCOTT\".\"NOPE\" COMPILE", 942},
        {"another clause", "ALTER VIEW \"SCOTT\".\"V\" RECOMPILE", 922},
        {"no name", "ALTER VIEW", 903},
        {"a query the stand-in rewrites",
         "CREATE VIEW \"SCOTT\".\"N\" (\"B\") AS SELECT NVL(B, '-') || SYSDATE FROM T", 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        OCIStmt *st = c.prepare(r.sql);
        // Executed directly and not through scalar(), so that the exact return code is kept:
        // OCI_SUCCESS_WITH_INFO has to be told apart from plain success.
        const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        sb4 code = 0;
        if (r.code == 0) {
            EXPECT_EQ(rc, OCI_SUCCESS) << c.error();
            continue;
        }
        // The 1 in the table is a mark and not an Oracle number. The forced view is created
        // although its query does not compile, and the handle then holds 24344 as a warning.
        if (r.code == 1) {
            EXPECT_EQ(rc, OCI_SUCCESS_WITH_INFO);
            c.error(&code);
            EXPECT_EQ(code, 24344);
            continue;
        }
        EXPECT_EQ(rc, OCI_ERROR);
        c.error(&code);
        EXPECT_EQ(code, r.code);
    }
    // F is listed although its table is missing, because it was forced. W and X do not appear,
    // since their statements were refused, and R and V alone are read-only.
    EXPECT_EQ(
        c.column("SELECT VIEW_NAME || ':' || READ_ONLY FROM ALL_VIEWS WHERE OWNER = 'SCOTT' ORDER BY 1"),
        (std::vector<std::string>{"C:N", "F:N", "N:N", "R:Y", "U:N", "V:Y"}));
    // The text as written after AS, without the restriction, whatever the stand-in ran.
    EXPECT_EQ(c.column("SELECT TEXT FROM ALL_VIEWS WHERE OWNER = 'SCOTT' AND VIEW_NAME IN ('C', 'N', 'V') "
                       "ORDER BY VIEW_NAME"),
              (std::vector<std::string>{"SELECT A FROM T WHERE A > 0", "SELECT NVL(B, '-') || SYSDATE FROM T",
                                        "SELECT A, B FROM T"}));
    // A check option is recorded as a constraint of type V and a read-only clause as type O. Where
    // the statement gave no name, the server makes a SYS_C name.
    EXPECT_EQ(
        c.column("SELECT TABLE_NAME || ':' || CONSTRAINT_TYPE || ':' || CONSTRAINT_NAME FROM ALL_CONSTRAINTS "
                 "WHERE OWNER = 'SCOTT' AND TABLE_NAME IN ('C', 'R', 'U', 'V') ORDER BY 1"),
        (std::vector<std::string>{"C:V:C_CHK", "R:O:R_RO", "U:V:SYS_C0090003", "V:O:SYS_C0090001"}));
    // Its lines and their indentation as written too.
    const std::string lines = "SELECT A,\n       B\n  FROM T\n\tWHERE A > 0  AND B IS NOT NULL";
    // The line breaks around the query are no part of it, so the stored length must equal that of
    // the text between them, with the inner breaks, the tab and the double blanks kept.
    ASSERT_EQ(c.run("CREATE VIEW L AS\n" + lines + "\n"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(c.column("SELECT TEXT_LENGTH || '|' || TEXT FROM USER_VIEWS WHERE VIEW_NAME = 'L'"),
              (std::vector<std::string>{std::to_string(lines.size()) + "|" + lines}));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM V"), "1") << "the replaced view reads both columns";
    EXPECT_EQ(c.scalar("SELECT B FROM V"), "x");
    EXPECT_EQ(c.scalar("SELECT COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'V'"),
              "read-only A and B");
    // A view's columns are listed as a table's, with a comment row each.
    EXPECT_EQ(
        c.column("SELECT C.TABLE_NAME || ':' || C.COLUMN_NAME || ':' || C.DATA_TYPE || ':' || C.COLUMN_ID "
                 "FROM ALL_TAB_COLUMNS C, ALL_COL_COMMENTS COM WHERE C.OWNER = 'SCOTT' AND C.TABLE_NAME IN "
                 "('V', 'N') AND COM.OWNER = C.OWNER AND COM.TABLE_NAME = C.TABLE_NAME AND COM.COLUMN_NAME "
                 "= C.COLUMN_NAME ORDER BY 1"),
        (std::vector<std::string>{"N:B:VARCHAR2:1", "V:A:NUMBER:1", "V:B:VARCHAR2:2"}));
    // The metadata package writes a view as the server does; a name of its own for the restriction is
    // left out.
    EXPECT_EQ(
        c.scalar("SELECT DBMS_METADATA.GET_DDL('VIEW', 'C', 'SCOTT') AS DDL FROM DUAL"),
        "\n  CREATE OR REPLACE FORCE VIEW \"SCOTT\".\"C\" (\"A\") AS \n  SELECT A FROM T WHERE A > 0\n  WITH "
        "CHECK OPTION CONSTRAINT \"C_CHK\"");
    // Without an owner argument, the package looks in the session's own schema. The column list is
    // written out although the statement for V did not give one.
    EXPECT_EQ(
        c.scalar("SELECT DBMS_METADATA.GET_DDL('VIEW', 'V') AS DDL FROM DUAL"),
        "\n  CREATE OR REPLACE FORCE VIEW \"SCOTT\".\"V\" (\"A\", \"B\") AS \n  SELECT A, B FROM T\n  WITH READ "
        "ONLY");
    OCIStmt *st = c.prepare("SELECT DBMS_METADATA.GET_DDL('VIEW', 'NOPE', 'SCOTT') AS DDL FROM DUAL");
    EXPECT_EQ(OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
    OCIHandleFree(st, OCI_HTYPE_STMT);
    sb4 code = 0;
    c.error(&code);
    EXPECT_EQ(code, 31603);
}

// ALTER TABLE ... ADD FOREIGN KEY as the table designer and the duplication send it: each row's
// statement answers its code, and the dictionary then shows the keys the server made.
TEST_F(StandinClient, ForeignKeysAddedToATableAnswerAsTheServer)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // The data is chosen for the cases below: employee 7839 is in department 40, which DEPT does
    // not hold, while the manager 7782 is a real employee. So the key on MGR can be validated and
    // the key on DEPTNO cannot.
    for (
        const char *sql :
        {"CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT PK_DEPT PRIMARY KEY, LOC VARCHAR2(13), DNAME "
         "VARCHAR2(14), CONSTRAINT UQ_DEPT UNIQUE (LOC, DNAME))",
         "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, DEPTNO NUMBER(2), LOC VARCHAR2(13), DNAME VARCHAR2(14), "
         "MGR NUMBER(4))",
         "CREATE TABLE NOKEY (A NUMBER)", "INSERT INTO DEPT VALUES (10, 'NEW YORK', 'ACCOUNTING')",
         "INSERT INTO EMP VALUES (7782, 10, 'NEW YORK', 'ACCOUNTING', NULL)",
         "INSERT INTO EMP VALUES (7839, 40, 'BOSTON', 'OPERATIONS', 7782)", "COMMIT"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    // FK_DEPT is first refused with 2298 and then accepted with NOVALIDATE, so a refused key must
    // not leave its name taken. The two keys made with DISABLE pass for the same data because a
    // disabled key does not check the rows.
    const struct
    {
        const char *name, *sql;
        sb4 code;
    } rows[] = {
        {"a key to the manager",
         "ALTER TABLE \"SCOTT\".\"EMP\" ADD CONSTRAINT \"FK_MGR\" FOREIGN KEY (\"MGR\") "
         "REFERENCES \"SCOTT\".\"EMP\" (\"EMPNO\") ENABLE",
         0},
        {"the name again", "ALTER TABLE EMP ADD CONSTRAINT FK_MGR FOREIGN KEY (MGR) REFERENCES EMP (EMPNO)",
         2264},
        {"rows without their department",
         "ALTER TABLE EMP ADD CONSTRAINT FK_DEPT FOREIGN KEY (DEPTNO) REFERENCES "
         "DEPT (DEPTNO) ENABLE",
         2298},
        {"the same, not validated",
         "ALTER TABLE EMP ADD CONSTRAINT FK_DEPT FOREIGN KEY (DEPTNO) REFERENCES DEPT "
         "(DEPTNO) ENABLE NOVALIDATE",
         0},
        {"a two-column key to a unique key, unnamed, deleting its rows",
         "ALTER TABLE EMP ADD FOREIGN KEY (LOC, "
         "DNAME) REFERENCES DEPT (LOC, DNAME) ON DELETE CASCADE DISABLE",
         0},
        {"the primary key taken when no column is named",
         "ALTER TABLE EMP ADD CONSTRAINT FK_PK FOREIGN KEY "
         "(DEPTNO) REFERENCES DEPT DISABLE",
         0},
        {"columns that are no key", "ALTER TABLE EMP ADD FOREIGN KEY (DNAME) REFERENCES DEPT (DNAME)", 2270},
        {"a table without a primary key", "ALTER TABLE EMP ADD FOREIGN KEY (MGR) REFERENCES NOKEY", 2268},
        {"a missing column", "ALTER TABLE EMP ADD FOREIGN KEY (NOPE) REFERENCES DEPT (DEPTNO)", 904},
        {"a missing referenced table", "ALTER TABLE EMP ADD FOREIGN KEY (MGR) REFERENCES NOPE (ID)", 942},
        {"a missing table", "ALTER TABLE NOPE ADD FOREIGN KEY (A) REFERENCES DEPT (DEPTNO)", 942},
        {"a column count that differs", "ALTER TABLE EMP ADD FOREIGN KEY (LOC) REFERENCES DEPT (LOC, DNAME)",
         2256},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        OCIStmt *st = c.prepare(r.sql);
        const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        if (r.code == 0) {
            EXPECT_EQ(rc, OCI_SUCCESS) << c.error();
            continue;
        }
        sb4 code = 0;
        EXPECT_EQ(rc, OCI_ERROR);
        c.error(&code);
        EXPECT_EQ(code, r.code);
    }
    // The server names the unnamed key; the manager's key references the table's own primary key.
    const std::string primary =
        c.scalar("SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'SCOTT' AND "
                 "TABLE_NAME = 'EMP' AND CONSTRAINT_TYPE = 'P'");
    // The named keys begin with FK, so excluding those leaves the unnamed one. The refused unnamed
    // keys must not have been recorded, or this could find one of them.
    const std::string unnamed =
        c.scalar("SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'SCOTT' AND "
                 "TABLE_NAME = 'EMP' AND CONSTRAINT_TYPE = 'R' AND CONSTRAINT_NAME NOT LIKE "
                 "'FK%'");
    ASSERT_EQ(primary.rfind("SYS_C", 0), 0u) << primary;
    ASSERT_EQ(unnamed.rfind("SYS_C", 0), 0u) << unnamed;
    // The two-column key yields two rows, LOC before DNAME by their position in the key. FK_PK was
    // written without a referenced column and must still resolve to PK_DEPT.
    EXPECT_EQ(
        c.column("SELECT CONS.CONSTRAINT_NAME || ':' || CONS.STATUS || ':' || CONS.DELETE_RULE || ':' || "
                 "CONS.R_CONSTRAINT_NAME || ':' || COLS.COLUMN_NAME FROM ALL_CONSTRAINTS CONS, "
                 "ALL_CONS_COLUMNS COLS WHERE CONS.OWNER = 'SCOTT' AND CONS.TABLE_NAME = 'EMP' AND "
                 "CONS.CONSTRAINT_TYPE = 'R' AND COLS.OWNER = CONS.OWNER AND COLS.CONSTRAINT_NAME = "
                 "CONS.CONSTRAINT_NAME ORDER BY CONS.CONSTRAINT_NAME, COLS.POSITION"),
        (std::vector<std::string>{
            "FK_DEPT:ENABLED:NO ACTION:PK_DEPT:DEPTNO", "FK_MGR:ENABLED:NO ACTION:" + primary + ":MGR",
            "FK_PK:DISABLED:NO ACTION:PK_DEPT:DEPTNO", unnamed + ":DISABLED:CASCADE:UQ_DEPT:LOC",
            unnamed + ":DISABLED:CASCADE:UQ_DEPT:DNAME"}));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM EMP"), "2") << "the rebuilt table keeps its rows";
}

TEST_F(StandinClient, SecondLogonOnOneSessionAnswersItsOwnNumber)
{
    // Speaks to the server over a bare socket so that the same login frame can be sent twice on
    // one connection, with no client library in between.
    const int fd = standin::connectTo("127.0.0.1", server->port());
    ASSERT_GE(fd, 0);
    const standin::Writer login = korvane::test::loginRequest("scott", "tiger");
    std::string reply;
    ASSERT_TRUE(standin::sendFrame(fd, login.bytes()) && standin::recvFrame(fd, reply));
    EXPECT_EQ(standin::Reader(reply).u8(), static_cast<uint8_t>(standin::Reply::Ok));
    ASSERT_TRUE(standin::sendFrame(fd, login.bytes()) && standin::recvFrame(fd, reply));
    // A named reader, because the reply is read in sequence: first its kind, then the number, then
    // the text. The first reply needs just its kind and is read from a temporary.
    standin::Reader again(reply);
    EXPECT_EQ(again.u8(), static_cast<uint8_t>(standin::Reply::Error));
    EXPECT_EQ(again.u32(), 24309u);
    EXPECT_EQ(again.str(), "ORA-24309: already connected to a server");
    ::close(fd);
}

namespace {

// The conversions copied INSERT and UPDATE statements wrap date, time and interval literals in.
TEST_F(StandinClient, ConversionsOfCopiedStatements)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // The expected texts show what each conversion keeps: a timestamp comes back with nine
    // fractional digits, and without a zone if none was written, while an interval keeps the form
    // it was given. Refusals cover values out of range, such as month 13 or hour 25, and text in
    // another form.
    const struct
    {
        const char *expression;
        const char *value; // nullptr: refused with the error below
        sb4 error;
    } cases[] = {
        {"TO_TIMESTAMP_TZ('2024-03-05 07:08:09.250000 +02:00','YYYY-MM-DD HH24:MI:SS.FF TZR')",
         "2024-03-05 07:08:09.250000000 +02:00", 0},
        {"TO_TIMESTAMP_TZ('2024-03-05 07:08:09.000000','YYYY-MM-DD HH24:MI:SS.FF TZR')",
         "2024-03-05 07:08:09.000000000", 0},
        {"TO_TIMESTAMP_TZ('2024-13-05 07:08:09','YYYY-MM-DD HH24:MI:SS.FF TZR')", nullptr, 1861},
        {"TO_DSINTERVAL('+01 02:03:04.500000')", "+01 02:03:04.500000", 0},
        {"TO_DSINTERVAL(' 3 00:00:00 ')", "3 00:00:00", 0},
        {"TO_DSINTERVAL('1 25:00:00')", nullptr, 1867},
        {"TO_DSINTERVAL('1 day')", nullptr, 1867},
        {"TO_YMINTERVAL('-02-11')", "-02-11", 0},
        {"TO_YMINTERVAL('01-12')", nullptr, 1843},
        {"TO_YMINTERVAL(NULL)", "<null>", 0},
        {"HEXTORAW('41')", "41", 0},
    };
    for (const auto &k : cases) {
        const std::string sql = std::string("SELECT ") + k.expression + " FROM DUAL";
        // scalar() gives "<error>" when the execute fails and "<null>" for a null value, so a
        // refused conversion cannot be mistaken for TO_YMINTERVAL(NULL).
        const std::string got = c.scalar(sql);
        if (k.value) {
            EXPECT_EQ(got, k.value) << k.expression << ": " << c.error();
        } else {
            EXPECT_EQ(got, "<error>") << k.expression;
            sb4 code = 0;
            c.error(&code);
            EXPECT_EQ(code, k.error) << k.expression;
        }
    }
    // Into a typed column, as a copied INSERT runs.
    ASSERT_EQ(c.run("CREATE TABLE K (ID NUMBER, TZ TIMESTAMP WITH TIME ZONE)"), OCI_SUCCESS) << c.error();
    // Lower-case keywords, quoted names and odd blanks are kept as the copying writes them, so
    // that this exact form is known to run.
    ASSERT_EQ(c.run("insert into \"SCOTT\".\"K\" ( \"ID\", \"TZ\") values ( 1, "
                    "TO_TIMESTAMP_TZ('2024-03-05 07:08:09.000000 +02:00','YYYY-MM-DD HH24:MI:SS.FF TZR'))"),
              OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM K WHERE TZ IS NOT NULL"), "1");
}

// The file picker's directory list: the server's --directory options in name order.
TEST(StandinDirectories, AllDirectoriesListsTheDirectoryOptions)
{
    // The options are given with B before A, so that the expected order differs from the order of
    // the command line.
    StandinServerProcess server(
        korvane::test::TestHomePath() + "/standin-directories",
        {"--user", "scott:tiger", "--directory", "B_DIR=/tmp/b", "--directory", "A_DIR=/tmp/a"});
    ASSERT_TRUE(server.start());
    Client c;
    ASSERT_EQ(c.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(c.column("SELECT DIRECTORY_NAME FROM ALL_DIRECTORIES ORDER BY DIRECTORY_NAME"),
              (std::vector<std::string>{"A_DIR", "B_DIR"}));
}

// Procedures and functions created in another schema, as the routine duplication sends them: the
// right to do so, one namespace for both kinds, the source kept without the owner, and the metadata
// package writing the routine back with its owner.
TEST(StandinRoutines, RoutinesCreatedInAnotherSchemaAnswerAsTheServer)
{
    // Scott's dba right is what lets him create routines in HR; old has no such right and serves
    // as the refused case.
    StandinServerProcess server(korvane::test::TestHomePath() + "/standin-routines",
                                {"--user", "scott:tiger:dba", "--user", "hr:hr", "--user", "old:old"});
    ASSERT_TRUE(server.start());
    Client scott, old;
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(old.connect(server.descriptor(), "old", "old"), OCI_SUCCESS) << old.error();
    // The rows depend on each other. The unquoted "hr . f" is stored as F and blocks a procedure
    // of that name even with OR REPLACE. PK is taken by a package and so refused to a function,
    // yet a package body of that name is accepted beside its package.
    const struct
    {
        const char *name;
        Client *client;
        const char *sql;
        sb4 code;
    } rows[] = {
        {"own schema", &scott, "CREATE PROCEDURE P IS\nBEGIN NULL; END;", 0},
        {"another schema with the right", &scott, "CREATE\nPROCEDURE \"HR\".\"P_copy\" IS\nBEGIN NULL; END;",
         0},
        {"another schema, unquoted", &scott, "CREATE FUNCTION hr . f RETURN NUMBER IS BEGIN RETURN 1; END;",
         0},
        {"another schema without the right", &old, "CREATE PROCEDURE HR.Q IS BEGIN NULL; END;", 1031},
        {"the name again", &scott, "CREATE PROCEDURE \"HR\".\"P_copy\" IS BEGIN NULL; END;", 955},
        {"a function's name for a procedure", &scott, "CREATE PROCEDURE HR.F IS BEGIN NULL; END;", 955},
        {"replacing a function by a procedure", &scott,
         "CREATE OR REPLACE PROCEDURE HR.F IS BEGIN NULL; END;", 955},
        {"a package's name for a function", &scott, "CREATE PACKAGE PK AS X NUMBER; END;", 0},
        {"the function", &scott, "CREATE FUNCTION PK RETURN NUMBER IS BEGIN RETURN 1; END;", 955},
        {"a package body beside its package", &scott, "CREATE PACKAGE BODY PK AS END;", 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const sword rc = r.client->run(r.sql);
        if (r.code == 0) {
            EXPECT_EQ(rc, OCI_SUCCESS) << r.client->error();
            continue;
        }
        EXPECT_EQ(rc, OCI_ERROR);
        sb4 code = 0;
        r.client->error(&code);
        EXPECT_EQ(code, r.code);
    }
    // The stored lines name the routine without its owner, as the server keeps them.
    EXPECT_EQ(
        scott.column("SELECT TEXT FROM ALL_SOURCE WHERE OWNER = 'HR' AND NAME = 'P_copy' ORDER BY LINE"),
        (std::vector<std::string>{"PROCEDURE \"P_copy\" IS\n", "BEGIN NULL; END;"}));
    // The owner and the blanks around its dot are gone from the text, but the name keeps its small
    // letter as typed, although the dictionary lists the routine as F.
    EXPECT_EQ(scott.column("SELECT TEXT FROM ALL_SOURCE WHERE OWNER = 'HR' AND NAME = 'F' ORDER BY LINE"),
              (std::vector<std::string>{"FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;"}));
    // Two objects and no more: the refused statements, such as the one for HR.Q, left nothing
    // behind.
    EXPECT_EQ(scott.column("SELECT OBJECT_NAME || ':' || OBJECT_TYPE FROM ALL_OBJECTS WHERE OWNER = 'HR' "
                           "ORDER BY 1"),
              (std::vector<std::string>{"F:FUNCTION", "P_copy:PROCEDURE"}));
    // The metadata package, with or without AS before the column name: a space after the quoted
    // name, then the stored text after the name.
    EXPECT_EQ(scott.scalar("SELECT DBMS_METADATA.GET_DDL('PROCEDURE', 'P_copy' , 'HR') DDL FROM DUAL"),
              "\n  CREATE OR REPLACE PROCEDURE \"HR\".\"P_copy\"  IS\nBEGIN NULL; END;");
    EXPECT_EQ(scott.scalar("SELECT DBMS_METADATA.GET_DDL('FUNCTION', 'F', 'HR') AS DDL FROM DUAL"),
              "\n  CREATE OR REPLACE FUNCTION \"HR\".\"F\"  RETURN NUMBER IS BEGIN RETURN 1; END;");
    EXPECT_EQ(scott.scalar("SELECT DBMS_METADATA.GET_DDL('PROCEDURE', 'P') DDL FROM DUAL"),
              "\n  CREATE OR REPLACE PROCEDURE \"SCOTT\".\"P\"  IS\nBEGIN NULL; END;");
    // The first asks for P as a function, although it exists as a procedure: the kind has to match
    // as well as the name. The second names nothing that exists. Both give 31603.
    for (const char *missing : {"SELECT DBMS_METADATA.GET_DDL('FUNCTION', 'P', 'SCOTT') DDL FROM DUAL",
                                "SELECT DBMS_METADATA.GET_DDL('PROCEDURE', 'NOPE', 'HR') DDL FROM DUAL"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(scott.run(missing), OCI_ERROR);
        sb4 code = 0;
        scott.error(&code);
        EXPECT_EQ(code, 31603);
    }
}

TEST(StandinSeededViews, DependenciesAndSegmentsAsTheProgramAsksForThem)
{
    const std::string home = korvane::test::TestHomePath() + "/standin-seeded";
    std::filesystem::create_directories(home);
    const std::string seed = home + "/seed.sql";
    // The file has to be written before the server starts, since it is handed over on the command
    // line. It empties the two tables first, so that the rows below are the whole content. They
    // include a partition, a segment in another tablespace and one without a size.
    std::ofstream(seed)
        << "DELETE FROM STORED_DEPENDENCIES; DELETE FROM STORED_SEGMENTS;"
           "INSERT INTO STORED_DEPENDENCIES (OWNER, NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME,"
           " REFERENCED_TYPE) VALUES ('SCOTT', 'EMPS', 'VIEW', 'SCOTT', 'EMP', 'TABLE'),"
           " ('HR', 'EMP_SYN', 'SYNONYM', 'SCOTT', 'EMP', 'TABLE');"
           "INSERT INTO STORED_SEGMENTS (OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE,"
           " TABLESPACE_NAME, BYTES) VALUES ('SCOTT', 'EMP', NULL, 'TABLE', 'USERS', 65536),"
           " ('SCOTT', 'SALES', 'P1', 'TABLE PARTITION', 'USERS', 2097152),"
           " ('SCOTT', 'BONUS', NULL, 'TABLE', 'OTHER', 65536),"
           " ('HR', 'JOBS', NULL, 'TABLE', 'USERS', NULL);";
    StandinServerProcess server(
        home + "/data", {"--user", "scott:tiger", "--user", "system:manager:dba", "--dictionary", seed});
    ASSERT_TRUE(server.start());
    Client scott, system;
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(system.connect(server.descriptor(), "system", "manager"), OCI_SUCCESS) << system.error();
    // Makes EMP a real object with creation dates. The other seeded names exist as segment rows
    // alone, which is what the checks for missing dates rely on.
    ASSERT_EQ(scott.run("CREATE TABLE EMP (EMPNO NUMBER(4))"), OCI_SUCCESS) << scott.error();

    const std::string usedBy = "SELECT OWNER, NAME, TYPE FROM SYS.%s WHERE REFERENCED_OWNER = 'SCOTT' AND "
                               "REFERENCED_NAME = 'EMP' AND REFERENCED_TYPE = 'TABLE'";
    // Works on a copy of the text, so that the template keeps its mark for the next view name.
    const auto of = [&usedBy](const char *view) {
        std::string sql = usedBy;
        return sql.replace(sql.find("%s"), 2, view);
    };
    const std::vector<std::string> dependants{"SCOTT|EMPS|VIEW", "HR|EMP_SYN|SYNONYM"};
    // The query has no ORDER BY, so the rows are expected in the order in which the seed inserted
    // them.
    EXPECT_EQ(rowsOf(scott, of("ALL_DEPENDENCIES")), dependants);
    EXPECT_EQ(rowsOf(system, of("DBA_DEPENDENCIES")), dependants);
    EXPECT_EQ(rowsOf(scott,
                     "SELECT REFERENCED_OWNER, REFERENCED_NAME, REFERENCED_TYPE FROM SYS.ALL_DEPENDENCIES "
                     "WHERE OWNER = 'SCOTT' AND NAME = 'EMPS' AND TYPE = 'VIEW'"),
              std::vector<std::string>{"SCOTT|EMP|TABLE"});
    EXPECT_EQ(rowsOf(scott, of("DBA_DEPENDENCIES")),
              std::vector<std::string>{"<error> ORA-00942: table or view does not exist"});

    // The (+) marks keep a segment whose object is unknown, with null dates. Sizes come in
    // megabytes with three decimals: 65536 bytes are 0.0625 and show as .063, 2097152 show as 2,
    // and a null size shows as 0.
    const std::string segments =
        "SELECT %1 \"OWNER\", DECODE(PARTITION_NAME, NULL, SEGMENT_NAME, SEGMENT_NAME || ':' || PARTITION_NAME) "
        "\"NAME\", INITCAP(SEGMENT_TYPE) \"TYPE\", ROUND(NVL(BYTES / 1048576, 0), 3) \"SIZE\", DOB.CREATED, "
        "DOB.LAST_DDL_TIME FROM %2 DSE, %3 DOB WHERE DOB.OWNER (+) = %4 AND DOB.OBJECT_NAME (+) = "
        "DSE.SEGMENT_NAME AND TABLESPACE_NAME = 'USERS'";
    // Replaces %1 to %4 in turn. Each mark occurs once in the template, and the first occurrence
    // found is the one replaced.
    const auto filled = [&segments](std::vector<std::string> parts) {
        std::string sql = segments;
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string mark = "%" + std::to_string(i + 1);
            sql.replace(sql.find(mark), mark.size(), parts[i]);
        }
        return sql;
    };
    const std::string own = filled({"USER", "USER_SEGMENTS", "ALL_OBJECTS", "USER"});
    const std::string dba = filled({"DSE.OWNER", "DBA_SEGMENTS", "DBA_OBJECTS", "DSE.OWNER"});
    // Only the segments of the user's own objects have their object's dates.
    std::vector<std::string> mine = rowsOf(scott, own);
    // EMP and the SALES partition remain: BONUS lies in another tablespace and JOBS belongs to HR.
    ASSERT_EQ(mine.size(), 2u) << (mine.empty() ? "" : mine[0]);
    std::sort(mine.begin(), mine.end());
    // The beginning alone is compared because the dates differ from run to run; the next line then
    // checks that they are there at all.
    EXPECT_EQ(mine[0].rfind("SCOTT|EMP|Table|.063|", 0), 0u) << mine[0];
    EXPECT_EQ(mine[0].find("<null>"), std::string::npos) << "the table's dates: " << mine[0];
    EXPECT_EQ(mine[1], "SCOTT|SALES:P1|Table Partition|2|<null>|<null>");
    std::vector<std::string> all = rowsOf(system, dba);
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "HR|JOBS|Table|0|<null>|<null>");
    EXPECT_EQ(rowsOf(scott, dba),
              std::vector<std::string>{"<error> ORA-00942: table or view does not exist"});
}

// Without a seed the views list what the objects made use and where tables and indexes are stored, and
// forget what is dropped, as the server's dictionary does.
TEST(StandinSeededViews, ObjectsMadeAndDroppedRecordTheirDependenciesAndSegments)
{
    StandinServerProcess server(korvane::test::TestHomePath() + "/standin-uses", {"--user", "scott:tiger"});
    ASSERT_TRUE(server.start());
    Client scott;
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    // Created in an order in which each statement finds what it names: tables before their view,
    // that view before the one over it, and the package before its body.
    for (const char *sql : {
             "CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT DEPT_PK PRIMARY KEY, DNAME VARCHAR2(14))",
             "CREATE TABLE EMP (EMPNO NUMBER(4), DEPTNO NUMBER(2))",
             "CREATE INDEX EMP_DEPT_IX ON EMP (DEPTNO)",
             "CREATE GLOBAL TEMPORARY TABLE SCRATCH (N NUMBER) ON COMMIT PRESERVE ROWS",
             "CREATE VIEW EMPS AS SELECT E.EMPNO, D.DNAME FROM EMP E JOIN DEPT D ON D.DEPTNO = E.DEPTNO",
             "CREATE VIEW EMP_REPORT AS SELECT EMPNO FROM EMPS",
             "CREATE TRIGGER EMP_BI BEFORE INSERT ON EMP FOR EACH ROW BEGIN :NEW.DEPTNO := 10; END;",
             "CREATE SYNONYM STAFF FOR EMP",
             "CREATE PROCEDURE MOVE_ALL AS BEGIN UPDATE EMP SET DEPTNO = 20; END;",
             "CREATE PACKAGE PAY AS PROCEDURE BUMP; END;",
             "CREATE PACKAGE BODY PAY AS PROCEDURE BUMP IS BEGIN UPDATE EMP SET DEPTNO = 30; END; END;",
         })
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << ": " << scott.error();

    // The pane's statements: what an object uses, and what uses it.
    const auto sorted = [&](const std::string &sql) {
        // The statements have no ORDER BY, so the rows are sorted here before they are compared.
        std::vector<std::string> rows = rowsOf(scott, sql);
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const auto usedBy = [&](const char *name, const char *type) {
        return sorted(
            std::string("SELECT OWNER, NAME, TYPE FROM SYS.ALL_DEPENDENCIES WHERE REFERENCED_OWNER = "
                        "'SCOTT' AND REFERENCED_NAME = '") +
            name + "' AND REFERENCED_TYPE = '" + type + "'");
    };
    // The mirror of usedBy: it fixes the using object and lists what that refers to. The trailing
    // underscore is there because "using" is a keyword.
    const auto using_ = [&](const char *name, const char *type) {
        return sorted(std::string("SELECT REFERENCED_OWNER, REFERENCED_NAME, REFERENCED_TYPE FROM "
                                  "SYS.ALL_DEPENDENCIES WHERE OWNER = 'SCOTT' AND NAME = '") +
                      name + "' AND TYPE = '" + type + "'");
    };
    using Rows = std::vector<std::string>;
    // EMP_REPORT is missing on purpose. It reads EMP only through the view EMPS, and the
    // dictionary records direct uses.
    EXPECT_EQ(usedBy("EMP", "TABLE"),
              (Rows{"SCOTT|EMPS|VIEW", "SCOTT|EMP_BI|TRIGGER", "SCOTT|MOVE_ALL|PROCEDURE",
                    "SCOTT|PAY|PACKAGE BODY", "SCOTT|STAFF|SYNONYM"}));
    EXPECT_EQ(using_("PAY", "PACKAGE BODY"), (Rows{"SCOTT|EMP|TABLE", "SCOTT|PAY|PACKAGE"}))
        << "and its header";
    EXPECT_EQ(using_("PAY", "PACKAGE"), Rows{}) << "never itself";
    EXPECT_EQ(using_("EMPS", "VIEW"), (Rows{"SCOTT|DEPT|TABLE", "SCOTT|EMP|TABLE"}));
    EXPECT_EQ(using_("EMP_REPORT", "VIEW"), Rows{"SCOTT|EMPS|VIEW"});
    EXPECT_EQ(usedBy("EMPS", "VIEW"), Rows{"SCOTT|EMP_REPORT|VIEW"});
    EXPECT_EQ(using_("EMP_BI", "TRIGGER"), Rows{"SCOTT|EMP|TABLE"});
    EXPECT_EQ(using_("EMP", "TABLE"), Rows{}) << "a table uses nothing";

    const std::string segments =
        "SELECT USER \"OWNER\", DECODE(PARTITION_NAME, NULL, SEGMENT_NAME, SEGMENT_NAME || ':' || "
        "PARTITION_NAME) \"NAME\", INITCAP(SEGMENT_TYPE) \"TYPE\", ROUND(NVL(BYTES / 1048576, 0), 3) \"SIZE\" "
        "FROM USER_SEGMENTS DSE, ALL_OBJECTS DOB WHERE DOB.OWNER (+) = USER AND DOB.OBJECT_NAME (+) = "
        "DSE.SEGMENT_NAME AND TABLESPACE_NAME = 'USERS'";
    // The primary key's index has a segment of its own. DEPT_PK comes before DEPT because whole
    // rows are sorted as text, and "_" sorts before the "|" that follows the shorter name.
    EXPECT_EQ(sorted(segments), (Rows{"SCOTT|DEPT_PK|Index|.063", "SCOTT|DEPT|Table|.063",
                                      "SCOTT|EMP_DEPT_IX|Index|.063", "SCOTT|EMP|Table|.063"}))
        << "a temporary table has no segment";

    for (const char *sql : {"DROP VIEW EMPS", "DROP TRIGGER EMP_BI", "DROP TABLE DEPT"})
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << ": " << scott.error();
    EXPECT_EQ(usedBy("EMP", "TABLE"),
              (Rows{"SCOTT|MOVE_ALL|PROCEDURE", "SCOTT|PAY|PACKAGE BODY", "SCOTT|STAFF|SYNONYM"}));
    EXPECT_EQ(using_("EMP_REPORT", "VIEW"), Rows{}) << "what it used is gone";
    // Dropping DEPT must remove two segments, the table's and that of its primary key index.
    EXPECT_EQ(sorted(segments), (Rows{"SCOTT|EMP_DEPT_IX|Index|.063", "SCOTT|EMP|Table|.063"}));
}

} // namespace

namespace {

// The generator's statements as its golden files hold them, one a line, as the designer sends them:
// without the semicolon its preview ends them with, which the server refuses (ORA-00911).
std::vector<std::string> goldenStatements(const std::string &file)
{
    // The variable has to be set for the run, since a string cannot be built from the null pointer
    // getenv gives otherwise. A file that cannot be opened yields an empty list, not an error.
    std::ifstream in(std::string(getenv("KORVANE_SOURCE_DIR")) + "/tests/data/oracle-ddl/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Takes off every semicolon at the end of the line; a line made of nothing else becomes
        // empty and is dropped below.
        while (!line.empty() && line.back() == ';')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// Has no SetUp of its own, because the release differs from case to case: a test calls start()
// with a banner, and may do so again to move to a new, empty server. A failed assertion inside
// start() ends start() and not the calling test.
class StandinMaterializedViews : public ::testing::Test
{
protected:
    void start(const char *banner)
    {
        // The counter keeps the folders of several servers within one test apart, so that a
        // restart does not meet the data of the one before.
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                std::to_string(++count),
            std::vector<std::string>{"--user", "scott:tiger", "--banner", banner});
        ASSERT_TRUE(server->start());
        client = std::make_unique<Client>();
        ASSERT_EQ(client->connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << client->error();
        // These two rows are the base of the later counts: a view over the whole table holds 2
        // rows, and one with AMOUNT > 15 holds just the second.
        ASSERT_EQ(client->run("CREATE TABLE SALES (ID NUMBER PRIMARY KEY, AMOUNT NUMBER)"), OCI_SUCCESS);
        ASSERT_EQ(client->run("INSERT INTO SALES VALUES (1, 10)"), OCI_SUCCESS);
        ASSERT_EQ(client->run("INSERT INTO SALES VALUES (2, 20)"), OCI_SUCCESS);
    }
    // The ORA number a statement answers, 0 when it passes.
    sb4 code(const std::string &sql)
    {
        sb4 number = 0;
        if (client->run(sql) != OCI_SUCCESS)
            client->error(&number);
        return number;
    }
    std::unique_ptr<StandinServerProcess> server;
    std::unique_ptr<Client> client;
    int count = 0;
};

const char *const kMview112 = "Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production";
const char *const kMview92 = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";
const char *const kMview817 = "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production";

} // namespace

// Every statement the generator writes for a new view runs, and the view drops again; on 8.1.7 its
// words are SNAPSHOT and COMMENT ON TABLE.
TEST_F(StandinMaterializedViews, GeneratedStatementsRunOnTheirRelease)
{
    const struct
    {
        const char *banner, *file;
    } cases[] = {
        {kMview112, "mview-create-new-with-comment.sql"},
        {kMview112, "mview-create-local-rollback-segment.sql"},
        {kMview112, "mview-recreate-never-refresh.sql"},
        {kMview112, "mview-recreate-using-no-index.sql"},
        {kMview817, "mview-create-snapshot-817.sql"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        start(c.banner);
        const std::vector<std::string> statements = goldenStatements(c.file);
        // Guards against a missing or empty file, with which the loop below would run nothing and
        // the case would say little.
        ASSERT_FALSE(statements.empty());
        for (const std::string &statement : statements)
            EXPECT_EQ(code(statement), 0) << statement << ": " << client->error();
        EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM SCOTT.SALES_MV"), "2") << "built at once";
        const char *const alters[] = {"mview-alter-noparallel.sql", "mview-alter-with-primary-key.sql",
                                      "mview-alter-buffer-pool.sql"};
        for (const char *alter : alters)
            for (std::string statement : goldenStatements(alter)) {
                // Compares the pointers and not the texts, which works because the rows above are
                // filled from the same constants. The 17 is the length of "MATERIALIZED VIEW"; the
                // statement is a copy, so it can be changed in place.
                if (c.banner == kMview817)
                    statement.replace(statement.find("MATERIALIZED VIEW"), 17, "SNAPSHOT");
                EXPECT_EQ(code(statement), 0) << statement << ": " << client->error();
            }
        const std::string word = c.banner == kMview817 ? "SNAPSHOT" : "MATERIALIZED VIEW";
        EXPECT_EQ(code("DROP " + word + " \"SCOTT\".\"SALES_MV\""), 0) << client->error();
        EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM ALL_SNAPSHOTS WHERE OWNER = 'SCOTT'"), "0");
        // 942 shows that the table holding the view's rows is gone too, not just its entry in the
        // dictionary.
        EXPECT_EQ(code("SELECT * FROM SALES_MV"), 942) << "the container goes with the view";
    }
    start(kMview817);
    EXPECT_EQ(code("CREATE MATERIALIZED VIEW M AS SELECT * FROM SALES"), 0) << "both words from 8.1";
    EXPECT_EQ(code("COMMENT ON MATERIALIZED VIEW M IS 'x'"), 905) << "the comment needs 10.0";
    start("Oracle8 Enterprise Edition Release 8.0.6.0.0 - Production");
    EXPECT_EQ(code("CREATE SNAPSHOT M AS SELECT * FROM SALES"), 0);
    EXPECT_EQ(code("CREATE SNAPSHOT M2 DISABLE QUERY REWRITE AS SELECT * FROM SALES"), 905)
        << "query rewrite came with 8.1.5";
    EXPECT_EQ(code("ALTER SNAPSHOT M ENABLE QUERY REWRITE"), 922);
    // A prebuilt container stays when the view goes.
    start(kMview112);
    // The table has to be there before the statement runs, since ON PREBUILT TABLE takes over an
    // existing table of the view's name and does not fill it.
    ASSERT_EQ(code("CREATE TABLE SALES_MV (ID NUMBER, AMOUNT NUMBER)"), 0);
    for (const std::string &statement : goldenStatements("mview-create-prebuilt.sql"))
        EXPECT_EQ(code(statement), 0) << statement << ": " << client->error();
    EXPECT_EQ(client->scalar("SELECT BUILD_MODE FROM ALL_MVIEWS WHERE MVIEW_NAME = 'SALES_MV'"), "PREBUILT");
    EXPECT_EQ(code("DROP MATERIALIZED VIEW SALES_MV"), 0);
    // The query itself working is the point: the table outlives the view. It is empty because
    // nothing was ever inserted or refreshed into it.
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM SALES_MV"), "0");
}

// What the server refuses, with its number.
TEST_F(StandinMaterializedViews, ServerRefusesWhatTheServerRefuses)
{
    start(kMview112);
    // The one view the refusals are measured against. It makes the first row a duplicate view,
    // 12006, whereas the name SALES in the second is taken by a table and gives 955.
    ASSERT_EQ(code("CREATE MATERIALIZED VIEW MV AS SELECT * FROM SALES"), 0) << client->error();
    const struct
    {
        const char *sql;
        sb4 code;
    } cases[] = {
        {"CREATE MATERIALIZED VIEW MV AS SELECT * FROM SALES", 12006},
        {"CREATE MATERIALIZED VIEW SALES AS SELECT * FROM SALES", 955},
        {"CREATE MATERIALIZED VIEW M2 AS SELECT * FROM NOPE", 942},
        {"CREATE MATERIALIZED VIEW M2 AS SELECT NOPE FROM SALES", 904},
        {"CREATE MATERIALIZED VIEW M2 BUILD LATER AS SELECT * FROM SALES", 905},
        {"CREATE MATERIALIZED VIEW M2 REFRESH ON SOMETIMES AS SELECT * FROM SALES", 905},
        {"CREATE MATERIALIZED VIEW M2 ON PREBUILT TABLE AS SELECT * FROM SALES", 12059},
        {"CREATE MATERIALIZED VIEW M2 REFRESH START WITH 'soon' AS SELECT * FROM SALES", 932},
        {"ALTER MATERIALIZED VIEW NOPE COMPILE", 12003},
        {"ALTER MATERIALIZED VIEW MV FLY", 922},
        {"DROP MATERIALIZED VIEW NOPE", 12003},
        {"DROP MATERIALIZED VIEW MV CASCADE", 933},
        {"DROP TABLE MV", 12083},
        {"COMMENT ON MATERIALIZED VIEW NOPE IS 'x'", 12003},
        {"BEGIN DBMS_MVIEW.REFRESH('MV,NOPE'); END;", 23401},
    };
    // All of them run in one session against the same view, so the two counts below would show a
    // refused CREATE that left a view behind, or a refused DROP that took MV away.
    for (const auto &c : cases)
        EXPECT_EQ(code(c.sql), c.code) << c.sql << ": " << client->error();
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM ALL_MVIEWS"), "1") << "nothing refused is kept";
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM MV"), "2") << "the container stays";
}

// The dictionary rows of a view as its statements set them, a refresh filling the container
// again, and its DDL.
TEST_F(StandinMaterializedViews, DictionaryFollowsCreateAlterRefreshAndDrop)
{
    start(kMview112);
    // Sets nearly each clause to something other than its default, so that a setting that was
    // dropped shows up in the checks below. The condition AMOUNT > 15 leaves out the first of the
    // two rows in SALES.
    ASSERT_EQ(code("CREATE MATERIALIZED VIEW SCOTT.BIG PCTFREE 5 TABLESPACE USERS BUILD DEFERRED USING INDEX "
                   "PCTFREE 1 REFRESH FORCE START WITH TO_DATE('2026-12-17 18:00:00', 'YYYY-MM-DD "
                   "HH24:MI:SS') NEXT SYSDATE + 1 WITH ROWID USING LOCAL ROLLBACK SEGMENT \"RB1\" ENABLE "
                   "QUERY REWRITE AS SELECT ID, AMOUNT FROM SALES WHERE AMOUNT > 15"),
              0)
        << client->error();
    const auto row = [&](const char *columns, const char *view, const char *where) {
        return client->scalar(std::string("SELECT ") + columns + " FROM " + view + " WHERE " + where);
    };
    // The two dictionary views call the view's name MVIEW_NAME and NAME, so each needs a condition
    // of its own.
    const char *const mview = "OWNER = 'SCOTT' AND MVIEW_NAME = 'BIG'";
    const char *const snapshot = "OWNER = 'SCOTT' AND NAME = 'BIG'";
    // NA and UNUSABLE describe a deferred view that was not filled yet; the refresh below turns
    // them into COMPLETE and FRESH.
    EXPECT_EQ(
        row("REFRESH_MODE || '|' || REFRESH_METHOD || '|' || BUILD_MODE || '|' || REWRITE_ENABLED || '|' "
            "|| USE_NO_INDEX || '|' || STALENESS || '|' || NVL(LAST_REFRESH_TYPE, '-')",
            "ALL_MVIEWS", mview),
        "DEMAND|FORCE|DEFERRED|Y|N|UNUSABLE|NA");
    EXPECT_EQ(row("QUERY", "ALL_MVIEWS", mview), "SELECT ID, AMOUNT FROM SALES WHERE AMOUNT > 15");
    // Here the schedule shows as PERIODIC, while ALL_MVIEWS calls the same view DEMAND. The column
    // names also differ in sense: TYPE holds the FORCE that ALL_MVIEWS lists as its method, and
    // REFRESH_METHOD tells that rows are found by ROWID.
    EXPECT_EQ(row("TYPE || '|' || REFRESH_METHOD || '|' || REFRESH_MODE || '|' || TO_CHAR(START_WITH, "
                  "'YYYY-MM-DD HH24:MI:SS') || '|' || NEXT || '|' || PREBUILT",
                  "ALL_SNAPSHOTS", snapshot),
              "FORCE|ROWID|PERIODIC|2026-12-17 18:00:00|SYSDATE + 1|NO");
    EXPECT_EQ(client->scalar("SELECT R.ROLLBACK_SEG FROM ALL_REFRESH R, ALL_SNAPSHOTS S WHERE R.REFGROUP = "
                             "S.REFRESH_GROUP AND S.NAME = 'BIG'"),
              "RB1");
    // PCTFREE and the tablespace are settings of the container table, so they are looked up in
    // ALL_TABLES and not in the view's own row. The 5 is the view's PCTFREE, not the 1 given for
    // its index.
    EXPECT_EQ(
        row("PCT_FREE || '|' || TABLESPACE_NAME", "ALL_TABLES", "OWNER = 'SCOTT' AND TABLE_NAME = 'BIG'"),
        "5|USERS");
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM BIG"), "0") << "deferred: empty until refreshed";

    ASSERT_EQ(code("INSERT INTO SALES VALUES (3, 30)"), 0);
    ASSERT_EQ(code("BEGIN DBMS_MVIEW.REFRESH('BIG'); END;"), 0) << client->error();
    // The new row 3 with amount 30 comes in along with row 2, and row 1 with amount 10 stays out.
    EXPECT_EQ(client->column("SELECT ID FROM BIG ORDER BY ID"), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(
        row("STALENESS || '|' || LAST_REFRESH_TYPE || '|' || CASE WHEN LAST_REFRESH_DATE IS NULL THEN '-' ELSE 'dated' END",
            "ALL_MVIEWS", mview),
        "FRESH|COMPLETE|dated");

    ASSERT_EQ(code("ALTER MATERIALIZED VIEW SCOTT.BIG PCTFREE 20 NOLOGGING REFRESH COMPLETE ON COMMIT "
                   "DISABLE QUERY REWRITE"),
              0)
        << client->error();
    EXPECT_EQ(row("REFRESH_MODE || '|' || REFRESH_METHOD || '|' || REWRITE_ENABLED", "ALL_MVIEWS", mview),
              "COMMIT|COMPLETE|N");
    EXPECT_EQ(row("REFRESH_MODE || '|' || NVL(NEXT, '-') || '|' || NVL(TO_CHAR(START_WITH), '-')",
                  "ALL_SNAPSHOTS", snapshot),
              "COMMIT|-|-")
        << "on commit has no schedule";
    EXPECT_EQ(row("PCT_FREE || '|' || LOGGING", "ALL_TABLES", "OWNER = 'SCOTT' AND TABLE_NAME = 'BIG'"),
              "20|NO");
    ASSERT_EQ(code("COMMENT ON MATERIALIZED VIEW SCOTT.BIG IS 'Big sales'"), 0) << client->error();
    EXPECT_EQ(row("COMMENTS", "ALL_MVIEW_COMMENTS", mview), "Big sales");
    // The text mixes both statements: the deferred build, the index clause and ROWID still come
    // from the CREATE, while COMPLETE ON COMMIT and the disabled rewrite come from the ALTER.
    EXPECT_EQ(
        client->scalar("SELECT DBMS_METADATA.GET_DDL('MATERIALIZED_VIEW', 'BIG', 'SCOTT') AS DDL FROM DUAL"),
        "CREATE MATERIALIZED VIEW \"SCOTT\".\"BIG\" BUILD DEFERRED USING INDEX REFRESH COMPLETE ON COMMIT "
        "WITH ROWID DISABLE QUERY REWRITE AS SELECT ID, AMOUNT FROM SALES WHERE AMOUNT > 15");
    EXPECT_EQ(client->scalar("SELECT DBMS_METADATA.GET_DDL('MATERIALIZED_VIEW', 'NOPE') AS DDL FROM DUAL"),
              "<error>");

    ASSERT_EQ(code("DROP MATERIALIZED VIEW BIG"), 0) << client->error();
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM ALL_MVIEWS"), "0");
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM ALL_REFRESH"), "0");
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM ALL_TABLES WHERE TABLE_NAME = 'BIG'"), "0");
    // Creating the same name again brings out anything the drop left behind. The comment must be
    // missing, and PCTFREE must be the default 10, not the 20 of the altered view.
    ASSERT_EQ(code("CREATE MATERIALIZED VIEW BIG AS SELECT ID FROM SALES"), 0) << "the name is free again";
    EXPECT_EQ(row("NVL(COMMENTS, '-')", "ALL_MVIEW_COMMENTS", mview), "-") << "the old comment is gone";
    EXPECT_EQ(row("PCT_FREE", "ALL_TABLES", "OWNER = 'SCOTT' AND TABLE_NAME = 'BIG'"), "10")
        << "and so are the old settings";
    // The query is kept as written, line breaks and blanks included.
    const std::string query = "SELECT ID,\n       AMOUNT  FROM SALES -- all\n WHERE ID > 0";
    // The query holds a "--" comment that ends with its line. Joining the lines into one would
    // hide the WHERE clause, so the line break has to be kept.
    ASSERT_EQ(code("CREATE MATERIALIZED VIEW LINES AS " + query), 0) << client->error();
    EXPECT_EQ(row("QUERY", "ALL_MVIEWS", "MVIEW_NAME = 'LINES'"), query);
}

// The views of an older release: ALL_SNAPSHOTS everywhere, ALL_MVIEWS from 8.1, their comments
// from 10.0.
TEST_F(StandinMaterializedViews, OlderReleasesListTheirViews)
{
    start(kMview92);
    ASSERT_EQ(code("CREATE MATERIALIZED VIEW MV REFRESH COMPLETE AS SELECT * FROM SALES"), 0)
        << client->error();
    // The statement names a method and no mode, and the mode then shows as DEMAND.
    EXPECT_EQ(client->scalar("SELECT TYPE || '|' || REFRESH_MODE FROM ALL_SNAPSHOTS WHERE NAME = 'MV'"),
              "COMPLETE|DEMAND");
    EXPECT_EQ(client->scalar("SELECT MVIEW_NAME FROM ALL_MVIEWS"), "MV");
    // On this release the comment view does not exist, and the statement that would fill it is
    // refused; COMMENT ON TABLE takes its place below.
    EXPECT_EQ(code("SELECT * FROM ALL_MVIEW_COMMENTS"), 942);
    EXPECT_EQ(code("COMMENT ON MATERIALIZED VIEW MV IS 'x'"), 905);
    EXPECT_EQ(code("COMMENT ON TABLE MV IS 'Old'"), 0);
    EXPECT_EQ(client->scalar("SELECT COMMENTS FROM ALL_TAB_COMMENTS WHERE TABLE_NAME = 'MV'"), "Old");
}

// A renamed table keeps its storage, options and comments, by either statement.
TEST_F(StandinClient, RenamedTableKeepsItsSettingsAndComments)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE T (A NUMBER) PCTFREE 5 NOLOGGING CACHE"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("ALTER TABLE T ENABLE ROW MOVEMENT"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("COMMENT ON TABLE T IS 'kept'"), OCI_SUCCESS) << c.error();
    // Ends inside an open quote: each use adds the table's name and the closing quote. The comment
    // is fetched in the same row, with "-" when there is none, and TRIM takes off the blanks
    // around the cache flag.
    const char *const settings =
        "SELECT PCT_FREE || '|' || LOGGING || '|' || TRIM(CACHE) || '|' || ROW_MOVEMENT || '|' || NVL((SELECT "
        "COMMENTS FROM ALL_TAB_COMMENTS C WHERE C.OWNER = T.OWNER AND C.TABLE_NAME = T.TABLE_NAME), '-') FROM "
        "ALL_TABLES T WHERE OWNER = 'SCOTT' AND TABLE_NAME = '";
    ASSERT_EQ(c.scalar(std::string(settings) + "T'"), "5|NO|Y|ENABLED|kept");
    // The second rename starts from the first one's result, and its target has a small letter and
    // a blank, so it exists only as a quoted name.
    for (const auto &[statement, name] :
         {std::pair{"RENAME T TO U", "U"}, std::pair{"ALTER TABLE SCOTT.U RENAME TO \"V w\"", "V w"}}) {
        SCOPED_TRACE(statement);
        ASSERT_EQ(c.run(statement), OCI_SUCCESS) << c.error();
        EXPECT_EQ(c.scalar(std::string(settings) + name + "'"), "5|NO|Y|ENABLED|kept");
    }
    // The old name is free again, and a new table under it must start with the default settings
    // and without the comment.
    ASSERT_EQ(c.run("CREATE TABLE T (A NUMBER)"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(c.scalar(std::string(settings) + "T'"), "10|YES|N|DISABLED|-") << "nothing stays behind";
}

// A view over one table takes INSERT, UPDATE and DELETE as changes of its table's rows, each value
// worked out on the view's row; a join view's other tables, an aggregate, a read-only view and a
// computed column refuse with the server's numbers.
TEST_F(StandinClient, ViewsOverOneTableChangeTheirTablesRows)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // V hides row 3, because its B of 1 is not above 5. That is why an UPDATE through V reaches
    // two rows, and a DELETE of ID 3 succeeds with none. U stays empty, so the join view J has no
    // rows and its accepted updates change nothing.
    for (const char *sql :
         {"CREATE TABLE T (ID NUMBER PRIMARY KEY, A VARCHAR2(10), B NUMBER)",
          "INSERT INTO T VALUES (1, 'one', 10)", "INSERT INTO T VALUES (2, 'two', 20)",
          "INSERT INTO T VALUES (3, 'low', 1)",
          "CREATE VIEW V AS SELECT ID, A AS NAME, B * 2 AS DOUBLED FROM T WHERE B > 5",
          "CREATE VIEW W AS SELECT * FROM T", "CREATE VIEW R AS SELECT ID, A FROM T WITH READ ONLY",
          "CREATE VIEW G AS SELECT COUNT(*) N FROM T",
          "CREATE TABLE U (K NUMBER PRIMARY KEY, X VARCHAR2(10))",
          "CREATE VIEW J AS SELECT T.ID, T.A, U.X FROM T, U WHERE T.ID = U.K"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    // T afterwards, ID:A:B by ID.
    korvane::test::expectChanges(
        c,
        {
            {"UPDATE V SET NAME = NAME || '!' WHERE ID >= 1", 0, 2, "1:one!:10 2:two!:20 3:low:1"},
            {"UPDATE V SET DOUBLED = 3", 1733, 0, "1:one!:10 2:two!:20 3:low:1"},
            {"UPDATE V SET NOPE = 3", 904, 0, "1:one!:10 2:two!:20 3:low:1"},
            {"DELETE FROM V WHERE ID = 3", 0, 0, "1:one!:10 2:two!:20 3:low:1"}, // not a row of the view
            {"DELETE FROM V WHERE NAME = 'two!'", 0, 1, "1:one!:10 3:low:1"},
            {"INSERT INTO V (ID, NAME) VALUES (4, 'four')", 0, 1, "1:one!:10 3:low:1 4:four:"},
            {"INSERT INTO W VALUES (5, 'five', 50)", 0, 1, "1:one!:10 3:low:1 4:four: 5:five:50"},
            {"UPDATE W SET B = B + 1, A = 'x' || A WHERE ROWID = (SELECT ROWID FROM T WHERE ID = 3)", 0, 1,
             "1:one!:10 3:xlow:2 4:four: 5:five:50"},
            // T and U are joined on their keys, so both are key-preserved in J (which holds no row): it takes
            // a change of either's columns, but a DELETE has no one table to delete from.
            {"UPDATE J SET A = 'j' WHERE ID = 1", 0, 0, "1:one!:10 3:xlow:2 4:four: 5:five:50"},
            {"UPDATE J SET X = 'j'", 0, 0, "1:one!:10 3:xlow:2 4:four: 5:five:50"},
            {"UPDATE J SET A = 'j', X = 'j'", 1776, 0, "1:one!:10 3:xlow:2 4:four: 5:five:50"},
            {"DELETE FROM J", 1752, 0, "1:one!:10 3:xlow:2 4:four: 5:five:50"},
            {"UPDATE G SET N = 1", 1732, 0, "1:one!:10 3:xlow:2 4:four: 5:five:50"},
            {"UPDATE R SET A = 'r'", 1733, 0, "1:one!:10 3:xlow:2 4:four: 5:five:50"},
            {"DELETE FROM R", 1752, 0, "1:one!:10 3:xlow:2 4:four: 5:five:50"},
        },
        "SELECT ID || ':' || A || ':' || B FROM T ORDER BY ID");
    // ROWID read from a view over one table is its table's, with the view's columns before it.
    EXPECT_EQ(c.scalar("SELECT ROWID FROM V WHERE ID = 1"), c.scalar("SELECT ROWID FROM T WHERE ID = 1"));
    // After the changes, row 3 holds "xlow" and 2. The star has to stop at the view's three
    // columns, with the row id following as the fourth.
    EXPECT_EQ(rowsOf(c, "SELECT \"SCOTT\".\"W\".*, ROWID \"R\" FROM \"SCOTT\".\"W\" WHERE ID = 3"),
              std::vector<std::string>{"3|xlow|2|" + c.scalar("SELECT ROWID FROM T WHERE ID = 3")});
    EXPECT_EQ(rowsOf(c, "SELECT ID, ROWID FROM W ORDER BY ROWID DESC").size(), 4u);
    // scalar() returns the first column of the first row; in descending row order that is ID 5,
    // the row inserted last.
    EXPECT_EQ(c.scalar("SELECT ID, ROWID FROM W ORDER BY ROWID DESC"), "5");
    // The table's own triggers fire for a change made through the view.
    ASSERT_EQ(
        c.run("CREATE TRIGGER T_LOG AFTER UPDATE ON T FOR EACH ROW BEGIN INSERT INTO U VALUES (:NEW.ID, "
              ":OLD.A); END;"),
        OCI_SUCCESS)
        << c.error();
    // The trigger is created this late because it writes into U, which has to be empty for the
    // join view's cases above. It logs the old value, so U receives "one!" and not "won".
    ASSERT_EQ(c.run("UPDATE W SET A = 'won' WHERE ID = 1"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(c.column("SELECT K || ':' || X FROM U"), std::vector<std::string>{"1:one!"});
}
