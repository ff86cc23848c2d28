/*
 * Checks the BNF parser against hand-built grammars and against the default grammars picked by
 * server type through a stub context. A test feeds rules or takes a default parser, parses a
 * sentence from a start symbol, then looks at the returned tree, its string forms and how far the
 * parse got. Default parsers are shared: asking twice for one server type gives the same object,
 * so the questions about the last parse must be asked before the next sentence is parsed on it.
 * The golden test compares whole trees with stored files and can rewrite them.
 */
#include "query/BNFParser.h"
#include "model/format/FormatContext.h"
#include "support/ThreadCpuTime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives the parser a server type and nothing else: version 0, empty schema and literals, text
// passed through unescaped. A default grammar that came to depend on one of these answers would be
// tested here with the neutral value.
class ServerTypeOnly : public FormatContext
{
public:
    explicit ServerTypeOnly(int32_t type) : m_type(type) {}
    int32_t serverType() const override { return m_type; }
    int32_t serverVersion() const override { return 0; }
    QString schemaForUnqualifiedNames() const override { return {}; }
    QString EscStr(const QString &text) const override { return text; }
    QString stringFromBytes(const QByteArray &bytes) const override { return QString::fromUtf8(bytes); }
    QString serverValueLiteral(const QVariant &) const override { return {}; }

private:
    int32_t m_type;
};

// These numbers also go into the golden file names, so the trees for kMySQL are looked for in
// selects.1.tree. Changing a value means renaming its file.
constexpr int kMySQL = 1;
constexpr int kPostgreSQL = 2;
constexpr int kOracle = 3;

// The context ends with this call while callers go on using the returned reference, so the parser
// it names has to outlive the context.
BNFParser &defaultParser(int type)
{
    const ServerTypeOnly context(type);
    return BNFParser::GetDefaultParser(&context);
}

// Every node name of the tree, depth first.
void collectNames(const NamedValuePtr &tree, QStringList *names, QStringList *leaves)
{
    // A parent is appended before its children. A node with a string value adds to both lists, and
    // neither list is cleared first, so callers pass empty ones.
    names->append(tree->name());
    if (tree->isStringValue())
        leaves->append(tree->stringValue());
    for (const NamedValuePtr &child : tree->children())
        collectNames(child, names, leaves);
}

TEST(BNFParser, DefaultGrammarReadsASelect)
{
    BNFParser &parser = defaultParser(kOracle);
    const NamedValuePtr tree =
        parser.parseSentence(QStringLiteral("select a from t"), QStringLiteral("<SELECT stmt>"));
    ASSERT_TRUE(tree);
    // The answer is held by the parser and not by the tree, so it has to be read before the same
    // parser parses anything else.
    EXPECT_TRUE(parser.parseMatchedWholeSentence());
    // The tree has a wrapper on top named "root"; the start symbol's node lies below it, named
    // without its angle brackets.
    EXPECT_EQ(tree->name(), QStringLiteral("root"));
    QStringList names, leaves;
    collectNames(tree, &names, &leaves);
    EXPECT_TRUE(names.contains(QStringLiteral("SELECT stmt")));
    EXPECT_TRUE(leaves.contains(QStringLiteral("SELECT"))); // the rule's spelling, not the sentence's
    EXPECT_TRUE(leaves.contains(QStringLiteral("FROM")));
    EXPECT_FALSE(leaves.contains(QStringLiteral("select")));
    // Keywords come out as the grammar spells them while names keep the sentence's text, so
    // "select a from t" returns as "SELECT a FROM t".
    EXPECT_EQ(BNFParser::stringValueOfParseTree(tree), QStringLiteral("SELECT a FROM t"));
    EXPECT_EQ(&defaultParser(kOracle), &parser);
}

