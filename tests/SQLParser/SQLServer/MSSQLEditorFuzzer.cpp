// libFuzzer target: random text through the SQL Server engine's flat interface as the editor uses it, at
// the server version the input's first byte picks.
#include "Common/ConnType.h"
#include "tests/SQLParser/EditorFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const int kVersions[] = {80000, 90000, 100000};
    if (size < 1)
        return 0;
    korvane::test::fuzzEditorRequests(ConnTypeMSSQL, kVersions[data[0] % 3], data + 1, size - 1);
    return 0;
}
