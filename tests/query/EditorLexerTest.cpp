// The editor's SQL lexers and the statement operations that read their styles: a ";" ends a statement
// only outside strings, comments and blocks; the statement at the caret follows from that.

#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneSQLLexer.h"

#include "Common/ServerType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "app/ApplicationFolders.h"
#include "app/MySQLPreferences.h"
#include "app/Preferences.h"
#include "platform/Localized.h"
#include "tests/support/OracleAltQuoteCases.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using SB = QsciScintillaBase;

// Position is a byte offset, the unit in which Scintilla stores styles, so callers working with
// multi-byte text must count bytes and not characters.
int styleAt(KRVQueryEditor &editor, long pos)
{
    // Colouring is forced before the read, so a caller may set a text and ask for a style at once,
    // without waiting for the view to paint and style it.
    editor.forceColorise();
    return static_cast<int>(editor.scintillaView()->getGeneralProperty(SB::SCI_GETSTYLEAT, pos));
}

// Byte positions of every ";" of the text.
std::vector<long> semicolons(const QByteArray &text)
{
    // The offsets come out in ascending order, so the n-th entry belongs to the n-th ";" of the
    // text. Those inside strings and comments are listed too, since a case has to say that they
    // end nothing.
    std::vector<long> at;
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == ';')
            at.push_back(i);
    return at;
}

// Stored units whose members or sections end with END ... ; before the unit's own END, each followed by
// a statement of its own.
const char *const kTypeBody = "CREATE OR REPLACE TYPE BODY t AS\n"
                              "  MEMBER FUNCTION f RETURN NUMBER IS\n"
                              "  BEGIN\n"
                              "    RETURN 1;\n"
                              "  END;\n"
                              "END;\n"
                              "select 1 from dual;";
const char *const kCompoundTrigger = "CREATE OR REPLACE TRIGGER trg FOR UPDATE ON dept COMPOUND TRIGGER\n"
                                     "  v NUMBER;\n"
                                     "  BEFORE STATEMENT IS\n"
                                     "  BEGIN\n"
                                     "    NULL;\n"
                                     "  END BEFORE STATEMENT;\n"
                                     "  AFTER EACH ROW IS\n"
                                     "  BEGIN\n"
                                     "    v := 1;\n"
                                     "  END AFTER EACH ROW;\n"
                                     "END trg;\n"
                                     "select 1 from dual;";
const char *const kJavaSource = "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"J\" AS\n"
                                "public class J { public static int f() { if (true) return 1; return 2; } }\n"
                                "/\n"
                                "select 1 from dual;";

