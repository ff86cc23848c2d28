// Completion in the editor: keyword lists in order with the typed prefix, an owner's identifiers with
// columns first, and the engine's candidates at the caret.

#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneSQLLexer.h"

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "app/MySQLPreferences.h"
#include "app/PreferencesForm.h"
#include "model/format/Keywords.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/OwnIcons.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using SB = QsciScintillaBase;

// Splits a suggestion list at its newlines. An entry may still carry a picture number after
// character 1, so comparisons against plain keywords also prove that keywords come without one.
QStringList entriesOf(const QByteArray &list)
{
    // Skipping empty parts turns an empty list into no entries at all, instead of one empty
    // string, and ignores a newline at the end.
    return QString::fromUtf8(list).split(QChar(10), Qt::SkipEmptyParts);
}

// Both sides are upper-cased before comparing, so "SEL", "sel" and "Sel" select the same words.
// Order, spelling and duplicates of the input are kept, which lets the result stand as an exact
// expected list.
QStringList withPrefix(const QStringList &words, const QString &prefix)
{
    QStringList kept;
    for (const QString &w : words)
        if (w.toUpper().startsWith(prefix.toUpper()))
            kept << w;
    return kept;
}

// What the engine offers where "|" stands in text, as the test writes each candidate.
struct EngineRow
{
    // Printed only when the row fails, to tell which row of the table it was.
    const char *what;
    QString text;
    QStringList names;
};

// The engine's candidates where "|" stands in text, asked of an editor switched to language at version,
// each written as entry writes it; "(no engine)" when the editor has nothing to ask.
QStringList candidatesAt(int language, int version, const QString &text,
                         const std::function<QString(const QVariantMap &)> &entry)
{
    // A fresh editor for each call keeps text, caret and language of one row from reaching the
    // next.
    KRVQueryEditor editor;
    editor.setSQLLanguage(language, version);
    // The caret is the marker's index, and the marker is then taken out: "SELECT | FROM t" gives
    // caret 7 in "SELECT  FROM t", between the two blanks. Each text needs exactly one "|", since
    // only the first is removed and a second would be sent to the engine as SQL.
    const qsizetype caret = text.indexOf('|');
    editor.setString(QString(text).remove(caret, 1));
    editor.setSelectedRange(KorvaneRange{static_cast<int>(caret), 0});
    // The typed word is passed as empty even where letters stand before the caret, as in "a.x|",
    // so such rows rest on the text and the caret alone.
    const std::optional<QList<QVariantMap>> candidates = editor.objectPossibleIdents("");
    // An absent answer is kept apart from an empty one: the first becomes the single entry "(no
    // engine)", the second an empty list, so a failing row shows which of the two happened.
    if (!candidates)
        return {"(no engine)"};
    QStringList out;
    for (const QVariantMap &candidate : *candidates)
        out << entry(candidate);
    return out;
}

// Drops the qualifier in "name1", so "main.t1" and "t1" both read "t1". Rows that must tell them
// apart use qualifiedNameOf.
QString nameOf(const QVariantMap &candidate)
{
    return candidate.value("name2").toString();
}

// The dot is written even when there is no qualifier: table t1 of db1 reads "db1.t1", while a bare
// t2 reads ".t2". A qualifier that appears or vanishes therefore changes the expected text.
QString qualifiedNameOf(const QVariantMap &candidate)
{
    return candidate.value("name1").toString() + "." + candidate.value("name2").toString();
}

// Stands in for the owner of an editor. A test sets what it answers through the public fields and
// reads back the names the editor asked about.
class FakeSource : public KRVQueryEditorSuggestionListSource
{
public:
    // When true the identifiers arrive together with the language's keywords; a test sets it to
    // false to see the identifiers alone.
    bool keywords = true;
    // Handed out unchanged and in this order. Each entry is a name, character 1 and the number of
    // its picture in the completion list.
    QStringList identifiers;
    QStringList askedNames;
    bool queryEditorShowsLanguageKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *, int64_t) override
    {
        return keywords;
    }
    bool queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *, int64_t) override
    {
        // Identifiers are offered at every level, with or without a qualifier before the caret.
        return true;
    }
    QStringList queryEditorIdentifierKeywordsWithParsingIdentifiers(KRVQueryEditor *,
                                                                    const QStringList &names) override
    {
        // Overwritten by each request, so it holds only the names of the latest one; check it
        // right after the call of interest.
        askedNames = names;
        return identifiers;
    }
};

