/*
 * Checks how names and values are turned into SQL text for each server type and read back from it.
 * Most tests are tables whose rows pair an input with its exact expected text and name a server,
 * which ctx() turns into a shared connection acting as the formatting context. Those connections
 * are reused across tests, so a test that changes connection settings must create its own. The
 * later tests cover splitting lists, literals, hex text, number recognition and trimming.
 */
#include "model/format/FormatIdent.h"
#include "access/FileObject.h"
#include "access/SQLConnectionBase.h"
#include "model/format/NonFlattenPath.h"
#include "platform/NullValue.h"

#include <gtest/gtest.h>

namespace {

// The values are passed on as server types, except for two that exist only in these tests: None
// stands for a null context, and SQLite2 for a SQLite connection with a lower version.
enum Server {
    None = 0,
    MySQL = 1,
    PgSQL = 2,
    Oracle = 3,
    SQLite = 4,
    MSSQL = 5,
    MariaDB = 6,
    Other = 50,
    SQLite2 = 104
};

// One connection per server type, made once.
const SQLContext *ctx(int type)
{
    // Static, so the raw pointers handed out stay valid for the rest of the run.
    static std::map<int, std::unique_ptr<SQLConnectionBase>> contexts;
    // Looking up a missing type inserts an empty pointer, which the next line then fills.
    auto &c = contexts[type];
    if (!c) {
        c = std::make_unique<SQLConnectionBase>();
        c->setServerType(type == SQLite2 ? SQLite : type);
        c->setEncoding(4);
        // The version is the only thing that separates SQLite from SQLite2, since both get the
        // same server type.
        c->version = type == SQLite ? 3030000 : type == SQLite2 ? 2080017 : 0;
    }
    return c.get();
}

struct IdentCase
{
    int server;
    // Both texts are UTF-8 bytes and must be read with fromUtf8, or the rows with umlauts would
    // compare wrongly.
    const char *name;
    const char *expected;
};

} // namespace

// Oracle, PostgreSQL and SQLite names are quoted whether they need it or not, with inner quotes
// doubled, and even an empty name becomes a pair of quotes. The other servers get the name back
// unchanged, blanks and backticks included.
TEST(FormatIdent, QuotesPerServer)
{
    const IdentCase cases[] = {
        {Oracle, "EMP", "\"EMP\""},
        {Oracle, "say \"hi\"", "\"say \"\"hi\"\"\""},
        {Oracle, "my.table", "\"my.table\""},
        {Oracle, "Größe", "\"Größe\""},
        {Oracle, "", "\"\""},
        {PgSQL, "t", "\"t\""},
        {SQLite, "a b", "\"a b\""},
        {MySQL, "EMP", "EMP"},
        {MariaDB, "a`b", "a`b"},
        {MSSQL, "x y", "x y"},
        {Other, "x", "x"},
    };
    for (const IdentCase &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(FormatIdent(name, ctx(c.server)), QString::fromUtf8(c.expected))
            << c.server << " " << c.name;
        EXPECT_EQ(FormatIdent0(name, ctx(c.server)), FormatIdent(name, ctx(c.server)));
    }
}

// A name stays bare only if it would keep its meaning without quotes. On Oracle lower-case letters
// force quotes, on PostgreSQL upper-case ones do, and SQLite accepts both. A leading digit or
// underscore, a blank, a dot or a reserved word also leads to quotes where the rows show it.
TEST(SmartFormatIdent, QuotesOnlyWhenNeeded)
{
    const IdentCase cases[] = {
        {Oracle, "EMP_2", "EMP_2"},
        {Oracle, "Emp", "\"Emp\""},
        {Oracle, "2EMP", "\"2EMP\""},
        {Oracle, "MY TABLE", "\"MY TABLE\""},
        {Oracle, "", "\"\""},
        {Oracle, "SELECT", "\"SELECT\""},
        {Oracle, "select", "\"select\""},
        {Oracle, "EMP$", "\"EMP$\""},
        {Oracle, "A.B", "\"A.B\""},
        {Oracle, "_X", "\"_X\""},
        {Oracle, "ÄMTER", "\"ÄMTER\""}, // first character not an ASCII letter
        {Oracle, "KÖLN", "KÖLN"},       // upper-case letters of any script are letters
        {Oracle, "KöLN", "\"KöLN\""},
        {PgSQL, "my_table", "my_table"},
        {PgSQL, "My_Table", "\"My_Table\""},
        {PgSQL, "my-table", "\"my-table\""},
        {PgSQL, "1abc", "\"1abc\""},
        {PgSQL, "select", "\"select\""},
        {SQLite, "Tab1", "Tab1"},
        {SQLite, "_t", "\"_t\""},
        {SQLite, "table", "\"table\""},
        {Oracle, "NAV", "\"NAV\""}, // every highlight word is reserved, hint and function names too
        {MySQL, "select", "select"},
        {MySQL, "a b", "a b"},
        {MSSQL, "_t", "_t"},
        {MSSQL, "@v", "@v"},
        {MSSQL, "1t", "1t"},
        {Other, "x", "x"},
    };
    for (const IdentCase &c : cases)
        EXPECT_EQ(SmartFormatIdent(QString::fromUtf8(c.name), ctx(c.server)), QString::fromUtf8(c.expected))
            << c.server << " " << c.name;
    // Null stays null, whereas the empty name in the table turns into a pair of quotes.
    EXPECT_TRUE(SmartFormatIdent(QString(), ctx(Oracle)).isNull());
}