// Each row lists the expected verdict for each ";" of its text. The block row, "BEGIN x := 1; IF a
// THEN b; END IF; END; select 1 from dual;", has five: the first three are inside the block, the
// fourth closes it and the fifth ends the query, hence false, false, false, true, true.
TEST(EditorLexer, SemicolonEndsAStatementOnlyOutsideStringsCommentsAndBlocks)
{
    // One script with its verdicts; the server type is part of the row because the same words read
    // differently per server, such as "rem", "#" or BEGIN.
    struct Case
    {
        const char *name;
        int serverType;
        const char *text;
        // There must be one entry per semicolon, including those in strings, comments and remark
        // lines; a row with a wrong count stops the test.
        std::vector<bool> ends; // per ";" in order
    };
    // Most rows close with a plain statement after the construct under test. Its ";" must be a
    // statement end, which shows that the lexer came back out of the string, comment or block and
    // did not stay inside it.
    const Case cases[] = {
        {"two statements", kServerTypeOracle, "select 1 from dual; select 2 from dual;", {true, true}},
        {"in a string", kServerTypeOracle, "select 'a;b' from dual;", {false, true}},
        {"in a line comment", kServerTypeOracle, "select 1 -- no; end\nfrom dual;", {false, true}},
        {"in a block comment", kServerTypeOracle, "/* a;\n b; */ select 1 from dual;", {false, false, true}},
        {"in a quoted name", kServerTypeOracle, "select \"a;\" from t;", {false, true}},
        {"inside a PL/SQL block",
         kServerTypeOracle,
         "BEGIN x := 1; IF a THEN b; END IF; END; select 1 from dual;",
         {false, false, false, true, true}},
        {"CASE inside a select", kServerTypeOracle, "select case when a then 1 end from t;", {true}},
        {"a string across lines", kServerTypeOracle, "select 'a\n;\nb' from t;", {false, true}},
        {"an alternative-quote string with a quote inside",
         kServerTypeOracle,
         "select q'[it's;]' from dual; select 'b;' from dual;",
         {false, true, false, true}},
        {"a remark line of the command-line client, a quote in it",
         kServerTypeOracle,
         "rem it's; free\n  REMARK a;\nselect 1 from dual; select 1 rem; from t;",
         {false, false, true, true, true}},
        // A stored unit ends at its own last END, whatever its members and sections end before.
        {"a type body", kServerTypeOracle, kTypeBody, {false, false, true, true}},
        {"a compound trigger",
         kServerTypeOracle,
         kCompoundTrigger,
         {false, false, false, false, false, true, true}},
        {"a Java source, up to its terminator line", kServerTypeOracle, kJavaSource, {false, false, true}},
        {"an object type declaring a constructor",
         kServerTypeOracle,
         "CREATE TYPE t AS OBJECT (n NUMBER, CONSTRUCTOR FUNCTION t(n NUMBER) RETURN SELF AS RESULT,\n"
         "  MEMBER FUNCTION f RETURN NUMBER);\nselect 1 from dual;",
         {true, true}},
        {"a package body",
         kServerTypeOracle,
         "CREATE PACKAGE BODY k AS\n  v NUMBER;\n  PROCEDURE a IS BEGIN NULL; END;\n"
         "  FUNCTION b RETURN NUMBER IS BEGIN RETURN 1; END;\nBEGIN v := 0;\nEND k;\nselect 1 from dual;",
         {false, false, false, false, false, false, true, true}},
        {"a plain trigger",
         kServerTypeOracle,
         "CREATE TRIGGER trg BEFORE INSERT ON emp FOR EACH ROW BEGIN :new.sal := 1; END;\nselect 1 from dual;",
         {false, true, true}},
        {"a trigger naming its rows with AS, then declaring",
         kServerTypeOracle,
         "CREATE TRIGGER trg BEFORE UPDATE ON emp REFERENCING NEW AS n FOR EACH ROW\nDECLARE v NUMBER;\n"
         "BEGIN\n  :n.sal := 1;\nEND;\nselect 1 from dual;",
         {false, false, true, true}},
        {"a routine with an outside body",
         kServerTypeOracle,
         "CREATE FUNCTION f RETURN NUMBER AS LANGUAGE JAVA NAME 'J.f() return int';\n"
         "CREATE PROCEDURE p IS language_code VARCHAR2(2); BEGIN NULL; END;\nselect 1 from dual;",
         {true, false, false, true, true}},
        {"a query with a function of its own",
         kServerTypeOracle,
         "WITH FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\nSELECT f FROM dual;\n/\n"
         "select 1 from t start with a = 1 connect by a = b;",
         {false, false, false, true}},
        // Outside a block IF is a DDL's IF [NOT] EXISTS, no PL/SQL IF.
        {"DDL with IF EXISTS and IF NOT EXISTS",
         kServerTypeOracle,
         "DROP TABLE IF EXISTS t; DELETE FROM k; CREATE TABLE IF NOT EXISTS u (n NUMBER);\n"
         "DECLARE v NUMBER; BEGIN IF a THEN b; END IF; END;",
         {true, true, true, false, false, false, true}},
        // An Oracle BEGIN opens its block whatever word follows it; elsewhere BEGIN WORK is a transaction.
        {"a block whose first word begins like a transaction word",
         kServerTypeOracle,
         "BEGIN transfer_salary(7369, 100);\nEND;\nBEGIN tran_count := 1; work := 2;\nEND;\nselect 1 from dual;",
         {false, true, false, false, true, true}},
        // Conditional compilation chooses text inside the blocks; its $END closes none of them.
        {"conditional compilation in the declarations and the body",
         kServerTypeOracle,
         "CREATE PROCEDURE p IS\n$IF DBMS_DB_VERSION.VER_LE_10 $THEN $ERROR 'too old' $END $END\n  v NUMBER;\n"
         "$IF $$debug $THEN w NUMBER; $ELSE w DATE; $END\nBEGIN $IF $$debug $THEN NULL; $END NULL;\nEND;\n"
         "select 1 from dual;",
         {false, false, false, false, false, true, true}},
        // BEGIN and END are no reserved words of the SQL: a column or a qualifier may be named so.
        {"columns named begin and end",
         kServerTypeOracle,
         "CREATE TABLE t (begin NUMBER, n NUMBER); SELECT t.begin FROM t; DELETE FROM t;\n"
         "CREATE PROCEDURE p IS v NUMBER; BEGIN SELECT MAX(e.end) INTO v FROM t e; END;\nselect 1 from dual;",
         {true, true, true, false, false, true, true}},
        {"a column named begin after a clause word or an operator",
         kServerTypeOracle,
         "UPDATE t SET begin = 2 WHERE begin > 1 AND n = begin; SELECT n FROM t ORDER BY begin; DELETE FROM t;",
         {true, true, true}},
        {"a column, an alias and a table named begin in a plain statement",
         kServerTypeOracle,
         "SELECT n begin FROM t begin WHERE begin.n > 0; SELECT CASE WHEN n > 1 THEN begin ELSE begin END\n"
         "FROM t; CREATE OR REPLACE FORCE VIEW v AS SELECT n begin FROM t begin; DELETE FROM t;",
         {true, true, true, true}},
        {"a block after a client command's line",
         kServerTypeOracle,
         "SET SERVEROUTPUT ON\nBEGIN\n  NULL;\nEND;\n/\nselect 1 from dual;",
         {false, true, true}},
        // A client command takes its line; SET ROLE is SQL.
        {"blocks inside a block after client command lines, and a trigger after a PROMPT line",
         kServerTypeOracle,
         "SET DEFINE OFF\nBEGIN\n  IF 1 = 1 THEN BEGIN NULL; END; END IF;\n  FOR i IN 1 .. 2 LOOP BEGIN NULL; END; "
         "END LOOP;\nEND;\n/\nPROMPT begin here\nCREATE TRIGGER trg BEFORE INSERT ON emp FOR EACH ROW BEGIN "
         ":new.sal := 1; END;\nSET ROLE begin;\nselect 1 from dual;",
         {false, false, false, false, false, false, true, false, true, true, true}},
        {"a quote in a PROMPT line and a trigger on columns named begin and end",
         kServerTypeOracle,
         "PROMPT the employees' rows\nUPDATE t SET n = 2;\nCREATE TRIGGER trg BEFORE UPDATE OF begin, end ON t FOR "
         "EACH ROW BEGIN :new.n := 7; END;\nDELETE FROM t;",
         {true, false, true, true}},
        {"columns and parameters named prompt and remark",
         kServerTypeOracle,
         "SELECT id,\nprompt FROM t;\nDELETE FROM t;\nCREATE PROCEDURE p (a NUMBER,\nremark VARCHAR2) IS\nv NUMBER;\n"
         "BEGIN NULL; END;\nselect 1 from dual;",
         {true, true, false, false, true, true}},
        {"a PROMPT line and a block after script calls",
         kServerTypeOracle,
         "@setup.sql\nPROMPT the employees' rows\nUPDATE t SET n = 1;\n@@sub.sql\nBEGIN\n  NULL;\n  NULL;\nEND;\n/\n"
         "select 1 from dual;",
         {true, false, false, true, true}},
        {"a block after a terminator line",
         kServerTypeOracle,
         "SELECT 1 FROM dual\n/\nBEGIN\n  NULL;\n  NULL;\nEND;\n/\nselect 1 from dual;",
         {false, false, true, true}},
        {"a plain statement's begin first on its line",
         kServerTypeOracle,
         "SELECT begin.n\nFROM t\n  begin WHERE 1 = 0;\nDELETE FROM t;",
         {true, true}},
        {"labelled blocks",
         kServerTypeOracle,
         "<<outer>>\nBEGIN\n  x := 1;\n  <<inner>> BEGIN NULL; END inner;\nEND outer;\nselect 1 from dual;",
         {false, false, false, true, true}},
        {"a block left open, then the terminator line",
         kServerTypeOracle,
         "BEGIN\n  NULL;\n/\nselect 1 from dual;",
         {false, true}},
        {"no remark outside Oracle", kServerTypeMySQL, "rem x;\nselect 1;", {true, true}},
        {"MySQL hash comment", kServerTypeMySQL, "select 1 # x;\n;", {false, true}},
        {"transaction BEGIN", kServerTypeMySQL, "BEGIN; select 1;", {true, true}},
        {"transaction BEGIN WORK, and a block whose first word only begins with it",
         kServerTypeMySQL,
         "BEGIN WORK; select 1; BEGIN workers(); END;",
         {true, true, false, true}},
        {"SQL Server brackets", kServerTypeSQLServer, "select [a;b] from t;", {false, true}},
    };
    // A fresh editor per row keeps block or string state of one script from reaching the next.
    for (const Case &c : cases) {
        KRVQueryEditor editor;
        editor.setSQLLanguage(c.serverType, 0);
        editor.setString(QString::fromUtf8(c.text));
        // Taken from the raw bytes of the row and not from the QString, so the offsets agree with
        // the editor's positions.
        const std::vector<long> at = semicolons(QByteArray(c.text));
        // The loop below indexes the verdicts by semicolon number, so unequal counts must stop
        // here before an index runs past the end.
        ASSERT_EQ(at.size(), c.ends.size()) << c.name;
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_EQ(styleAt(editor, at[i]) == KorvaneSQLLexer::StatementEnd, c.ends[i])
                << c.name << ", ; number " << i;
    }
}

