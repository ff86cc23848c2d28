// libFuzzer target: random text through the SQLite lexer and parser. The first byte picks the engine
// (the SQLite one, or none: every bare word an IDENT) and the entry rule; every tree is dumped so that
// each node is read.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using korvane::test::sqlite::Entry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::unique_ptr<KParser> engine = [] {
        std::unique_ptr<KParser> e(KParser::NewParser(ConnTypeSQLite));
        e->setVersion(30000);
        return e;
    }();
    if (size == 0)
        return 0;
    static const Entry entries[] = {Entry::Statements, Entry::Expr, Entry::ExprList, Entry::ExprElem,
                                    Entry::ExprRef,    Entry::Name, Entry::Parent,   Entry::Alias};
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    KParser *chosen = (data[0] & 8) ? nullptr : engine.get();
    const Entry entry = entries[data[0] & 7];
    korvane::test::sqlite::SQLiteParse parse(text, chosen, entry);
    volatile size_t sink = parse.dump().size();
    (void)sink;
    (void)korvane::test::sqlite::lexDump(text, chosen);
    return 0;
}
