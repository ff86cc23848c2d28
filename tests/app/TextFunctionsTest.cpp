/*
 * Checks the text helpers and the mail address parser, mostly with tables of input and expected
 * result. Most helpers are plain functions of their arguments, but two parts keep state between
 * calls: the extraction pair cuts a text at one call and restores it at the next, and the parser
 * moves forward through its list with each address it reads. The order of the calls in those tests
 * therefore matters.
 */
#include "app/TextFunctions.h"

#include <QTimeZone>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(TextFunctions, TokenListComparisons)
{
    // Tokens are compared without case or surrounding blanks. "c, a" is a subset of "a,b,c" but
    // not a prefix, since the order differs. In these rows infix is true exactly where the first
    // list has fewer tokens, even for "a,d".
    const struct
    {
        const char *first, *second;
        bool prefix, subset, infix;
    } rows[] = {
        {"a, b", "A,B,c", true, true, true},  {"b,c", "a,b,c", false, true, true},
        {"c, a", "a,b,c", false, true, true}, {"a,d", "a,b,c", false, false, true},
        {" A ", "a", true, true, false},      {"a, B,c", "b,c", false, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.first) + " / " + row.second);
        EXPECT_EQ(TokensInStringPrefixOfThatOfAnother(row.first, row.second), row.prefix);
        EXPECT_EQ(TokensInStringSubsetOfThatOfAnother(row.first, row.second), row.subset);
        EXPECT_EQ(TokensInStringInfixOfThatOfAnother(row.first, row.second), row.infix);
    }
    // The second argument lists the characters cut from both ends, here blank and quote. This
    // variant keeps the case when given false, while the one below turns "Ab" into "ab".
    EXPECT_EQ(trimCaseSensitiveElementsInArray({"  Ab ", "\"Cd\""}, " \"", false), (QStringList{"Ab", "Cd"}));
    EXPECT_EQ(trimElementsInArray({" Ab "}, " "), QStringList{"ab"});
}

TEST(TextFunctions, FieldTypeCategories)
{
    // The category depends on the spelling and on the server type: NUMBER gives 2 with type 3 but
    // 5 with type 1, and so does lower-case "number" with type 3.
    const struct
    {
        const char *name;
        int serverType, categoryN;
    } oracle[] = {
        {"NUMBER", 3, 2},
        {"number", 3, 5},
        {"NUMBER", 1, 5},
        {"INTEGER", 3, 1},
        {"CHARACTER VARYING", 3, 3},
        {"NCHAR VARYING", 3, 9},
        {"TIMESTAMP WITH TIME ZONE", 3, 4},
        {"BFILE", 3, 8},
        {"NCLOB", 3, 9},
        {"BLOB", 3, 5},
    };
    for (const auto &row : oracle)
        EXPECT_EQ(GetFieldTypeCatagoryN(row.name, row.serverType), row.categoryN)
            << row.name << " " << row.serverType;

    const struct
    {
        const char *name;
        int ftc, m;
    } generic[] = {{"bigint", 1, 5},  {"numeric", 2, 5}, {"enum", 6, 3}, {"longlong", 5, 1},
                   {"varbits", 5, 7}, {"file", 5, 8},    {"year", 4, 4}, {"INT", 5, 5}};
    for (const auto &row : generic) {
        EXPECT_EQ(GetFTC(row.name), row.ftc) << row.name;
        EXPECT_EQ(GetFieldTypeCatagoryM(row.name), row.m) << row.name;
    }
    // Entry 0 is a filler, so that a category from 1 to 9 can be used as the index directly.
    const char *types[] = {"",     "INT",  "FLOAT", "VARCHAR2", "TIMESTAMP",
                           "CLOB", "CLOB", "CLOB",  "CLOB",     "NVARCHAR2"};
    for (int category = 1; category <= 9; ++category)
        EXPECT_EQ(GetFieldType(category, 3), QString(types[category])) << category;
    EXPECT_EQ(GetFieldType(1, 2), QString(""));
}

