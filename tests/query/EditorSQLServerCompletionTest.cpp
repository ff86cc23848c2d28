// The editor switched to SQL Server asks the engine's SQL Server grammar at the server version it was
// given: tables, aliases, common table expressions and row sets of queries.

#include "query/editor/KRVQueryEditor.h"

#include "Common/ServerType.h"

#include <gtest/gtest.h>

namespace {

// What the engine answers at the caret ("|" in text), as name and kind.
QStringList sqlServerCandidatesAt(int version, const QString &text)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeSQLServer, version);
    const qsizetype caret = text.indexOf('|');
    editor.setString(QString(text).remove(caret, 1));
    editor.setSelectedRange(KorvaneRange{static_cast<int>(caret), 0});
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

TEST(EditorSQLServerCompletion, QueriesOfferTheirTablesAliasesAndRowSets)
{
    const struct
    {
        const char *what;
        QString text; // "|" marks the caret
        QStringList candidates;
    } rows[] = {
        {"after a qualifier and a dot", "SELECT e.x| FROM emp e", {"emp/4"}},
        {"the alias itself", "SELECT e| FROM emp e", {"emp/4", "e/8"}},
        {"a table being typed", "SELECT * FROM em|", {"em/4", "em/1"}},
        {"an ON condition after a dot", "SELECT * FROM emp JOIN dept d ON d.x|", {"dept/4"}},
        {"a subquery in the select list", "SELECT (SELECT d| FROM dept d) FROM emp", {"dept/4", "d/8"}},
        {"the second statement of a script", "SELECT a FROM emp; SELECT b| FROM dept", {"dept/4"}},
        {"a qualified table, an alias and a second table",
         "SELECT | FROM dbo.t1 a, t2",
         {"dbo.t1/4", "a/8", "t2/4"}},
        {"a common table expression", "WITH c AS (SELECT a FROM t) SELECT | FROM c", {"c/4", "c/8", "a/2"}},
        {"a bracketed table", "SELECT x.| FROM [My Table] x", {"My Table/4", "x/8"}},
        {"inside an ON range after a qualifier", "SELECT * FROM t1 a LEFT JOIN t2 b ON b.x|", {"t2/4"}},
        {"a VALUES row set", "SELECT * FROM (VALUES (1)) v (c) WHERE v.|", {"c/2"}},
    };
    for (int version : {80000, 100000})
        for (const auto &row : rows)
            EXPECT_EQ(sqlServerCandidatesAt(version, row.text), row.candidates) << version << " " << row.what;
}

} // namespace
