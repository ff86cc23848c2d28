/*
 * Feeds short texts to tokenizers set up in different ways and checks the fields, the position
 * left behind and the quoted flag. A tokenizer is stateful: tokenize gives it the text, then
 * nextToken hands out one field per call until it returns an empty optional. The position
 * m_uiCurIndex is open to the caller, so the tests also move it by hand between calls. The last
 * test needs no tokenizer and checks the span and list search helpers.
 */
#include "query/FieldsTokenizer.h"

#include <gtest/gtest.h>

namespace {

enum class Config { Alternatives, OptionalGroups, SymbolReferences, LooseReferences };

// The three configurations the recogniser uses, and a non-strict reference reader.
FieldsTokenizer make(Config config)
{
    switch (config) {
    case Config::Alternatives: {
        FieldsTokenizer t(QStringLiteral("|"), QString(), QString());
        // A separator in single quotes stays in the field as plain text: "a'|'b|c" gives "a|b" and
        // "c", not three fields.
        t.configureReplace(QStringLiteral("'|'"), QStringLiteral("|"));
        t.configureReplace(QStringLiteral("'<'"), QStringLiteral("<&lt;>"));
        t.configureReplace(QStringLiteral("'>'"), QStringLiteral("<&gt;>"));
        return t;
    }
    case Config::OptionalGroups: {
        FieldsTokenizer t(QString(), QStringLiteral("["), QStringLiteral("]"));
        // With optional quoting the text outside the brackets forms fields too, so "x[ y]z" gives
        // "x", " y" and "z", with just the middle one flagged as quoted.
        t.setQuotingOptional(true);
        t.configureReplace(QStringLiteral("'['"), QStringLiteral("["));
        t.configureReplace(QStringLiteral("']'"), QStringLiteral("]"));
        return t;
    }
    case Config::SymbolReferences:
    case Config::LooseReferences: {
        FieldsTokenizer t(QString(), QStringLiteral("<"), QStringLiteral(">"));
        // Source and replacement are equal, so the text comes out unchanged, yet the pair still
        // keeps a quoted bracket from closing the reference: "<a'>'b>" is one field, "a'>'b".
        t.configureReplace(QStringLiteral("'<'"), QStringLiteral("'<'"));
        t.configureReplace(QStringLiteral("'>'"), QStringLiteral("'>'"));
        t.setStrictMatching(config == Config::SymbolReferences);
        return t;
    }
    }
    return FieldsTokenizer(QString(), QString(), QString());
}

// Fields as text; a quoted field is written in braces.
QStringList fieldsOf(FieldsTokenizer &t, const QString &text)
{
    t.tokenize(text);
    QStringList fields;
    // An empty field is an optional holding an empty string, so it does not end the loop. The end
    // of the text and an error both do, which is why a failing case expects an empty list. The
    // flag describes the last field handed out and must be read before the next call.
    while (const std::optional<QString> f = t.nextToken())
        fields.append(t.m_fLastTokenQuoted ? QLatin1Char('{') + *f + QLatin1Char('}') : *f);
    return fields;
}

TEST(FieldsTokenizer, SplitsQuotesAndReplaces)
{
    struct Case
    {
        const char *what;
        Config config;
        QString text;
        QStringList fields;
    };
    const Case cases[] = {
        {"empty field between separators", Config::Alternatives, "a||b", {"a", "", "b"}},
        {"separator at the end", Config::Alternatives, "a|", {"a", ""}},
        {"empty text", Config::Alternatives, "", {""}},
        {"quoted separator", Config::Alternatives, "a'|'b|c", {"a|b", "c"}},
        {"quoted angle brackets", Config::Alternatives, "x'<''>'y", {"x<&lt;><&gt;>y"}},
        {"groups", Config::OptionalGroups, "x[ y]z", {"x", "{ y}", "z"}},
        {"quoted brackets in a group", Config::OptionalGroups, "['['x']'y]", {"{[x]y}"}},
        {"one group", Config::OptionalGroups, "[ ASC| DESC]", {"{ ASC| DESC}"}},
        {"no group", Config::OptionalGroups, "", {}},
        {"reference", Config::SymbolReferences, "<abc>", {"{abc}"}},
        {"quoted bracket in a reference", Config::SymbolReferences, "<a'>'b>", {"{a'>'b}"}},
        {"mandatory quote missing", Config::SymbolReferences, "abc<d>", {}},
        {"strict without right quote", Config::SymbolReferences, "<abc", {}},
        {"loose without right quote", Config::LooseReferences, "<abc", {"abc"}},
        // "'<'" is configured first, so "'>'" before it is copied unchanged.
        {"sources in configured order", Config::SymbolReferences, "<'>'a'<'>", {"{'>'a'<'}"}},
    };
    for (const Case &c : cases) {
        FieldsTokenizer t = make(c.config);
        EXPECT_EQ(fieldsOf(t, c.text), c.fields) << c.what;
    }
}

TEST(FieldsTokenizer, ErrorEndsTheSplittingAndPositionsNeverIndexTheText)
{
    FieldsTokenizer t = make(Config::SymbolReferences);
    t.tokenize(QStringLiteral("ab<c>"));
    EXPECT_FALSE(t.nextToken());
    EXPECT_EQ(t.m_uiCurIndex, FieldsTokenizer::kErrorIndex);
    EXPECT_FALSE(t.nextToken());

    // An owner may set any position: all ones, one past the end, or far beyond.
    for (uint64_t at : {FieldsTokenizer::kErrorIndex, uint64_t(6), uint64_t(1) << 40}) {
        t.m_uiCurIndex = at;
        EXPECT_FALSE(t.nextToken()) << at;
        t.skipws();
    }
    FieldsTokenizer alternatives = make(Config::Alternatives);
    alternatives.tokenize(QStringLiteral("a|"));
    // Position 2 is the end of "a|", where the empty field after the separator is still due.
    // Handing it out moves the position to 3, which tells a finished split from one with a last
    // empty field to come.
    alternatives.m_uiCurIndex = 2;
    EXPECT_EQ(alternatives.nextToken(), QString());
    EXPECT_EQ(alternatives.m_uiCurIndex, 3u);
    EXPECT_FALSE(alternatives.nextToken());
}

TEST(FieldsTokenizer, ReadsAReferenceAtAChosenPosition)
{
    FieldsTokenizer t = make(Config::SymbolReferences);
    t.tokenize(QStringLiteral("x <name> y"));
    // Index 2 is the "<". The name fills 3 to 6 and ">" is at 7, so the position ends at 8, and
    // skipws steps over the blank to "y" at 9.
    t.m_uiCurIndex = 2;
    EXPECT_EQ(t.nextToken(), QStringLiteral("name"));
    EXPECT_EQ(t.m_uiCurIndex, 8u);
    t.skipws();
    EXPECT_EQ(t.m_uiCurIndex, 9u);
}

TEST(SpanningMethods, SpansAndListSearch)
{
    const QString text = QStringLiteral("  ab");
    EXPECT_EQ(lengthOfSpanOfCharacterFromSet(text, CharacterSet::whitespace(), 0), 2);
    EXPECT_EQ(lengthOfSpanOfCharacterFromSet(text, CharacterSet::whitespace(), 2), 0);
    EXPECT_EQ(lengthOfSpanOfCharacterFromSet(text, CharacterSet::whitespace(), 4), 0);
    EXPECT_EQ(rangeOfSpanOfCharacterFromSet(text, CharacterSet::whitespace(), 1), (TextRange{1, 1}));
    EXPECT_EQ(rangeOfSpanOfCharacterFromSet(text, CharacterSet::whitespace(), 4), TextRange{});
    EXPECT_TRUE(isAnElementOfArray(QStringLiteral("b"), {"a", "b"}));
    EXPECT_FALSE(isAnElementOfArray(QStringLiteral("c"), {"a", "b"}));

    TextRange range;
    const QStringList list{"zz", "cde"};
    // "cde" starts one before `to` and runs past it.
    EXPECT_EQ(searchListOfString(list, QStringLiteral("abcdef"), 0, 3, &range), 1);
    EXPECT_EQ(range, (TextRange{2, 3}));
    // A result equal to the list's size, here 2, means that no entry was found, and the range is
    // set back to its default. "cde" starts at 2, which is no longer below the end given.
    EXPECT_EQ(searchListOfString(list, QStringLiteral("abcdef"), 0, 2, &range), 2);
    EXPECT_EQ(range, TextRange{});
    EXPECT_EQ(searchListOfString(list, QStringLiteral("abcdef"), 7, 9, &range), 2);
}

} // namespace
