// The trace a dialect's engine writes while one text is analysed, as every dialect's tests read it.
#pragma once

#include "DParser/src/common/dparser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using EngineTraceSetter = void (*)(FILE *stream, char *prefix);

struct TraceRow
{
    const char *text;
    std::vector<std::string> lines; // after the prefix, every number written as "#"
};

// The lines written while the dialect analyses the text, the prefix kept and every number written as
// "#": the state and rule numbers follow the grammar's tables, the wording follows the engine.
// Nothing more is written once the stream is unset.
inline std::vector<std::string> EngineTraceOf(EngineTraceSetter setTrace, int dialect, const char *text)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    if (stream == nullptr) {
        ADD_FAILURE() << "no memory stream";
        return {};
    }
    char prefix[] = "trace> ";
    setTrace(stream, prefix);
    dparser_free(dparser_create(dialect, text, 0));
    setTrace(nullptr, nullptr);
    std::fflush(stream);
    const size_t during = size;
    dparser_free(dparser_create(dialect, text, 0));
    std::fclose(stream);
    std::istringstream written(std::string(buffer, size));
    std::free(buffer);
    EXPECT_EQ(size, during) << "written with the stream unset: " << text;
    static const std::regex number("[0-9]+");
    std::vector<std::string> lines;
    for (std::string line; std::getline(written, line);)
        lines.push_back(std::regex_replace(line, number, "#"));
    return lines;
}

// Each row's text traced line for line, every line with the prefix.
inline void ExpectEngineTraces(EngineTraceSetter setTrace, int dialect, const std::vector<TraceRow> &rows)
{
    for (const TraceRow &row : rows) {
        std::vector<std::string> expected;
        for (const std::string &line : row.lines)
            expected.push_back("trace> " + line);
        EXPECT_EQ(EngineTraceOf(setTrace, dialect, row.text), expected) << row.text;
    }
}
