/*
 * Checks the word lists that six Keywords functions return for an integer code standing for a
 * dialect or language. Some tests loop over a shared table of those functions and apply general
 * rules such as uniqueness and sorting; others hold rows with exact counts, words and set
 * relations. These checks overlap on purpose of coverage, so one changed word can fail several
 * tests: a word new to both the keyword and highlight lists of code 1 alters two counts there and
 * the same two for code 6. The tests share constant tables and no mutable state, so they can run
 * in any order.
 */
#include "model/format/Keywords.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using ListFunction = QStringList (*)(int);

// The pointer is both the call to make and the identity of the list: tests compare it with a
// Keywords function to exempt a list from a rule or to pick another comparison. The name goes into
// failure messages.
struct ListKind
{
    const char *name;
    ListFunction list;
};

// A function entered here comes under each test that loops over the table. It must then return an
// empty list for unknown codes, give code 6 the same list as code 1 and hold no duplicates;
// sorting and upper case are demanded too unless the test exempts it by pointer.
const ListKind kKinds[] = {
    {"highlight", &Keywords::highlightKeywordList}, {"keyword", &Keywords::keywordList},
    {"major", &Keywords::majorKeywordList},         {"function", &Keywords::functionKeywordList},
    {"aggregate", &Keywords::aggregateKeywordList}, {"template", &Keywords::functionWithArugmentKeywordList},
};

// By the labels in the tests below, 1 to 5 are MySQL, PostgreSQL, Oracle, SQLite and SQL Server, 6
// is MariaDB, and 97, 98 and 99 are HTML, Java and XML. Not each code fills each list: 97 has
// entries in the keyword list alone, and its other five lists pass the loops as empty ones.
const int kCodesWithLists[] = {1, 2, 3, 4, 5, 6, 97, 98, 99};
// 97 to 99 stay out because the HTML list holds lower-case words such as "a" and "xmlns", which
// would break the upper-case rule.
const int kSQLCodes[] = {1, 2, 3, 4, 5, 6};

// Order and repeats are lost here, and the callers rely on it: a set smaller than its list reveals
// a duplicate, and two lists can be compared whatever their order.
QSet<QString> setOf(const QStringList &l)
{
    return QSet<QString>(l.begin(), l.end());
}

// Reduces a call template to the bare name used in the function and aggregate lists: "btrim(string
// text, trim text)" gives "BTRIM", and "SYSDATE", which has no parenthesis, is kept whole. Blanks
// are not trimmed, so one before the parenthesis would stay in the name.
QString templateName(const QString &t)
{
    const qsizetype open = t.indexOf(QLatin1Char('('));
    return (open < 0 ? t : t.left(open)).toUpper();
}

TEST(Keywords, SizesPerCode)
{
    struct Row
    {
        int code;
        qsizetype highlight, keyword, major, function, aggregate, templates;
    };
    // The counts are tied to the relations tested further down. For code 1, 396 keywords, 21 major
    // words and 6 words found in the highlight list alone make 423; for code 5 it is 288 + 19 + 1
    // = 308.
    const Row rows[] = {
        {1, 423, 396, 21, 192, 16, 229}, {6, 423, 396, 21, 192, 16, 229}, {2, 722, 696, 21, 166, 30, 288},
        {3, 1746, 124, 18, 111, 9, 122}, {4, 120, 99, 21, 37, 7, 53},     {5, 308, 288, 19, 140, 14, 155},
        {97, 0, 93, 0, 0, 0, 0},         {98, 62, 62, 0, 0, 0, 0},        {99, 5, 5, 0, 0, 0, 0},
    };
    for (const Row &r : rows) {
        // The expectations below print no code of their own, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(r.code);
        EXPECT_EQ(Keywords::highlightKeywordList(r.code).size(), r.highlight);
        EXPECT_EQ(Keywords::keywordList(r.code).size(), r.keyword);
        EXPECT_EQ(Keywords::majorKeywordList(r.code).size(), r.major);
        EXPECT_EQ(Keywords::functionKeywordList(r.code).size(), r.function);
        EXPECT_EQ(Keywords::aggregateKeywordList(r.code).size(), r.aggregate);
        EXPECT_EQ(Keywords::functionWithArugmentKeywordList(r.code).size(), r.templates);
    }
}

