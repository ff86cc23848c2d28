// The editor's commands: the formatter against its golden files, format requests from the options,
// upper-case keywords, comments, quoting, find and replace, the bars and the context menu.

#include "query/editor/EditorSQLScanner.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneSQLLexer.h"
#include "query/editor/SQLFormatter.h"
#include "query/editor/StringLiteralQuoting.h"

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lower-case words handed straight to BeautifySQL by the tests that call it without an editor. A
// word outside the set, such as dual, is not treated as a keyword there. The tests that go through
// KRVQueryEditor don't pass this set, so a change here doesn't reach them.
const std::unordered_set<std::string> kKeywords = {
    "select", "from", "where",  "and",  "or",   "in",    "as",     "group", "by",     "order",
    "union",  "all",  "join",   "left", "on",   "count", "insert", "into",  "values", "between",
    "update", "set",  "delete", "case", "when", "then",  "end",    "desc"};

QString formatData()
{
    // With the variable unset the path starts at /tests, no input is found, and the count check in
    // the golden-file test fails instead of passing with nothing compared.
    return QString::fromLocal8Bit(qgetenv("KORVANE_SOURCE_DIR")) + "/tests/data/editor/format";
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, so a missing golden file shows up as a mismatch
    // with the formatter's output, not as an error of its own.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each case.sql beside case.beautified.sql (tabs, upper case, tab size 4, short brace length 30) and
// case.minified.sql.
TEST(EditorFormatter, BeautifyAndMinifyMatchTheGoldenFiles)
{
    // The filter keeps names with a single dot: case.sql passes, case.beautified.sql and
    // case.minified.sql do not. Without it the golden outputs would be taken as inputs and
    // searched for golden files of their own.
    const QStringList inputs = QDir(formatData())
                                   .entryList({"*.sql"}, QDir::Files, QDir::Name)
                                   .filter(QRegularExpression("^[^.]+\\.sql$"));
    // An empty list would let the loop below pass without comparing anything, so the test stops
    // here if fewer than four inputs are found.
    ASSERT_GE(inputs.size(), 4);
    const editorsql::Dialect oracle = editorsql::DialectOfServerType(kServerTypeOracle);
    for (const QString &name : inputs) {
        // Cuts the four characters of ".sql", so that the names of the input and of both golden
        // files can be built from one base.
        const QString base = formatData() + "/" + name.chopped(4);
        const QByteArray input = readFile(base + ".sql");
        // The default request has to stand for the layout the golden files were written in; a
        // changed default in KorvaneFormatRequest makes every beautified golden file differ.
        const std::string beautified =
            BeautifySQL(input.toStdString(), KorvaneFormatRequest{}, oracle, kKeywords);
        EXPECT_EQ(beautified, readFile(base + ".beautified.sql").toStdString()) << name.toStdString();
        // The output goes in as input. A formatter that added a level of indentation or a blank
        // line on each pass would match the golden file once and fail here.
        EXPECT_EQ(BeautifySQL(beautified, KorvaneFormatRequest{}, oracle, kKeywords), beautified)
            << name.toStdString() << ": beautify is idempotent";
        const std::string minified = MinifySQL(input.toStdString(), oracle);
        EXPECT_EQ(minified, readFile(base + ".minified.sql").toStdString()) << name.toStdString();
    }
}

// The tokens of a text as the editor's scanner reads them; words compared without case, since
// upper-casing a keyword changes nothing.
std::vector<std::string> scannedTokens(const std::string &text)
{
    std::vector<std::string> tokens;
    // The whole text is scanned in one call from the default state, so strings and comments that
    // run over several lines are read as they stand in the text.
    editorsql::Scan(text, editorsql::State::Default, editorsql::DialectOfServerType(kServerTypeOracle),
                    [&](const editorsql::Token &t) {
                        // Blanks are the one thing the formatter may change freely, so they are
                        // left out and two texts that differ in layout alone give equal lists.
                        if (t.kind == editorsql::Kind::Space)
                            return;
                        const std::string piece = text.substr(t.begin, t.end - t.begin);
                        // The kind goes in front of the text, so a piece that changes from a word
                        // to a quoted name or a comment counts as different. Only words are
                        // lowered: LOOP and loop give the same entry, while strings, quoted names
                        // and comments must match letter for letter.
                        tokens.push_back(
                            std::to_string(static_cast<int>(t.kind)) + ":" +
                            (t.kind == editorsql::Kind::Word ? editorsql::LowerAscii(piece) : piece));
                    });
    return tokens;
}

// PL/SQL through the editor's own Beautify (tabs, upper case): the formatted text reads as the same
// tokens, formats to itself again, and, where a layout is given, is laid out so.
TEST(EditorFormatter, BeautifyKeepsPLSQLWholeAndIndentsItsBlocks)
{
    // A row needs all three texts: expected is compared with a std::string without a check for
    // null. The name only labels a failure.
    struct Case
    {
        const char *name;
        const char *text;
        const char *expected;
    };
    // The upper case expected here follows the editor's own keywords, not kKeywords. That is why
    // %type becomes %TYPE while %rowtype, raise and exit stay as written, and why the label outer
    // turns into OUTER both where it is set and where exit names it. A change to the editor's
    // keyword list can therefore change these texts.
    const Case cases[] = {
        {"attributes, assignment, named arguments, ranges",
         "declare v emp.sal%type; r emp%rowtype; begin for i in 1..10 loop v:=v**2||'x'; put(x=>1, y=>i); "
         "end loop; end;",
         "DECLARE\n\tv emp.sal%TYPE;\n\tr emp%rowtype;\nBEGIN\n\tFOR i IN 1..10 LOOP\n\t\tv := v ** 2 || 'x';\n"
         "\t\tput(x => 1, y => i);\n\tEND LOOP;\nEND;"},
        {"cursor loop with output, blank line kept between statements",
         "begin\n  for r in (select ename from emp) loop dbms_output.put_line(r.ename); end loop;\n\n"
         "  commit;\nend;",
         "BEGIN\n\tFOR r IN (\n\t\tSELECT\n\t\t\tename\n\t\tFROM\n\t\t\temp\n\t) LOOP\n"
         "\t\tdbms_output.put_line(r.ename);\n\tEND LOOP;\n\n\tCOMMIT;\nEND;"},
        {"if, elsif, else and an exception section",
         "begin if x > 0 then y := 1; elsif x < 0 then y := -1; else y := 0; end if; exception when "
         "no_data_found then null; when others then raise; end;",
         "BEGIN\n\tIF x > 0 THEN\n\t\ty := 1;\n\tELSIF x < 0 THEN\n\t\ty := -1;\n\tELSE\n\t\ty := 0;\n"
         "\tEND IF;\nEXCEPTION\n\tWHEN no_data_found THEN\n\t\tNULL;\n\tWHEN others THEN\n\t\traise;\nEND;"},
        {"a procedure, its declarations and the line that runs it",
         "create or replace procedure prc(n in number) is cursor c is select 1 from dual; begin null; end prc;\n/\n"
         "select 1 from dual;",
         "CREATE OR REPLACE PROCEDURE prc(n IN NUMBER) IS\n\tCURSOR c IS\n\tSELECT\n\t\t1\n\tFROM\n\t\tdual;\n"
         "BEGIN\n\tNULL;\nEND prc;\n/\nSELECT\n\t1\nFROM\n\tdual;"},
        {"a cursor that locks its rows",
         "declare cursor c is select sal from emp for update of sal; begin null; end;",
         "DECLARE\n\tCURSOR c IS\n\tSELECT\n\t\tsal\n\tFROM\n\t\temp FOR UPDATE OF sal;\nBEGIN\n\tNULL;\nEND;"},
        {"a CASE expression is no block", "begin x := case when n = 1 then 'one' else 'many' end; end;",
         "BEGIN\n\tx := CASE WHEN n = 1 THEN 'one' ELSE 'many' END;\nEND;"},
        {"quoted names, q-quotes, links, binds, labels, double signs",
         "begin <<outer>> loop \"Odd Name\".x := q'[it's; end]' || :new.c || tab@remote.c - -1; exit outer; "
         "end loop; end;",
         "BEGIN\n\t<<OUTER>> LOOP\n\t\t\"Odd Name\".x := q'[it's; end]' || :new.c || tab@remote.c - -1;\n"
         "\t\texit OUTER;\n\tEND LOOP;\nEND;"},
        {"a remark after code keeps its line", "begin\n  x := 1; -- first\n  y := 2;\nend;",
         "BEGIN\n\tx := 1; -- first\n\ty := 2;\nEND;"},
        {"a package body with nested units and a type body",
         "create package body pkg as procedure one is begin null; end; function two return number is begin "
         "return 1; end; end pkg;\n/\ncreate type body typ as member function f return number is begin return "
         "1; end; end;",
         "CREATE PACKAGE BODY pkg AS\n\tPROCEDURE one IS\n\tBEGIN\n\t\tNULL;\n\tEND;\n\tFUNCTION two RETURN "
         "NUMBER IS\n\tBEGIN\n\t\tRETURN 1;\n\tEND;\nEND pkg;\n/\nCREATE TYPE BODY typ AS\n\tMEMBER FUNCTION f "
         "RETURN NUMBER IS\n\tBEGIN\n\t\tRETURN 1;\n\tEND;\nEND;"},
        {"a trigger and a CASE statement",
         "create trigger tr before insert on emp for each row declare n number; begin case :new.c when 1 "
         "then n := 1; else n := 2; end case; end;",
         "CREATE TRIGGER tr BEFORE INSERT ON emp FOR EACH ROW\nDECLARE\n\tn NUMBER;\nBEGIN\n\tCASE :new.c\n"
         "\t\tWHEN 1 THEN\n\t\t\tn := 1;\n\t\tELSE\n\t\t\tn := 2;\n\tEND CASE;\nEND;"},
        {"spaced ranges and signs stay apart", "begin for i in 1 .. 10 loop x := - -i; end loop; end;",
         "BEGIN\n\tFOR i IN 1 .. 10 LOOP\n\t\tx := - -i;\n\tEND LOOP;\nEND;"},
    };
    // One editor serves all the cases; setString replaces the text each time, while the language
    // set here stays for the whole loop.
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    // The same values as the golden files use, given as an options map, so the path from options
    // to request is run as well.
    const QVariantMap options = {
        {"UseTabCharacter", true}, {"UpperCaseKeywords", true}, {"TabSize", 4}, {"ShortBraceLength", 30}};
    for (const Case &c : cases) {
        editor.setString(QString::fromUtf8(c.text));
        editor.performBeautifySQLWithOption(options);
        const std::string once = editor.string().toStdString();
        // Compares content apart from layout, so a wrong indentation alone doesn't fail it. It
        // catches tokens that were lost, split or joined: if "- -1" were written as "--1", the
        // rest of the line would scan as a comment and the lists would differ.
        EXPECT_EQ(scannedTokens(once), scannedTokens(c.text)) << c.name << ":\n" << once;
        EXPECT_EQ(once, c.expected) << c.name;
        // The second run starts from the text the first one left in the editor, so it also covers
        // upper-cased keywords and tabs as input.
        editor.performBeautifySQLWithOption(options);
        EXPECT_EQ(editor.string().toStdString(), once) << c.name << ": beautify is idempotent";
    }
}

TEST(EditorFormatter, StringsQuotedNamesAndCommentsPassUnchanged)
{
    const editorsql::Dialect oracle = editorsql::DialectOfServerType(kServerTypeOracle);
    // Each piece holds something that would be changed if it were read as code: double blanks, a
    // line break, a comma or a lower-case keyword. The line comment has to stay last, because
    // whatever follows it on its line becomes part of the comment.
    const std::string pieces[] = {"'a  b,\n select'", "\"Odd  Name\"", "/* keep   this\n  layout */",
                                  "-- select  x, y"};
    std::string text = "select ";
    for (const std::string &p : pieces)
        text += p + ", ";
    // The line comment swallows the ", 1" put after it; the line break ends it, so that "from
    // dual" is read as code again.
    text += "1\nfrom dual";
    // Both formatters get the same text, and each output is searched for the four pieces as exact
    // substrings, which leaves the layout around them open.
    for (const std::string &out :
         {BeautifySQL(text, KorvaneFormatRequest{}, oracle, kKeywords), MinifySQL(text, oracle)})
        for (const std::string &p : pieces)
            EXPECT_NE(out.find(p), std::string::npos) << p << " in\n" << out;
}

TEST(EditorCommands, FormatOptionsFillTheRequestAndMissingKeysGiveZero)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    struct Case
    {
        const char *name;
        QVariantMap options;
        const char *expected;
    };
    // The second case has no TabSize, which counts as 0: the lines still break but get no
    // indentation. In the third, a TabSize of 8 makes no difference, since with tabs a level is
    // one tab character whatever its width.
    const Case cases[] = {
        {"tab size 2, spaces, lower case",
         {{"UseTabCharacter", false}, {"UpperCaseKeywords", false}, {"TabSize", 2}, {"ShortBraceLength", 30}},
         "select\n  c1,\n  c2\nfrom\n  t1"},
        {"no TabSize: no indentation",
         {{"UseTabCharacter", false}, {"UpperCaseKeywords", true}},
         "SELECT\nc1,\nc2\nFROM\nt1"},
        {"tabs",
         {{"UseTabCharacter", true}, {"UpperCaseKeywords", true}, {"TabSize", 8}},
         "SELECT\n\tc1,\n\tc2\nFROM\n\tt1"},
    };
    for (const Case &c : cases) {
        editor.setString("select c1, c2 from t1");
        editor.performBeautifySQLWithOption(c.options);
        EXPECT_EQ(editor.string().toStdString(), c.expected) << c.name;
        // Formatting must leave a bare caret, not the new text selected; otherwise the next key
        // typed would replace it.
        EXPECT_EQ(editor.selectedRange().length, 0) << c.name;
    }
    // With a selection only the selection is formatted.
    editor.setString("select c1 from t1; select c2 from t2");
    // The first statement with its semicolon takes offsets 0 to 17 and the blank is 18, so 19 is
    // the start of the second select. The first statement must keep its lower case and its single
    // line.
    editor.setSelectedRange(KorvaneRange{19, 18});
    editor.performBeautifySQLWithOption({{"UseTabCharacter", true}, {"UpperCaseKeywords", true}});
    EXPECT_EQ(editor.string().toStdString(), "select c1 from t1; SELECT\n\tc2\nFROM\n\tt2");
    // Minify with nothing selected changes nothing.
    editor.setString("select  a\nfrom   t");
    // Beautify takes the whole text when nothing is selected; Minify does not, and needs a
    // selection to do anything.
    editor.setSelectedRange(KorvaneRange{0, 0});
    editor.performMinifySQL();
    EXPECT_EQ(editor.string(), "select  a\nfrom   t");
    // The text is 18 characters long, line break included, so this selects all of it.
    editor.setSelectedRange(KorvaneRange{0, 18});
    editor.performMinifySQL();
    EXPECT_EQ(editor.string(), "select a from t");
}

