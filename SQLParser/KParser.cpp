/*
 * Creates the engine for a dialect and manages what it owns from one parse to the next. A parse
 * starts with beforeParse, which drops the old model and candidates; the walkers then refill stmts
 * through addStmt, and findStmt maps an offset back to a scope for completion and outlines.
 * Outline trees stand outside that cycle and last until clearOutlineData or the destructor.
 */
#include "SQLParser/KParser.h"

#include "Common/CodeScope.h"
#include "Common/CompoundStmt.h"
#include "Common/OutlineIdent_.h"
#include "Common/PossibleIdent.h"
#include "SQLParser/KParserGrammar.h"
#include "SQLParser/KParserMSSQL.h"
#include "SQLParser/KParserMySQL.h"
#include "SQLParser/KParserOracle.h"
#include "SQLParser/KParserPostgreSQL.h"
#include "SQLParser/KParserSQLite.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Shared by every engine and never changed.
const std::vector<const char *> kNoWords;

// The copy comes from malloc and is released with free; it is null when memory runs out. The text
// must not be null.
char *copyOf(const char *text)
{
    const size_t length = std::strlen(text);
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

KParser *KParser::NewParser(ConnType type)
{
    const KParserGrammar *grammar = kparserGrammarFor(type);
    switch (type) {
    case ConnTypeMySQL:
        return new KParserMySQL(grammar);
    case ConnTypePostgreSQL:
        return new KParserPostgreSQL(grammar);
    case ConnTypeOracle:
        return new KParserOracle(grammar);
    case ConnTypeSQLite:
        return new KParserSQLite(grammar);
    case ConnTypeMSSQL:
        return new KParserMSSQL(grammar);
    default:
        return nullptr;
    }
}

KParser::KParser() : delimiter(copyOf(";"))
{
    // Listing the root lets getOutline replace outlineRoot later without losing this tree.
    outlineRoot = newCompoundStmtIdent();
    outlineRoots.push_back(outlineRoot);
}

KParser::~KParser()
{
    deleteStmts();
    clearPossibleIdentsData();
    std::free(delimiter);
    // A buffer handed to setSQLMemory must therefore come from malloc or realloc, and belongs to
    // the engine from then on.
    std::free(sqlMemory);
    for (CompoundStmtIdent *root : outlineRoots)
        deleteCompoundStmtIdent(root);
}

const std::vector<const char *> &KParser::getReservedWordsForFunc()
{
    return kNoWords;
}

const std::vector<const char *> &KParser::getNonReservedWordsNotForFunc()
{
    return kNoWords;
}

void KParser::deleteStmts()
{
    for (CodeScope *stmt : stmts)
        delete stmt;
    stmts.clear();
}

void KParser::beforeParse()
{
    deleteStmts();
    clearPossibleIdentsData();
    tokenTextCache.clear();
    // A new stream may reuse the old one's address and token count, so the remembered order must
    // not outlive the parse.
    orderedStream = nullptr;
    setDelimiter(";");
}

void KParser::addStmt(CodeScope *stmt)
{
    if (stmt)
        stmts.push_back(stmt);
}

CodeScope *KParser::findStmt(uint64_t offset) const
{
    const size_t n = stmts.size();
    // Offsets before the first statement (leading blanks) belong to it, not to the last statement.
    if (n > 1)
        for (CodeScope *stmt : stmts)
            if (stmt) {
                if (offset < offsetOf(stmt->beginPos))
                    return stmt;
                break;
            }
    for (size_t i = 0; i < n; ++i) {
        CodeScope *stmt = stmts[i];
        if (!stmt)
            continue;
        const uint64_t start = offsetOf(stmt->beginPos);
        // Zero means no following start is known, which leaves the range open. With statements at
        // 2 and 20, offset 19 gives the first, while 20 and 500 give the second.
        const uint64_t next = n > 1 && i + 1 < n && stmts[i + 1] ? offsetOf(stmts[i + 1]->beginPos) : 0;
        if (next != 0) {
            if (start <= offset && offset < next)
                return stmt;
        } else if (offset == 0 || start <= offset) {
            return stmt;
        }
    }
    return nullptr;
}

const char *KParser::statementBufferAt(uint64_t marker) const
{
    // The marker is an address, so it points into the buffer only if the parsed text began at the
    // buffer's first byte. A smaller marker would wrap around in the subtraction.
    if (!sqlMemory || reinterpret_cast<uint64_t>(sqlMemory) != streamStartingPos ||
        marker < streamStartingPos)
        return nullptr;
    return sqlMemory + offsetOf(marker);
}

char *KParser::allocSQLMemory(uint64_t size)
{
    // Growing may move the block, so pointers into the old buffer end here. One byte is requested
    // for size zero, where realloc may return null.
    char *grown = static_cast<char *>(std::realloc(sqlMemory, size ? size : 1));
    // A failed realloc leaves the old block allocated.
    if (!grown)
        std::free(sqlMemory);
    sqlMemory = grown;
    return sqlMemory;
}

void KParser::setDelimiter(const char *text)
{
    if (!text)
        return;
    // Copying before freeing allows text to be the current delimiter, and keeps the old one if the
    // copy fails.
    if (char *copy = copyOf(text)) {
        std::free(delimiter);
        delimiter = copy;
    }
}

void KParser::clearPossibleIdentsData()
{
    // Deletion goes through ownedIdents alone, because possibleIdents repeats the same pointers.
    for (PossibleIdent *ident : ownedIdents)
        deletePossibleIdent(ident);
    ownedIdents.clear();
    possibleIdents.clear();
}

void KParser::clearPossibleIdentsData(PossibleIdent *ident)
{
    // The pointer is only compared until it is found, so one the engine does not own is ignored.
    const auto it = std::find(ownedIdents.begin(), ownedIdents.end(), ident);
    if (it == ownedIdents.end())
        return;
    possibleIdents.erase(std::remove(possibleIdents.begin(), possibleIdents.end(), ident),
                         possibleIdents.end());
    ownedIdents.erase(it);
    deletePossibleIdent(ident);
}

CompoundStmtIdent *KParser::getOutline(uint64_t offset)
{
    outlineRoot = newCompoundStmtIdent();
    CodeScope *stmt = findStmt(offset);
    if (stmt && stmt->isInheritedFrom(ClassTypeCompoundStmt)) {
        static_cast<CompoundStmt *>(stmt)->getOutlineIdents(connType, *outlineRoot, outlineBlockCounter,
                                                            streamStartingPos);
        outlineRoots.push_back(outlineRoot);
    } else {
        // This root was never listed in outlineRoots, so it is deleted here.
        deleteCompoundStmtIdent(outlineRoot);
        outlineRoot = nullptr;
    }
    return outlineRoot;
}

void KParser::clearOutlineData()
{
    // Roots returned by getOutline become invalid here.
    for (CompoundStmtIdent *root : outlineRoots)
        deleteCompoundStmtIdent(root);
    outlineRoots.clear();
    outlineRoot = nullptr;
    outlineBlockCounter = 0;
}

bool is_reserved_word(KParser *engine, const char *word)
{
    return engine && isWordInSortedList(engine->getReservedWords(), word);
}