// A remark line of an Oracle script is a comment from its first word to its end, and the words after
// it are SQL again; "remarks" or "rem" after another word are words.
TEST(EditorLexer, OracleRemarkLinesAreComments)
{
    // The apostrophe in the first line is the trap: read as SQL it would open a string that
    // swallows the lines after it. The second line is a remark of the bare word, with nothing
    // behind it.
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    const QByteArray text = "REM it's ours\nrem\nselect remarks, rem from t;";
    editor.setString(QString::fromUtf8(text));
    // The offsets are 0 for the first word, 9 for "ours", which lies behind the apostrophe, and 14
    // for the lone "rem" on the second line.
    for (long pos : {0L, long(text.indexOf("ours")), long(text.indexOf("rem\n"))})
        EXPECT_EQ(styleAt(editor, pos), KorvaneSQLLexer::LineComment) << pos;
    // "select" opens the line straight after the bare remark, so its keyword style proves that the
    // remark stopped at its own line end.
    EXPECT_EQ(styleAt(editor, text.indexOf("select")), KorvaneSQLLexer::Keyword);
    // The search for "rem from" skips both the remark line and the start of "remarks", and so
    // lands on the column name in the select list.
    for (const char *word : {"remarks", "rem from"})
        EXPECT_EQ(styleAt(editor, text.indexOf(word)), KorvaneSQLLexer::Identifier) << word;
}

// The runs of string style in the editor's text, as the lexer styled it line by line.
std::vector<altquote::Span> stringRuns(KRVQueryEditor &editor, long length)
{
    // A run is kept as a half-open range, its end one past the last string byte. Two literals that
    // touch without a byte between them would come out as one run.
    std::vector<altquote::Span> runs;
    // String bytes at 7, 8 and 9 give one run: 7 opens {7, 8}, 8 equals that end and moves it to
    // 9, and 9 moves it to 10. The next byte of another style adds nothing, and a later string
    // byte opens a new run.
    for (long pos = 0; pos < length; ++pos) {
        if (styleAt(editor, pos) != KorvaneSQLLexer::String)
            continue;
        if (!runs.empty() && runs.back().end == size_t(pos))
            ++runs.back().end;
        else
            runs.push_back({size_t(pos), size_t(pos) + 1});
    }
    // A text without strings gives an empty list, which a case can expect as such.
    return runs;
}

// The lexer is held to a table of cases kept in the shared test support, with the spans of the
// strings given as byte ranges to compare with the runs of string style.
TEST(EditorLexer, OracleAlternativeQuoteStringsAreStringsAcrossLines)
{
    // The case names go into the failure message, as the texts alone are hard to tell apart.
    for (const altquote::Case &c : altquote::cases()) {
        KRVQueryEditor editor;
        editor.setSQLLanguage(kServerTypeOracle, 0);
        editor.setString(QString::fromStdString(c.text));
        // The spans are copied because the cases are constant and the closed flag is changed below
        // before the comparison.
        std::vector<altquote::Span> expected = c.strings;
        for (altquote::Span &s : expected)
            s.closed = true; // a run of styles tells no close
        // The length is that of the UTF-8 std::string, so the scan covers the bytes of the text
        // and not its characters.
        EXPECT_EQ(stringRuns(editor, long(c.text.size())), expected) << c.name;
    }
}

// The number of a keyword set decides the style of its words: 0 gives Keyword, 1 Function, 2
// Aggregate and 7 KnownIdentifier. A word in none of them stays an Identifier.
TEST(EditorLexer, WordsTakeTheStylesOfTheirKeywordSets)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 112040);
    KorvaneScintillaView *v = editor.scintillaView();
    // The lists are set after the language, whose choice loads keywords of its own, so that the
    // test's short lists are the ones in force. Words are parted by line breaks and written in
    // lower case, yet "SELECT" in the text must match.
    v->setReferenceProperty(SB::SCI_SETKEYWORDS, 0, "select\nfrom");
    v->setReferenceProperty(SB::SCI_SETKEYWORDS, 1, "upper");
    v->setReferenceProperty(SB::SCI_SETKEYWORDS, 2, "count");
    v->setReferenceProperty(SB::SCI_SETKEYWORDS, 7, "emp\ndept");
    const QByteArray text = "SELECT count(*), upper(ename), \"Mixed\", 12 FROM emp, other";
    editor.setString(QString::fromUtf8(text));
    // "ename" and "other" are in none of the four lists above and serve as the counter-examples.
    // The quoted name and the number take their styles from their form, without a list.
    const struct
    {
        const char *word;
        int style;
    } words[] = {{"SELECT", KorvaneSQLLexer::Keyword},
                 {"count", KorvaneSQLLexer::Aggregate},
                 {"upper", KorvaneSQLLexer::Function},
                 {"ename", KorvaneSQLLexer::Identifier},
                 {"\"Mixed\"", KorvaneSQLLexer::QuotedIdentifier},
                 {"12", KorvaneSQLLexer::Number},
                 {"emp", KorvaneSQLLexer::KnownIdentifier},
                 {"other", KorvaneSQLLexer::Identifier}};
    // The search takes the first occurrence of the word, so a word added to the table must not
    // appear earlier in the text as part of another.
    for (const auto &w : words)
        EXPECT_EQ(styleAt(editor, text.indexOf(w.word)), w.style) << w.word;
}