TEST(EditorCommands, ATabSizeOutOfRangeNeverIndentsBeyondItsBound)
{
    // A stored size too large for a number, or merely huge, formats with the default size.
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    // The first value doesn't fit a 32-bit int, the second fits but is far too large, and the
    // third is below zero. All three must end in the default of four blanks a level.
    for (const QVariant &size : {QVariant(QString("99999999999")), QVariant(2000000000), QVariant(-3)}) {
        // performBeautifySQL takes no options and uses the stored ones, so the setting has to be
        // written before each call.
        SetUserDefaultValue(
            "SQLFormatOption",
            QVariantMap{{"UseTabCharacter", false}, {"UpperCaseKeywords", true}, {"TabSize", size}});
        editor.setString("select c1 from t1");
        editor.performBeautifySQL();
        EXPECT_EQ(editor.string().toStdString(), "SELECT\n    c1\nFROM\n    t1")
            << size.toString().toStdString();
    }
    // The setting outlives the editor, so it is emptied here; otherwise later tests that format
    // from stored options would find a tab size of -3.
    SetUserDefaultValue("SQLFormatOption", QVariant());

    // The formatter itself caps what a request asks for a level.
    KorvaneFormatRequest request;
    // Blanks have to be asked for, since with tabs the size of a level would not show in the
    // output.
    request.useTabCharacter = 0;
    request.tabSize = 2000000000;
    const std::string out = BeautifySQL("select c1 from t1", request,
                                        editorsql::DialectOfServerType(kServerTypeOracle), kKeywords);
    // A direct caller doesn't pass through the editor's check of the options, so the formatter has
    // its own bound. It caps the level at 99 blanks and doesn't fall back to four as the editor
    // does; without a cap, a single level would ask for two billion characters.
    EXPECT_EQ(out, "SELECT\n" + std::string(99, ' ') + "c1\nFROM\n" + std::string(99, ' ') + "t1");
}