TEST(EditorCompletion, TypedLettersListTheDialectsKeywordsInListOrder)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 112040);
    editor.show();
    // Real key presses are sent because the list is expected to open from typing, without a call
    // to showAutocompletion.
    QTest::keyClicks(editor.scintillaView(), "SEL");
    KorvaneScintillaView *v = editor.scintillaView();
    // The list opens from a timer, which fires only while events are processed, so the test runs
    // the event loop until the list is active or five seconds have passed.
    ASSERT_TRUE(RunEventsUntil([v] { return v->getGeneralProperty(SB::SCI_AUTOCACTIVE) != 0; }, 5000))
        << "the completion timer opened the list";
    EXPECT_EQ(v->getGeneralProperty(SB::SCI_AUTOCPOSSTART), 3) << "the list opened at the caret";

    // The expected order is the major keywords, then the functions with arguments, then the
    // general list. A word found in two of them is expected twice, as nothing here removes
    // duplicates.
    const QStringList expected = withPrefix(Keywords::majorKeywordList(3), "SEL") +
                                 withPrefix(Keywords::functionWithArugmentKeywordList(3), "sel") +
                                 withPrefix(Keywords::keywordList(3), "Sel");
    // Without this check two empty lists would compare equal and the test would pass having shown
    // nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(entriesOf(editor.suggestionList("SEL", {})), expected);
    EXPECT_TRUE(expected.first().startsWith("SELECT"));
}

TEST(EditorCompletion, NoListWhenCompletionIsOff)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.setUseCodeCompletion(false);
    editor.setString("SEL");
    editor.setSelectedRange(KorvaneRange{3, 0});
    // Asks for the list directly, so the setting has to hold back the request itself and not just
    // the timer. The state can then be read at once, with no waiting.
    editor.showAutocompletion("SEL");
    EXPECT_FALSE(editor.scintillaView()->getGeneralProperty(SB::SCI_AUTOCACTIVE));
}

TEST(EditorCompletion, OwnersIdentifiersComeWithColumnsFirstAndAfterADotUnfiltered)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    FakeSource source;
    const QString sep(QChar(1));
    // Tables (11) and columns (20) are mixed on purpose: the editor has to move the columns
    // forward for the first check below to pass.
    source.identifiers = {"EMP" + sep + "11", "ENAME" + sep + "20", "DEPT" + sep + "11",
                          "EMPNO" + sep + "20"};
    editor.setSuggestionListSource(&source);

    QStringList empty = entriesOf(editor.suggestionList("", {}));
    // The four identifiers must be there at least; keywords may follow them, so the exact size is
    // left open. The check also ensures there are two entries to compare next.
    ASSERT_GE(empty.size(), 4);
    // Columns move to the front but keep the source's order among themselves: ENAME stays ahead of
    // EMPNO, which sorting by name would reverse.
    EXPECT_EQ(empty.mid(0, 2), (QStringList{"ENAME" + sep + "20", "EMPNO" + sep + "20"}));
    // The lexer's set holds the names in lower case, so "ENAME" has to be looked up as "ename".
    EXPECT_TRUE(editor.scintillaView()->sqlLexer()->keywordSet(7).count("ename"))
        << "identifiers are coloured";

    // With the keywords off, the lists below hold nothing but the source's entries and can be
    // compared whole.
    source.keywords = false;
    editor.setString("select e.");
    // 9 is the length of "select e.", which puts the caret right after the dot.
    editor.setSelectedRange(KorvaneRange{9, 0});
    const QStringList names = editor.currentParsingIdentifierNames();
    EXPECT_EQ(names, QStringList{"e"});
    // None of the four names starts with "x", so a prefix filter would leave the list empty. The
    // comparison also shows that after a dot the source's order stays as it is, without moving
    // columns to the front.
    EXPECT_EQ(entriesOf(editor.suggestionList("x", names)), source.identifiers)
        << "no prefix filter after a dot";
    EXPECT_EQ(source.askedNames, QStringList{"e"});

    editor.setString("select s.t.c.");
    editor.setSelectedRange(KorvaneRange{13, 0});
    // The names come outermost first, and the dot at the end adds no empty name after "c".
    EXPECT_EQ(editor.currentParsingIdentifierNames(), (QStringList{"s", "t", "c"}));
}