// Styles shifted by the extra bytes of the string would put the statement end in the wrong place.
// The test has one ";" inside the multi-byte string and one behind it.
TEST(EditorLexer, MultiByteTextKeepsStylesAtByteOffsets)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    // The three umlauts take two bytes each and the euro sign three, five more than their four
    // characters. The semicolons are therefore at bytes 17 and 29, while counted in characters
    // they would be at 12 and 24.
    const QByteArray text = "select 'äöü€;' from dual; select 1 from dual";
    editor.setString(QString::fromUtf8(text));
    const std::vector<long> at = semicolons(text);
    // The last statement has no terminator, so exactly two offsets are expected, and both are read
    // below.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NE(styleAt(editor, at[0]), KorvaneSQLLexer::StatementEnd);
    EXPECT_EQ(styleAt(editor, at[1]), KorvaneSQLLexer::StatementEnd);
}

// A block and a statement after it; shown, the Oracle lexer colours and folds it.
const char *const kFoldedText = "BEGIN\n  x := 1;\nEND;\nselect 1 from dual;";

// Colouring is forced at the end because the lexer writes the fold levels in the same pass as the
// styles; the fold tests can read them as soon as this returns.
void showOracleText(KRVQueryEditor &editor, const char *text)
{
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.setString(text);
    editor.forceColorise();
}

// Returns Scintilla's raw value: the low twelve bits hold the level, which starts at 0x400 for
// text outside blocks, and 0x2000 flags a line that heads a fold. Callers mask the part they need.
long foldLevel(KRVQueryEditor &editor, long line)
{
    return editor.scintillaView()->getGeneralProperty(SB::SCI_GETFOLDLEVEL, line);
}

TEST(EditorLexer, FoldingFollowsBlocksAndTheFoldProperty)
{
    KRVQueryEditor editor;
    showOracleText(editor, kFoldedText);
    auto level = [&](long line) { return foldLevel(editor, line); };
    EXPECT_TRUE(level(0) & 0x2000) << "BEGIN opens a fold";
    // The mask drops the flag bits and leaves the level: 0x401 is one step inside the block, 0x400
    // the base.
    EXPECT_EQ(level(1) & 0xfff, 0x401);
    EXPECT_EQ(level(3) & 0xfff, 0x400);
    // With -1 Scintilla measures from the line's own level. The answer 2 means that the END line
    // still belongs to the fold, so folding hides it along with the body.
    EXPECT_EQ(editor.scintillaView()->getGeneralProperty(SB::SCI_GETLASTCHILD, 0, -1), 2);
    // The text is set anew after the switch so that its lines are lexed with folding already off;
    // clearing levels from an earlier pass is the subject of another test.
    editor.setEnableFolding(false);
    editor.setString("BEGIN\n  x := 1;\nEND;");
    editor.forceColorise();
    EXPECT_FALSE(level(0) & 0x2000);
}

// A stored unit folds from its first line to its last, the Java source to its terminator line.
TEST(EditorLexer, AStoredUnitFoldsWhole)
{
    const struct
    {
        const char *text;
        long lastLine;
    } cases[] = {{kTypeBody, 5}, {kCompoundTrigger, 10}, {kJavaSource, 2}};
    for (const auto &c : cases) {
        KRVQueryEditor editor;
        showOracleText(editor, c.text);
        // The first line must be a header for the next check to mean anything, as a last child is
        // only of interest for a line that opens a fold.
        EXPECT_TRUE(foldLevel(editor, 0) & 0x2000) << c.text;
        EXPECT_EQ(editor.scintillaView()->getGeneralProperty(SB::SCI_GETLASTCHILD, 0, -1), c.lastLine)
            << c.text;
    }
}

// Code folding turned off over a text already folded: the lexer writes no fold levels any more, so the
// levels it wrote go back to the base one and no line is left a block header in the margin.
TEST(EditorLexer, FoldingTurnedOffLeavesNoBlockOfTheTextFoldedBefore)
{
    // The same editor is used before and after the switch, because levels left over from the first
    // pass are what the test looks for.
    KRVQueryEditor editor;
    showOracleText(editor, kFoldedText);
    // Stops the test if nothing was folded to begin with, since the final check would then pass
    // without proving anything. The preferences are still untouched here, so leaving early needs
    // no restoring.
    ASSERT_TRUE(foldLevel(editor, 0) & 0x2000);
    // The preference off reaches the editor with its next language switch.
    const QVariantMap stored = GetUserDefaultValue(0, "preferences").toMap();
    // The change is made in a copy, which keeps the other preferences as they were while this one
    // is off.
    QVariantMap off = stored;
    off.insert("UseCodeFolding", false);
    SetUserDefaultValue("preferences", off);
    // Choosing the same language again is enough to make the editor take up the changed
    // preference.
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.forceColorise();
    // Put back before the checks, once the editor has used the changed value, so that later tests
    // find the preferences as they were.
    SetUserDefaultValue("preferences", stored);
    // The whole value is compared without a mask: a leftover header flag or a raised level on one
    // of the four lines would make it differ from 0x400.
    for (long line = 0; line < 4; ++line)
        EXPECT_EQ(foldLevel(editor, line), 0x400) << "line " << line;
}