TEST(TextFunctions, SizesAndTexts)
{
    // A single byte counts as 1 KB. 1022 KB is still shown in KB, while 1023 KB is already written
    // as 1.0 MB.
    const struct
    {
        quint64 bytes;
        const char *text;
    } sizes[] = {{0, "0 KB"},
                 {1, "1 KB"},
                 {1023 * 1024, "1.0 MB"},
                 {1022 * 1024, "1022 KB"},
                 {quint64(2) * 1024 * 1024 * 1024, "2.0 GB"},
                 {quint64(5) * 1024 * 1024 + 1, "5.0 MB"}};
    for (const auto &row : sizes)
        EXPECT_EQ(KorvaneExt::fileSizeToStringFromByte(row.bytes), QString(row.text)) << row.bytes;

    // A blank becomes a plus sign, and ü is encoded as its two UTF-8 bytes in lower-case hex.
    // Hyphen, underscore and full stop pass unchanged, but the tilde does not.
    EXPECT_EQ(urlencode("a b/ü-_.~"), QString("a+b%2f%c3%bc-_.%7e"));
    EXPECT_EQ(GetNeedPopupFormat("Export"), QString("Export") + QChar(0x2026));
    EXPECT_TRUE(KorvaneExt::isEmpty(QVariant()));
    EXPECT_TRUE(KorvaneExt::isEmpty(QString("")));
    EXPECT_FALSE(KorvaneExt::isEmpty(QString("x")));
    EXPECT_TRUE(KorvaneExt::hasNonLetter("abc1"));
    EXPECT_FALSE(KorvaneExt::hasNonLetter("abcÄ"));
    EXPECT_TRUE(KorvaneExt::hasUpperCaseLetter("aB"));
    EXPECT_FALSE(KorvaneExt::hasLowerCaseLetter("AB1"));
    EXPECT_EQ(KorvaneExt::stringNotNilWithUTF8String(nullptr), QString(""));
    // Qt treats a null and an empty string as equal, so isNull() is needed to tell them apart.
    EXPECT_FALSE(KorvaneExt::stringNotNil(QString()).isNull());
    EXPECT_EQ(KorvaneExt::formattedDate(QDateTime()), QString(""));
    EXPECT_EQ(KorvaneExt::formattedDate(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
              QString("2026-01-02 03:04:05"));
}

TEST(TextFunctions, EmailCheck)
{
    // In these rows the last part of the domain may have two to four letters, so "c" and "museum"
    // are refused. A leading blank is not trimmed away.
    const struct
    {
        const char *text;
        bool valid;
    } rows[] = {{"a.b@example.com", true},
                {"x+y@sub.example.org", true},
                {"no-at.example.com", false},
                {"a@b", false},
                {"a@b.c", false},
                {"a@b.info", true},
                {"a@b.museum", false},
                {" a@b.com", false}};
    for (const auto &row : rows)
        EXPECT_EQ(validateEmail(row.text), row.valid) << row.text;
}

TEST(TextFunctions, PatternsAndEscapes)
{
    EXPECT_STREQ(skipPattern("key=value", "="), "value");
    EXPECT_EQ(skipPattern("key", "="), nullptr);

    // Has to be a writable array: the content is ended in place, so that "inner" reads as a string
    // of its own. The closing call with true puts the text back and returns what follows the end
    // marker.
    char text[] = "<a>inner</a>rest";
    char *content = beginExtractContentBetweenPattern(text, "<a>", "</a>");
    ASSERT_NE(content, nullptr);
    EXPECT_STREQ(content, "inner");
    EXPECT_STREQ(endExtractContentBetweenPattern(true), "rest");
    EXPECT_STREQ(text, "<a>inner</a>rest") << "the text is put back";
    char other[] = "no markers";
    EXPECT_EQ(beginExtractContentBetweenPattern(other, "<b>", "</b>"), nullptr);
    endExtractContentBetweenPattern(false);

    int size = 0;
    // Maps the letter after a backslash to its character code, with -1 for letters that form no
    // escape. An index has to stay below the reported size of 128.
    const int *map = getDefaultInverseEscapeMapping(&size);
    EXPECT_EQ(size, 128);
    EXPECT_EQ(map[int('n')], 10);
    EXPECT_EQ(map[int('0')], 0);
    EXPECT_EQ(map[int('x')], -1);

    EXPECT_EQ(jsonStringWithPrettyPrint({{"a", 1}, {"b", "x"}}, false), QString("{\"a\":1,\"b\":\"x\"}"));
}

} // namespace

#include "app/MailAddressParser.h"

namespace {

TEST(MailAddressParser, ReadsQuotedNamesBracketsAndBareAddresses)
{
    // A comma inside quotes does not split the entry, and escaped quotes lose their backslash.
    // Both comma and semicolon separate addresses.
    auto parser = MailAddressParser::parserWithContent(
        "\"Doe, Jane \\\"JD\\\"\" <jane@example.com>, bob@example.org; Carl Z <carl@example.net>");
    ASSERT_NE(parser, nullptr);
    const struct
    {
        const char *email, *name;
    } expected[] = {
        {"jane@example.com", "Doe, Jane \"JD\""}, {"bob@example.org", ""}, {"carl@example.net", "Carl Z"}};
    for (const auto &row : expected) {
        QString email, name;
        ASSERT_TRUE(parser->scanEmail(&email, &name)) << row.email;
        EXPECT_EQ(email, QString(row.email));
        EXPECT_EQ(name, QString(row.name));
    }
    QString email;
    EXPECT_FALSE(parser->scanEmail(&email, nullptr)) << "end of the list";

    const struct
    {
        // A quote that is not closed, an angle bracket that is not closed, and an empty first
        // entry.
        const char *text;
    } malformed[] = {{"\"unterminated <a@b.c>"}, {"Name <a@b.c"}, {" , x@y.z"}};
    for (const auto &row : malformed)
        EXPECT_FALSE(MailAddressParser::parserWithContent(row.text)->scanEmail(&email, nullptr)) << row.text;

    // Skipping has to pass the comma inside the quotes and stop after the one behind "<broken", so
    // the next scan starts at the intact address.
    auto skipping = MailAddressParser::parserWithContent("\"a,b\" <broken, next@x.org");
    ASSERT_TRUE(skipping->skipToNextAddressAllowingError());
    ASSERT_TRUE(skipping->scanEmail(&email, nullptr));
    EXPECT_EQ(email, QString("next@x.org"));

    // Without a name the address stands bare. Otherwise the name is quoted, with a backslash
    // before each quote and backslash in it.
    EXPECT_EQ(MailAddressParser::formatAddressWithName("", "a@b.c"), QString("a@b.c"));
    EXPECT_EQ(MailAddressParser::formatAddressWithName("A \"B\" \\C", "a@b.c"),
              QString("\"A \\\"B\\\" \\\\C\" <a@b.c>"));
}

} // namespace
