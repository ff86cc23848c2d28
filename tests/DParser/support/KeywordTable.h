// Every word of a dialect's keyword table against the terminal it must yield, in upper and lower case,
// through the lookup the tokenizer uses; a word dropped from the hash chains reads as an identifier.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

struct KeywordRow
{
    const char *word;
    int terminal;
};

template <class Lookup> void ExpectKeywordTable(const std::vector<KeywordRow> &rows, Lookup lookup, int id)
{
    for (const KeywordRow &row : rows) {
        std::string lower = row.word;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lookup(row.word, static_cast<int>(std::strlen(row.word))), row.terminal) << row.word;
        EXPECT_EQ(lookup(lower.c_str(), static_cast<int>(lower.size())), row.terminal) << lower;
        // One byte more is another word.
        const std::string longer = std::string(row.word) + "X";
        EXPECT_EQ(lookup(longer.c_str(), static_cast<int>(longer.size())), id) << longer;
    }
}
