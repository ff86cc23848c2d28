#pragma once

// The completion request of the SQL editor, through the flat interfaces only: split the whole text,
// take the statement holding the character before the caret, copy it into the engine's buffer, parse
// it and read the candidates for the offset of that character in the statement.

#include "support/EditorRequests.h"

#include <algorithm>
#include <string>

namespace korvane::test {

class EditorSession
{
public:
    EditorSession(int dialect, int version)
        : engine(kparser_create(dialect)), splitter(ksplitter_create(dialect))
    {
        kparser_set_version(engine, version);
    }
    ~EditorSession()
    {
        kparser_free(engine);
        ksplitter_free(splitter);
    }
    EditorSession(const EditorSession &) = delete;
    EditorSession &operator=(const EditorSession &) = delete;

    // The caret is the offset in text where "|" stands (the mark is taken out). Parses the statement;
    // false when the editor would ask nothing. Without split the whole text is the statement (blocks
    // that a dialect's splitter would cut at their semicolons).
    bool prepare(std::string text, bool split = true)
    {
        EditorStatement at;
        if (split) {
            at = parseAtCaret(engine, splitter, text);
        } else if (const size_t bar = text.find('|'); bar != 0 && bar != std::string::npos) {
            text.erase(bar, 1);
            at = parseRange(engine, text, 0, text.size() - 1, bar);
        }
        parsed = at.parsed;
        offset = at.offset;
        return at.asked;
    }
    std::vector<Candidate> complete(const std::string &text, const char *word = nullptr, bool split = true)
    {
        if (!prepare(text, split))
            return {};
        PossibleIdents *idents = kparser_find_possible_idents(engine, word, offset);
        std::vector<Candidate> out = readCandidates(idents);
        free_possible_idents(idents);
        return out;
    }

    // One statement of a script as the editor meets it: copied into the engine's buffer, parsed, completed
    // and outlined at its last character, every candidate and outline record read. Whether it parsed.
    bool requestAtEnd(const std::string &statement)
    {
        char *buffer = kparser_alloc_sql_memory(engine, statement.size() + 1);
        std::copy(statement.begin(), statement.end(), buffer);
        buffer[statement.size()] = '\0';
        const bool ok = kparser_parse(engine, buffer);
        const unsigned long last = statement.empty() ? 0 : statement.size() - 1;
        PossibleIdents *idents = kparser_find_possible_idents(engine, nullptr, last);
        readCandidates(idents);
        free_possible_idents(idents);
        outlineText(kparser_get_outline(engine, last));
        kparser_clear_outline_data(engine);
        return ok;
    }

    KParser *engine;
    KSplitter *splitter;
    bool parsed = false;
    unsigned long offset = 0;
};

} // namespace korvane::test
