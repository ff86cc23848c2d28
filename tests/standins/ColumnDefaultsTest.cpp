// Golden statements of DEFAULT as a value: an INSERT's VALUES and an UPDATE's SET take the column's
// default, NULL when it has none, as the server gives them.

#include "standins/StandinClientSession.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinServerProcess;

// Runs a series of inserts and updates that use DEFAULT as a value on one table, then compares all
// its rows at once. The statements build on each other: the updates change rows that the earlier
// inserts made, so their order matters and a failed one also shows in the final rows.
TEST(ColumnDefaults, DefaultAsAValueTakesTheColumnsDefault)
{
    StandinServerProcess server(korvane::test::TestHomePath() + "/standin-defaults",
                                std::vector<std::string>{"--user", "demo:demo"});
    ASSERT_TRUE(server.start());
    Client demo;
    ASSERT_EQ(demo.connect(server.descriptor(), "demo", "demo"), OCI_SUCCESS) << demo.error();
    // Only plain has no default, so DEFAULT gives NULL there; note's default is an expression that
    // comes to xy.
    ASSERT_EQ(demo.run("CREATE TABLE d (id NUMBER, qty NUMBER DEFAULT 5, made DATE DEFAULT SYSDATE, "
                       "note VARCHAR2(10) DEFAULT 'x' || 'y', plain VARCHAR2(10))"),
              OCI_SUCCESS)
        << demo.error();
    const struct
    {
        const char *name, *sql;
    } changes[] = {
        {"every column's", "INSERT INTO d VALUES (1, DEFAULT, DEFAULT, DEFAULT, DEFAULT)"},
        {"by the column list", "INSERT INTO d (plain, id, qty) VALUES ('p', 2, DEFAULT)"},
        {"in capitals and small letters", "insert into d values (3, default, null, Default, 'c')"},
        {"a text that reads DEFAULT stays a text", "INSERT INTO d VALUES (4, 1, NULL, 'DEFAULT', 'DEFAULT')"},
        {"inside a block", "BEGIN INSERT INTO d VALUES (5, DEFAULT, NULL, DEFAULT, 'b'); END;"},
        {"values set", "UPDATE d SET qty = 9, note = 'z', plain = 'q' WHERE id IN (1, 2)"},
        {"set back to the defaults",
         "UPDATE d SET qty = DEFAULT, note = DEFAULT, plain = DEFAULT WHERE id = 1"},
        {"by an alias", "UPDATE d t SET t.qty = DEFAULT WHERE t.id = 2"},
        {"inside a block's update", "BEGIN UPDATE d SET plain = DEFAULT WHERE id = 5; END;"},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.sql);
        EXPECT_EQ(demo.run(c.sql), OCI_SUCCESS) << demo.error();
    }
    // The date is shown only as present or absent because SYSDATE differs from run to run. Row 2
    // is traced so: qty starts at 5, is set to 9 and goes back to 5 through the alias, while z and
    // q stay from the first update. Row 3 has no date because an explicit NULL does not take the
    // default.
    EXPECT_EQ(rowsOf(demo,
                     "SELECT id || '|' || qty || '|' || NVL2(made, 'date', '-') || '|' || NVL(note, '-') || "
                     "'|' || NVL(plain, '-') FROM d ORDER BY id"),
              (std::vector<std::string>{"1|5|date|xy|-", "2|5|date|z|q", "3|5|-|xy|c",
                                        "4|1|-|DEFAULT|DEFAULT", "5|5|-|xy|-"}));
}
