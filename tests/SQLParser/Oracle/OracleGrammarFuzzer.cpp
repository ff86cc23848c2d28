// libFuzzer target: random text through the Oracle lexer and parser (with and without the engine's
// reserved words, picked by the first byte), every tree dumped so that each node is read.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::unique_ptr<KParser> engine = [] {
        std::unique_ptr<KParser> e(KParser::NewParser(ConnTypeOracle));
        e->setVersion(110200);
        return e;
    }();
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    KParser *withWords = (data[0] & 1) ? engine.get() : nullptr;
    korvane::test::oracle::OracleParse parse(text, withWords);
    volatile size_t sink = parse.dump().size();
    (void)sink;
    (void)korvane::test::oracle::lexDump(text, withWords);
    return 0;
}
