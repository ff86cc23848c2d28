// Rows a session steps ahead of its client's next fetch.

#include "standins/server/FetchAhead.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void putRow(standin::FetchAhead &ahead, int n)
{
    ahead.rows().str("row " + std::to_string(n));
    ahead.endRow();
}

std::string rowText(int n)
{
    standin::Writer w;
    w.str("row " + std::to_string(n));
    return w.bytes();
}

} // namespace

// A cursor fetched a row at a time while the session keeps stepping ahead never runs dry: the rows
// taken leave the buffer all the same, which holds no more than twice what still waits.
TEST(StandinFetchAhead, TakenRowsLeaveTheBufferWhileOthersWait)
{
    standin::FetchAhead ahead;
    int written = 0, taken = 0;
    for (; written < 3; ++written)
        putRow(ahead, written);
    for (int step = 0; step < 5000; ++step) {
        putRow(ahead, written++);
        standin::Writer out;
        ASSERT_EQ(ahead.takeInto(out, 1), 1u);
        ASSERT_EQ(out.bytes(), rowText(taken++)) << step;
        ASSERT_EQ(ahead.available(), 3u);
        ASSERT_LE(ahead.rows().size(), 2 * ahead.bytes()) << step;
    }
    standin::Writer out;
    ASSERT_EQ(ahead.takeInto(out, 10), 3u);
    EXPECT_EQ(out.bytes(), rowText(taken) + rowText(taken + 1) + rowText(taken + 2));
    EXPECT_EQ(ahead.rows().size(), 0u);
}

// The error of the step after the last row waits until its rows are taken, however the buffer moved.
TEST(StandinFetchAhead, TheErrorOutlastsTheRowsBeforeIt)
{
    standin::FetchAhead ahead;
    for (int n = 0; n < 4; ++n)
        putRow(ahead, n);
    ahead.fail(standin::oraError(1861));
    standin::Writer out;
    ASSERT_EQ(ahead.takeInto(out, 3), 3u);
    ASSERT_EQ(ahead.takeInto(out, 3), 1u);
    EXPECT_EQ(out.bytes(), rowText(0) + rowText(1) + rowText(2) + rowText(3));
    EXPECT_EQ(ahead.available(), 0u);
    ASSERT_TRUE(ahead.error());
    EXPECT_EQ(ahead.error()->code, 1861);
    ahead.clear();
    EXPECT_FALSE(ahead.error());
}
