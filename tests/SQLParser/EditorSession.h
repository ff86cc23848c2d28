#pragma once

// The completion request of the SQL editor, through the flat interfaces only: split the whole text,
// take the statement holding the character before the caret, copy it into the engine's buffer, parse
// it and read the candidates for the offset of that character in the statement.

#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"

#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace korvane::test {

struct Candidate
{
    std::string name1; // "" for none
    std::string name2;
    int mask;
    int desiredType;
    bool operator==(const Candidate &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Candidate &c)
{
    return out << "{" << c.name1 << "," << c.name2 << "," << c.mask << "," << c.desiredType << "}";
}

inline std::vector<Candidate> readCandidates(PossibleIdents *idents)
{
    std::vector<Candidate> out;
    const unsigned long n = number_of_possible_idents(idents);
    for (unsigned long i = 0; i < n; ++i) {
        PossibleIdent *c = possible_ident_at(idents, i);
        const char *n1 = possible_ident_name1(c);
        const char *n2 = possible_ident_name2(c);
        out.push_back({n1 ? n1 : "", n2 ? n2 : "", possible_ident_mask(c), possible_ident_desired_type(c)});
    }
    return out;
}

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
        const size_t bar = text.find('|');
        text.erase(bar, 1);
        whole = text;
        ksplitter_split_statements_from_pos(splitter, whole.c_str(), whole.size(), 0);
        if (bar == 0)
            return false;
        SplitStatementRange wholeText{0, whole.size() - 1};
        SplitStatementRange *range = split ? ksplitter_statement_at_position(splitter, bar - 1) : &wholeText;
        if (!range || range->start == range->end)
            return false;
        const size_t length = range->end - range->start + 1;
        char *buffer = kparser_alloc_sql_memory(engine, length + 1);
        std::memcpy(buffer, whole.c_str() + range->start, length);
        buffer[length] = '\0';
        parsed = kparser_parse(engine, buffer);
        offset = bar - 1 - range->start;
        return true;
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

    KParser *engine;
    KSplitter *splitter;
    std::string whole;
    bool parsed = false;
    unsigned long offset = 0;
};

} // namespace korvane::test