TEST(EditorCommands, UpperCaseTouchesKeywordStyledTokensOnly)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    // The same words stand here as code and as something else: select also in a string, from also
    // in a quoted name and in a comment. An upper-casing that worked by plain text search would
    // change those too.
    editor.setString("select 'select', \"from\", ename -- from\nfrom emp where x in (1)");
    editor.performUppercaseKeywords();
    const QString text = editor.string();
    for (const char *kept : {"'select'", "\"from\"", "-- from\n"})
        EXPECT_TRUE(text.contains(kept)) << kept;
    // Each text is long enough to match the keyword in its place only: "SELECT '" is the one
    // before the string, and "FROM emp" also shows that the table name keeps its case.
    for (const char *upper : {"SELECT '", "FROM emp", "WHERE", " IN ("})
        EXPECT_TRUE(text.contains(upper)) << upper << " in " << text.toStdString();
}

// Commenting puts "-- " at the very start of each line the selection touches, even on lines that
// have it already. Uncommenting takes one "-- " away, and only if all the touched lines begin with
// it. Because of this, "a, -- b, c" becomes "-- a, -- -- b, -- c", and a second toggle can bring
// back the first text with the middle line still commented.
TEST(EditorCommands, ToggleCommentAddsUnlessEveryLineIsCommented)
{
    struct Case
    {
        const char *name;
        const char *text;
        // Start offset and length. In the last case {0, 2} ends at offset 2, the first character
        // of line b, so b is commented and c is not.
        KorvaneRange selection;
        const char *expected;
    };
    const Case cases[] = {
        {"only the middle line commented", "a\n-- b\nc", {0, 8}, "-- a\n-- -- b\n-- c"},
        {"all commented", "-- a\n-- b\n-- c", {0, 14}, "a\nb\nc"},
        {"dashes without a space count as code", "--a\n-- b", {0, 8}, "-- --a\n-- -- b"},
        {"leading blanks are not skipped", "  -- a", {0, 1}, "--   -- a"},
        {"selection ending at a line start includes that line", "a\nb\nc", {0, 2}, "-- a\n-- b\nc"},
    };
    for (const Case &c : cases) {
        // A new editor for each case, with no language set: the "-- " prefix doesn't depend on
        // one.
        KRVQueryEditor editor;
        editor.setString(QString::fromUtf8(c.text));
        editor.setSelectedRange(c.selection);
        editor.performToggleComment();
        EXPECT_EQ(editor.string().toStdString(), c.expected) << c.name;
    }
}

