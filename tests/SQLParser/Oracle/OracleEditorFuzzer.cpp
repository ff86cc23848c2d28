// libFuzzer target: random text through the Oracle engine's flat interface as the editor uses it, and
// parsed for the offset the input picks (a package body's other members blanked first).
#include "Common/ConnType.h"
#include "tests/SQLParser/EditorFuzz.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    korvane::test::fuzzEditorRequests(ConnTypeOracle, 110200, data, size);
    if (size < 3)
        return 0;
    static KParser *forOffset = [] {
        KParser *engine = kparser_create(ConnTypeOracle);
        kparser_set_version(engine, 110200);
        return engine;
    }();
    const size_t length = size - 2;
    const unsigned long picked = (data[0] * 256u + data[1]) % length;
    char *buffer = kparser_alloc_sql_memory(forOffset, length + 1);
    std::memcpy(buffer, data + 2, length);
    buffer[length] = '\0';
    try {
        kparser_parse_for_offset(forOffset, buffer, picked);
    } catch (const std::invalid_argument &) {
        // A parse that throws leaves the engine usable.
    }
    free_possible_idents(kparser_find_possible_idents(forOffset, nullptr, picked));
    return 0;
}