TEST(Keywords, OtherCodesGiveEmptyListsAndMariaDBIsMySQL)
{
    for (const ListKind &k : kKinds) {
        // 0, 7, 96 and 100 lie directly outside the ranges 1 to 6 and 97 to 99; 50 lies in the gap
        // between them and -1 is negative.
        for (int code : {0, 7, 96, 100, -1, 50})
            EXPECT_TRUE(k.list(code).isEmpty()) << k.name << " " << code;
        EXPECT_EQ(k.list(6), k.list(1)) << k.name;
    }
}

TEST(Keywords, EveryCallGivesANewList)
{
    // Deliberately not const, since the test alters this list and then asks for the same one
    // again.
    QStringList first = Keywords::keywordList(3);
    first.append(QStringLiteral("EXTRA"));
    first[0] = QStringLiteral("CHANGED");
    const QStringList second = Keywords::keywordList(3);
    // The size would show a leaked append, but not the overwritten first word, which leaves the
    // count as it was; hence the separate search for "CHANGED".
    EXPECT_EQ(second.size(), 124);
    EXPECT_FALSE(second.contains(QStringLiteral("EXTRA")));
    EXPECT_FALSE(second.contains(QStringLiteral("CHANGED")));
}

TEST(Keywords, NoListHoldsADuplicate)
{
    for (int code : kCodesWithLists)
        for (const ListKind &k : kKinds) {
            const QStringList l = k.list(code);
            // Entries are compared as whole, case-sensitive texts, so "max(X)" and "max(X,Y,...)"
            // count as two different ones.
            EXPECT_EQ(setOf(l).size(), l.size()) << k.name << " " << code;
        }
}

TEST(Keywords, ListsAscend)
{
    for (int code : kCodesWithLists) {
        for (const ListKind &k : kKinds) {
            // No order is asserted for the highlight lists, so code that searches them must not
            // rely on one from this test.
            if (k.list == &Keywords::highlightKeywordList)
                continue;
            const QStringList l = k.list(code);
            const bool templates = k.list == &Keywords::functionWithArugmentKeywordList;
            // Starting at 1 keeps l[i - 1] valid and lets empty and one-word lists through without
            // a comparison.
            for (qsizetype i = 1; i < l.size(); ++i) {
                if (templates) {
                    // Templates mix cases, so they are compared in upper case. For code 5
                    // "OBJECT_ID('object')" stands before "OBJECT_ID('[database_name..." because
                    // "O" sorts before "["; a raw comparison would fail there, as "o" sorts after
                    // it. Equality is allowed since two texts may differ in case alone.
                    EXPECT_LE(l[i - 1].toUpper(), l[i].toUpper()) << code << " " << l[i].toStdString();
                } else {
                    // The strict comparison is case-sensitive and goes by character code; it also
                    // rejects equal neighbours.
                    EXPECT_LT(l[i - 1], l[i]) << k.name << " " << code << " " << l[i].toStdString();
                }
            }
        }
    }
}