TEST(EditorCommands, CopyWithQuotesWritesTheLiteralOfEachLanguage)
{
    // The copied text holds a double quote and a line break, the two things the languages write
    // differently. Each source line becomes a literal of its own, with the break kept in or after
    // the line it ends; the last line has none. What joins the literals depends on the language: a
    // dot, a plus, or nothing where neighbouring literals merge by themselves. Delphi leaves the
    // double quote alone and writes the break outside the quotes as #13#10.
    const struct
    {
        int tag;
        const char *expected;
    } cases[] = {
        {kQuoteObjectiveC, "@\"select \\\"a\\\"\\n\"\n@\"from t\""},
        {kQuotePHPPerl, "\"select \\\"a\\\"\\n\" .\n\"from t\""},
        {kQuoteJavaCSharp, "\"select \\\"a\\\"\\n\" +\n\"from t\""},
        {kQuoteCCpp, "\"select \\\"a\\\"\\n\"\n\"from t\""},
        {kQuoteDelphi, "'select \"a\"'#13#10 +\n'from t'"},
    };
    KRVQueryEditor editor;
    editor.setString("select \"a\"\nfrom t");
    // All 17 characters: 10 on the first line, the line break, and 6 on the second.
    editor.setSelectedRange(KorvaneRange{0, 17});
    for (const auto &c : cases) {
        editor.copyWithQuotes(c.tag);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.expected) << c.tag;
    }
    // Delphi strings are closed by a single quote, so one inside the text is doubled.
    EXPECT_EQ(QuoteAsStringLiteral("it's", kQuoteDelphi), "'it''s'");
    // Inside double quotes PHP and Perl read $x as a variable, so the dollar sign is escaped to
    // keep the text as it is.
    EXPECT_EQ(QuoteAsStringLiteral("$x", kQuotePHPPerl), "\"\\$x\"");
    // Tag 0 stands for no language and gives no literal at all, not even a pair of quotes.
    EXPECT_EQ(QuoteAsStringLiteral("x", 0), "");
}

