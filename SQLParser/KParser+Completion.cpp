// The completion driver: the candidates for the word at an offset, every candidate of the parsed text,
// the variables visible at an offset, and the identifier search over the token stream of the parse.

#include "Common/CompoundStmt.h"
#include "Common/ParameterCreateStmt.h"
#include "Common/PossibleIdent.h"
#include "Common/SelectStmt.h"
#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>

namespace {

const char kNoText[] = "";

// A new placeholder or typed candidate; name is copied (null for null or empty).
PossibleIdent *candidate(const char *name, int32_t mask, int32_t desiredType)
{
    PossibleIdent *ident = newPossibleIdent();
    ident->name2 = newIdentFromIdent(name);
    ident->mask = mask;
    ident->desired_type = desiredType;
    return ident;
}

void deleteAll(std::vector<PossibleIdent *> &list)
{
    for (PossibleIdent *ident : list)
        deletePossibleIdent(ident);
    list.clear();
}

const char *tokenText(pANTLR3_COMMON_TOKEN token)
{
    pANTLR3_STRING text = token ? token->getText(token) : nullptr;
    return text && text->chars ? reinterpret_cast<const char *>(text->chars) : kNoText;
}

// A token an identifier may be typed as: a letter, an underscore, a quote or bracket, a sigil, or any
// byte of a multi-byte character first.
bool isWordText(const char *text)
{
    const auto first = static_cast<unsigned char>(text[0]);
    return first >= 0x80 || std::isalpha(first) || std::strchr("_\"`[$#@", first);
}

// The token holding the character at offset, or the last token when it ends before it; null for none.
// Dialects whose blocks offer their variables for a word typed without a qualifier; SQL Server's
// answer for a typed "@" name stays its query's own.
bool typedWordOffersBlockNames(ConnType type)
{
    constexpr ConnType kDialects[] = {ConnTypeOracle, ConnTypePostgreSQL};
    return std::find(std::begin(kDialects), std::end(kDialects), type) != std::end(kDialects);
}

bool isCompound(const CodeUnit *unit)
{
    return unit && unit->isInheritedFrom(ClassTypeCompoundStmt);
}

// 0: a missing text sorts first; otherwise the case-insensitive order of two texts.
int compareTexts(const char *a, const char *b)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    if (mystr_equal(a, b))
        return 0;
    return mystrcasecmp(a, b) ? -1 : 1;
}

} // namespace

bool isSeparatorText(const char *text)
{
    return text && text[0] != '\0' && text[1] == '\0' && std::strchr(" \t\r\n.,+-/()[]\"'`", text[0]);
}

bool possibleIdentCompare(const PossibleIdent *a, const PossibleIdent *b)
{
    for (const auto field : {&PossibleIdent::name1, &PossibleIdent::name2, &PossibleIdent::alias})
        if (const int order = compareTexts(a->*field, b->*field))
            return order < 0;
    if (a->mask != b->mask)
        return a->mask < b->mask;
    return a->desired_type < b->desired_type;
}

void KParser::ownResults()
{
    ownedIdents.insert(ownedIdents.end(), possibleIdents.begin(), possibleIdents.end());
}

namespace {

bool onlyTablesAndAliases(const std::vector<PossibleIdent *> &idents)
{
    return std::all_of(idents.begin(), idents.end(), [](const PossibleIdent *ident) {
        return ident->mask == PossibleIdentTable || ident->mask == PossibleIdentTableAlias;
    });
}

} // namespace

const std::vector<PossibleIdent *> &KParser::findPossibleIdents(uint64_t offset)
{
    return findPossibleIdents(nullptr, offset);
}

