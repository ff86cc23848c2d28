// The three SQL tokenizers over one table of cases: (class, server type, text, skip flag) -> the
// tokens' types and texts, read until the end token.

#include "access/SQLConnection.h"
#include "query/KRVBasicTokenParser.h"
#include "query/TBasicParser.h"
#include "tests/support/OracleAltQuoteCases.h"

#include <gtest/gtest.h>

namespace {

// Selects the class under test in Read(): Byte is TBasicParser, Query is KRVBasicTokenParser and
// Wide is TBasicParser_WC.
enum class Kind { Byte, Query, Wide };

// One token reduced to what the cases compare. In the tables type 0 is the end, 1 a word or quoted
// name, 2 a string, 3 an integer, 4 a float, 6 a hex number, 7 an operator, 8 a line comment, 9 a
// block comment, 10 a line end, 11 a stray comment closer, 12 a semicolon and 13 a bracketed
// piece. Other characters carry their own code, such as 44 for a comma or 32 for a blank.
struct Tok
{
    int type;
    QString text;
    bool operator==(const Tok &) const = default;
};

// One row of the table. The expected list has to include the closing {0, ""}, since the reader
// stores the end token too.
struct Case
{
    const char *name;
    Kind kind;
    int serverType;
    QString text;
    // Handed to each NextToken call. With true, Byte and Query drop blanks, but Wide still returns
    // them, as the case "wide skips nothing" pins down.
    bool skip;
    QString hexDelim; // null: not set
    std::vector<Tok> expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints tokens as (1,
// "a") and not as raw bytes.
void PrintTo(const Tok &t, std::ostream *os)
{
    *os << "(" << t.type << ", \"" << t.text.toStdString() << "\")";
}

// Drives any of the tokenizers through next(), a callable that gives the following token as a Tok.
// The settings must belong to the same parser that next reads from, otherwise the hex prefix would
// not reach it.
template <typename Parser, typename Next>
std::vector<Tok> ReadAll(const Case &c, TBasicParserSettings &settings, Next next)
{
    // This has to come before the first token is read: with the prefix "0x" the text 0x1F is one
    // token of type 6, without it the tokens are 0 and x1F.
    if (!c.hexDelim.isNull())
        settings.HexDelim = c.hexDelim;
    std::vector<Tok> tokens;
    // The bound turns a tokenizer that never reports its end into a failed comparison instead of a
    // hang. A case therefore has to stay within 1000 tokens, the end token included.
    for (int guard = 0; guard < 1000; ++guard) {
        tokens.push_back(next());
        if (tokens.back().type == 0)
            break;
    }
    return tokens;
}

// Serves the two classes that share the NextToken interface. Type and text are copied into a Tok
// before the next call, so the result does not depend on how long the returned pointer stays
// valid.
template <typename Parser> std::vector<Tok> ReadShared(const Case &c, SQLConnection *connection)
{
    Parser parser(c.text, connection);
    return ReadAll<Parser>(c, parser, [&] {
        const TTokenProps *t = parser.NextToken(c.skip);
        return Tok{t->TokenType, t->TokenStr};
    });
}

// Builds a fresh connection and parser for each case, so no state passes from one case to the
// next. The connection supplies the dialect and is declared first, which lets it outlive the
// parser that holds its address.
std::vector<Tok> Read(const Case &c)
{
    SQLConnection connection(c.serverType);
    switch (c.kind) {
    case Kind::Byte:
        return ReadShared<TBasicParser>(c, &connection);
    case Kind::Wide:
        return ReadShared<TBasicParser_WC>(c, &connection);
    case Kind::Query: {
        KRVBasicTokenParser parser(c.text, &connection);
        // This class keeps its settings in a separate object reached through rules(), whereas the
        // other two parsers are passed as their own settings.
        return ReadAll<KRVBasicTokenParser>(c, parser.rules(), [&] {
            const KRVTokenProps t = parser.nextToken(c.skip);
            return Tok{t.tokenType, t.tokenString};
        });
    }
    }
    return {};
}

// Default construction gives a null string. An empty literal would not be null, and ReadAll would
// then set it as the prefix.
const QString kNull;
// The UTF-8 bytes are C3 A9. The byte readers report the first one as a signed char, 0xC3 - 256 =
// -61; the wide reader reports the low byte of U+00E9, 0xE9 - 256 = -23.
const QString kE = QString::fromUtf8("\xC3\xA9"); // é

// The rows pin existing behaviour, oddities included, so a changed expectation means changed
// tokenizing. For example "1.5e+3-2" gives the float 1.5e+3, then the operator and the integer 2,
// because only the sign right after the exponent letter belongs to the number. The table copies
// kNull and kE, so both must stay defined above it to be initialized first.
const Case kCases[] = {
    {"empty text", Kind::Byte, 3, "", true, kNull, {{0, ""}}},
    {"select skipping blanks",
     Kind::Byte,
     3,
     "SELECT a,b FROM t;",
     true,
     kNull,
     {{1, "SELECT"}, {1, "a"}, {44, ","}, {1, "b"}, {1, "FROM"}, {1, "t"}, {12, ";"}, {0, ""}}},
    {"select with blanks",
     Kind::Byte,
     3,
     "SELECT a FROM t;",
     false,
     kNull,
     {{1, "SELECT"}, {32, " "}, {1, "a"}, {32, " "}, {1, "FROM"}, {32, " "}, {1, "t"}, {12, ";"}, {0, ""}}},
    {"line ends without skipping",
     Kind::Byte,
     3,
     "a\r\nb",
     false,
     kNull,
     {{1, "a"}, {10, "\r"}, {10, "\n"}, {1, "b"}, {0, ""}}},
    {"oracle dash comment", Kind::Byte, 3, "-- x", true, kNull, {{8, "-- x"}, {0, ""}}},
    {"mysql dashes without space",
     Kind::Byte,
     1,
     "--x",
     true,
     kNull,
     {{7, "-"}, {7, "-"}, {1, "x"}, {0, ""}}},
    {"mysql dash comment", Kind::Byte, 1, "-- x\ny", true, kNull, {{8, "-- x"}, {1, "y"}, {0, ""}}},
    {"mysql hash comment", Kind::Byte, 1, "# x", true, kNull, {{8, "# x"}, {0, ""}}},
    {"oracle hash is a character", Kind::Byte, 3, "# x", true, kNull, {{35, "#"}, {1, "x"}, {0, ""}}},
    {"open block comment", Kind::Byte, 3, "/* open", true, kNull, {{9, "/* open"}, {0, ""}}},
    {"block comment does not close itself",
     Kind::Byte,
     3,
     "/*/ a */b",
     true,
     kNull,
     {{9, "/*/ a */"}, {1, "b"}, {0, ""}}},
    {"comment closer outside", Kind::Byte, 3, "*/", true, kNull, {{11, "*/"}, {0, ""}}},
    {"parameter marker", Kind::Query, 3, "[$p]", true, kNull, {{13, "[$p]"}, {0, ""}}},
    {"bracket stops at a space",
     Kind::Byte,
     3,
     "[a b]",
     true,
     kNull,
     {{13, "[a "}, {1, "b"}, {13, "]"}, {0, ""}}},
    {"open bracket to the end", Kind::Byte, 3, "[ab", true, kNull, {{13, "[ab"}, {0, ""}}},
    {"oracle double quotes are a name",
     Kind::Byte,
     3,
     "\"A\"\"B\"",
     true,
     kNull,
     {{1, "\"A\"\"B\""}, {0, ""}}},
    {"mysql double quotes are a string",
     Kind::Byte,
     1,
     "\"A\"\"B\"",
     true,
     kNull,
     {{2, "\"A\"\"B\""}, {0, ""}}},
    {"backslash quote escape", Kind::Byte, 3, "'a\\'b'", true, kNull, {{2, "'a\\'b'"}, {0, ""}}},
    {"backslash pair ends before the quote",
     Kind::Byte,
     3,
     "'a\\\\'b",
     true,
     kNull,
     {{2, "'a\\\\'"}, {1, "b"}, {0, ""}}},
    {"doubled single quote is two strings",
     Kind::Byte,
     3,
     "'it''s'",
     true,
     kNull,
     {{2, "'it'"}, {2, "'s'"}, {0, ""}}},
    {"string open to the end after a backslash pair",
     Kind::Byte,
     3,
     "'ab\\\\",
     true,
     kNull,
     {{2, "'ab\\\\"}, {0, ""}}},
    {"hex without prefix", Kind::Byte, 3, "0x1F", true, kNull, {{3, "0"}, {1, "x1F"}, {0, ""}}},
    {"hex with prefix", Kind::Byte, 3, "0x1F", true, "0x", {{6, "0x1F"}, {0, ""}}},
    {"float with exponent and a second sign",
     Kind::Byte,
     3,
     "1.5e+3-2",
     true,
     kNull,
     {{4, "1.5e+3"}, {7, "-"}, {3, "2"}, {0, ""}}},
    {"float suffix", Kind::Byte, 3, "2.5d", true, kNull, {{4, "2.5d"}, {0, ""}}},
    {"no float suffix f", Kind::Byte, 3, "1.5f", true, kNull, {{4, "1.5"}, {1, "f"}, {0, ""}}},
    {"integer then word", Kind::Byte, 3, "1d", true, kNull, {{3, "1"}, {1, "d"}, {0, ""}}},
    {"dots in any number", Kind::Byte, 3, "1..2", true, kNull, {{4, "1..2"}, {0, ""}}},
    {"no two-character operators",
     Kind::Byte,
     3,
     "a<>b",
     true,
     kNull,
     {{1, "a"}, {7, "<"}, {7, ">"}, {1, "b"}, {0, ""}}},
    {"bar and ampersand inside words",
     Kind::Byte,
     3,
     "a|b x&y",
     true,
     kNull,
     {{1, "a|b"}, {1, "x&y"}, {0, ""}}},
    {"utf-8 character is one token", Kind::Byte, 3, kE, true, kNull, {{-61, kE}, {0, ""}}},
    {"query tokenizer sign-extends", Kind::Query, 3, kE, true, kNull, {{-61, kE}, {0, ""}}},
    {"wide digits end a word", Kind::Wide, 3, "abc123", true, kNull, {{1, "abc"}, {3, "123"}, {0, ""}}},
    {"wide line end is a blank",
     Kind::Wide,
     3,
     "a\nb",
     false,
     kNull,
     {{1, "a"}, {10, " "}, {1, "b"}, {0, ""}}},
    {"wide skips nothing", Kind::Wide, 3, "a b", true, kNull, {{1, "a"}, {32, " "}, {1, "b"}, {0, ""}}},
    {"wide line end under the flag", Kind::Wide, 3, "a\n", true, kNull, {{1, "a"}, {10, "\n"}, {0, ""}}},
    {"wide hash comment on oracle", Kind::Wide, 3, "# x", true, kNull, {{8, "# x"}, {0, ""}}},
    {"wide double quotes without doubled escape",
     Kind::Wide,
     3,
     "\"A\"\"B\"",
     true,
     kNull,
     {{1, "\"A\""}, {1, "\"B\""}, {0, ""}}},
    {"wide sql server double quotes are a string",
     Kind::Wide,
     5,
     "\"A\"",
     true,
     kNull,
     {{2, "\"A\""}, {0, ""}}},
    {"wide unit with zero low byte",
     Kind::Wide,
     3,
     QString(QChar(0x4E00)) + "a",
     true,
     kNull,
     {{-1, QString(QChar(0x4E00))}, {1, "a"}, {0, ""}}},
    {"wide character low byte", Kind::Wide, 3, kE, true, kNull, {{-23, kE}, {0, ""}}},
};

class SQLTokenizer : public testing::TestWithParam<Case>
{
};

TEST_P(SQLTokenizer, ReadsTheTokens)
{
    EXPECT_EQ(Read(GetParam()), GetParam().expected);
}

// Test names may hold only letters, digits and underscores, so the generator replaces everything
// else. Two case names that differ only in such characters would collide, and GoogleTest requires
// unique names.
INSTANTIATE_TEST_SUITE_P(Cases, SQLTokenizer, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name = info.param.name;
    // The cast matters because isalnum is undefined for negative char values.
    for (char &ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// Rebuilds the string spans from token lengths alone and compares them with the shared list of
// Oracle quoting cases, for each of the three tokenizers.
TEST(SQLTokenizer, OracleAlternativeQuoteStringsAreOneToken)
{
    for (const altquote::Case &c : altquote::cases()) {
        for (Kind kind : {Kind::Byte, Kind::Query, Kind::Wide}) {
            // Blanks must not be skipped here: the offsets are sums of token lengths, so a dropped
            // blank would shift each later span.
            const Case read{c.name, kind, kServerTypeOracle, QString::fromStdString(c.text), false,
                            kNull,  {}};
            std::vector<altquote::Span> strings;
            size_t at = 0;
            for (const Tok &t : Read(read)) {
                const size_t end = at + size_t(t.text.size());
                // 'it''s' reads as the strings 'it' and 's' here: back to back they cover one string.
                if (t.type == sqltoken::kString && !strings.empty() && strings.back().end == at)
                    strings.back().end = end;
                else if (t.type == sqltoken::kString)
                    strings.push_back({at, end, true});
                // Advances over non-string tokens as well, which keeps at equal to the start of
                // the next token.
                at = end;
            }
            std::vector<altquote::Span> expected = c.strings;
            for (altquote::Span &s : expected)
                s.closed = true; // a token tells no close: an open one runs to the end of the text
            EXPECT_EQ(strings, expected) << c.name << ", tokenizer " << int(kind);
        }
    }
    // Other dialects know no alternative quoting.
    const Case mysql{"mysql", Kind::Byte, kServerTypeMySQL, "q'[a]'", false, kNull, {}};
    // On MySQL the q is a plain word and the string starts at the quote, so q'[a]' splits into two
    // tokens.
    EXPECT_EQ(Read(mysql), (std::vector<Tok>{{1, "q"}, {2, "'[a]'"}, {0, ""}}));
}

// With blanks kept, the tokenizer loses no character: comments, strings, blanks and line ends
// together give the input back. The loop reads the next token only after the current text has been
// appended.
TEST(SQLTokenizerState, JoinedTokenTextsGiveBackTheText)
{
    SQLConnection connection(3);
    const QString text = "SELECT a, 'x y' -- c\n FROM t /* b */;\n";
    TBasicParser parser(text, &connection);
    QString joined;
    for (const TTokenProps *t = parser.NextToken(false); t->TokenType != 0; t = parser.NextToken(false))
        joined += t->TokenStr;
    EXPECT_EQ(joined, text);
}

// Uses one parser throughout, so it also checks that Restart leaves the parser ready for a new
// text.
TEST(SQLTokenizerState, PositionsStringsAndFlags)
{
    SQLConnection connection(3);
    TBasicParser parser(QString::fromUtf8("\xC3\xA9 x;"), &connection);
    // The accented letter fills bytes 0 and 1 and the blank byte 2, which puts x at 3, the
    // semicolon at 4 and the end at 5.
    EXPECT_EQ(parser.NextToken(true)->TokenPos, 0);
    const TTokenProps *x = parser.NextToken(true);
    EXPECT_EQ(x->TokenPos, 3); // bytes of the connection's encoding, not characters
    const TTokenProps *semicolon = parser.NextToken(true);
    EXPECT_EQ(semicolon->TokenStr, ";");
    // TokenString() is not another name for the token's TokenStr: after a semicolon it is empty
    // while TokenStr holds ";".
    EXPECT_EQ(parser.TokenString(), "");
    EXPECT_EQ(parser.NextToken(true)->TokenType, 0);
    EXPECT_EQ(parser.NextToken(true)->TokenType, 0); // the end again
    EXPECT_EQ(parser.SourcePos(), 5);

    // An unclosed comment is still returned as a comment token, and the flag tells the caller that
    // it goes on in the next piece of text.
    parser.Restart("/* open");
    EXPECT_EQ(parser.NextToken(true)->TokenType, 9);
    EXPECT_TRUE(parser.isCommentNotEnded());
    parser.Restart("still */ a");
    parser.skipRemainingComment(9);
    EXPECT_FALSE(parser.isCommentNotEnded());
    const TTokenProps *a = parser.NextToken(true);
    EXPECT_EQ(a->TokenStr, "a");
    EXPECT_EQ(a->TokenPos, 9);

    // FloatType() describes the latest number only: the suffix s of 1.5s must not linger once 2.5,
    // which has none, has been read.
    parser.Restart("1.5s 2.5");
    parser.NextToken(true);
    EXPECT_EQ(parser.FloatType(), 's');
    parser.NextToken(true);
    EXPECT_EQ(parser.FloatType(), 0);
}

// nextToken returns its token by value, so the stored markers keep their texts while the parser
// reads on. [ab] has no dollar sign and is not counted, which leaves two markers; the first starts
// at 7, after "select ".
TEST(SQLTokenizerState, QueryTokensAreSnapshotsAndMarkersAreFound)
{
    SQLConnection connection(3);
    KRVBasicTokenParser parser("select [$name], [$x], [ab] from t", &connection);
    std::vector<KRVTokenProps> markers;
    for (KRVTokenProps t = parser.nextToken(true); t.tokenType != 0; t = parser.nextToken(true))
        if (IsParameterMarker(t))
            markers.push_back(t);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].tokenString, "[$name]");
    EXPECT_EQ(markers[0].tokenPos, 7);
    EXPECT_EQ(markers[1].tokenString, "[$x]");
}

// The line counter starts at 0 and reaches 1 once the line end, the second token, has been read.
TEST(SQLTokenizerState, WideLineCounterAndCompare)
{
    SQLConnection connection(3);
    TBasicParser_WC parser("a\nb", &connection);
    parser.NextToken(true);
    parser.NextToken(true);
    EXPECT_EQ(parser.SourceLine(), 1);
    EXPECT_EQ(wstrncmp(u"abc", "abd", 2), 0);
    // The result is an unsigned 16-bit difference: 'c' - 'd' is -1, which becomes 65535. A caller
    // can test it for zero but cannot use its sign for ordering.
    EXPECT_EQ(wstrncmp(u"abc", "abd", 3), static_cast<uint16_t>(u'c' - u'd'));
}

} // namespace