TEST(EditorFind, ReplaceIgnoresCaseAndReplaceAllIgnoresTheRegexOption)
{
    KRVQueryEditor editor;
    // Read as a pattern without regard to case, e.p would match all four words; read as plain text
    // it matches the last one only. The result therefore tells which way Replace All searched.
    editor.setString("Emp emp EMP e.p");
    editor.setShowFindBar(true);
    editor.findTextView()->setText("e.p");
    editor.replaceTextView()->setText("x");
    // The regular-expression option is on, but Replace All matches the text itself.
    QMenu probe;
    // Declared after its parent, so it is destroyed first and removes itself from the menu; in the
    // other order the menu would try to delete an action that lives on the stack.
    QAction regex(&probe);
    regex.setData(3002);
    editor.toggleRegexSearch(&regex);
    // If the option were not really on, the replacement below would prove nothing about ignoring
    // it.
    ASSERT_TRUE(editor.regexInFind());
    editor.performReplaceAll();
    EXPECT_EQ(editor.string(), "Emp emp EMP x");
    editor.setString("Emp emp EMP");
    // The replace field still holds x from above; only the text and the search are new.
    editor.findTextView()->setText("EMP");
    QAction plain(&probe);
    plain.setData(3001);
    editor.toggleRegexSearch(&plain);
    editor.performReplaceAll();
    EXPECT_EQ(editor.string(), "x x x") << "case ignored whatever the options say";
}

TEST(EditorFind, FindPreviousStopsAtTheStartWithoutWrap)
{
    KRVQueryEditor editor;
    editor.setString("ab ab ab");
    editor.setShowFindBar(true);
    editor.findTextView()->setText("ab");
    // The matches start at 0, 3 and 6. From a caret at 5 the nearest one that ends before or at it
    // is 3 to 5, and the next step back goes on from the start of that selection.
    editor.setSelectedRange(KorvaneRange{5, 0});
    editor.performFindPrev();
    EXPECT_EQ(editor.selectedRange(), (KorvaneRange{3, 2}));
    editor.performFindPrev();
    EXPECT_EQ(editor.selectedRange(), (KorvaneRange{0, 2}));
    // The call flips the option instead of setting it. Wrapping is on in a new editor, so the
    // first call turns it off and the second turns it on again.
    QAction wrap;
    editor.toggleWrapAroundInFind(&wrap);
    editor.performFindPrev();
    EXPECT_EQ(editor.selectedRange(), (KorvaneRange{0, 2})) << "no wrap: stays";
    editor.toggleWrapAroundInFind(&wrap);
    editor.performFindPrev();
    EXPECT_EQ(editor.selectedRange(), (KorvaneRange{6, 2})) << "wraps to the end";
    // The text has no literal "a.", so a match can only come from the pattern. It also shows that
    // a search forward from a bare caret accepts a match that starts right at the caret.
    editor.findTextView()->setText("a.");
    QAction regex;
    regex.setData(3002);
    editor.toggleRegexSearch(&regex);
    editor.setSelectedRange(KorvaneRange{0, 0});
    editor.performFindNext();
    EXPECT_EQ(editor.selectedRange(), (KorvaneRange{0, 2}));
}