TEST(BNFParser, WholeSentenceMatchesOfTheDefaultGrammar)
{
    struct Case
    {
        int server;
        const char *start;
        QString sentence;
        bool whole; // false: no parse, or a parse that stops short
    };
    // Several rows form pairs that pin down a boundary. "<>" must be in one piece, so "a <>b"
    // passes and "a< >b" does not. A keyword is refused as an alias in either case, but only as a
    // whole word: "t where" stops short while "t WHEREVER" reads the alias. Backticks quote a name
    // for MySQL and not for Oracle.
    const Case cases[] = {
        {kOracle, "<rela-expr>", "a=b", true},
        {kOracle, "<rela-expr>", "a = b", true},
        {kOracle, "<rela-expr>", "a <>b", true},
        {kOracle, "<rela-expr>", "a< >b", false},
        {kOracle, "<Table+Alias>", "t x", true},
        {kOracle, "<Table+Alias>", "t WHERE x", false},
        {kOracle, "<Table+Alias>", "t where", false},
        {kOracle, "<Table+Alias>", "t WHEREVER", true},
        {kOracle, "<SELECT stmt>", "select \"a b\" from t", true},
        {kMySQL, "<SELECT stmt>", "select `a b` from t", true},
        {kOracle, "<SELECT stmt>", "select `a b` from t", false},
        {kOracle, "<SELECT stmt>",
         "SELECT a, b AS c FROM t1 x LEFT OUTER JOIN t2 ON x.id = t2.id WHERE a LIKE 'x%' "
         "AND b IS NOT NULL GROUP BY a ORDER BY b DESC;",
         true},
        {kOracle, "<SELECT stmt>", "select a from t where case when a = 1 then 'x' else 'y' end", true},
        {kOracle, "<SELECT stmt>", "select count(*) from t where a in (1, 2) and b between 1 and 2", true},
        {kPostgreSQL, "<array-or-subquery>", "select", true}, // <!SELECT> compares exactly
        {kPostgreSQL, "<array-or-subquery>", "SELECT", false},
        {kPostgreSQL, "<SELECT stmt>", "select a from t where a || b = c", true},
        {kOracle, "<SELECT stmt>", "select a from", false},
        // Select items are expressions, with their operators.
        {kOracle, "<SELECT stmt>", "select sal*2 from emp", true},
        {kOracle, "<SELECT stmt>", "select a+b AS c from t", true},
        {kOracle, "<SELECT stmt>", "select -a, b from t", true},
        {kOracle, "<SELECT stmt>", "select case when a = 1 then 'x' end AS k from t", true},
        {kMySQL, "<SELECT stmt>", "select a / (b - 1) from t", true},
    };
    for (const Case &c : cases) {
        // Rows of one server run through the same parser, failures included, so the table also
        // shows that a failed parse does not spoil the one after it.
        BNFParser &parser = defaultParser(c.server);
        const NamedValuePtr tree = parser.parseSentence(c.sentence, QString::fromLatin1(c.start));
        // The tree is tested first, so a sentence with no parse counts as false without asking the
        // parser how far it read.
        EXPECT_EQ(tree && parser.parseMatchedWholeSentence(), c.whole)
            << c.server << " " << c.sentence.toStdString();
    }
}

TEST(BNFParser, CommitStopsTheLaterAlternatives)
{
    BNFParser &parser = defaultParser(kOracle);
    // Without the commit "CASE" alone would be read as a column by the last alternative.
    EXPECT_FALSE(parser.parseSentence(QStringLiteral("CASE x"), QStringLiteral("<Comp-expr>")));
    // The commit takes effect only once the parse has passed it. Here "CASE" does not match, the
    // commit is not reached, and the later alternatives stay open.
    EXPECT_TRUE(parser.parseSentence(QStringLiteral("x"), QStringLiteral("<Comp-expr>")));
    EXPECT_TRUE(
        parser.parseSentence(QStringLiteral("CASE WHEN a THEN b END"), QStringLiteral("<Comp-expr>")));
}

