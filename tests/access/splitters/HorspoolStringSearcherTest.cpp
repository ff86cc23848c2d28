#include "access/splitters/HorspoolStringSearcher.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct FindCase
{
    const char *name;
    std::string pattern;
    std::string text;
    long expected; // offset, or -1 for none
};

const FindCase kFindCases[] = {
    {"at start", "abc", "abcdef", 0},
    {"at end", "def", "abcdef", 3},
    {"after a near miss", "aab", "aaaab", 2},
    {"absent", "xyz", "abcdef", -1},
    {"text shorter than pattern", "abcdef", "abc", -1},
    {"empty pattern never matches", "", "abc", -1},
    {"one byte", "c", "abc", 2},
    {"utf-8 pattern is not jumped over", "\xc3\xa9x", "ab\xc3\xa9x", 2},
    {"high byte at the window end", "ab", "\xff\xffzab", 3},
    {"pattern longer than 255 bytes", std::string(300, 'q') + "!",
     std::string(10, 'q') + std::string(300, 'q') + "!", 10},
};

TEST(HorspoolStringSearcher, FindsTheFirstOccurrence)
{
    for (const FindCase &c : kFindCases) {
        SCOPED_TRACE(c.name);
        HorspoolStringSearcher searcher(c.pattern.data(), c.pattern.size());
        const char *found = searcher.findWithinCharString(c.text.data(), c.text.size());
        if (c.expected < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, c.text.data() + c.expected);
    }
}

} // namespace
