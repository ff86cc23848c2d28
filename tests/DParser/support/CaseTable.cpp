/*
 * Parses each row's text into a fresh handle, compares the model dump, error count and optional
 * figures with the row, then frees the handle.
 */
#include "DParser/support/CaseTable.h"

#include "DParser/src/common/dparser_util.h"
#include "DParser/support/ModelDump.h"

#include <gtest/gtest.h>

void RunDParserCases(int dialect, const std::vector<DParserCase> &rows)
{
    for (const DParserCase &row : rows) {
        SCOPED_TRACE(row.name);
        DParser *p = dparser_create(dialect, row.text, 0);
        // A fatal assertion returns from the whole function, so a null handle also ends the
        // remaining rows.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(DumpModels(p), row.dump) << row.text;
        EXPECT_EQ(dparser_number_of_error(p), row.errors) << row.text << "\n"
                                                          << (p->errorMsg ? p->errorMsg : "");
        if (row.message) {
            EXPECT_STREQ(dparser_last_error_msg(p), row.message) << row.text;
        }
        if (row.errors == 0) {
            EXPECT_EQ(dparser_last_error_msg(p), nullptr) << row.text;
        }
        // The default of -1 leaves the count unchecked.
        if (row.statements >= 0) {
            EXPECT_EQ(p->stmtCount, row.statements) << row.text;
        }
        dparser_free(p);
    }
}