const std::vector<PossibleIdent *> &KParser::findPossibleIdents(const char *word, uint64_t offset)
{
    bool atEnd = false;
    if (offset != 0 && offset >= parsedLength) {
        --offset;
        atEnd = true;
    }
    possibleIdents.clear();
    std::unique_ptr<char[]> key(dequote(word, connType, false));

    CodeScope *stmt = findStmt(offset);
    bool afterDot = false;
    bool qualified = false; // the caret after "qualifier." or on a word right after one
    if (stmt) {
        KParser *reader = tokenEngineAt(offset);
        const char *found = reader->findIdentInTokens(offset, streamStartingPos, afterDot);
        // From the second look only the afterDot it leaves counts.
        if (atEnd)
            reader->findIdentInTokens(offset + 1, streamStartingPos, afterDot);
        // A word is being typed only where the caret stands on an identifier or right after a qualifier's
        // dot: after a blank, "(", "," or ":=" nothing is typed yet, and every name in scope is offered.
        const pANTLR3_COMMON_TOKEN atCaret = reader->tokenAtOrBefore(offset, streamStartingPos);
        const char *caretText = tokenText(atCaret);
        // The editor asks at the character before the caret: right after a qualifier's dot that is the
        // dot itself, whose token search finds the qualifier but no dot before it.
        qualified = afterDot || std::strcmp(caretText, ".") == 0;
        // A word that ends before the character at the caret (a blank after it) is finished.
        const bool onWord =
            atCaret &&
            (atEnd || offset <= static_cast<uint64_t>(atCaret->getStopIndex(atCaret)) - streamStartingPos);
        const bool typing = qualified || (onWord && isWordText(caretText));
        if (found[0] != '\0' && !key && typing)
            key.reset(dequote(found, connType, false));
    }
    if (stmt && (stmt->isInheritedFrom(ClassTypeSelectStmt) || isCompound(stmt))) {
        FindIdentResult result = FindIdentNotMatched;
        bool first = true;
        bool blockNamed = false; // a block's variable or record answered the word
        // Blanks before a closing parenthesis are the group's (a sub-query's range ends at its last token),
        // and blanks at the statement's end are its last clause's.
        const uint64_t scopeOffset = tokenEngineAt(offset)->scopeOffsetAt(offset, streamStartingPos);
        for (CodeUnit *unit = stmt->findScope(scopeOffset, streamStartingPos); unit;) {
            auto *scope = static_cast<CodeScope *>(unit);
            if (scope->isClassType(ClassTypeSelectStmt)) {
                // A qualifier offers its own object's members only, never every table of a join.
                result = static_cast<SelectStmt *>(scope)->findPossibleIdents(
                    connType, key.get(), offset, streamStartingPos, possibleIdents, qualified, result, first);
                first = false;
            } else if (isCompound(scope)) {
                auto *block = static_cast<CompoundStmt *>(scope);
                std::vector<PossibleIdent *> rows;
                if (qualified && scope->isClassType(ClassTypeParameterCreateStmt) &&
                    static_cast<ParameterCreateStmt *>(scope)->getRowsCandidate(connType, key.get(), rows)) {
                    // NEW and OLD name the trigger's rows: the tables a query of the body offered for a
                    // qualifier it does not know are not meant.
                    deleteAll(possibleIdents);
                    possibleIdents = std::move(rows);
                    result = FindIdentMatched;
                    break;
                }
                if (key && key[0]) {
                    const size_t before = possibleIdents.size();
                    block->getPossibleExprs(connType, key.get(), possibleIdents, afterDot);
                    blockNamed = blockNamed || possibleIdents.size() > before;
                }
                // A word typed without a qualifier may begin any name in scope: the editor keeps those
                // it begins. After a dot only the qualifier's members are meant.
                if (!key || !key[0] || (!qualified && typedWordOffersBlockNames(connType)))
                    block->getPossibleIdents(connType, possibleIdents);
            }
            if (result == FindIdentStop || result == FindIdentStopInOn)
                break;
            unit = scope->getHolderScope();
        }
        if (possibleIdents.empty()) {
            switch (result) {
            case FindIdentStop:
                if (key && mystr_equal(key.get(), "ON"))
                    possibleIdents.push_back(
                        candidate(nullptr, PossibleIdentPlaceholder, PossibleIdentColumn));
                else
                    possibleIdents.push_back(candidate(key.get(), PossibleIdentSchema, PossibleIdentSchema));
                break;
            case FindIdentMatched:
                if (afterDot)
                    possibleIdents.push_back(
                        candidate(key.get(), PossibleIdentSchemaOrTable, PossibleIdentColumn));
                break;
            case FindIdentStopInOn:
            case FindIdentNotMatched:
                possibleIdents.push_back(candidate(nullptr, PossibleIdentPlaceholder, PossibleIdentColumn));
                break;
            }
        } else if (result == FindIdentStop) {
            if (possibleIdents.size() == 1 && mystr_equal(possibleIdents.front()->name2, "FROM")) {
                deleteAll(possibleIdents);
                possibleIdents.push_back(candidate(nullptr, PossibleIdentPlaceholder, PossibleIdentTable));
            }
        } else if (result != FindIdentMatched &&
                   (afterDot || (qualified && !blockNamed && onlyTablesAndAliases(possibleIdents)))) {
            // A qualifier that names none of the query's tables and aliases offers none of them: the
            // caret's own dot counts too, whatever text follows it. Columns offered in their place (a
            // derived table's whose alias the text lost, a block's record) stay.
            deleteAll(possibleIdents);
            possibleIdents.push_back(candidate(key.get(), PossibleIdentSchemaOrTable, PossibleIdentColumn));
        }
    }
    ownResults();
    return possibleIdents;
}

