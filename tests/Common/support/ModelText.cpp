/*
 * Builds model objects whose positions are real addresses in a text buffer, and prints query
 * results as strings that a test can compare. A builder finds its word as an offset, turns it into
 * a token and tree node with start and stop addresses, and wraps the node in a CodeUnit; tables,
 * columns and variables are put together from such units. Tokens and nodes belong to the
 * ModelText, so it must outlive the objects built from it. The objects themselves are plain new
 * allocations that pass to whoever receives them.
 */
#include "Common/support/ModelText.h"

#include "Common/AntlrTextRange.h"
#include "Common/CodeScope.h"
#include "Common/ColumnInfo.h"
#include "Common/OutlineIdent_.h"
#include "Common/PossibleIdent.h"
#include "Common/TableInfo.h"
#include "Common/VariableInfo.h"

#include <gtest/gtest.h>

#include <cctype>

namespace korvane::test {

namespace {

// The cast matters for bytes above 127: where char is signed they would be negative, which isalnum
// does not accept.
bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The parts are views into the argument and last no longer than its characters. "s.emp" gives s
// and emp; a text without a dot gives itself as the one part.
std::vector<std::string_view> splitDotted(std::string_view dotted)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dot = dotted.find('.', start);
        parts.push_back(dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

} // namespace

// The text is moved in before the stream is opened on it. Stream and markers hold addresses of its
// characters, so the string must not change or move afterwards.
ModelText::ModelText(std::string text) : text_(std::move(text))
{
    input_ = korvane::antlr::newInPlaceStream(text_.data(), text_.size(), true);
    tokens_ = antlr3TokenFactoryNew(input_);
    adaptor_ = ANTLR3_TREE_ADAPTORNew(input_->strFactory);
}

// Closes in reverse order of creation, because the adaptor uses the string factory of the input
// and the tokens refer to that input.
ModelText::~ModelText()
{
    adaptor_->free(adaptor_);
    tokens_->close(tokens_);
    input_->close(input_);
}

uint64_t ModelText::marker(size_t offset) const
{
    return reinterpret_cast<uint64_t>(text_.data() + offset);
}

size_t ModelText::at(std::string_view word, int nth, size_t from) const
{
    const std::string_view text(text_);
    for (size_t pos = text.find(word, from); pos != text.npos; pos = text.find(word, pos + 1)) {
        // An edge is checked only if the word itself has a word character there. So t is not found
        // inside "first", whereas a word that begins and ends with quotes matches whatever stands
        // beside it.
        const bool startsClean = pos == 0 || !isWordChar(word.front()) || !isWordChar(text[pos - 1]);
        const size_t after = pos + word.size();
        const bool endsClean = after == text.size() || !isWordChar(word.back()) || !isWordChar(text[after]);
        // The short circuit lets nth count down on whole-word hits alone; fragments inside longer
        // words do not use it up.
        if (startsClean && endsClean && nth-- == 0)
            return pos;
    }
    ADD_FAILURE() << "no \"" << word << "\" in \"" << text_ << "\"";
    // The failure is recorded without stopping the test, and the caller goes on with a valid
    // offset.
    return 0;
}

pANTLR3_BASE_TREE ModelText::node(size_t offset, size_t length)
{
    pANTLR3_COMMON_TOKEN token = tokens_->newToken(tokens_);
    token->setType(token, 4);
    token->setStartIndex(token, static_cast<ANTLR3_MARKER>(marker(offset)));
    // The stop index is inclusive: three characters at offset 10 run from 10 to 12. The length
    // must therefore be at least 1.
    token->setStopIndex(token, static_cast<ANTLR3_MARKER>(marker(offset + length - 1)));
    return static_cast<pANTLR3_BASE_TREE>(adaptor_->create(adaptor_, token));
}

CodeUnit *ModelText::unitAt(size_t offset, size_t length)
{
    return new CodeUnit(node(offset, length));
}

CodeUnit *ModelText::unit(std::string_view word, int nth)
{
    return unitAt(at(word, nth), word.size());
}

std::vector<CodeUnit *> *ModelText::qualifiers(std::string_view dotted, int nth, CodeUnit *&name, size_t &end)
{
    size_t offset = at(dotted, nth);
    end = offset + dotted.size();
    std::vector<std::string_view> parts = splitDotted(dotted);
    // A name without qualifiers gives a null list, not an empty one.
    std::vector<CodeUnit *> *list = parts.size() > 1 ? new std::vector<CodeUnit *> : nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
        CodeUnit *part = unitAt(offset, parts[i].size());
        if (i + 1 < parts.size())
            list->push_back(part);
        else
            name = part;
        // Skips the part and its dot. For "s.emp" at offset 10, s is at 10, emp at 12, and end is
        // 15.
        offset += parts[i].size() + 1;
    }
    return list;
}

TableInfo *ModelText::table(CodeUnit *holder, std::string_view dotted, std::string_view alias, int nth)
{
    CodeUnit *name = nullptr;
    size_t end = 0;
    std::vector<CodeUnit *> *parents = qualifiers(dotted, nth, name, end);
    // Searching from the end of the name keeps an alias from matching the same word earlier in the
    // text.
    CodeUnit *aliasUnit = alias.empty() ? nullptr : unitAt(at(alias, 0, end), alias.size());
    return new TableInfo(nullptr, holder, name, parents, aliasUnit, nullptr);
}

ColumnInfo *ModelText::column(CodeUnit *holder, std::string_view dotted, std::string_view alias, int nth)
{
    CodeUnit *name = nullptr;
    size_t end = 0;
    std::vector<CodeUnit *> *parents = qualifiers(dotted, nth, name, end);
    CodeUnit *aliasUnit = alias.empty() ? nullptr : unitAt(at(alias, 0, end), alias.size());
    return new ColumnInfo(nullptr, holder, name, parents, aliasUnit);
}

VariableInfo *ModelText::variable(CodeUnit *holder, std::string_view name, const char *dataType, int nth)
{
    auto *variable = new VariableInfo(nullptr, holder, unit(name, nth));
    variable->setDataType(dataType);
    return variable;
}

void ModelText::span(CodeScope *scope, size_t first, size_t last) const
{
    scope->beginPos = marker(first);
    scope->endPos = marker(last);
}

Candidates::~Candidates()
{
    for (PossibleIdent *c : list)
        deletePossibleIdent(c);
}

namespace {

std::string orDash(const char *text)
{
    return text ? text : "-";
}

// All four lists of a node must exist, though they may be empty. Methods go two levels deeper
// because they hang below their own "method" line; blocks go one level deeper.
void dumpNode(const CompoundStmtIdent &node, int depth, std::string &out)
{
    const std::string indent(2 * depth, ' ');
    out += indent + std::to_string(node.mask) + " " + (node.name1 ? std::string(node.name1) + "." : "") +
           orDash(node.name2) + (node.type ? " : " + std::string(node.type) : "") + " @" +
           std::to_string(node.position) + "-" + std::to_string(node.end_position) + " declare " +
           std::to_string(node.declare_position) + "-" + std::to_string(node.end_declare_position) + "\n";
    auto variables = [&](const char *kind, const std::vector<VariableIdent *> *list) {
        for (const VariableIdent *v : *list)
            out += indent + "  " + kind + " " + std::to_string(v->mask) + " " +
                   (v->name1 ? std::string(v->name1) + "." : "") + orDash(v->name2) + " " + orDash(v->type) +
                   " @" + std::to_string(v->position) + "\n";
    };
    variables("parameter", node.parameters);
    variables("variable", node.variables);
    for (const CompoundStmtIdent *m : *node.methods) {
        out += indent + "  method\n";
        dumpNode(*m, depth + 2, out);
    }
    for (const CompoundStmtIdent *b : *node.blocks)
        dumpNode(*b, depth + 1, out);
}

} // namespace

std::string dump(const std::vector<PossibleIdent *> &candidates)
{
    std::string out;
    for (const PossibleIdent *c : candidates) {
        if (!out.empty())
            out += "; ";
        // A missing first name also drops its dot, while a missing second name shows as a dash.
        out += (c->name1 ? std::string(c->name1) + "." : "") + orDash(c->name2);
        if (c->alias)
            out += " alias " + std::string(c->alias);
        out += " " + std::to_string(c->mask) + "/" + std::to_string(c->desired_type);
    }
    return out;
}

std::string dump(const CompoundStmtIdent &node)
{
    std::string out;
    dumpNode(node, 0, out);
    return out;
}

} // namespace korvane::test
