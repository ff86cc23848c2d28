// A row the result reader cannot allocate is reported as an error and never appended half built. The
// test is linked with malloc wrapped, so one allocation of about a chosen size can be made to fail.

#include "OracleTestSupport.h"

#include "access/BindSQL.h"

#include <atomic>
#include <cstdlib>

extern "C" void *__real_malloc(size_t size);

namespace {
// The next allocation of this many bytes, or of up to 64 more (a block header), fails once.
std::atomic<size_t> g_failingSize{0};
} // namespace

extern "C" void *__wrap_malloc(size_t size)
{
    size_t armed = g_failingSize.load();
    if (armed != 0 && size >= armed && size <= armed + 64 && g_failingSize.compare_exchange_strong(armed, 0))
        return nullptr;
    return __real_malloc(size);
}

namespace {

using OracleRowAllocation = OracleStandinTest;

TEST_F(OracleRowAllocation, AFailedRowIsAnErrorAndNotAppended)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TABLE A (ID NUMBER, S VARCHAR2(20000))"), 0);
    // The second row is too large to share a block: its buffer is an allocation of its own.
    const int lengths[] = {100, 20000, 50};
    for (int i = 0; i < 3; ++i) {
        BindSQL insert("INSERT INTO A VALUES (:1, :2)", {QString::number(i + 1), QString(lengths[i], 'x')},
                       {5, 5}, {false, false});
        ASSERT_EQ(socket->runQueryBindSQL(&insert), 0);
    }
    ASSERT_EQ(run(*socket, "SELECT 'x', S FROM A ORDER BY ID"), 0);
    std::shared_ptr<DBResult> result = socket->getLastDbResult();
    tabu_table table;
    tabu_table_alloc(&table, 2);
    // The second row's buffer: both values and their terminators.
    g_failingSize = (1 + 1) + (20000 + 1);
    char error = 0;
    EXPECT_EQ(result->fetchRowsMaxCountError(&table, 10, &error), 1u);
    g_failingSize = 0;
    EXPECT_EQ(error, 1);
    ASSERT_EQ(table.row_count, 1u);
    EXPECT_EQ(tabu_table_row(&table, 0)->lengths[1], 100u);
    EXPECT_TRUE(result->hasABadState());
    EXPECT_TRUE(socket->getLastErrorMessage().contains("row 2"))
        << socket->getLastErrorMessage().toStdString();
    // The result is finished: nothing after the lost row is handed out as if complete.
    EXPECT_EQ(result->fetchRowsMaxCount(&table, 10), 0u);
    tabu_table_free(table);
}

} // namespace
