#pragma once

// What the SQL editor asks the analysis engine, through the flat kparser_ and ksplitter_ functions only
// and in the editor's order: split the whole text, take the statement that holds the character before
// the caret, copy it into the engine's buffer with a NUL after it, parse it (the whole text given as its
// script) and ask at the offset of that character in the statement. Candidates and outlines are read back
// field by field.

#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"

#include <cstring>
#include <ostream>
#include <string>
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

// The statement the editor parses for a caret: asked is false when the editor would ask nothing (no
// statement there, or one of a single character).
struct EditorStatement
{
    bool asked = false;
    bool parsed = false;
    unsigned long offset = 0; // of the character before the caret, in the statement
};

// Copies text[start, end] into the engine's buffer, parses it and takes the offset for the caret.
inline EditorStatement parseRange(KParser *engine, const std::string &text, size_t start, size_t end,
                                  size_t caret)
{
    EditorStatement at;
    const size_t length = end - start + 1;
    char *buffer = kparser_alloc_sql_memory(engine, length + 1);
    if (!buffer)
        return at;
    std::memcpy(buffer, text.c_str() + start, length);
    buffer[length] = '\0';
    at.asked = true;
    at.parsed = kparser_parse(engine, buffer);
    at.offset = caret - 1 - start;
    return at;
}

// text holds the caret as "|" (taken out before the split).
inline EditorStatement parseAtCaret(KParser *engine, KSplitter *splitter, std::string text)
{
    EditorStatement at;
    const size_t caret = text.find('|');
    if (caret == std::string::npos)
        return at;
    text.erase(caret, 1);
    ksplitter_split_statements_from_pos(splitter, text.c_str(), text.size(), 0);
    if (caret == 0)
        return at;
    const SplitStatementRange *range = ksplitter_statement_at_position(splitter, caret - 1);
    if (!range || range->start == range->end)
        return at;
    kparser_set_script(engine, text.c_str(), text.size());
    return parseRange(engine, text, range->start, range->end, caret);
}

// The candidates for word (what the editor passes; may be null) at the caret; none when nothing is asked.
inline std::vector<Candidate> completeAtCaret(KParser *engine, KSplitter *splitter, const std::string &text,
                                              const char *word)
{
    const EditorStatement at = parseAtCaret(engine, splitter, text);
    if (!at.asked)
        return {};
    PossibleIdents *idents = kparser_find_possible_idents(engine, word, at.offset);
    std::vector<Candidate> out = readCandidates(idents);
    free_possible_idents(idents);
    return out;
}

namespace detail {

inline std::string text(const char *t)
{
    return t ? t : "-";
}

// An offset, "open" for an end the parser never reached.
inline std::string offset(unsigned long value)
{
    return value == ~0UL ? "open" : std::to_string(value);
}

inline void variableLine(std::string &out, int depth, const char *label, VariableIdent *v)
{
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + label + text(variable_ident_name1(v)) + "." +
           text(variable_ident_name2(v)) + " \"" + text(variable_ident_type(v)) + "\" mask " +
           std::to_string(variable_ident_mask(v)) + " @" + std::to_string(variable_ident_position(v)) + "\n";
}

inline void nodeLines(std::string &out, int depth, const char *label, CompoundStmtIdent *node)
{
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + label + text(compound_stmt_ident_name1(node)) +
           "." + text(compound_stmt_ident_name2(node)) + " mask " +
           std::to_string(compound_stmt_ident_mask(node)) + " [" +
           offset(compound_stmt_ident_position(node)) + ".." +
           offset(compound_stmt_ident_end_position(node)) + "]";
    if (compound_stmt_ident_end_declare_position(node))
        out += " declare[" + offset(compound_stmt_ident_declare_position(node)) + ".." +
               offset(compound_stmt_ident_end_declare_position(node)) + "]";
    out += "\n";
    for (unsigned long i = 0; i < compound_stmt_ident_number_of_parameters(node); ++i)
        variableLine(out, depth + 1, "parameter ", compound_stmt_ident_parameter_at(node, i));
    for (unsigned long i = 0; i < compound_stmt_ident_number_of_variables_declarations(node); ++i)
        variableLine(out, depth + 1, "variable ", compound_stmt_ident_variable_at(node, i));
    for (unsigned long i = 0; i < compound_stmt_ident_number_of_methods_declarations(node); ++i)
        nodeLines(out, depth + 1, "method ", compound_stmt_ident_method_at(node, i));
    for (unsigned long i = 0; i < compound_stmt_ident_body_number_of_blocks(node); ++i)
        nodeLines(out, depth + 1, "body ", compound_stmt_ident_body_block_at(node, i));
}

} // namespace detail

// An outline as indented lines "qualifier.name mask M [position..end]", its parameters, variables,
// methods and body blocks below it ("-" for a missing text, "open" for an open end); "null" for no
// outline.
inline std::string outlineText(CompoundStmtIdent *root)
{
    if (!root)
        return "null\n";
    std::string out;
    detail::nodeLines(out, 0, "", root);
    return out;
}

// The outline of the statement at the caret, asked the way the editor parses it.
inline std::string outlineAtCaret(KParser *engine, KSplitter *splitter, const std::string &text)
{
    const EditorStatement at = parseAtCaret(engine, splitter, text);
    return at.asked ? outlineText(kparser_get_outline(engine, at.offset)) : "null\n";
}

} // namespace korvane::test