TEST(EditorCompletion, EngineCandidatesNeedALanguageAndACharacterBeforeTheCaret)
{
    KRVQueryEditor editor;
    editor.setString("SELECT  FROM emp e");
    editor.setSelectedRange(KorvaneRange{7, 0});
    EXPECT_FALSE(editor.objectPossibleIdents("").has_value()) << "no SQL language: no engine";
    // The text stays the same while the language is set, and the caret alone changes in the next
    // steps, so each answer can be traced to one condition.
    editor.setSQLLanguage(kServerTypePostgreSQL, 0);
    editor.setSelectedRange(KorvaneRange{0, 0});
    EXPECT_FALSE(editor.objectPossibleIdents("").has_value()) << "no character before the caret";
    editor.setSelectedRange(KorvaneRange{1, 0});
    // Only the presence of an answer is checked: a list with no candidates still counts as one,
    // because the engine was asked.
    EXPECT_TRUE(editor.objectPossibleIdents("").has_value()) << "the first character is asked at offset 0";
    editor.setString("");
    editor.setSelectedRange(KorvaneRange{0, 0});
    EXPECT_FALSE(editor.objectPossibleIdents("").has_value());
}

TEST(EditorCompletion, AfterADotTheEngineOffersTheLoopRecordsColumns)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 112040);
    // Ends at the dot, so its length is the caret's position. The rest of the block is added after
    // it, which makes this a caret inside a complete procedure.
    const QString before = "CREATE PROCEDURE p IS BEGIN FOR r IN (SELECT a, b FROM t) LOOP x := r.";
    editor.setString(before + "; END LOOP; END;");
    editor.setSelectedRange(KorvaneRange{before.size(), 0});
    const std::optional<QList<QVariantMap>> candidates = editor.objectPossibleIdents("");
    ASSERT_TRUE(candidates.has_value());
    QStringList names;
    for (const QVariantMap &candidate : *candidates)
        names << candidate.value("name2").toString();
    // The query writes a and b in lower case, but the Oracle names come back in upper case. The
    // exact comparison also rules out the table t and any other name beside the two columns.
    EXPECT_EQ(names, (QStringList{"A", "B"})) << "nothing typed after the dot yet";
}

