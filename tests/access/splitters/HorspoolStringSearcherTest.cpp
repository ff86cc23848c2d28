/*
 * Runs a table of pattern and text pairs through HorspoolStringSearcher and compares the first
 * match with the expected offset. Each row builds its own searcher from the pattern bytes, their
 * length and the folding flag, then hands it the text with its length. The answer is a pointer
 * into that text, or null when nothing matches.
 */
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
    bool foldAsciiCase = false;
};

// In the near-miss row, "aab" fails against "aaaab" at offsets 0 and 1 and first fits at 2, so a
// jump past 2 would lose the match.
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
    {"case matters unfolded", "sales", "SALES", -1},
    {"folded: upper text, lower pattern", "sales", "xSALES", 1, true},
    {"folded: mixed both ways", "SaLeS", "the sAlEs", 4, true},
    {"folded: a near miss in other case", "aab", "AAAAB", 2, true},
    {"folded: the window end in other case jumps right", "xyz", "XYXYZ", 2, true},
    {"folded: no match", "sales", "SALT", -1, true},
    {"folded: non-letters match only themselves", "[a]", "{A}[A]", 3, true},
    {"folded: high bytes match only themselves", "\xc3\xa9", "\xc3\x89\xc3\xa9", 2, true},
};

TEST(HorspoolStringSearcher, FindsTheFirstOccurrence)
{
    for (const FindCase &c : kFindCases) {
        SCOPED_TRACE(c.name);
        HorspoolStringSearcher searcher(c.pattern.data(), c.pattern.size(), c.foldAsciiCase);
        const char *found = searcher.findWithinCharString(c.text.data(), c.text.size());
        if (c.expected < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, c.text.data() + c.expected);
    }
}

} // namespace