// Hovering the fold margin marks the lines from the one under the pointer to the line after its last
// child, each time anew; leaving the margin clears the marks.
TEST(EditorLexer, HoveringTheFoldMarginMarksTheBlockAndLeavingClearsIt)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.setString("BEGIN\n  x := 1;\nEND;\nselect 1 from dual;\nselect 2 from dual;");
    editor.forceColorise();
    // The cast gives the view's concrete class, on which the test calls notification itself in
    // place of moving a mouse over the margin.
    auto *view = static_cast<__KRVQueryEditorScintillaView *>(editor.scintillaView());
    // Scintilla answers with a bit mask per line, bit n standing for marker n, so the test looks
    // at marker 24 alone and other markers on the line do not count.
    const auto marked = [view] {
        QList<long> lines;
        for (long line = 0, n = view->getGeneralProperty(SB::SCI_GETLINECOUNT); line < n; ++line)
            if (view->getGeneralProperty(SB::SCI_MARKERGET, line) & (1L << 24))
                lines << line;
        return lines;
    };
    // The hovered line is told by a text position, here the first one of the line, and not by a
    // line number or a mouse coordinate.
    const auto hover = [view](long line) {
        KorvaneScintillaNotification n;
        n.code = KRVN_FOLDBLOCKHOVER;
        n.position = view->getGeneralProperty(SB::SCI_POSITIONFROMLINE, line);
        view->notification(n);
    };
    // The rows run in sequence on one view, so each also checks that the marks of the row before
    // it are gone.
    struct Case
    {
        long line;
        QList<long> marked;
    };
    for (const Case &c : {Case{0, {0, 1, 2, 3}}, Case{1, {1, 2}}, Case{4, {4}}, Case{0, {0, 1, 2, 3}}}) {
        hover(c.line);
        EXPECT_EQ(marked(), c.marked) << "hovering line " << c.line;
    }
    // Only the code is filled in: leaving concerns the margin as a whole, so no position goes with
    // it.
    KorvaneScintillaNotification leave;
    leave.code = KRVN_FOLDBLOCKLEAVE;
    view->notification(leave);
    EXPECT_TRUE(marked().isEmpty());
}

// The context menu opens for a right press or a Control-left press only.
TEST(EditorText, TheContextMenuOpensForARightOrAControlLeftPress)
{
    // The events are handed straight to the menu lookup, so no menu pops up and no window has to
    // be shown.
    KRVQueryEditor editor;
    // Without a menu the comparison below would be between two null pointers and would count as
    // opening, so the test stops here.
    ASSERT_TRUE(editor.contextMenu());
    struct Case
    {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    // The rows after the two that open differ from them in one respect each: no modifier, another
    // modifier, or a release in place of a press.
    const Case cases[] = {
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::NoModifier, true},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier, true},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, false},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, false},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        QMouseEvent event(c.type, QPointF(5, 5), QPointF(5, 5), c.button, c.button, c.modifiers);
        // What counts is whether the editor's own context menu comes back; for the rows that must
        // not open, a result other than that menu passes.
        EXPECT_EQ(editor.menuForEvent(&event) == editor.contextMenu(), c.opens)
            << c.type << " " << c.button << " " << c.modifiers;
    }
}

// The read-only viewer never folds, shows no line numbers and offers no completion, whatever the
// preferences say, and its menu holds only Select All, Copy and Copy With Quotes.
TEST(EditorText, TheViewerIsReadOnlyWithoutFoldingNumbersOrCompletion)
{
    KRVQueryViewer viewer;
    viewer.setSQLLanguage(kServerTypeOracle, 0);
    viewer.setString("BEGIN\n  x := 1;\nEND;");
    viewer.forceColorise();
    KorvaneScintillaView *view = viewer.scintillaView();
    EXPECT_FALSE(view->getGeneralProperty(SB::SCI_GETFOLDLEVEL, 0) & 0x2000) << "no fold";
    // Margin 0 carries the line numbers and margin 2 the fold marks; a width of 0 is how Scintilla
    // hides a margin.
    EXPECT_EQ(view->getGeneralProperty(SB::SCI_GETMARGINWIDTHN, 0), 0) << "no line numbers";
    EXPECT_EQ(view->getGeneralProperty(SB::SCI_GETMARGINWIDTHN, 2), 0) << "no fold margin";
    EXPECT_FALSE(viewer.useCodeCompletion());
    EXPECT_FALSE(viewer.isEditable());
    // Texts are collected in menu order and compared as a whole, so an extra entry, another order
    // or a separator, whose text is empty, would fail the test.
    QStringList items;
    for (QAction *item : viewer.contextMenu()->actions())
        items << item->text();
    EXPECT_EQ(items, (QStringList{Localized("selectAll"), Localized("copy"), Localized("copywithquotes")}));
}

// The fold margin shows marks where blocks open, not black squares down the lines they hold.
TEST(EditorLexer, TheFoldMarginDrawsNoBlackSquaresBesideABlocksLines)
{
    // This is judged from the painted pixels, since the fold levels and markers tell nothing about
    // the colours in which they are drawn.
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.resize(400, 200);
    editor.show();
    editor.setString("BEGIN\n  x := 1;\n  y := 2;\nEND;\nselect 1 from dual;");
    editor.forceColorise();
    // Lets the pending show and paint events run, so that the margins have their width and the
    // picture shows the coloured text.
    QCoreApplication::processEvents();
    KorvaneScintillaView *view = editor.scintillaView();
    // Margins lie side by side from the left edge, so the fold margin, number 2, begins where the
    // widths of margins 0 and 1 end.
    const int left = int(view->getGeneralProperty(SB::SCI_GETMARGINWIDTHN, 0)) +
                     int(view->getGeneralProperty(SB::SCI_GETMARGINWIDTHN, 1));
    const int width = int(view->getGeneralProperty(SB::SCI_GETMARGINWIDTHN, 2));
    // A hidden fold margin would leave no pixel to count, and the failure would then read as if it
    // were about black squares.
    ASSERT_GT(width, 0);
    const int lineHeight = int(view->getGeneralProperty(SB::SCI_TEXTHEIGHT, 0));
    const QImage picture = view->viewport()->grab().toImage();
    // The picture is written only when the variable names a folder; the verdict below does not
    // depend on it.
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR"))
        picture.save(qEnvironmentVariable("KORVANE_SCREENSHOT_DIR") + "/fold-margin.png");
    // Lines 1 to 3: the block's body and its END.
    for (int line = 1; line <= 3; ++line) {
        // Counted per line, so that one bad line cannot hide behind two good ones and the message
        // can name it.
        int black = 0;
        // The loops run over widget coordinates, while the picture holds device pixels: at a ratio
        // of 2 the point (5, 20) is read at (10, 40). Grey below 40 of 255 counts as black.
        for (int y = line * lineHeight; y < (line + 1) * lineHeight; ++y)
            for (int x = left; x < left + width; ++x)
                black +=
                    qGray(picture.pixel(x * picture.devicePixelRatio(), y * picture.devicePixelRatio())) < 40;
        EXPECT_LT(black, width * lineHeight / 4) << "line " << line;
    }
}

