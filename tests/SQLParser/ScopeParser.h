#pragma once

// A dialect engine without a grammar for the engine's tests: its "parse" takes the text and lays
// statement scopes at given offsets, as a tree walker hands them over.

#include "Common/CompoundStmt.h"
#include "Common/PossibleIdent.h"
#include "Common/SelectStmt.h"
#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <cstring>

namespace korvane::test {

class ScopeParser : public KParser
{
public:
    using KParser::parse;
    bool parse(const char *text) override { return parse(text, std::strlen(text)); }
    bool parse(const char *text, uint64_t length) override
    {
        beforeParse();
        text_ = text;
        streamStartingPos = reinterpret_cast<uint64_t>(text);
        parsedLength = length;
        return true;
    }
    // A statement scope starting at an offset of the parsed text (a block when compound).
    CodeScope *statementAt(size_t offset, bool compound = false)
    {
        CodeScope *stmt = compound ? static_cast<CodeScope *>(new CompoundStmt(nullptr, nullptr))
                                   : new SelectStmt(nullptr, nullptr, false);
        stmt->beginPos = reinterpret_cast<uint64_t>(text_ + offset);
        stmt->endPos = stmt->beginPos + 1;
        addStmt(stmt);
        return stmt;
    }
    void setVersion(int v) override
    {
        KParser::setVersion(v);
        reservedWords = reservedWordsFor(ConnTypeMySQL, v).reserved;
    }
    PossibleIdent *handOut()
    {
        PossibleIdent *c = newPossibleIdent();
        ownedIdents.push_back(c);
        possibleIdents.push_back(c);
        return c;
    }
    size_t owned() const { return ownedIdents.size(); }
    size_t roots() const { return outlineRoots.size(); }
    int32_t counter() const { return outlineBlockCounter; }

private:
    const char *text_ = nullptr;
};

} // namespace korvane::test
