#pragma once

// One libFuzzer input through the flat interface of a dialect's engine (one engine per fuzzer, made on
// the first input) as the editor uses it (parse in the engine's buffer, completion at an offset the input
// picks, the outline there), every candidate and outline record read. The first two bytes pick the offset.

#include "tests/support/EditorRequests.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane::test {

inline void fuzzEditorRequests(int dialect, int version, const uint8_t *data, size_t size)
{
    static KParser *engine = kparser_create(dialect);
    kparser_set_version(engine, version); // a target may pick it per input
    if (size < 3)
        return;
    const std::string text(reinterpret_cast<const char *>(data) + 2, size - 2);
    const unsigned long picked = (data[0] * 256u + data[1]) % (text.size() + 1);
    try {
        parseRange(engine, text, 0, text.size() - 1, 1);
    } catch (const std::invalid_argument &) {
        // A parse that throws leaves the engine usable.
    }
    for (const char *word : {static_cast<const char *>(nullptr), ""}) {
        PossibleIdents *idents = kparser_find_possible_idents(engine, word, picked);
        const std::vector<Candidate> candidates = readCandidates(idents);
        if (possible_ident_at(idents, candidates.size()))
            std::abort();
        free_possible_idents(idents);
    }
    volatile size_t sink = outlineText(kparser_get_outline(engine, picked)).size();
    (void)sink;
    kparser_clear_outline_data(engine);
}

} // namespace korvane::test
