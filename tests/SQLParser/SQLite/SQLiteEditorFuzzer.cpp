// libFuzzer target: random text through the SQLite engine's flat interface as the editor uses it.
#include "Common/ConnType.h"
#include "tests/SQLParser/EditorFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static KParser *engine = [] {
        KParser *e = kparser_create(ConnTypeSQLite);
        kparser_set_version(e, 30000);
        return e;
    }();
    korvane::test::fuzzEditorRequests(engine, data, size);
    return 0;
}