std::vector<PossibleIdent *> KParser::getPossibleIdents()
{
    possibleIdents.clear();
    for (CodeScope *stmt : stmts) {
        if (!stmt)
            continue;
        if (stmt->isClassType(ClassTypeSelectStmt))
            static_cast<SelectStmt *>(stmt)->getPossibleIdents(connType, possibleIdents);
        else if (isCompound(stmt))
            static_cast<CompoundStmt *>(stmt)->getPossibleIdents(connType, possibleIdents);
    }
    ownResults();
    std::set<PossibleIdent *, decltype(&possibleIdentCompare)> unique(&possibleIdentCompare);
    for (PossibleIdent *ident : possibleIdents)
        unique.insert(ident);
    possibleIdents.assign(unique.begin(), unique.end());
    return possibleIdents;
}

namespace {

// Every query below a scope, the scope itself included: a sub-query of a condition or an expression
// hangs below a scope of its own, a set operator's members and a WITH clause's queries beside it.
void collectQueries(CodeScope *scope, std::set<SelectStmt *> &queries)
{
    if (!scope)
        return;
    if (scope->isClassType(ClassTypeSelectStmt)) {
        auto *query = static_cast<SelectStmt *>(scope);
        if (!queries.insert(query).second)
            return;
        for (const std::vector<SelectStmt *> *beside : {query->getUnionList(), query->getWithList()})
            if (beside)
                for (SelectStmt *member : *beside)
                    collectQueries(member, queries);
    }
    if (const std::vector<CodeScope *> *children = scope->getScopes())
        for (CodeScope *child : *children)
            collectQueries(child, queries);
}

} // namespace

const std::vector<PossibleIdent *> &KParser::getDeclaredAliases()
{
    possibleIdents.clear();
    std::set<SelectStmt *> queries;
    for (CodeScope *stmt : stmts)
        collectQueries(stmt, queries);
    for (SelectStmt *query : queries)
        query->getPossibleIdents(connType, possibleIdents);
    ownResults();
    // A table's candidate carries its alias too, but names the table.
    std::set<PossibleIdent *, decltype(&possibleIdentCompare)> aliases(&possibleIdentCompare);
    for (PossibleIdent *ident : possibleIdents)
        if (ident->alias && ident->name2 && mystr_equal(ident->alias, ident->name2))
            aliases.insert(ident);
    possibleIdents.assign(aliases.begin(), aliases.end());
    return possibleIdents;
}

const std::vector<PossibleIdent *> &KParser::getPossibleVars(uint64_t offset)
{
    possibleIdents.clear();
    CodeScope *stmt = findStmt(offset);
    if (isCompound(stmt))
        static_cast<CompoundStmt *>(stmt)->getPossibleVars(connType, possibleIdents);
    ownResults();
    return possibleIdents;
}

