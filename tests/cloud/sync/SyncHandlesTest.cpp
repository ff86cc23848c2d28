// Text, text-list and JSON handles, and the error keys.

#include "cloud/sync/korvanesync.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(SyncHandles, ATextHandleKeepsUtf8BytesAndANullEmptiesIt)
{
    struct_qcx_string *s = qcx_string_new();
    EXPECT_EQ(qcx_string_valid(s), 0);
    EXPECT_STREQ(qcx_string_get(s), "");

    // The literal is split because the letter e is a hex digit and would be read as part of the
    // escape before it. The text has 19 bytes but 10 code points, so a length counted in
    // characters would fail below.
    const std::string utf8 = "Gr\xc3\xbc\xc3\x9f"
                             "e \xe5\x90\x8d\xe5\x89\x8d \xf0\x9f\x98\x80";
    // One handle goes through the rows in order. An empty text and a null both read as "" with
    // length 0, and just the valid flag tells them apart; the last row shows that a handle emptied
    // by null can be filled again.
    const struct
    {
        const char *in;
        bool valid;
        std::string out;
    } cases[] = {{utf8.c_str(), true, utf8}, {"", true, ""}, {nullptr, false, ""}, {"again", true, "again"}};
    for (const auto &c : cases) {
        qcx_string_set(s, c.in);
        EXPECT_EQ(qcx_string_valid(s), c.valid ? 1 : 0) << c.out;
        EXPECT_EQ(std::string(qcx_string_get(s)), c.out);
        EXPECT_EQ(qcx_string_length(s), c.out.size()) << "byte count, not characters";
    }
    qcx_string_free(s);
    // A null handle reads as an empty text, so the result can be used without a null check.
    EXPECT_STREQ(qcx_string_get(nullptr), "");
}

TEST(SyncHandles, ATextListFindsATextFromAStartIndex)
{
    struct_qcx_string_list *list = qcx_string_list_new();
    for (const char *t : {"a", "b", "a", "c", "a"})
        qcx_string_list_append(list, t);
    EXPECT_EQ(qcx_string_list_count(list), 5);
    EXPECT_STREQ(qcx_string_list_get(list, 3), "c");
    // The list has indexes 0 to 4; one past the end or below zero gives null instead of a text.
    EXPECT_EQ(qcx_string_list_get(list, 5), nullptr);
    EXPECT_EQ(qcx_string_list_get(list, -1), nullptr);
    // The start index is itself searched: in a b a c a, looking for "a" from 1 skips the b and
    // finds 2. A start past the end finds nothing, a negative one is accepted, and case counts.
    const struct
    {
        const char *text;
        int32_t start, found;
    } cases[] = {{"a", 0, 0},  {"a", 1, 2},  {"a", 3, 4}, {"a", 5, -1},
                 {"c", -4, 3}, {"z", 0, -1}, {"A", 0, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(qcx_string_list_get_index_of(list, c.text, c.start), c.found)
            << c.text << " from " << c.start;
    qcx_string_list_free(list);
}

TEST(SyncHandles, AJsonHandleHoldsOnlyWellFormedJson)
{
    struct_qcx_json *json = qcx_json_new();
    EXPECT_STREQ(qcx_json_get_string(json), "");
    // The rows build on each other: a refused text leaves the earlier one in place, byte for byte.
    // "[] []" fails because a second value follows the first, a bare string is accepted, and null
    // empties the handle and counts as success.
    const struct
    {
        const char *in;
        int result;
        const char *held;
    } cases[] = {
        {"{\"a\": [1, 2]}", QCX_OK, "{\"a\": [1, 2]}"},
        {"{\"a\": ", QCX_FAILED, "{\"a\": [1, 2]}"},
        {"[] []", QCX_FAILED, "{\"a\": [1, 2]}"},
        {"\"\xc3\xa9t\xc3\xa9\"", QCX_OK, "\"\xc3\xa9t\xc3\xa9\""},
        {nullptr, QCX_OK, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(qcx_json_set_string(json, c.in), c.result) << (c.in ? c.in : "null");
        EXPECT_STREQ(qcx_json_get_string(json), c.held);
    }
    qcx_json_free(json);
}

TEST(SyncHandles, EveryErrorNumberHasItsOwnKeyInTheStringsTable)
{
    std::ifstream file(KORVANE_STRINGS_TABLE);
    std::stringstream table;
    table << file.rdbuf();
    const std::string text = table.str();
    // A file that cannot be opened also gives an empty text; stopping here reports that once
    // instead of once per key.
    ASSERT_FALSE(text.empty());

    std::set<std::string> keys;
    // The last number is not a known error and must give the fallback key. A number added to this
    // list also raises the expected count of keys below.
    const int64_t numbers[] = {QCX_ERR_NONE,
                               QCX_ERR_FAILED,
                               QCX_ERR_NOT_SIGNED_IN,
                               QCX_ERR_CANCELLED,
                               QCX_ERR_BAD_ANSWER,
                               QCX_ERR_REFUSED,
                               QCX_ERR_SYNC_RUNNING,
                               QCX_ERR_UNDER_MAINTENANCE,
                               QCX_ERR_HOST_CALLBACK_MISSING,
                               QCX_ERR_NETWORK,
                               QCX_ERR_LOGIN_EXPIRED,
                               QCX_ERR_NO_SYNC_SERVICE,
                               QCX_ERR_FORBIDDEN,
                               424242};
    for (int64_t number : numbers) {
        const std::string key = qcx_get_error_key(number);
        keys.insert(key);
        // The line break and the quotes make the whole key match at the start of a line, so a
        // longer key or a mention inside a value does not count.
        EXPECT_NE(text.find("\n\"" + key + "\" = "), std::string::npos) << key << " is not in the table";
    }
    // 13 named numbers and the unknown one make 14, so a named number that fell back to the
    // unknown key would lower the count.
    EXPECT_EQ(keys.size(), 14u) << "one key per number";
    EXPECT_STREQ(qcx_get_error_key(QCX_ERR_HOST_CALLBACK_MISSING), "qcxhostcallbackmissing");
    EXPECT_STREQ(qcx_get_error_key(QCX_ERR_NO_SYNC_SERVICE), "qcxnosyncservice");
    EXPECT_STREQ(qcx_get_error_key(424242), "qcxerrunknown");
}

} // namespace
