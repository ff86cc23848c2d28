// What every dialect's fuzz target does with its input: the text it reads, and each handle made of it
// read back through the whole model, so that the sanitizers see every record the analysis left.
#pragma once

#include "DParser/src/common/dparser.h"
#include "DParser/support/ModelDump.h"
#include "DParser/support/TokenSoup.h"

#include <cstddef>
#include <cstdint>
#include <string>

// An odd first byte reads the rest as words of the dialect, an even one as raw text.
template <size_t N> std::string FuzzText(const uint8_t *data, size_t size, const char *const (&words)[N])
{
    return size && (data[0] & 1) ? TokenSoup(data + 1, size - 1, words)
                                 : std::string(reinterpret_cast<const char *>(data), size);
}

// Every model of the handle and the parts of its select.
inline void ReadModelsBack(DParser *p)
{
    (void)DumpModels(p);
    char *parts[8];
    dparser_select_by_parts(p, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5], &parts[6],
                            &parts[7]);
}

// The text parsed (parseDialect with parseFlags), then lexed only (lexDialect); each handle made is read
// back, then through the dialect's own records by readRecords(handle), and freed.
template <class ReadRecords>
void ReadBackBothModes(const std::string &text, int parseDialect, int parseFlags, int lexDialect,
                       ReadRecords readRecords)
{
    for (int mode = 0; mode < 2; mode++) {
        DParser *p = mode == 0 ? dparser_create(parseDialect, text.c_str(), parseFlags)
                               : dparser_create_lex(lexDialect, text.c_str(), 0);
        if (!p)
            continue;
        ReadModelsBack(p);
        readRecords(p);
        dparser_free(p);
    }
}
