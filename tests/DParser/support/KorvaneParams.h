// The bracketed parameters a handle records, as every dialect's tests check them.
#pragma once

#include "DParser/src/common/dparser.h"

#include <gtest/gtest.h>

#include <vector>

// Where a parameter stands in the text and how long it is; -1 leaves that figure unchecked.
struct ParamSpan
{
    int start;
    int length = -1;
};

// The handle records exactly as many parameters as expected, each at its start with its length.
inline void ExpectKorvaneParams(DParser *p, const std::vector<ParamSpan> &expected)
{
    ASSERT_EQ(dparser_number_of_korvane_param(p), static_cast<int>(expected.size()));
    for (unsigned i = 0; i < expected.size(); i++) {
        DParserKrvParam *param = dparser_korvane_param_at(p, i);
        if (expected[i].start >= 0) {
            EXPECT_EQ(dparser_korvane_param_start(param), expected[i].start) << "parameter " << i;
        }
        if (expected[i].length >= 0) {
            EXPECT_EQ(dparser_korvane_param_length(param), expected[i].length) << "parameter " << i;
        }
    }
}