// Asking for the statement also moves the caret, so both the returned text and the new selection
// are checked after one call.
TEST(EditorStatements, CurrentStatementIsTheOneAtTheCaretAndTheCaretMovesToItsEnd)
{
    // The caret is an offset into the text; the expected statement is exact, including leading
    // blanks or a line break left over from the statement before.
    struct Case
    {
        const char *name;
        const char *text;
        int caret;
        const char *statement;
    };
    // In the second row the first statement fills offsets 0 to 18, so a caret at 25 is in the next
    // one, which begins at 19 with its blank. That statement is 20 long, and the caret must end at
    // 39, the end of the text.
    const Case cases[] = {
        {"first", "select 1 from dual; select 2 from dual;", 3, "select 1 from dual;"},
        {"second", "select 1 from dual; select 2 from dual;", 25, " select 2 from dual;"},
        {"no terminator after the caret", "select 1 from dual; select 'x;y'", 22, " select 'x;y'"},
        {"semicolon in a comment", "select 1 /* ; */ from dual; x", 2, "select 1 /* ; */ from dual;"},
        {"caret at the start", "select 1;", 0, "select 1;"},
        // A block is one statement, its declarations and its statements' semicolons included.
        {"in a block's declarations", "DECLARE v NUMBER; c NUMBER; BEGIN v := 1; END; select 1;", 12,
         "DECLARE v NUMBER; c NUMBER; BEGIN v := 1; END;"},
        {"in a block's body", "DECLARE v NUMBER; BEGIN SELECT 1 INTO v FROM dual; END; select 1;", 30,
         "DECLARE v NUMBER; BEGIN SELECT 1 INTO v FROM dual; END;"},
        {"after a block", "DECLARE v NUMBER; BEGIN NULL; END; select 1;", 38, " select 1;"},
        {"a procedure's local function",
         "CREATE PROCEDURE p IS v NUMBER; FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; w NUMBER; "
         "BEGIN v := f; END; select 1;",
         85,
         "CREATE PROCEDURE p IS v NUMBER; FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; w NUMBER; "
         "BEGIN v := f; END;"},
        {"a package's declarations", "CREATE PACKAGE k AS PROCEDURE a; FUNCTION b RETURN NUMBER; END; x;", 40,
         "CREATE PACKAGE k AS PROCEDURE a; FUNCTION b RETURN NUMBER; END;"},
        {"a block declared in a body", "BEGIN DECLARE v NUMBER; BEGIN NULL; END; x := 1; END; y;", 45,
         "BEGIN DECLARE v NUMBER; BEGIN NULL; END; x := 1; END;"},
        {"a grant naming routines", "GRANT CREATE PROCEDURE TO u; select 1 as a;", 2,
         "GRANT CREATE PROCEDURE TO u;"},
        // The terminator line is the unit's end; the script's splitter leaves it out of what it sends.
        {"a Java source", kJavaSource, 3,
         "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"J\" AS\n"
         "public class J { public static int f() { if (true) return 1; return 2; } }\n/"},
        {"after a terminator line", kJavaSource, 140, "\nselect 1 from dual;"},
    };
    for (const Case &c : cases) {
        KRVQueryEditor editor;
        editor.setSQLLanguage(kServerTypeOracle, 0);
        editor.setString(QString::fromUtf8(c.text));
        // A length of 0 makes this a plain caret, so the statement is found from the position
        // alone and not from selected text.
        editor.setSelectedRange(KorvaneRange{c.caret, 0});
        const QString statement = editor.currentStatement();
        EXPECT_EQ(statement.toStdString(), c.statement) << c.name;
        const QByteArray text(c.text);
        // Read only after the statement was asked for, as it is that call which moves the caret.
        const KorvaneRange after = editor.selectedRange();
        EXPECT_EQ(after.length, 0) << c.name;
        // The expected place is worked out from the first occurrence of the statement in the text,
        // so a new row needs a statement that does not appear earlier as well. Offsets and lengths
        // are in bytes.
        EXPECT_EQ(after.location,
                  text.indexOf(QByteArray(c.statement)) + static_cast<int>(strlen(c.statement)))
            << c.name;
    }
}

// Successive calls step through the script: each returns the statement at the caret and leaves the
// caret where the next call has to start.
TEST(EditorStatements, NextStatementMovesTheCaretPastTheStatement)
{
    KRVQueryEditor editor;
    EXPECT_EQ(editor.getCurrentSQLandSelectNextSQL(), "") << "no language: no splitter";
    editor.setSQLLanguage(kServerTypeOracle, 0);
    EXPECT_EQ(editor.getCurrentSQLandSelectNextSQL(), "") << "empty text";
    const QByteArray text = "select 1 from dual;\nselect 2 from dual;";
    editor.setString(QString::fromUtf8(text));
    editor.setSelectedRange(KorvaneRange{2, 0});
    // Blanks and the semicolon are taken off before comparing, so the test holds the words of the
    // statement and leaves open whether its terminator comes along.
    EXPECT_EQ(editor.getCurrentSQLandSelectNextSQL().trimmed().remove(';'), "select 1 from dual");
    const long second = editor.selectedRange().location;
    // The first statement's last letter is at offset 17, so the caret has to be beyond it; whether
    // it also passes the ";" and the line break is left open.
    EXPECT_GT(second, 17);
    EXPECT_EQ(editor.getCurrentSQLandSelectNextSQL().trimmed().remove(';'), "select 2 from dual");
    // The last "dual" begins at 34, so its end is 38, where the final ";" stands. The caret may
    // rest there or at 39, the end of the text.
    EXPECT_GE(editor.selectedRange().location, text.lastIndexOf("dual") + 4) << "past the last statement";
}

