// One execute for many rows of binds, through the client library's own entry points: each row runs
// as it would alone, the failed ones told by their offsets in batch-error mode, the first failed one
// ending the execute otherwise.
#include "StandinClientSession.h"
#include "standins/RoundTripCount.h"

#include <cstring>

using namespace korvane::test;

namespace {

// Rows of (ID, NAME) for T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(5) NOT NULL), where 1 is taken.
struct ArrayRows
{
    std::vector<int64_t> ids;
    std::vector<std::string> names; // "" binds NULL
};

struct ArrayBinds
{
    std::vector<int64_t> ids;
    std::vector<char> names; // elements of kRoom bytes
    std::vector<sb2> nameIndicators;
    static constexpr sb4 kRoom = 16;

    explicit ArrayBinds(const ArrayRows &rows) : ids(rows.ids), names(rows.names.size() * kRoom, 0)
    {
        for (size_t i = 0; i < rows.names.size(); ++i) {
            memcpy(names.data() + i * kRoom, rows.names[i].data(), rows.names[i].size());
            nameIndicators.push_back(rows.names[i].empty() ? OCI_IND_NULL : OCI_IND_NOTNULL);
        }
    }
    void bind(Client &c, OCIStmt *st)
    {
        OCIBind *b = nullptr;
        OCIBindByPos(st, &b, c.err, 1, ids.data(), sizeof(int64_t), SQLT_INT, nullptr, nullptr, nullptr, 0,
                     nullptr, OCI_DEFAULT);
        OCIBindByPos(st, &b, c.err, 2, names.data(), kRoom, SQLT_STR, nameIndicators.data(), nullptr, nullptr,
                     0, nullptr, OCI_DEFAULT);
    }
};

struct RowFailure
{
    ub4 offset;
    sb4 code;
    bool operator==(const RowFailure &) const = default;
};

std::string tableRows(Client &c)
{
    std::string out;
    for (const std::string &row : rowsOf(c, "SELECT ID, NAME FROM T ORDER BY ID"))
        out += (out.empty() ? "" : " ") + row;
    return out;
}

class ArrayExecute : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<StandinServerProcess>(
            TestHomePath() + "/arrays-" + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "scott:tiger", "--user", kRoundTripCounterUser});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        ASSERT_EQ(c.run("CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(5) NOT NULL)"), OCI_SUCCESS);
        ASSERT_EQ(c.run("INSERT INTO T VALUES (1, 'one')"), OCI_SUCCESS);
    }
    std::unique_ptr<StandinServerProcess> server;
    Client c;
};

const ArrayRows kMixedRows{{2, 1, 3, 4, 5}, {"two", "dup", "toolong", "", "five"}};

} // namespace