TEST(BNFParser, LaterAlternativeResumesAfterReusedNodes)
{
    // Both alternatives of s begin with "<x>ab". On "X ab c" the first reads X and ab, then fails
    // because y wants Q. The second takes over those nodes and has just "c" left to match, so the
    // blank between "ab" and "c" does no harm.
    BNFParser reuse;
    reuse.addProductionRule(QStringLiteral("<x>::=X"));
    reuse.addProductionRule(QStringLiteral("<y>::=Q"));
    reuse.addSyntax(QStringLiteral("<x>ab<y>"), QStringLiteral("s"));
    reuse.addSyntax(QStringLiteral("<x>abc"), QStringLiteral("s"));
    ASSERT_TRUE(reuse.parseSentence(QStringLiteral("X ab c"), QStringLiteral("<s>")));
    EXPECT_TRUE(reuse.parseMatchedWholeSentence());

    BNFParser fresh; // the second alternative read afresh wants "abc" in one piece
    fresh.addProductionRule(QStringLiteral("<x>::=X"));
    fresh.addSyntax(QStringLiteral("<x>abc"), QStringLiteral("s"));
    EXPECT_FALSE(fresh.parseSentence(QStringLiteral("X ab c"), QStringLiteral("<s>")));

    // A failure inside the common prefix fails the next alternative at once.
    BNFParser prefix;
    // The first two alternatives share the prefix "CASE". For "x" that prefix fails, the second
    // alternative falls with it before its commit is reached, and the third one matches.
    prefix.addSyntax(QStringLiteral("CASE a"), QStringLiteral("S"));
    prefix.addSyntax(QStringLiteral("CASE<!> b"), QStringLiteral("S"));
    prefix.addSyntax(QStringLiteral("x"), QStringLiteral("S"));
    EXPECT_TRUE(prefix.parseSentence(QStringLiteral("x"), QStringLiteral("<S>")));
    // Here the prefix matches, "a" does not, and the second alternative resumes after "CASE",
    // passes the commit and fails on "b", which ends the parse.
    EXPECT_FALSE(prefix.parseSentence(QStringLiteral("case c"), QStringLiteral("<S>")));
}

TEST(BNFParser, AddingRules)
{
    BNFParser p;
    // Quotes make a bar or an angle bracket literal: the quoted bar does not split the rule, and
    // the quoted bracket is stored in the escaped form "<&lt;>" so that it is not read as the
    // start of a symbol.
    p.addProductionRule(QStringLiteral("<a>::=x'|'y|z'<'"));
    EXPECT_EQ(p.alternativesOf(QStringLiteral("a")), (QStringList{"x|y", "z<&lt;>"}));
    // A rule with nothing after "::=" still has one alternative. That differs from a name without
    // a rule, whose list has no elements.
    p.addProductionRule(QStringLiteral("<e>::="));
    EXPECT_EQ(p.alternativesOf(QStringLiteral("e")), QStringList{""});
    p.addProductionRule(QStringLiteral("no rule"));
    p.addProductionRuleRegEx(QStringLiteral("<plain>::=[a]"));
    EXPECT_TRUE(p.alternativesOf(QStringLiteral("plain")).isEmpty());

    // When the whole body is one optional group, its choices become alternatives of the rule
    // itself, with one more for leaving the group out. The blank before ASC is kept.
    p.addProductionRuleEx(QStringLiteral("<S>::=[ ASC| DESC]"));
    EXPECT_EQ(p.alternativesOf(QStringLiteral("S")), (QStringList{" ASC", " DESC", ""}));
    // Optional groups inside a longer body move to helper rules named after the rule with a
    // two-digit counter. The counter runs on when the rule gets another alternative: the first
    // line uses b_01 and b_02, so "[q]" becomes b_03.
    p.addProductionRuleEx(QStringLiteral("<b>::=x[ y][z|w]"));
    p.addProductionRuleEx(QStringLiteral("<b>::=[q]v"));
    EXPECT_EQ(p.alternativesOf(QStringLiteral("b")), (QStringList{"x<b_01><b_02>", "<b_03>v"}));
    EXPECT_EQ(p.alternativesOf(QStringLiteral("b_02")), (QStringList{"z", "w", ""}));
    EXPECT_EQ(p.alternativesOf(QStringLiteral("b_03")), (QStringList{"q", ""}));

    BNFParser other;
    other.addSyntax(QStringLiteral("new"), QStringLiteral("a"));
    // Alternatives brought in from another parser replace those of the same name: the two that "a"
    // had are gone and "new" stands alone.
    p.addRulesFrom(other);
    EXPECT_EQ(p.alternativesOf(QStringLiteral("a")), QStringList{"new"});
    p.clearAllRules();
    EXPECT_TRUE(p.alternativesOf(QStringLiteral("S")).isEmpty());

    BNFParser empty;
    empty.addProductionRule(QStringLiteral("<any-in-bracket>::="));
    // A symbol that matches nothing still yields a node, so success on an empty sentence can be
    // told from a null tree, which means failure.
    const NamedValuePtr tree = empty.parseSentence(QString(), QStringLiteral("<any-in-bracket>"));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->children().size(), 1u);
    EXPECT_FALSE(tree->children().front()->hasChildNodes());
    EXPECT_FALSE(tree->children().front()->isStringValue());
}

