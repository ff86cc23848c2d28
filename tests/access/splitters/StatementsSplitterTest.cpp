/*
 * Splits SQL scripts with the byte-based and the UTF-16 splitter and checks that both cut them at
 * the same places. The main table gives each script a server type, since that type decides what
 * ends a statement: a delimiter, a slash line or a GO line. A fresh SQLContext carries the type
 * into each splitter, the flags are set next, and only after a split are the last end offset and
 * the uncut rest read. Smaller tests change the delimiter and escape character, reuse one
 * splitter, and run shared Oracle quoting cases.
 */
#include "access/SQLContext.h"
#include "access/splitters/AnsiStatementsSplitter.h"
#include "access/splitters/WideStatementsSplitter.h"
#include "tests/support/OracleAltQuoteCases.h"

#include <gtest/gtest.h>

namespace {

// Encoding number given to the byte-based splitter; the Latin-1 test passes 5 in the same place.
constexpr uint64_t kUTF8 = 4;
constexpr uint64_t kNone = StatementsSplitter::kNoStatementEnd;

struct SplitCase
{
    const char *name;
    int32_t serverType;
    const char *text;
    // Leading white space is not part of a statement, but trailing white space before its end is:
    // the GO row with a count yields "select 2" with its newline kept.
    QStringList statements;
    // Offset of the character that closed the last statement: the delimiter itself, the last
    // character of a slash line with its newline counted in, or the newline before GO. In the
    // first row the string ends after 7 + 5 characters, so the semicolon behind it stands at 12. A
    // dropped empty statement still moves the offset: "select 1;;" gives 9.
    uint64_t lastEOS = kNone;
    // When set, text after the last end is left out of the list and read through
    // lastUncutPortion(); otherwise it becomes the last statement.
    bool excludeUncut = false;
    QString uncut = {};
    // Cuts at the first two ends at most: "a; b; c; d" gives "a", "b" and the rest "c; d", with
    // the last end at 4.
    bool onlyTwo = false;
    bool chopComments = false;
};

std::shared_ptr<SQLContext> ContextOf(int32_t serverType)
{
    auto context = std::make_shared<SQLContext>();
    context->setServerType(serverType);
    return context;
}

// A template because the two splitters are set up by the same calls; it must run before the split,
// which the flags steer.
template <typename Splitter> void Configure(Splitter &splitter, const SplitCase &c)
{
    splitter.setExcludeUncutPortion(c.excludeUncut);
    splitter.setSplitsOnlyFirstTwoStatements(c.onlyTwo);
    splitter.setChopComments(c.chopComments);
}

// The rows are plain ASCII, so a byte offset and a UTF-16 unit offset are the same number and one
// lastEOS serves both splitters. A row with other characters would need an offset for each.
const SplitCase kSplitCases[] = {
    {"mysql semicolon in double-quoted string",
     1,
     "select \"a;b\"; select 2",
     {"select \"a;b\"", "select 2"},
     12},
    {"mysql backslash escapes a quote", 1, "select 'it\\'s;'; x", {"select 'it\\'s;'", "x"}, 15},
    {"mysql hash comment hides a delimiter", 1, "select 1 # no; split\n;", {"select 1 # no; split\n"}, 21},
    {"mysql back-quoted name", 1, "select `a;b` from t;", {"select `a;b` from t"}, 19},
    {"postgres semicolon in quoted name",
     2,
     "select \"a;b\" from t; select 2;",
     {"select \"a;b\" from t", "select 2"},
     29},
    {"postgres double hyphen comment to line end",
     2,
     "select 1 -- a; b\n; select 2",
     {"select 1 -- a; b\n", "select 2"},
     17},
    {"postgres block comment", 2, "select /* ; */ 1;", {"select /* ; */ 1"}, 16},
    {"sqlite like postgres",
     4,
     "create table t(a);insert into t values(';');",
     {"create table t(a)", "insert into t values(';')"},
     43},
    {"chopped leading comments",
     2,
     "-- head\n/* block */ select 1;",
     {"select 1"},
     28,
     false,
     {},
     false,
     true},
    {"kept leading comments", 2, "-- head\nselect 1;", {"-- head\nselect 1"}, 16},
    {"oracle select ends at semicolon", 3, "select * from dual;", {"select * from dual"}, 18},
    {"oracle anonymous block ends at slash line",
     3,
     "begin\n  x := 1;\n  y := 2;\nend;\n/\nselect 1 from dual;",
     {"begin\n  x := 1;\n  y := 2;\nend;\n", "select 1 from dual"},
     51},
    {"oracle package body up to its slash line",
     3,
     "CREATE OR REPLACE PACKAGE BODY p AS\n  PROCEDURE a IS BEGIN NULL; END;\nEND;\n /  \n",
     {"CREATE OR REPLACE PACKAGE BODY p AS\n  PROCEDURE a IS BEGIN NULL; END;\nEND;\n "},
     79},
    {"oracle create function is plsql",
     3,
     "create function f return number is begin return 1; end;\n/",
     {"create function f return number is begin return 1; end;\n"},
     56},
    {"oracle declare block at end of text",
     3,
     "declare x number; begin null; end;\n/",
     {"declare x number; begin null; end;\n"},
     35},
    {"oracle rem line dropped", 3, "REM a comment; here\nselect 1 from dual;", {"select 1 from dual"}, 38},
    {"oracle remark word is not a comment",
     3,
     "remark; select 1 from dual;",
     {"remark", "select 1 from dual"},
     26},
    {"oracle leading comments always dropped",
     3,
     "-- c;\n/* d; */ select 1 from dual;",
     {"select 1 from dual"},
     33},
    {"oracle semicolon inside a string inside a word",
     3,
     "select 1 from t where x='a;b';",
     {"select 1 from t where x='a;b'"},
     29},
    {"oracle doubled quote", 3, "select 'it''s;' from dual;", {"select 'it''s;' from dual"}, 25},
    {"oracle statement repeated by a slash gives no empty statement",
     3,
     "select 1 from dual;\n/\n",
     {"select 1 from dual"},
     21},
    {"oracle dot line ends a block", 3, "begin null; end;\n.\n", {"begin null; end;\n"}, 18},
    {"oracle division is no terminator", 3, "select 4 / 2 from dual;", {"select 4 / 2 from dual"}, 22},
    {"sqlserver go alone", 5, "select 1\nGO\nselect 2", {"select 1", "select 2"}, 8},
    {"sqlserver go with count", 5, "select 1\n  go 5 \nselect 2\n", {"select 1", "select 2\n"}, 8},
    {"sqlserver goto is no go", 5, "select 1\ngoto x\nselect 2", {"select 1\ngoto x\nselect 2"}},
    {"sqlserver go before crlf splits", 5, "select 1\r\nGO\r\nselect 2", {"select 1\r", "select 2"}, 9},
    {"sqlserver go before a lone cr does not split", 5, "select 1\nGO\rselect 2", {"select 1\nGO\rselect 2"}},
    {"sqlserver go on first line does not split", 5, "GO\nselect 1", {"GO\nselect 1"}},
    {"sqlserver semicolons do not split", 5, "select 1; select 2", {"select 1; select 2"}},
    {"unknown server type splits nothing", 9, "select 1; select 2", {"select 1; select 2"}},
    {"uncut rest kept aside", 1, "select 1; select 2", {"select 1"}, 8, true, " select 2"},
    {"first two statements only", 1, "a; b; c; d", {"a", "b", " c; d"}, 4, false, {}, true},
    // An empty statement between two delimiters is not kept: the server would only refuse it.
    {"mysql empty statement between delimiters dropped", 1, "select 1;;", {"select 1"}, 9},
    {"oracle empty statements dropped", 3, ";\n;select 1 from dual;", {"select 1 from dual"}, 21},
    {"empty text", 1, "", {}},
    {"empty text kept aside", 3, "", {}, kNone, true, ""},
};

TEST(StatementsSplitter, SplitsScriptsByServerType)
{
    for (const SplitCase &c : kSplitCases) {
        SCOPED_TRACE(c.name);
        QStringList expected = c.statements;
        // The rest after the last end keeps its leading white space out of the statement text.
        if (!expected.isEmpty() && c.onlyTwo)
            expected.last() = expected.last().trimmed();

        AnsiStatementsSplitter ansi(ContextOf(c.serverType), kUTF8);
        Configure(ansi, c);
        EXPECT_EQ(ansi.splitStatements(QByteArray(c.text)), expected);
        EXPECT_EQ(ansi.getOffsetLastEOS(), c.lastEOS);
        // Only with the flag on is there a rest to compare; the splitter trims it, so " select 2"
        // in the row is compared as "select 2".
        if (c.excludeUncut) {
            EXPECT_EQ(ansi.lastUncutPortion(), c.uncut.trimmed());
        }

        WideStatementsSplitter wide(ContextOf(c.serverType));
        Configure(wide, c);
        EXPECT_EQ(wide.splitStatements(QString::fromUtf8(c.text)), expected);
        EXPECT_EQ(wide.getOffsetLastEOS(), c.lastEOS);
        if (c.excludeUncut) {
            EXPECT_EQ(wide.lastUncutPortion(), c.uncut.trimmed());
        }
    }
}

TEST(StatementsSplitter, DelimiterCanBeChanged)
{
    AnsiStatementsSplitter splitter(ContextOf(1), kUTF8);
    EXPECT_EQ(splitter.getCurrentDelimiter(), ";");
    splitter.setDefaultDelimiter("|");
    EXPECT_EQ(splitter.splitStatements("a; b| c"), QStringList({"a; b", "c"}));
    // A character with a class of its own (a quote) never becomes the delimiter.
    splitter.setDefaultDelimiter("'");
    // The earlier | is gone as well, so nothing splits this text.
    EXPECT_EQ(splitter.splitStatements("a|b'c'"), QStringList({"a|b'c'"}));
    // Longer delimiters are kept but never matched.
    splitter.setDefaultDelimiter("$$");
    EXPECT_EQ(splitter.getCurrentDelimiter(), "$$");
    EXPECT_EQ(splitter.splitStatements("a$$b;c"), QStringList({"a$$b;c"}));

    AnsiStatementsSplitter oracle(ContextOf(3), kUTF8);
    EXPECT_EQ(oracle.getCurrentDelimiter(), "");
}

TEST(StatementsSplitter, EscapeCharacterCanBeChanged)
{
    AnsiStatementsSplitter splitter(ContextOf(1), kUTF8);
    splitter.setStringEscapeChar(u'~');
    // The escaped quote keeps the string open over the first semicolon; it closes after b, and the
    // second semicolon ends the statement.
    EXPECT_EQ(splitter.splitStatements("select 'a~';b'; c"), QStringList({"select 'a~';b'", "c"}));
}

TEST(StatementsSplitter, DecodesTheScriptEncodingAndSkipsAByteOrderMark)
{
    AnsiStatementsSplitter latin1(ContextOf(2), 5);
    // The single byte 0xE9 is é in Latin-1 but no whole character in UTF-8, so the expected text
    // appears only if the encoding number is used.
    EXPECT_EQ(latin1.splitStatements(QByteArray("select '\xe9';")),
              QStringList({QString::fromUtf8("select 'é'")}));

    WideStatementsSplitter wide(ContextOf(2));
    // One unit for the mark and ten for select 'ü' put the semicolon at offset 11.
    const QString text = QString(QChar(0xFEFF)) + QString::fromUtf8("select 'ü';");
    // The length is passed in bytes, two for each unit, because the zero bytes inside UTF-16 text
    // would end a C string early.
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    EXPECT_EQ(wide.splitStatements(bytes), QStringList({QString::fromUtf8("select 'ü'")}));
    // Offsets count UTF-16 units from the buffer start, the mark included.
    EXPECT_EQ(wide.getOffsetLastEOS(), 11u);
}

TEST(StatementsSplitter, EachSplitStartsAfresh)
{
    AnsiStatementsSplitter splitter(ContextOf(3), kUTF8);
    splitter.setExcludeUncutPortion(true);
    EXPECT_EQ(splitter.splitStatements("begin null; end;\n/\nselect"), QStringList({"begin null; end;\n"}));
    EXPECT_EQ(splitter.lastUncutPortion(), "select");
    // The next chunk is not inside the earlier PL/SQL block.
    EXPECT_EQ(splitter.splitStatements("select 1 from dual; x"), QStringList({"select 1 from dual"}));
    EXPECT_EQ(splitter.lastUncutPortion(), "x");
    // An empty script also clears the offset the earlier split left behind.
    EXPECT_EQ(splitter.splitStatements(""), QStringList());
    EXPECT_EQ(splitter.getOffsetLastEOS(), kNone);
}

TEST(StatementsSplitter, MakeSQLContextAnswersTheSameObject)
{
    auto context = ContextOf(3);
    EXPECT_EQ(MakeSQLContext(context), context);
}

} // namespace

TEST(StatementsSplitter, OracleAlternativeQuoteStringsEndWhereTheServerEndsThem)
{
    for (const altquote::Case &c : altquote::cases()) {
        const QString statement = QString::fromStdString("SELECT " + c.text + " FROM dual");
        const QString script = statement + ";\nSELECT 2 FROM dual;\n";
        // If the last string never closes, it swallows the semicolon and all that follows, so the
        // whole script is one statement; a closed one leaves two.
        QStringList expected = {script};
        if (c.strings.back().closed)
            expected = {statement, "SELECT 2 FROM dual"};
        AnsiStatementsSplitter ansi(ContextOf(3), kUTF8);
        // The lists are joined with | before comparing, so a failure prints whole texts and shows
        // a moved boundary.
        EXPECT_EQ(ansi.splitStatements(script.toUtf8()).join("|").toStdString(),
                  expected.join("|").toStdString())
            << c.name;
        WideStatementsSplitter wide(ContextOf(3));
        const QByteArray units(reinterpret_cast<const char *>(script.utf16()), script.size() * 2);
        EXPECT_EQ(wide.splitStatements(units).join("|").toStdString(), expected.join("|").toStdString())
            << c.name << ", UTF-16";
    }
}
