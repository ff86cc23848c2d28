#pragma once

// Hand-built code models over a test text, as a tree walker builds them: every node has a token that
// starts and stops at the addresses of its word's characters in an in-place 8-bit stream, so texts and
// markers are the runtime's own. Builders take the holder first, like the model's constructors, and
// find words as whole words (nth occurrence); an alias is the next whole word after its name.

#include "Common/CodeUnit.h"

#include <antlr3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CodeScope;
class ColumnInfo;
class TableInfo;
class VariableInfo;
struct CompoundStmtIdent;
struct PossibleIdent;

namespace korvane::test {

class ModelText
{
public:
    explicit ModelText(std::string text);
    ~ModelText();
    ModelText(const ModelText &) = delete;
    ModelText &operator=(const ModelText &) = delete;

    const std::string &text() const { return text_; }
    uint64_t base() const { return marker(0); }
    uint64_t marker(size_t offset) const;

    // Offset of the nth whole-word occurrence of word (from offset from); a test failure when missing.
    size_t at(std::string_view word, int nth = 0, size_t from = 0) const;
    size_t endOf(std::string_view word, int nth = 0) const { return at(word, nth) + word.size() - 1; }

    pANTLR3_BASE_TREE node(size_t offset, size_t length);
    CodeUnit *unit(std::string_view word, int nth = 0);
    CodeUnit *unitAt(size_t offset, size_t length);

    // "s.emp" with alias "e": a table reference with qualifier s, as the Oracle walker makes it.
    TableInfo *table(CodeUnit *holder, std::string_view dotted, std::string_view alias = {}, int nth = 0);
    ColumnInfo *column(CodeUnit *holder, std::string_view dotted, std::string_view alias = {}, int nth = 0);
    VariableInfo *variable(CodeUnit *holder, std::string_view name, const char *dataType, int nth = 0);
    // Name and qualifier units of a dotted name; name receives the last part.
    std::vector<CodeUnit *> *qualifiers(std::string_view dotted, int nth, CodeUnit *&name, size_t &end);

    // A scope's markers from the first to the last character (offsets, inclusive).
    void span(CodeScope *scope, size_t first, size_t last) const;

private:
    std::string text_;
    pANTLR3_INPUT_STREAM input_ = nullptr;
    pANTLR3_TOKEN_FACTORY tokens_ = nullptr;
    pANTLR3_BASE_TREE_ADAPTOR adaptor_ = nullptr;
};

// Candidates a query appended; freed with the holder.
struct Candidates
{
    Candidates() = default;
    Candidates(const Candidates &) = delete;
    ~Candidates();
    std::vector<PossibleIdent *> list;
};

// "name1.name2 alias A mask/desired" per candidate, joined by "; ".
std::string dump(const std::vector<PossibleIdent *> &candidates);
// One line per node, two spaces deeper per level: kind, names, type and offsets, then its parameters,
// variables, methods and blocks.
std::string dump(const CompoundStmtIdent &node);

} // namespace korvane::test