TEST(BNFParser, Patterns)
{
    struct Case
    {
        const char *pattern;
        QString text;
        qsizetype matched; // -1: no match
    };
    const Case cases[] = {
        {"[^ ]", "ab", 1},
        {"[^ ]", " a", -1},
        {"[a-zA-Z0-9]+", "ab12-c", 4},
        {"'[^']*'", "'ab''c'", 4},
        {"[+-*/<=>]", "/", 1},
        {"[+-*/<=>]", "<", 1},
        {"[+-*/<=>]", "=", 1},
        {"[+-*/<=>]", ">", 1},
        {"[+-*/<=>]", "+", -1},
        {"[+-*/<=>]", "-", -1},
        {"[+-*/<=>]", "*", -1},
        {"[a-z]*a", "abca", -1}, // no backtracking
        {"", "abc", 0},
        {"*a", "*a", 2},   // a leading quantifier is a character
        {"a**", "a**", 2}, // so is one after a quantifier
        {"x?y", "y", 1},
        {"[]x]+", "]x]", 3}, // "]" first is a member
        {"[^]-]*", "ab]", 2},
        {"[a-]+", "a-a", 3}, // "-" before "]" is a member
        {"[ ]+", " \t\n\u2028", 4},
        {"[\\.]", "\\", 1}, // no escapes
        {"[abc", "a", -1},  // no closing bracket
        {"[^][+/*!=<>():;/\\., ~@#$%^&|?-]+", "ab_c.d", 4},
        {"[!?<>]?[~@#&|][+-*/<=>]?[~@#^&|]?", "@>", 2},
    };
    for (const Case &c : cases) {
        const TextRange r = BNFParser::parseRegExpr(QString::fromLatin1(c.pattern), c.text, 0);
        // A failure is compared with a default TextRange, a match of no characters with {0, 0}, as
        // for the first row whose pattern is empty.
        if (c.matched < 0)
            EXPECT_EQ(r, TextRange{}) << c.pattern << " " << c.text.toStdString();
        else
            EXPECT_EQ(r, (TextRange{0, c.matched})) << c.pattern << " " << c.text.toStdString();
    }
    // The range is a start and a length, not an end: two b's from position 1 give {1, 2}. Matching
    // may also begin at the very end of the text, where "b*" gives {2, 0}.
    EXPECT_EQ(BNFParser::parseRegExpr(QStringLiteral("b+"), QStringLiteral("abb"), 1), (TextRange{1, 2}));
    EXPECT_EQ(BNFParser::parseRegExpr(QStringLiteral("b*"), QStringLiteral("ab"), 2), (TextRange{2, 0}));

    std::vector<BNFParser::CharsetGroup> groups;
    bool inverted = false;
    // The result is the number of pattern characters used. It is 0 when no "[" stands at the given
    // index, and 8 for "[^a-c d]", brackets and caret included.
    EXPECT_EQ(BNFParser::extractCharsetFromRegExpr(QStringLiteral("x[a]"), 0, &groups, &inverted), 0);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(BNFParser::extractCharsetFromRegExpr(QStringLiteral("x[^a-c d]"), 1, &groups, &inverted), 8);
    EXPECT_TRUE(inverted);
    // The groups are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].kind, BNFParser::CharsetGroup::Range);
    EXPECT_EQ(groups[1].kind, BNFParser::CharsetGroup::Blanks);
    EXPECT_EQ(groups[2].members, QStringLiteral("d"));
}