TEST(Keywords, RelationsBetweenTheListsOfADialect)
{
    struct Row
    {
        int code;
        // Words of the highlight list that are in neither the keyword nor the major list. For code
        // 1 these include "GROUP", "ORDER" and "BY", while the major list holds "GROUP BY" and
        // "ORDER BY" as single entries.
        QStringList highlightOnly;
        // Names that stand in both the function and the aggregate list, such as MAX and MIN for
        // code 4.
        QStringList functionAndAggregate;
    };
    // Code 6 needs no row, because its lists are tested elsewhere to equal those of code 1.
    const Row rows[] = {
        {1, {"BIT", "BY", "DATETIME", "ENUM", "GROUP", "ORDER"}, {"COUNT"}},
        {2, {"CONFLICT", "GROUP", "LOCKED", "ORDER", "SKIP"}, {}},
        {3, {}, {}},
        {4, {}, {"MAX", "MIN"}},
        {5, {"DATETIME"}, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        const QSet<QString> keywords = setOf(Keywords::keywordList(r.code));
        const QSet<QString> major = setOf(Keywords::majorKeywordList(r.code));
        const QSet<QString> highlight = setOf(Keywords::highlightKeywordList(r.code));
        const QSet<QString> functions = setOf(Keywords::functionKeywordList(r.code));
        const QSet<QString> aggregates = setOf(Keywords::aggregateKeywordList(r.code));

        EXPECT_FALSE(keywords.intersects(major));
        EXPECT_TRUE(highlight.contains(keywords));
        EXPECT_TRUE(highlight.contains(major));
        // Code 3 has too many such words to list, so their number is checked instead: 1746 - 124 -
        // 18 = 1604. Plain subtraction is right because the keyword and major sets were just found
        // to be disjoint and contained in the highlight set. The empty highlightOnly of that row
        // is not read.
        if (r.code == 3) {
            EXPECT_EQ(highlight.size() - keywords.size() - major.size(), 1604);
        } else {
            // subtract() changes the set it is called on, hence the copy; unite() and intersect()
            // below need one for the same reason.
            EXPECT_EQ(QSet<QString>(highlight).subtract(keywords).subtract(major), setOf(r.highlightOnly));
        }

        QSet<QString> names;
        for (const QString &t : Keywords::functionWithArugmentKeywordList(r.code))
            names.insert(templateName(t));
        // This holds in both directions: a listed function or aggregate without a template fails,
        // and so does a template whose name is in neither list. For code 4, 37 functions and 7
        // aggregates sharing 2 names make 42 names, served by 53 templates.
        EXPECT_EQ(names, QSet<QString>(functions).unite(aggregates));
        EXPECT_EQ(QSet<QString>(functions).intersect(aggregates), setOf(r.functionAndAggregate));
    }
}

TEST(Keywords, SQLWordsAreUpperCaseAndOnlyTwoHoldABlank)
{
    for (int code : kSQLCodes)
        for (const ListKind &k : kKinds) {
            // Templates carry argument names and blanks, as in "ROUND(n, int)", so neither rule
            // can apply to them.
            if (k.list == &Keywords::functionWithArugmentKeywordList)
                continue;
            for (const QString &w : k.list(code)) {
                EXPECT_EQ(w, w.toUpper()) << code;
                // The two phrases are permitted, not required; a list without them passes as well.
                const bool blankAllowed = w == QLatin1String("GROUP BY") || w == QLatin1String("ORDER BY");
                EXPECT_TRUE(blankAllowed || !w.contains(QLatin1Char(' '))) << code;
            }
        }
}

TEST(Keywords, EdgeWords)
{
    struct Row
    {
        const char *what;
        ListFunction list;
        int code;
        const char *word;
        bool present;
    };
    // Rows marked false matter as much as the others: they fix where a word must not appear.
    // CHECKSUM is an aggregate but no function for code 5, and XMLAGG is missing from the
    // highlight list of code 3 although it closes that code's aggregate list.
    const Row rows[] = {
        {"Oracle major", &Keywords::majorKeywordList, 3, "COMMIT", false},
        {"Oracle major", &Keywords::majorKeywordList, 3, "LIMIT", false},
        {"Oracle major", &Keywords::majorKeywordList, 3, "OFFSET", false},
        {"SQL Server major", &Keywords::majorKeywordList, 5, "COMMIT", true},
        {"SQL Server major", &Keywords::majorKeywordList, 5, "LIMIT", false},
        {"SQL Server major", &Keywords::majorKeywordList, 5, "OFFSET", false},
        {"SQLite major", &Keywords::majorKeywordList, 4, "OFFSET", true},
        {"PostgreSQL major", &Keywords::majorKeywordList, 2, "LIMIT", true},
        {"Oracle highlight", &Keywords::highlightKeywordList, 3, "MERGE$ACTIONS", true},
        {"Oracle highlight", &Keywords::highlightKeywordList, 3, "TBL$OR$IDX$PART$NUM", true},
        {"Oracle highlight", &Keywords::highlightKeywordList, 3, "NAV", true},
        {"Oracle highlight", &Keywords::highlightKeywordList, 3, "A", true},
        {"Oracle highlight", &Keywords::highlightKeywordList, 3, "USE_NL", true},
        {"Oracle highlight", &Keywords::highlightKeywordList, 3, "SYSDATE", true},
        {"Oracle highlight", &Keywords::highlightKeywordList, 3, "SCN_TO_TIMESTAMP", false},
        {"Oracle highlight", &Keywords::highlightKeywordList, 3, "XMLAGG", false},
        {"Oracle keyword", &Keywords::keywordList, 3, "SYSDATE", true},
        {"Oracle function", &Keywords::functionKeywordList, 3, "SYSDATE", true},
        {"Oracle template", &Keywords::functionWithArugmentKeywordList, 3, "SYSDATE", true},
        {"Oracle template", &Keywords::functionWithArugmentKeywordList, 3, "ROUND(n, int)", true},
        {"MySQL highlight", &Keywords::highlightKeywordList, 1, "DATETIME", true},
        {"MySQL keyword", &Keywords::keywordList, 1, "DATETIME", false},
        {"MySQL keyword", &Keywords::keywordList, 1, "CHAR", true},
        {"MySQL function", &Keywords::functionKeywordList, 1, "CHAR", true},
        {"PostgreSQL keyword", &Keywords::keywordList, 2, "END-EXEC", true},
        {"PostgreSQL template", &Keywords::functionWithArugmentKeywordList, 2, "CURRENT_TIME(precision)",
         true},
        {"SQL Server keyword", &Keywords::keywordList, 5, "NATIONAL", true},
        {"SQL Server aggregate", &Keywords::aggregateKeywordList, 5, "CHECKSUM", true},
        {"SQL Server function", &Keywords::functionKeywordList, 5, "CHECKSUM", false},
        {"SQLite highlight", &Keywords::highlightKeywordList, 4, "GLOB", true},
        {"HTML keyword", &Keywords::keywordList, 97, "a", true},
        {"HTML keyword", &Keywords::keywordList, 97, "xmlns", true},
        {"Java keyword", &Keywords::keywordList, 98, "SERIALFIELD", true},
        {"Java keyword", &Keywords::keywordList, 98, "TRUE", false},
        {"Java keyword", &Keywords::keywordList, 98, "FALSE", false},
        {"Java keyword", &Keywords::keywordList, 98, "NULL", false},
    };
    // QStringList::contains matches complete entries and respects case, so "A" must be an entry of
    // its own and is not found inside a longer word.
    for (const Row &r : rows)
        EXPECT_EQ(r.list(r.code).contains(QLatin1String(r.word)), r.present) << r.what << " " << r.word;
}

TEST(Keywords, ListsInTheirOrder)
{
    struct Row
    {
        const char *what;
        QStringList actual;
        QStringList expected;
    };
    // Picks the templates of one name and keeps their order in the list. The name must be given in
    // upper case, since templateName() folds the entry: "MAX" finds "max(X)".
    const auto templatesOf = [](int code, const char *name) {
        QStringList l;
        for (const QString &t : Keywords::functionWithArugmentKeywordList(code))
            if (templateName(t) == QLatin1String(name))
                l.append(t);
        return l;
    };
    // The lists are fetched while this table is built, before the first comparison. Order counts
    // here: in "SUBSTRING(str FROM pos FOR len)" a blank follows "pos" and sorts before the ")" of
    // the shorter form.
    const Row rows[] = {
        {"major 1",
         Keywords::majorKeywordList(1),
         {"ALTER",  "AND",      "BEGIN",    "COMMIT", "CREATE", "DELETE", "DROP",
          "END",    "FROM",     "GROUP BY", "HAVING", "INSERT", "INTO",   "LIMIT",
          "OFFSET", "ORDER BY", "SELECT",   "SET",    "UPDATE", "VALUES", "WHERE"}},
        {"SUBSTRING 1",
         templatesOf(1, "SUBSTRING"),
         {"SUBSTRING(str FROM pos FOR len)", "SUBSTRING(str FROM pos)", "SUBSTRING(str,pos)",
          "SUBSTRING(str,pos,len)"}},
        {"COUNT 1", templatesOf(1, "COUNT"), {"COUNT(DISTINCT expr,[expr...])", "COUNT(expr)"}},
        {"BTRIM 2",
         templatesOf(2, "BTRIM"),
         {"btrim(string bytea bytes bytea)", "btrim(string bytea trim bytea)",
          "btrim(string bytea, bytes bytea)", "btrim(string text [, characters text])",
          "btrim(string text, characters text)", "btrim(string text, trim text)"}},
        {"TRUNC 3", templatesOf(3, "TRUNC"), {"TRUNC(date, fmt)", "TRUNC(n1, n2)"}},
        {"OBJECT_ID 5",
         templatesOf(5, "OBJECT_ID"),
         {"OBJECT_ID('object')",
          "OBJECT_ID('[database_name.[schema_name].|schema_name.]object_name' [,'object_type'])"}},
        {"max 4", templatesOf(4, "MAX"), {"max(X)", "max(X,Y,...)"}},
        {"XML 99", Keywords::keywordList(99), {"ATTLIST", "DOCTYPE", "ELEMENT", "ENTITY", "NOTATION"}},
        {"Java 98 = highlight", Keywords::highlightKeywordList(98), Keywords::keywordList(98)},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.what;
}

TEST(Keywords, ExactWordsAtTheEndsOfEachList)
{
    // The first and last words catch a list that was cut short or shifted.
    struct Row
    {
        ListFunction list;
        int code;
        // nullptr means that the first word is not checked for this row.
        const char *first;
        const char *last;
    };
    const Row rows[] = {
        {&Keywords::keywordList, 1, "ACCESSIBLE", "ZEROFILL"},
        {&Keywords::functionKeywordList, 1, "ABS", "YEARWEEK"},
        {&Keywords::functionWithArugmentKeywordList, 1, "ABS(X)", "YEARWEEK(date,mode)"},
        {&Keywords::keywordList, 2, nullptr, "ZONE"},
        {&Keywords::aggregateKeywordList, 2, nullptr, "XMLAGG"},
        {&Keywords::functionWithArugmentKeywordList, 2, nullptr, "xmlagg(expression)"},
        {&Keywords::keywordList, 3, nullptr, "WITH"},
        {&Keywords::functionKeywordList, 3, nullptr, "WIDTH_BUCKET"},
        {&Keywords::aggregateKeywordList, 3, "AVG", "XMLAGG"},
        {&Keywords::functionWithArugmentKeywordList, 3, nullptr, "XMLAGG(expr)"},
        {&Keywords::keywordList, 4, nullptr, "WHEN"},
        {&Keywords::functionKeywordList, 4, nullptr, "ZEROBLOB"},
        {&Keywords::functionWithArugmentKeywordList, 4, nullptr, "zeroblob(N)"},
        {&Keywords::keywordList, 5, nullptr, "ZONE"},
        {&Keywords::functionKeywordList, 5, nullptr, "YEAR"},
        {&Keywords::functionWithArugmentKeywordList, 5, nullptr, "YEAR(date)"},
        {&Keywords::keywordList, 98, nullptr, "WHILE"},
    };
    for (const Row &r : rows) {
        const QStringList l = r.list(r.code);
        // first() and last() must not be called on an empty list, so this stops the whole test,
        // leaving the later rows unchecked.
        ASSERT_FALSE(l.isEmpty()) << r.code;
        if (r.first) {
            EXPECT_EQ(l.first(), QLatin1String(r.first)) << r.code;
        }
        EXPECT_EQ(l.last(), QLatin1String(r.last)) << r.code;
    }
}

} // namespace