TEST(EditorFind, BarsTakeTheirHeightFromTheTextOnce)
{
    KRVQueryEditor editor;
    editor.resize(600, 400);
    editor.show();
    QApplication::processEvents();
    // The layout gives the text its new height only once pending events are handled, so they are
    // run before each measurement; reading the height at once could return the old value.
    auto textHeight = [&] {
        QApplication::processEvents();
        return editor.scintillaView()->height();
    };
    const int full = textHeight();
    editor.setShowFindBar(true);
    const int withFind = textHeight();
    // Each bar takes 30 pixels from the text, so both together take 60.
    EXPECT_EQ(withFind, full - 30);
    editor.setShowFindBar(true);
    EXPECT_EQ(textHeight(), withFind) << "a second show only refocuses";
    editor.replaceCheckBox()->setChecked(true);
    EXPECT_EQ(textHeight(), full - 60);
    // Hiding the find bar takes the replace bar with it and gives back all 60 pixels, but the wish
    // for a replace bar is remembered apart from what is visible.
    editor.setShowFindBar(false);
    EXPECT_EQ(textHeight(), full);
    EXPECT_TRUE(editor.showReplace()) << "kept for the next showing";
    editor.setShowFindBar(true);
    EXPECT_EQ(textHeight(), full - 60) << "the replace bar comes back";
    // With replacing not allowed, setShowReplace is ignored in both directions, so it can't turn
    // the remembered value off either.
    editor.setAllowReplace(false);
    editor.setShowReplace(false);
    EXPECT_TRUE(editor.showReplace()) << "not allowed: unchanged";
}

