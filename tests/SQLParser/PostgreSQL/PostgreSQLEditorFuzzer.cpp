// libFuzzer target: random text through the PostgreSQL engine's flat interface as the editor uses it.
#include "Common/ConnType.h"
#include "tests/SQLParser/EditorFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    korvane::test::fuzzEditorRequests(ConnTypePostgreSQL, 90600, data, size);
    return 0;
}