TEST(EditorLanguage, LanguageSwitchChoosesLexerParserAndSplitter)
{
    KRVQueryEditor editor;
    // Type 7 is not taken over: the language type reads 0 afterwards and no parser is made, which
    // is why the null parser is checked before a type that brings one.
    editor.setSQLLanguage(7, 0);
    EXPECT_EQ(editor.languageType(), 0);
    EXPECT_EQ(editor.parser(), nullptr);
    editor.setLanguageType(kServerTypeMariaDB);
    EXPECT_EQ(editor.scintillaView()->currentLexer(), 130);
    ASSERT_TRUE(editor.parser());
    ASSERT_TRUE(editor.splitter());
    // The pointers are remembered so that the next switches can be checked for keeping the very
    // same objects, not merely some parser and splitter.
    KParser *parser = editor.parser();
    KSplitter *splitter = editor.splitter();
    // These two types set the lexer to 0 but leave the parser and splitter of the language before
    // them in place, so a non-null parser does not tell that the current type has one of its own.
    for (int other : {100, 0}) {
        editor.setLanguageType(other);
        EXPECT_EQ(editor.scintillaView()->currentLexer(), 0) << other;
        EXPECT_EQ(editor.parser(), parser) << other;
        EXPECT_EQ(editor.splitter(), splitter) << other;
    }
    editor.setSQLLanguage(kServerTypeOracle, 112040);
    EXPECT_EQ(editor.scintillaView()->currentLexer(), 133);
    // The version given with the language must reach the parser too, as the parser keeps its own
    // copy to be asked for.
    EXPECT_EQ(kparser_get_version(editor.parser()), 112040);
    // Type 99 leads to lexer 5, unlike 100 and 0 above, which lead to 0, so these types must not
    // be treated as one fallback.
    editor.setLanguageType(99);
    EXPECT_EQ(editor.scintillaView()->currentLexer(), 5);
}

// Highlighting is switched off before the language is chosen, because choosing it is what loads
// the keyword lists.
TEST(EditorLanguage, WithoutHighlightingNoKeywordIsLoaded)
{
    KRVQueryEditor editor;
    editor.setSyntaxHighlight(false);
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.setString("select 1 from dual;");
    // With no list to find it in, "select" is lexed as an ordinary name. The lexer still runs;
    // only the words it would know are absent.
    EXPECT_EQ(styleAt(editor, 0), KorvaneSQLLexer::Identifier);
    EXPECT_TRUE(editor.scintillaView()->sqlLexer()->keywordSet(0).empty());
}

// The brace colours found in the drawn cell of the character at the position.
QStringList braceMarksAt(KorvaneScintillaView *view, long position)
{
    // Moving the anchor leads to the marks and their repaint through queued events, and one event
    // can queue another, so several rounds run before the picture is taken.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const int x = static_cast<int>(view->getGeneralProperty(SB::SCI_POINTXFROMPOSITION, 0, position));
    // The cell ends where the next position begins. One step forward is one byte, so this suits
    // the single-byte characters used in these tests.
    const int right = static_cast<int>(view->getGeneralProperty(SB::SCI_POINTXFROMPOSITION, 0, position + 1));
    const int y = static_cast<int>(view->getGeneralProperty(SB::SCI_POINTYFROMPOSITION, 0, position));
    const int height = static_cast<int>(view->getGeneralProperty(SB::SCI_TEXTHEIGHT, 0));
    const QImage picture = view->viewport()->grab().toImage();
    QStringList found;
    // Each colour is reported once however many pixels have it, so an unmarked cell gives an empty
    // list. QColor gives its name in lower case, and the two colours must be written that way to
    // be found.
    for (int px = x; px < right; ++px)
        for (int py = y; py < y + height; ++py)
            for (const char *mark : {"#c5cae9", "#f44336"})
                if (picture.pixelColor(px, py).name() == mark && !found.contains(mark))
                    found << mark;
    return found;
}

// A brace at the anchor is drawn with its partner's colour, or as unmatched without one; any other
// character clears the marks. Read from the drawn picture: the framework keeps the marks to itself.
TEST(EditorText, TheBraceAtTheAnchorIsDrawnMatchedOrUnmatched)
{
    // One editor serves the rows in turn, so the last one also shows that marks of the earlier
    // texts do not linger.
    KRVQueryEditor editor;
    editor.resize(400, 120);
    editor.show();
    editor.setSQLLanguage(kServerTypeOracle, 0);
    KorvaneScintillaView *view = editor.scintillaView();
    const auto marksAt = [view](long position) { return braceMarksAt(view, position); };
    struct Case
    {
        // The anchor is where the empty selection is put; the two lists are the colours expected
        // there and at the partner's position, empty for no mark.
        QString text;
        long anchor;
        QStringList atAnchor, atPartner;
    };
    // "(a)" marks both braces in the matching colour. "(a" marks its lone brace as unmatched, and
    // position 2 is then the end of the text, without a mark. In "x(a)" the anchor is on the
    // letter, so the closing brace at 3 must be plain too.
    const Case cases[] = {
        {"(a)", 0, {"#c5cae9"}, {"#c5cae9"}},
        {"(a", 0, {"#f44336"}, {}},
        {"x(a)", 0, {}, {}},
    };
    for (const Case &c : cases) {
        editor.setString(c.text);
        // Anchor and caret are set to the same place, which leaves nothing selected whose
        // background could cover the brace colour.
        view->setGeneralProperty(SB::SCI_SETSEL, c.anchor, c.anchor);
        // The leading "x" moves the closing brace from 2 to 3.
        const long partner = c.text.startsWith('x') ? 3 : 2;
        EXPECT_EQ(marksAt(c.anchor), c.atAnchor) << c.text.toStdString();
        EXPECT_EQ(marksAt(partner), c.atPartner) << c.text.toStdString();
    }
}

