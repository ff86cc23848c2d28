// libFuzzer target: random text through the SQL Server lexer and parser. The first byte picks the engine
// (none, or one at 8.0, 9.0 or 10.0, either side of the keyword and operator gates) and the entry rule
// (statements, expressions, queries, their clauses and table sources); every tree is dumped so that each
// node is read.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

using korvane::test::mssql::Entry;

// Turns one fuzzer input into one parse and one separate lexer run over the same text. The low two
// bits of the first byte choose the engine, the bits above them choose the entry rule, and the
// remaining bytes are the SQL text. The engines are built on the first call and shared by later
// ones, so a setting changed on an engine here would carry over into later inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::array<std::unique_ptr<KParser>, 3> engines = [] {
        std::array<std::unique_ptr<KParser>, 3> e;
        const int versions[] = {80000, 90000, 100000};
        for (size_t i = 0; i < e.size(); ++i) {
            e[i].reset(KParser::NewParser(ConnTypeMSSQL));
            e[i]->setVersion(versions[i]);
        }
        return e;
    }();
    // Order matters: saved inputs reach a rule by its index, so inserting or moving an entry
    // changes what they exercise. Repeated entries are drawn more often. Six bits feed the index,
    // so entries past the 64th would never be picked.
    static const Entry entries[] = {Entry::Statements,
                                    Entry::Statements,
                                    Entry::Statement,
                                    Entry::StatementInBlock,
                                    Entry::StatementInIf,
                                    Entry::ClauseInParen,
                                    Entry::Parent,
                                    Entry::Alias,
                                    Entry::Expr,
                                    Entry::Expr,
                                    Entry::Expr,
                                    Entry::ExprListInParen,
                                    Entry::ExprListInParen,
                                    Entry::ExprElem,
                                    Entry::ExprElem,
                                    Entry::Func,
                                    Entry::SelectStatement,
                                    Entry::SelectStatement,
                                    Entry::TopClause,
                                    Entry::ColumnList,
                                    Entry::ColumnAliasList,
                                    Entry::FromClause,
                                    Entry::FromElem,
                                    Entry::TableRef,
                                    Entry::FuncRef,
                                    Entry::WhereClause,
                                    Entry::WhereClauseReturn,
                                    Entry::ValuesClause,
                                    Entry::ComputeClause,
                                    Entry::ForClause,
                                    Entry::OptionClause,
                                    Entry::RestrictionClause};
    // The selector byte must exist before data[0] is read and before size - 1, which would wrap
    // around at zero.
    if (size == 0)
        return 0;
    // The explicit length keeps embedded zero bytes; a one-byte input gives an empty text.
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const unsigned pick = data[0] & 3;
    // 3 has no slot in the array, so it is tested before indexing.
    KParser *engine = pick == 3 ? nullptr : engines[pick].get();
    // For example, byte 34 gives pick 2 (10.0) and index 8, Expr.
    const Entry entry = entries[(data[0] >> 2) % std::size(entries)];
    korvane::test::mssql::MSSQLParse parse(text, engine, entry);
    // The volatile store keeps the dump's result in use under optimisation.
    volatile size_t sink = parse.ruleDump().size();
    (void)sink;
    (void)korvane::test::mssql::lexDump(text, engine);
    return 0;
}