// On Oracle only the reserved words are quoted; every other rule and every other server is
// SmartFormatIdent's.
TEST(SmartFormatIdentReserved, QuotesOracleReservedWordsOnly)
{
    // NAV marks the difference from SmartFormatIdent, which quotes it as a highlight word. Letter
    // case still counts on its own: A stays bare, while a is quoted.
    const IdentCase cases[] = {
        {Oracle, "P", "P"},
        {Oracle, "A", "A"},
        {Oracle, "NAV", "NAV"},
        {Oracle, "EMP_2", "EMP_2"},
        {Oracle, "a", "\"a\""},
        {Oracle, "2EMP", "\"2EMP\""},
        {Oracle, "EMP$", "\"EMP$\""},
        {Oracle, "", "\"\""},
        {Oracle, "VARCHAR2", "\"VARCHAR2\""},
        {Oracle, "procedure", "\"procedure\""},
        {Oracle, "FUNCTION", "\"FUNCTION\""},
        {Oracle, "CURSOR", "\"CURSOR\""},
        {Oracle, "BEGIN", "\"BEGIN\""},
        {Oracle, "SELECT", "\"SELECT\""},
        {PgSQL, "select", "\"select\""},
        {SQLite, "table", "\"table\""},
        {MySQL, "select", "select"},
    };
    for (const IdentCase &c : cases)
        EXPECT_EQ(SmartFormatIdentReserved(QString::fromUtf8(c.name), ctx(c.server)),
                  QString::fromUtf8(c.expected))
            << c.server << " " << c.name;
    EXPECT_TRUE(SmartFormatIdentReserved(QString(), ctx(Oracle)).isNull());
}

// Outer blanks go first, then one pair of quotes, then doubled quotes inside are reduced. A single
// quote at one end is kept as part of the name. MySQL and SQLite names lose only the blanks, and
// on MySQL these include tabs.
TEST(UnFormatIdent, StripsQuotesAndBlanks)
{
    const IdentCase cases[] = {
        {Oracle, "  \"say \"\"hi\"\"\"  ", "say \"hi\""},
        {Oracle, "  \"open only ", "\"open only"},
        {Oracle, "EMP", "EMP"},
        {Oracle, "\"", "\""},
        {Oracle, "\t\"T\"", "\t\"T\""}, // only spaces are blanks here
        {PgSQL, " \"a.b\" ", "a.b"},
        {MySQL, " \t`x` \t", "`x`"},
        {SQLite, " \"x\" ", "\"x\""},
    };
    for (const IdentCase &c : cases)
        EXPECT_EQ(UnFormatIdent(QString::fromUtf8(c.name), ctx(c.server)), QString::fromUtf8(c.expected))
            << c.server << " [" << c.name << "]";
}

// Nothing is trimmed here, and a lone quote does not count as both ends, so it stays, while two
// quotes give an empty name.
TEST(UnFormatIdent0, StripsOnlyWhenBothEndsAreQuotes)
{
    const IdentCase cases[] = {
        {Oracle, "\"EMP\"", "EMP"}, {Oracle, "EMP\"", "EMP\""}, // ends with a quote only: unchanged
        {Oracle, "\"EMP", "\"EMP"}, {Oracle, "\"", "\""},       {Oracle, "\"\"", ""},
        {PgSQL, "\"t\"", "t"},      {MySQL, "\"t\"", "\"t\""},
    };
    for (const IdentCase &c : cases)
        EXPECT_EQ(UnFormatIdent0(QString::fromUtf8(c.name), ctx(c.server)), QString::fromUtf8(c.expected))
            << c.server << " [" << c.name << "]";
}