// "Highlight matching braces" in the preferences: ticked for a new user, as an editor marks braces; the
// box unticked and saved, an editor opened next marks none, and ticked again marks them again.
TEST(EditorText, TheBraceHighlightBoxOfThePreferencesTurnsTheMarksOnAndOff)
{
    // Kept to be put back at the end, as the test overwrites the whole preferences map, and twice
    // more through the window.
    const QVariantMap stored = GetUserDefaultValue(0, "preferences").toMap();
    // An empty map stands for a user who has saved nothing, so the first editor and the first
    // window show the built-in default.
    SetUserDefaultValue("preferences", QVariantMap());
    // The argument is the state the box must have before the click, which turns it over. The
    // ASSERT checks inside leave only this lambda, so a failure in it does not keep the test from
    // restoring the preferences at its end.
    const auto saveFromTheWindow = [](bool expectTicked) {
        MySQLPreferences shared;
        Preferences window;
        // The window holds a plain pointer to the shared preferences. They are declared first and
        // so outlive the window, which is destroyed before them.
        window.mypreferences = &shared;
        window.PrepareShow();
        window.createPreferencesWindow();
        window.show();
        auto *toolbar = window.findChild<QToolBar *>("PreferencesToolbar");
        // The action is looked up by its translated name, so the test follows the language in use.
        // A missing toolbar gives null here and is reported by the check below instead of being
        // dereferenced.
        QAction *pane = toolbar ? toolbar->findChild<QAction *>(Localized("sqleditors")) : nullptr;
        ASSERT_TRUE(pane);
        // The pane has to be brought up first: the box is required to be visible below, and mouse
        // clicks are meant for a widget on screen.
        QTest::mouseClick(toolbar->widgetForAction(pane), Qt::LeftButton);
        QCheckBox *box = window.useBraceHighlightButton;
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_EQ(box->isChecked(), expectTicked);
        // The click goes 4 pixels from the left edge, onto the tick square. The widget can be
        // wider than its label, and its centre may then lie where a click does not toggle it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        // Confirms that the click took effect before saving; otherwise an unchanged preference
        // would look like a failure to save.
        ASSERT_NE(box->isChecked(), expectTicked);
        auto *save = window.findChild<QPushButton *>("SaveButton");
        ASSERT_TRUE(save);
        QTest::mouseClick(save, Qt::LeftButton);
    };
    // A new editor is made for each look, since the saved preference is expected to show in an
    // editor opened after the saving.
    const auto marksOfAFreshEditor = [] {
        KRVQueryEditor editor;
        editor.resize(400, 120);
        editor.show();
        editor.setSQLLanguage(kServerTypeOracle, 0);
        editor.setString("(a)");
        editor.scintillaView()->setGeneralProperty(SB::SCI_SETSEL, 0, 0);
        return braceMarksAt(editor.scintillaView(), 0);
    };
    EXPECT_EQ(marksOfAFreshEditor(), QStringList{"#c5cae9"});
    saveFromTheWindow(true);
    // Checks the stored value itself as well, which separates a box that was not saved from an
    // editor that does not heed the preference.
    EXPECT_EQ(GetUserDefaultValue(0, "preferences").toMap().value("UseBraceHighlight"), QVariant(false));
    EXPECT_EQ(marksOfAFreshEditor(), QStringList());
    // The second window must open with the box unticked, which shows that it reads back what the
    // first one saved; the click then ticks it again.
    saveFromTheWindow(false);
    EXPECT_EQ(marksOfAFreshEditor(), QStringList{"#c5cae9"});
    SetUserDefaultValue("preferences", stored);
}

// Text put in by the program must not behave like typing: it leaves no undo step that would empty
// the editor and starts no completion, although "select" is a word that typing could complete.
TEST(EditorText, SetStringLeavesNothingToUndoAndOpensNoList)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.setString("select");
    EXPECT_EQ(editor.scintillaView()->getGeneralProperty(SB::SCI_CANUNDO), 0);
    EXPECT_FALSE(editor.scintillaView()->hasPendingAutoComplete());
    // Completion is still on afterwards, so the missing request above does not come from its
    // having been switched off for good.
    EXPECT_TRUE(editor.scintillaView()->autoCompleteEnabled());
}

// The word to look for is given by its range in the text, and the second range bounds the search,
// here the whole text. Both count bytes.
TEST(EditorText, RangeHighlightFillsMatchesInScopeAndClearsAll)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    // The umlaut takes two bytes, so the first "emp" is at byte 11 and not at 10. The others are
    // at 24 and 33, and "emp2" at 18 only begins with the word.
    const QByteArray text = "select ä, emp.x, emp2, emp from emp";
    editor.setString(QString::fromUtf8(text));
    const long first = text.indexOf("emp");
    editor.setCodeHighlightInRange(KorvaneRange{first, 3}, KorvaneRange{0, text.size()});
    KorvaneScintillaView *v = editor.scintillaView();
    // The matches are drawn with Scintilla's indicator 0, whose value at a position is 0 where
    // nothing is filled.
    auto lit = [&](long pos) { return v->getGeneralProperty(SB::SCI_INDICATORVALUEAT, 0, pos) != 0; };
    // The word before the dot of "emp.x" counts as a whole word, as the dot ends it, while the
    // digit of "emp2" does not.
    EXPECT_TRUE(lit(first));
    EXPECT_FALSE(lit(text.indexOf("emp2"))) << "whole words only";
    EXPECT_TRUE(lit(text.indexOf("emp from")));
    EXPECT_TRUE(lit(text.lastIndexOf("emp")));
    editor.clearCodeHighlight();
    // Each byte is looked at, so a highlight left at an unexpected place would be found as well as
    // one at the known matches.
    for (long pos = 0; pos < text.size(); ++pos)
        EXPECT_FALSE(lit(pos)) << pos;
}

} // namespace