// A condition typed before its LOOP or THEN: the query inside it offers its tables and aliases, whatever
// the flow statement around it.
TEST(EditorCompletion, AConditionBeingTypedOffersItsQuerysNames)
{
    // Each text stops at the caret, with the parenthesis, the condition and the block all still
    // open. The alias e has to lead to its table, so the answer is EMP and not E.
    const EngineRow rows[] = {
        {"a WHILE condition before its LOOP", "BEGIN WHILE EXISTS (SELECT 1 FROM emp e WHERE e.|", {"EMP"}},
        {"an IF condition before its THEN", "BEGIN IF EXISTS (SELECT 1 FROM emp e WHERE e.|", {"EMP"}},
        {"an ELSIF condition",
         "BEGIN IF a = 1 THEN NULL; ELSIF EXISTS (SELECT 1 FROM emp e WHERE e.|",
         {"EMP"}},
        {"a WHILE condition in a procedure",
         "CREATE PROCEDURE p IS BEGIN x := 1; WHILE EXISTS (SELECT 1 FROM dept d WHERE d.|",
         {"DEPT"}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(candidatesAt(kServerTypeOracle, 112040, row.text, nameOf), row.names) << row.what;
}

// A sub-query typed last after an operator of the chain, not closed yet: its own table, not the outer
// query's, in a query and in a block's condition.
TEST(EditorCompletion, ASubQueryBeingTypedAfterAnOperatorOffersItsOwnTable)
{
    // Outer and inner query read different tables, emp and dept. If the unfinished sub-query were
    // lost or merged into the outer one, EMP would show up in the answer.
    const EngineRow rows[] = {
        {"EXISTS after AND",
         "SELECT * FROM emp e WHERE e.sal > 1 AND EXISTS (SELECT 1 FROM dept d WHERE d.|",
         {"DEPT"}},
        {"IN after AND",
         "SELECT * FROM emp e WHERE e.sal > 1 AND e.deptno IN (SELECT x.deptno FROM dept x WHERE x.|",
         {"DEPT"}},
        {"a WHILE condition", "BEGIN WHILE x > 1 AND EXISTS (SELECT 1 FROM dept d WHERE d.|", {"DEPT"}},
        {"an IF condition in a procedure",
         "CREATE PROCEDURE p IS BEGIN IF x > 1 OR EXISTS (SELECT 1 FROM dept d WHERE d.|",
         {"DEPT"}},
        {"a query in a block",
         "BEGIN SELECT COUNT(*) INTO n FROM emp e WHERE e.sal > 1 AND EXISTS "
         "(SELECT 1 FROM dept d WHERE d.|",
         {"DEPT"}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(candidatesAt(kServerTypeOracle, 112040, row.text, nameOf), row.names) << row.what;
}

// Letters typed into a block: the word the framework reports is asked of the engine, which answers the
// block's variables (and a function's parameters), in Oracle and in a PostgreSQL function body alike.
TEST(EditorCompletion, LettersTypedInABlockAskTheEngineForItsVariables)
{
    // Text before and after the caret is held apart from the typed letters because these rows are
    // typed with key presses, and the word the view reports is part of what is checked.
    const struct
    {
        int language;
        int version;
        QString before;
        QString after;
        QString typed;
        QStringList names;
    } rows[] = {
        {kServerTypeOracle,
         112040,
         "DECLARE v_total NUMBER; n NUMBER; BEGIN v_total := ",
         "; END;",
         "v_t",
         {"v_total", "n"}},
        {kServerTypePostgreSQL,
         90600,
         "CREATE FUNCTION f(a_in int) RETURNS int AS $$ DECLARE v_total int; BEGIN ",
         "; END $$ LANGUAGE plpgsql",
         "v",
         {"v_total", "a_in"}},
    };
    for (const auto &row : rows) {
        KRVQueryEditor editor;
        editor.setSQLLanguage(row.language, row.version);
        editor.setString(row.before + row.after);
        // The caret goes between the two halves before typing, so the letters land inside a block
        // that already has its END.
        editor.setSelectedRange(KorvaneRange{static_cast<int>(row.before.size()), 0});
        QTest::keyClicks(editor.scintillaView(), row.typed);
        const QString word = editor.scintillaView()->autoCompletionWord();
        // The view has to report the whole word, underscore included: after "v_t" it must not
        // answer just "t".
        EXPECT_EQ(word, row.typed);
        const std::optional<QList<QVariantMap>> candidates = editor.objectPossibleIdents(word);
        // Stops the test here, since the loop below reads the value and must not run without one.
        ASSERT_TRUE(candidates.has_value()) << row.before.toStdString();
        QStringList names;
        for (const QVariantMap &candidate : *candidates)
            names << nameOf(candidate);
        // The engine's list is not narrowed to the typed word: "v_t" still brings n, and "v" still
        // brings a_in. Variables also keep the case they were written in, unlike the Oracle table
        // names above.
        EXPECT_EQ(names, row.names) << row.before.toStdString();
    }
}

// The editor switched to SQLite asks the engine's SQLite grammar: tables, aliases and columns of queries,
// also inside triggers, views, data-changing statements, CASE and calls.
TEST(EditorCompletion, SQLiteQueriesOfferTheirTablesAndAliases)
{
    // With no qualifier the query's tables and aliases are all listed: t1, a, t2. After a
    // qualifier just the table it stands for remains, so "a.x" in a join of t1 a and t2 b gives t1
    // alone.
    const EngineRow rows[] = {
        {"a qualified table, an alias and a second table", "SELECT | FROM main.t1 a, t2", {"t1", "a", "t2"}},
        {"a qualifier of a join with USING", "SELECT a.x| FROM t1 a JOIN t2 b USING (id)", {"t1"}},
        {"a sub-query of an IN condition", "SELECT * FROM t WHERE x IN (SELECT y| FROM u)", {"u"}},
        {"the second member of a compound query", "SELECT 1 UNION SELECT a| FROM u", {"u"}},
        {"a query in a trigger body",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT u.| FROM u; END",
         {"u"}},
        {"the query of a view", "CREATE VIEW v AS SELECT a.| FROM t1 a", {"t1"}},
        {"the query of an INSERT", "INSERT INTO t SELECT a| FROM u", {"u"}},
        {"a CASE condition", "SELECT CASE WHEN a.| THEN 1 END FROM t1 a", {"t1"}},
        {"a call's arguments", "SELECT count(a.|) FROM t1 a", {"t1"}},
        {"a sub-query in the WHERE of a DELETE", "DELETE FROM t1 WHERE a IN (SELECT b.| FROM t2 b)", {"t2"}},
        {"a sub-query in the SET list of an UPDATE", "UPDATE t1 SET a = (SELECT max(b.|) FROM t2 b)", {"t2"}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(candidatesAt(kServerTypeSQLite, 30000, row.text, nameOf), row.names) << row.what;
}

// Oracle text is typed left to right: a sub-query whose parenthesis is not closed yet names its own
// tables, as it does once closed.
TEST(EditorCompletion, OracleSubQueriesBeingTypedOfferTheirOwnTables)
{
    // The shared beginning leaves the parenthesis after IN open; a row closes it only by adding
    // ")" itself. The outer query reads dept as d and the inner one emp as x, so the answer tells
    // which query a qualifier was resolved in.
    const QString outer = "SELECT * FROM dept d WHERE d.deptno IN (SELECT x.deptno FROM emp x WHERE ";
    const EngineRow rows[] = {
        {"after the inner qualifier's dot, not closed", outer + "x.|", {".EMP"}},
        {"after the inner qualifier's dot, closed", outer + "x.|)", {".EMP"}},
        {"a letter typed after the dot, not closed", outer + "x.e|", {".EMP"}},
        {"the outer qualifier inside the open sub-query", outer + "x.deptno = d.|", {".DEPT"}},
        {"a second sub-query opened inside the first",
         outer + "x.sal > (SELECT AVG(y.sal) FROM emp y WHERE y.|",
         {".EMP"}},
        {"an open scalar sub-query in the select list",
         "SELECT d.dname, (SELECT COUNT(*) FROM emp e WHERE e.|",
         {".EMP"}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(candidatesAt(kServerTypeOracle, 112040, row.text, qualifiedNameOf), row.names) << row.what;
}

// A call typed in front of an existing FROM, key by key, its parenthesis not closed: the qualifier typed
// last names the query's table.
TEST(EditorCompletion, OracleCallTypedBeforeAFromOffersThatFromsTable)
{
    // Here the text after the caret exists first and the call is typed in front of it, so the open
    // parenthesis stands before a FROM that is already there.
    const struct
    {
        const char *what;
        QString typed;
        QString after;
        QStringList names;
    } rows[] = {
        {"a CASE condition's call", "SELECT CASE WHEN NVL(e.", " FROM emp e", {"EMP"}},
        {"a call, a WHERE after the FROM", "SELECT NVL(e.", " FROM emp e WHERE e.sal > 1", {"EMP"}},
    };
    for (const auto &row : rows) {
        KRVQueryEditor editor;
        editor.setSQLLanguage(kServerTypeOracle, 112040);
        // The later text is set first and the caret put at 0, so the key presses insert in front
        // of it.
        editor.setString(row.after);
        editor.setSelectedRange(KorvaneRange{0, 0});
        QTest::keyClicks(editor.scintillaView(), row.typed);
        // Confirms that typing changed nothing else. A closing parenthesis added by the editor,
        // for instance, would make this a closed call and the row would no longer test the open
        // one.
        ASSERT_EQ(editor.string(), row.typed + row.after) << row.what;
        const std::optional<QList<QVariantMap>> candidates =
            editor.objectPossibleIdents(editor.scintillaView()->autoCompletionWord());
        ASSERT_TRUE(candidates.has_value()) << row.what;
        QStringList names;
        for (const QVariantMap &candidate : *candidates)
            names << nameOf(candidate);
        EXPECT_EQ(names, row.names) << row.what;
    }
}

// The editor switched to MySQL or MariaDB asks the engine's MySQL grammar: tables, aliases and columns
// of queries, derived tables and joins, also inside stored programs, as qualifier.name.
TEST(EditorCompletion, MySQLAndMariaDBQueriesOfferTheirTablesAndAliases)
{
    // Order counts in these lists: a table is followed by its alias, then by the next table, as in
    // db1.t1, a, t2. An alias has no qualifier even when its table has one, hence ".a".
    const EngineRow rows[] = {
        {"a qualified table, an alias and a second table",
         "SELECT | FROM db1.t1 a, t2",
         {"db1.t1", ".a", ".t2"}},
        {"a qualifier of a join with USING", "SELECT a.x| FROM t1 a JOIN t2 b USING (id)", {".t1"}},
        {"the same inside a derived table",
         "SELECT * FROM (SELECT a.x| FROM t1 a JOIN t2 b USING (id)) d",
         {".t1"}},
        {"after DISTINCT", "SELECT DISTINCT | FROM t", {".t"}},
        {"the caret on the last character", "SELECT * FROM t1 a WHERE a.|", {".t1"}},
        // No word typed (a blank before the caret): the query's table, then the block's variable and
        // the procedure's parameter.
        {"a query inside a procedure",
         "DELIMITER //\nCREATE PROCEDURE p(a INT) BEGIN DECLARE v INT; SELECT | FROM t; END //\nDELIMITER ;\n",
         {".t", ".v", ".a"}},
        {"a multi-table UPDATE", "UPDATE t1 a, t2 b SET a.x| = 1", {".t1"}},
    };
    // The same rows run for both servers and must give the same answers; the language number in
    // the message tells which of the two failed.
    for (const auto &[language, version] :
         {std::pair{kServerTypeMySQL, 80000}, std::pair{kServerTypeMariaDB, 100500}})
        for (const auto &row : rows)
            EXPECT_EQ(candidatesAt(language, version, row.text, qualifiedNameOf), row.names)
                << row.what << " " << language;
}

// The editor switched to PostgreSQL asks the engine's PostgreSQL grammar: tables, aliases and columns
// of queries, joins and WITH queries, function bodies among them, as qualifier.name.
TEST(EditorCompletion, PostgreSQLQueriesOfferTheirTablesAndAliases)
{
    // What a qualifier yields depends on what the text itself reveals. For a plain table the
    // answer is the table, as t1 for "a.x"; for a WITH query or a derived table the columns can be
    // read from its select list, so the answer is the column x.
    const EngineRow rows[] = {
        {"a qualified table, an alias and a second table", "SELECT | FROM s.t1 a, t2", {"s.t1", ".a", ".t2"}},
        {"a qualifier of a FULL join", "SELECT a.x| FROM t1 a FULL JOIN t2 b ON a.id = b.id", {".t1"}},
        {"a WITH query's column", "WITH w AS (SELECT x FROM t) SELECT w.x| FROM w", {".x"}},
        {"a derived table's column", "SELECT d.x| FROM (SELECT x FROM t) d", {".x"}},
        {"after DISTINCT", "SELECT DISTINCT | FROM t", {".t"}},
        {"the caret on the last character", "SELECT * FROM t1 a WHERE a.|", {".t1"}},
        {"a function body's table",
         "CREATE FUNCTION f() RETURNS int AS $$ BEGIN SELECT | FROM t; END $$ LANGUAGE plpgsql;",
         {".t"}},
        {"a second function's own body",
         "CREATE FUNCTION f() AS $$ SELECT a FROM t $$ LANGUAGE sql; CREATE FUNCTION g() AS $$ SELECT | FROM u $$ "
         "LANGUAGE sql",
         {".u"}},
        {"DISTINCT ON without its parenthesis", "SELECT DISTINCT ON a.| FROM t a", {".t"}},
        {"a WHERE after a third word in the select list", "SELECT a b c FROM emp e WHERE e.|", {".emp"}},
        {"the same after a column sub-query's alias", "SELECT (SELECT 1) s y FROM emp e WHERE e.|", {".emp"}},
        {"a call left open before the FROM", "SELECT f(x.| FROM t x", {".t"}},
        {"a window definition left open before the FROM",
         "SELECT count(*) OVER (PARTITION BY x.| FROM t x",
         {".t"}},
        {"NEW in a trigger function, the trigger further down the editor's text",
         "CREATE FUNCTION f() RETURNS trigger AS $$ BEGIN NEW.| := 1; RETURN NEW; END $$ LANGUAGE plpgsql;\n"
         "CREATE TRIGGER g BEFORE INSERT ON s.t FOR EACH ROW EXECUTE FUNCTION f();",
         {"s.t"}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(candidatesAt(kServerTypePostgreSQL, 90600, row.text, qualifiedNameOf), row.names)
            << row.what;
}

// Inside a PostgreSQL function body, before anything is typed at the caret, the editor is offered what
// the body declares: the function's parameters and the block's variables (mask 16), and after a FOR loop
// variable's dot the columns of the loop's query (mask 2); each body answers from its own declarations.
TEST(EditorCompletion, PostgreSQLFunctionBodiesOfferParametersVariablesAndLoopColumns)
{
    // Order is part of the check: the tables of the query at the caret come first, then a
    // variable, then a parameter. In the loop row the table u is listed even though the caret
    // follows "r.", and the loop query's columns x and y come after it.
    const EngineRow rows[] = {
        {"a parameter, a variable and a table",
         "CREATE FUNCTION f(a int) RETURNS int AS $$ DECLARE v int; BEGIN SELECT | FROM t; END $$ LANGUAGE "
         "plpgsql;",
         {"t/4", "v/16", "a/16"}},
        {"a FOR loop variable's columns",
         "CREATE FUNCTION f() RETURNS int AS $$ BEGIN FOR r IN SELECT x, y FROM t LOOP SELECT r.| FROM u; END "
         "LOOP; END $$ LANGUAGE plpgsql",
         {"u/4", "x/2", "y/2"}},
        {"the second function's own parameter",
         "CREATE FUNCTION f(a int) AS $$ SELECT a FROM t $$ LANGUAGE sql;\nCREATE FUNCTION g(b int) AS $$ "
         "SELECT | FROM u $$ LANGUAGE sql",
         {"u/4", "b/16"}},
        {"the first function's, with a second one after it",
         "CREATE FUNCTION f(a int) AS $$ SELECT | FROM t $$ LANGUAGE sql;\nCREATE FUNCTION g(b int) AS $$ "
         "SELECT b FROM u $$ LANGUAGE sql",
         {"t/4", "a/16"}},
    };
    // Adds the kind to the name, so table t with mask 4 reads "t/4". A name offered with the wrong
    // kind then fails as surely as a wrong name.
    const auto nameAndMask = [](const QVariantMap &candidate) {
        return nameOf(candidate) + "/" + candidate.value("mask").toString();
    };
    for (const auto &row : rows)
        EXPECT_EQ(candidatesAt(kServerTypePostgreSQL, 90600, row.text, nameAndMask), row.names) << row.what;
}

} // namespace

// The completion list shows the program's own pictures of each kind, at 16 pixels, whatever the
// desktop theme holds.
TEST(EditorCompletionImages, AreTheProgramsOwnPicturesOfEachKind)
{
    // Pairs the number that follows character 1 in a list entry with the picture it must show,
    // such as 11 for a table and 20 for a column.
    const struct
    {
        int number;
        const char *picture;
    } rows[] = {{0, "OV_Database"}, {1, "OV_Schema"},    {11, "OV_Table"},    {12, "OV_View"},
                {20, "OV_Column"},  {13, "OV_Function"}, {14, "OV_Procedure"}};
    for (const auto &r : rows) {
        const QImage own = OwnImage(r.picture);
        // Checked before comparing, because two missing pictures would count as equal.
        ASSERT_FALSE(own.isNull()) << r.picture;
        ASSERT_EQ(own.size(), QSize(16, 16)) << r.picture;
        // QImage treats images of different pixel formats as unequal, so both are brought to one
        // format and only size and pixels decide.
        EXPECT_EQ(AutoCompleteListImage(r.number, 16).convertToFormat(QImage::Format_ARGB32),
                  own.convertToFormat(QImage::Format_ARGB32))
            << r.number;
    }
    EXPECT_EQ(AutoCompleteListImage(20, 32).size(), QSize(32, 32)) << "the backing pixels of a dense screen";
    EXPECT_TRUE(AutoCompleteListImage(2, 16).isNull()) << "no image under that number";
}

TEST(EditorCompletion, TheListShowsWholeRowsWithAndWithoutPictures)
{
    // Tables and a view with their pictures, then the keywords without.
    KRVQueryEditor editor;
    FakeSource source;
    // An octal escape takes at most three digits, so "\00111" is character 1 followed by the text
    // "11", the table picture; the last entry ends in "12", the view picture.
    source.identifiers = {"DEPT\00111", "EMP\00111", "EMP_DETAILS\00112"};
    editor.setSuggestionListSource(&source);
    editor.setSQLLanguage(kServerTypeOracle, 112040);
    editor.setString("SELECT * FROM ");
    editor.resize(700, 300);
    editor.show();
    // 14 is the length of "SELECT * FROM ", so the caret stands at the end, with no letters typed
    // yet.
    editor.setSelectedRange(KorvaneRange{14, 0});
    editor.showAutocompletion("");
    QListWidget *list = nullptr;
    RunEventsUntil(
        [&] {
            // Only a visible list widget counts, so one that exists but has not been shown does
            // not end the wait.
            for (QListWidget *shown : editor.scintillaView()->findChildren<QListWidget *>())
                if (shown->isVisible())
                    list = shown;
            return list != nullptr;
        },
        5000);
    ASSERT_TRUE(list) << "the list opened";
    // More rows than fit are needed for scrolling to mean anything, and it keeps the last start
    // position, the count less 5, above zero. The source gives three rows, so the keywords have to
    // supply the others.
    ASSERT_GT(list->count(), 5);
    const int viewport = list->viewport()->height();
    // Scrolled anywhere, no row stands half in view.
    for (const int top : {0, 3, list->count() - 5}) {
        list->scrollToItem(list->item(top), QAbstractItemView::PositionAtTop);
        for (int r = 0; r < list->count(); ++r) {
            const QRect row = list->visualItemRect(list->item(r));
            // A row passes when it lies wholly above, wholly below or wholly inside the view.
            // QRect's bottom is the last pixel row: in a view of 100, a row 20 high at 80 ends at
            // 99 and passes, while one at 90 ends at 109 and fails.
            EXPECT_TRUE(row.bottom() < 0 || row.top() >= viewport ||
                        (row.top() >= 0 && row.bottom() < viewport))
                << "row " << r << " (" << list->item(r)->text().toStdString() << ") cut at " << row.top()
                << "-" << row.bottom() << " in " << viewport << ", scrolled to " << top;
        }
    }
    // The division drops any remainder, so this counts whole rows only: a view of 100 with rows of
    // 20 gives 5.
    EXPECT_EQ(viewport / list->visualItemRect(list->item(0)).height(), 5) << "five rows in view";
}

// A new user's Preferences window shows the completion delay the editors use without the key.
TEST(EditorCompletion, ANewUsersPreferencesShowTheDelayTheEditorWaits)
{
    KRVQueryEditor editor;
    // A stored delay would make the comparison depend on the machine's own preferences, so the
    // test stops if the key is present.
    ASSERT_FALSE(GetPreferencesDictionary().contains("AutocompleteDelay")) << "a new user's preferences";
    // The form is loaded from an empty dictionary, so its delay has to come from the form's own
    // default.
    const PreferencesForm form = PreferencesForm::load({}, MySQLPreferences(), 2, 4);
    // Neither side has a stored value here, so the two defaults are compared with each other;
    // changing just one of them fails the test.
    EXPECT_DOUBLE_EQ(form.autocompleteDelay, editor.autocompleteDelay());
}