// A replace bar asked for while the find bar is hidden comes with the next showing, and one sent away
// then stays away; the text gives up the height of the bars shown only.
TEST(EditorFind, AReplaceBarAskedForWhileTheBarIsHiddenComesWithTheNextShowing)
{
    KRVQueryEditor editor;
    editor.resize(600, 400);
    editor.show();
    const auto textHeight = [&] {
        QApplication::processEvents();
        return editor.scintillaView()->height();
    };
    const int full = textHeight();
    // The rows run on one editor and alternate, so each has to overrule the choice remembered from
    // the row before.
    const struct
    {
        bool replace;
        int height;
    } rows[] = {{true, full - 60}, {false, full - 30}, {true, full - 60}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.replace ? "asked for" : "sent away");
        // While the find bar is hidden this only records the wish; the two checks below make sure
        // that neither the bar nor the height of the text moves yet.
        editor.setShowReplace(row.replace);
        EXPECT_FALSE(editor.replaceBar()->isVisible()) << "nothing shows without the find bar";
        EXPECT_EQ(textHeight(), full);
        QTest::keyClick(editor.scintillaView(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(editor.findBar()->isVisible());
        EXPECT_EQ(editor.replaceBar()->isVisible(), row.replace);
        EXPECT_EQ(editor.replaceCheckBox()->isChecked(), row.replace);
        EXPECT_EQ(textHeight(), row.height);
        // Escape in the field closes both bars, which the next row needs as its start.
        QTest::keyClick(editor.findTextView(), Qt::Key_Escape);
        EXPECT_FALSE(editor.findBar()->isVisible());
        EXPECT_EQ(textHeight(), full);
    }
}

// Searches sent from the field with Return are offered again in its menu, latest first, each once,
// the last ten; choosing one searches it, and Clear empties the list.
TEST(EditorFind, SearchesSentFromTheFieldAreOfferedAgainInItsMenu)
{
    KRVQueryEditor editor;
    editor.resize(600, 400);
    editor.show();
    // Each word up to w9 takes two characters and a blank, so word n starts at 3 * n.
    editor.setString("w0 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12");
    QTest::keyClick(editor.scintillaView(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit *field = editor.findTextView();
    // Types into the field like a user, replacing what is there, and sends it with Return, since
    // it is the sending that records a search.
    const auto search = [&](const QString &text) {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // The menu as the field's menu button opens it: its recent searches, or "-" without the group.
    const auto offered = [&] {
        QMenu *menu = editor.searchMenu();
        QAction *button = nullptr;
        // The field's list of actions can also hold the one Qt adds for its clear button, known by
        // this internal name; it is skipped so that the menu button is what remains.
        for (QAction *item : field->actions())
            if (item->objectName() != "_q_qlineeditclearaction")
                button = item;
        if (!button)
            return QStringList{"<no menu button>"};
        button->trigger();
        QStringList recents;
        bool titled = false, clear = false;
        for (QAction *item : menu->actions()) {
            titled = titled || item->text() == Localized("Recent Searches");
            clear = clear || item->text() == Localized("clear");
            // Items with 1001 as their data are the recent searches. The title and Clear are told
            // by their text, so that a list shown without them, or the two shown without a list,
            // is not mistaken for the empty state.
            if (item->data().toInt() == 1001)
                recents << item->text();
        }
        menu->hide();
        if (!titled && !clear && recents.isEmpty())
            return QStringList{"-"};
        if (!titled || !clear)
            return QStringList{"<no title or no Clear>"};
        return recents;
    };
    EXPECT_EQ(offered(), QStringList{"-"}) << "nothing searched yet";
    // The second search for w2 moves it to the front without adding it twice, which gives w2, w3.
    search("w2");
    search("w3");
    search("w2");
    EXPECT_EQ(offered(), (QStringList{"w2", "w3"}));
    // Nine more searches make eleven different ones. The oldest is w3, not w2, because w2 was sent
    // again after it; w3 is dropped and w2 closes the list of ten.
    for (int i = 4; i <= 12; ++i)
        search(QString("w%1").arg(i));
    QStringList ten;
    for (int i = 12; i >= 4; --i)
        ten << QString("w%1").arg(i);
    ten << "w2";
    EXPECT_EQ(offered(), ten) << "the oldest dropped beyond ten";

    // The caret goes to the start and the field is emptied, so that the field's text and the
    // selection checked below can come only from the chosen item.
    editor.setSelectedRange(KorvaneRange{0, 0});
    field->clear();
    // The item is looked up after the menu is opened, so that it belongs to the menu as it stands
    // now.
    editor.searchMenu()->popup(field->mapToGlobal(QPoint(0, field->height())));
    QAction *chosen = nullptr;
    for (QAction *item : editor.searchMenu()->actions())
        if (item->text() == "w5")
            chosen = item;
    ASSERT_TRUE(chosen);
    chosen->trigger();
    editor.searchMenu()->hide();
    EXPECT_EQ(field->text(), "w5");
    // w5 starts at 3 * 5 = 15.
    EXPECT_EQ(editor.selectedRange(), (KorvaneRange{15, 2})) << "the chosen search is found";
    // Choosing an entry counts as a new search: w5 moves from eighth place to the front.
    EXPECT_EQ(offered().first(), "w5");

    editor.searchMenu()->popup(field->mapToGlobal(QPoint(0, field->height())));
    for (QAction *item : editor.searchMenu()->actions())
        if (item->text() == Localized("clear")) {
            item->trigger();
            // Leaves the loop at once, so no further item is touched after Clear has emptied the
            // list.
            break;
        }
    editor.searchMenu()->hide();
    EXPECT_EQ(offered(), QStringList{"-"}) << "cleared";
}

// The editor's own keys, in any window that embeds it (a designer's source pane here): each key from the
// same start, its bars and selection after it. A read-only text gets no replace bar.
TEST(EditorFind, KeysOpenTheBarsAndStepThroughTheMatches)
{
    // The matches lie at 0, 4 and 8 and each row starts with the middle one selected. A step
    // forward gives 8 and a step back gives 0, neither needing to wrap, while the keys that only
    // open bars leave {4, 2} as it is.
    const struct
    {
        QKeyCombination key;
        bool editable;
        bool findBar;
        bool replaceBar;
        KorvaneRange selection;
    } rows[] = {
        {Qt::CTRL | Qt::Key_F, true, true, false, {4, 2}},
        {Qt::CTRL | Qt::Key_H, true, true, true, {4, 2}},
        {Qt::CTRL | Qt::Key_R, true, true, true, {4, 2}},
        {Qt::CTRL | Qt::Key_H, false, true, false, {4, 2}},
        {QKeyCombination(Qt::Key_F3), true, false, false, {8, 2}},
        {Qt::CTRL | Qt::Key_G, true, false, false, {8, 2}},
        {Qt::SHIFT | Qt::Key_F3, true, false, false, {0, 2}},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_G, true, false, false, {0, 2}},
    };
    for (const auto &row : rows) {
        QWidget pane;
        // Owned by the pane, which deletes it at the end of the row; each key thus meets an editor
        // without bars or state left by the one before.
        auto *editor = new KRVQueryEditor(&pane);
        editor->resize(600, 400);
        pane.show();
        editor->setString("ab, ab, ab");
        editor->setEditable(row.editable);
        // Gives the stepping keys something to search for while the find bar stays closed.
        editor->setFindBarString("ab");
        editor->setSelectedRange(KorvaneRange{4, 2});
        QTest::keyClick(editor->scintillaView(), row.key.key(), row.key.keyboardModifiers());
        QApplication::processEvents();
        const std::string key = QKeySequence(row.key).toString().toStdString();
        EXPECT_EQ(editor->showFindBar(), row.findBar) << key;
        EXPECT_EQ(editor->showReplace(), row.replaceBar) << key;
        EXPECT_EQ(editor->selectedRange(), row.selection) << key;
        EXPECT_EQ(editor->string(), "ab, ab, ab") << key << ": the key typed nothing";
        if (row.findBar) {
            EXPECT_EQ(editor->findTextView()->text(), "ab") << key << ": the selected word";
        }
    }
}

TEST(EditorMenu, ItemsAreEnabledByTextAndSelection)
{
    KRVQueryEditor editor;
    // Finds an item by the action number in its data, as its text is localized. The isValid check
    // matters because an item without data would read as 0 and could pass for the action numbered
    // 0.
    auto item = [&](KRVEditorAction action) -> QAction * {
        for (QAction *a : editor.contextMenu()->actions())
            if (a->data().isValid() && a->data().toInt() == static_cast<int>(action))
                return a;
        return nullptr;
    };
    // Stops the test if one of the items is absent, before a null pointer is handed to
    // validateMenuItem.
    for (KRVEditorAction a : {KRVEditorAction::BeautifySQL, KRVEditorAction::MinifySQL, KRVEditorAction::Cut,
                              KRVEditorAction::Copy, KRVEditorAction::CopyWithQuotes})
        ASSERT_TRUE(item(a));
    EXPECT_FALSE(editor.validateMenuItem(item(KRVEditorAction::BeautifySQL)));
    EXPECT_FALSE(editor.validateMenuItem(item(KRVEditorAction::MinifySQL)));
    // The text alone enables Beautify, which can work on all of it; Cut and the copying commands
    // also need a selection, made further down.
    editor.setString("select 1");
    EXPECT_TRUE(editor.validateMenuItem(item(KRVEditorAction::BeautifySQL)));
    EXPECT_FALSE(editor.validateMenuItem(item(KRVEditorAction::Cut)));
    EXPECT_FALSE(editor.validateMenuItem(item(KRVEditorAction::CopyWithQuotes)));
    editor.setSelectedRange(KorvaneRange{0, 6});
    EXPECT_TRUE(editor.validateMenuItem(item(KRVEditorAction::Copy)));
    EXPECT_TRUE(editor.validateMenuItem(item(KRVEditorAction::CopyWithQuotes)));
}

TEST(EditorMenu, WordWrapBecomesTheDefaultOfTheNextEditor)
{
    {
        // This editor is gone before the next one is created, so the choice can reach the second
        // only through the stored preferences.
        KRVQueryEditor first;
        QAction *wrap = nullptr;
        for (QAction *a : first.contextMenu()->actions())
            if (a->data().isValid() && a->data().toInt() == static_cast<int>(KRVEditorAction::WordWrap))
                wrap = a;
        ASSERT_TRUE(wrap);
        // Holds only while no stored preference turns wrapping on, which is why the test removes
        // its own entry at the end.
        EXPECT_FALSE(wrap->isChecked());
        wrap->trigger();
        // Mode 1 is Scintilla's wrapping at word boundaries; 0 would be none.
        EXPECT_EQ(first.scintillaView()->getGeneralProperty(QsciScintillaBase::SCI_GETWRAPMODE), 1);
    }
    const QVariantMap stored = GetUserDefaultValue(0, "preferences").toMap();
    EXPECT_TRUE(stored.value("fDefaultQueryWordWrap").toBool());
    KRVQueryEditor next;
    EXPECT_EQ(next.scintillaView()->getGeneralProperty(QsciScintillaBase::SCI_GETWRAPMODE), 1);
    // Starts as false, so a menu without the item fails the check as well.
    bool shown = false;
    for (QAction *a : next.contextMenu()->actions())
        if (a->data().isValid() && a->data().toInt() == static_cast<int>(KRVEditorAction::WordWrap))
            shown = a->isChecked();
    EXPECT_TRUE(shown);
    // Takes out just the key this test added and writes the other preferences back, so later
    // editors start without wrapping again.
    QVariantMap reset = stored;
    reset.remove("fDefaultQueryWordWrap");
    SetUserDefaultValue("preferences", reset);
}

// No clear-text request leaves the program: "http:" opens as "https:", anything else not at all.
TEST(EditorMenu, DocumentationSearchOpensOnlyWebAddressesOverHttps)
{
    // The scheme is recognised in any case and comes out as lower-case https, and the blank in the
    // search word is encoded as %20. A bare word without a scheme, or another scheme such as ftp,
    // gives an empty address.
    const struct
    {
        const char *address;
        const char *expected;
    } cases[] = {
        {"http://docs.example.com/search?q=", "https://docs.example.com/search?q=a%20b"},
        {"https://docs.example.com/search?q=", "https://docs.example.com/search?q=a%20b"},
        {"HTTP://docs.example.com/?q=", "https://docs.example.com/?q=a%20b"},
        {"SEARCH_ORA_112", ""},
        {"ftp://docs.example.com/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KRVQueryEditor::documentationSearchAddress(c.address, "a b").toStdString(), c.expected)
            << c.address;
    // No language is set on this editor, so it has no documentation to search, while the web
    // search needs only the selected word.
    KRVQueryEditor editor;
    editor.setString("select");
    editor.setSelectedRange(KorvaneRange{0, 6});
    EXPECT_TRUE(editor.onlineDocSearchURL().isEmpty()) << "not an SQL language";
    EXPECT_EQ(editor.webSearchURL(), "https://www.google.com/search?q=select");
}

} // namespace