// Unquoted names are folded to upper case, which can lengthen them: größe has five letters, GRÖSSE
// six. Quoted names keep their case and lose the quotes.
TEST(NameInOracleDB, DictionaryForm)
{
    struct Case
    {
        const char *name;
        const char *stored;
    };
    const Case cases[] = {
        {"emp", "EMP"},
        {"\"Emp\"", "Emp"},
        {"\"a\"\"b\"", "a\"b"}, // doubled quotes reduce to one, as the dictionary stores them
        {"\"", "\""},
        {"größe", "GRÖSSE"},
        {"\"My Table\"", "My Table"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NameInOracleDB(QString::fromUtf8(c.name)), QString::fromUtf8(c.stored)) << c.name;
}

TEST(FormatIdent, PathsListsAndSchemas)
{
    // Each path element is quoted separately, so the dot inside "my.tab" cannot be taken for a
    // separator. Without quoting, as on MySQL, that boundary is no longer visible in the text.
    const NonFlattenPath path({"HR", "my.tab", "Na\"me"});
    EXPECT_EQ(FormatIdent2(path, ctx(Oracle)), "\"HR\".\"my.tab\".\"Na\"\"me\"");
    EXPECT_EQ(FormatIdent2(path, ctx(MySQL)), "HR.my.tab.Na\"me");
    EXPECT_EQ(FormatCommaSeparatedIdent({}, ctx(Oracle)), "");
    EXPECT_EQ(FormatCommaSeparatedIdent({"A"}, ctx(Oracle)), "\"A\"");
    EXPECT_EQ(FormatCommaSeparatedIdent({"A", "b c"}, ctx(Oracle)), "\"A\", \"b c\"");
    EXPECT_EQ(SplitCommaSeparatedIdent(" a , B,c "), (QStringList{"a", "B", "c"}));

    // A connection of its own, because the default schema set below would otherwise stay on the
    // one shared through ctx().
    SQLConnectionBase oracle;
    oracle.setServerType(3);
    EXPECT_EQ(FormatIdentUnderSchema("EMP", "HR", &oracle), "\"HR\".\"EMP\"");
    // A null schema falls back to the connection's default schema. None is set yet, so the name
    // stands alone; after SCOTT is set the same call gives a qualified name.
    EXPECT_EQ(FormatIdentUnderSchema("EMP", QString(), &oracle), "\"EMP\"");
    oracle.setDefaultSchema("SCOTT");
    EXPECT_EQ(FormatIdentUnderSchema("EMP", QString(), &oracle), "\"SCOTT\".\"EMP\"");
    // Compared by address: Oracle connections share the PostgreSQL quote syntax object, and MySQL
    // has none.
    EXPECT_EQ(GetQuoteSyntaxInConnection(&oracle), &g_PostgresQuoteSyntax);
    EXPECT_EQ(GetQuoteSyntaxInConnection(ctx(MySQL)), nullptr);
    EXPECT_TRUE(isValidQuote('`', ctx(Oracle)));
    EXPECT_TRUE(isValidQuote('"', ctx(MariaDB)));
    EXPECT_FALSE(isValidQuote('"', ctx(MySQL)));
    EXPECT_EQ(FormatKeyword("select", ctx(Oracle)), "SELECT");
}

TEST(identsSeparatedByString, QuotedAndParenthesisedParts)
{
    EXPECT_EQ(identsSeparatedByString("", ","), QStringList());
    // A comma inside quotes or parentheses does not split, so the five commas at other depths and
    // places yield only four parts. Blanks around these parts are dropped, the quotes are kept.
    EXPECT_EQ(identsSeparatedByString("a, \"b,c\", f(x, y) , 'd,e'", ","),
              (QStringList{"a", "\"b,c\"", "f(x, y)", "'d,e'"}));
    // A closing parenthesis without an opening one does not stop the split, but the blank before b
    // is then kept.
    EXPECT_EQ(identsSeparatedByString("a), b", ","), (QStringList{"a)", " b"}));
}

TEST(FormatValue, LiteralsPerServer)
{
    struct Case
    {
        const char *name;
        QVariant value;
        int server;
        const char *literal;
    };
    const Case cases[] = {
        {"number quoted", QVariant(5), Oracle, "'5'"},
        {"null", KNullValue(), Oracle, "null"},
        {"empty data", QVariant(QByteArray()), Oracle, "''"},
        {"bytes", QVariant(QByteArray("\x01\xab\xff", 3)), Oracle, "HEXTORAW('01abff')"},
        {"bytes on MySQL", QVariant(QByteArray("\x01\xab", 2)), MySQL, "01ab"},
        {"bytes on PostgreSQL", QVariant(QByteArray("\x01\xab", 2)), PgSQL, "decode('01ab', 'hex')"},
        {"bytes on SQLite 2", QVariant(QByteArray("\x01", 1)), SQLite2, ""},
        {"empty data on SQL Server", QVariant(QByteArray()), MSSQL, "CAST('' AS varbinary(8000))"},
        {"string escaped", QVariant(QString("O'Brien")), Oracle, "'O''Brien'"},
        {"non-ASCII string", QVariant(QString::fromUtf8("Zoë")), Oracle, "'Zoë'"},
        {"file", QVariant::fromValue(FileObject("DIR", "a'b.txt", 0)), Oracle,
         "BFILENAME('DIR', 'a''b.txt')"},
        {"other value escaped", QVariant(QChar('\'')), Oracle, "''''"},
        {"no connection: string escaped", QVariant(QString("O'Brien")), None, "'O''Brien'"},
        {"no connection: number", QVariant(5), None, "'5'"},
        {"no connection: other value", QVariant(QChar('\'')), None, "''''"},
    };
    for (const Case &c : cases) {
        // Without a context the formatter still has to quote and escape, as the three rows without
        // a connection show.
        const FormatContext *context = c.server == None ? nullptr : ctx(c.server);
        EXPECT_EQ(FormatValue(c.value, context), QString::fromUtf8(c.literal)) << c.name;
        // Appended to a statement, the same text follows what was there.
        QString statement = QStringLiteral("VALUES (");
        // The appending form must keep the text already in the statement and add exactly what
        // FormatValue returns.
        AppendFormatValue(statement, c.value, context);
        EXPECT_EQ(statement, QStringLiteral("VALUES (") + QString::fromUtf8(c.literal)) << c.name;
    }

    // The whole word must match, in any letter case, and comes out in lower case without quotes.
    // "truth" only begins alike and is formatted as an ordinary string.
    EXPECT_EQ(FormatValueWithBoolean(QString("TRUE"), ctx(Oracle)), "true");
    EXPECT_EQ(FormatValueWithBoolean(QString("False"), ctx(Oracle)), "false");
    EXPECT_EQ(FormatValueWithBoolean(QString("truth"), ctx(Oracle)), "'truth'");
}

TEST(HexText, BothDirections)
{
    // The length is given explicitly because the first byte is zero and would otherwise end the
    // data at once.
    EXPECT_EQ(HexStr(QByteArray("\x00\x10", 2), ctx(SQLite)), "0010");
    EXPECT_EQ(StringToHexString(QString::fromUtf8("é")), "c3a9");
    EXPECT_EQ(HexStringToString("c3a9"), QString::fromUtf8("é"));
    EXPECT_EQ(HexStringToString("41424"), "AB"); // odd digit ignored
    EXPECT_EQ(HexStringToString("4"), "");
    EXPECT_TRUE(HexStringToString("ff").isNull()); // not UTF-8
    // A character that is no hex digit counts as zero: 4 gives the high half 0x40 and z adds
    // nothing.
    EXPECT_EQ(HexStringToString("4z"), QString(QChar(0x40)));
}

// A zero may lead only directly before the point or alone, so 0.5 passes and 01 does not. Digits
// may be missing on one side of the point, but not after a minus sign, so .5 passes and -.5 fails.
TEST(isNumericValue, PlainDecimalNumbersOnly)
{
    for (const char *yes : {"12", "-3.5", "0.25", "0", "-5", "0.5", ".5", "5.", "-0.5"})
        EXPECT_TRUE(isNumericValue(yes)) << yes;
    for (const char *no : {"01", "-01", "1.2.3", "3-", "-", ".", "-.5", "1e5", "", " 1", "+1"})
        EXPECT_FALSE(isNumericValue(no)) << no;
}

TEST(TextFunctions, Trims)
{
    EXPECT_EQ(trim("..a.b..", "."), "a.b");
    EXPECT_EQ(trimSet("  x\t", " \t"), "x");
    char text[] = "  value \t\n";
    EXPECT_STREQ(trimSpaces(text), "value");
    // Must be a writable array, since the newlines are cut off in place.
    char lines[16] = "line\r\n\n";
    // 7 is the text's length, four letters and three line-end characters. The returned pointer
    // marks the new end, four characters in.
    char *end = trimNewlines(lines, 7);
    EXPECT_STREQ(lines, "line");
    EXPECT_EQ(end, lines + 4);
    // Raw bytes are decoded as text, here the two bytes c3 a9 as é. A number gives its digits and
    // a null value an empty string.
    EXPECT_EQ(GetStringFromData(QByteArray("caf\xc3\xa9"), ctx(Oracle)), QString::fromUtf8("café"));
    EXPECT_EQ(GetStringFromData(QVariant(42), ctx(Oracle)), "42");
    EXPECT_EQ(GetStringFromData(KNullValue(), ctx(Oracle)), "");
}
