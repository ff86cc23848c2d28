// libFuzzer target: random text through the MySQL lexer and parser. The first byte picks the engine
// (none, or one at a server version on either side of the keyword gates) and the entry rule; every
// tree is dumped so that each node is read.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/MySQL/support/MySQLParse.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using korvane::test::mysql::Entry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::array<std::unique_ptr<KParser>, 3> engines = [] {
        std::array<std::unique_ptr<KParser>, 3> e;
        const int versions[] = {40100, 50000, 50100};
        for (size_t i = 0; i < e.size(); ++i) {
            e[i].reset(KParser::NewParser(ConnTypeMySQL));
            e[i]->setVersion(versions[i]);
        }
        return e;
    }();
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const unsigned pick = data[0] & 3;
    KParser *engine = pick == 3 ? nullptr : engines[pick].get();
    const Entry entry = (data[0] & 4) ? Entry::SelectExpression : Entry::Statements;
    korvane::test::mysql::MySQLParse parse(text, engine, entry);
    volatile size_t sink = parse.dump().size();
    (void)sink;
    (void)korvane::test::mysql::lexDump(text, engine);
    return 0;
}