// Batch-error mode: every row runs, the failed ones are read one by one from the error handle.
TEST_F(ArrayExecute, BatchErrorsTellEachFailedRowByItsOffset)
{
    ArrayBinds binds(kMixedRows);
    OCIStmt *st = c.prepare("INSERT INTO T (ID, NAME) VALUES (:1, :2)");
    binds.bind(c, st);
    const sword rc = OCIStmtExecute(c.svc, st, c.err, 5, 0, nullptr, nullptr, OCI_BATCH_ERRORS);
    sb4 code = 0;
    c.error(&code);
    EXPECT_EQ(rc, OCI_SUCCESS_WITH_INFO);
    EXPECT_EQ(code, 24381);
    ub4 changed = 0, failedCount = 0;
    OCIAttrGet(st, OCI_HTYPE_STMT, &changed, nullptr, OCI_ATTR_ROW_COUNT, c.err);
    OCIAttrGet(st, OCI_HTYPE_STMT, &failedCount, nullptr, OCI_ATTR_NUM_DML_ERRORS, c.err);
    EXPECT_EQ(changed, 2u);
    std::vector<RowFailure> failures;
    std::vector<std::string> texts;
    OCIError *row = nullptr;
    OCIHandleAlloc(c.env, reinterpret_cast<void **>(&row), OCI_HTYPE_ERROR, 0, nullptr);
    for (ub4 i = 0; i < failedCount; ++i) {
        ASSERT_EQ(OCIParamGet(c.err, OCI_HTYPE_ERROR, c.err, reinterpret_cast<void **>(&row), i),
                  OCI_SUCCESS);
        ub4 offset = 0;
        OCIAttrGet(row, OCI_HTYPE_ERROR, &offset, nullptr, OCI_ATTR_DML_ROW_OFFSET, c.err);
        OraText buf[512] = {0};
        sb4 number = 0;
        OCIErrorGet(row, 1, nullptr, &number, buf, sizeof buf, OCI_HTYPE_ERROR);
        failures.push_back({offset, number});
        texts.emplace_back(reinterpret_cast<char *>(buf));
    }
    void *beyond = row;
    EXPECT_EQ(OCIParamGet(c.err, OCI_HTYPE_ERROR, c.err, &beyond, failedCount), OCI_ERROR);
    OCIHandleFree(row, OCI_HTYPE_ERROR);
    EXPECT_EQ(failures, (std::vector<RowFailure>{{1, 1}, {2, 12899}, {3, 1400}}));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].substr(0, texts[1].find('\n')),
              "ORA-12899: value too large for column \"SCOTT\".\"T\".\"NAME\" (actual: 7, maximum: 5)");
    EXPECT_NE(texts[2].find("\"NAME\""), std::string::npos) << texts[2];
    EXPECT_EQ(tableRows(c), "1|one 2|two 5|five");
    OCIHandleFree(st, OCI_HTYPE_STMT);
}

// Without batch errors the first failed row ends the execute: the rows before it are done and not
// committed, its offset is on the error handle, the rows after it never ran.
TEST_F(ArrayExecute, TheFirstFailedRowEndsTheExecuteWithoutBatchErrors)
{
    ArrayBinds binds(kMixedRows);
    OCIStmt *st = c.prepare("INSERT INTO T (ID, NAME) VALUES (:1, :2)");
    binds.bind(c, st);
    EXPECT_EQ(OCIStmtExecute(c.svc, st, c.err, 5, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS), OCI_ERROR);
    sb4 code = 0;
    c.error(&code);
    EXPECT_EQ(code, 1);
    ub4 changed = 0, offset = 99;
    OCIAttrGet(st, OCI_HTYPE_STMT, &changed, nullptr, OCI_ATTR_ROW_COUNT, c.err);
    OCIAttrGet(c.err, OCI_HTYPE_ERROR, &offset, nullptr, OCI_ATTR_DML_ROW_OFFSET, c.err);
    EXPECT_EQ(changed, 1u);
    EXPECT_EQ(offset, 1u);
    EXPECT_EQ(tableRows(c), "1|one 2|two");
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << other.error();
    EXPECT_EQ(tableRows(other), "1|one") << "a failed execute commits nothing";
    OCIHandleFree(st, OCI_HTYPE_STMT);
}

// Commit on success commits every row of the array at once, and the array is one request.
TEST_F(ArrayExecute, AWholeArrayIsOneRoundTripAndOneCommit)
{
    ArrayRows rows;
    for (int64_t id = 10; id < 1010; ++id) {
        rows.ids.push_back(id);
        rows.names.push_back("n" + std::to_string(id % 1000));
    }
    ArrayBinds binds(rows);
    OCIStmt *st = c.prepare("INSERT INTO T (ID, NAME) VALUES (:1, :2)");
    binds.bind(c, st);
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), kRoundTripCounterLogin, kRoundTripCounterLogin),
              OCI_SUCCESS)
        << other.error();
    const long before = std::stol(other.scalar(kRoundTripsQuery));
    const long idle = std::stol(other.scalar(kRoundTripsQuery));
    EXPECT_EQ(OCIStmtExecute(c.svc, st, c.err, 1000, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS), OCI_SUCCESS)
        << c.error();
    const long after = std::stol(other.scalar(kRoundTripsQuery));
    EXPECT_EQ(RoundTripsOfWork(before, idle, after), 1);
    ub4 changed = 0;
    OCIAttrGet(st, OCI_HTYPE_STMT, &changed, nullptr, OCI_ATTR_ROW_COUNT, c.err);
    EXPECT_EQ(changed, 1000u);
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM SCOTT.T"), "1001");
    OCIHandleFree(st, OCI_HTYPE_STMT);
}

