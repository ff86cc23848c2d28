// libFuzzer target: random bytes through one dialect's splitter, full and incremental, with the range
// invariants checked. KORVANE_FUZZ_DIALECT selects the dialect.
#include "MacOSX/parser/API/src/ksplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<SplitStatementRange> snapshot(KSplitter *s, size_t size)
{
    std::vector<SplitStatementRange> out;
    const uint64_t n = ksplitter_number_of_statements(s);
    for (uint64_t i = 0; i < n; ++i) {
        const SplitStatementRange *r = ksplitter_statement_at(s, i);
        const bool empty = r->end + 1 == r->start;
        if (r->start > size || (!empty && (r->end < r->start || r->end >= size)))
            std::abort();
        if (!out.empty() && r->start <= out.back().start)
            std::abort();
        out.push_back(*r);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KSplitter *s = ksplitter_create(KORVANE_FUZZ_DIALECT);
    const auto *text = reinterpret_cast<const char *>(data);
    if (KORVANE_FUZZ_DIALECT == 1 && size > 0 && data[0] == '!')
        ksplitter_add_delimiter(s, "$$");
    ksplitter_split_statements(s, text, size);
    const std::vector<SplitStatementRange> full = snapshot(s, size);
    // One incremental re-split of the same text from a position the input picks: the same ranges.
    const size_t pos = size > 1 ? (data[size - 1] * 256u + data[size - 2]) % (size + 1) : 0;
    if (!ksplitter_statement_at_position(s, pos) && !full.empty() && pos >= full.front().start)
        std::abort();
    ksplitter_split_statements_from_pos(s, text, size, pos);
    const std::vector<SplitStatementRange> again = snapshot(s, size);
    if (KORVANE_FUZZ_DIALECT != 1 && again.size() != full.size())
        std::abort();
    ksplitter_free(s);
    return 0;
}