bool KParser::tokensInTextOrder(pANTLR3_COMMON_TOKEN_STREAM stream, uint64_t streamStart)
{
    pANTLR3_VECTOR buffer = stream->tokens;
    if (orderedStream == stream && orderedCount == buffer->count && orderedStart == streamStart)
        return ordered;
    orderedStream = stream;
    orderedCount = buffer->count;
    orderedStart = streamStart;
    ordered = true;
    uint64_t start = 0, stop = 0;
    for (uint32_t i = 0; i < buffer->count && ordered; ++i) {
        auto token = static_cast<pANTLR3_COMMON_TOKEN>(buffer->get(buffer, i));
        const uint64_t tokenStart = static_cast<uint64_t>(token->getStartIndex(token)) - streamStart;
        const uint64_t tokenStop = static_cast<uint64_t>(token->getStopIndex(token)) - streamStart;
        ordered = i == 0 || (tokenStart >= start && tokenStop >= stop);
        start = tokenStart;
        stop = tokenStop;
    }
    return ordered;
}

uint32_t KParser::tokensUpTo(uint64_t offset, uint64_t streamStart)
{
    pANTLR3_COMMON_TOKEN_STREAM stream = getTokenStream();
    if (!stream || !stream->tokens)
        return 0;
    pANTLR3_VECTOR buffer = stream->tokens;
    const auto startOf = [&](uint32_t i) {
        auto t = static_cast<pANTLR3_COMMON_TOKEN>(buffer->get(buffer, i));
        return static_cast<uint64_t>(t->getStartIndex(t)) - streamStart;
    };
    uint32_t after = 0; // the first token that starts after the offset
    if (tokensInTextOrder(stream, streamStart)) {
        uint32_t high = buffer->count;
        while (after < high) {
            const uint32_t middle = after + (high - after) / 2;
            if (startOf(middle) <= offset)
                after = middle + 1;
            else
                high = middle;
        }
    } else {
        while (after < buffer->count && startOf(after) <= offset)
            ++after;
    }
    return after;
}

pANTLR3_COMMON_TOKEN KParser::tokenAtOrBefore(uint64_t offset, uint64_t streamStart)
{
    const uint32_t after = tokensUpTo(offset, streamStart);
    pANTLR3_VECTOR buffer = after ? getTokenStream()->tokens : nullptr;
    return after == 0 ? nullptr : static_cast<pANTLR3_COMMON_TOKEN>(buffer->get(buffer, after - 1));
}

uint64_t KParser::scopeOffsetAt(uint64_t offset, uint64_t streamStart)
{
    const uint32_t after = tokensUpTo(offset, streamStart);
    if (after == 0)
        return offset;
    pANTLR3_VECTOR buffer = getTokenStream()->tokens;
    const auto tokenAt = [&](uint32_t i) {
        return static_cast<pANTLR3_COMMON_TOKEN>(buffer->get(buffer, i));
    };
    const auto hidden = [&](uint32_t i) { return tokenAt(i)->getChannel(tokenAt(i)) == HIDDEN; };
    const auto stopOf = [&](uint32_t i) {
        return static_cast<uint64_t>(tokenAt(i)->getStopIndex(tokenAt(i))) - streamStart;
    };
    // Blanks the lexer keeps no token for lie between two tokens too.
    if (!hidden(after - 1) && offset <= stopOf(after - 1))
        return offset;
    uint32_t next = after;
    while (next < buffer->count && hidden(next))
        ++next;
    // Blanks at the statement's end are the last clause's too, however many were typed.
    const bool closesRange = next == buffer->count || std::strcmp(tokenText(tokenAt(next)), ")") == 0 ||
                             std::strcmp(tokenText(tokenAt(next)), ";") == 0;
    if (!closesRange)
        return offset;
    const auto previousShown = [&](uint32_t i) {
        while (i > 0 && hidden(i))
            --i;
        return i;
    };
    const auto textIs = [&](uint32_t i, const char *text) {
        return std::strcmp(tokenText(tokenAt(i)), text) == 0;
    };
    uint32_t before = previousShown(after - 1);
    // A group closed before the blanks is no scope of theirs: the token before its opening parenthesis
    // is in the scope that holds it.
    while (!hidden(before) && textIs(before, ")")) {
        uint32_t open = before;
        for (int depth = 0; open > 0;) {
            --open;
            if (textIs(open, ")"))
                ++depth;
            else if (textIs(open, "(") && depth-- == 0)
                break;
        }
        if (open == 0 || !textIs(open, "("))
            return offset;
        before = previousShown(open - 1);
    }
    return hidden(before) ? offset : stopOf(before);
}