TEST(BNFParser, StringValues)
{
    const NamedValuePtr tree =
        NamedValue::node("x", {NamedValue::leaf("string", "SELECT"), NamedValue::leaf("string", " "),
                               NamedValue::node("entity", {NamedValue::leaf("?entity-unit", "a")}),
                               NamedValue::node("y", {})});
    // The sparse form joins the leaf texts with a blank. The leaf that is itself a blank gets one
    // on either side, which makes three, and the empty node adds nothing.
    EXPECT_EQ(BNFParser::sparseStringValueOfParseTree(tree), QStringLiteral("SELECT   a"));
    EXPECT_EQ(BNFParser::stringValueOfParseTree(tree), QStringLiteral("SELECT a"));
    // A line break comes before each line and the indent is two blanks a level, starting at the
    // level passed in.
    EXPECT_EQ(BNFParser::debugStringForParseTree(tree, 1),
              QStringLiteral("\n  [x]\n    \"SELECT\"\n    \" \"\n    [entity]\n      \"a\"\n    [y]"));
}

TEST(BNFParser, DeepNestingIsBoundedAndFast)
{
    BNFParser &parser = defaultParser(kOracle);
    const QString start = QStringLiteral("<BOOL-expr>");
    // Past the depth limit the parse fails instead of overflowing the stack.
    EXPECT_FALSE(parser.parseSentence(QString(100000, QLatin1Char('(')) + QLatin1Char('a'), start));

    // Each level would cost twice the one inside it without the per-position results.
    const int levels = 200;
    // At 200 levels, doubling per level would never finish, so the test tells remembered results
    // from repeated work by a wide margin.
    const QString nested =
        QString(levels, QLatin1Char('(')) + QLatin1Char('a') + QString(levels, QLatin1Char(')'));
    // Processor time of this thread is measured instead of elapsed time, so a busy machine does
    // not fail the limit.
    const double started = korvane::test::ThreadCpuSeconds();
    ASSERT_TRUE(parser.parseSentence(nested, start));
    EXPECT_TRUE(parser.parseMatchedWholeSentence());
    EXPECT_LT(korvane::test::ThreadCpuSeconds() - started, 1.0) << "the parse's processor time";
}

// One SELECT a line in <name>.sql; <name>.<server type>.tree holds the debug string of each parse
// after how much of it was read ("no parse" where none), one block a statement.
TEST(BNFParser, GoldenTrees)
{
    // Without the environment variable the path starts at "/tests", and the open below is what
    // normally reports it.
    const QDir dir(qEnvironmentVariable("KORVANE_SOURCE_DIR") + QStringLiteral("/tests/data/bnf"));
    QFile input(dir.filePath(QStringLiteral("selects.sql")));
    ASSERT_TRUE(input.open(QIODevice::ReadOnly | QIODevice::Text)) << input.fileName().toStdString();
    const QStringList statements =
        QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Guards against a nearly empty input, with which the comparisons below would pass while
    // checking little.
    ASSERT_GE(statements.size(), 10);
    for (int type : {kPostgreSQL, kOracle, kMySQL}) {
        QString actual;
        for (const QString &statement : statements) {
            const NamedValuePtr tree =
                defaultParser(type).parseSentence(statement, QStringLiteral("<SELECT stmt>"));
            // The "== " mark opens each block and is what both texts are split on later.
            actual += QStringLiteral("== ") + statement;
            if (tree)
                actual += QStringLiteral("\nread %1 of %2")
                              .arg(defaultParser(type).getLastIndex())
                              .arg(statement.size()) +
                          BNFParser::debugStringForParseTree(tree, 0);
            else
                actual += QStringLiteral("\nno parse");
            actual += QLatin1Char('\n');
        }
        const QString golden = dir.filePath(QStringLiteral("selects.%1.tree").arg(type));
        // In writing mode the file is replaced and the comparison for this server type is skipped,
        // so such a run says nothing about correctness.
        if (qEnvironmentVariableIsSet("KORVANE_WRITE_GOLDEN")) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
            out.write(actual.toUtf8());
            continue;
        }
        QFile expected(golden);
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text)) << golden.toStdString();
        // Splitting both sides lets a difference be reported for its statement instead of for the
        // whole file. Piece 0 is what precedes the first mark, so statement 1 is piece 1.
        const QStringList want = QString::fromUtf8(expected.readAll()).split(QStringLiteral("== "));
        const QStringList got = actual.split(QStringLiteral("== "));
        ASSERT_EQ(got.size(), want.size()) << golden.toStdString();
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << golden.toStdString();
    }
}

} // namespace
