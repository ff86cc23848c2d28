#pragma once

// What the engine's script benchmarks share for the editor's way of asking: a fixed-seed generator, a
// script counted in lines, the split of the whole text with the dialect's splitter, and every statement
// copied into the engine's buffer, parsed and asked for completion at its last character.

#include "Common/ConnType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "bench/dparser/KParserBench.h"
#include "bench/support/CpuTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::bench {

// A fixed-seed generator, so that every run parses the same script.
class SeededNumbers
{
public:
    unsigned next(unsigned below)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>((state >> 33) % below);
    }

private:
    uint64_t state = 20261220;
};

struct ScriptText
{
    std::string text;
    size_t lines = 0;
};

inline void line(ScriptText &s, const std::string &text)
{
    s.text += text + "\n";
    ++s.lines;
}

// The number of candidates the completion at an offset of the last parse answers.
inline unsigned long completeAt(KParser *engine, unsigned long offset)
{
    PossibleIdents *idents = kparser_find_possible_idents(engine, "", offset);
    const unsigned long count = number_of_possible_idents(idents);
    free_possible_idents(idents);
    return count;
}

struct StatementSpan
{
    size_t start = 0;
    size_t length = 0;
};

inline std::vector<StatementSpan> splitStatements(ConnType dialect, const std::string &text)
{
    KSplitter *splitter = ksplitter_create(dialect);
    ksplitter_split_statements(splitter, text.data(), text.size());
    std::vector<StatementSpan> out;
    for (uint64_t i = 0; i < ksplitter_number_of_statements(splitter); ++i) {
        const SplitStatementRange *range = ksplitter_statement_at(splitter, i);
        if (range->end > range->start)
            out.push_back({range->start, range->end - range->start + 1});
    }
    ksplitter_free(splitter);
    return out;
}

struct EditorRun
{
    double seconds = 0;
    size_t statements = 0;
    size_t falseParses = 0;
};

// The split, then every statement parsed and asked at its last character.
inline EditorRun editorRun(KParser *engine, ConnType dialect, const std::string &text)
{
    EditorRun run;
    const double start = processCpuSeconds();
    const std::vector<StatementSpan> statements = splitStatements(dialect, text);
    for (const StatementSpan &s : statements) {
        run.falseParses += !parseInEngine(engine, text.data() + s.start, s.length);
        completeAt(engine, s.length - 1);
    }
    run.seconds = processCpuSeconds() - start;
    run.statements = statements.size();
    return run;
}

} // namespace korvane::bench