const char *KParser::findIdentInTokens(uint64_t offset, uint64_t streamStart, bool &afterDot)
{
    afterDot = false;
    pANTLR3_COMMON_TOKEN_STREAM stream = getTokenStream();
    if (!stream || !stream->tokens)
        return kNoText;
    pANTLR3_VECTOR buffer = stream->tokens;
    const uint32_t count = buffer->count;
    const auto tokenAt = [&](uint32_t i) {
        return static_cast<pANTLR3_COMMON_TOKEN>(buffer->get(buffer, i));
    };
    const auto startOf = [&](pANTLR3_COMMON_TOKEN t) {
        return static_cast<uint64_t>(t->getStartIndex(t)) - streamStart;
    };
    const auto stopOf = [&](pANTLR3_COMMON_TOKEN t) {
        return static_cast<uint64_t>(t->getStopIndex(t)) - streamStart;
    };
    if (count > 1 && tokensInTextOrder(stream, streamStart)) {
        // The first token after the first that ends at or after the offset holds it, if any does.
        uint32_t low = 1, high = count;
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (stopOf(tokenAt(middle)) < offset)
                low = middle + 1;
            else
                high = middle;
        }
        if (low < count && startOf(tokenAt(low)) <= offset)
            return findPreviousTokenString(offset, streamStart, afterDot, stream, tokenAt(low - 1),
                                           tokenAt(low), low);
    } else {
        pANTLR3_COMMON_TOKEN previous = nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            pANTLR3_COMMON_TOKEN token = tokenAt(i);
            if (previous && startOf(token) <= offset && offset <= stopOf(token))
                return findPreviousTokenString(offset, streamStart, afterDot, stream, previous, token, i);
            previous = token;
        }
    }
    pANTLR3_COMMON_TOKEN last = count ? tokenAt(count - 1) : nullptr;
    if (last && stopOf(last) < offset)
        return findPreviousTokenString(offset, streamStart, afterDot, stream, last, nullptr, count);
    return kNoText;
}

const char *KParser::findPreviousTokenString(uint64_t offset, uint64_t streamStart, bool &afterDot,
                                             pANTLR3_COMMON_TOKEN_STREAM stream,
                                             pANTLR3_COMMON_TOKEN previous, pANTLR3_COMMON_TOKEN caret,
                                             uint32_t index)
{
    if (mystr_equal(tokenText(previous), "."))
        afterDot = true;
    const bool dotJustBefore =
        afterDot && (!caret || offset == static_cast<uint64_t>(caret->getStartIndex(caret)) - streamStart);

    const auto cached = tokenTextCache.find({offset, offset, {}});
    if (cached != tokenTextCache.end())
        return cached->text.c_str();

    const bool separator = isSeparatorText(caret ? tokenText(caret) : kNoText);
    const bool steppedBack = dotJustBefore || separator || !caret;
    pANTLR3_COMMON_TOKEN current = caret;
    if (steppedBack) {
        --index;
        current = previous;
    }
    pANTLR3_VECTOR buffer = stream->tokens;
    while (index != 0 && isSeparatorText(tokenText(current))) {
        --index;
        current = static_cast<pANTLR3_COMMON_TOKEN>(buffer->get(buffer, index));
    }
    // The token stream's text: it lives as long as the parse's input.
    const char *text = tokenText(current);
    if (!caret)
        return text;
    pANTLR3_COMMON_TOKEN range = steppedBack ? previous : caret;
    const auto entry =
        tokenTextCache.insert({static_cast<uint64_t>(range->getStartIndex(range)) - streamStart,
                               static_cast<uint64_t>(range->getStopIndex(range)) - streamStart, text});
    return entry.first->text.c_str();
}
