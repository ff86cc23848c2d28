// The editor switched to SQL Server asks the engine's SQL Server grammar at the server version it was
// given: tables, aliases, common table expressions and row sets of queries, and the outline of the
// statement it parsed.

#include "query/editor/KRVQueryEditor.h"

#include "Common/ServerType.h"
#include "tests/support/EditorRequests.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The editor switched to SQL Server at version, holding text with the caret where "|" stands; the caret.
qsizetype typeInto(KRVQueryEditor &editor, int version, const QString &text)
{
    editor.setSQLLanguage(kServerTypeSQLServer, version);
    const qsizetype caret = text.indexOf('|');
    editor.setString(QString(text).remove(caret, 1));
    editor.setSelectedRange(KorvaneRange{static_cast<int>(caret), 0});
    return caret;
}

// What the engine answers at the caret ("|" in text), as name and kind.
QStringList sqlServerCandidatesAt(int version, const QString &text)
{
    KRVQueryEditor editor;
    typeInto(editor, version, text);
    const std::optional<QList<QVariantMap>> candidates = editor.objectPossibleIdents("");
    if (!candidates)
        return {"(no engine)"};
    QStringList out;
    for (const QVariantMap &candidate : *candidates) {
        const QString qualifier = candidate.value("name1").toString();
        out << (qualifier.isEmpty() ? "" : qualifier + ".") + candidate.value("name2").toString() + "/" +
                   candidate.value("mask").toString();
    }
    return out;
}

struct SQLServerRow
{
    const char *what;
    QString text; // "|" marks the caret
    QStringList candidates;
};

void expectSQLServerRows(std::initializer_list<int> versions, const std::vector<SQLServerRow> &rows)
{
    for (int version : versions)
        for (const SQLServerRow &row : rows)
            EXPECT_EQ(sqlServerCandidatesAt(version, row.text), row.candidates) << version << " " << row.what;
}

TEST(EditorSQLServerCompletion, QueriesOfferTheirTablesAliasesAndRowSets)
{
    expectSQLServerRows(
        {80000, 100000},
        {
            {"after a qualifier and a dot", "SELECT e.x| FROM emp e", {"emp/4"}},
            {"the alias itself", "SELECT e| FROM emp e", {"emp/4", "e/8"}},
            {"a table being typed", "SELECT * FROM em|", {"em/4", "em/1"}},
            {"an ON condition after a dot", "SELECT * FROM emp JOIN dept d ON d.x|", {"dept/4"}},
            {"a subquery in the select list", "SELECT (SELECT d| FROM dept d) FROM emp", {"dept/4", "d/8"}},
            {"the second statement of a script", "SELECT a FROM emp; SELECT b| FROM dept", {"dept/4"}},
            {"a qualified table, an alias and a second table",
             "SELECT | FROM dbo.t1 a, t2",
             {"dbo.t1/4", "a/8", "t2/4"}},
            {"a common table expression",
             "WITH c AS (SELECT a FROM t) SELECT | FROM c",
             {"c/4", "c/8", "a/2"}},
            {"a bracketed table", "SELECT x.| FROM [My Table] x", {"My Table/4"}},
            {"inside an ON range after a qualifier", "SELECT * FROM t1 a LEFT JOIN t2 b ON b.x|", {"t2/4"}},
            {"a VALUES row set", "SELECT * FROM (VALUES (1)) v (c) WHERE v.|", {"c/2"}},
        });
}

// Inside expressions, calls, CASE, clauses and row sources, at the versions that have APPLY and PIVOT.
TEST(EditorSQLServerCompletion, InsideExpressionsClausesAndRowSources)
{
    expectSQLServerRows(
        {90000, 100000},
        {
            {"a sub-query of a WHERE condition", "SELECT * FROM t WHERE x IN (SELECT u.| FROM u)", {"u/4"}},
            {"a CASE condition", "SELECT CASE WHEN a.| = 1 THEN 0 END FROM t1 a", {"t1/4"}},
            {"a call's arguments", "SELECT COUNT(a.|) FROM t1 a", {"t1/4"}},
            {"a derived table's alias", "SELECT d.| FROM (SELECT a FROM t) d", {"a/2"}},
            {"a table-valued function's alias",
             "SELECT * FROM t1 a CROSS APPLY f(a.x) g WHERE g.y|",
             {"f/128"}},
            {"an ORDER BY", "SELECT a FROM t1 x ORDER BY x.|", {"t1/4"}},
            {"a WHERE after a third word in the select list", "SELECT a b c FROM t1 x WHERE x.|", {"t1/4"}},
            {"a WHERE after an option with no item", "SELECT DISTINCT FROM t1 x WHERE x.|", {"t1/4"}},
            {"a pivot's alias",
             "SELECT p.| FROM (SELECT a, b, c FROM t) s PIVOT (SUM(b) FOR c IN (x, y)) p",
             {"x/2", "y/2", "a/2"}},
        });
}

// The outline the editor's own engine answers for the statement it parsed at the caret ("|" in text, one
// statement that starts the text).
std::string sqlServerOutlineAt(int version, const QString &text)
{
    KRVQueryEditor editor;
    const qsizetype caret = typeInto(editor, version, text);
    if (!editor.objectPossibleIdents("") || !editor.parser())
        return "(no parse)";
    return korvane::test::outlineText(
        kparser_get_outline(editor.parser(), static_cast<unsigned long>(caret - 1)));
}

// A stored program's outline lists the variables, table variables and cursors its body declares.
TEST(EditorSQLServerOutline, StoredProgramsListTheVariablesTheirBodiesDeclare)
{
    const struct
    {
        const char *what;
        QString text;
        std::string outline;
    } rows[] = {
        {"a procedure",
         "CREATE PROCEDURE dbo.p @a INT AS BEGIN DECLARE @x INT, @t TABLE (c INT); "
         "DECLARE cur CURSOR FOR SELECT c FROM t; SELECT @x END|",
         "dbo.p mask 64 [17..125]\n  parameter -.@a \"INT\" mask 16 @23\n  variable -.@x \"-\" mask 16 @47\n"
         "  variable -.@t \"-\" mask 16 @55\n  variable -.cur \"-\" mask 16 @81\n"
         "  body -.krv_block_0 mask 32 [33..125]\n"},
        {"a function", "CREATE FUNCTION f (@a INT) RETURNS INT AS BEGIN DECLARE @r INT; RETURN @r END|",
         "-.f mask 128 [16..76]\n  parameter -.@a \"INT\" mask 16 @19\n  variable -.@r \"-\" mask 16 @56\n"
         "  body -.krv_block_0 mask 32 [42..76]\n    body -.krv_block_1 mask 32 [64..72]\n"},
        {"a trigger without BEGIN", "CREATE TRIGGER trg ON t AFTER INSERT AS DECLARE @n INT; SELECT @n|",
         "-.trg mask 1024 [15..64]\n  variable -.@n \"-\" mask 16 @48\n"},
    };
    for (int version : {80000, 90000, 100000})
        for (const auto &row : rows)
            EXPECT_EQ(sqlServerOutlineAt(version, row.text), row.outline) << version << " " << row.what;
}

} // namespace