// --round-trip-delay MS takes whole milliseconds up to a minute; anything else is refused at the start.
TEST(StandinRoundTripDelay, TakesWholeMillisecondsAndRefusesAnythingElse)
{
    const struct
    {
        const char *value;
        bool starts;
    } rows[] = {{"1", true}, {"0", true}, {"x", false}, {"-1", false}, {"1ms", false}, {"", false}};
    int i = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.value);
        StandinServerProcess server(TestHomePath() + "/standin-delay-" + std::to_string(i++),
                                    {"--user", "scott:tiger", "--round-trip-delay", r.value});
        ASSERT_EQ(server.start(), r.starts);
        if (!r.starts)
            continue;
        Client c;
        ASSERT_EQ(c.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        EXPECT_EQ(c.scalar("SELECT 1 FROM DUAL"), "1");
    }
}

// The delay switch with its first statements let through strikes from the row it names on, inside one
// array as well, and only on the statements holding its text.
TEST(StandinStatementDelay, LetsTheFirstStatementsThroughAndStrikesFromTheNextOnInsideAnArray)
{
    StandinServerProcess server(TestHomePath() + "/standin-pass-first",
                                {"--user", "scott:tiger", "--fault-control"});
    ASSERT_TRUE(server.start());
    Client c;
    ASSERT_EQ(c.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(5) NOT NULL)"), OCI_SUCCESS);
    const struct
    {
        const char *text;
        uint32_t passFirst;
        int struck; // of the ten rows
    } rows[] = {{"INSERT INTO T", 0, 10},
                {"INSERT INTO T", 4, 6},
                {"INSERT INTO T", 9, 1},
                {"INSERT INTO T", 10, 0},
                {"INSERT INTO OTHER", 0, 0}};
    // One array of that many new rows, committed.
    int64_t next = 1;
    const auto insertRows = [&](int count) {
        ArrayRows added;
        for (int i = 0; i < count; ++i) {
            added.ids.push_back(next++);
            added.names.push_back("n");
        }
        ArrayBinds binds(added);
        OCIStmt *st = c.prepare("INSERT INTO T (ID, NAME) VALUES (:1, :2)");
        binds.bind(c, st);
        EXPECT_EQ(OCIStmtExecute(c.svc, st, c.err, ub4(count), 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS),
                  OCI_SUCCESS)
            << c.error();
        OCIHandleFree(st, OCI_HTYPE_STMT);
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.text) + ", " + std::to_string(r.passFirst) + " let through");
        standin::StatementDelay delay;
        delay.milliseconds = 1;
        delay.text = r.text;
        delay.passFirst = r.passFirst;
        ASSERT_GE(server.setFaults({}, delay), 0);
        insertRows(10);
        EXPECT_EQ(server.setFaults({}), r.struck);
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T"), "50");

    // The same delay set again between two arrays, as a test polls for the strike, goes on counting the
    // statements let through: seven pass over both, the last three of the second strike.
    standin::StatementDelay delay;
    delay.milliseconds = 1;
    delay.text = "INSERT INTO T";
    delay.passFirst = 7;
    ASSERT_GE(server.setFaults({}, delay), 0);
    std::vector<int> struck;
    for (int array = 0; array < 2; ++array) {
        insertRows(5);
        struck.push_back(server.setFaults({}, delay));
    }
    EXPECT_EQ(struck, (std::vector<int>{0, 3}));
}
